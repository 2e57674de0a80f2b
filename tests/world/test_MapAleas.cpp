// The list of map hazards in play: its saved value, the pieces that do not
// read, the look-ups by area and type, and the owner and index checks.
#include "database/DbTest.h"

#include "turn/UGameSim.h"
#include "world/UMapAleas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a TMapAleas list on a bare TGameSim, without regions or stacks, and checks both its
// answers and its log lines. UnSerialize cuts the saved text into pieces at the \xA7 byte and
// makes one hazard of each piece that reads; Serialize writes the pieces back in list order, or
// NULL for an empty list. Add hands the hazard over to the list, and the look-ups return pointers
// into it.
class MapAleasTest : public DbTest {
protected:
    std::string WriteOf(const TMapAleas& list) const {
        // Starts with other text, so the comparison fails if Serialize adds to the string or
        // leaves it alone.
        std::string text = "old";
        list.Serialize(text);
        return text;
    }

    TGameSim World;
};

// Ten fields, each closed by a bar: the area, the type, 1 for active, then seven placeholders.
const std::string Hazard37 = "3|7|1|MAPlaceholder1|MAPlaceholder2|MAPlaceholder3|MAPlaceholder4|MAPlaceholder5|"
                             "MAPlaceholder6|MAPlaceholder7|";
// A negative area and a type of 0 are real values and must survive the round trip; -1 is what
// marks either as not set.
const std::string HazardAll0 = "-5|0|0|MAPlaceholder1|MAPlaceholder2|MAPlaceholder3|MAPlaceholder4|MAPlaceholder5|"
                               "MAPlaceholder6|MAPlaceholder7|";

} // namespace

TEST_F(MapAleasTest, TheSavedValueReadsAndWritesBack) {
    // The separator closes every piece, the last one included.
    const std::string two = Hazard37 + "\xA7" + HazardAll0 + "\xA7";
    for (const std::string& text : {std::string("NULL"), Hazard37 + "\xA7", two}) {
        SCOPED_TRACE(text);
        TMapAleas list(&World);
        list.UnSerialize(text);
        EXPECT_EQ(WriteOf(list), text);
    }
    TMapAleas list(&World);
    list.UnSerialize(two);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->AreaUID, 3);
    EXPECT_EQ(list.Get(0)->TypeUID, 7);
    EXPECT_TRUE(list.Get(0)->Active);
    EXPECT_EQ(list.Get(1)->AreaUID, -5);
    EXPECT_FALSE(list.Get(1)->Active);
    // Reading replaces what the list held.
    list.UnSerialize("NULL");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(MapAleasTest, PiecesOfAnotherFieldCountAreDroppedAndLogged) {
    const std::string nine = "1|2|1|MAPlaceholder1|MAPlaceholder2|MAPlaceholder3|MAPlaceholder4|MAPlaceholder5|"
                             "MAPlaceholder6|";
    const std::string eleven = Hazard37 + "extra|";
    TMapAleas list(&World);
    // The empty piece between the two separators is dropped without a log line; only the pieces of
    // nine and eleven fields are reported.
    list.UnSerialize(nine + "\xA7\xA7" + Hazard37 + "\xA7" + eleven + "\xA7");
    EXPECT_EQ(WriteOf(list), Hazard37 + "\xA7");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TMapAlea.UnSerialize", "Expected count is", "10", "found", "9", "in", nine}),
                         Line(0, {"TMapAlea.UnSerialize", "Expected count is", "10", "found", "11", "in", eleven}),
                     }));
}

TEST_F(MapAleasTest, HazardsWithoutAreaOrTypeAreNotSaved) {
    TMapAleas list(&World);
    list.Add(std::make_unique<TMapAlea>(&list, true, -1, 4));
    list.Add(std::make_unique<TMapAlea>(&list, false, 3, 7));
    list.Add(std::make_unique<TMapAlea>(&list, false, 2, -1));
    // Turns the third field from 0 to 1, which makes the piece equal to Hazard37. The hazards on
    // either side are skipped, and each logs the first thing it lacks.
    list.Get(1)->SetActive(true);
    EXPECT_EQ(WriteOf(list), Hazard37 + "\xA7");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(0, {"TMapAlea.Serialize", "AreaUID is not initialized."}),
                                               Line(0, {"TMapAlea.Serialize", "TypeUID is not initialized."})}));
}

TEST_F(MapAleasTest, HazardsAreFoundAndRemovedByAreaAndType) {
    TMapAleas list(&World);
    EXPECT_EQ(list.Add(std::make_unique<TMapAlea>(&list, false, 3, 7)), 0);
    EXPECT_EQ(list.Add(std::make_unique<TMapAlea>(&list, true, 3, 8)), 1);
    // A second hazard of the same area and type is accepted. It is active and the first is not, so
    // the test can tell later which of the two was removed.
    EXPECT_EQ(list.Add(std::make_unique<TMapAlea>(&list, true, 3, 7)), 2);
    EXPECT_EQ(list.Find(3, 7), list.Get(0));
    EXPECT_TRUE(list.Exists(3, 8));
    EXPECT_FALSE(list.Exists(7, 3));
    EXPECT_EQ(list.Find(4, 7), nullptr);

    EXPECT_TRUE(list.Remove(3, 7));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Find(3, 7)->Active); // the second of the pair is left
    EXPECT_TRUE(list.Remove(3, 7));
    // Each call removes one hazard at most, and with both of the pair gone it reports false.
    EXPECT_FALSE(list.Remove(3, 7));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(MapAleasTest, OwnerAndIndexFaultsAreCritical) {
    USettings::FullDebug = true;
    TObject stranger;
    // An owner of another class is treated like a null one: the fault is logged, Owner stays null
    // and the list is still constructed.
    TMapAleas strange(&stranger);
    EXPECT_EQ(strange.Owner, nullptr);
    TMapAleas none(nullptr);
    const std::string ownerLine = Line(3, {"TMapAleas.Create", "Owner is not TGameSim"});
    EXPECT_EQ(Log(), (std::vector<std::string>{ownerLine, ownerLine}));

    ClearLog();
    TMapAleas list(&World);
    EXPECT_EQ(list.Owner, &World);
    // An empty list has nothing to fall back on, so the result is null and the highest index is
    // logged as -1.
    EXPECT_EQ(list.Get(0), nullptr);
    list.Add(std::make_unique<TMapAlea>(&list, false, 3, 7));
    list.Add(std::make_unique<TMapAlea>(&list, false, 4, 7));
    // Once the list holds something, an index outside it is logged and answered with the first
    // hazard, which is why the result for -1 can be read directly.
    EXPECT_EQ(list.Get(2), list.Get(0));
    EXPECT_EQ(list.Get(-1)->AreaUID, 3);
    const auto outOfRange = [](const char* index, const char* max) {
        return Line(3, {"TMapAleas.Get", "MapAleas Index out of range (Index/MaxIndex):", index, max});
    };
    EXPECT_EQ(Log(), (std::vector<std::string>{outOfRange("0", "-1"), outOfRange("2", "1"), outOfRange("-1", "1")}));
}
