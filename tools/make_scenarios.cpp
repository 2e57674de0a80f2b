// Writes the bundled module's two scenarios, "1850.scn" and "1855.scn" in its
// "Scens" folder, as plain game text files built with the engine's own types
// and writer. Usage: make_scenarios [module folder] (the bundled module by
// default). Exit code 1 when a step logged an error or a critical line.
#include "ModuleWorld.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UResearch.h"
#include "affairs/URulers.h"
#include "database/UModel.h"
#include "database/URulerDef.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "core/ZUProcUtils.h"
#include "core/UGlobVar.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Unit types of the bundled module (index = UID).
enum : int32_t {
    AsterGeneral = 0, AsterBrigadier = 1, BorovMarshal = 2, BorovColonel = 3, AsterCommodore = 4,
    AsterInfantry = 5, BorovInfantry = 6, Chasseurs = 7, Militia = 8, Cavalry = 9, Artillery = 10,
    SiegeTrain = 11, SupplyColumn = 12, SapperCompany = 13, ArmyHQ = 14, BattleSquadron = 15, CruiserSquadron = 16,
    TransportFlotilla = 17, BalloonSection = 18, AsterMajGen = 20, BorovGeneral = 21, AsterDivision = 24, RangerCompany = 25,
    AsterColonel = 26, AsterSiegeGeneral = 31
};
// The special order of shore batteries firing on passing fleets.
constexpr int32_t BombardOrder = 12;
// The special orders of a forced march and of an ambush.
constexpr int32_t ForcedMarchOrder = 7, AmbushOrder = 8;
// Structure definitions.
enum : int32_t { City = 0, Fort = 1, Depot = 2, Harbour = 3, Ironworks = 4, Farm = 5, RailStation = 6 };
// Regions named by the plans.
enum : int32_t { Saltmouth = 7 };
// Merchandise indexes.
enum : int32_t { Money = 0, Supply = 4, Ammunition = 5, VictoryPoints = 7, Conscripts = 11, WarSupplies = 12 };

struct TRegionPlan {
    int32_t Region;
    int32_t Control;
    std::vector<int32_t> Structures;
    // The level of the region's fort, when it has one.
    int32_t FortLevel = 1;
};

struct TStackPlan {
    int32_t Region;
    std::string Name;
    std::vector<int32_t> Types;
    bool GHQ = false;
    // The region the stack is ordered to, over its planned path (-1: it
    // stays where it is).
    int32_t Destination = -1;
    // The commander's unit serves under the faction's first GHQ stack.
    bool HQ = false;
    // The index in the faction's plan of the fleet that carries this stack
    // (-1: none); both stacks are linked and head for the same destination.
    int32_t Carrier = -1;
    int32_t Entrenchment = 0;
    std::vector<int32_t> SpecOrders{};
    // 0 offensive, 1 defensive.
    int32_t Posture = 1;
};

struct TFactionPlan {
    std::string Tag;
    std::vector<TRegionPlan> Regions;
    std::vector<TStackPlan> Stacks;
    int32_t Money, Supply, Ammunition, Conscripts, VP;
};

// The factions of both years; a later year has more money and bigger armies.
std::vector<TFactionPlan> Plans(int32_t year) {
    const bool late = year >= 1855;
    std::vector<TFactionPlan> plans;
    plans.push_back({"AAA",
                     {{0, 100, {City, Harbour, Depot}}, {1, 100, {Farm}}, {2, 100, {RailStation}},
                      {3, 100, {Ironworks}}, {4, 90, {}}, {5, 80, {Fort}}, {6, 100, {}}, {7, 100, {City, Harbour}},
                      {14, 70, {}},
                      // Across the border: a foothold in Sturmfeld.
                      {20, 20, {}}},
                     {{0, "First Army", {AsterGeneral, ArmyHQ, AsterInfantry, Cavalry, Artillery, BalloonSection},
                       true},
                      {5, "Border Corps", {AsterMajGen, AsterDivision, AsterInfantry, Chasseurs, SapperCompany, SupplyColumn}, false, -1,
                       true},
                      // A rank-1 commander with more brigades than he can lead.
                      {3, "Reserve Brigade", {AsterBrigadier, AsterInfantry, AsterInfantry}, false, late ? 11 : 6,
                       false, -1, 0, late ? std::vector<int32_t>{ForcedMarchOrder} : std::vector<int32_t>{}},
                      {31, "Home Fleet", {AsterCommodore, BattleSquadron, CruiserSquadron}},
                      {32, "Saltmouth Transports", {TransportFlotilla}, false, Saltmouth},
                      {32, "Landing Brigade", {AsterInfantry}, false, Saltmouth, false, 4},
                      // Siege guns dug in on the shore of the strait, firing on passing fleets.
                      {14, "Narrows Battery", {SiegeTrain}, false, -1, false, -1, 2, {BombardOrder}},
                      // The military governor of the marches keeps order in the
                      // border hills and raises volunteers there.
                      {5, "Highmoor Garrison", {AsterColonel, AsterInfantry}, false, -1, false, -1, 0,
                       late ? std::vector<int32_t>{AmbushOrder} : std::vector<int32_t>{}}},
                     late ? 900 : 600, 400, 200, 60, late ? 35 : 20});
    plans.push_back({"BBB",
                     {{15, 100, {City, Depot}}, {16, 100, {Farm}}, {17, 100, {Ironworks}}, {18, 90, {RailStation}},
                      {19, 100, {}}, {20, 80, {Fort}, 2}, {21, 100, {}}, {22, 100, {City, Harbour}},
                      // Across the border: a foothold in Highmoor.
                      {5, 20, {}}},
                     {{15, "Northern Army", {BorovMarshal, ArmyHQ, BorovInfantry, Cavalry, Artillery, BalloonSection},
                       true},
                      {20, "Frontier Corps", {BorovGeneral, BorovInfantry, BorovInfantry, SupplyColumn}},
                      {18, "Colonel's Column", {BorovColonel, BorovInfantry}, false, late ? 22 : 21},
                      {36, "Portvane Squadron", {CruiserSquadron}}},
                     late ? 850 : 550, 380, 180, 55, late ? 30 : 18});
    // In 1850 Borovian raiders without a commander have crossed into
    // Highmoor, where the Border Corps and the garrison stand: the first
    // hosted day fights there (see AddHighmoorPickets).
    if (!late)
        plans.back().Stacks.push_back(
            {5, "Borovian Raiders", {BorovInfantry, Cavalry}, false, -1, false, -1, 0, {}, 0});
    // In 1855 a Borovian squadron lies off the Narrows, one of Saltmouth's two
    // water neighbours, in reach of Aster's shore battery.
    if (late)
        plans.back().Stacks.push_back(
            {33, "Narrows Squadron", {BattleSquadron, BattleSquadron, BattleSquadron, BattleSquadron}});
    plans.push_back({"CCC", {{23, 100, {City, Harbour}}, {24, 100, {Farm}}, {25, 100, {}}},
                     {{23, "Cressa Guard", {Militia, Militia}}}, 250, 120, 60, 20, 5});
    plans.push_back(
        {"KLD", {{28, 100, {}}, {29, 100, {}}}, {{28, "Hill Warband", {Militia, RangerCompany}}}, 80, 40, 10, 10, 2});
    plans.push_back({"CMN", {{26, 100, {}}, {27, 100, {}}}, {}, 0, 0, 0, 0, 0});
    plans.push_back({"REB", {{9, 30, {}}}, {{9, "Redwater Rising", {Militia}}}, 0, 0, 0, 0, 0});
    plans.push_back({"NON", {{10, 100, {}}, {11, 100, {}}}, {}, 0, 0, 0, 0, 0});
    return plans;
}

// What a faction's people think and what it fights for: the loyalty of its
// region records (per-faction loyalty; a record may hold loyalty alone),
// its objectives with their values (the two majors' come from the set-up
// scripts) and its capital (loyalty factors and Borovia's scorched-earth
// chances come from the set-up scripts).
struct TPoliticsPlan {
    std::string Tag;
    std::vector<std::pair<int32_t, int32_t>> Loyalties;  // region UID, loyalty
    std::vector<std::pair<int32_t, int32_t>> Objectives; // region UID, objective value
    int32_t Capital = -1;
};

std::vector<TPoliticsPlan> Politics() {
    return {{"AAA",
             // The home lands are loyal; Highmoor and the Marrowfen marsh on
             // the border are divided; a few in Sturmfeld side with Aster.
             {{0, 90}, {1, 90}, {2, 90}, {3, 90}, {4, 80}, {5, 60}, {6, 90}, {7, 85}, {14, 45}, {20, 15}},
             {},
             0},
            {"BBB",
             {{15, 90}, {16, 90}, {17, 90}, {18, 80}, {19, 90}, {20, 70}, {21, 90}, {22, 85}, {5, 25}, {14, 20}},
             {},
             15},
            {"CCC", {{23, 90}, {24, 90}, {25, 85}}, {{23, 10}}, 23},
            {"KLD", {{28, 100}, {29, 100}}, {}, -1},
            {"REB", {{9, 40}}, {}, -1}};
}

// In 1855 the capitals (Aster's already has 5) and the two port cities
// both majors seek are worth victory points (the majors' win levels,
// objectives, end-game messages and morale levels come from the set-up
// scripts).
void SetVictory(TGameSim& game, bool late) {
    if (!late) return;
    const std::pair<int32_t, int32_t> regions[] = {{15, 5}, {Saltmouth, 2}, {22, 2}};
    for (const auto& [region, vp] : regions) game.RegionCmns()->Get(region)->VP = vp;
}

void SetPolitics(TGameSim& game) {
    for (const TPoliticsPlan& plan : Politics()) {
        TFaction* faction = game.GetFactionByTag(plan.Tag);
        for (const auto& [region, loyalty] : plan.Loyalties) faction->GetRegions().Fetch(region, true)->SetLoyalty(loyalty);
        for (const auto& [region, value] : plan.Objectives) faction->Objectives.Add(region, value);
        if (plan.Capital >= 0) faction->Capitals.Add(plan.Capital, 1);
    }
}

// 1855 plays the political mode: Borovia is a republic (government level 3
// of faction attribute 30) whose consulate is elected in five turns, with
// Orlov (ruler definition 6) standing. No nation starts with an empty
// office: a head of state goes to the last generic ruler whose organisation
// level is the nation's own (a head of state sets the nation's attributes
// from its definition, so no nation changes kind), the cabinet to the last
// generic cabinet.
void SetPoliticalSystem(TGameSim& game, bool late) {
    USettings::rulPoliticalMode = late ? 1 : 0;
    if (!late) return;
    constexpr int32_t GovernmentAttribute = 30, Republic = 3, Orlov = 6, ConsulElectionIn = 5,
                      CabinetElectionIn = 40;
    TFaction* borovia = game.GetFactionByTag("BBB");
    borovia->GetAttributes().SetAttribute(GovernmentAttribute, Republic);
    borovia->SetNextElection(0, ConsulElectionIn);
    borovia->SetNextElection(1, CabinetElectionIn);
    borovia->Candidates.Add(0, Orlov);
    const TRulerDefList& defs = *game.RulerDefs();
    const auto generic = [&defs](int32_t position, int32_t organization) {
        static const char* const tags[2][4] = {
            {"*GenericRulerMajor*", "*GenericRulerMinor*", "*GenericRulerUnstable*", "*GenericRulerTribal*"},
            {"*GenericPMVMajor*", "*GenericPMMinor*", "*GenericPMUnstable*", "*GenericPMTribal*"}};
        int32_t uid = -1;
        for (int32_t i = 0; i < defs.Count(); ++i) {
            const TRulerDef* def = defs.Item(i);
            if (position == 0 && def->FactionOrganization != organization) continue;
            for (const char* tag : tags[position])
                if (def->HasAttribute(tag)) uid = def->UID;
        }
        return uid;
    };
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        for (int32_t position : {0, 1}) {
            const int32_t uid = generic(position, faction->GetKind());
            if (!faction->Rulers->GetByPosition(position) && uid >= 0) faction->AssignRulerToPosition(uid, position);
        }
    }
}

// Aster's options in 1855: a war loan (5008) and a call for volunteers
// (5001), each requested once; the set-up script puts both in its pool.
// Both are granted on the first hosted turn and may be asked again after a
// year.
void SetActorPool(TGameSim& game, bool late) {
    if (!late) return;
    constexpr int32_t Volunteers = 5001, WarLoan = 5008;
    TFaction* aster = game.GetFactionByTag("AAA");
    for (int32_t uid : {WarLoan, Volunteers}) {
        TComplexActor request;
        request.Count = 1;
        aster->ChangeComplexActorBuilt(uid, request);
    }
}

// The designation of the faction's first GHQ entry.
std::string FirstGHQDesignation(TFaction* faction) {
    std::string tag, designation, picture;
    int32_t value = 0;
    faction->GetGHQInfo(0, tag, designation, picture, value);
    return designation;
}

bool BuildStack(TFaction* faction, const TStackPlan& plan) {
    TGroup* group = faction->CreateGroup(plan.Region, -2, plan.Name, 0, 0, false, 1);
    if (!group) return false;
    for (int32_t type : plan.Types) {
        TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
        if (!unit || !unit->CreateSubUnitsFromDef(-1, -1, 0, -1)) return false;
        // The commander's unit of an HQ stack carries its GHQ's designation.
        if (plan.HQ && unit == group->Get(0)) unit->HQName = FirstGHQDesignation(faction);
    }
    if (plan.GHQ) {
        // A GHQ unit holds the staff and the army's commander: the staff unit
        // absorbs the commander's unit and carries the designation.
        TUnit* commander = group->Get(0);
        TUnit* staff = nullptr;
        for (int32_t i = 0; i < group->Count() && !staff; ++i)
            if (group->Get(i)->HasGHQElement()) staff = group->Get(i);
        if (!staff || !staff->Merge(commander, true, true)) return false;
        staff->GHQName = FirstGHQDesignation(faction);
        group->CalcGHQStackIndex();
    }
    group->SetEntrenchLevel(plan.Entrenchment);
    group->SetPosture(plan.Posture);
    for (int32_t order : plan.SpecOrders) group->SetSpecOrder(order, true, false);
    group->Update(4);
    for (int32_t order : plan.SpecOrders)
        if (!group->HasSpecOrder(order)) {
            std::fprintf(stderr, "make_scenarios: %s does not keep special order %d\n", plan.Name.c_str(), order);
            return false;
        }
    return true;
}

// A stack built to the plan that keeps the plan's name (the name the
// players know it by) rather than its commander's; nil when not built.
TGroup* BuildNamedStack(TFaction* faction, const TStackPlan& plan) {
    if (!BuildStack(faction, plan)) return nullptr;
    TGroup* group = faction->GetGroup(faction->Count() - 1);
    group->CustomName = plan.Name;
    return group;
}

bool BuildFaction(TGameSim& game, const TFactionPlan& plan) {
    if (!game.CreateFactionFromTag(plan.Tag)) return false;
    TFaction* faction = game.GetFactionByTag(plan.Tag);
    for (const TRegionPlan& r : plan.Regions) {
        TRegion* record = faction->GetRegions().Fetch(r.Region, true);
        record->SetControl(r.Control);
        for (int32_t def : r.Structures) {
            TStructureStruc rec;
            UStructures::InitStructureStruc(def, faction->UID, rec);
            if (def == Fort) rec.Level = r.FortLevel;
            std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
            if (!structure || !record->AddStructure(structure)) return false;
        }
    }
    for (const TStackPlan& s : plan.Stacks)
        if (!BuildStack(faction, s)) return false;
    for (size_t s = 0; s < plan.Stacks.size(); ++s)
        if (plan.Stacks[s].Carrier >= 0)
            faction->GetGroup(int32_t(s))->MakeLinking(faction->GetGroup(plan.Stacks[s].Carrier));
    faction->SetMoney(plan.Money);
    faction->SetResource(Supply, plan.Supply);
    faction->SetResource(Ammunition, plan.Ammunition);
    faction->SetResource(Conscripts, plan.Conscripts);
    faction->SetResource(WarSupplies, plan.Conscripts / 2);
    faction->SetVP(plan.VP);
    // The nations' transport assets: the supply column as rail asset and
    // supply network, the transport flotilla as river and naval asset.
    if (plan.Tag == "AAA" || plan.Tag == "BBB" || plan.Tag == "CCC")
        faction->SetTransportAssetsUnitDef(SupplyColumn, TransportFlotilla, SupplyColumn, TransportFlotilla);
    // Aster's naval pools: where its transports wait, off Saltmouth, and the
    // Storm Deep, which no trade area's sea lane crosses. (Under the advanced
    // economy the pools are the trade areas' sea lanes instead.)
    if (plan.Tag == "AAA") {
        faction->CommerceRegions.Add(32, 1);
        faction->CommerceRegions.Add(37, 1);
    }
    return true;
}

// The relationships of mode 1: AAA and BBB at war, CCC friendly to AAA.
void SetRelations(TGameSim& game, bool late) {
    const auto uid = [&game](const char* tag) { return int32_t(game.GetFactionByTag(tag)->UID); };
    for (int32_t i = 0; i < game.Factions()->Count(); ++i)
        for (int32_t j = 0; j < game.Factions()->Count(); ++j)
            if (i != j) game.RelationMatrix.SetValueByUID(0, game.Factions()->Get(i)->UID, game.Factions()->Get(j)->UID);
    const auto both = [&game](int32_t a, int32_t b, int32_t value) {
        game.RelationMatrix.SetValueByUID(value, a, b);
        game.RelationMatrix.SetValueByUID(value, b, a);
    };
    both(uid("AAA"), uid("BBB"), late ? -80 : -50);
    both(uid("AAA"), uid("CCC"), 40);
    both(uid("BBB"), uid("KLD"), -20);
}

// The diplomatic objects in effect (the game-wide list): Aster and Borovia
// are at war in both years, in 1855 with Cadmea's support behind Aster, in
// 1850 with Aster allied to Cadmea (the war has just broken out: Borovian
// raiders stand in Highmoor). Each major claims the border lands of the
// other.
bool SetDiplomacy(TGameSim& game, bool late) {
    TFaction* aster = game.GetFactionByTag("AAA");
    TFaction* borovia = game.GetFactionByTag("BBB");
    const auto add = [&game](TFaction* sender, TFaction* receiver, const char* attrib) {
        const TDiplomacyDef* def = game.DiplomacyDefs()->FetchByAttrib(attrib);
        if (!def) return false;
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = sender->UID;
        struc.ReceiverUID = receiver->UID;
        struc.DefUID = def->UID;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = game.CurrentTurn;
        struc.EndTurn = game.CurrentTurn + def->DIDuration;
        game.DiploObjects()->AddFromStruc(struc)->Name = def->Name;
        return true;
    };
    // The first active ruler of each nation takes its seat (candidates and
    // the generic holders of empty offices wait): their values weigh the
    // success of each side's diplomacy.
    const TRulerDefList& rulers = *game.RulerDefs();
    for (int32_t i = 0; i < rulers.Count(); ++i) {
        const TRulerDef* def = rulers.Item(i);
        TFaction* faction = def->IsActive ? game.GetFactionByTag(def->FactionTag) : nullptr;
        if (!faction || faction->Rulers->GetByPosition(0) || def->HasAttribute("*GenericRulerMinor*") ||
            def->HasAttribute("*GenericRulerTribal*") || def->HasAttribute("*GenericPMVMajor*"))
            continue;
        auto item = std::make_unique<TRulerItem>(faction->Rulers.get());
        item->UID = def->UID;
        item->Name = def->Name;
        item->Imperialism = def->GetImperialism();
        item->Diplomacy = def->GetDiplomacy();
        item->Administration = def->GetAdministration();
        item->Position = 0;
        faction->Rulers->Add(std::move(item));
    }
    for (int32_t region : {14, 20}) aster->BaseClaimedRgns.AddValue(region);
    for (int32_t region : {5, 14}) borovia->BaseClaimedRgns.AddValue(region);
    if (late) return add(aster, borovia, "*War*") && add(game.GetFactionByTag("CCC"), aster, "*DipSupport*");
    return add(aster, borovia, "*War*") && add(aster, game.GetFactionByTag("CCC"), "*Military*");
}

// The move orders of the plans: each ordered stack gets its destination and
// the path planned to it, which must cross at least one region between
// unless the stack sails linked to its partner.
bool GiveMoveOrders(TGameSim& game, int32_t year) {
    for (const TFactionPlan& plan : Plans(year)) {
        TFaction* faction = game.GetFactionByTag(plan.Tag);
        bool built = false;
        for (size_t s = 0; s < plan.Stacks.size(); ++s) {
            const TStackPlan& stack = plan.Stacks[s];
            if (stack.Destination < 0) continue;
            if (!built) {
                faction->BuildPathNodes();
                faction->BuildPFLinks();
                built = true;
            }
            TGroup* group = faction->GetGroup(int32_t(s));
            group->SetPosGuard(true);
            group->SetEndSubSpace(stack.Destination);
            group->SetPosGuard(false);
            const int32_t least = group->LinkGroupUID == -1 ? 3 : 2;
            if (!group->PathExists(stack.Destination, true, true, true) || group->GetPathList().Count() < least) {
                std::fprintf(stderr, "make_scenarios: %s of %d has no path of several regions to %d (%d)\n",
                             stack.Name.c_str(), year, stack.Destination, group->GetPathList().Count());
                return false;
            }
        }
    }
    return true;
}

void SetCommons(TGameSim& game) {
    TRegionCmns& commons = *game.RegionCmns();
    struct TCommonPlan {
        int32_t Region, Supply, Ammo, Transport;
    };
    struct TProductionPlan {
        int32_t Region, Money, WSU, Conscripts, Supply;
    };
    // What the owned regions yield: the capitals and ports most, the
    // ironworks war supplies, the farms conscripts and food.
    for (const TProductionPlan& p : std::vector<TProductionPlan>{
             {0, 60, 6, 12, 6},  {1, 20, 0, 9, 4},  {2, 25, 2, 6, 2},   {3, 30, 8, 6, 1},  {4, 15, 0, 3, 2},
             {5, 10, 0, 6, 1},   {6, 15, 0, 3, 2},  {7, 40, 2, 6, 3},   {14, 5, 0, 0, 1},  {15, 60, 6, 12, 6},
             {16, 20, 0, 9, 4},  {17, 30, 8, 6, 1}, {18, 25, 2, 6, 2},  {19, 15, 0, 3, 2}, {20, 10, 0, 6, 1},
             {21, 15, 2, 3, 1},  {22, 40, 2, 6, 3}, {23, 30, 2, 6, 3},  {24, 15, 0, 6, 3}, {25, 10, 0, 3, 1},
             {28, 5, 0, 3, 2},   {29, 5, 0, 3, 2}}) {
        TRegionCmn* common = commons.Get(p.Region);
        common->SetMoneyProd(p.Money);
        common->SetWSUProd(p.WSU);
        common->SetConsProd(p.Conscripts);
        common->SupplyProd = p.Supply;
    }
    // Roads (1), tracks (2), rail (3) and double rail (4) along the home lands.
    for (const TCommonPlan& c : std::vector<TCommonPlan>{{0, 120, 60, 4}, {1, 40, 10, 1}, {2, 60, 20, 3},
                                                         {3, 30, 10, 2}, {15, 110, 50, 4}, {16, 30, 10, 2},
                                                         {18, 50, 20, 3}, {19, 20, 5, 1}, {23, 40, 15, 1}}) {
        TRegionCmn* common = commons.Get(c.Region);
        common->SetSupplyStock(c.Supply);
        common->SetAmmoStock(c.Ammo);
        common->TransportLvl = c.Transport;
    }
    commons.Get(5)->AddDynGraphic("Entrenchments.png", "EntrenchmentsSnow.png", -1, -1, -1, "$strEntrenched", 2);
    commons.Get(20)->AddDynGraphic("Entrenchments.png", "EntrenchmentsSnow.png", -1, -1, -1, "$strEntrenched", 2);
}

// The great nations' home markets: their first two regions are national,
// their people buy grain, livestock, cloth and wine from the stocks, and
// the ministries tax the sales.
void SetMarkets(TGameSim& game) {
    const std::pair<const char*, int32_t> capitals[] = {{"AAA", 0}, {"BBB", 15}};
    for (const auto& [tag, home] : capitals) {
        TFaction* faction = game.GetFactionByTag(tag);
        faction->BaseNationalRgns.AddValue(home);
        faction->BaseNationalRgns.AddValue(home + 1);
        const std::pair<int32_t, int32_t> stocks[] = {{22, 300}, {23, 150}, {24, 120}, {25, 60}};
        for (const auto& [merc, stock] : stocks) faction->SetResource(merc, stock);
        faction->SetMinistryAlloc1(15);
        faction->SetMinistryAlloc2(10);
        faction->SetMinistryAlloc3(10);
    }
}

void SetWeather(TGameSim& game, bool late) {
    // January: snow in the east, mud on the border, frozen hills.
    game.Weather()->SetWeather(15, 2);
    game.Weather()->SetWeather(17, late ? 3 : 2);
    game.Weather()->SetWeather(5, 1);
    game.Weather()->SetWeather(28, 3);
}

// The market of 1855 in the western trade area, which both nations reach:
// Aster holds grain and cloth in its stocks, Borovia the capital to pay for
// them (the set-up script writes their standing orders); the farms and ironworks hold the livestock and
// coal they work up; both levy a census and Aster a maritime tax on the
// merchantmen of its transport flotilla; the people of the nations' lands
// work the structures.
void SetMarket(TGameSim& game) {
    enum : int32_t { Coal = 3, Grain = 22, Livestock = 23, Cloth = 24 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    for (const auto& [tag, coal, livestock] :
         std::vector<std::tuple<const char*, int32_t, int32_t>>{{"AAA", 20, 10}, {"BBB", 20, 10}, {"CCC", 0, 10}}) {
        game.GetFactionByTag(tag)->SetResource(Coal, coal);
        game.GetFactionByTag(tag)->SetResource(Livestock, livestock);
    }
    aaa->SetResource(Grain, 100);
    aaa->SetResource(Cloth, 50);
    aaa->SetCapitalStock(200);
    bbb->SetCapitalStock(500);
    // The people of the nations' lands, whom the structures employ; the
    // production sites are at work.
    for (int32_t region : {0, 1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
        TRegionCmn* common = game.RegionCmns()->Get(region);
        for (int32_t s = 0; s < common->Structures.Count(); ++s) common->Structures.Get(s)->UpdateActive(true);
        const int32_t scale = common->Structures.Count() > 0 ? 2 : 1;
        common->SetPopPeasants(6000 * scale);
        common->SetPopWorkers(1500 * scale);
        common->SetPopMiddleClass(400 * scale);
        common->SetPopUpperClass(100 * scale);
        common->SetPopAristocrats(20 * scale);
    }
    aaa->SetMinistryAlloc0(10);
    aaa->SetMinistryAlloc5(40);
    bbb->SetMinistryAlloc0(15);
}

// Research held at the start of 1855: Borovia has rifled its muskets (the
// first research of the tree, mastered two years before) and has begun
// public schooling. Aster starts the tree from nothing.
void SetResearch(TGameSim& game, bool late) {
    if (!late) return;
    TFaction* bbb = game.GetFactionByTag("BBB");
    const struct {
        int32_t UID;
        const char* Name;
        int32_t Progress, Known, Mastered;
    } items[] = {{0, "Rifled Muskets", 100, 37, 49}, {2, "Public Schooling", 40, 55, -1}};
    for (const auto& planned : items) {
        TResearchItem* item = bbb->Research->AddNewItem();
        item->UID = planned.UID;
        item->Kind = 1;
        item->Name = planned.Name;
        item->SetProgress(planned.Progress);
        item->TurnKnown = planned.Known;
        item->TurnMastered = planned.Mastered;
    }
}

// The war of 1855 beyond the battlefields: Aster besieges Borovia's fort of
// Sturmfeld (one breach already) with a siege train; a Borovian cruiser
// squadron lies in Aster's harbour of Saltmouth; an Asterish squadron in
// Portvane Roads covers a landing against the city's garrison; merchantmen of both
// nations sail the Western Approaches, a commerce region of Borovia; both nations hold
// replacement points and Saltmouth's harbour repairs ships.
bool SetForcesWar(TGameSim& game) {
    enum : int32_t { WesternApproaches = 30, Sturmfeld = 20, Portvane = 22, PortvaneRoads = 36 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    // The siege: the Frontier Corps holds the fort, the siege corps sits before it.
    for (int32_t g = 0; g < bbb->Count(); ++g)
        if (bbb->GetGroup(g)->GetName() == "Frontier Corps") bbb->GetGroup(g)->SetInCity(1);
    TRegion* sturmfeld = bbb->GetRegions().Fetch(Sturmfeld, false);
    if (!sturmfeld || !sturmfeld->GetFort()) return false;
    sturmfeld->GetFort()->Breaches = 1;
    // The besiegers serve under the First Army, far beyond its staff's reach,
    // led by the army's siege general.
    if (!BuildNamedStack(aaa, {Sturmfeld,
                               "Sturmfeld Besiegers",
                               {AsterSiegeGeneral, AsterInfantry, AsterInfantry, SiegeTrain},
                               false,
                               -1,
                               true}))
        return false;
    // A Borovian squadron in an Asterish port.
    if (!BuildNamedStack(bbb, {Saltmouth, "Raiding Cruisers", {CruiserSquadron}})) return false;
    // Portvane's garrison, and Aster's squadron off the city with a landing party aboard.
    if (TGroup* garrison = BuildNamedStack(bbb, {Portvane, "Portvane Garrison", {BorovInfantry}}))
        garrison->SetInCity(1);
    else return false;
    TGroup* squadron = BuildNamedStack(aaa, {PortvaneRoads,
                                             "Coast Squadron",
                                             {AsterCommodore, BattleSquadron, TransportFlotilla},
                                             false,
                                             -1,
                                             false,
                                             -1,
                                             0,
                                             {BombardOrder}});
    TGroup* landing = BuildNamedStack(
        aaa, {PortvaneRoads, "Landing Party", {AsterInfantry}, false, -1, false, -1, 0, {}, 0});
    if (!squadron || !landing) return false;
    landing->MakeLinking(squadron);
    aaa->BuildPathNodes();
    aaa->BuildPFLinks();
    landing->SetPosGuard(true);
    landing->SetEndSubSpace(Portvane);
    landing->SetPosGuard(false);
    if (!landing->PathExists(Portvane, true, true, true)) {
        std::fprintf(stderr, "make_scenarios: the landing party finds no way ashore at Portvane\n");
        return false;
    }
    // Merchantmen of both nations in the Western Approaches.
    if (!BuildNamedStack(aaa, {WesternApproaches, "Asterish Merchantmen", {TransportFlotilla}}) ||
        !BuildNamedStack(bbb,
                         {WesternApproaches, "Borovian Merchantmen", {TransportFlotilla, TransportFlotilla}}))
        return false;
    bbb->CommerceRegions.Add(WesternApproaches, 1);
    // Replacement points of the line infantry, the ships of the line and the
    // frigates in each nation's pool, up to twice as many in its maximum list.
    enum : int32_t { LineFamily = 23, ShipOfTheLineFamily = 92, FrigateFamily = 93 };
    for (const auto& [faction, tag] : {std::pair{aaa, "AAA"}, std::pair{bbb, "BBB"}})
        for (const auto& [family, points] : {std::pair{LineFamily, 6}, std::pair{ShipOfTheLineFamily, 2},
                                             std::pair{FrigateFamily, 2}}) {
            faction->ChangeRemplNumber(tag, family, points, true);
            faction->ChangeRemplNumber(tag, family, 2 * points, false);
        }
    return true;
}

// In 1850 a division of Aster's waits in Larkfield, next to Highmoor, as an
// operational reserve: a rank-2 general and a brigade, defensive.
bool AddLarkfieldReserve(TGameSim& game, int32_t year) {
    if (year >= 1855) return true;
    TFaction* aaa = game.GetFactionByTag("AAA");
    // Named by its station, not by its general.
    TGroup* reserve = BuildNamedStack(aaa, {6, "Larkfield Reserve", {AsterMajGen, AsterInfantry}});
    if (!reserve) return false;
    reserve->Update(4);
    return true;
}

// In 1850 a Borovian balloon section has come up behind the raiders in
// Highmoor, dug in, to watch and bomb the Aster lines: its balloons have
// their full turn's ascents ahead, and a farmstead of the Borovian
// sympathisers there (farmland, which unlike a depot leaves the region
// Aster's) serves them as base, so that the Highmoor battle has their
// support once at war.
bool AddHighmoorBalloon(TGameSim& game, int32_t year) {
    if (year >= 1855) return true;
    enum : int32_t { Highmoor = 5 };
    TFaction* bbb = game.GetFactionByTag("BBB");
    if (!BuildStack(bbb, {Highmoor, "Observation Section", {BalloonSection}, false, -1, false, -1, 1, {}, 1}))
        return false;
    TGroup* section = bbb->GetGroup(bbb->Count() - 1);
    for (int32_t u = 0; u < section->Count(); ++u)
        for (int32_t e = 0; e < section->Get(u)->Count(); ++e) {
            TSubUnit* balloon = section->Get(u)->GetSubUnit(e);
            balloon->AirMissions = balloon->GetAirMissionNb();
        }
    TRegion* record = bbb->GetRegions().Fetch(Highmoor, true);
    TStructureStruc rec;
    UStructures::InitStructureStruc(Farm, bbb->UID, rec);
    std::unique_ptr<TStructure> farm = TStructure::Create(&record->GetStructures(), rec);
    return farm && record->AddStructure(farm);
}

// Manpower, power and raising in 1855: the rules charge the power the ships
// and railways use; Aster's ships of the line lie with empty bunkers, so
// that Aster and Borovia, whose coal feeds their ironworks, pay the
// shortfall from capital; Aster's scripts have switched raising on for two
// militia regiments (the unit type of raising kind 1), raised in its
// capital, whose victory points count; a share of Aster's timber goes for
// money each turn; and in the Kaldish hills a partisan cadre gathers
// partisan bands, one of which is already out.
enum : int32_t { PartisanCadre = 27, PartisanBand = 28, ShipOfTheLine = 18, TimberMerc = 26 };

bool SetRaisingAndPower(TGameSim& game, bool late) {
    USettings::rulPowerUsage = late ? 1 : 0;
    if (!late) return true;
    TFaction* aaa = game.GetFactionByTag("AAA");
    game.RegionCmns()->Get(0)->VP = 5;
    aaa->SetCurrentConversionPercentage(TimberMerc, 20);
    aaa->SetResource(TimberMerc, 40);
    for (const char* tag : {"AAA", "BBB"}) {
        TFaction* faction = game.GetFactionByTag(tag);
        for (int32_t g = 0; g < faction->Count(); ++g)
            for (int32_t u = 0; u < faction->GetGroup(g)->Count(); ++u) {
                TUnit* unit = faction->GetGroup(g)->Get(u);
                for (int32_t e = 0; e < unit->Count(); ++e)
                    if (const TModel* model = unit->GetSubUnit(e)->GetModel(); model && model->UID == ShipOfTheLine)
                        unit->GetSubUnit(e)->Power = 0;
            }
    }
    TFaction* kld = game.GetFactionByTag("KLD");
    if (!BuildStack(kld, {29, "Hill Partisans", {PartisanCadre, PartisanBand}})) return false;
    TGroup* partisans = kld->GetGroup(kld->Count() - 1);
    partisans->Get(1)->GetSubUnit(0)->SpawnerUID = partisans->Get(0)->GetSubUnit(0)->UID;
    return true;
}

// Decisions and revolts in 1855 under the colonial rules: Aster has the
// upper hand in Ravenmoor and prospects Kaldu Hills for ore, where ore lies
// hidden;
// the Kaldu tribes keep a revolt record raising militia (its force pool and
// its two regions come from the set-up script).
enum : int32_t { KalduHills = 28, Ravenmoor = 29, Minerals = 18, ProspectForOre = 0 };

void SetDecisionsAndRevolts(TGameSim& game, bool late) {
    USettings::rulColonialMode = late ? 2 : 0;
    if (!late) return;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* kld = game.GetFactionByTag("KLD");
    aaa->GetRegions().Fetch(Ravenmoor, true)->SetControl(60);
    kld->GetRegions().Fetch(Ravenmoor, true)->SetControl(40);
    game.RegionCmns()->Get(KalduHills)->HiddenResources.Add(Minerals, 2);
    aaa->QueueRegionDecision(KalduHills, ProspectForOre, game.CurrentTurn);
    TAdvRevolts& revolt = *kld->AdvRevolts;
    revolt.RevoltStrength = 40;
    revolt.HitPool = 40;
    revolt.RegenAmount = 10;
    revolt.MaxRegen = 20;
    revolt.CountryUp = Militia;
}

// The ground of a crisis in 1855: Cadmea is of kind 0 (the kind that starts
// crises; Aster, of kind 1, may be its target), the two are neighbours, and
// their relations have cooled below the level at which crises can start.
void SetCrisisGround(TGameSim& game, bool late) {
    if (!late) return;
    constexpr int32_t Coolness = 20;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* ccc = game.GetFactionByTag("CCC");
    ccc->SetKind(0);
    game.RelationMatrix.SetValueByUID(Coolness, aaa->UID, ccc->UID);
}

// Leaders' careers (Aster's garrison entry comes from the set-up scripts):
// Aster wants three corps commanders, so that in 1855 its reserve general is
// called up; and a Cadmean squadron waits without a commander beside the
// First Army in Aster's capital, whose general takes allied troops over.
bool SetCareersAndGarrisons(TGameSim& game, bool late) {
    TFaction* aaa = game.GetFactionByTag("AAA");
    aaa->LeaderPool.Add(2, 3);
    if (!late) return true;
    TFaction* ccc = game.GetFactionByTag("CCC");
    if (!BuildNamedStack(ccc, {0, "Cressan Volunteers", {Cavalry}, false, -1, false, -1, 0, {}, 2}))
        return false;
    return true;
}

// Strategic redeployment in 1855 (the module plays rulStratRedeploy 2; the
// scenario moves by rail): a brigadier of Aster's and his staff wait in the
// capital, Westhaven, under orders to redeploy by rail to the Ashford rail
// station at the end of the turn (the rail capacity of the capital's one
// city level carries a lone leader, not a brigade).
enum : int32_t { Westhaven = 0, Ashford = 2, StratRedeployOrder = 31 };

bool AddRailRedeployment(TGameSim& game, bool late) {
    USettings::rulRailMove = late;
    if (!late) return true;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TGroup* staff = BuildNamedStack(
        aaa, {Westhaven, "Railway Staff", {AsterBrigadier}, false, -1, false, -1, 0, {StratRedeployOrder}});
    if (!staff) return false;
    staff->RedeployTarget = Ashford;
    const int32_t mode = USettings::rulStratRedeploy;
    USettings::rulStratRedeploy = 2;
    const bool possible = aaa->CanRedeployGroup(*staff);
    USettings::rulStratRedeploy = mode;
    if (!possible) {
        std::fprintf(stderr, "make_scenarios: the Railway Staff may not redeploy (rail %d, in use %d, weight %d)\n",
                     aaa->GetRailCapacity(), aaa->GetRailInUse(), staff->GetWeightExceptMoveType12());
        return false;
    }
    return true;
}

// Aster's sphere of influence in 1855 reaches over the Kaldu tribal lands
// (the set-up script writes it), where its traders keep a trading post in
// the hills. Kaldu Hills, the
// colonial area's capital, is an Asterish colony (status 2, with the
// capital's least penetration of a colony; the record saves both), so the
// colonial phase charges Aster the colony's upkeep from the first turn. A
// penetration of 101 would make it an integrated region (status 5), which
// costs no upkeep.
enum : int32_t { TradingPost = 9, ColonyStatus = 2 };

bool SetKalduInfluence(TGameSim& game, bool late) {
    if (!late) return true;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TRegion* hills = aaa->GetRegions().Fetch(KalduHills, true);
    hills->SetColonialStatus(ColonyStatus);
    if (hills->ColonialPenetration < USettings::colMinCPCapitalColo) {
        std::fprintf(stderr, "make_scenarios: Kaldu Hills is no colony's capital (penetration %d)\n",
                     hills->ColonialPenetration);
        return false;
    }
    TStructureStruc rec;
    UStructures::InitStructureStruc(TradingPost, aaa->UID, rec);
    std::unique_ptr<TStructure> post = TStructure::Create(&hills->GetStructures(), rec);
    return post && hills->AddStructure(post);
}

// A naval battle in 1855 out in the Outer Ocean, beyond the trade areas'
// waters (whose sea regions belong to the commerce war, not to battles): a
// Borovian squadron meets an Asterish patrol of the same strength there, both
// offensive.
enum : int32_t { OuterOcean = 38 };

bool AddOuterOceanBattle(TGameSim& game, bool late) {
    if (!late) return true;
    const std::pair<const char*, TStackPlan> squadrons[] = {
        {"AAA", {OuterOcean, "Ocean Patrol", {BattleSquadron, CruiserSquadron}, false, -1, false, -1, 0, {}, 0}},
        {"BBB", {OuterOcean, "Ocean Squadron", {BattleSquadron, CruiserSquadron}, false, -1, false, -1, 0, {}, 0}}};
    for (const auto& [tag, plan] : squadrons) {
        TFaction* faction = game.GetFactionByTag(tag);
        if (!BuildNamedStack(faction, plan)) return false;
    }
    return true;
}

// Works and names in 1855: Aster lays out farmland in Larkfield, a third
// of the way through its 45 days of work, and Borovia keeps names for the
// new cities it founds ("mdlStrucCustName": the city of Brannock takes the
// first). Aster's names come from the set-up script.
bool SetWorksAndNames(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Larkfield = 6, CityFamily = 102 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    TStructureStruc rec;
    UStructures::InitStructureStruc(Farm, aaa->UID, rec);
    rec.Completion = 33;
    TRegion* larkfield = aaa->GetRegions().Fetch(Larkfield, true);
    std::unique_ptr<TStructure> farm = TStructure::Create(&larkfield->GetStructures(), rec);
    if (!farm || !larkfield->AddStructure(farm)) return false;
    for (const char* name : {"Velgrad", "Dorovets"}) game.GetFactionByTag("BBB")->AddStrucCustName(CityFamily, name);
    return true;
}

// The end of the turn in 1855 (Borovia's partisan settings come from the
// set-up script): Brannock, in the western marches, is held by Borovia
// with a city of level 5 while its people stay loyal to Aster; the railway through Highmoor lies damaged
// (level 131) where the Border Corps' sappers stand; Aster has called up
// two reserve battalions (mobilised, at home in Aster, dismissed at 25 %
// a year) in Fennick; and Borovia, played by the computer at level 3,
// suffers an inflation of 30.
enum : int32_t { Brannock = 8, Fennick = 4, ReserveBattalion = 32, DamagedRailroad = 131 };

bool SetUpkeepGround(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Highmoor = 5, BrannockCityLevel = 5 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TRegion* held = bbb->GetRegions().Fetch(Brannock, true);
    held->SetControl(100);
    held->SetLoyalty(20);
    aaa->GetRegions().Fetch(Brannock, true)->SetLoyalty(80);
    TStructureStruc rec;
    UStructures::InitStructureStruc(City, bbb->UID, rec);
    rec.Level = BrannockCityLevel;
    std::unique_ptr<TStructure> city = TStructure::Create(&held->GetStructures(), rec);
    if (!city || !held->AddStructure(city)) return false;
    game.RegionCmns()->Get(Highmoor)->TransportLvl = DamagedRailroad;
    if (!BuildNamedStack(aaa, {Fennick, "Fennick Reserves", {ReserveBattalion, ReserveBattalion}}))
        return false;
    bbb->SetInflation(30);
    return true;
}

// Quick works in 1855: Aster's new fort in Larkfield needs one more day of
// work, and Cadmea's harbour works in Cressa ("*LevelUp*" of the harbour)
// are half done.
bool AddQuickWorks(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Larkfield = 6, Cressa = 23, HarbourWorks = 10 };
    const auto site = [&game](const char* tag, int32_t region, int32_t def, int32_t completion) -> TStructure* {
        TFaction* faction = game.GetFactionByTag(tag);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, faction->UID, rec);
        rec.Completion = completion;
        TRegion* record = faction->GetRegions().Fetch(region, true);
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        TStructure* made = structure.get();
        return structure && record->AddStructure(structure) ? made : nullptr;
    };
    TStructure* fort = site("AAA", Larkfield, Fort, 0);
    if (!fort || !site("CCC", Cressa, HarbourWorks, 50)) return false;
    fort->DaysLeft = 1;
    return true;
}

// On the border in 1855 a troop of Borovian foragers, horsemen who pillage
// (no commander), stands among Aster's forces in Highmoor: Aster's fort
// there is defended, and on the last day Aster's patrols overrun them.
bool AddHighmoorForagers(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Highmoor = 5 };
    TFaction* bbb = game.GetFactionByTag("BBB");
    return BuildNamedStack(bbb, {Highmoor, "Borovian Foragers", {Cavalry}}) != nullptr;
}

// Standing orders of Aster's in 1855: worn-out rangers in Corby are to
// disband themselves (self-destruct), and pioneers mend the cut railroad
// of Ashford (transport level 131, as in Highmoor).
enum : int32_t { RepairRailOrder = 22, SelfDestructOrder = 33 };

bool AddStandingOrders(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Corby = 3 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    game.RegionCmns()->Get(Ashford)->TransportLvl = DamagedRailroad;
    const TStackPlan plans[] = {{Corby, "Corby Invalids", {RangerCompany}, false, -1, false, -1, 0, {SelfDestructOrder}},
                                {Ashford, "Ashford Pioneers", {AsterInfantry}, false, -1, false, -1, 0,
                                 {RepairRailOrder}}};
    for (const TStackPlan& plan : plans) {
        if (!BuildNamedStack(aaa, plan)) return false;
    }
    return true;
}

// Recruits of Aster's in 1855 in Merrow, whose raising is about to end:
// they hold just over half their cohesion, enough to complete at the next
// check.
bool AddMerrowRecruits(TGameSim& game, bool late) {
    if (!late) return true;
    enum : int32_t { Merrow = 1 };
    TFaction* aaa = game.GetFactionByTag("AAA");
    TGroup* recruits = BuildNamedStack(aaa, {Merrow, "Merrow Recruits", {Chasseurs}});
    if (!recruits) return false;
    TUnit* unit = recruits->Get(0);
    for (int32_t e = 0; e < unit->Count(); ++e) {
        TSubUnit* element = unit->GetSubUnit(e);
        element->Raising = 1;
        element->SetCohesion(element->MaxCohesion() / 2 + 2);
    }
    return true;
}

// In 1850 Aster's pickets in Highmoor, horsemen without a commander (no
// activation roll holds them back), ride out against the Borovian raiders
// every day: a raid that breaks off is attacked again until the battle is
// fought. Placed last, so that no other object of the scenario changes its
// UID.
// The UID counter goes back afterwards, so that the scenarios built after
// this one keep their UIDs too.
bool AddHighmoorPickets(TGameSim& game, bool late) {
    if (late) return true;
    enum : int32_t { Highmoor = 5 };
    const int32_t next = UGlobProc::GameUIDCounter;
    const bool built = BuildNamedStack(game.GetFactionByTag("AAA"),
                                       {Highmoor, "Highmoor Pickets", {Cavalry}, false, -1, false, -1, 0, {}, 0});
    UGlobProc::GameUIDCounter = next;
    return built;
}

// Runs the module's set-up script "Scripts/Setup<year>.ini" on the built
// world as a scenario-creation run (it sets the scenario's names, calendar,
// map and description, each major's map view, win level, objectives,
// end-game messages, sudden-death rule, victory text and morale levels,
// Aster's blockade value, Borovia's scorched earth and partisans, and
// places a stack and a structure); its report is
// written under the report base. False, naming the report, when the script
// is missing or reports an error.
bool RunSetupScript(TGameSim& game, const std::string& module, int32_t year, const std::string& reportBase) {
    const std::string script = module + "/Scripts/Setup" + std::to_string(year) + ".ini";
    game.GameFileMode = 0;
    game.GameMode = 0;
    TScriptEngine* engine = game.ScriptEngine();
    if (!engine || !engine->LoadScript(script)) {
        std::fprintf(stderr, "make_scenarios: set-up script %s not found\n", script.c_str());
        return false;
    }
    const std::string report = reportBase + std::to_string(year) + ".txt";
    UGlobVar::ScriptPreParseFile = reportBase + "PreParse.txt";
    UGlobVar::ScriptPostParseFile = reportBase + "PostParse.txt";
    const int32_t errors = engine->Parse(report);
    if (errors <= 0) return true;
    std::fprintf(stderr, "make_scenarios: set-up script %s reported %d error(s), see %s\n", script.c_str(),
                 errors, report.c_str());
    return false;
}

// The rules line a scenario plays: every rule the scenario's build set to
// another value than the tool started with is the scenario's own; every other
// rule is the module's, as its settings files give it (the module reads the
// rules line of its scenarios, so the line must hold all of them).
struct TRuleLines {
    std::string Start;  // the rules as the tool started
    std::string Module; // the rules as the module's settings give them
};

std::string ScenarioRules(const TRuleLines& rules, const std::string& built) {
    std::string line;
    const int32_t fields = ZUProcUtils::CountFields(built, '|');
    for (int32_t n = 1; n <= fields; ++n) {
        const std::string own = ZUProcUtils::GetField(built, n, '|', 0);
        const bool chosen = own != ZUProcUtils::GetField(rules.Start, n, '|', 0);
        if (n > 1) line += '|';
        line += chosen ? own : ZUProcUtils::GetField(rules.Module, n, '|', 0);
    }
    return line;
}

// In 1855 Borovia's computer already means its Northern Army to defend
// besieged Sturmfeld: a saved Defend agenda of the army, from the first
// turn to two turns later. The army keeps the name the players know it by.
bool SetStandingAgendas(TGameSim& game, bool late) {
    if (!late) return true;
    constexpr int32_t DefendKind = 2, Eastmark = 15, Sturmfeld = 20;
    TFaction* borovia = game.GetFactionByTag("BBB");
    for (int32_t g = 0; g < borovia->Count(); ++g) {
        TGroup* group = borovia->GetGroup(g);
        if (group->StartSubSpace != Eastmark || !group->IsGHQStack()) continue;
        group->CustomName = "Northern Army";
        TAIADesc desc;
        ClearAIADesc(desc);
        desc.OwnerUID = group->UID;
        desc.Kind = DefendKind;
        desc.Value = 300;
        desc.RegionUID = Sturmfeld;
        desc.Fitness = 80;
        desc.Lock = 100;
        desc.StartTurn = game.FirstTurn;
        desc.EndTurn = game.FirstTurn + 2;
        group->Agendas.AddFromDesc(desc);
        return true;
    }
    std::fprintf(stderr, "make_scenarios: Borovia's Northern Army is not in Eastmark\n");
    return false;
}

bool MakeScenario(const std::string& module, int32_t year, const std::string& reportBase, const TRuleLines& rules) {
    TModuleWorld world(module);
    TGameSim& game = *world.Game;
    const bool late = year >= 1855;
    game.GameFileMode = 0;
    // The build dates its treaties and decisions by the first turn; the
    // set-up script sets the scenario's calendar again.
    game.CurrentTurn = game.FirstTurn = (year - 1850) * 12 + 1;
    game.RandomSeed = year;
    game.LoadingPicture = "Loading" + std::to_string(year) + ".jpg";
    ULocalize::TurnsPerYear = 12;
    // The version line as the module's settings (GameAcronym, GameVersion) make it.
    ULocalize::VersionCaption = "MOX 1.0";
    for (const TFactionPlan& plan : Plans(year))
        if (!BuildFaction(game, plan)) {
            std::fprintf(stderr, "make_scenarios: faction %s of %d not built\n", plan.Tag.c_str(), year);
            return false;
        }
    game.CurrentFaction = game.GetFactionByTag("AAA");
    for (int32_t i = 0; i < game.Factions()->Count(); ++i)
        if (game.Factions()->Get(i) != game.CurrentFaction) game.Factions()->Get(i)->AILevel = 3;
    SetRelations(game, late);
    if (!SetDiplomacy(game, late)) return false;
    SetPolitics(game);
    SetVictory(game, late);
    // The later scenario plays with the loyalty rule.
    game.LoyaltyRule = late;
    SetCommons(game);
    SetMarkets(game);
    SetWeather(game, late);
    if (late) SetMarket(game);
    SetResearch(game, late);
    if (late && !SetForcesWar(game)) return false;
    if (!GiveMoveOrders(game, year) || !SetStandingAgendas(game, late)) return false;

    // In 1855 the supply columns have drawn their wagons down to a quarter:
    // the supply distribution loads them.
    if (late)
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TFaction* faction = game.Factions()->Get(f);
            for (int32_t g = 0; g < faction->Count(); ++g)
                for (int32_t u = 0; u < faction->GetGroup(g)->Count(); ++u) {
                    TUnit* unit = faction->GetGroup(g)->Get(u);
                    if (unit->UnitType != SupplyColumn) continue;
                    for (int32_t e = 0; e < unit->Count(); ++e)
                        unit->GetSubUnit(e)->Supply = unit->GetSubUnit(e)->GetSupplyStore() / 4;
                }
        }
    // The later scenario plays the advanced supply rules with decay; the
    // rules line is written from the settings.
    USettings::rulSupply = late ? 2 : 1;
    USettings::rulSupplyDecay = late;
    // ... and the advanced economy with the market and the population taxes;
    // 1850 plays the simple economy, which pays the region owners their
    // regions' production.
    USettings::rulCommerceMode = USettings::rulSocialMode = late ? 2 : 0;
    USettings::rulEconomyMode = late ? 2 : 1;
    // Both scenarios charge the upkeep of the units.
    USettings::rulUnitMaintainance = 1;
    if (!AddLarkfieldReserve(game, year)) return false;
    if (!AddHighmoorBalloon(game, year)) return false;
    if (!SetRaisingAndPower(game, late)) return false;
    SetDecisionsAndRevolts(game, late);
    SetCrisisGround(game, late);
    if (!SetCareersAndGarrisons(game, late)) return false;
    if (!AddRailRedeployment(game, late) || !SetKalduInfluence(game, late) || !AddOuterOceanBattle(game, late))
        return false;
    if (!SetWorksAndNames(game, late)) return false;
    if (!SetUpkeepGround(game, late)) return false;
    SetPoliticalSystem(game, late);
    SetActorPool(game, late);
    if (!AddQuickWorks(game, late) || !AddHighmoorForagers(game, late)) return false;
    if (!AddStandingOrders(game, late) || !AddMerrowRecruits(game, late)) return false;
    if (!RunSetupScript(game, module, year, reportBase) || !AddHighmoorPickets(game, late)) return false;
    const bool readFromScen = USettings::rulReadFromScen;
    USettings::rulReadFromScen = true;
    game.UnSerializeRules(ScenarioRules(rules, game.SerializeRules()));
    USettings::rulReadFromScen = readFromScen;
    std::vector<std::string> lines;
    if (!game.Serialize(&lines, nullptr)) return false;
    // Written as the editor saves a scenario: only the title of the
    // script's name, always in the Scens folder.
    UPlatFiles::CreateDirs(module + "/Scens");
    return UPlatFiles::WriteFile(module + "/Scens/" + ZUProcUtils::ExtractFileTitle(game.GameFileName) + ".scn",
                                 ZUProcUtils::JoinCRLF(lines));
}

// The settings the scenarios are built with.
void SetToolSettings() {
    // Faults are reported below rather than ending the program.
    USettings::FullDebug = true;
    USettings::rulDiplomacyMode = 2;
    USettings::rulSimpleLoyalty = false;
    USettings::YearFirstTurn = 1850;
}

} // namespace

int main(int argc, char** argv) {
    const std::string module = argc > 1 ? argv[1] : std::string(ENGINE_SOURCE_DIR) + "/modules/MOX";
    const std::string logs = UPlatFiles::CreateTempDir();
    UProfiler::LogFileNames[0] = logs + "/log.txt";
    SetToolSettings();
    TRuleLines rules;
    {
        // The module's rules, read on a world of their own; every setting
        // goes back to how the tool started before the scenarios are built.
        TModuleWorld world(module);
        rules.Start = world.Game->SerializeRules();
        USettings::LoadSettings(module + "/Settings");
        rules.Module = world.Game->SerializeRules();
        USettings::ResetToDefaults();
        SetToolSettings();
    }
    bool ok = true;
    for (int32_t year : {1850, 1855}) ok = MakeScenario(module, year, logs + "/ScriptReport", rules) && ok;
    UProfiler::CloseLogs();
    std::ifstream log(logs + "/log.txt");
    std::string line;
    while (std::getline(log, line))
        if (line.find("[Error") != std::string::npos || line.find("[Critical") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
            ok = false;
        }
    // A failed run keeps its log and script reports.
    if (ok) UPlatFiles::RemoveTree(logs);
    return ok ? 0 : 1;
}
