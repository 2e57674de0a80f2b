#include "LogLines.h"

#include "core/UGlobClasses.h"
#include "core/UGlobProc.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class UIDTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger(Dir.File("main.txt"));
        UGlobProc::ResetGameUIDs();
        UGlobProc::SystemUIDCounter = UGlobProc::FirstSystemUID;
        UGlobProc::GameUIDFrozen = false;
    }
    void TearDown() override {
        ResetLogger();
        UGlobProc::ResetGameUIDs();
        UGlobProc::SystemUIDCounter = UGlobProc::FirstSystemUID;
        UGlobProc::GameUIDFrozen = false;
        USettings::FullDebug = SavedFullDebug;
    }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
    bool SavedFullDebug = USettings::FullDebug;
};

std::unique_ptr<TUIDObject> Item(int32_t uid, const std::string& name = "") {
    auto item = std::make_unique<TUIDObject>();
    item->UID = uid;
    item->Name = name;
    return item;
}

} // namespace

TEST_F(UIDTest, NewGameUIDsCountUpAndLoadedUIDsPushTheCounterPastThemselves) {
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 1000001);
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 1000002);
    EXPECT_EQ(UGlobProc::MakeGameUID(2000000, false), 2000000);
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 2000001);
    // A loaded UID equal to the counter moves it too.
    EXPECT_EQ(UGlobProc::MakeGameUID(2000002, true), 2000002);
    EXPECT_EQ(UGlobProc::GameUIDCounter, 2000003);
    // Without check a lower UID is kept and leaves the counter; so do "no UID"
    // and other negative values.
    EXPECT_EQ(UGlobProc::MakeGameUID(5, false), 5);
    EXPECT_EQ(UGlobProc::MakeGameUID(-1, true), -1);
    EXPECT_EQ(UGlobProc::MakeGameUID(-7, true), -7);
    EXPECT_EQ(UGlobProc::GameUIDCounter, 2000003);
    UGlobProc::ResetGameUIDs();
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 1000001);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UIDTest, ReusedUIDWithCheckIsCriticalAndGetsAFreshOne) {
    USettings::FullDebug = false;
    UProfiler::LogStopOnCritical = true; // what FullDebug off means for the logger
    EXPECT_EQ(UGlobProc::MakeGameUID(5, true), 1000001);
    EXPECT_EQ(UGlobProc::GameUIDCounter, 1000002);
    // The logger's own reaction (the message it shows) may follow the entry.
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], LogLines::Expected(3, {"UGlobProc",
                                             "Make Game UID, the UID is lower than the current usable UID:",
                                             "5", "cuUID", "1000001"}));
    EXPECT_TRUE(UPlatApp::TerminateRequested());
}

TEST_F(UIDTest, FrozenCounterKeepsEveryUIDAsGiven) {
    UGlobProc::GameUIDFrozen = true;
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), -2);
    EXPECT_EQ(UGlobProc::MakeGameUID(3000000, false), 3000000);
    EXPECT_EQ(UGlobProc::MakeGameUID(5, true), 5);
    EXPECT_EQ(UGlobProc::GameUIDCounter, 1000001);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UIDTest, ExhaustionWarnings) {
    UGlobProc::GameUIDCounter = 2147482646;
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 2147482646);
    EXPECT_EQ(UGlobProc::MakeGameUID(-2, false), 2147482647);
    UGlobProc::SystemUIDCounter = 998999;
    EXPECT_EQ(UGlobProc::MakeSystemUID(-2), 998999);
    EXPECT_EQ(UGlobProc::MakeSystemUID(-2), 999000);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  LogLines::Expected(1, {"UGlobProc", "Make Game UID will stall within minutes!"}),
                  LogLines::Expected(1, {"UGlobProc", "Make System UID is coming within higher limit!"})}));
}

TEST_F(UIDTest, SystemUIDs) {
    EXPECT_EQ(UGlobProc::MakeSystemUID(-2), 500001);
    EXPECT_EQ(UGlobProc::MakeSystemUID(-2), 500002);
    EXPECT_EQ(UGlobProc::MakeSystemUID(42), 42);
    EXPECT_EQ(UGlobProc::MakeSystemUID(-1), -1);
    EXPECT_EQ(UGlobProc::SystemUIDCounter, 500003);
    EXPECT_EQ(UGlobProc::GameUIDCounter, 1000001);
}

TEST_F(UIDTest, FastFindOnAListSortedByUID) {
    TUIDObjectList list;
    EXPECT_EQ(UGlobProc::FastFind(list, 10), -1);
    for (int32_t uid : {40, 10, 50, 30, 20})
        list.Add(Item(uid));
    list.Sort(UGlobProc::CompareUID);
    const struct {
        int32_t Uid, Index;
    } cases[] = {{10, 0}, {20, 1}, {30, 2}, {40, 3}, {50, 4}, {25, -1}, {5, -1}, {60, -1}, {45, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(UGlobProc::FastFind(list, c.Uid), c.Index) << c.Uid;

    // Lists of any identified kind, of any length, odd or even.
    struct TNamed : TUIDObject {};
    TObjectList<TNamed> named;
    for (int32_t uid = 0; uid < 8; ++uid) {
        auto item = std::make_unique<TNamed>();
        item->UID = uid * 3;
        named.Add(std::move(item));
    }
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(UGlobProc::FastFind(named, i * 3), i);
        EXPECT_EQ(UGlobProc::FastFind(named, i * 3 + 1), -1);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(UIDTest, SortByUIDKeepsTheOrderOfEqualUIDs) {
    TUIDObjectList list;
    list.Add(Item(2, "b1"));
    list.Add(Item(1, "a"));
    list.Add(Item(2, "b2"));
    list.Sort(UGlobProc::CompareUID);
    EXPECT_EQ(list.Get(0)->Name, "a");
    EXPECT_EQ(list.Get(1)->Name, "b1");
    EXPECT_EQ(list.Get(2)->Name, "b2");
}

TEST_F(UIDTest, IsRedundantReportsTheFirstMatch) {
    TUIDObjectList list;
    EXPECT_FALSE(list.IsRedundant(7));
    list.Add(Item(7));
    list.Add(Item(3));
    list.Add(Item(7));
    EXPECT_FALSE(list.IsRedundant(8));
    EXPECT_TRUE(list.IsRedundant(7));
    EXPECT_EQ(Log(),
              std::vector<std::string>{LogLines::Expected(0, {"TUIDObjectList.IsRedundant on UID", "7"})});
}

TEST_F(UIDTest, ObjectListsOwnTheirItemsAndRaiseOnBadIndexes) {
    static int alive = 0;
    struct TCounted : TUIDObject {
        TCounted() { ++alive; }
        ~TCounted() override { --alive; }
    };
    {
        TUIDObjectList list;
        for (int i = 0; i < 3; ++i)
            list.Add(std::make_unique<TCounted>());
        EXPECT_EQ(list.Add(nullptr), -1);
        EXPECT_EQ(list.Count(), 3);
        list.Delete(1);
        EXPECT_EQ(alive, 2);
        std::unique_ptr<TUIDObject> kept = list.Extract(0);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_THROW(list.Get(1), EListError);
        EXPECT_THROW(list.Get(-1), EListError);
        EXPECT_THROW(list.Delete(1), EListError);
    }
    EXPECT_EQ(alive, 0);
    try {
        TListGen().Get(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
}

TEST(RegionLinks, AddAndFind) {
    TRegionLinks links;
    EXPECT_EQ(links.FindLink(12), nullptr);
    EXPECT_EQ(links.AddLink(12), 0);
    EXPECT_EQ(links.AddLink(9), 1);
    EXPECT_EQ(links.AddLink(12), 2); // the map checks for distinct regions itself
    ASSERT_NE(links.FindLink(12), nullptr);
    EXPECT_EQ(links.FindLink(12), links.Get(0));
    EXPECT_EQ(links.Get(2)->LinkTerrain, -1);
    EXPECT_EQ(links.Get(1)->RegionID, 9);
    EXPECT_EQ(links.Get(1)->Data.Count(), 0);
    // Cleared and filled again, the list finds only the new links.
    links.Clear();
    EXPECT_EQ(links.FindLink(12), nullptr);
    EXPECT_EQ(links.FindLink(9), nullptr);
    for (const int32_t region : {4, 9, 4}) links.AddLink(region);
    EXPECT_EQ(links.FindLink(4), links.Get(0));
    EXPECT_EQ(links.FindLink(9), links.Get(1));
    EXPECT_EQ(links.FindLink(12), nullptr);
}

TEST(ListGen, AddItemSizesTheArrays) {
    TListGen list;
    EXPECT_EQ(list.AddItem(3, 1, 0, 0), 0);
    EXPECT_EQ(list.AddItem(0, 0, 2, 1), 1);
    const TClassGen& first = *list.Get(0);
    EXPECT_EQ(first.Texts, std::vector<std::string>(3));
    EXPECT_EQ(first.Integers, std::vector<int32_t>{0});
    EXPECT_TRUE(first.Int64s.empty());
    EXPECT_TRUE(first.Objects.empty());
    const TClassGen& second = *list.Get(1);
    EXPECT_EQ(second.Int64s, (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(second.Objects, std::vector<TObject*>{nullptr});
}
