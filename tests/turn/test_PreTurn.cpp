// The pre-turn sequence: the order files (orders of another turn dropped, a
// zipped file read through its ".tmp", a truncated file aborting the turn),
// the rows in their order with their abort names, a failing or raising row
// stopping the turn, speed hosting skipping the supply rows, and what the
// days are prepared with.
#include "turn/HostingTest.h"

#include "core/UZulZip.h"
#include "factions/UEcoModule.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using PreTurnTest = HostingTest;

// The table is compared by position, so a row that is added, removed or moved fails here first.
// The same positions are written as plain numbers in other tests: rows 5, 7 and 35 are made to
// fail below, and rows 27 to 31 are the ones speed hosting leaves out. Change those numbers
// together with this table.
TEST_F(PreTurnTest, TheRowsRunInTheirOrderUnderTheirTraceAndAbortNames) {
    // Every row: its trace name and the name its failure aborts under.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CheckStructures", "PreHostProcess: CheckStructures"},
        {"CheckRegions", "PreHostProcess: CheckRegions"},
        {"CheckGroups", "PreHostProcess: CheckGroups"},
        {"CheckUnits", "PreHostProcess: CheckUnits"},
        {"UpdatesBeforeGameLogic", "PreHostProcess: UpdatesBeforeGameLogic"},
        {"CheckDiplomacy", "PreHostProcess: CheckDiplomacy"},
        {"GiveCasusBelli", "PreHostProcess: GiveCasusBelli"},
        {"CheckTrainingAndUpgrades", "PreHostProcess: CheckTraining"},
        {"CheckLeaderPromotion", "PreHostProcess: CheckLeaderPromotion"},
        {"CheckSpecOrders", "PreHostProcess: CheckSpecOrders"},
        {"CheckActivation", "PreHostProcess: CheckActivation"},
        {"CheckSiege", "PreHostProcess: CheckSiege"},
        {"CheckCityDynamic", "PreHostProcess: CheckCityDynamic"},
        {"CheckPopulationDynamic", "PreHostProcess: CheckPopulationDynamic"},
        {"CheckPopMilitantism", "PreHostProcess: CheckPopMilitantism"},
        {"CheckPopContentment", "PreHostProcess: CheckPopContentment"},
        {"CheckPopContentmentEffects", "PreHostProcess: CheckPopContentmentEffects"},
        {"CheckPopEducation", "PreHostProcess: CheckPopEducation"},
        {"CheckPopEthnicsAndReligions", "PreHostProcess: CheckPopEthnicsAndReligions"},
        {"CheckDevelopmentLevel", "PreHostProcess: CheckDevelopmentLevel"},
        {"CheckResourcesDiscovery", "PreHostProcess: CheckResourcesDiscovery"},
        {"CheckRegionalDecisions", "PreHostProcess: CheckRegionalDecisions"},
        {"CheckAdvancedRevolts", "PreHostProcess: CheckAdvancedRevolts"},
        {"CheckTribalReinforcements", "PreHostProcess: CheckTribalReinforcements"},
        {"CheckStructureScriptsAndSimpleProd", "PreHostProcess: CheckStructureScriptsAndSimpleProd"},
        {"CheckIntrinsicProduction", "PreHostProcess: CheckIntrinsicProduction"},
        {"CheckMapAleas", "PreHostProcess: CheckMapAleas"},
        {"RenewSimpleSupply", "PreHostProcess: RenewSimpleSupply"},
        {"CheckAdvSupplyProduction", "PreHostProcess: CheckAdvSupplyProduction"},
        {"MakeAdvSupplyDistribution", "PreHostProcess: MakeAdvSupplyDistribution"},
        {"CheckSupplyDecay", "PreHostProcess: CheckSupplyDecay"},
        {"CheckAdvResupplyUnits", "PreHostProcess: CheckAdvResupplyUnits"},
        {"CheckGameActorsTransaction", "PreHostProcess: CheckGameActorsTransaction"},
        {"CheckUnitsSupply", "PreHostProcess: CheckUnitsSupply"},
        {"CheckHarshnessDamage", "PreHostProcess: CheckHarshnessDamage"},
        {"Simple_RecoverHits", "PreHostProcess: Simple RecoverHits"},
        {"Advanced_RecoverHits", "PreHostProcess: Advanced RecoverHits"},
        {"ApplyHardenedAttrition", "PreHostProcess: Apply Hardened Attrition"},
        {"CheckReplacements", "PreHostProcess: CheckReplacements"},
        {"CheckPermanentAutoGarrisons", "PreHostProcess: CheckPermAutoGarrisons"},
        {"GetUnitsFromAllies", "PreHostProcess: GetUnitsFromAllies"},
        {"GrantGHQStackBonus", "PreHostProcess: GrantGHQStackBonus"},
        {"PayPoliticalCost", "PreHostProcess: PayPoliticalCost"},
        {"CheckOMBIncome", "PreHostProcess: CheckOMBIncome"},
        {"CheckStructureUpkeepAndProductions", "PreHostProcess: CheckStructureUpkeepAndProductions"},
        {"CheckResourcesTransactions", "PreHostProcess: CheckResourcesTransactions"},
        {"CalcUpkeepCosts", "PreHostProcess: CalcUpkeepCosts"},
        {"CheckNational_Colonial_Markets", "PreHostProcess: CheckNational_Colonial_Markets"},
        {"CheckTransportFees", "PreHostProcess: CheckTransportFees"},
        {"CheckOthersTaxes", "PreHostProcess: CheckOthersTaxes"},
        {"CheckEngagementPtsGain", "PreHostProcess: CheckEngagementPtsGain"},
        {"CheckColonialChanges", "PreHostProcess: CheckColonialChanges"},
    };
    const std::vector<THost::TPhaseRow> rows = THost::DefaultPreTurnRows();
    // An assertion and not an expectation, because the loop indexes both lists with one counter
    // and a shorter table would be read past its end.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].TraceName, expected[r].first) << r;
        // An empty abort name stands for "PreHostProcess: " followed by the trace name. A row
        // needs its own name where the two differ: CheckTrainingAndUpgrades aborts as
        // "PreHostProcess: CheckTraining", and Simple_RecoverHits with a space in place of the
        // underscore.
        EXPECT_EQ(rows[r].AbortName.empty() ? "PreHostProcess: " + rows[r].TraceName : rows[r].AbortName,
                  expected[r].second)
            << r;
    }
}

// Swaps one row for a failing one and checks where the run stops, which aborts are logged and what
// state the host and the game are left in.
TEST_F(PreTurnTest, AFailingOrRaisingRowStopsTheTurnWithItsAbortName) {
    struct Case {
        // Zero-based position in PreTurnRows; it must match the abort name given in the same case.
        size_t Row;
        // True when the row throws inside a phase frame, false when it simply returns false. Both
        // must end in the same two aborts.
        bool Raises;
        std::string Abort;
    };
    const Case cases[] = {
        {7, false, "PreHostProcess: CheckTraining"},
        {5, false, "PreHostProcess: CheckDiplomacy"},
        {35, true, "PreHostProcess: Simple RecoverHits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Abort);
        // The pass before ended in an aborted turn, which leaves the game without factions, so a
        // new world is needed before the host file can be written again.
        NewGame();
        ClearLog();
        WriteHostFile();
        std::vector<size_t> ran;
        THost& host = Host();
        for (size_t r = 0; r < host.PreTurnRows.size(); ++r) {
            // The original function is copied before its slot is overwritten. The wrapper calls
            // that copy, so the rows before the failing one do their real work as well as noting
            // their index.
            const std::function<bool(THost&)> run = host.PreTurnRows[r].Run;
            host.PreTurnRows[r].Run = [&ran, r, run](THost& h) {
                ran.push_back(r);
                return run(h);
            };
        }
        // The failing row is put in after the wrapping and replaces its wrapper, so it does not
        // note itself in the list. With row 7 failing, the last index noted is 6.
        if (c.Raises)
            host.PreTurnRows[c.Row].Run = [](THost& h) {
                // The exception is thrown inside the frame, which logs it under the name given
                // here and lets the row count as failed. That name, SimpleRecoverHits, is neither
                // the trace name nor the abort name of row 35.
                return h.PhaseFrame("SimpleRecoverHits", [] { throw std::runtime_error("hits"); });
            };
        else
            host.PreTurnRows[c.Row].Run = [](THost&) { return false; };
        EXPECT_FALSE(host.StartProcess());
        // Calling back() on an empty vector is undefined, so the test must stop here if no row
        // ran.
        ASSERT_FALSE(ran.empty());
        EXPECT_EQ(ran.back(), c.Row - 1);
        // The failing row is reported first under its own name, then the whole sequence under
        // "PreHostProcess".
        EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort(c.Abort), Abort("PreHostProcess")}));
        int32_t errors = 0;
        for (const std::string& line : Log())
            if (line.find("Exception caught:") != std::string::npos) ++errors;
        // One line for a raising row shows that the exception is logged in its frame and not a
        // second time further out. A row that returns false logs none.
        EXPECT_EQ(errors, c.Raises ? 1 : 0);
        if (c.Raises) {
            EXPECT_TRUE(Has(Log(), Line(2, {"THost.SimpleRecoverHits", "Exception caught:", "hits"})));
        }
        // An aborted turn must drop the processing flag and bring the busy count back to zero, and
        // it leaves an emptied game instead of a half-processed one.
        EXPECT_FALSE(host.Processing);
        EXPECT_EQ(host.BusyCount, 0);
        EXPECT_EQ(Game->Factions()->Count(), 0);
    }
}

// The rows reached are read from the timing lines of the host log, so the debug and performance
// settings must be on before the turn starts.
TEST_F(PreTurnTest, SpeedHostingSkipsTheSupplyRowsAndTheirTracePoints) {
    USettings::FullDebug = true;
    USettings::sysPerfCounterHosting = true;
    USettings::sysMemoryUsage = false;
    UProfiler::InitProfiler();
    for (const int32_t level : {0, 2}) {
        SCOPED_TRACE(level);
        WriteHostFile();
        // The log of the pass before would still name the supply rows reached at level 0 and spoil
        // the check at level 2.
        UPlatFiles::DeleteFile(Dir.File("host.txt"));
        Host().SpeedHostingLevel = level;
        ASSERT_TRUE(Host().StartProcess());
        std::vector<std::string> reached;
        for (const std::string& line : HostLog()) {
            const size_t to = line.find(" to ");
            // Takes the name between " to " and " :". In "Time from CheckUnits to CheckDiplomacy :
            // 3" the " to " is at 20, the name starts at 24, " :" is at 38, and 38 - 20 - 4 gives
            // the 14 letters of CheckDiplomacy.
            if (line.find("Time from ") != std::string::npos && to != std::string::npos)
                reached.push_back(line.substr(to + 4, line.find(" :") - to - 4));
        }
        const std::vector<THost::TPhaseRow> rows = THost::DefaultPreTurnRows();
        // At level 0 all rows must be reached. At level 2 rows 27 (RenewSimpleSupply) to 31
        // (CheckAdvResupplyUnits) must be missing, while their neighbours 26 and 32 still appear.
        // CheckUnitsSupply, row 33, runs at both levels despite its name.
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(Has(reached, rows[r].TraceName), level == 0 || r < 27 || r > 31) << rows[r].TraceName;
    }
}

// Faction 5 is played by a person: its orders of another turn stop the turn
// (it is not played without them).
TEST_F(PreTurnTest, OrdersOfTheTurnAreReadPlainOrZippedAndOrdersOfAnotherTurnAreDropped) {
    struct Case {
        const char* Name;
        int32_t Turn;
        bool Zipped;
        int32_t AILevel; // faction 5's AI level once the orders are read; -1: the turn stops
    };
    const Case cases[] = {
        {"orders of the turn", 3, false, 2},
        {"a person's orders of the previous turn", 2, false, -1},
        {"zipped orders of the turn", 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearLog();
        WriteHostFile();
        const std::string orders = Folder() + "/Campaign~BOR.ord";
        const std::string tmp = Folder() + "/Campaign~BOR.tmp";
        // Level 2 is set just while the order lines are made and goes back to 0 afterwards, so
        // finding level 2 after the start shows that the order file was applied.
        Game->Factions()->Get(0)->AILevel = 2; // the orders hand faction 5 to the computer
        std::vector<std::string> lines = OrdersOf(0, c.Turn);
        Game->Factions()->Get(0)->AILevel = 0;
        // The seventeenth line of an order file holds its turn. Checking it here makes sure that
        // the refused case is refused for its turn and not for a misplaced value.
        ASSERT_EQ(lines[16], std::to_string(c.Turn));
        // Order files stay on disk after being read or refused, so the file of the pass before has
        // to go.
        UPlatFiles::DeleteFile(orders);
        if (c.Zipped) {
            WriteLines(tmp, lines);
            ASSERT_TRUE(UZulZip::AddToZip(tmp, orders, UZulZip::ArchivePassword(), false));
        } else {
            WriteLines(orders, lines);
        }
        if (c.AILevel < 0) {
            EXPECT_FALSE(Host().StartProcess());
            // The error line names the turn found, 2, then the turn being hosted, 3, and the file.
            EXPECT_TRUE(Has(Log(), Line(2, {"THost.PreHostProcess", "Order file refused, it holds the orders of turn",
                                            "2", "instead of", "3", orders})));
            EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort("PreHostProcess")}));
            // A refused file is left in place, and the frozen flag must be down again although the
            // reading was cut short.
            EXPECT_TRUE(UPlatFiles::FileExists(orders));
            EXPECT_FALSE(UGlobProc::GameUIDFrozen);
            // The next pass reads faction 5 from the world again, so the stopped turn's game is
            // replaced.
            NewGame();
            continue;
        }
        ASSERT_TRUE(Host().StartProcess());
        EXPECT_EQ(Game->Factions()->Get(0)->AILevel, c.AILevel);
        // Faction 6 is listed too, after faction 5, although this test writes orders for faction 5
        // alone.
        EXPECT_EQ(Host().OrderFactions->Count(), 2);
        EXPECT_EQ(Host().OrderFactions->Get(0)->UID, 5);
        EXPECT_TRUE(Host().OrderFactions->Get(0)->OrdersMode);
        EXPECT_EQ(Host().OrderFactions->Get(1)->UID, 6);
        EXPECT_TRUE(UPlatFiles::FileExists(orders));
        EXPECT_FALSE(UPlatFiles::FileExists(tmp));
        EXPECT_FALSE(UGlobProc::GameUIDFrozen);
        EXPECT_TRUE(Aborts().empty());
    }
}

// An order file comes from another player: it is taken only when it holds
// the UID of the faction it is named for and, when the host file holds a
// password for that faction, the proof of that password. A refused file is
// logged with its name; a person's (faction 5's) stops the turn, a
// computer's (faction 6's) leaves the faction its current orders.
TEST_F(PreTurnTest, AnOrderFileOfAnotherFactionOrPasswordIsRefusedAndTheFactionKeepsItsOrders) {
    struct Case {
        const char* Name;
        const char* File;     // the faction file identifier the file is named for
        int32_t Block;        // the faction whose block it holds
        const char* Password; // faction 6's password when its orders are written
        std::vector<std::string> Refusal; // the error line's values between label and file; none when taken
    };
    const Case cases[] = {
        {"faction 6's block under faction 5's name", "BOR", 1, "secret",
         {"Order file refused, it holds the faction UID", "6", "instead of", "5"}},
        {"faction 6's orders with its password", "AAA", 1, "secret", {}},
        {"faction 6's orders with another password", "AAA", 1, "guess",
         {"Order file refused, its password is not the faction's"}},
        {"faction 6's orders without a password", "AAA", 1, "", {"Order file refused, its password is not the faction's"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NewGame();
        ClearLog();
        TFaction* six = Game->Factions()->Get(1);
        six->Password = "secret"; // the host file holds it as its digest
        WriteHostFile();
        const std::string orders = Folder() + "/Campaign~" + c.File + ".ord";
        // Both files go, so that an order file left by an earlier case cannot be read in place of
        // this one.
        UPlatFiles::DeleteFile(Folder() + "/Campaign~BOR.ord");
        UPlatFiles::DeleteFile(Folder() + "/Campaign~AAA.ord");
        // The orders hand the faction to the computer at level 7. Its player
        // saves them with the password entered; the host's world keeps its
        // digest.
        const std::string digest = six->Password;
        TFaction* const player = Game->CurrentFaction;
        const std::string setting = USettings::Password;
        // The orders are made as if faction 6's player were saving them, with the password entered
        // in the settings. The current faction and the setting are both put back before hosting.
        Game->CurrentFaction = six;
        USettings::Password = c.Password;
        six->AILevel = 7;
        six->OrdersMode = true;
        WriteLines(orders, OrdersOf(c.Block, 3));
        six->OrdersMode = false;
        // Back to level 4, distinct from the 7 written in the orders, so the level found after
        // hosting tells whether the file was taken.
        six->AILevel = 4;
        six->Password = digest;
        Game->CurrentFaction = player;
        USettings::Password = setting;

        // What counts is the faction the file is named for, not the one whose block it holds: the
        // first case holds faction 6's block but stops the turn, because faction 5 is played by a
        // person.
        const bool stops = std::string(c.File) == "BOR";
        ASSERT_EQ(Host().StartProcess(), !stops);
        const bool taken = c.Refusal.empty();
        std::vector<std::string> refusal{"THost.PreHostProcess"};
        refusal.insert(refusal.end(), c.Refusal.begin(), c.Refusal.end());
        refusal.push_back(orders);
        EXPECT_EQ(Has(Log(), Line(2, refusal)), !taken);
        if (stops) {
            EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort("PreHostProcess")}));
            continue;
        }
        EXPECT_EQ(Game->Factions()->Get(0)->AILevel, 0);
        EXPECT_EQ(Game->Factions()->Get(1)->AILevel, taken ? 7 : 4);
        // A refused file does not remove faction 6 from the list; it takes part with the orders it
        // already had.
        ASSERT_EQ(Host().OrderFactions->Count(), 2);
        EXPECT_EQ(Host().OrderFactions->Get(0)->UID, 5);
        EXPECT_EQ(Host().OrderFactions->Get(1)->UID, 6);
        EXPECT_TRUE(Aborts().empty());
    }
}

// Three lines are too few for a faction block, so reading raises. Unlike a refused file of the
// same computer faction, which lets the turn go on, this stops it, with the sequence's abort alone
// since no row has failed.
TEST_F(PreTurnTest, ATruncatedOrderFileAbortsTheTurnCleanly) {
    WriteHostFile();
    WriteLines(Folder() + "/Campaign~AAA.ord", {"{Faction}", "6", "3"});
    EXPECT_FALSE(Host().StartProcess());
    EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort("PreHostProcess")}));
    int32_t errors = 0;
    // Matched by its beginning, which leaves the text of the exception open.
    for (const std::string& line : Log())
        if (line.rfind(Line(2, {"THost.PreHostProcess", "Exception caught:"}), 0) == 0) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(UGlobProc::GameUIDFrozen);
    EXPECT_FALSE(Host().Processing);
    EXPECT_EQ(Host().BusyCount, 0);
    EXPECT_TRUE(Game->CursorStack.Count() == 0);
    EXPECT_EQ(Game->Factions()->Count(), 0);
}

TEST_F(PreTurnTest, TheDaysArePreparedWithAReconnaissanceDayAndTheNavalPoolOnlyGrows) {
    UGlobProc::DaysPerTurn = 30;
    TEcoModule* eco = Game->EcoModule();
    ASSERT_NE(eco, nullptr);
    // The trade area stands without its area: taken out before the module goes.
    struct TTakeOut {
        TEcoModule* Eco;
        // Done in a destructor because a failed ASSERT returns from the test at once and would
        // skip a clean-up placed at the end.
        ~TTakeOut() { Eco->Clear(); }
    } takeOut{eco};
    auto area = std::make_unique<TTradeAreaInfo>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty; it is used
    // further down to change the regions.
    TTradeAreaInfo* trade = area.get();
    eco->Add(std::move(area));
    trade->MTBRegions.AddValue(6);
    // The factions' naval pools, one outside every trade area, come first.
    Game->Factions()->Get(0)->CommerceRegions.Add(3, 1);
    Game->Factions()->Get(1)->CommerceRegions.Add(6, 1);
    WriteHostFile();
    ASSERT_TRUE(Host().StartProcess());
    // Region 3 comes from a faction's pool alone. Region 6 is in a faction's pool and in the trade
    // area, yet is listed once.
    EXPECT_EQ(Host().NavalPoolRegions.ToText('|'), "3|6|");
    // The trade area now gives 7 and then 6. Region 6 is already in the pool and keeps its place,
    // and 7 is added at the end, giving "3|6|7|".
    trade->MTBRegions.Clear();
    trade->MTBRegions.AddValue(7);
    trade->MTBRegions.AddValue(6);
    std::vector<int32_t> days;
    for (int32_t i = 0; i < 40; ++i) {
        Game->GameFileMode = 1; // hosted as it stands
        ASSERT_TRUE(Host().StartProcess());
        days.push_back(Host().AirReconDay);
    }
    EXPECT_EQ(Host().NavalPoolRegions.ToText('|'), "3|6|7|");
    // With 30 days in the turn the day must lie from 2 to 29, so neither the first nor the last
    // day is allowed.
    EXPECT_EQ(*std::min_element(days.begin(), days.end()) >= 2, true);
    EXPECT_LE(*std::max_element(days.begin(), days.end()), 29);
    // Forty starts must not all give the same day, which shows that it is drawn anew and not
    // fixed.
    EXPECT_GT(*std::max_element(days.begin(), days.end()), *std::min_element(days.begin(), days.end()));
}

} // namespace
