// One action of a battle round: the attack (charge, disruption, target
// element), the leader command coefficient, and the damage resolution with
// its fire and assault values, chances to hit, strikes and records. Two
// stacks of two units fight on the "Ridge" battleground (attacker fire 120
// for line troops, 100 otherwise, no protection or troop-quality values),
// with the dice pinned: percentage rolls by table, the other dice by seed.
#include "combat/AttackDamageTest.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UFactionHistory.h"
#include "combat/UBattleEngine.h"
#include "database/UAbiDef.h"
#include "database/UStrucDef.h"
#include "turn/UHost.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <utility>

namespace {

// ---- The attack ----------------------------------------------------------------------------------------

TEST_F(AttackDamageTest, AChargeOrDisruptionSucceedsOnARollAtMostItsValue) {
    USettings::cbtDisruptTQModTrench = 0;
    struct Case {
        bool Marshal; // a stack commander instead of the unit's captain
        int32_t Attacker, Sides, Roll;
        uint8_t Charging;
    };
    // Charger: 4 + 3 (captain) + 1 (Dash) - 1 x 2 (entrenchment) - 100 / 25 = 2;
    // with the marshal round(5 x 50 %) = 2 instead of 3: 1. Disrupter: 4 + 3 + 1 - 4 = 4.
    const Case cases[] = {{false, 1, 20, 2, 1}, {false, 1, 20, 3, 0}, {true, 1, 20, 1, 1}, {true, 1, 20, 2, 0},
                          {false, 2, 30, 4, 1}, {false, 2, 30, 5, 0}};
    for (const Case& c : cases) {
        if (c.Marshal)
            Armies({LoneMarshal, Hussars}, {Fusiliers, Fusiliers});
        else
            Armies({Lancers, Fusiliers}, {Fusiliers, Fusiliers});
        Defender->EntrenchLevel = 1;
        TSubUnit* attacker = ByModel(Attacker, c.Attacker == 1 ? Hussar : Sapper);
        TUnit* aimed = Defender->GetUnit(0);
        PinDice({{c.Sides, c.Roll}});
        FixRolls(100); // no trench removed
        EXPECT_NE(Engine->MakeAttack(attacker, aimed, 0), nullptr);
        EXPECT_EQ(attacker->Charging, c.Charging) << c.Attacker << " " << c.Roll;
        EXPECT_EQ(Defender->EntrenchLevel, 1);
        Disband();
    }
}

TEST_F(AttackDamageTest, ASuccessfulChargeAvoidsRoutingTargetsAndADisrupterTearsDownATrenchLevel) {
    USettings::cbtDisruptTQModTrench = 0;
    Armies({Lancers}, {Fusiliers});
    Defender->EntrenchLevel = 1;
    TSubUnit* routing = ByModel(Defender, Fusilier);
    TSubUnit* steady = ByModel(Defender, Fusilier, 1);
    routing->RoutingMark = true;
    routing->Hits = 1000;
    TUnit* aimed = Defender->GetUnit(0);
    TSubUnit* sapper = ByModel(Attacker, Sapper);
    PinDice({{30, 1}});
    FixRolls(5); // cbtDisruptRemTrenchPerc 5: a level goes
    EXPECT_EQ(Engine->MakeAttack(sapper, aimed, 0), steady);
    EXPECT_EQ(sapper->Charging, 1);
    EXPECT_EQ(Defender->EntrenchLevel, 0);
    const auto texts = [](TFaction* faction) {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < faction->GetGameEvents().Count(); ++i)
            keys.push_back(faction->GetGameEvents().Get(i)->Title);
        return keys;
    };
    EXPECT_EQ(texts(Computer), std::vector<std::string>{"strOwnTrenchLostDisrupter"});
    EXPECT_EQ(texts(Human), std::vector<std::string>{"strOppTrenchLostDisrupter"});
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Sappers", "has removed one level of entrenchment"})));
}

TEST_F(AttackDamageTest, NobodyChargesAtRangeInsideAStructureOrWithoutCohesionRules) {
    struct Case {
        int32_t RangeStep;
        int32_t InCity;
        bool Cohesion;
    };
    for (const Case& c : {Case{1, 0, true}, Case{0, 1, true}, Case{0, 0, false}}) {
        Armies({Hussars}, {Fusiliers});
        Defender->InCity = c.InCity;
        USettings::rulCohesion = c.Cohesion;
        TSubUnit* hussar = ByModel(Attacker, Hussar);
        hussar->Charging = 1;
        TUnit* aimed = Defender->GetUnit(0);
        const uint64_t draws = UGlobProc::RandomDraws();
        EXPECT_NE(Engine->MakeAttack(hussar, aimed, c.RangeStep), nullptr);
        EXPECT_EQ(UGlobProc::RandomDraws() - draws, 1u) << "only the target draw, no charge roll";
        EXPECT_EQ(hussar->Charging, 0);
        Disband();
    }
}

TEST_F(AttackDamageTest, TargetsAreWeighedByHitsAndASupportUnitAimsAtTheLargestUnit) {
    Armies({Train, Fusiliers}, {Fusiliers, Fusiliers});
    TUnit* first = Defender->GetUnit(0);
    TUnit* second = Defender->GetUnit(1);
    TSubUnit* fusilier = ByModel(Attacker, Fusilier);
    // Elements of 0 hits weigh nothing while another has hits ...
    first->GetSubUnit(0)->Hits = 0;
    for (int32_t pass = 0; pass < 10; ++pass) {
        TUnit* aimed = first;
        EXPECT_EQ(Engine->MakeAttack(fusilier, aimed, 1), first->GetSubUnit(1));
    }
    // ... and 1 each when all have none.
    first->GetSubUnit(1)->Hits = 0;
    TUnit* aimed = first;
    EXPECT_NE(Engine->MakeAttack(fusilier, aimed, 1), nullptr);
    // The baggage aims at the unit of most hits, the first on a tie.
    TSubUnit* baggage = ByModel(Attacker, Baggage);
    aimed = first;
    Engine->MakeAttack(baggage, aimed, 1);
    EXPECT_EQ(aimed, second);
    first->GetSubUnit(0)->Hits = 10;
    first->GetSubUnit(1)->Hits = 10;
    aimed = second;
    Engine->MakeAttack(baggage, aimed, 1);
    EXPECT_EQ(aimed, first);
}

TEST_F(AttackDamageTest, AMissingUnitAnEmptyUnitAndNothingToDrawAreLoggedAsCritical) {
    Armies({Fusiliers}, {Fusiliers});
    TSubUnit* fusilier = ByModel(Attacker, Fusilier);
    TUnit* none = nullptr;
    EXPECT_EQ(Engine->MakeAttack(fusilier, none, 1), nullptr);
    TUnit* empty = Defender->CreateUnit(Fusiliers, -2, 0, "Cadre");
    ASSERT_NE(empty, nullptr);
    while (empty->Count() > 0) empty->Delete(0);
    EXPECT_EQ(Engine->MakeAttack(fusilier, empty, 1), nullptr);
    const std::vector<std::string> lines = BattleLog();
    EXPECT_TRUE(Has(lines, Narration(3, {"TBattleEngine.MakeAttack", "While picking DEFUnit:", "Erroneous logic"})));
    EXPECT_TRUE(Has(lines, Narration(3, {"TBattleEngine.MakeAttack", "This unit dont have SU",
                                         std::to_string(empty->UID), empty->GetName()})));
}

TEST_F(AttackDamageTest, OnlyTheStrongerSidesCommandEdgeCounts) {
    Armies({LoneMarshal, Lancers}, {Fusiliers, Fusiliers});
    TSubUnit* hussar = ByModel(Attacker, Hussar);
    TSubUnit* fusilier = ByModel(Defender, Fusilier);
    // The marshal commands (offensive 5): 5 x 5 + 100 = 125 against no
    // commander; the captain of the lancers adds 3 x 3 + 100 = 109 - 100.
    EXPECT_DOUBLE_EQ(Engine->GetLeaderCmdCoeff(hussar, fusilier, 1), 100 + 25 + 9);
    // The defender's side never lowers the value below 100.
    EXPECT_DOUBLE_EQ(Engine->GetLeaderCmdCoeff(fusilier, hussar, 1), 100);
    const std::vector<std::string> lines = BattleLog();
    const std::string marshal = Attacker->GetLeader()->GetName();
    EXPECT_TRUE(Has(lines, Narration(0, {"Hussars", "- Commander: ", marshal, "Cmd Coeff. %:", "125"})));
    EXPECT_TRUE(Has(lines, Narration(0, {"Hussars", "- Unit Commander: ", "Captain Lisle", "Cmd Coeff. %:", "109"})));
    EXPECT_TRUE(Has(lines, Narration(0, {"Battle effectiveness with leader rating:", "134.00", "%"})));
    // Defensive posture: the marshal's defensive 2 gives 110.
    Attacker->Posture = 1;
    EXPECT_DOUBLE_EQ(Engine->GetLeaderCmdCoeff(hussar, fusilier, 1), 100 + 10 + 6);
}

// ---- Values, chances and strikes -------------------------------------------------------------------------

TEST_F(AttackDamageTest, TheFireChainAndTheFireChance) {
    Armies({Fusiliers, Skirmishers}, {Fusiliers, Fusiliers});
    TSubUnit* striker = ByModel(Attacker, Fusilier);
    striker->Cohesion = 27; // 25 after the 2 spent: troop quality 8 - 2, effective cohesion 30 %
    striker->GetUnit()->Supplied = 0;
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    EXPECT_TRUE(Act(striker, receiver, 1));
    EXPECT_EQ(striker->Cohesion, 25);
    EXPECT_EQ(striker->Ammo, 9);
    EXPECT_EQ(Traced("Firer value with terrain: "), "9.60");
    EXPECT_EQ(Traced("Firer value with TQ correction: "), "10.08");
    EXPECT_EQ(Traced("Firer value with cohesion: "), "9.58");
    EXPECT_EQ(Traced("Lacking general supplies, Firer value: "), "7.66");
    EXPECT_EQ(Traced("Firer final fire value: "), "7.66");
    // 200 x 7.66 / 100 = 15.32 against protection 1 (90 %): 13.788.
    EXPECT_EQ(Traced("Attacker final To Hit (%): "), "14.00");
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Attacker rolled a", "50", "and failed to hit"})));
    Act(striker, ByModel(Defender, Fusilier, 1), 1);
    EXPECT_EQ(World.BattleFlavours.GetCount(), 1);
    EXPECT_TRUE(World.BattleFlavours.HasKey(17));
    // Fire 4 of the steady foot on plain ground against protection 0: 8, raised to 10.
    TSubUnit* steady = ByModel(Attacker, Steady);
    receiver->GetModel()->Protection = 0;
    Act(steady, receiver, 1, 0);
    receiver->GetModel()->Protection = 1;
    EXPECT_EQ(Traced("Firer final fire value: "), "4.00");
    EXPECT_EQ(Traced("Attacker final To Hit (%): "), "10.00");
    const std::vector<std::string> lines = BattleLog();
    EXPECT_TRUE(Has(lines, Narration(0, {"*** Start of action #", "3", std::to_string(steady->UID), "Steady Foot",
                                         "vs", std::to_string(receiver->UID), "Fusiliers", "***"})));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Narration(0, {"*** End of action ***"})), 3);
}

TEST_F(AttackDamageTest, TheQualityCheckDecidesWhetherBothSidesStrikeInAnAssault) {
    struct Case {
        int32_t Roll;
        const char* StrikerChance;
        int32_t Missed;
    };
    // Striker troop quality 6 (8 at 30 % cohesion), assault 6 x ... here the
    // skirmisher line: the fusiliers of troop quality 6 assault 5 against
    // hussars of troop quality 4 and assault 6.
    for (const Case& c : {Case{6, "12.00", 0}, Case{7, "", 1}}) {
        Armies({Fusiliers}, {Hussars});
        TSubUnit* striker = ByModel(Attacker, Fusilier);
        TSubUnit* receiver = ByModel(Defender, Hussar);
        TModel* fusilier = striker->GetModel();
        TModel* hussar = receiver->GetModel();
        fusilier->TQ = 6, fusilier->Assault = 5;
        hussar->Assault = 6;
        ClearLog();
        UProfiler::DeleteLogFile(2);
        PinDice({{10, c.Roll}});
        FixRolls(100); // every strike misses
        EXPECT_TRUE(Act(striker, receiver, 0));
        fusilier->TQ = 8, fusilier->Assault = 6;
        hussar->Assault = 5;
        EXPECT_EQ(Traced("Attacker assaulting, % chance: "), c.StrikerChance) << c.Roll;
        const bool struck = c.Missed == 0;
        // 4 x 6 x 40 / 100 = 9.6, lower troop quality: 7.68, raised to 10.
        EXPECT_EQ(Traced("Defender defending against assault, TQ low, reduced value (%): "), struck ? "10.00" : "");
        EXPECT_EQ(Human->BattleSummary->OwnMissedChecks, c.Missed);
        EXPECT_EQ(Computer->BattleSummary->OppMissedChecks, c.Missed);
        EXPECT_EQ(Human->BattleSummary->OwnLuckCount, struck ? 1 : 0);
        EXPECT_EQ(Computer->BattleSummary->OwnLuckCount, struck ? 1 : 0);
        EXPECT_EQ(Has(BattleLog(), Narration(0, {"Attacker failed to assault (Quality check failed)"})), !struck);
        Disband();
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
    }
}

TEST_F(AttackDamageTest, AHitDealsDamageAndIsRecorded) {
    Armies({Skirmishers}, {Fusiliers});
    TSubUnit* striker = ByModel(Attacker, Skirmisher); // fire 72: 144 x 90 % = 129.6
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    EXPECT_TRUE(Act(striker, receiver, 1, 0));
    EXPECT_EQ(Traced("Attacker final To Hit (%): "), "130.00");
    // 130 % of 5 hits and 3 cohesion: round(6.5) = 6, round(3.9) = 4.
    EXPECT_EQ(receiver->Hits, 4);
    EXPECT_EQ(receiver->Cohesion, 96);
    EXPECT_EQ(Human->BattleSummary->FireHitsInflicted, 6);
    EXPECT_EQ(Computer->BattleSummary->FireHitsSuffered, 6);
    EXPECT_EQ(Computer->BattleSummary->OwnMenLost, 600);
    EXPECT_EQ(Human->BattleSummary->OppMenLost, 600);
    EXPECT_EQ(Computer->MenLostTotal, 600);
    EXPECT_EQ(Human->BattleSummary->OwnLuck, 50);
    EXPECT_EQ(Computer->BattleSummary->OppLuck, 50);
    EXPECT_EQ(Human->History->GetScoredByFamily(23), 6);
    EXPECT_EQ(striker->Experience, 1); // RandomRound(0.5) on a roll of 50
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Attacker ToHit: ", "130.00", "rolled a", "50", "scoring a hit",
                                               "Defender remaining Health&Cohesion", "4", "96"})));
}

TEST_F(AttackDamageTest, AChargeMeetingNoSquareDealsHalfAgainAndASquareDoublesTheCounterAssault) {
    // The steady foot assault at chance 130 (5 x 65 x 40 / 100): 6 hits and 4 cohesion.
    Armies({Skirmishers}, {GuardedLine});
    TSubUnit* striker = ByModel(Attacker, Steady);
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    receiver->GetModel()->TQ = 5;
    striker->Charging = 1;
    receiver->Hits = 7;
    receiver->Cohesion = 2;
    // Without the countercharge attribute no square: 150 % of 6 hits, capped at 7;
    // cohesion 4 capped at 2, then 150 %: 3 (cohesion stops at 0).
    const std::string attributes = receiver->GetModel()->Attributes;
    receiver->GetModel()->Attributes.clear();
    PinDice({{10, 1}});
    FixRolls(5); // every strike hits
    EXPECT_TRUE(Act(striker, receiver, 0));
    EXPECT_EQ(receiver->Hits, 0);
    EXPECT_EQ(receiver->Cohesion, 0);
    EXPECT_EQ(Human->BattleSummary->AssaultHitsInflicted, 7);
    // The receiver struck back all the same, after spending 1 cohesion (none was left).
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Defender ToHit: ", "10.00", "rolled a", "5", "scoring a hit",
                                               "Attacker remaining Health&Cohesion", "7", "96"})));
    receiver->GetModel()->Attributes = attributes;

    // Square: troop quality 5 + the captain's defensive 2, at 60 % cohesion: round(4.2) = 4.
    struct Case {
        int32_t Roll;
        int32_t StrikerHitsLost;
        const char* Line;
    };
    for (const Case& c : {Case{4, 6, "is forming square."}, Case{5, 3, "failed forming square."}}) {
        receiver->Hits = 10;
        receiver->Cohesion = 60;
        striker->Hits = 10;
        striker->Charging = 1;
        if (c.Roll <= 4)
            PinDice({{20, c.Roll}, {2, 1}, {10, 1}}); // the square, its voice, the quality check
        else
            PinDice({{20, c.Roll}, {10, 1}});
        EXPECT_TRUE(Act(striker, receiver, 0));
        EXPECT_EQ(receiver->InSquare, c.Roll <= 4);
        EXPECT_EQ(10 - striker->Hits, c.StrikerHitsLost) << c.Roll;
        EXPECT_TRUE(Has(BattleLog(), Narration(0, {"Countercharge", std::to_string(receiver->UID), "Fusiliers",
                                                   c.Line})));
    }
    receiver->GetModel()->TQ = 8;
}

TEST_F(AttackDamageTest, TerrainEntrenchmentRiverFortArtilleryAndWindGauge) {
    Armies({Fusiliers, Battery}, {Fusiliers, Fusiliers});
    TSubUnit* fusilier = ByModel(Attacker, Fusilier);
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    // Entrenchment 3: protection 1 + min(4, 2); assault -RandomRound(1.73).
    USettings::bmbMinEntrenchLevel = 2;
    Defender->EntrenchLevel = 3;
    Act(fusilier, receiver, 1);
    EXPECT_EQ(Traced("Receiver protection with entrenchment: "), "3.00");
    for (const auto& [roll, assault] : {std::pair{90, "5.00"}, std::pair{10, "4.00"}}) {
        FixRolls(roll);
        PinDice({{10, 10}});
        Act(fusilier, receiver, 0);
        EXPECT_EQ(Traced("Assaulter Assault with entrench penalty from defender: "), assault) << roll;
    }
    Defender->EntrenchLevel = 0;
    FixRolls(100);

    // A river of fire 70 crossed with CrossingPerc 50: 85 % of the ground's 100.
    TGroup* crossing = StackOf(Human, 7, {Skirmishers});
    crossing->Posture = 0;
    Rebuild();
    crossing->CalcBattleBonuses(-1);
    TSubUnit* steady = ByModel(crossing, Steady);
    crossing->CrossingTerrain = River;
    Act(steady, receiver, 1, 0);
    EXPECT_EQ(Traced("Firer value with terrain: "), "3.40"); // 4 x 85 / 100
    EXPECT_TRUE(World.BattleFlavours.HasKey(15));
    crossing->CrossingTerrain = 99;
    EXPECT_FALSE(Act(steady, receiver, 1, 0));
    const std::vector<std::string> lines = BattleLog();
    EXPECT_TRUE(Has(lines, Narration(3, {"TBattleEngine.MakeDamage", "Erroneous logic, this group", crossing->GetName(),
                                         "is supposed to cross a river, but no river found"})));
    EXPECT_EQ(lines.back(), Narration(0, {" "}));
    EXPECT_EQ(lines[lines.size() - 2], Narration(0, {"*** End of action ***"}));
    crossing->CrossingTerrain = -1;

    // A breached fort of level 2: attacker fire 60 x 60 / 100 = 36 rises to 80,
    // defender protection 3 x 2 falls to 1.
    auto strucDefs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n"});
    TStructure* fort = PlaceStructure(Computer, 7, 0, 2);
    fort->Breaches = 2;
    ASSERT_TRUE(fort->IsFort() && fort->IsBreached());
    Act(fusilier, receiver, 1, Fort, fort);
    EXPECT_EQ(Traced("Firer value with terrain: "), "6.40");
    EXPECT_EQ(Traced("Receiver protection with terrain: "), "2.00");
    EXPECT_TRUE(World.BattleFlavours.HasKey(14));

    // Artillery of a defensive stack at entrenchment 2: 10 x 1.1 x 1.1.
    Attacker->Posture = 1;
    Attacker->EntrenchLevel = 2;
    Act(ByModel(Attacker, Gunner), receiver, 1, 0);
    EXPECT_EQ(Traced("Artillery trench bonus, Firer value: "), "12.10");
    Attacker->EntrenchLevel = 0;

    // A ship whose stack holds the higher wind gauge fires at 115 %.
    TGroup* fleet = StackOf(Human, 7, {Frigates});
    fleet->Posture = 0;
    fleet->WindGauge = 5;
    Defender->WindGauge = 3;
    Rebuild();
    Act(ByModel(fleet, Frigate), receiver, 1, 0);
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"NAVAL:", "Wind Gauge bonus, Firer value: ", "11.50"})));
    UStrucDef::StrucDefs = nullptr;
}

TEST_F(AttackDamageTest, InconsistentRetreatsAreLoggedAndAnExceptionEndsTheAction) {
    Armies({Fusiliers}, {Fusiliers});
    TSubUnit* striker = ByModel(Attacker, Fusilier);
    TSubUnit* receiver = ByModel(Defender, Fusilier);
    Attacker->Retreating = true;
    Attacker->RetreatFromFactionUID = -1;
    EXPECT_TRUE(Act(striker, receiver, 1));
    const std::vector<std::string> expected{"TBattleEngine.MakeDamage", "Erroneous logic: The group",
                                            std::to_string(Attacker->UID), Attacker->GetName(),
                                            "is in offensive posture but is not staying in battle"};
    EXPECT_TRUE(Has(Log(), Line(3, expected)));
    EXPECT_TRUE(Has(BattleLog(), Narration(3, expected)));
    Attacker->Retreating = false;

    // An element outside any stack.
    std::unique_ptr<TUnit> loose = FilledUnit(Fusiliers, "Loose");
    ClearLog();
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(Act(striker, loose->GetSubUnit(0), 1));
    UProfiler::FlushLog(0);
    const std::string main = LogText();
    EXPECT_NE(main.find("Exception caught: Striker or receiver outside a stack \n\rOpponents: " +
                        std::to_string(striker->UID) + " Fusiliers vs."),
              std::string::npos)
        << main;
    EXPECT_EQ(main.rfind("TBattleEngine.MakeDamage"), main.find("TBattleEngine.MakeDamage"));
    EXPECT_EQ(BattleLog().back(), Narration(0, {" "}));
}

} // namespace
