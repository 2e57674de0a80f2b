// The event script engine on the full-size game (bench/BenchSupport.h:
// 2,500 regions, 20 factions, 3,000 stacks), on the world root's engine with
// its report and dumps written to a folder of its own:
// - BM_BundledScripts: the bundled module's two event scripts (their shared
//   registries, the calendar include and the registry aliases) parsed;
// - BM_ScriptTurn: one turn's run of 500 generated events, FinalizeParsing
//   included. Each event opens with date, chance, money, region and
//   replacement conditions of faction 0 and its kind, then tests a registry
//   (every fifth fails); its actions count in registries, select a faction,
//   pick one of 20 listed regions, draw a region of the largest area, change
//   and undo the faction's morale, forced-march modifier, garrison entry,
//   automatic raising, loyalty in the region and its first stack's fixation
//   (every 50th event also a unit type conversion and a resource), pick a unit
//   and store victory points and a mid area's hold (the conditions also
//   test the selection, the player, units, an earlier event and an actor;
//   every 50th a unique element, the map's cities and a unit type; then the
//   nation's state: a relationship, inflation, capital, region owner's kind,
//   an obsolete generation, prisoners, war and peace and the power ratio
//   around its region, every 50th also over the largest area), change a
//   relationship, count and alter the faction's elements in one region
//   (every tenth also switches a modifier group on and off), and end with the
//   event's message, a victory point and the event's count set back, then
//   the game actor, trade, research, region, knowledge and structure
//   actions (an option, a pool entry paid, a sale, a coefficient, an
//   attribute, a research, a claim made and dropped, a region made known to
//   every faction, a structure pool, the levels and breaches of the
//   selected region's forts) under the advanced economy, the exploration
//   rule and the research, then the description and faction record lines
//   (AddRecordLines) and the colony, decision, politics and hazard lines
//   (AddColonyAndPoliticsLines); the event states are made afresh outside the timing,
//   so every turn meets the events new;
// - BM_FinalizeParsing: the refresh after a run alone.
#include "BenchSupport.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegionCommon.h"
#include "script/UEventStates.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t GeneratedEvents = 500;
const std::string BundledModule = std::string(ENGINE_SOURCE_DIR) + "/modules/MOX";

// The script folders pointed at the bundled module's scripts and at a report
// folder of the benchmark's own; put back afterwards.
class TScriptFolders {
public:
    TScriptFolders() : FReports(UPlatFiles::CreateTempDir()) {
        for (std::string* folder : Folders()) FSaved.push_back(*folder);
        UGlobVar::EventsFolder = BundledModule + "/Events";
        UGlobVar::IncludesFolder = BundledModule + "/Includes";
        UGlobVar::ScriptReportsFolder = FReports;
        UGlobVar::ScriptReportFile = FReports + "/ScriptReport";
        UGlobVar::ScriptPreParseFile = FReports + "/ScriptPreParse.txt";
        UGlobVar::ScriptPostParseFile = FReports + "/ScriptPostParse.txt";
        // The bundled aliases (the registry names its scripts write) in
        // place of the generated module's, which the made world no longer reads.
        TFileParser::MakeAliases(BundledModule + "/Aliases", UFileParser::AliasMarker);
    }
    ~TScriptFolders() {
        size_t i = 0;
        for (std::string* folder : Folders()) *folder = FSaved[i++];
        UPlatFiles::RemoveTree(FReports);
    }
    TScriptFolders(const TScriptFolders&) = delete;
    TScriptFolders& operator=(const TScriptFolders&) = delete;

private:
    static std::vector<std::string*> Folders() {
        return {&UGlobVar::EventsFolder,       &UGlobVar::IncludesFolder,     &UGlobVar::ScriptReportsFolder,
                &UGlobVar::ScriptReportFile,   &UGlobVar::ScriptPreParseFile, &UGlobVar::ScriptPostParseFile};
    }
    std::string FReports;
    std::vector<std::string> FSaved;
};

// The scenario actions that end each generated event's actions: the
// event's message, a victory point for the faction the selection lines
// chose, and the event's count set back.
void AddScenarioActions(std::vector<std::string>& lines, int32_t n) {
    lines.push_back("GenMsg");
    lines.push_back("ChangeVPCount = 1");
    lines.push_back("SetEvtOccurs = Generated Event " + std::to_string(n) + ";CuOccurs;0");
}

// The game actor, trade, research, region, knowledge and structure actions
// of generated event n on the faction and region its selection lines
// chose; the region of its claim and knowledge lines is the first of its
// list.
void AddActorAndMapActions(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const std::string region = std::to_string((n * 37) % std::max(1, game.RegionCmns()->Count()));
    for (const std::string& line :
         {std::string("ChgOption = 5003;Bench;1"), std::string("ChangeActorPool = 5010;MaxUse;1;Money;1;Title;Bench"),
          std::string("PayOption = 5010;NULL;ForceSpend"), std::string("ChangeSellTransaction = 0;22;1;-1"),
          std::string("ChangeIntrProd = 22;1"), std::string("SetFactionAttribute = 10;2"),
          std::string("SetTechDiscovery = 1;40"), "AddClaimedRegions = " + region, "RemClaimedRegions = " + region,
          "SetKnownRegions = " + region, std::string("ChangeStrucPool = 2;1"),
          std::string("ChangeStrucLevel = ByKind 1;0"), std::string("ChangeFortBreach = 0")})
        lines.push_back(line);
}

// The selection lines of generated event n: its faction (by UID) picks one
// of 20 listed regions, then draws a region of the largest area. StartEvent
// empties the region list, so the pick weighs just the 20 listed here.
// The UID of the area with the most regions, -1 without areas.
int32_t LargestArea() {
    const TAreas* areas = UArea::Areas;
    if (!areas || areas->Count() == 0) return -1;
    int32_t largest = 0;
    for (int32_t a = 1; a < areas->Count(); ++a)
        if (areas->Get(a)->Count() > areas->Get(largest)->Count()) largest = a;
    return largest;
}

// Region i of the 20 that generated event n lists.
int32_t ListedRegion(int32_t n, int32_t i, int32_t regions) { return (n * 37 + i * 101) % regions; }

void AddSelectionLines(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const TFactions& factions = *game.Factions();
    const int32_t largest = LargestArea();
    if (factions.Count() == 0 || largest < 0) return;
    const int32_t regions = game.RegionCmns()->Count();
    lines.push_back("SelectFaction = " + std::to_string(factions.Get(n % factions.Count())->UID));
    std::string list = "AddToRegList = ";
    for (int32_t i = 0; i < 20; ++i) list += std::to_string(ListedRegion(n, i, regions)) + (i < 19 ? ";" : "");
    lines.push_back(list);
    lines.push_back("PickFromRegList = NotEnemy");
    lines.push_back("SelectRegInArea = " + std::to_string(largest) + ";NotEnemy");
}

// The force and faction lines of generated event n, after its selection
// lines: its faction changes its relationship toward the next faction,
// selects its elements in the region of one of its stacks, counts them and
// alters them; every tenth event switches modifier group 0 on and off.
void AddForceActionLines(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const TFactions& factions = *game.Factions();
    if (factions.Count() == 0) return;
    const TFaction* faction = factions.Get(n % factions.Count());
    const TFaction* next = factions.Get((n + 1) % factions.Count());
    lines.push_back("ChgFacRelationships = " + next->GetFactionTag() + "|1");
    const int32_t stacks = faction->Count();
    const int32_t region = stacks > 0 ? faction->GetGroup((n / factions.Count()) % stacks)->StartSubSpace : 0;
    lines.push_back("SelectSubUnits = Region " + std::to_string(region));
    lines.push_back("SubUnitCount = esvIntVar2");
    lines.push_back("AltercuSubUnit = ApplyToList;Attempts 3;ChgPtsCohesion 1");
    if (n % 10 == 0) {
        lines.push_back("AddFacModifiers = 0");
        lines.push_back("RemFacModifiers = 0");
    }
}

// The actions on the people, control and shared values of the region the
// selection lines chose.
void AddPopulationActions(std::vector<std::string>& lines) {
    for (const char* line :
         {"PopMilitancyPerc = 20", "ChgPopContent = -1", "ChgPopMilitancyEx = 0;10;10;20;20;30",
          "ChgPopDataByReligion = 0;100;0;-100", "ChgPopulation = 10;0;0", "ConvertSocClass = 1;2;10;ALL",
          "SetLoyalty = 60", "ChgColonialPen = 1", "Development = 50", "Transport = 1",
          "PlannedCityName = Bench Town", "ChgPopReligions = 0;1", "ChgResSites = 18;1", "DiscoverResSites = 18;1"})
        lines.push_back(line);
}

// The military and faction actions of generated event n on the faction its
// selection lines chose, each undone in the same event so that the world
// stays as it was: morale up and down, a forced-march modifier set and
// reset, the faction's garrison entry, an automatic raising entry raised
// and lowered, a loyalty change in the selected region, and the fixation of
// its first stack; every 50th event a unit type converted to itself on the
// map and in the force pool, and a resource given to every faction of kind 0.
void AddFactionActions(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const TFactions& factions = *game.Factions();
    if (factions.Count() == 0) return;
    TFaction* faction = factions.Get(n % factions.Count());
    const std::string tag = faction->GetFactionTag();
    lines.push_back("ChangeFacMorale = 1");
    lines.push_back("ChangeFacMorale = -1");
    lines.push_back("ChgOneTurnMod = *forcedmarchmod*;" + tag + ";-1;1");
    lines.push_back("ChgOneTurnMod = *forcedmarchmod*;" + tag + ";-1;-9999");
    lines.push_back("AddGarrison = -1;-1;0;10");
    lines.push_back("SetAutoRaise = 0;1;0");
    lines.push_back("SetAutoRaise = 0;-1;0");
    lines.push_back("ChangeLoyaltyFac = 1");
    if (faction->Count() > 0) {
        lines.push_back("SelectGroup = " + std::to_string(faction->GetGroup(0)->UID));
        lines.push_back("ChgGroupFixing = 0");
    }
    if (n % 50 == 0) {
        lines.push_back("ChangeUnitType = 0;0;OnMap;InFP");
        lines.push_back("ChangeResStock = 0;1;0");
    }
}

// The description and faction record lines of generated event n, on the
// faction its selection lines chose: the duration, a victory text, the
// morale levels set and changed, the scorched earth reset, the revolter,
// uprising and transport records, and a naval pool and a blockade value of
// its first listed region set and removed again (so the lists stay as they
// were). Side1, Side2 and ScenText stay out: the sides would grow every run.
void AddRecordLines(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const std::string region = std::to_string(ListedRegion(n, 0, game.RegionCmns()->Count()));
    lines.insert(lines.end(), {"ScenDuration = Bench", "ScenVictoryCond = Hold the line", "SetMoraleLevels = 20;150",
                               "ChgMoraleLevels = 0;0", "SetScorchEarthInfos = NULL", "SetRevoltersInfos = 8;10;5;0",
                               "SetUprisingInfos = 8;8;8;AAA;5000", "SetTrsAssetsInfos = 12;17;12;17",
                               "SetNavalPool = " + region + ";1", "SetNavalPool = " + region + ";0",
                               "SetBlockades = " + region + ";1", "SetBlockades = " + region + ";0"});
}

// The colony, decision, politics and hazard lines of generated event n, on
// the faction and region its selection lines chose, each undone in the
// same event where it would pile up: one more use of decision 0, the
// region's pillage mark cleared, a tax rate of 10, an area closed to
// decisions and opened again, research 0 made known by nothing more, and a
// hazard laid on an area and lifted; every tenth event also a dynamic
// graphic drawn in its first listed region and removed.
void AddColonyAndPoliticsLines(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const int32_t areas = UArea::Areas ? std::max(1, UArea::Areas->Count()) : 1;
    const std::string area = std::to_string(n % areas);
    lines.insert(lines.end(), {"ChgRgnDecisionFP = 0|1", "SetPillage = 0", "SetTaxes = 0;" + std::to_string(n % 6) + ";10",
                               "AddRgnDecisionExcl = " + area, "RemRgnDecisionExcl = " + area,
                               "MakeTechKnown = 0;Change;0", "AddMapAlea = " + area + ";0;0",
                               "RemMapAlea = " + area + ";0"});
    if (n % 10 == 0) {
        const std::string region = std::to_string(ListedRegion(n, 0, game.RegionCmns()->Count()));
        lines.push_back("AddDynGraphic = " + region + ";BenchCamp.png;BenchCampSnow.png;NULL;100;200;strBench");
        lines.push_back("RemDynGraphic = " + region + ";BenchCamp.png");
    }
}

// The conditions each generated event opens with: faction 0 selected again
// (the actions of the event before chose another), the calendar, a chance
// that always holds, the faction's money and a region it controls,
// re-selected on its own record and tested there.
std::vector<std::string> ConditionLines() {
    // The generated world has no calendar: the bundled module's (12 turns a
    // year from 1850), so that the first turn is 1850/01/01.
    UGlobProc::DaysPerTurn = 30;
    USettings::YearFirstTurn = 1850;
    const TGameSim* game = UGameSim::GameSim;
    const TFaction* faction = game ? game->Factions()->Get(0) : nullptr;
    int32_t region = 0;
    for (int32_t r = 0; faction && r < game->RegionCmns()->Count(); ++r)
        if (game->RegionCmns()->GetController(r) == faction) {
            region = r;
            break;
        }
    const std::string uid = std::to_string(faction ? faction->UID : 0);
    return {"SelectFaction = " + uid, "MinDate = 1850/01/01;STEP 30", "TurnIndex = 0;1;2;3;4;5;6;7;8;9;10;11",
            "Probability = 100;esvIntVar1;1", "EvalMoney = >=;0",
            "EvalRgnOwned = " + std::to_string(region) + ";UpdateSel", "EvalLoyalty = >=;0",
            "EvalReplacement = " + (faction ? faction->GetFactionTag() : std::string()) + ";0;>=;0",
            "EvalFacAttribute = 120;0;1;2;3;4",
            // The selection, the player, the faction's units there, an
            // earlier event's count and an actor it has no entry of.
            "EvalFactionSel", "CheckAILevel = 0", "CountUnits = " + std::to_string(region) + ";0;" + uid + ";-1;>=;0",
            "EvalEvent = Generated Event 0;>=;0", "ActorDisabled = 5000"};
}

// The conditions of every 50th event: an element of the last faction's last
// stack found by name, the cities of the map and faction 0's units of type
// 0 on the map.
std::vector<std::string> RareConditionLines(const TGameSim& game) {
    const TFactions& factions = *game.Factions();
    const TFaction* last = factions.Count() > 0 ? factions.Get(factions.Count() - 1) : nullptr;
    const TGroup* stack = last && last->Count() > 0 ? last->Get(last->Count() - 1) : nullptr;
    const TUnit* unit = stack && stack->Count() > 0 ? stack->GetUnit(0) : nullptr;
    const std::string element = unit && unit->Count() > 0 ? unit->GetSubUnit(0)->Name : std::string("none");
    return {"EvalUnqUnit = " + element, "EvalStrucCount = MAP;FACALL;STRUCKIND 2;>=;0", "CountUnitDef = MAP;0;>=;0"};
}

// The conditions on the nation's state each event adds: faction 0's
// relationship toward faction 1, its inflation, its capital (with NOT when
// it holds none), the kind of its region's owner (its own), a generation
// not obsolete, its prisoners, its war and peace, and its side's power
// around its region; every 50th event also the power over the largest area
// (1,000 regions). All hold.
std::vector<std::string> StateConditionLines(const TGameSim& game, bool rare) {
    const TFactions& factions = *game.Factions();
    TFaction* faction = factions.Count() > 0 ? factions.Get(0) : nullptr;
    const TFaction* other = factions.Count() > 1 ? factions.Get(1) : faction;
    if (!faction || !other) return {};
    std::vector<std::string> lines = {
        "EvalFacRelationships = " + other->GetFactionTag() + ";>=;-1000",
        "EvalInflation = >=;-90",
        std::string("EvalHasCapital") + (faction->GetCapitalRgn(true, true) ? "" : " = NOT"),
        "EvalRgnOwnerKind = " + std::to_string(faction->GetKind()),
        "IsObsoleteModelGen = Gen;NOT",
        "EvalPrisoners = XXX;>=;0",
        "EvalNatThreats = 100;100;100;100",
        "CheckPowerRatio = LAND;1;0;>=;0"};
    if (rare) lines.push_back("EvalAreaPowerRatio = LAND;" + std::to_string(LargestArea()) + ";0;>=;0");
    return lines;
}

// The unit and victory-point lines of the actions: a unit picked in the first
// listed region, the faction's victory points and its hold on that region's
// mid area, stored in an exposed variable.
void AddMeasureLines(std::vector<std::string>& lines, int32_t n, const TGameSim& game) {
    const int32_t region = (n * 37) % std::max(1, game.RegionCmns()->Count());
    lines.push_back("PickUnit = " + std::to_string(region) + ";0;-1");
    lines.push_back("CountVP = esvIntVar2");
    const TArea* mid = UArea::Areas ? UArea::Areas->GetMidArea(region) : nullptr;
    lines.push_back("CountCtrlAreas = esvIntVar2;" + std::to_string(mid ? mid->UID : 0));
}

// The lines of the generated events.
std::vector<std::string> GeneratedScript(const TGameSim& game) {
    std::vector<std::string> lines = {"# One turn of generated events", "RegInit = 900"};
    const std::vector<std::string> conditions = ConditionLines();
    const std::vector<std::string> rare = RareConditionLines(game);
    const std::vector<std::string> commonState = StateConditionLines(game, false),
                                   rareState = StateConditionLines(game, true);
    for (int32_t n = 0; n < GeneratedEvents; ++n) {
        const std::string counter = std::to_string(100 + n % 100);
        lines.push_back("// Event " + std::to_string(n));
        lines.push_back("StartEvent = Generated Event " + std::to_string(n) + "|999|0|NULL|NULL|NULL|NULL");
        lines.push_back("Conditions");
        lines.insert(lines.end(), conditions.begin(), conditions.end());
        if (n % 50 == 0) lines.insert(lines.end(), rare.begin(), rare.end());
        const std::vector<std::string>& state = n % 50 == 0 ? rareState : commonState;
        lines.insert(lines.end(), state.begin(), state.end());
        lines.push_back("RegEvalNum = " + counter + ";" + (n % 5 == 0 ? "<;0" : ">=;0"));
        lines.push_back("Actions");
        lines.push_back("RegSumNum = " + counter + ";1");
        lines.push_back("RegActivate = 900");
        lines.push_back("RegSum = Registry " + counter + ";Best 1");
        AddSelectionLines(lines, n, game);
        AddPopulationActions(lines);
        AddFactionActions(lines, n, game);
        AddForceActionLines(lines, n, game);
        AddScenarioActions(lines, n);
        AddActorAndMapActions(lines, n, game);
        AddRecordLines(lines, n, game);
        AddColonyAndPoliticsLines(lines, n, game);
        // Last: the pick moves the selected stack and region.
        AddMeasureLines(lines, n, game);
        lines.push_back("EndEvent");
    }
    lines.push_back("RegDeActivate = 1");
    return lines;
}

void BM_BundledScripts(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    TScriptFolders folders;
    TScriptEngine& engine = *game.ScriptEngine();
    int64_t errors = 0, lines = 0;
    for (auto _ : state) {
        for (const char* script : {"/1850.sct", "/1855.sct"}) {
            if (!engine.LoadScript(UGlobVar::EventsFolder + script)) state.SkipWithError("no bundled script");
            errors += engine.Parse(UGlobVar::ScriptReportFile);
            lines += int64_t(engine.ScriptLines.size());
        }
    }
    state.counters["errors"] = double(errors);
    state.counters["lines_per_run"] = double(lines) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_BundledScripts)->Unit(benchmark::kMillisecond);

// The rules the faction actions of the generated events act under, for
// the run (the research tree is read when the world is made); put back
// afterwards.
class TFactionActionRules {
public:
    TFactionActionRules() {
        USettings::rulEconomyMode = 2;
        USettings::rulExploration = 1;
        USettings::rulResearches = true;
    }
    ~TFactionActionRules() {
        USettings::rulEconomyMode = FEconomyMode;
        USettings::rulExploration = FExploration;
        USettings::rulResearches = FResearches;
    }
    TFactionActionRules(const TFactionActionRules&) = delete;
    TFactionActionRules& operator=(const TFactionActionRules&) = delete;

private:
    int32_t FEconomyMode = USettings::rulEconomyMode, FExploration = USettings::rulExploration;
    bool FResearches = USettings::rulResearches;
};

void BM_ScriptTurn(benchmark::State& state) {
    TFactionActionRules rules;
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    TScriptFolders folders;
    TScriptEngine& engine = *game.ScriptEngine();
    const std::vector<std::string> script = GeneratedScript(game);
    engine.SelectedFaction = game.Factions()->Get(0);
    int64_t errors = 0, ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.NewEventStates();
        engine.ScriptLines = script;
        state.ResumeTiming();
        errors += engine.Parse(UGlobVar::ScriptReportFile);
        state.PauseTiming();
        for (const std::string& line : engine.Report)
            ran += line.find("Entering triggered actions for event") != std::string::npos;
        state.ResumeTiming();
    }
    state.counters["errors"] = double(errors);
    state.counters["events_run"] = double(ran) / double(std::max<int64_t>(1, state.iterations()));
    const int32_t area = LargestArea();
    state.counters["area_regions"] = area < 0 ? 0.0 : double(UArea::Areas->Get(area)->Count());
}
BENCHMARK(BM_ScriptTurn)->Unit(benchmark::kMillisecond);

// FinalizeParsing alone, the refresh every run that is not triggered ends with.
void BM_FinalizeParsing(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    TScriptEngine& engine = *game.ScriptEngine();
    for (auto _ : state) engine.FinalizeParsing();
}
BENCHMARK(BM_FinalizeParsing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
