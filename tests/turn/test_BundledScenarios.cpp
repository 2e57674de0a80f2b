// The bundled module's scenarios: each loads into the whole world with no
// error or critical line, and its values hold after a write and a read. Their
// forces: leaders with their values and abilities, a brigade short of
// command, a fleet carrying an army home, the chain of command, a battery dug
// in on the strait and the hazards in play; and the definitions these stand on.
#include "turn/BundledScenarioTest.h"

#include "affairs/UDiplomacy.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "database/UAbiDef.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "world/UMapAleas.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string& Module = BundledModule;

class BundledScenariosTest : public BundledScenarioTest {};

} // namespace

TEST_F(BundledScenariosTest, EachScenarioLoadsAndKeepsItsValues) {
    struct Case {
        std::string Name;
        int32_t Turn;
        int32_t Money;
        int32_t War;
    };
    for (const Case& c : std::vector<Case>{{"1850", 1, 600, -50}, {"1855", 61, 900, -80}}) {
        SCOPED_TRACE(c.Name);
        const std::string file = Module + "/Scens/" + c.Name + ".scn";
        std::vector<std::string> lines;
        // Plain text, not an archive.
        EXPECT_FALSE(UGlobProc::LoadTextFile(file, lines));
        ASSERT_GT(lines.size(), 51u);
        EXPECT_EQ(lines[0], "{Gamesim}");
        ClearLog();
        TGameSim& game = *World->Game;
        ASSERT_TRUE(game.UnSerialize(&lines));
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_FALSE(UPlatApp::TerminateRequested());
        EXPECT_EQ(game.ScenarioName, c.Name);

        // Written and read again; a scenario names itself after its file.
        game.GameFileName = file;
        std::vector<std::string> written;
        ASSERT_TRUE(game.Serialize(&written, nullptr));
        ASSERT_TRUE(game.UnSerialize(&written));
        EXPECT_EQ(Faults(), std::vector<std::string>{});

        EXPECT_EQ(game.CurrentTurn, c.Turn);
        EXPECT_EQ(game.FirstTurn, c.Turn);
        EXPECT_EQ(game.LastTurn, 120);
        EXPECT_EQ(game.ScenarioName, c.Name);
        EXPECT_EQ(game.Side1Tags, "AAA|CCC|");
        EXPECT_EQ(game.Side2Tags, "BBB|KLD|");
        EXPECT_EQ(ULocalize::TurnsPerYear, 12);
        ASSERT_EQ(game.Factions()->Count(), 7);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        TFaction* ccc = game.GetFactionByTag("CCC");
        ASSERT_TRUE(aaa && bbb && ccc);
        EXPECT_EQ(game.CurrentFaction, aaa);
        EXPECT_EQ(written[1], std::to_string(aaa->UID));
        EXPECT_EQ(bbb->GetFactionFileID(), "BOR");

        // The relationships stay; war and treaties are objects of the
        // advanced diplomacy: AAA and BBB are at war, in 1855 with CCC's
        // support for AAA, in 1850 with an alliance of AAA and CCC.
        EXPECT_EQ(game.RelationMatrix.GetValueByUID(aaa->UID, bbb->UID, 0), c.War);
        const bool late = c.Name == "1855";
        EXPECT_EQ(game.DiploObjects()->GetCount(), 2);
        EXPECT_TRUE(aaa->IsAtWarWith(bbb));
        EXPECT_TRUE(bbb->IsAtWarWith(aaa));
        EXPECT_FALSE(aaa->HasCBAgainst(bbb));
        EXPECT_EQ(aaa->IsMilitaryAllyOf(ccc), !late);
        EXPECT_EQ(aaa->HasTreatyAttribWith(ccc, "*DipSupport*", true, 1), late);
        EXPECT_FALSE(aaa->IsAtWarWith(ccc));
        EXPECT_EQ(aaa->BaseClaimedRgns.ToFieldText(), "14|20|");
        EXPECT_TRUE(aaa->GetClaimedRgns().Contains(14, false));
        EXPECT_EQ(aaa->Capitals.Keys.GetValue(0), 0);
        // The active rulers' diplomacy differs between the majors.
        EXPECT_EQ(aaa->GetRulerDiplomacy(), 7);
        EXPECT_EQ(bbb->GetRulerDiplomacy(), 4);

        // Stocks, region records and structures.
        EXPECT_EQ(aaa->GetMoney(), c.Money);
        EXPECT_EQ(aaa->GetResource(4), 400);
        EXPECT_EQ(aaa->GetRegions().Fetch(4, false)->GetControl(), 90);
        const TRegion* capital = aaa->GetRegions().Fetch(0, false);
        ASSERT_NE(capital, nullptr);
        EXPECT_NE(capital->GetCity(), nullptr);
        EXPECT_NE(capital->GetHarbor(), nullptr);
        EXPECT_NE(bbb->GetRegions().Fetch(20, false)->GetFort(), nullptr);

        // Stacks: a GHQ army, a corps and a brigade with leaders of ranks
        // 3, 2 and 1, a fleet, a transport, the brigade it carries and a
        // shore battery, and the garrison of the border hills; in 1850 also
        // the Larkfield Reserve next to Highmoor and, last, the pickets in
        // Highmoor; in 1855 also
        // the besiegers of Sturmfeld, the coast squadron with its landing
        // party, the merchantmen, the staff redeploying by rail, the
        // Outer Ocean's patrol, the reserves called up in Fennick, the Corby
        // invalids, the Ashford pioneers and the Merrow recruits.
        ASSERT_EQ(aaa->Count(), c.Turn == 1 ? 10 : 18);
        if (c.Turn == 1) {
            EXPECT_EQ(aaa->GetGroup(8)->GetName(), "Larkfield Reserve");
            EXPECT_EQ(aaa->GetGroup(9)->GetName(), "Highmoor Pickets");
        }
        TGroup* army = aaa->GetGroup(0);
        // The staff unit holds the army's general and is a valid GHQ; a
        // balloon section goes with the army.
        EXPECT_EQ(army->Count(), 5);
        EXPECT_TRUE(army->GetUnit(0)->IsValidGHQ());
        EXPECT_EQ(army->CalcGHQStackIndex(), 0);
        std::vector<int32_t> ranks;
        for (int32_t g = 0; g < 3; ++g) ranks.push_back(aaa->GetGroup(g)->GetUnit(0)->GetLeaderRank());
        EXPECT_EQ(ranks, (std::vector<int32_t>{3, 2, 1}));
        EXPECT_EQ(aaa->GetGroup(3)->StartSubSpace, 31);
        EXPECT_EQ(aaa->GetGroup(4)->StartSubSpace, 32);
        // The raiders in Highmoor in 1850, the Narrows squadron in 1855 (with
        // the cruisers in Saltmouth, Portvane's garrison and the merchantmen
        // after it, then the squadron in the Outer Ocean and the foragers in
        // Highmoor; the balloon section behind the raiders in 1850). The
        // set-up script places the landwehr in Halvard last of all.
        ASSERT_EQ(bbb->Count(), c.Name == "1855" ? 11 : 7);
        const TGroup* landwehr = bbb->GetGroup(bbb->Count() - 1);
        EXPECT_EQ(landwehr->GetName(), "Halvard Landwehr");
        EXPECT_EQ(landwehr->StartSubSpace, 19);
        EXPECT_EQ(landwehr->Posture, 1);
        ASSERT_EQ(landwehr->Count(), 1);
        EXPECT_EQ(landwehr->GetUnit(0)->UnitType, 8);
        EXPECT_EQ(bbb->GetGroup(4)->GetName(), c.Name == "1855" ? "Narrows Squadron" : "Borovian Raiders");
        if (c.Name == "1850") {
            const TGroup* raiders = bbb->GetGroup(4);
            EXPECT_EQ(raiders->StartSubSpace, 5);
            EXPECT_EQ(raiders->Posture, 0);
            EXPECT_EQ(raiders->Count(), 2);
            // The balloon section dug in behind them, a plane of 8 missions,
            // all still ahead, that bombs with 2.
            const TGroup* balloons = bbb->GetGroup(5);
            EXPECT_EQ(balloons->GetName(), "Observation Section");
            EXPECT_EQ(balloons->StartSubSpace, 5);
            EXPECT_EQ(balloons->EntrenchLevel, 1);
            ASSERT_EQ(balloons->Count(), 1);
            TSubUnit* balloon = balloons->GetUnit(0)->GetSubUnit(0);
            EXPECT_TRUE(balloon->IsAir());
            EXPECT_EQ(balloon->GetAirMissionNb(), 8);
            EXPECT_EQ(balloon->AirMissions, 8);
            EXPECT_EQ(balloon->GetAirBombing(), 2);
            EXPECT_TRUE(balloon->HasAttribute("*AirLandBomber*"));
        }
        EXPECT_EQ(bbb->GetGroup(0)->CalcGHQStackIndex(), 0);
        // A brigade of each side under way to a region several steps off.
        for (TGroup* moving : {aaa->GetGroup(2), bbb->GetGroup(2)}) {
            SCOPED_TRACE(moving->GetName());
            EXPECT_TRUE(moving->HasMoveOrder());
            EXPECT_NE(moving->EndSubSpace, moving->StartSubSpace);
            ASSERT_GE(moving->GetPathList().Count(), 3);
            EXPECT_EQ(moving->GetPathList().GetValue(0), moving->StartSubSpace);
            EXPECT_EQ(moving->GetPathList().GetValue(moving->GetPathList().Count() - 1), moving->EndSubSpace);
        }

        // Region commons: stocks, transport levels, a dynamic graphic; the weather.
        EXPECT_EQ(game.RegionCmns()->Get(0)->GetSupplyStock(), 120);
        EXPECT_EQ(game.RegionCmns()->Get(0)->TransportLvl, 4);
        EXPECT_EQ(game.RegionCmns()->Get(3)->TransportLvl, 2);
        EXPECT_NE(game.RegionCmns()->Get(5)->GetDynGraphicsText(), "NULL");
        EXPECT_EQ(game.Weather()->GetWeather(15), 2);
        // The region commons know the stacks read (in 1855 the Cadmean
        // volunteers and the Railway Staff beside the First Army).
        EXPECT_EQ(game.RegionCmns()->Get(0)->Groups.Count(), c.Turn == 1 ? 1 : 3);
    }
}

TEST_F(BundledScenariosTest, TheBorderCorpsDivisionAbsorbsItsChasseurs) {
    for (const std::string name : {"1850", "1855"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(Module + "/Scens/" + name + ".scn", lines);
        TGameSim& game = *World->Game;
        ASSERT_TRUE(game.UnSerialize(&lines));
        TGroup* corps = game.GetFactionByTag("AAA")->GetGroup(1);
        TUnit* division = nullptr;
        TUnit* chasseurs = nullptr;
        for (int32_t u = 0; u < corps->Count(); ++u) {
            TUnit* unit = corps->GetUnit(u);
            if (unit->UnitType == 24) division = unit;
            if (unit->UnitType == 7) chasseurs = unit;
        }
        ASSERT_TRUE(division && chasseurs);
        EXPECT_TRUE(division->IsDivision());
        const int32_t units = corps->Count();
        ClearLog();
        EXPECT_TRUE(division->Merge(chasseurs, true, false));
        EXPECT_EQ(corps->Count(), units - 1);
        EXPECT_EQ(division->Count(), 8);
        EXPECT_TRUE(division->Unmerge(false, true));
        ASSERT_EQ(corps->Count(), units);
        int32_t battalions = 0;
        for (int32_t u = 0; u < corps->Count(); ++u) battalions += corps->GetUnit(u)->UnitType == 7 ? 1 : 0;
        EXPECT_EQ(battalions, 1);
        EXPECT_EQ(division->Count(), 5);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// ---- The forces of the scenarios and the definitions they stand on ----

TEST_F(BundledScenariosTest, AbilitiesStructuresAndFactionDefinitions) {
    // Kind, appliance, family and the parameters the rules read.
    struct Ability {
        int32_t UID, Kind, Appliance;
        std::map<int32_t, int32_t> Params;
    };
    const TAbiDefs& abilities = *World->Abilities;
    for (const Ability& a : std::vector<Ability>{{1, 0, 1, {{0, 105}, {2, 1}, {7, -1}}},
                                                 {12, 0, 3, {{0, 110}, {7, -1}, {8, -1}}},
                                                 {13, 0, 2, {{0, 0}, {1, 110}, {5, 1}}},
                                                 {14, 11, 3, {{0, 10}, {1, 0}, {2, 0}}},
                                                 {15, 10, 3, {{0, 1}, {1, 1}}},
                                                 {16, 9, 3, {{0, 1}, {1, 0}, {2, 1}, {3, 40}}},
                                                 {19, 12, 3, {}},
                                                 {20, 3, 3, {{15, 115}, {16, 90}}},
                                                 {21, 22, 3, {{0, 30}, {1, 10}, {2, 60}, {3, 0}, {4, 3}, {5, 150},
                                                              {6, 10}, {7, -10}, {8, 2}}}}) {
        SCOPED_TRACE(a.UID);
        const TAbiDef* def = abilities.Get(a.UID);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->Kind, a.Kind);
        EXPECT_EQ(def->GetAppliance(), a.Appliance);
        for (const auto& [slot, value] : a.Params) EXPECT_EQ(def->GetParam(slot), value) << slot;
    }
    // Every ability has a family of its own.
    std::map<int32_t, int32_t> families;
    for (int32_t uid = 0; uid < abilities.Count(); ++uid) ++families[abilities.Get(uid)->Family];
    for (const auto& [family, count] : families) EXPECT_EQ(count, 1) << family;

    // A fort is dug by line troops, a depot set up by one supply element.
    const TStrucDef& fort = *World->Structures->Get(1);
    const TStrucDef& depot = *World->Structures->Get(2);
    EXPECT_TRUE(fort.IsFort);
    EXPECT_EQ(fort.UnitCategory, (std::array<int32_t, 3>{0, -1, -1}));
    EXPECT_EQ(fort.GetRequiredUnitCount(), 1);
    EXPECT_TRUE(depot.IsDepot);
    EXPECT_EQ(depot.UnitCategory, (std::array<int32_t, 3>{5, -1, -1}));
    EXPECT_EQ(depot.GetRequiredUnitCount(), 1);

    // The GHQ lists name the faction's own tag first.
    for (const std::string tag : {"AAA", "BBB"}) {
        const TFactionDef* def = World->FactionDefs->GetByTag(tag);
        ASSERT_NE(def, nullptr);
        ASSERT_GE(def->GetGHQCount(), 1);
        std::string first, designation, picture;
        int32_t value = 0;
        for (int32_t i = 0; i < def->GetGHQCount(); ++i) {
            def->GetGHQ(i, first, designation, picture, value);
            EXPECT_EQ(first, tag) << i;
            EXPECT_FALSE(designation.empty());
        }
    }
}

TEST_F(BundledScenariosTest, ModelsAndUnitTypes) {
    const TModels& models = *UModels::Models;
    // Leaders: victory points, political value, affinity row and abilities.
    struct Leader {
        int32_t UID, VP, POL, Affinity;
        std::vector<int32_t> Abilities;
        bool Assault;
    };
    for (const Leader& l : std::vector<Leader>{{0, 20, 30, 0, {5, 19, 23}, false},
                                               {1, 5, 10, 0, {9}, false},
                                               {2, 20, 30, 0, {5, 21}, false},
                                               {3, 5, 10, 0, {15}, false},
                                               {4, 10, 20, 1, {24}, false},
                                               {25, 10, 20, 0, {12, 16, 20}, true},
                                               {26, 10, 20, 0, {14}, false},
                                               {28, 5, 10, 0, {17, 18}, false}}) {
        const TModel& m = *models.Get(l.UID);
        SCOPED_TRACE(m.Name);
        EXPECT_TRUE(m.IsLeader());
        EXPECT_EQ(m.VPValue, l.VP);
        EXPECT_EQ(m.POLValue, l.POL);
        EXPECT_EQ(m.AIAffinity, l.Affinity);
        std::vector<int32_t> abilities;
        for (int32_t i = 0; i < m.Abilities.Count(); ++i) abilities.push_back(m.Abilities.Get(i)->AbilityUID);
        EXPECT_EQ(abilities, l.Abilities);
        EXPECT_EQ(m.HasAttribute("*Assault*"), l.Assault);
    }
    // Ships are worth victory points; the line regiments lose hits unsupplied.
    for (const auto& [uid, vp] : std::map<int32_t, int32_t>{{18, 8}, {19, 4}, {20, 1}, {21, 2}})
        EXPECT_EQ(models.Get(uid)->VPValue, vp) << uid;
    for (int32_t uid : {5, 6, 7, 22}) EXPECT_EQ(models.Get(uid)->SupHitPen, 10) << uid;

    // Chasseurs slip away and screen; the balloon section makes an airbase;
    // the army staff works for the whole stack.
    const TModel& chasseurs = *models.Get(8);
    EXPECT_TRUE(chasseurs.HasAttribute("*Retreater*"));
    EXPECT_TRUE(chasseurs.HasAttribute("*Screener*"));
    EXPECT_EQ(chasseurs.ModelSubType, 0);
    EXPECT_TRUE(models.Get(23)->HasAttribute("*Airbase*"));
    EXPECT_EQ(models.Get(16)->Abilities.Get(0)->AbilityUID, 13);

    // Rangers: irregulars of sub-type 1 in a unit type of their own.
    const TModel& rangers = *models.Get(27);
    EXPECT_EQ(rangers.Family, 33);
    EXPECT_EQ(rangers.ModelSubType, 1);
    const TListUnitDefs& units = *UUnitDef::ListUnitDefs;
    ASSERT_EQ(units.Count(), 33); // the partisan cadre and band, Aster's reserve general, the garrison battalion, its siege general, the reserve battalion
    const TUnitDef& company = *units.Get(25);
    EXPECT_EQ(company.Name, "Ranger Company");
    EXPECT_EQ(company.GetFamilyCount(33), 3);
    EXPECT_EQ(company.GetUnitClass(), 1);
}

TEST_F(BundledScenariosTest, LeadersAndBattleAbilitiesInTheScenarios) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");

        // The Home Fleet's worth: the commodore 10, two ships of the line
        // 8 each, three frigates 4 each.
        TGroup* fleet = Stack(aaa, "Home Fleet");
        ASSERT_NE(fleet, nullptr);
        EXPECT_EQ(fleet->GetVPValue(), 38);
        ASSERT_NE(fleet->GetLeader(), nullptr);
        EXPECT_GE(fleet->GetLeader()->GetPOLValue(), 0);

        // The corps commander's Tactician (Off 110) drives every element;
        // the chasseurs add their own Skirmishers first (105, Init 1).
        TGroup* corps = Stack(aaa, "Border Corps");
        ASSERT_NE(corps, nullptr);
        corps->CalcBattleBonuses(-1);
        bool tactician = false;
        for (const auto& desc : corps->GetBattleBonusList())
            tactician = tactician || (desc->Ability && desc->Ability->UID == 12 && desc->OwnerID == -1);
        EXPECT_TRUE(tactician);
        for (int32_t u = 0; u < corps->Count(); ++u) {
            TUnit* unit = corps->GetUnit(u);
            if (unit->HasLeader()) continue;
            const bool skirmishers = unit->UnitType == 7;
            SCOPED_TRACE(unit->Name);
            const TBattleBonusAbiDesc& b = corps->GetBattleBonuses(-1, unit->Get(unit->Count() - 1), nullptr);
            EXPECT_EQ(b.OffFire, skirmishers ? 115 : 110);
            EXPECT_EQ(b.Init, skirmishers ? 1 : 0);
            EXPECT_EQ(b.DefFire, 100);
        }

        // The army staff steadies the whole First Army: Def 110, TQ +1.
        TGroup* army = Stack(aaa, "First Army");
        ASSERT_NE(army, nullptr);
        army->CalcBattleBonuses(-1);
        const TBattleBonusAbiDesc& b = army->GetBattleBonuses(-1, army->GetUnit(army->Count() - 1)->Get(0), nullptr);
        EXPECT_EQ(b.DefFire, 110);
        EXPECT_EQ(b.TQBonus, 1);
        EXPECT_EQ(b.OffFire, 100);
    }
}

TEST_F(BundledScenariosTest, ABrigadierWithTwoBrigadesIsShortOfCommand) {
    const int32_t savedPenalty = USettings::ldrMaxStackCmdPenalty;
    USettings::ldrMaxStackCmdPenalty = 35;
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");
        ASSERT_EQ(aaa->AILevel, 0);
        TGroup* brigade = Stack(aaa, "Reserve Brigade");
        ASSERT_NE(brigade, nullptr);
        ASSERT_EQ(brigade->GetLeader()->GetLeaderRank(), 1);
        // A rank-1 leader's 2 points against two brigades of cost 2:
        // min(100 - 50, 5 x 2, 35) = 10.
        EXPECT_EQ(brigade->GetCommandPoints(), 2);
        EXPECT_EQ(brigade->GetCommandCost(), 4);
        EXPECT_EQ(brigade->GetStackCmdPenalty(), 10);
    }
    USettings::ldrMaxStackCmdPenalty = savedPenalty;
}

TEST_F(BundledScenariosTest, AFleetCarriesABrigadeToAnOwnHarbour) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TGroup* fleet = Stack(aaa, "Saltmouth Transports");
        TGroup* army = Stack(aaa, "Landing Brigade");
        ASSERT_TRUE(fleet && army);
        EXPECT_EQ(fleet->GetKind(), 2);
        EXPECT_EQ(army->GetKind(), 0);
        EXPECT_EQ(fleet->GetLinkedGroup(), army);
        EXPECT_EQ(army->GetLinkedGroup(), fleet);
        // At sea together, both bound for Saltmouth, where AAA keeps a harbour.
        EXPECT_EQ(army->StartSubSpace, fleet->StartSubSpace);
        for (TGroup* group : {fleet, army}) {
            EXPECT_EQ(group->EndSubSpace, 7) << group->GetName();
            EXPECT_TRUE(group->HasMoveOrder()) << group->GetName();
            EXPECT_EQ(group->GetPathList().GetValue(group->GetPathList().Count() - 1), 7);
        }
        EXPECT_NE(aaa->GetRegions().Fetch(7, false)->GetHarbor(), nullptr);
        // The fleet unloads a cargo that can land on its own.
        EXPECT_EQ(fleet->GetTransportRole(), 3);
        EXPECT_EQ(army->GetTransportRole(), 5);
    }
}

TEST_F(BundledScenariosTest, ChainOfCommandFortStraitBatteryAndHazards) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        TFaction* aaa = game.GetFactionByTag("AAA");

        // The Border Corps' commander serves under the First Army's GHQ.
        TGroup* army = Stack(aaa, "First Army");
        TGroup* corps = Stack(aaa, "Border Corps");
        ASSERT_TRUE(army && corps);
        const std::string designation = army->GetUnit(0)->GHQName;
        EXPECT_EQ(designation, "Marshal Brand");
        EXPECT_EQ(army->CalcGHQStackIndex(), 0);
        EXPECT_EQ(corps->GetUnit(0)->HQName, designation);
        EXPECT_EQ(corps->GetUnit(0)->GetLeaderRank(), 2);
        int32_t hqUnits = 0;
        for (int32_t g = 0; g < aaa->Count(); ++g)
            for (int32_t u = 0; u < aaa->GetGroup(g)->Count(); ++u)
                hqUnits += aaa->GetGroup(g)->GetUnit(u)->IsHQ() ? 1 : 0;
        // In 1855 the Sturmfeld besiegers serve under the First Army too.
        const int32_t hqStacks = name == "1855" ? 2 : 1;
        EXPECT_EQ(hqUnits, hqStacks);
        // A full recalculation links the corps to its army.
        army->Update(4);
        corps->Update(4);
        EXPECT_TRUE(army->IsGHQStack());
        EXPECT_TRUE(corps->IsHQStack());
        EXPECT_EQ(corps->GetParentGHQStack(), army);
        EXPECT_EQ(army->GetChildHQCount(), hqStacks);

        // Sturmfeld's fort on the frontier stands at level 2.
        const TStructure* fort = game.GetFactionByTag("BBB")->GetRegions().Fetch(20, false)->GetFort();
        ASSERT_NE(fort, nullptr);
        EXPECT_EQ(fort->Level, 2);

        // Siege guns dug in on the shore of the Narrows, ordered to fire.
        TGroup* battery = Stack(aaa, "Narrows Battery");
        ASSERT_NE(battery, nullptr);
        EXPECT_EQ(battery->StartSubSpace, 14);
        const std::vector<int32_t> around = [] {
            std::vector<int32_t> list;
            TIntList links;
            URegionDefs::RegionDefs->GetAdjWaterRegionsList(14, links, false);
            for (int32_t i = 0; i < links.Count(); ++i) list.push_back(links.GetValue(i));
            return list;
        }();
        EXPECT_NE(std::find(around.begin(), around.end(), 33), around.end());
        EXPECT_EQ(battery->EntrenchLevel, 2);
        EXPECT_GE(battery->GetBombardRange(), USettings::bmbRange);
        EXPECT_TRUE(battery->HasSpecOrder(12));
        ASSERT_EQ(battery->Count(), 1);
        EXPECT_EQ(battery->GetUnit(0)->UnitType, 11);

        // The hazards in play lie on areas of UID 1 or above.
        const TMapAleas& hazards = *game.MapAleas();
        ASSERT_EQ(hazards.Count(), 2);
        for (int32_t i = 0; i < hazards.Count(); ++i) {
            EXPECT_GE(hazards.Get(i)->AreaUID, 1);
            EXPECT_NE(hazards.Get(i)->GetDef(), nullptr);
        }

        // The tribe's war band holds irregulars of sub-type 1.
        TGroup* warband = Stack(game.GetFactionByTag("KLD"), "Hill Warband");
        ASSERT_NE(warband, nullptr);
        ASSERT_EQ(warband->Count(), 2);
        const int32_t r = warband->GetUnit(0)->UnitType == 25 ? 0 : 1;
        EXPECT_EQ(warband->GetUnit(r)->UnitType, 25);
        EXPECT_EQ(warband->GetUnit(r)->GetSubType(), 1);
    }
}

// 1855's strategic redeployment, sphere of influence and sea battle: the
// Railway Staff in the capital ordered to the Ashford rail station, Aster's
// sphere over the Kaldu tribal lands with a trading post in the hills, and
// two offensive squadrons in the Outer Ocean, which no trade area holds.
TEST_F(BundledScenariosTest, RedeploymentSphereAndOceanSquadronsOf1855) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TGroup* staff = Stack(aaa, "Railway Staff");
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->StartSubSpace, 0);
    EXPECT_TRUE(staff->HasSpecOrder(31));
    EXPECT_EQ(staff->RedeployTarget, 2);
    for (const int32_t region : {0, 2}) EXPECT_GE(game.RegionCmns()->Get(region)->TransportLvl, 3) << region;

    ASSERT_EQ(aaa->SOIList.GetCount(), 1);
    EXPECT_EQ(aaa->SOIList.Keys.GetValue(0), 11);
    EXPECT_EQ(aaa->SOIList.Values.GetValue(0), 100);
    const TStructures& hills = aaa->GetRegions().Fetch(28, false)->GetStructures();
    ASSERT_EQ(hills.Count(), 1);
    EXPECT_EQ(int32_t(hills.Get(0)->DefUID), 9);

    for (const auto& [faction, name] : {std::pair{aaa, "Ocean Patrol"}, std::pair{bbb, "Ocean Squadron"}}) {
        TGroup* squadron = Stack(faction, name);
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->StartSubSpace, 38);
        EXPECT_EQ(squadron->GetKind(), 2);
        EXPECT_EQ(squadron->Posture, 0);
    }
    // After it the foragers, and the set-up script's landwehr last.
    EXPECT_EQ(bbb->GetGroup(bbb->Count() - 3)->GetName(), "Ocean Squadron");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}
