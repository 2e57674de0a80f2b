// Resource entries and entry lists: effective prices, the one-line forms,
// merging and look-ups.
#include "database/DbTest.h"

#include "factions/UEcoResources.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts a bare world behind the global UGameSim::GameSim for each test, because reading an entry
// with a faction UID looks that faction up in a TFactions list.
class EcoResourcesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
    }
    void TearDown() override {
        // The global only borrows the world, so it is emptied before the owner lets the world go
        // and never points at a destroyed object.
        UGameSim::GameSim = nullptr;
        World.reset();
        DbTest::TearDown();
    }
    // Price, Premium and TurnsLeft keep their defaults; a test that needs a price sets it after
    // the entry has been handed to a list.
    static std::unique_ptr<TEcoResourceInfos> Entry(int32_t merc, int32_t quantity, int32_t area,
                                                    int32_t faction) {
        auto entry = std::make_unique<TEcoResourceInfos>();
        entry->Merc = merc;
        entry->Quantity = quantity;
        entry->AreaUID = area;
        entry->FactionUID = faction;
        return entry;
    }

    std::unique_ptr<TGameSim> World;
};

} // namespace

TEST_F(EcoResourcesTest, PremiumPricesAndWhatAFormOrACopyKeepsOfThem) {
    // Effective is what the entry bids at first, AfterRoundTrip what it bids once written and read
    // back, or copied. The two differ when the premium of a quarter changes the price a second
    // time.
    struct Case {
        int32_t Price;
        bool Premium;
        int32_t Effective, AfterRoundTrip;
    };
    const Case cases[] = {
        {1, true, 1, 1}, // 1.25 rounds to 1
        {2, true, 2, 2}, // 2.5 rounds to the even 2
        {3, true, 4, 5}, // the form holds 4, which bids 5
        {0, true, 1, 1}, // never below 1
        {3, false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Price);
        TEcoResourceInfos entry;
        entry.Price = c.Price;
        entry.Premium = c.Premium;
        EXPECT_EQ(entry.GetEffectivePrice(), c.Effective);

        TEcoResourceInfos read;
        read.FromText(entry.ToText());
        EXPECT_EQ(read.Premium, c.Premium);
        // The form carries the effective price together with the flag, not the raw price. A
        // premium 3 is 3.75, written as 4, and on reading 4 becomes 5.
        EXPECT_EQ(read.Price, c.Effective);
        EXPECT_EQ(read.GetEffectivePrice(), c.AfterRoundTrip);

        const std::unique_ptr<TEcoResourceInfos> copy = TEcoResourceInfos::CreateCopy(entry);
        EXPECT_EQ(copy->Price, c.Effective);
        EXPECT_EQ(copy->GetEffectivePrice(), c.AfterRoundTrip);
    }
}

TEST_F(EcoResourcesTest, EntryFormsWrittenAndRead) {
    TEcoResourceInfos entry;
    // The fields run merchandise, quantity, area, faction, price, premium, turns left, then three
    // fixed placeholders. The floor of 1 is for premium entries only, so the plain default price
    // stays 0.
    EXPECT_EQ(entry.ToText(), "-1|0|-1|-1|0|0|9999|PH1|PH2|PH3");
    entry.FromText("5|12|-1|-1|7|0|3|PH1|PH2|PH3");
    EXPECT_EQ(entry.ToText(), "5|12|-1|-1|7|0|3|PH1|PH2|PH3");

    struct Case {
        const char* Text;
        int32_t Merc, Quantity, Price, TurnsLeft;
        bool Premium;
    };
    const Case cases[] = {
        {"5|12|-1|-1|7|1", 5, 12, 7, 0, true},  // fewer than seven fields: 0 turns left
        {"5|x|-1|-1|7|2|4", 5, 0, 7, 4, false}, // premium only for 1; a bad number takes the default
        {"", -1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TEcoResourceInfos read;
        // An empty text gives 0 turns left, not the 9999 of a new entry: reading replaces that
        // default even when the field is absent.
        read.FromText(c.Text);
        EXPECT_EQ(read.Merc, c.Merc);
        EXPECT_EQ(read.Quantity, c.Quantity);
        EXPECT_EQ(read.Price, c.Price);
        EXPECT_EQ(read.TurnsLeft, c.TurnsLeft);
        EXPECT_EQ(read.Premium, c.Premium);
        EXPECT_EQ(read.AreaUID, -1);
        EXPECT_EQ(read.Faction, nullptr);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(EcoResourcesTest, AnEntryOfAnUnknownFactionIsCritical) {
    USettings::FullDebug = true;
    TEcoResourceInfos entry;
    entry.FromText("5|12|-1|7|3|0|9999");
    // The number read is kept although no faction answers to it, so the UID and the pointer can
    // disagree after a load.
    EXPECT_EQ(entry.FactionUID, 7);
    EXPECT_EQ(entry.Faction, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         3, {"TFactions.GetFactionByUID", "The faction of UID", "7", "was not found"})}));
}

TEST_F(EcoResourcesTest, ListFormsAndEmptyLists) {
    TEcoResources list;
    EXPECT_EQ(list.Name, "Eco Resources List");
    // An empty list writes an empty text, not the word NULL, yet the reader below takes both as
    // empty.
    EXPECT_EQ(list.Serialize(), "");
    list.Add(Entry(3, 10, -1, -1));
    list.Add(Entry(4, 2, -1, -1));
    const std::string text = list.Serialize();
    EXPECT_EQ(text, "3|10|-1|-1|0|0|9999|PH1|PH2|PH3&4|2|-1|-1|0|0|9999|PH1|PH2|PH3&");

    TEcoResources read;
    // Every entry ends with its own separator, so the two extra ones only make empty parts. These
    // are skipped; otherwise default entries would show up in the text written next.
    read.UnSerialize(text + "&&");
    EXPECT_EQ(read.Serialize(), text);
    for (const char* empty : {"NULL", "", "  NULL&", "  "}) {
        SCOPED_TRACE(empty);
        // The first pass starts with two entries in the list, which shows that reading clears it
        // even when nothing follows.
        read.UnSerialize(empty);
        EXPECT_EQ(read.Count(), 0);
        EXPECT_EQ(read.Get(0), nullptr); // nothing to answer with
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(EcoResourcesTest, MergingFindingAndBadIndexes) {
    TEcoResources list, other;
    list.Add(Entry(3, 10, 1, 0));
    other.Add(Entry(3, 5, 2, 1)); // same merchandise in another area: merged all the same
    other.Add(Entry(4, 2, 2, 1));
    // With false, quantities are joined by merchandise alone: 10 + 5 = 15 in the existing entry,
    // which keeps its own area and faction. Merchandise 4 is new and goes to the end.
    list.AddAll(other, false);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->Quantity, 15);
    EXPECT_EQ(list.Get(1)->Merc, 4);
    // With true, both entries are appended unmerged, 2 + 2 = 4. The source list still has them
    // after the first call, so merging does not use it up.
    list.AddAll(other, true);
    EXPECT_EQ(list.Count(), 4);

    // -1 matches any area or faction, and the first match wins. The given values must meet in one
    // entry: area 1 is at index 0, faction 1 at index 2, so asking for both finds nothing.
    EXPECT_EQ(list.Find(3, -1, -1), list.Get(0));
    EXPECT_EQ(list.Find(3, 2, -1), list.Get(2));
    EXPECT_EQ(list.Find(3, -1, 1), list.Get(2));
    EXPECT_EQ(list.Find(3, 1, 1), nullptr);

    USettings::FullDebug = true;
    // A bad index is answered with the first entry, so a caller gets no null from a filled list.
    // The message names the last valid index, 3, not the count.
    EXPECT_EQ(list.Get(4), list.Get(0));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(
                  3, {"TEcoResources.Get", "EcoResources Index out of range (Index/MaxIndex):", "4", "3"})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(EcoResourcesTest, LowestEffectivePriceOfAMerchandise) {
    TEcoResources list;
    // With no offer the result is the largest integer, so a comparison with a real price still
    // works.
    EXPECT_EQ(UEconomy::GetMinPrice(3, list), INT32_MAX);
    list.Add(Entry(3, 1, -1, -1));
    list.Get(0)->Price = 9;
    list.Add(Entry(3, 1, -1, -1));
    list.Get(1)->Price = 7;
    list.Get(1)->Premium = true; // bids 9
    list.Add(Entry(4, 1, -1, -1));
    // Cheaper than the others, but of another merchandise, so it must not count. The premium 7 is
    // 8.75, rounded to 9, and ties with the plain 9.
    list.Get(2)->Price = 2;
    EXPECT_EQ(UEconomy::GetMinPrice(3, list), 9);
    list.Get(0)->Price = 8;
    EXPECT_EQ(UEconomy::GetMinPrice(3, list), 8);
}
