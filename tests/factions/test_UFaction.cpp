// The faction object and the faction list: attribute record, identity,
// stocks, ministry allocations and the faction-modifier table.
#include "database/DbTest.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UFactionMod.h"
#include "database/UMerchandise.h"
#include "database/URulerDef.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A world of seven merchandises (0 money, 1 inflation, 2 VP, 3 foreign
// entry, 4 morale, 5 conscripts, 6 steel; the last two tradeable), the
// modifier groups and attribute levels below and the faction definitions
// AAA, SLV and NON.
class FactionTest : public DbTest {
protected:
    // Builds the world in the order its parts depend on each other: data files, then the folder
    // globals, then the faction definitions, then the world, and last the factions made from
    // definitions. A faction cannot be created before the definitions are reachable through their
    // global pointer.
    void SetUp() override {
        DbTest::SetUp();
        // The position of a tag is the UID of its merchandise, and the tag ties that merchandise
        // to an asset. Tests use the bare numbers 0 to 6, so reordering this list changes what
        // they mean.
        const char* const tags[] = {"*MoneyAsset*", "*InflationAsset*", "*VPAsset*",   "*FEAsset*",
                                    "*MoraleAsset*", "*ConscriptAsset*", "*SteelAsset*"};
        for (int uid = 0; uid < 7; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\nName = M" + std::to_string(uid) +
                          "\r\nAttributes = " + tags[uid] + "\r\nCanTrade = " + (uid >= 5 ? "1" : "0") +
                          "\r\n");
        // The position is the group's UID, and each modifier reads kind|value. A group without a
        // scope applies to the whole faction, one with Kind and Scope lines only to the scopes
        // named. Group 6 mixes a valid kind and scope with invalid ones.
        const char* const groups[] = {
            "Modifier0 = 30|7\r\n",                                    // 0 unscoped
            "Kind = 0\r\nScope = 5\r\nModifier0 = 40|3\r\n",           // 1 scoped to 5
            "Modifier0 = 40|10\r\n",                                   // 2 unscoped, same kind
            "Modifier0 = 0|4\r\n",                                     // 3 the reserved kind
            "Modifier0 = 189|30\r\nModifier1 = 14|2\r\nModifier2 = 153|6\r\n", // 4
            "Modifier0 = 189|2\r\n",                                   // 5
            "Kind = 0\r\nScope = 250|6\r\nModifier0 = 226|5\r\nModifier1 = 41|1\r\n", // 6 out of range
        };
        for (int uid = 0; uid < 7; ++uid)
            Dir.Write("FacMods/g" + std::to_string(uid) + ".fmd",
                      "UID = " + std::to_string(uid) + "\r\nName = Group" + std::to_string(uid) + "\r\n" + groups[uid]);
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Avalon\r\nFactionTag = AAA\r\nText = Avalon text\r\n"
                                     "Kind = 1\r\nDisplayTag = AVL\r\nCursor = cur_avalon\r\n");
        Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Slaves\r\nFactionTag = SLV\r\n");
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Nobody\r\nFactionTag = NON\r\n");
        // The name InvalidString stands for a missing name. The loop below leaves this definition
        // out of the world, and the creation test uses it on its own.
        Dir.Write("Factions/f3.fac", "UID = 3\r\nName = InvalidString\r\nFactionTag = NNN\r\n");
        // Organisation 1 brings group 0; government 1 group 2, government 2
        // group 4; the override imposes government 2 at priority 5.
        Dir.Write("FacAttribs/a0.att", "UID = 0\r\nKind = 120\r\nSubType = 1\r\nName = Org\r\nModifier0 = 0\r\n");
        Dir.Write("FacAttribs/a1.att", "UID = 1\r\nKind = 30\r\nSubType = 1\r\nName = Gov1\r\nModifier0 = 2\r\n");
        Dir.Write("FacAttribs/a2.att", "UID = 2\r\nKind = 30\r\nSubType = 2\r\nName = Gov2\r\nModifier0 = 4\r\n");
        Dir.Write("FacAttOverride/o0.fao", "UID = 0\r\nName = Emergency\r\nKind = 30\r\nValue = 2\r\nPriority = 5\r\n");
        UGlobVar::FacAttribsFolder = Dir.File("FacAttribs");
        UGlobVar::FacAttOverrideFolder = Dir.File("FacAttOverride");
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::FacModsFolder = Dir.File("FacMods");
        // This SetUp writes no model or unit files; the folders are set so that they lie inside
        // the test directory.
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        // Definition and list position agree for these three, so Get(1) is SLV and Get(2) is NON
        // throughout the tests.
        for (int32_t def = 0; def < 3; ++def) World->Factions()->Add(TFaction::Create(World->Factions(), def));
        Nation = World->Factions()->Get(0);
        // Many tests compare the whole log, so messages from loading and creating must not be left
        // in it.
        ClearLog();
    }
    // The world goes first, while the definitions its factions were made from still exist; then
    // the global pointer is emptied, and only then are the definitions freed. Folders, the asset
    // table and two settings are global and have to be put back for later tests.
    void TearDown() override {
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        FactionDefs.reset();
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::FacModsFolder.clear();
        UGlobVar::FacAttribsFolder.clear();
        UGlobVar::FacAttOverrideFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        UMerchandise::AssetMercIndex.fill(-1);
        USettings::rulForeignEntry = SavedForeignEntry;
        USettings::inoFactionAutocalcImgName = SavedAutoImg;
        DbTest::TearDown();
    }

    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    // Borrowed from the world, which owns it; it is the faction made from definition AAA and is
    // invalid once the world is reset.
    TFaction* Nation = nullptr;

private:
    // Both values are taken when the fixture object is constructed, before SetUp, so TearDown puts
    // them back even if a test stops halfway.
    int32_t SavedForeignEntry = USettings::rulForeignEntry;
    bool SavedAutoImg = USettings::inoFactionAutocalcImgName;
};

} // namespace

// ---- Attribute record ----------------------------------------------------------------------

TEST_F(FactionTest, AttributeRecordReadsThirteenFieldsOnly) {
    // The record belongs to its faction and shares the kind with it: the twelfth field is the
    // organisation, read here as GetAttribute(120) and as the faction's GetKind. Reading 0 there
    // turns the kind from 1 to 0.
    TFactionAtt& att = Nation->GetAttributes();
    EXPECT_EQ(Nation->GetKind(), 1); // from the definition
    EXPECT_TRUE(att.UnSerialize("3|-1|2|-1|-1|-1|-1|-1|-1|-1|-1|0|PH1"));
    EXPECT_EQ(att.GetTech(), 3);
    EXPECT_EQ(att.GetGovernment(), 2);
    EXPECT_EQ(Nation->GetKind(), 0);
    EXPECT_EQ(att.GetAttribute(120), 0);
    EXPECT_EQ(att.GetAttribute(15), -1);
    EXPECT_EQ(att.Serialize(), "3|-1|2|-1|-1|-1|-1|-1|-1|-1|-1|0|PH1");
    EXPECT_TRUE(Log().empty());

    USettings::FullDebug = true;
    // Twelve fields are one too few, so the text is refused and the old values stay. An empty text
    // is accepted, changes nothing and logs nothing, which is why one message is expected for the
    // two calls.
    EXPECT_FALSE(att.UnSerialize("5|5|5|5|5|5|5|5|5|5|5|3"));
    EXPECT_TRUE(att.UnSerialize(""));
    EXPECT_EQ(att.Serialize(), "3|-1|2|-1|-1|-1|-1|-1|-1|-1|-1|0|PH1");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TFactionAtt.UnSerialize", "String items do not match the required number."})}));
    // A field that is no number gives 0; a new record is all -1.
    EXPECT_TRUE(att.UnSerialize("x|1|1|1|1|1|1|1|1|1|1|3|PH1"));
    // The bad first field becomes 0, not the -1 of an unset attribute, and does not stop the other
    // fields from being read.
    EXPECT_EQ(att.GetTech(), 0);
    EXPECT_EQ(Nation->GetKind(), 3);
    EXPECT_EQ(TFactionAtt(nullptr).Serialize(), "-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|PH1");
}

// ---- Faction list --------------------------------------------------------------------------

TEST_F(FactionTest, ListLookUpsLogOnlyWhenAsked) {
    USettings::FullDebug = true;
    TFactions* factions = World->Factions();
    // The last argument only decides whether a miss is logged; the answer to a miss is null either
    // way.
    EXPECT_EQ(factions->GetFactionByUID(Nation->UID, true), Nation);
    EXPECT_EQ(factions->GetFactionByUID(4242, false), nullptr);
    EXPECT_EQ(factions->GetFactionByFactionTag("aaa", false), nullptr); // case counts
    EXPECT_EQ(factions->GetFactionByDef(FactionDefs->Get(2)), factions->Get(2));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(factions->GetFactionByUID(4242, true), nullptr);
    EXPECT_EQ(factions->GetFactionByFactionTag("XYZ", true), nullptr);
    // A list expects a world as its owner. With any other object the constructor still finishes
    // but reports it, which gives the third message below.
    TObject notAWorld;
    TFactions stray(&notAWorld);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TFactions.GetFactionByUID", "The faction of UID", "4242", "was not found"}),
                         Line(3, {"TFactions.GetFactionByFactionTag", "The faction with Tag ", "XYZ", "was not found"}),
                         Line(3, {"TFactions.Create", "Erroneous object creation."})}));
}

TEST_F(FactionTest, LookUpByUIDFollowsEveryChangeOfTheListAndOfTheUIDs) {
    // UIDs 5, 21, 37 and 53 share a slot of the index; 5 stands twice.
    TFactions list(World.get());
    // All of these UIDs leave 5 when divided by 16. The duplicate 5 matters because a look-up must
    // give the first holder in list order.
    for (const int32_t uid : {5, 21, 37, 5}) list.Add(TFaction::CreateForLoad(&list, uid));
    const auto make = [&list](int32_t uid) { return TFaction::CreateForLoad(&list, uid); };
    // The plain search from the front is the yardstick: the look-up must agree with it on misses
    // and on which of several equal UIDs comes first.
    const auto walk = [&list](int32_t uid) -> TFaction* {
        for (int32_t i = 0; i < list.Count(); ++i)
            if (list.Get(i)->UID == uid) return list.Get(i);
        return nullptr;
    };
    // Extract hands the faction over to the caller. It is kept alive here because a later step
    // changes its UID, and that must no longer affect the list.
    std::vector<std::unique_ptr<TFaction>> taken;
    // The steps run in order on one list, each starting from what the last one left. After the
    // first two changes the UIDs are 5, 99, 5, 5; after the exchange 5, 99, 5, 37; after the sort
    // 37, 21, 5, 5, since the comparison puts higher UIDs first. Moving a step changes what the
    // later ones test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as made", [] {}},
        {"a UID changed to a free one", [&] { list.Get(1)->UID = 99; }},
        {"a UID changed to one held before it", [&] { list.Get(2)->UID = 5; }},
        {"a UID changed to one held after it", [&] { list.Get(0)->UID = 37; }},
        {"two factions exchanged", [&] { list.Exchange(0, 3); }},
        {"a faction inserted first", [&] { list.Insert(0, make(53)); }},
        {"the first faction deleted", [&] { list.Delete(0); }},
        {"a faction taken out", [&] { taken.push_back(list.Extract(1)); }},
        {"a taken faction's UID changed", [&] { taken.back()->UID = 21; }},
        {"a faction added", [&] { list.Add(make(21)); }},
        {"the list sorted", [&] { list.Sort([](const TFaction& a, const TFaction& b) { return b.UID - a.UID; }); }},
        {"the list cleared", [&] { list.Clear(); }},
        {"a faction added to the emptied list", [&] { list.Add(make(37)); }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        // Asking after every step makes each change meet a look-up that has already been used. 0
        // and -1 are never held; 53 and 99 are held for some steps and must be gone afterwards.
        for (const int32_t uid : {5, 21, 37, 53, 99, 0, -1})
            EXPECT_EQ(list.GetFactionByUID(uid, false), walk(uid)) << change << ", UID " << uid;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionTest, RebelFactionPrefersTheLoyaltyTagThenSlvNonReb) {
    EXPECT_EQ(World->Factions()->GetRebelFaction()->GetFactionTag(), "SLV"); // no "REB"
    const std::string saved = USettings::popDefaultTagLoyalty;
    USettings::popDefaultTagLoyalty = "AAA";
    EXPECT_EQ(World->Factions()->GetRebelFaction(), Nation);
    USettings::popDefaultTagLoyalty = saved;
    TFactions none(World.get());
    // With no faction to fall back on, the answer is null and nothing is logged, so callers must
    // be ready for it.
    EXPECT_EQ(none.GetRebelFaction(), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionTest, KindListsSortEveryFaction) {
    World->Factions()->Get(2)->SetKind(3);
    // The lists hold plain pointers sorted by kind: kind 1 goes to list 0, kind 3 to list 2, and
    // kind 0, which SLV has because its definition names none, to list 3.
    World->Factions()->RefillKindLists();
    const auto& lists = World->Factions()->KindLists;
    EXPECT_EQ(lists[0], std::vector<TFaction*>{Nation});
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(lists[2], std::vector<TFaction*>{World->Factions()->Get(2)});
    EXPECT_EQ(lists[3], std::vector<TFaction*>{World->Factions()->Get(1)}); // kind 0
}

TEST_F(FactionTest, BlockPeeksReadLinesOneAndSix) {
    const std::vector<std::string> block{"{Faction}", "17", "0", "0", "0", "0", "3"};
    EXPECT_EQ(TFaction::PeekBlockUID(block), 17);
    EXPECT_EQ(TFaction::PeekBlockAILevel(block), 3);
    const std::vector<std::string> bad{"{Faction}", "none"};
    EXPECT_EQ(TFaction::PeekBlockUID(bad), ZUProcUtils::NoValue);
    EXPECT_EQ(TFaction::PeekBlockAILevel(bad), int32_t(0x80000000));
}

TEST_F(FactionTest, CreationTakesTheDefinitionAndWarnsWithoutName) {
    // The block name comes from the definition's Text, not from its Name.
    EXPECT_EQ(Nation->BlockName, "Avalon text");
    EXPECT_EQ(Nation->DefIndex, 0);
    EXPECT_GE(Nation->UID, 0);
    // Creation goes through without a usable name and only warns. The faction is not added to the
    // world's list, so the test owns it.
    std::unique_ptr<TFaction> nameless = TFaction::Create(World->Factions(), 3);
    EXPECT_EQ(nameless->GetName(), "InvalidString");
    EXPECT_EQ(nameless->DefIndex, 3);
    const std::vector<std::string> log = Log();
    // Stops the test here if the log is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), Line(1, {"TFaction.Create", "Incomplete initialization on faction creation, no name"}));
}

// ---- Identity ------------------------------------------------------------------------------

TEST_F(FactionTest, NameTextsLongerThanTenCharactersReplaceTheDefinition) {
    // The identity texts hold keys, not the words themselves, so the strings must be loaded before
    // the names are asked for. The second colour has no alpha on purpose.
    Dir.Write("Settings/LocalStrings_a.csv", "GAMESTRINGS\r\nstrAvaName;Kingdom of Avalon\r\nstrAvaShort;Avalon K.\r\n"
                                             "strAvaColor;10|20|30|255\r\nstrAvaColor2;1|2|3\r\n");
    const std::string savedMask = UGlobVar::LocalStringsMask;
    UGlobVar::LocalStringsMask = Dir.Path() + "/Settings/LocalStrings*.csv";
    ULocalize::LoadLocalStrings();
    // Three characters are too few to count as a set of keys, so the definition's name is still
    // used.
    Nation->NameText = "abc";
    EXPECT_EQ(Nation->GetName(), "Avalon");
    // The first field is the key of the name and the second that of the short name.
    Nation->NameText = "strAvaName|strAvaShort|x|y|z|w"; // six fields
    EXPECT_EQ(Nation->GetName(), "Kingdom of Avalon");
    EXPECT_EQ(Nation->GetShortName(), "Avalon K.");
    Nation->ColorText = "strAvaColor|strAvaColor2";
    EXPECT_EQ(Nation->GetColor(), UGlobProc::StrToColor("10|20|30|255"));
    // Without alpha the colour is parsed again at every call, alike.
    EXPECT_EQ(Nation->GetSecondaryColor(), UGlobProc::StrToColor("1|2|3"));
    EXPECT_EQ(Nation->GetSecondaryColor(), UGlobProc::StrToColor("1|2|3"));
    // The loaded strings and the mask are global, so both are undone as soon as the last key has
    // been resolved; the rest of the test needs none.
    ULocalize::FreeLocalStrings();
    UGlobVar::LocalStringsMask = savedMask;

    // A display tag replaces the definition's only at exactly three characters; one shorter and
    // one longer both fall back to AVL.
    for (const std::string& tag : {std::string("AB"), std::string("ABCD")}) {
        Nation->DisplayTagText = tag;
        EXPECT_EQ(Nation->GetDisplayTag(), "AVL") << tag;
    }
    Nation->DisplayTagText = "XYZ";
    EXPECT_EQ(Nation->GetDisplayTag(), "XYZ");
    EXPECT_EQ(Nation->GetCounterImg(), "Counter_XYZ");
    // The cursor comes from the definition until the setting is switched on, and is then built
    // from the display tag. The counter image is built from the tag in both cases.
    EXPECT_EQ(Nation->GetCursorImg(), "cur_avalon");
    USettings::inoFactionAutocalcImgName = true;
    EXPECT_EQ(Nation->GetCursorImg(), "cursor_32_XYZ");
    EXPECT_EQ(Nation->GetCounterImg(), "Counter_XYZ");
    // A negative style is read as 1, so what the getter returns can differ from what the field
    // stores.
    Nation->FacStyle = -4;
    EXPECT_EQ(Nation->GetFacStyle(), 1);
}

// ---- Stocks --------------------------------------------------------------------------------

TEST_F(FactionTest, StockKeepingRules) {
    Nation->SetResource(1, -200); // inflation: at least -90
    EXPECT_EQ(Nation->GetInflation(), -90);
    Nation->SetResource(1, -50);
    // The floor holds for changes as well as for plain setting: -50 - 200 would be -250 and stops
    // at -90.
    Nation->ChangeResource(1, -200);
    EXPECT_EQ(Nation->GetInflation(), -90);
    Nation->SetResource(2, -5); // VP keep any value
    EXPECT_EQ(Nation->GetResource(2), -5);
    // Setting and changing treat 0 differently: a set foreign entry of 0 keeps its pair, a change
    // that ends at 0 removes it. Code that asks HasKey sees the difference, code that reads the
    // amount gets 0 both times.
    Nation->SetResource(3, 0); // foreign entry set to 0 stays
    EXPECT_TRUE(Nation->GetResources().HasKey(3));
    Nation->SetResource(3, 4);
    Nation->ChangeResource(3, -4); // changed to 0 it goes
    EXPECT_FALSE(Nation->GetResources().HasKey(3));
    Nation->SetSteel(5);
    Nation->ChangeResource(6, -5);
    EXPECT_FALSE(Nation->GetResources().HasKey(6));
    EXPECT_EQ(Nation->GetSteel(), 0);
    EXPECT_TRUE(Log().empty());
    // The valid UIDs here are 0 to 6. One below and one above are each reported under the name of
    // the method that refused them.
    Nation->SetResource(-1, 5);
    Nation->ChangeResource(7, 5);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TFaction.SetResource", "Erroneous UID:", "-1"}),
                                               Line(2, {"TFaction.ChangeResource", "Erroneous UID:", "7"})}));
}

TEST_F(FactionTest, LegacyValuesReplaceTheStockOnce) {
    Nation->SetResource(0, 100);
    Nation->LegacyMoney = 500;
    // The first read moves a waiting legacy value into the stock, in place of the 100 and not on
    // top of it, and sets it to 0. Without that reset the 80 stored next would be overwritten by
    // 500 at the following read.
    EXPECT_EQ(Nation->GetMoney(), 500);
    EXPECT_EQ(Nation->LegacyMoney, 0);
    Nation->SetResource(0, 80);
    EXPECT_EQ(Nation->GetMoney(), 80);
    // The setters that store only a change read (and take over) first.
    Nation->LegacyConscripts = 30;
    // The new value equals the waiting one. Reading first moves 30 into the stock and empties the
    // legacy field, so nothing is left to store; the takeover happens all the same.
    Nation->SetConscripts(30);
    EXPECT_EQ(Nation->LegacyConscripts, 0);
    EXPECT_EQ(Nation->GetConscripts(), 30);
}

TEST_F(FactionTest, ForeignEntryStaysAtItsBounds) {
    USettings::rulForeignEntry = 1; // -100 .. 100
    EXPECT_EQ(std::make_pair(Nation->GetFEMin(), Nation->GetFEMax()), std::make_pair(-100, 100));
    Nation->SetResource(3, 20);
    // 500 is cut to the maximum of 100. From there an ordinary lower value such as 5 has no
    // effect.
    Nation->SetFE(500);
    EXPECT_EQ(Nation->GetFE(), 100);
    Nation->SetFE(5); // at the maximum: locked
    EXPECT_EQ(Nation->GetFE(), 100);
    // From the locked maximum this gives 0, not the minimum of -100, and the pair stays in the
    // stocks with that 0.
    Nation->SetFE(-9999);
    EXPECT_EQ(Nation->GetFE(), 0);
    EXPECT_TRUE(Nation->GetResources().HasKey(3));
    Nation->LegacyFE = 7; // added, not replacing
    // The waiting 7 is used up on the way, so it cannot shift the value after the call: the result
    // is exactly -30.
    Nation->SetFE(-30);
    EXPECT_EQ(Nation->GetFE(), -30);
    EXPECT_EQ(Nation->LegacyFE, 0);
    // Each rule has its own pair of bounds, and a rule number outside the known ones, here 9, gets
    // the wide range of -1000 to 1000.
    const std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> bounds{
        {0, {-150, 75}}, {2, {-50, 125}}, {9, {-1000, 1000}}};
    for (const auto& [rule, expected] : bounds) {
        USettings::rulForeignEntry = rule;
        EXPECT_EQ(std::make_pair(Nation->GetFEMin(), Nation->GetFEMax()), expected) << rule;
    }
}

TEST_F(FactionTest, MoraleProductionPercentage) {
    // The expected values fit 50 plus half the morale, taken to the nearest 5 and held at 125. 44
    // gives 72, so 70; 75 gives 87.5, so 90; 160 gives 130, so 125.
    const std::vector<std::pair<int32_t, int32_t>> cases{{44, 70}, {75, 90}, {160, 125}, {100, 100}, {0, 50}};
    for (const auto& [morale, perc] : cases) {
        Nation->SetMorale(morale);
        EXPECT_EQ(Nation->GetMoraleProdPerc(), perc) << morale;
    }
}

TEST_F(FactionTest, MinistryAllocationsFromTheirModifierBase) {
    Nation->FM_AddModifierGroup(4, true); // 189 at 30
    // The getter does more than read: from a base of 30 it works out 10 and stores it under key 3,
    // as the next check shows.
    EXPECT_EQ(Nation->GetMinistryAlloc3(), 10);
    EXPECT_TRUE(Nation->GetMinistryAllocs().HasKey(3));
    EXPECT_EQ(Nation->GetMaxEntrench(), 2);
    EXPECT_EQ(Nation->GetMaxDiplomats(), 6);
    TFaction* other = World->Factions()->Get(1);
    other->FM_AddModifierGroup(5, true); // 189 at 2
    // A base of 2 gives 0, and this time no pair is stored.
    EXPECT_EQ(other->GetMinistryAlloc3(), 0);
    EXPECT_FALSE(other->GetMinistryAllocs().HasKey(3));
    // The same call with 0 has two outcomes. While the key is absent nothing is added; after 4 has
    // been stored, the 0 replaces it and the pair remains. A ministry set to 0 is therefore not
    // the same as one never set.
    other->SetMinistryAlloc3(0); // absent and below 1: not added
    EXPECT_FALSE(other->GetMinistryAllocs().HasKey(3));
    other->SetMinistryAlloc3(4);
    other->SetMinistryAlloc3(0); // present: replaced whatever it is
    EXPECT_EQ(other->GetMinistryAlloc3(), 0);
    EXPECT_TRUE(other->GetMinistryAllocs().HasKey(3));
}

// ---- Faction modifiers ---------------------------------------------------------------------

TEST_F(FactionTest, ModifierTableByScopeAndGroupOrder) {
    // The last three numbers are the values expected at scope 5, at scope 0 and for the whole
    // faction, which is read with scope -1.
    struct Case {
        std::vector<int32_t> groups;
        int32_t kind, atScope5, atScope0, wide;
    };
    // The result depends on the order of the groups. An unscoped value is copied over every scope,
    // so 3 followed by 10 gives 10 at scope 5. A scoped value is added to what is there, so 10
    // followed by 3 gives 13 at scope 5 and leaves the rest at 10.
    const std::vector<Case> cases{
        {{0}, 30, 7, 7, 7},          // unscoped only: every scope alike
        {{1, 2}, 40, 10, 10, 10},    // scoped then unscoped: the copy overwrites
        {{2, 1}, 40, 13, 10, 10},    // unscoped then scoped: both added
        {{1}, 40, 3, 0, 0},          // scoped only: nothing faction-wide
    };
    for (const Case& c : cases) {
        TFaction* f = World->Factions()->Get(1);
        while (f->FM_GetModifierGroups().Count() > 0) f->FM_RemModifierGroup(f->FM_GetModifierGroups().GetValue(0), false);
        // The groups are added without a recompute, so the table is built once from the full list
        // in the order given. The faction is reused by all cases, which is why its old groups are
        // removed first.
        for (int32_t g : c.groups) f->FM_AddModifierGroup(g, false);
        f->FM_RecalcFactionModifiers();
        EXPECT_EQ(f->FM_GetFacModValue(c.kind, 5), c.atScope5) << c.groups.front();
        EXPECT_EQ(f->FM_GetFacModValue(c.kind, 0), c.atScope0) << c.groups.front();
        EXPECT_EQ(f->FM_GetFacModValue(c.kind, -1), c.wide) << c.groups.front();
    }
    EXPECT_TRUE(Log().empty());
    // Reads outside the table give 0.
    EXPECT_EQ(Nation->FM_GetFacModValue(226, -1), 0);
    EXPECT_EQ(Nation->FM_GetFacModValue(30, 201), 0);
    EXPECT_EQ(Nation->FM_GetFacModValue(-1, 0), 0);
}

TEST_F(FactionTest, ModifierGroupsAreListedOnceAndRecomputedOnlyWhenChanged) {
    // With false the group is listed, but the table keeps its old values until something
    // recomputes it.
    Nation->FM_AddModifierGroup(0, false);
    EXPECT_EQ(Nation->FM_GetFacModValue(30, -1), 0); // not recomputed yet
    Nation->FM_AddModifierGroup(0, true);             // already there: no recompute
    EXPECT_EQ(Nation->FM_GetFacModValue(30, -1), 0);
    EXPECT_EQ(Nation->FM_GetModifierGroups().Count(), 1);
    // Removing a group that is not listed ends before the recompute, even though one was asked
    // for, so group 0 still has no effect.
    Nation->FM_RemModifierGroup(2, true); // not active: nothing
    EXPECT_EQ(Nation->FM_GetFacModValue(30, -1), 0);
    // A real change recomputes the table from all listed groups, so the 7 of group 0 turns up
    // together with the 10 of group 2.
    Nation->FM_AddModifierGroup(2, true);
    EXPECT_EQ(Nation->FM_GetFacModValue(30, -1), 7);
    EXPECT_EQ(Nation->FM_GetFacModValue(40, 17), 10);
    Nation->FM_RemModifierGroup(0, true);
    EXPECT_EQ(Nation->FM_GetFacModValue(30, -1), 0);
    EXPECT_EQ(Nation->GetTradeOpenness(), 100);
}

TEST_F(FactionTest, ReservedKindIsLoggedAndAppliedOutOfRangeSkipped) {
    Nation->FM_AddModifierGroup(3, true);
    // This second recompute goes through group 3 again, which repeats its message. The reserved
    // kind is only reported, not dropped, so its 4 can be read.
    Nation->FM_AddModifierGroup(6, true);
    EXPECT_EQ(Nation->FM_GetFacModValue(0, -1), 4);
    // The valid pair of group 6, kind 41 at scope 6, is applied although its neighbours in the
    // group are refused.
    EXPECT_EQ(Nation->FM_GetFacModValue(41, 6), 1);
    // The reserved kind at each recompute: once for each of the two.
    const std::string reserved = Line(2, {"TFaction.CalcFactionModifiers",
                                          " Faction Modifier of UID 0, should not be used (used to track "
                                          "unconverted alias), in Mod",
                                          "Group3"});
    // Group 6 has two scopes, yet 226 is reported once: a bad kind is left before its scopes are
    // looked at. The bad scope 250 is reported only for the valid kind 41.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         reserved, reserved,
                         Line(2, {"TFaction.CalcFactionModifiers", "Faction Modifier kind out of range:", "226",
                                  "in Mod", "Group6"}),
                         Line(2, {"TFaction.CalcFactionModifiers", "Faction Modifier scope out of range:", "250",
                                  "in Mod", "Group6"})}));
    ClearLog();
    // A faction-wide read of a scoped kind is logged with FullDebug on.
    USettings::FullDebug = true;
    // The value exists at scope 6 only, so the read without a scope gives 0; the message points to
    // the scoped definition.
    EXPECT_EQ(Nation->FM_GetFacModValue(41, -1), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TFaction.FM_GetFacModValue", "The Faction Modifier", "41",
                                                        "should not have a scope defined in the DB."})}));
}

TEST_F(FactionTest, RulerAttributesBringTheirGroupsUnlessAnOverrideOutranks) {
    // The ruler's organisation 1 and government 1 are matched to attribute levels, which bring
    // groups 0 and 2. The administration is what an override's priority is measured against.
    TRulerDef ruler;
    ruler.Name = "King";
    ruler.FactionOrganization = 1;
    ruler.GovernmentType = 1;
    ruler.SetAdministration(7);
    Nation->FM_AddFactionModifiersFromRuler(&ruler, nullptr, false);
    EXPECT_EQ(Nation->FM_GetModifierGroups().ToFieldText(), "0|2|");
    EXPECT_EQ(Nation->GetAttributes().GetGovernment(), 1);
    // The kind follows the organisation of the ruler.
    EXPECT_EQ(Nation->GetKind(), 1);
    EXPECT_TRUE(Log().empty());

    // The override (priority 5) outranks an administration of 3 only.
    Nation->GetAttribOverrides().AddValue(0);
    Nation->FM_RemFactionModifiersFromRuler(&ruler);
    EXPECT_EQ(Nation->FM_GetModifierGroups().Count(), 0);
    Nation->FM_AddFactionModifiersFromRuler(&ruler, nullptr, false);
    EXPECT_EQ(Nation->FM_GetModifierGroups().ToFieldText(), "0|2|");
    ruler.SetAdministration(3);
    // With true the groups of the old ruler, here the same one, are taken out first. Group 2
    // therefore goes, and the override's government 2 brings group 4 in its place.
    Nation->FM_AddFactionModifiersFromRuler(&ruler, &ruler, true);
    EXPECT_EQ(Nation->FM_GetModifierGroups().ToFieldText(), "0|4|");
    EXPECT_EQ(Nation->GetAttributes().GetGovernment(), 2);
    // Removing the ruler's own levels leaves the override's group.
    Nation->FM_RemFactionModifiersFromRuler(&ruler);
    EXPECT_EQ(Nation->FM_GetModifierGroups().ToFieldText(), "4|");
    Nation->FM_RemFactionModifiersFromOverrides();
    EXPECT_EQ(Nation->FM_GetModifierGroups().Count(), 0);
    EXPECT_TRUE(Log().empty());

    // A missing old ruler matters only when its removal is asked for; the earlier calls passed
    // null with false and logged nothing.
    Nation->FM_AddFactionModifiersFromRuler(&ruler, nullptr, true);
    Nation->FM_RemFactionModifiersFromRuler(nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFaction.FM_AddFactionModifiersFromRuler",
                                  " Cannot remove the FMGs from the old ruler, because it is not assigned"}),
                         Line(2, {"TFaction.FM_RemFactionModifiersFromRuler",
                                  " Cannot remove the FMGs from this ruler, because it does not exist"})}));
}

TEST_F(FactionTest, ScarcestMerchandiseOverTheNonTribalFactions) {
    TFactions& factions = *World->Factions();
    // With no stocks anywhere there is no scarcest merchandise, so callers must expect -1 and not
    // use the result as an index unchecked.
    EXPECT_EQ(factions.GetScarcestMerchandise(), -1);
    // The smallest stock of all; it would win if merchandises that cannot be traded were counted.
    Nation->SetMoney(5); // not tradeable
    Nation->SetResource(5, 40);
    Nation->SetSteel(30);
    factions.Get(1)->SetResource(5, 10);
    // Stocks are summed over the factions before they are compared: conscripts are 40 + 10 = 50,
    // steel is 30.
    EXPECT_EQ(factions.GetScarcestMerchandise(), 6); // 30 against 50
    factions.Get(2)->SetKind(3);
    factions.Get(2)->SetSteel(90); // tribal: not counted
    // Steel is now 30 + 20 = 50. With the tribal 90 it would be 140, and the tie would not arise.
    factions.Get(1)->SetSteel(20); // 50 against 50: the smaller index
    EXPECT_EQ(factions.GetScarcestMerchandise(), 5);
}

// ---- Owned containers, power totals and the stack filter of the block --------------------------

TEST_F(FactionTest, AFactionStartsWithEmptyContainersAndUnsetCaches) {
    TArea first, second;
    TTheaters theaters;
    theaters.Add(&first);
    theaters.Add(&second);
    // The new faction sizes its theater lists from this global, so it is set just before the
    // creation and emptied right after, as the list it points to is local to the test.
    UArea::Theaters = &theaters;
    std::unique_ptr<TFaction> faction = TFaction::CreateForLoad(World->Factions(), 77);
    UArea::Theaters = nullptr;
    // One list of leader bonuses per theater of the game.
    EXPECT_EQ(faction->TheaterLeaderBonuses.Count(), 2);
    // Counts cannot be negative, so a sum of 0 means that every one of these containers is empty.
    EXPECT_EQ(faction->Rempls.Count() + faction->ForcePool.GetCount() + faction->Capitals.GetCount() +
                  faction->IntelFromList.Count() + faction->NationalTradeAreas.Count() +
                  faction->LeaderRegistry.Count() + faction->RemplCostCache.List1.Count(),
              0);
    // This list only refers to its groups, so destroying the faction must not delete them.
    EXPECT_FALSE(faction->DisplayGroups.OwnsObjects);
    EXPECT_EQ(faction->LossCause, 6);
    EXPECT_EQ(faction->DefIndex, -1);
    // -1 means not worked out yet; a 0 would look like a finished total.
    EXPECT_EQ(std::vector<int32_t>({faction->SupplyStockTotal, faction->AmmoStockTotal, faction->PowerStockTotal,
                                    faction->RailInUse, faction->RiverInUse, faction->SeaZoneTransport}),
              std::vector<int32_t>(6, -1));
    EXPECT_EQ(faction->ForcedMarchAmount, -9999);
    EXPECT_EQ(faction->ForcedMarchArea, -2);
    // The replacement records and the lists hung on the collection points
    // go with the faction (the leak check of the test build sees the rest).
    faction->Rempls.AddObject("BOR", new TRempls);
    faction->MaxRempls.AddObject("BOR", new TRempls);
    faction->CollectionPoints.AddObject("4", new TIntList);
    faction->CollectionNeighbours.AddObject("4", new TIntList);
    faction.reset();
}

TEST_F(FactionTest, PowerTotalsAreReadBackFromTheirSlot) {
    struct Case {
        const char* slot;
        std::array<int32_t, 5> totals;
    };
    // The slot fills the first four totals by position. A bad number and an empty field both give
    // 0, and the empty one still takes its place, so the 7 stays fourth. An empty slot clears all
    // four.
    const Case cases[] = {
        {"120|30|90|30", {120, 30, 90, 30, 8}},
        {"5|x||7", {5, 0, 0, 7, 8}},
        {"", {0, 0, 0, 0, 8}},
    };
    for (const Case& c : cases) {
        // Starting from 1 shows that fields without a value are really set to 0 and not skipped.
        Nation->PowerTotals = {1, 1, 1, 1, 8}; // the naval copy keeps its value
        Nation->PowerTotalsSlot = c.slot;
        World->Factions()->RestorePowerTotals();
        EXPECT_EQ(Nation->PowerTotals, c.totals) << c.slot;
    }
}

TEST_F(FactionTest, TheBlockWritesEveryStackOnlyInTheListedCases) {
    const bool savedFoW = USettings::FoWActivated, savedEditor = USettings::EditorMode;
    const int32_t savedAuto = USettings::aiAutoTurn;
    THost& host = *World->Host();
    // Fog of war on, editor off and no automatic turns is the state in which the filter works;
    // each switch below departs from it in one point.
    USettings::FoWActivated = true;
    USettings::EditorMode = false;
    USettings::aiAutoTurn = 0;
    EXPECT_FALSE(Nation->WritesAllGroups());
    host.TurnFileFactionUID = World->Factions()->Get(1)->UID;
    EXPECT_FALSE(Nation->WritesAllGroups()); // another faction's turn file
    // Each switch alone must be enough, and turning it off must bring the filter back, so no case
    // leans on the one before. The fog is the reverse of the others: it is switching it off that
    // writes every stack.
    const std::vector<std::function<void(bool)>> switches{
        [&](bool on) { host.WritingHostFile = on; },
        [&](bool on) { host.TurnFileFactionUID = on ? Nation->UID : -1; },
        [&](bool on) { USettings::FoWActivated = !on; },
        [&](bool on) { Nation->OrdersMode = on; },
        [&](bool on) { USettings::aiAutoTurn = on ? 2 : 0; },
        [&](bool on) { USettings::EditorMode = on; },
    };
    for (size_t i = 0; i < switches.size(); ++i) {
        switches[i](true);
        EXPECT_TRUE(Nation->WritesAllGroups()) << i;
        switches[i](false);
        EXPECT_FALSE(Nation->WritesAllGroups()) << i;
    }
    USettings::FoWActivated = savedFoW;
    USettings::EditorMode = savedEditor;
    USettings::aiAutoTurn = savedAuto;
}

TEST_F(FactionTest, FinishingALoadRebuildsTheKindLists) {
    World->Factions()->Get(1)->SetKind(3);
    // No call to RefillKindLists is made here; finishing the load has to include it, or the lists
    // would miss the changed kind.
    World->FinalizeLoading();
    EXPECT_EQ(World->Factions()->KindLists[0], std::vector<TFaction*>{Nation});
    EXPECT_EQ(World->Factions()->KindLists[2], std::vector<TFaction*>{World->Factions()->Get(1)});
}

TEST_F(FactionTest, StrongestFactionsByRelationAndDomain) {
    const bool savedSimple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = true; // equal sides are allies, others enemies
    TFactions& factions = *World->Factions();
    // Two more factions from the first definition bring the list to five, indexes 0 to 4. Whatever
    // their creation logs is cleared, as the log is compared later.
    factions.Add(TFaction::Create(&factions, 0));
    factions.Add(TFaction::Create(&factions, 0));
    ClearLog();
    const int32_t sides[] = {0, 1, 1, 1, 0};
    // Only the last three totals count as strength: land, the second domain and the naval copy.
    // The 99s of NON and the 50s of the reference faction would come first if either were not left
    // out.
    const std::array<int32_t, 5> powers[] = {
        {0, 0, 50, 50, 50}, {0, 0, 10, 0, 5}, {0, 0, 99, 99, 99}, {0, 0, 5, 4, 6}, {0, 0, 7, 1, 2}};
    for (int32_t i = 0; i < 5; ++i) {
        factions.Get(i)->LoyaltySide = sides[i];
        factions.Get(i)->PowerTotals = powers[i];
    }
    // Index 2 is "NON"; index 0 the reference faction.
    struct Case {
        int32_t relation, maxCount, domain;
        const char* list;
    };
    // Each expected text is a list of index and strength pairs. For all domains both enemies come
    // to 15, 10 + 0 + 5 and 5 + 4 + 6. Index 4 is the only ally, with 7 on land. A limit of 0
    // leaves the list empty, which it writes as NULL.
    const Case cases[] = {
        {3, 5, -1, "3|15|1|15|"}, // enemies; equal strength: the higher index first
        {1, 5, 0, "4|7|"},        // allies, land
        {0, 2, 2, "3|6|1|5|"},    // anyone, the first two, naval copy
        {0, 0, -1, "NULL"},
    };
    TDoubleList list;
    for (const Case& c : cases) {
        factions.FindStrongests(list, c.relation, c.maxCount, c.domain, Nation, true);
        EXPECT_EQ(list.Serialize(), c.list) << c.relation << " " << c.maxCount;
    }
    // Without clearing, indexes already listed are not added again.
    factions.FindStrongests(list, 3, 5, 1, Nation, false);
    factions.FindStrongests(list, 0, 5, 1, Nation, false);
    EXPECT_EQ(list.Serialize(), "3|4|4|1|1|0|");
    EXPECT_TRUE(Log().empty());
    // An unknown domain is logged but does not end the search. Every strength counts as 0, and
    // index 1 takes the single place.
    factions.FindStrongests(list, 0, 1, 7, Nation, true);
    EXPECT_EQ(list.Serialize(), "1|0|");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TFactions.FindStrongests", "Erroneous entry parameter.", "7"})}));
    USettings::rulSimpleLoyalty = savedSimple;
}

TEST_F(FactionTest, CostsGrowWithHalfTheVictoryPointsAboveOneHundred) {
    // Half the victory points is the percentage applied, but never less than 100. 500 gives 250
    // percent, so 10 becomes 25; 300 gives 150, so 15; 100 would give 50 and leaves the cost at
    // 10.
    const std::vector<std::pair<int32_t, int32_t>> cases{{100, 10}, {500, 25}, {0, 10}, {300, 15}};
    for (const auto& [vp, scaled] : cases) {
        Nation->SetVP(vp);
        EXPECT_EQ(Nation->ScaleByVP(10), scaled) << vp;
    }
}
