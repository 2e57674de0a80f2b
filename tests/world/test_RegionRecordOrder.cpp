// A faction's region records stay in UID order whatever order they are
// created or added in, so that a search by UID finds every one of them.
#include "core/UGlobProc.h"
#include "database/BundledMapTest.h"
#include "database/URegionDefs.h"
#include "world/UMap.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

std::vector<int32_t> UIDs(const TListRegions& list) {
    std::vector<int32_t> uids;
    for (int32_t i = 0; i < list.Count(); ++i) uids.push_back(list.Get(i)->UID);
    return uids;
}

// Records made without a map: no definition is asked for.
class RegionRecordOrder : public ::testing::Test {
protected:
    void SetUp() override { URegionDefs::RegionDefs = nullptr; }
    void TearDown() override { URegionDefs::RegionDefs = Saved; }
    TRegionDefs* Saved = URegionDefs::RegionDefs;
};

} // namespace

TEST_F(RegionRecordOrder, RecordsComeInUIDOrderAndEachIsFoundAgain) {
    TListRegions list(nullptr);
    for (const int32_t uid : {7, 2, 9, 0, 5, 8})
        ASSERT_NE(list.Fetch(uid, true), nullptr) << uid;
    EXPECT_EQ(UIDs(list), (std::vector<int32_t>{0, 2, 5, 7, 8, 9}));
    // A record asked for again is the one already there.
    const TRegion* five = list.Fetch(5, false);
    EXPECT_EQ(list.Fetch(5, true), five);
    EXPECT_EQ(list.Count(), 6);
    list.AddRegion(std::make_unique<TRegion>(1, &list));
    list.AddRegion(std::make_unique<TRegion>(12, &list));
    EXPECT_EQ(UIDs(list), (std::vector<int32_t>{0, 1, 2, 5, 7, 8, 9, 12}));
    for (const int32_t uid : {0, 1, 2, 5, 7, 8, 9, 12}) EXPECT_NE(list.Fetch(uid, false), nullptr) << uid;
    EXPECT_EQ(list.Fetch(3, false), nullptr);
}

TEST_F(RegionRecordOrder, ARecordWithAUIDAlreadyListedGoesAfterTheOthersOfThatUID) {
    TListRegions list(nullptr);
    list.AddRegion(std::make_unique<TRegion>(4, &list));
    list.AddRegion(std::make_unique<TRegion>(2, &list));
    TRegion* first = list.Fetch(4, false);
    auto second = std::make_unique<TRegion>(4, &list);
    TRegion* added = second.get();
    list.AddRegion(std::move(second));
    list.AddRegion(std::make_unique<TRegion>(3, &list));
    ASSERT_EQ(UIDs(list), (std::vector<int32_t>{2, 3, 4, 4}));
    EXPECT_EQ(list.Get(2), first);
    EXPECT_EQ(list.Get(3), added);
}

// Many look-ups of an unchanged list, then a change of every kind: after
// each change a look-up of every UID (Fetch without creation and Find) finds
// what the binary search over the list finds, the record itself or nothing.
TEST_F(RegionRecordOrder, LookUpsAfterEveryKindOfChangeFindWhatTheSearchFinds) {
    TListRegions list(nullptr);
    for (int32_t uid = 0; uid < 40; uid += 2) list.Fetch(uid, true);
    const auto agrees = [&list](const char* change) {
        // Enough look-ups between changes for a kept index to be used.
        for (int32_t round = 0; round < 3; ++round)
            for (int32_t uid = -2; uid < 50; ++uid) {
                const int32_t index = UGlobProc::FastFind(list, uid);
                const TRegion* found = index < 0 ? nullptr : list.Get(index);
                // The kept index answers for a record only with the one the
                // search finds.
                if (const TRegion* indexed = list.IndexedRecord(uid)) {
                    EXPECT_EQ(indexed, found) << change << ", UID " << uid;
                }
                EXPECT_EQ(list.Fetch(uid, false), found) << change << ", UID " << uid;
                // The look-up without Fetch's frame finds the same.
                EXPECT_EQ(list.Find(uid), found) << change << ", UID " << uid;
                // The kept index tells of no record only where there is none.
                if (list.IndexHoldsNone(uid)) {
                    EXPECT_EQ(found, nullptr) << change << ", UID " << uid;
                }
            }
    };
    agrees("unchanged");
    EXPECT_EQ(list.IndexedRecord(8), list.Fetch(8, false));
    // An unchanged list looked up often tells of a missing record by its index.
    EXPECT_TRUE(list.IndexHoldsNone(9));
    EXPECT_TRUE(list.IndexHoldsNone(-1));
    EXPECT_FALSE(list.IndexHoldsNone(8));
    list.AddRegion(std::make_unique<TRegion>(41, &list));
    agrees("record added");
    list.RemoveRegion(list.Fetch(10, false));
    agrees("record removed");
    list.AddRegion(std::make_unique<TRegion>(10, &list));
    agrees("removed record's UID added again");
    list.AddRegion(std::make_unique<TRegion>(48, &list));
    agrees("record added past the last UID");
    list.AddRegion(std::make_unique<TRegion>(100000, &list));
    agrees("record added far past the last UID");
    list.RemoveRegion(list.Fetch(100000, false));
    agrees("far record removed");
    list.Delete(0);
    agrees("record deleted");
    std::unique_ptr<TRegion> taken = list.Extract(3);
    agrees("record taken out");
    list.Insert(list.Count(), std::move(taken));
    agrees("record put back at the end");
    list.Sort(UGlobProc::CompareUID);
    agrees("sorted again");
    list.Add(std::make_unique<TRegion>(45, &list));
    agrees("record appended");
    list.Exchange(0, 1);
    agrees("records exchanged");
    list.AddRegion(std::make_unique<TRegion>(20, &list));
    agrees("UID listed twice");
    list.Clear();
    agrees("list cleared");
    list.Fetch(7, true);
    agrees("record made after clearing");
}

namespace {

// The bundled module's map, for the links between its regions.
class NeighbourRecords : public BundledMapFixture {};

} // namespace

// The neighbour records are made at once: the list holds what fetching the
// linked regions of every record that is not empty, one after the other,
// gives, in the same order and with each record made once.
TEST_F(NeighbourRecords, AreTheRecordsTheFetchesOfEveryLinkMake) {
    TListRegions made(nullptr), fetched(nullptr);
    // Records of the faction: two held (control) and one empty, whose links
    // bring in no record.
    for (TListRegions* list : {&made, &fetched})
        for (const int32_t uid : {31, 7, 14, 40}) {
            TRegion* region = list->Fetch(uid, true);
            ASSERT_NE(region, nullptr) << uid;
            region->SetControl(uid == 14 ? 0 : 60);
        }
    made.CreateNeighbourRecords();
    std::vector<int32_t> links;
    for (int32_t i = 0; i < fetched.Count(); ++i) {
        const TRegion* region = fetched.Get(i);
        if (region->IsEmpty()) continue;
        for (int32_t l = 0; l < region->GetDef()->Links.Count(); ++l)
            links.push_back(region->GetDef()->Links.Get(l)->RegionID);
    }
    for (const int32_t uid : links) fetched.Fetch(uid, true);
    ASSERT_GT(fetched.Count(), 4);
    EXPECT_EQ(UIDs(made), UIDs(fetched));
    for (int32_t i = 0; i < made.Count(); ++i) {
        const TRegion* region = made.Get(i);
        EXPECT_EQ(region->Name, fetched.Get(i)->Name);
        EXPECT_EQ(region->List, &made);
        EXPECT_EQ(made.Fetch(region->UID, false), region);
    }
}

// A second round after records were made or changed: a record that was
// empty and now is held, and one made since, get their neighbours; records
// whose neighbours are all there bring in nothing. The list holds what the
// fetches of every link of every record that is not empty give, round after
// round (records made in a round may themselves count as not empty).
TEST_F(NeighbourRecords, ALaterRoundTakesTheRecordsMadeOrHeldSince) {
    TListRegions made(nullptr), fetched(nullptr);
    const auto fetchEveryLink = [](TListRegions& list) {
        std::vector<int32_t> links;
        for (int32_t i = 0; i < list.Count(); ++i) {
            const TRegion* region = list.Get(i);
            if (region->IsEmpty()) continue;
            for (int32_t l = 0; l < region->GetDef()->Links.Count(); ++l)
                links.push_back(region->GetDef()->Links.Get(l)->RegionID);
        }
        for (const int32_t uid : links) list.Fetch(uid, true);
    };
    const auto control = [&](int32_t uid, int32_t value) {
        for (TListRegions* list : {&made, &fetched}) {
            TRegion* region = list->Fetch(uid, true);
            ASSERT_NE(region, nullptr) << uid;
            region->SetControl(value);
        }
    };
    const auto round = [&](const char* what) {
        made.CreateNeighbourRecords();
        fetchEveryLink(fetched);
        EXPECT_EQ(UIDs(made), UIDs(fetched)) << what;
    };
    control(31, 60);
    control(14, 0);
    round("first round");
    round("second round");
    // The empty record is held now; a new record is made with control; a
    // neighbour record made in the first round is held.
    control(14, 40);
    control(40, 70);
    const TRegionDef* def = made.Fetch(31, false)->GetDef();
    ASSERT_GT(def->Links.Count(), 0);
    control(def->Links.Get(0)->RegionID, 10);
    round("records held since");
    round("another round");
    for (int32_t i = 0; i < made.Count(); ++i) EXPECT_EQ(made.Fetch(made.Get(i)->UID, false), made.Get(i));
}

// The records of many regions fetched at once are the records Fetch gives
// one after the other: those held come back as they are, the others are
// made, the list stays in UID order and each is found again. Asked in
// another order, or of a list that holds a UID twice, the records
// are fetched one by one, so the answer is still Fetch's.
TEST_F(NeighbourRecords, FetchedAtOnceAreTheRecordsOfOneFetchEach) {
    const int32_t count = URegionDefs::RegionDefs->Count();
    ASSERT_GT(count, 40);
    struct Case {
        const char* Name;
        std::vector<int32_t> Held, Asked;
    };
    std::vector<int32_t> all, reversed;
    for (int32_t uid = 0; uid < count; ++uid) all.push_back(uid);
    reversed.assign(all.rbegin(), all.rend());
    const Case cases[] = {
        {"every region, a few held", {31, 7, 14, 40}, all},
        {"some regions, none held", {}, {3, 9, 10, 11, 38}},
        {"in reverse order", {31, 7}, reversed},
        {"a UID held twice", {7, 7, 12}, {6, 7, 8, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TListRegions atOnce(nullptr), oneByOne(nullptr);
        for (TListRegions* list : {&atOnce, &oneByOne})
            for (const int32_t uid : c.Held) list->AddRegion(std::make_unique<TRegion>(uid, list));
        // The records held before, by UID (of a UID held once).
        std::map<int32_t, TRegion*> held;
        for (int32_t i = 0; i < atOnce.Count(); ++i)
            if (std::count(c.Held.begin(), c.Held.end(), atOnce.Get(i)->UID) == 1)
                held[atOnce.Get(i)->UID] = atOnce.Get(i);
        std::vector<TRegion*> expected;
        for (const int32_t uid : c.Asked) expected.push_back(oneByOne.Fetch(uid, true));
        const std::vector<TRegion*> records = atOnce.FetchAll(c.Asked);
        ASSERT_EQ(records.size(), c.Asked.size());
        EXPECT_EQ(UIDs(atOnce), UIDs(oneByOne));
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_NE(records[i], nullptr) << c.Asked[i];
            EXPECT_EQ(records[i]->UID, c.Asked[i]);
            EXPECT_EQ(records[i]->Name, expected[i]->Name);
            EXPECT_EQ(records[i]->List, &atOnce);
            // The same record of the list as Fetch gave, also of a UID held
            // twice.
            EXPECT_EQ(atOnce.IndexOf(records[i]), oneByOne.IndexOf(expected[i]));
            if (std::count(c.Held.begin(), c.Held.end(), c.Asked[i]) < 2) {
                EXPECT_EQ(atOnce.Fetch(c.Asked[i], false), records[i]);
            }
            if (const auto at = held.find(c.Asked[i]); at != held.end()) {
                EXPECT_EQ(records[i], at->second);
            }
        }
    }
}
