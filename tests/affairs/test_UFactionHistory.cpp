// The faction history: storing and reading per-turn and per-year values,
// purging by faction kind, the combat totals and the one-line form.
#include "database/DbTest.h"

#include "affairs/UFactionHistory.h"
#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A world of fields only with one faction; the game starts at turn 3 and
// counts 12 turns a year.
class FactionHistoryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ULocalize::TurnsPerYear = 12;
        World.FirstTurn = First;
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 5));
        Nation = World.Factions()->Get(0);
        Nation->SetKind(0);
        History = Nation->History.get();
        ClearLog();
    }
    void TearDown() override {
        ULocalize::TurnsPerYear = SavedTurnsPerYear;
        DbTest::TearDown();
    }

    // Which slots of a series hold a list.
    static std::vector<bool> Filled(const DataHistoryStore_Type& series) {
        std::vector<bool> filled;
        for (const auto& slot : series)
            filled.push_back(slot != nullptr);
        return filled;
    }

    static constexpr int32_t First = 3;
    TGameSim World;
    TFaction* Nation = nullptr;
    TFactionHistory* History = nullptr;

private:
    int32_t SavedTurnsPerYear = ULocalize::TurnsPerYear;
};

} // namespace

TEST_F(FactionHistoryTest, BothConstructorsGiveTheFactionItsHistory) {
    USettings::FullDebug = true; // no faction definitions: the new faction's checks log
    std::unique_ptr<TFaction> created = TFaction::Create(World.Factions(), -1);
    for (TFaction* faction : {Nation, created.get()}) {
        ASSERT_NE(faction->History, nullptr);
        EXPECT_EQ(faction->History->Faction, faction);
        EXPECT_EQ(faction->History->World, &World);
        EXPECT_TRUE(faction->History->TurnSeries.empty());
        EXPECT_EQ(faction->History->Serialize(), "NULL&NULL&NULL&NULL&");
    }
}

// ---- Storing and reading ------------------------------------------------------------------

TEST_F(FactionHistoryTest, StoredAmountsAddUpPerTurnAndPerYear) {
    History->SetOverTurnsData(1000, First, 10);
    History->SetOverTurnsData(1000, First, 5);
    History->SetOverTurnsData(1000, First + 11, 7); // last turn of the first year
    History->SetOverTurnsData(1000, First + 12, 1); // first turn of the second year
    History->SetOverTurnsData(42, First + 1, 10);
    History->SetOverTurnsData(42, First + 1, -20); // a pair falling below 1 stays
    EXPECT_EQ(History->GetOverTurnsData(1000, First), 15);
    EXPECT_EQ(History->GetOverTurnsData(42, First + 1), -10);
    EXPECT_EQ(History->GetOverTurnsData(1000, First + 1), 0);  // a slot without the UID
    EXPECT_EQ(History->GetOverTurnsData(1000, First + 2), 0);  // an empty slot
    EXPECT_EQ(History->GetOverTurnsData(1000, First + 13), 0); // past the last slot
    EXPECT_EQ(History->GetOverTurnsData(1000, First - 1), 0);  // before the first turn
    ASSERT_EQ(History->TurnSeries.size(), 13u);
    ASSERT_EQ(History->YearSeries.size(), 2u);
    EXPECT_EQ(History->YearSeries[0]->Serialize(), "1000|22|42|-10|");
    EXPECT_EQ(History->YearSeries[1]->Serialize(), "1000|1|");
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionHistoryTest, YearSlotFollowsTheCalendarTurnsPerYear) {
    const struct {
        int32_t TurnsPerYear;
        size_t YearSlots;
    } cases[] = {{0, 1}, {12, 1}, {4, 2}, {24, 1}}; // 0 counts as 12
    for (const auto& c : cases) {
        ULocalize::TurnsPerYear = c.TurnsPerYear;
        TFactionHistory history(Nation);
        history.SetOverTurnsData(1, First + 5, 2);
        EXPECT_EQ(history.YearSeries.size(), c.YearSlots) << c.TurnsPerYear;
        EXPECT_EQ(history.YearSeries.back()->GetValue(1), 2) << c.TurnsPerYear;
    }
}

TEST_F(FactionHistoryTest, TurnBeforeTheFirstTurnStoresNothing) {
    History->SetOverTurnsData(1000, First - 1, 10);
    History->EnsureCapacity(First - 1);
    EXPECT_TRUE(History->TurnSeries.empty());
    EXPECT_TRUE(History->YearSeries.empty());
    EXPECT_EQ(History->Serialize(), "NULL&NULL&NULL&NULL&");
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionHistoryTest, StoringPurgesTheSlotsOutsideTheKindsWindow) {
    const struct {
        int32_t Kind;
        int32_t LastTurn;     // values stored at every turn from the first to this one
        size_t FirstKeptTurn; // turn slots before it are empty, the others hold a list
        size_t FirstKeptYear;
    } cases[] = {
        {0, 130, 11, 0},                     // 120 turns, 100 years
        {1, 250, 227, 1},                    // 24 turns, 20 years
        {2, 250, 227, 1},  {3, 130, 130, 1}, // the current turn only, 10 years
        {-1, 130, 130, 1},
    };
    for (const auto& c : cases) {
        Nation->SetKind(c.Kind);
        TFactionHistory history(Nation);
        for (int32_t r = 0; r <= c.LastTurn; ++r)
            history.SetOverTurnsData(7, First + r, 1);
        std::vector<bool> turns(size_t(c.LastTurn) + 1, true), years(size_t(c.LastTurn / 12) + 1, true);
        std::fill(turns.begin(), turns.begin() + c.FirstKeptTurn, false);
        std::fill(years.begin(), years.begin() + c.FirstKeptYear, false);
        EXPECT_EQ(Filled(history.TurnSeries), turns) << "kind " << c.Kind;
        EXPECT_EQ(Filled(history.YearSeries), years) << "kind " << c.Kind;
        EXPECT_EQ(history.GetOverTurnsData(7, First + 5), c.FirstKeptTurn <= 5 ? 1 : 0) << "kind " << c.Kind;
        EXPECT_EQ(history.GetOverTurnsData(7, First + c.LastTurn), 1) << "kind " << c.Kind;
    }
    // A jump leaves the slots in between empty and frees the old ones.
    Nation->SetKind(0);
    History->SetOverTurnsData(1000, First, 1);
    History->SetOverTurnsData(1000, First + 5, 1);
    History->SetOverTurnsData(1000, First + 130, 1);
    EXPECT_EQ(History->TurnSeries.size(), 131u);
    EXPECT_EQ(History->GetOverTurnsData(1000, First + 5), 0);
    for (size_t slot = 0; slot <= 10; ++slot)
        EXPECT_FALSE(History->TurnSeries[slot]) << slot;
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionHistoryTest, FreeSeriesEmptiesBothSeriesAndKeepsTheTotals) {
    History->SetOverTurnsData(1, First + 30, 4);
    History->AddScoredByFamily(2, 3);
    History->FreeSeries();
    EXPECT_TRUE(History->TurnSeries.empty());
    EXPECT_TRUE(History->YearSeries.empty());
    EXPECT_EQ(History->GetScoredByFamily(2), 3);
}

// ---- Combat totals ------------------------------------------------------------------------

TEST_F(FactionHistoryTest, CombatTotalsAddByFamilyAndByFirstWordOfEachField) {
    History->AddScoredByAttribute("Cavalry 2|cavalry|Guard", 4);
    History->AddScoredByAttribute("|| |  guard elite|", 1); // fields without a word add nothing
    History->AddScoredByFamily(11, 5);
    History->AddScoredByFamily(11, 2);
    History->AddSufferedByFamily(23, 6);
    History->AddSufferedByAttribute("Artillery|Heavy", 6);
    EXPECT_EQ(History->GetScoredByAttribute("CAVALRY"), 8);
    EXPECT_EQ(History->GetScoredByAttribute("Guard"), 5);
    EXPECT_EQ(History->GetScoredByAttribute("2"), 0);
    EXPECT_EQ(History->GetScoredByAttribute("Artillery"), 0);
    EXPECT_EQ(History->GetScoredByFamily(11), 7);
    EXPECT_EQ(History->GetScoredByFamily(23), 0);
    EXPECT_EQ(History->Serialize(), "11|7|&23|6|&8|Cavalry|5|Guard|&6|Artillery|6|Heavy|&");

    History->ClearCombatTotals();
    EXPECT_EQ(History->Serialize(), "NULL&NULL&NULL&NULL&");
}

// ---- One-line form ------------------------------------------------------------------------

TEST_F(FactionHistoryTest, SavedFormOfStoredTurnsMatchesTheReadText) {
    const std::string text = "NULL&NULL&NULL&NULL&#FacHis#1000|30|&#FacHis#1000|10|&1000|20|&#FacHis#";
    History->SetOverTurnsData(1000, First, 10);
    History->SetOverTurnsData(1000, First + 1, 20);
    EXPECT_EQ(History->Serialize(), text);

    TFactionHistory read(Nation);
    EXPECT_TRUE(read.UnSerialize(text));
    EXPECT_EQ(read.YearSeries.size(), 1u);
    EXPECT_EQ(read.TurnSeries.size(), 2u);
    EXPECT_EQ(read.GetOverTurnsData(1000, First + 1), 20);
    EXPECT_EQ(read.Serialize(), text);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionHistoryTest, SavedHistoryReadsBackTotalsSlotsAndValues) {
    History->AddScoredByFamily(11, 5);
    History->AddSufferedByFamily(-3, 2);
    History->AddScoredByAttribute("Horse&Foot|Guard", 3); // "&" would split the record
    History->AddSufferedByAttribute("Line", 9);
    History->SetOverTurnsData(1000, First, 10);
    History->SetOverTurnsData(1001, First, -4);
    History->SetOverTurnsData(1000, First + 3, 1); // slots 1 and 2 stay empty
    History->SetOverTurnsData(1000, First + 14, 2);
    const std::string saved = History->Serialize();
    EXPECT_EQ(saved, "11|5|&-3|2|&3|Horse/Foot|3|Guard|&9|Line|&#FacHis#1000|11|1001|-4|&1000|2|&#FacHis#"
                     "1000|10|1001|-4|&NULL&NULL&1000|1|&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&NULL&"
                     "1000|2|&#FacHis#");
    EXPECT_EQ(History->GetScoredByAttribute("Horse&Foot"), 3); // the list itself is left as it is

    TFactionHistory read(Nation);
    EXPECT_TRUE(read.UnSerialize(saved));
    EXPECT_EQ(Filled(read.TurnSeries), Filled(History->TurnSeries));
    EXPECT_EQ(Filled(read.YearSeries), Filled(History->YearSeries));
    EXPECT_EQ(read.GetOverTurnsData(1001, First), -4);
    EXPECT_EQ(read.GetScoredByAttribute("horse/foot"), 3);
    EXPECT_EQ(read.GetScoredByFamily(11), 5);
    EXPECT_EQ(read.Serialize(), saved);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionHistoryTest, ReadingOddTextsNeverFails) {
    USettings::FullDebug = true;
    const std::string totals = "11|5|&NULL&2|Guard|&NULL&";
    const struct {
        std::string Text;
        std::string Written; // the history written again after reading
        std::vector<std::string> Log;
    } cases[] = {
        // Empty text: no slots, the totals stay.
        {"", totals, {}},
        // Fewer than four fields: the totals stay, the series are read.
        {"#FacHis#1|2|&#FacHis#1|2|&#FacHis#", totals + "#FacHis#1|2|&#FacHis#1|2|&#FacHis#", {}},
        // No turn section (no third mark): the turn series stays empty, so
        // only the totals are written.
        {"NULL&NULL&NULL&NULL&#FacHis#1|2|&#FacHis#1|2|&", "NULL&NULL&NULL&NULL&", {}},
        {"NULL&NULL&NULL&NULL&#FacHis#1|2|&", "NULL&NULL&NULL&NULL&", {}},
        // Empty sections give no slots.
        {"NULL&NULL&NULL&NULL&#FacHis##FacHis##FacHis#", "NULL&NULL&NULL&NULL&", {}},
        // A year section without slots beside a turn section with one.
        {"NULL&NULL&NULL&NULL&#FacHis##FacHis#5|6|&#FacHis#",
         "NULL&NULL&NULL&NULL&#FacHis##FacHis#5|6|&#FacHis#",
         {}},
        // An empty field is an empty slot.
        {"NULL&NULL&NULL&NULL&#FacHis#1|2|&#FacHis#&1|2|&#FacHis#",
         "NULL&NULL&NULL&NULL&#FacHis#1|2|&#FacHis#NULL&1|2|&#FacHis#",
         {}},
        // Malformed pairs: logged by the list reader, the slot keeps what was read before.
        {"1|x|&NULL&NULL&NULL&#FacHis#1|2|3|&#FacHis#4|5|6|z|&#FacHis#",
         "NULL&NULL&NULL&NULL&#FacHis#NULL&#FacHis#4|5|&#FacHis#",
         {Line(2, {"TDoubleList.UnSerialize", "Invalid string", "1|x|"}),
          Line(2, {"TDoubleList.UnSerialize", "lists are not paired, Keys count", "0", "Values count", "0"}),
          Line(2, {"TDoubleList.UnSerialize", "Invalid string", "4|5|6|z|"})}},
    };
    for (const auto& c : cases) {
        ClearLog();
        TFactionHistory history(Nation);
        history.UnSerialize(totals);
        history.SetOverTurnsData(9, First + 40, 1); // slots the reading must drop
        EXPECT_TRUE(history.UnSerialize(c.Text)) << c.Text;
        EXPECT_EQ(history.Serialize(), c.Written) << c.Text;
        EXPECT_EQ(Log(), c.Log) << c.Text;
    }
}
