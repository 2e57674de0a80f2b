// What marching costs a stack (the modifiers of weather, control, forced
// march, posture, roads and supply trains; the losses of its elements, the
// conscripts given back and the message), and a stack left where it may not
// stay: moved nearby, damaged (a fleet) or lost.
#include "forces/MarchWorldTest.h"

#include "database/UTerrainDef.h"
#include "forces/UGroup.h"
#include "forces/UStepControlScope.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Here = 3;
constexpr int32_t Water = 6;
// Models and unit types follow those of the stack tests.
constexpr int32_t Marchers = 7, Ships = 8, WinterMarchers = 9, DrilledMarchers = 10;
constexpr int32_t MarchUnit = 5, Squadron = 6, MixedCompany = 7, DrilledCompany = 8;

class GroupAttritionTest : public MarchWorldTest {
protected:
    void AddData() override {
        Model(Marchers, "Name = Marchers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 50\r\nCohesion = 80\r\n"
                        "CohMove = 100\r\nAtrMove = 200\r\n");
        Model(Ships, "Name = Frigates\r\nFamily = 92\r\nIsSupport = 0\r\nHits = 4\r\nMove Type = 7\r\n");
        Model(WinterMarchers, "Name = Winter Marchers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 50\r\nCohesion = 80\r\n"
                              "CohMove = 100\r\nAtrMove = 200\r\nAttributes = *Winterized* 50\r\n");
        Unit(MarchUnit, "Name = Marching Company\r\nModelType0 = 7|1\r\n");
        Unit(MixedCompany, "Name = Mixed Company\r\nModelType0 = 7|2\r\nModelType1 = 9|1\r\n");
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 8|2\r\n");
        // Marchers that gain experience, beside winterized ones.
        Model(DrilledMarchers, "Name = Drilled Marchers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 50\r\n"
                               "Cohesion = 80\r\nCohMove = 100\r\nAtrMove = 200\r\nProgRate = 10\r\n");
        Unit(DrilledCompany, "Name = Drilled Company\r\nModelType0 = 10|2\r\nModelType1 = 9|1\r\n");
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Conscripts\r\nAttributes = *ConscriptAsset*\r\n");
    }
    void SetUp() override {
        MarchWorldTest::SetUp();
        // Land costs 4 days a step on foot and ships cannot enter it; the
        // sea region 6 costs ships 3 days and nothing else enters it.
        for (int32_t mt = 0; mt < 14; ++mt) {
            const bool ship = mt == 7;
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = ship ? 3000 : 4;
            for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = ship ? 3 : 3000;
        }
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        SetControl(Five, Here, 100);
        SetControl(Six, Here, 100);
        ClearLog();
    }
    static TSubUnit* First(TGroup* group) { return group->GetUnit(0)->GetSubUnit(0); }
};

TEST_F(GroupAttritionTest, TheModifiersOfADayOfMarch) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Types;
        int32_t Harshness, Fatigue, Control, Posture, Order, Transport;
        int32_t Hits, Cohesion;
        bool Water;
    } const cases[] = {
        {"fair, full control, defensive", {Brigade}, 0, 0, 100, 1, 0, 0, 0, 0, false},
        {"forced march in very harsh weather", {Brigade}, 2, 2, 100, 1, 7, 0, 300, 300, false},
        {"the same with a supply train", {Brigade, Train}, 2, 2, 100, 1, 7, 0, 240, 240, false},
        {"harsh weather", {Brigade}, 1, 1, 100, 1, 0, 0, 100, 100, false},
        {"control 60", {Brigade}, 0, 0, 60, 1, 0, 0, 20, 20, false},
        {"offensive posture", {Brigade}, 0, 0, 100, 0, 0, 0, 0, 25, false},
        {"passive posture", {Brigade}, 0, 0, 100, 2, 0, 0, 0, -25, false},
        {"a road", {Brigade}, 0, 0, 100, 1, 0, 131, -20, -20, false},
        {"a good road", {Brigade}, 0, 0, 100, 1, 0, 2, -30, -30, false},
        {"by rail", {Brigade}, 2, 2, 60, 0, 20, 2, 0, 0, false},
        {"on the river", {Brigade}, 1, 1, 60, 0, 21, 2, 120, 120, true},
        {"a fleet", {Squadron}, 2, 2, 0, 0, 7, 2, 200, 200, true},
    };
    for (const Case& c : cases) {
        TGroup* group = Five->CreateGroup(Here, -2, "Stack", 0, 0, false, 1);
        for (int32_t type : c.Types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1)) << c.Name << " " << type;
        }
        Terrains->Item(0)->Harshness.fill(c.Harshness);
        Terrains->Item(0)->FatigueLevel.fill(c.Fatigue);
        SetControl(Five, Here, c.Control);
        Game->RegionCmns()->Get(Here)->TransportLvl = c.Transport;
        group->SetPosture(c.Posture);
        if (c.Order != 0) group->SpecOrders.AddValue(c.Order);
        int32_t hits = -1, cohesion = -1;
        bool water = false;
        group->GetMoveAttritionMods(Here, hits, cohesion, water);
        EXPECT_EQ(hits, c.Hits) << c.Name;
        EXPECT_EQ(cohesion, c.Cohesion) << c.Name;
        EXPECT_EQ(water, c.Water) << c.Name;
    }
}

TEST_F(GroupAttritionTest, AStepKeepsTheControlItReadForItsStackAndRegionOnly) {
    // Control 100 costs nothing, control 60 20 % more hits. Within a step the
    // stack's first read of a region stands; another stack, another region
    // and the stack after the step read the control as it is.
    TGroup* group = StackOf(Five, Here, {Brigade});
    TGroup* other = StackOf(Five, Here, {Brigade});
    const auto hitsIn = [](TGroup* stack, int32_t region) {
        int32_t hits = -1, cohesion = -1;
        bool water = false;
        stack->GetMoveAttritionMods(region, hits, cohesion, water);
        return hits;
    };
    SetControl(Five, 4, 100);
    SetControl(Five, 5, 100);
    {
        const TStepControlScope step(*group);
        EXPECT_EQ(hitsIn(group, 4), 0);
        SetControl(Five, 4, 60);
        SetControl(Five, 5, 60);
        EXPECT_EQ(hitsIn(group, 4), 0);
        EXPECT_EQ(hitsIn(other, 4), 20);
        EXPECT_EQ(hitsIn(group, 5), 20);
        EXPECT_EQ(hitsIn(group, 4), 20);
    }
    SetControl(Five, 4, 100);
    EXPECT_EQ(hitsIn(group, 4), 0);
}

TEST_F(GroupAttritionTest, AnElementLosesItsOwnValuesAndTheComputerOnlyCohesion) {
    // CohMove 100 and AtrMove 200 with 50 hits: exactly 1 cohesion and 1 hit.
    struct Case {
        TFaction* Faction;
        int32_t Cohesion, Hits;
    };
    Six->AILevel = 2;
    for (const Case& c : {Case{Five, 79, 49}, Case{Six, 79, 50}}) {
        TGroup* group = StackOf(c.Faction, Here, {MarchUnit});
        TSubUnit* element = First(group);
        element->SetCohesion(80);
        ASSERT_EQ(element->Hits, 50);
        group->ApplyMoveAttrition();
        EXPECT_EQ(element->GetCohesion(), c.Cohesion) << c.Faction->UID;
        EXPECT_EQ(element->Hits, c.Hits) << c.Faction->UID;
        // A single lost hit posts nothing.
        EXPECT_TRUE(Messages(c.Faction).empty());
    }
    // Without the cohesion rules a march costs nothing, even a forced one in a blizzard.
    USettings::rulCohesion = false;
    Terrains->Item(0)->Harshness.fill(2);
    TGroup* group = StackOf(Five, Here, {MarchUnit});
    group->SpecOrders.AddValue(7);
    const int32_t cohesion = First(group)->GetCohesion();
    group->ApplyMoveAttrition();
    EXPECT_EQ(First(group)->GetCohesion(), cohesion);
    EXPECT_EQ(First(group)->Hits, 50);
}

TEST_F(GroupAttritionTest, EachElementLosesWhatItLosesAloneAlikeOrNotInFairOrHarshWeather) {
    // Two alike marchers and a winterized one, which takes half the weather
    // attrition on the winterized terrain 0. Harsh, tiring weather doubles the march
    // losses: 2 cohesion and 2 hits (1 each for the winterized element).
    const std::string savedWinterized = USettings::Winterized;
    USettings::Winterized = "0";
    struct Case {
        int32_t Harshness;
        std::array<int32_t, 3> Cohesion, Hits;
    };
    for (const Case& c : {Case{0, {79, 79, 79}, {49, 49, 49}}, Case{1, {78, 78, 79}, {48, 48, 49}}}) {
        Terrains->Item(0)->Harshness.fill(c.Harshness);
        Terrains->Item(0)->FatigueLevel.fill(c.Harshness);
        TGroup* group = StackOf(Five, Here, {MixedCompany});
        TUnit* unit = group->GetUnit(0);
        ASSERT_EQ(unit->Count(), 3);
        ASSERT_EQ(unit->GetSubUnit(2)->ModelUID, WinterMarchers);
        for (int32_t e = 0; e < 3; ++e) unit->GetSubUnit(e)->SetCohesion(80);
        group->ApplyMoveAttrition();
        for (int32_t e = 0; e < 3; ++e) {
            EXPECT_EQ(unit->GetSubUnit(e)->GetCohesion(), c.Cohesion[size_t(e)]) << c.Harshness << " " << e;
            EXPECT_EQ(unit->GetSubUnit(e)->Hits, c.Hits[size_t(e)]) << c.Harshness << " " << e;
        }
    }
    USettings::Winterized = savedWinterized;
}

TEST_F(GroupAttritionTest, EachUnitTakesItsOwnWeatherModifierInEitherOrder) {
    // In harsh, tiring weather a lone marcher loses 2 cohesion and 2 hits;
    // the drilled company's unit ability takes all of its weather attrition
    // away, for each of its elements, whichever unit is read first.
    GiveAbility(DrilledMarchers, 24, 1, 1, {{0, -100}});
    Terrains->Item(0)->Harshness.fill(1);
    Terrains->Item(0)->FatigueLevel.fill(1);
    for (const bool drilledFirst : {false, true}) {
        TGroup* group = drilledFirst ? StackOf(Five, Here, {DrilledCompany, MarchUnit})
                                     : StackOf(Five, Here, {MarchUnit, DrilledCompany});
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                group->GetUnit(u)->GetSubUnit(e)->SetCohesion(80);
        group->ApplyMoveAttrition();
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            const bool sheltered = unit->GetSubUnit(0)->ModelUID == DrilledMarchers;
            for (int32_t e = 0; e < unit->Count(); ++e) {
                EXPECT_EQ(unit->GetSubUnit(e)->GetCohesion(), sheltered ? 80 : 78)
                    << drilledFirst << " " << u << "/" << e;
                EXPECT_EQ(unit->GetSubUnit(e)->Hits, sheltered ? 50 : 48)
                    << drilledFirst << " " << u << "/" << e;
            }
        }
    }
}

TEST_F(GroupAttritionTest, ElementsOfOneModelLoseByTheirOwnExperienceWhereverTheyStand) {
    // Two companies of two drilled marchers and a winterized one each. An
    // experienced element (level 1, worth 400 points of march cohesion and
    // hit losses) loses nothing; every other element loses 1 cohesion and
    // 1 hit. An element of the same model read before or after it, in its
    // own unit or the other one, loses its own.
    const int32_t savedMaxLevel = USettings::expMaxLevel, savedCoeff = USettings::expProgCoeff,
                  savedGain = USettings::expGainPtsCoh;
    USettings::expMaxLevel = 1;
    USettings::expProgCoeff = 100;
    USettings::expGainPtsCoh = 40000;
    FixRolls(1);
    struct Case {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Experienced; // (unit, element)
    } const cases[] = {
        {"none", {}},
        {"the second of the first unit and the first of the second", {{0, 1}, {1, 0}}},
        {"the very first only", {{0, 0}}},
        {"the last drilled one only", {{1, 1}}},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Five, Here, {DrilledCompany, DrilledCompany});
        for (int32_t u = 0; u < 2; ++u) {
            TUnit* unit = group->GetUnit(u);
            ASSERT_EQ(unit->Count(), 3) << c.Name;
            for (int32_t e = 0; e < 3; ++e) unit->GetSubUnit(e)->SetCohesion(80);
        }
        for (const auto& [u, e] : c.Experienced) {
            TSubUnit* element = group->GetUnit(u)->GetSubUnit(e);
            ASSERT_EQ(element->ModelUID, DrilledMarchers) << c.Name;
            element->SetExperience(1000);
            ASSERT_EQ(element->GetExperienceLevel(), 1) << c.Name;
        }
        group->ApplyMoveAttrition();
        for (int32_t u = 0; u < 2; ++u)
            for (int32_t e = 0; e < 3; ++e) {
                const bool experienced = std::find(c.Experienced.begin(), c.Experienced.end(),
                                                   std::make_pair(u, e)) != c.Experienced.end();
                const TSubUnit* element = group->GetUnit(u)->GetSubUnit(e);
                EXPECT_EQ(element->GetCohesion(), experienced ? 80 : 79) << c.Name << " " << u << "/" << e;
                EXPECT_EQ(element->Hits, experienced ? 50 : 49) << c.Name << " " << u << "/" << e;
            }
    }
    USettings::expMaxLevel = savedMaxLevel;
    USettings::expProgCoeff = savedCoeff;
    USettings::expGainPtsCoh = savedGain;
}

TEST_F(GroupAttritionTest, LostHitsGiveConscriptsBackAndAreReported) {
    // Line infantry: Conscript 10 for 12 hits; 66 percent comes back.
    UModels::Models->Item(LineInf)->Cost[astConscripts] = 10;
    FixRolls(1); // random rounding rounds every fraction up
    struct Case {
        int32_t AtrMove, HitsLeft, Refund;
    } const cases[] = {
        {100, 11, 1},    // 0.12 hit rounded up: round(1 x 10 / 12 x 0.66) = 1
        {2500, 9, 2},    // 3 hits: round(1.65) = 2
        {100000, 1, 6},  // all 12 hits, but an element keeps 1: 11 lost
    };
    for (const Case& c : cases) {
        UModels::Models->Item(LineInf)->AtrMove = c.AtrMove;
        TGroup* group = StackOf(Five, Here, {Brigade});
        Five->SetConscripts(100);
        Five->GetGameEvents().Clear();
        group->ApplyMoveAttrition();
        const TUnit* unit = group->GetUnit(0);
        for (int32_t e = 0; e < unit->Count(); ++e) EXPECT_EQ(unit->GetSubUnit(e)->Hits, c.HitsLeft) << c.AtrMove;
        EXPECT_EQ(Five->GetConscripts(), 100 + unit->Count() * c.Refund) << c.AtrMove;
        const int32_t lost = unit->Count() * (12 - c.HitsLeft);
        EXPECT_EQ(Messages(Five),
                  std::vector<std::string>{"strAtrOnMove|R3|" + std::to_string(lost) + "|" + group->GetName() + "|3"})
            << c.AtrMove;
    }
}

TEST_F(GroupAttritionTest, AStrandedStackIsMovedNearbyOrLost) {
    // A stack that may stay, or is held in place, is left alone.
    TGroup* standing = StackOf(Five, Here, {Brigade});
    EXPECT_TRUE(standing->CheckLockedGroupsInstantMove());
    EXPECT_EQ(standing->StartSubSpace, Here);
    TGroup* held = StackOf(Five, Water, {Brigade});
    held->GetUnit(0)->Fixed = 1;
    EXPECT_TRUE(held->CheckLockedGroupsInstantMove());
    EXPECT_EQ(held->StartSubSpace, Water);

    // An army at sea goes ashore on either side; a fleet on land back to sea.
    TGroup* army = StackOf(Five, Water, {Brigade});
    const std::string armyName = army->GetName();
    EXPECT_TRUE(army->CheckLockedGroupsInstantMove());
    EXPECT_TRUE(army->StartSubSpace == 5 || army->StartSubSpace == 7) << army->StartSubSpace;
    TGroup* fleet = StackOf(Five, 4, {Squadron});
    const std::string fleetName = fleet->GetName();
    EXPECT_TRUE(fleet->CheckLockedGroupsInstantMove());
    EXPECT_EQ(fleet->StartSubSpace, Water);
    const std::vector<std::string> moved = Messages(Five);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].substr(moved[0].find('|')), "|" + armyName + "||0|0|6");
    EXPECT_EQ(moved[1].substr(moved[1].find('|')), "|" + fleetName + "||0|0|4");
    EXPECT_NE(moved[0].substr(0, moved[0].find('|')), moved[1].substr(0, moved[1].find('|')));
    Five->GetGameEvents().Clear();

    // A fleet with no water within 2 steps takes one hit per unit and says so.
    TGroup* beached = StackOf(Five, 2, {Squadron, Squadron});
    const int32_t hits = TotalHits(*beached);
    EXPECT_TRUE(beached->CheckLockedGroupsInstantMove());
    EXPECT_EQ(beached->StartSubSpace, 2);
    EXPECT_EQ(TotalHits(*beached), hits - 2);
    EXPECT_EQ(Messages(Five), std::vector<std::string>{"strAtrOnMove|R2|2|" + beached->GetName() + "|2"});
    Five->GetGameEvents().Clear();

    // An army with no land within 3 steps drowns, unit by unit from the last.
    for (auto& row : Terrains->Item(0)->DayCost) row.fill(3000);
    TGroup* lost = StackOf(Five, Water, {Brigade, Train});
    const std::string first = lost->GetUnit(0)->GetName(), second = lost->GetUnit(1)->GetName();
    EXPECT_FALSE(lost->CheckLockedGroupsInstantMove());
    const std::vector<std::string> drowned = Messages(Five);
    ASSERT_EQ(drowned.size(), 2u);
    EXPECT_EQ(drowned[0].substr(drowned[0].find('|')), "|" + second + "||0|0|6");
    EXPECT_EQ(drowned[1].substr(drowned[1].find('|')), "|" + first + "||0|0|6");
    EXPECT_TRUE(Log().empty());
}

} // namespace
