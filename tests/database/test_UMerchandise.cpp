// Merchandise definitions: the keys of a "mer" file with their validations,
// and the asset table that the tags fill.
#include "DbTest.h"

#include "database/UMerchandise.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using UMerchandise::AssetMercIndex;

// Writes .mer files and loads them through TMerchandises, which also fills the global
// AssetMercIndex: for each asset entry, the index of the merchandise that carries its tag, or -1.
class MerchandiseTest : public DbTest {
protected:
    // The table is global and outlives the database that filled it, so it is emptied here for the
    // tests that follow.
    void TearDown() override {
        AssetMercIndex.fill(-1);
        DbTest::TearDown();
    }
    std::string Merc(int uid, const std::string& more) const {
        return Dir.Write("Mercs/m" + std::to_string(uid) + ".mer", "UID = " + std::to_string(uid) + "\r\n" + more);
    }
    // A merchandise with the validated keys, and more.
    std::string Good(int uid, const std::string& more = "") const {
        // Kind and Price are written because the loader logs a line for each when it is missing.
        // Tests that compare the whole log rely on their being there.
        return Merc(uid, "Name = Good" + std::to_string(uid) + "\r\nKind = 1\r\nPrice = 5\r\n" + more);
    }
    std::unique_ptr<TMerchandises> Load() const { return std::make_unique<TMerchandises>(Dir.File("Mercs")); }
    static std::string Summary(int n, int m) {
        return Line(0, {"TMerchandises.LoadFromFile ", std::to_string(n), " Merchandises loaded, from ",
                        std::to_string(m), " Merchandises files."});
    }
    // The caller passes the asset name with its closing full stop, as in "Oil.", since that
    // belongs to the logged line.
    static std::string Missing(const std::string& asset) {
        return Line(3, {"TMerchandises.LoadFromFile", "Missing merchandise equivalent for asset " + asset});
    }
    // Every asset tag but those of the entries left, one per merchandise
    // from UID `first` on, in table order.
    void AllTagsBut(int first, std::initializer_list<int> left) const {
        // The UID advances only when an entry gets a merchandise, so the numbers run on without a
        // gap whatever is left out; a gap would keep the table from being filled.
        int uid = first;
        for (int entry = 0; entry < UMerchandise::AssetTagCount; ++entry)
            if (std::find(left.begin(), left.end(), entry) == left.end())
                Good(uid++, std::string("Attributes = ") + UMerchandise::AssetTags[entry] + "\r\n");
    }
};

} // namespace

TEST_F(MerchandiseTest, KeysTheirDefaultsAndValidation) {
    const std::string full =
        Merc(0, "Kind = 2\r\nName = Wine\r\nText = For the rich\r\nPercentUse = 40\r\nContentment = 3\r\n"
                "ImageSmall = s.bmp\r\nImageMedium = m.bmp\r\nPrice = 7\r\nAttributes = *GenerateInflation*\r\n"
                "CanTrade = 1 // sold abroad\r\nImmaterial = 1\r\nIntrinsicProdCoeff = 25\r\nDisplayTab = 2\r\n"
                "MilitaryUsage = 10\r\nConvertToMerc = 1\r\nMaxConversionPerc = 20\r\nAIStockpileCoeff = 30\r\n"
                "AIMaintainCoeff = 15\r\n");
    // Kind and Price are missing here, which accounts for two of the "Incorrect Value" lines
    // below. The next file has both but gives no number for PercentUse and IntrinsicProdCoeff,
    // which accounts for the other two.
    const std::string bare = Merc(1, "Name = Bare\r\nCanTrade = yes\r\nAIStockpileCoeff = 12\r\n");
    const std::string bad = Good(2, "PercentUse = many\r\nIntrinsicProdCoeff =\r\nDisplayTab = left\r\n"
                                    "ConvertToMerc = none\r\n");
    USettings::FullDebug = true; // data faults are errors then
    auto mercs = Load();
    ASSERT_EQ(mercs->Count(), 3);

    const TMerchandise& wine = *mercs->Get(0);
    EXPECT_EQ(wine.Kind, 2);
    EXPECT_EQ(wine.Name, "Wine");
    // The file has no key for Label; it comes from the name.
    EXPECT_EQ(wine.Label, "Wine");
    EXPECT_EQ(wine.Text, "For the rich");
    EXPECT_EQ(wine.PercentUse, 40);
    EXPECT_EQ(wine.Contentment, 3);
    EXPECT_EQ(wine.ImageSmall, "s.bmp");
    EXPECT_EQ(wine.ImageMedium, "m.bmp");
    EXPECT_EQ(wine.Price, 7);
    EXPECT_EQ(wine.Attributes, "*GenerateInflation*");
    EXPECT_TRUE(wine.CanTrade); // the comment is cut from flags
    EXPECT_TRUE(wine.Immaterial);
    EXPECT_EQ(wine.IntrinsicProdCoeff, 25);
    EXPECT_EQ(wine.DisplayTab, 2);
    EXPECT_EQ(wine.MilitaryUsage, 10);
    EXPECT_EQ(wine.ConvertToMerc, 1);
    EXPECT_EQ(wine.MaxConversionPerc, 20);
    EXPECT_EQ(wine.AIStockpileCoeff, 30);
    EXPECT_EQ(wine.AIMaintainCoeff, 15);

    // Optional keys absent give 0, whatever the kind; the maintenance
    // coefficient follows the stockpile one; a flag is true for "1" only.
    const TMerchandise& plain = *mercs->Get(1);
    EXPECT_EQ(plain.Kind, INT32_MIN);
    EXPECT_EQ(plain.Price, INT32_MIN);
    EXPECT_EQ(plain.PercentUse, 0);
    EXPECT_EQ(plain.Contentment, 0);
    EXPECT_EQ(plain.IntrinsicProdCoeff, 0);
    EXPECT_FALSE(plain.CanTrade);
    EXPECT_FALSE(plain.Immaterial);
    EXPECT_EQ(plain.ConvertToMerc, -1);
    EXPECT_EQ(plain.AIStockpileCoeff, 12);
    EXPECT_EQ(plain.AIMaintainCoeff, 12);

    // A validated key present but no number holds the no-value marker; an
    // integer with a default takes it silently.
    const TMerchandise& faulty = *mercs->Get(2);
    EXPECT_EQ(faulty.PercentUse, INT32_MIN);
    EXPECT_EQ(faulty.IntrinsicProdCoeff, INT32_MIN);
    EXPECT_EQ(faulty.DisplayTab, 0);
    EXPECT_EQ(faulty.ConvertToMerc, -1);
    EXPECT_EQ(faulty.AIMaintainCoeff, 0);
    EXPECT_EQ(mercs->Caption, "Merchandises Definitions");

    const auto incorrect = [](const std::string& file) {
        return Line(2, {"TMerchandises.LoadFromFile", "Incorrect Value for database object in file", file});
    };
    // The order matters: the faults file by file as they are read, then the summary, then the
    // assets without merchandise in table order.
    std::vector<std::string> expected{incorrect(bare), incorrect(bare), incorrect(bad), incorrect(bad),
                                      Summary(3, 3)};
    // These are 21 names for a table of 22 entries: the officer entry stays without merchandise
    // too but gets no line. The tag *GenerateInflation* on Wine does not count for the inflation
    // asset.
    for (const char* asset : {"Money.", "Capital.", "Steel.", "Coal.", "Supply.", "Ammo.", "Inflation.",
                              "VP/Prestige.", "Rail pt.", "River/Trspt pt.", "Morale.", "Conscript.", "WarSupply.",
                              "ForeignEntry.", "Rare Material.", "Diplomat.", "Eng. pts.", "Minerals.", "Mfg. Goods.",
                              "Oil.", "Day."})
        expected.push_back(Missing(asset));
    EXPECT_EQ(Log(), expected);
}

TEST_F(MerchandiseTest, AssetTagsFillTheTable) {
    // Entries 0 (money) and 20 (oil) and 16 (officers) are left to the
    // first merchandises; money is on two of them and oil on none.
    Good(0, "Attributes = *CapitalAsset**MoneyAsset*\r\n");
    Good(1, "Attributes = *moneyasset*\r\n"); // tags count case
    Good(2, "Attributes = *MoneyAsset* *AddToGUIStructures*\r\n");
    // Four of the 22 entries are left out, so the other 18 take UIDs 3 to 20 and the total is 21
    // merchandises. Steel is the first entry not left out and gets 3.
    AllTagsBut(3, {UMerchandise::mercMoney, UMerchandise::mercCapital, UMerchandise::mercOil,
                   UMerchandise::mercOfficer});
    auto mercs = Load();
    ASSERT_EQ(mercs->Count(), 21);
    EXPECT_EQ(Log(), (std::vector<std::string>{Summary(21, 21), Missing("Oil.")}));

    EXPECT_EQ(AssetMercIndex[UMerchandise::mercMoney], 2); // the highest index wins
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercCapital], 0);
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercOil], -1);
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercOfficer], -1);
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercSteel], 3); // the first of the others
    EXPECT_EQ(mercs->GetMoneyMerc(), mercs->Get(2));
    EXPECT_EQ(mercs->GetCapitalMerc(), mercs->Get(0));
    EXPECT_TRUE(mercs->GetSupplyMerc()->HasAttribute("*SupplyAsset*"));
    EXPECT_TRUE(mercs->GetMfgMerc()->HasAttribute("*MfgAsset*"));
    // The search returns the first merchandise with the tag, 0, while the table holds the last
    // one, 2. With a tag on two merchandises the two ways therefore give different results.
    EXPECT_EQ(mercs->GetByAttribute("*MoneyAsset*"), mercs->Get(0));
    EXPECT_EQ(mercs->GetByAttribute("*AddToGUIStructures*"), mercs->Get(2));
    EXPECT_EQ(mercs->GetByAttribute("*PreservedFood*"), nullptr);
    EXPECT_TRUE(mercs->Get(1)->IsAsset()); // "ASSET" is looked for without case
    EXPECT_FALSE(mercs->Get(1)->HasAttribute("*MoneyAsset*"));

    // An asset without merchandise gives the out-of-range line and definition 0.
    ClearLog();
    // The entry holds -1, which goes on to Get as an index. The caller receives merchandise 0 and
    // not null, so the log line is the sign that the asset is missing.
    EXPECT_EQ(mercs->GetOfficerMerc(), mercs->Get(0));
    EXPECT_EQ(mercs->GetOilMerc(), mercs->Get(0));
    const std::string outOfRange =
        Line(3, {"TMerchandises.Get", "Merchandises Index out of range (Index/MaxIndex):", "-1", "20"});
    EXPECT_EQ(Log(), (std::vector<std::string>{outOfRange, outOfRange}));
}

TEST_F(MerchandiseTest, GapInTheUIDsLeavesTheTableEmptyWithoutMissingLines) {
    USettings::FullDebug = true;
    Good(0, "Attributes = *MoneyAsset*\r\n");
    Good(1, "Attributes = *CapitalAsset*\r\n");
    // The third definition has UID 3 where 2 is due, and 2 is the index that the log names. The
    // three are loaded and counted, but none of their tags reaches the table.
    Good(3, "Attributes = *SteelAsset*\r\n");
    auto mercs = Load();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Summary(3, 3),
                         Line(3, {"TMerchandises.LoadFromFile", "Index:", "2",
                                  "Merchandises definitions structure has some discrepancies, make sure that 1 - the "
                                  "UID are numbered in sequence, 2 - Start from zero"})}));
    for (int32_t entry : AssetMercIndex) EXPECT_EQ(entry, -1);
}

TEST_F(MerchandiseTest, CreatingTheDatabaseEmptiesTheTableFirst) {
    AllTagsBut(0, {});
    // The returned database is destroyed at the end of this statement, yet the table keeps its
    // entries: 22 merchandises, with the day asset on the last, 21.
    Load();
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercDay], 21);
    Dir.Write("Other/m0.mer", "UID = 0\r\nKind = 0\r\nPrice = 1\r\nAttributes = *DayAsset*\r\n");
    TMerchandises other(Dir.File("Other"));
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercDay], 0);
    // The first database had money at index 0. Without the emptying, that entry would still be
    // there and would point to a merchandise of the new database that does not carry the tag.
    EXPECT_EQ(AssetMercIndex[UMerchandise::mercMoney], -1);
}
