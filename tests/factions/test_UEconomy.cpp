// The economy's conversions between asset records and value lists keyed by
// merchandise index.
#include "core/UGlobTypes.h"
#include "database/UMerchandise.h"
#include "factions/UEconomy.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace UMerchandise;

// A module whose merchandise index of each asset entry is 100 + the entry,
// but for the entries given as missing.
class EconomyTest : public ::testing::Test {
protected:
    // The table is global, so each test fills it anew. The offset of 100 keeps merchandise indexes
    // apart from asset numbers, and a mix-up of the two shows in the keys.
    void SetUp() override {
        for (int32_t entry = 0; entry < AssetTagCount; ++entry) AssetMercIndex[size_t(entry)] = 100 + entry;
    }
    // -1 marks an asset without merchandise; without this the invented indexes would stay for
    // tests that run later.
    void TearDown() override { AssetMercIndex.fill(-1); }

    // Keeps the order of the list, so the comparisons below check the sequence of the pairs as
    // well as their amounts.
    static std::vector<std::pair<int32_t, int32_t>> Pairs(const TDoubleList& list) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int32_t i = 0; i < list.GetCount(); ++i) pairs.emplace_back(list.Keys.GetValue(i), list.Values.GetValue(i));
        return pairs;
    }
};

} // namespace

TEST_F(EconomyTest, EveryFieldWithAMerchandiseGoesUnderItsIndexInFieldOrder) {
    TAssetRec assets;
    // Each amount is one more than its field number. None is 0, which would add no pair, and each
    // pair can be traced back to its field: 19 under rail comes from field 18.
    for (int32_t field = 0; field < AssetCount; ++field) assets[field] = field + 1;
    TDoubleList list;
    UEconomy::AssetsToList(assets, list, false);
    // Supply, ammunition, power and the spare fields have no merchandise.
    const std::vector<std::pair<int32_t, int32_t>> expected{
        {100 + mercMoney, 1},     {100 + mercCapital, 2},  {100 + mercSteel, 3},     {100 + mercCoal, 4},
        {100 + mercMfg, 5},       {100 + mercMineral, 6},  {100 + mercRare, 7},      {100 + mercOil, 8},
        {100 + mercInflation, 9}, {100 + mercDiplomat, 10}, {100 + mercMorale, 11},  {100 + mercVP, 12},
        {100 + mercConscript, 13}, {100 + mercOfficer, 14}, {100 + mercWSU, 15},     {100 + mercRail, 19},
        {100 + mercTrspt, 20},    {100 + mercDay, 21},     {100 + mercEP, 22},       {100 + mercFE, 23}};
    EXPECT_EQ(Pairs(list), expected);

    // Back to a record: the fields without merchandise stay 0.
    TAssetRec back;
    // A leftover in a field that no pair can fill; it must read 0 afterwards, so the record is
    // cleared as a whole and not just overwritten where a pair exists.
    back[astSupply] = 99;
    UEconomy::ListToAssets(list, back);
    for (int32_t field = 0; field < AssetCount; ++field) {
        const bool carried = field != astSupply && field != astAmmo && field != astPower && field < astSpare1;
        EXPECT_EQ(back[field], carried ? field + 1 : 0) << field;
    }
}

TEST_F(EconomyTest, AmountsAccumulateAndSmallTotalsLeaveTheList) {
    // Before and After are whole lists, so a pair that should have been left alone is checked too.
    // Money and Coal are the only fields set, the others stay 0.
    struct Case {
        const char* What;
        std::vector<std::pair<int32_t, int32_t>> Before;
        int32_t Money, Coal;
        bool Clear;
        std::vector<std::pair<int32_t, int32_t>> After;
    };
    const int32_t money = 100 + mercMoney, coal = 100 + mercCoal;
    const Case cases[] = {
        {"added to a present pair", {{money, 5}}, 3, 0, false, {{money, 8}}},
        {"a negative amount lowers it", {{money, 5}}, -3, 0, false, {{money, 2}}},
        {"below 1 removes the pair", {{money, 5}, {coal, 1}}, -5, 0, false, {{coal, 1}}},
        {"a new key below 1 is not added", {}, -4, 0, false, {}},
        {"0 adds nothing", {{7, 7}}, 0, 0, false, {{7, 7}}},
        {"cleared first", {{7, 7}}, 2, 4, true, {{money, 2}, {coal, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TDoubleList list;
        for (const auto& [key, value] : c.Before) list.Add(key, value);
        TAssetRec assets;
        assets[astMoney] = c.Money;
        assets[astCoal] = c.Coal;
        // The amounts are added to what the list holds, and a total below 1 takes its pair out: 5
        // - 3 leaves 2, while 5 - 5 leaves no pair. Coal at 0 is not touched. Only Clear removes
        // key 7, which belongs to no asset here.
        UEconomy::AssetsToList(assets, list, c.Clear);
        EXPECT_EQ(Pairs(list), c.After);
    }
}

TEST_F(EconomyTest, OneMerchandiseForTwoAssetsAndMissingMerchandise) {
    // Coal also carries the steel; no merchandise carries the oil.
    AssetMercIndex[mercSteel] = AssetMercIndex[mercCoal];
    // The 9 oil below must vanish without a pair under the key -1.
    AssetMercIndex[mercOil] = -1;
    TAssetRec assets;
    assets[astSteel] = 2;
    assets[astCoal] = 3;
    assets[astOil] = 9;
    TDoubleList list;
    UEconomy::AssetsToList(assets, list, true);
    // Two fields with one index share one pair, 2 + 3 = 5.
    EXPECT_EQ(Pairs(list), (std::vector<std::pair<int32_t, int32_t>>{{100 + mercCoal, 5}}));

    TAssetRec back;
    UEconomy::ListToAssets(list, back);
    // The way back cannot split a shared pair, so each of the two fields takes the full 5. A round
    // trip is exact only while every asset has its own merchandise.
    EXPECT_EQ(back[astSteel], 5);
    EXPECT_EQ(back[astCoal], 5);
    EXPECT_EQ(back[astOil], 0);
}

TEST_F(EconomyTest, ListToAssetsTakesTheLastPairOfAKeyAndIgnoresOtherKeys) {
    TDoubleList list;
    list.Add(100 + mercMoney, 4);
    list.Add(-1, 6);   // the index of a missing merchandise is no asset's
    list.Add(55, 8);   // a merchandise that carries no asset
    // The second money pair replaces the 4 with 7; the amounts are not summed to 11.
    list.Add(100 + mercMoney, 7);
    list.Add(100 + mercDay, 30);
    TAssetRec assets;
    assets[astCapital] = 12; // cleared first
    UEconomy::ListToAssets(list, assets);
    TAssetRec expected;
    expected[astMoney] = 7;
    expected[astDays] = 30;
    // Comparing whole records also proves that the 6 and the 8 landed in no field.
    EXPECT_EQ(assets, expected);
}

TEST_F(EconomyTest, CoveringAndPayingACostFromAList) {
    const int32_t money = 100 + mercMoney, coal = 100 + mercCoal, vp = 100 + mercVP, fe = 100 + mercFE;
    TDoubleList stocks;
    stocks.Add(money, 10);
    stocks.Add(coal, 5);
    stocks.Add(vp, 1);

    // Inflation, victory points, foreign entry and days are never short.
    TAssetRec free;
    free[astPriceVar] = 50;
    free[astVP] = 50;
    free[astForeignEntry] = 50;
    free[astDays] = 50;
    // The list holds one victory point and no pair at all for the other three, yet 50 of each is
    // accepted.
    EXPECT_TRUE(UEconomy::CanCoverAssets(stocks, free, 100));

    TAssetRec cost;
    cost[astMoney] = 5;
    cost[astCoal] = 3;
    EXPECT_TRUE(UEconomy::CanCoverAssets(stocks, cost, 100));
    EXPECT_TRUE(UEconomy::CanCoverAssets(stocks, cost, 60));  // 6 and 3 available
    // At 50 percent the money still suffices, 5 for 5, so a single short field is enough to refuse
    // the cost.
    EXPECT_FALSE(UEconomy::CanCoverAssets(stocks, cost, 50)); // coal 2.5 rounds to 2

    cost[astVP] = 3;
    cost[astForeignEntry] = 2;
    cost[astDays] = 9;
    UEconomy::PayAssetsFromList(stocks, cost);
    // Money is 10 - 5, coal 5 - 3, victory points 1 - 3, and foreign entry starts from nothing at
    // 0 - 2. The last two may go below zero and keep their pairs, unlike in AssetsToList. The 9
    // days are not charged.
    EXPECT_EQ(Pairs(stocks), (std::vector<std::pair<int32_t, int32_t>>{{money, 5}, {coal, 2}, {vp, -2}, {fe, -2}}));
    cost[astMoney] = 6; // not covered: nothing paid
    // Cover is tested before anything is taken: money 6 against 5 is short, so the stocks stay as
    // they were.
    UEconomy::PayAssetsFromList(stocks, cost);
    EXPECT_EQ(stocks.GetValue(money), 5);
}

TEST_F(EconomyTest, ElevenFieldRecords) {
    TRec11 record;
    record.Ints = {1, 2, 3, 4, 5, 6, 7, 8, -9};
    record.Flags = {true, false};
    // The flags are woven in between the integers: the first is the fourth field, the second the
    // tenth, just before the last integer. The four placeholders close the record.
    EXPECT_EQ(UEconomy::Rec11ToText(record), "1|2|3|1|4|5|6|7|8|0|-9|PH1|PH2|PH3|PH4");
}
