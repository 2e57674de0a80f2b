// The economy module: trade areas read from "TradeAreas.ini" and linked to
// the map, prices, coefficient steps and the resources file.
#include "world/MapTest.h"
#include "database/BundledMapTest.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/UFactionDef.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UEcoModule.h"
#include "factions/UEcoResources.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the economy module from loading to pricing. Constructing a module reads the trade
// areas and links them to the global areas and regions, and destroying it takes those links back,
// so the fixtures publish the map and the data folder first. Prices move in two steps:
// AlterNewPricesCoeffs turns requests and offers into a coefficient per merchandise, then
// ApplyNewPrices turns coefficients into prices and messages to the factions. Folders, settings,
// dice and log are global state, which the fixtures save, reset or clear around the tests.
std::vector<int32_t> Values(const TIntList& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count(); ++i)
        values.push_back(list.GetValue(i));
    return values;
}

// Builds one record of the areas file. The regions are passed ready-made as a list parted by bars,
// such as "0|1", and records can be joined because each ends with a line break.
std::string AreaRecord(int uid, const std::string& name, int hierarchy, const std::string& regions) {
    return "{Area}\r\n  UID = " + std::to_string(uid) + "\r\n  Name = " + name +
           "\r\n  Hierarchy = " + std::to_string(hierarchy) + "\r\n  ListParams = " + regions +
           "\r\n{/Area}\r\n";
}

// Six regions: West (area 0: regions 0, 1) and East (area 1: 2, 3) touch at
// 1-2; the sea (area 2: region 4) lies off both; Far (area 3: region 5) is
// linked to nothing.
class TradeAreaTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The index is the region's UID and the text its neighbours. Links are entered from both
        // sides: 1 names 2 and 2 names 1. A change must keep both ends in step.
        const char* const links[] = {"1", "0|2|4", "1|3|4", "2", "1|2", ""};
        for (int uid = 0; uid < 6; ++uid) {
            std::string adjacency;
            std::vector<std::string> targets;
            ZUProcUtils::SplitToList(links[uid], targets, '|', true);
            // The neighbours are numbered from 0, so "0|2|4" of region 1 becomes Adjacency0 = 0,
            // Adjacency1 = 2 and Adjacency2 = 4.
            for (size_t i = 0; i < targets.size(); ++i)
                adjacency += "Adjacency" + std::to_string(i) + " = " + targets[i] + "\r\n";
            WriteRegion(std::to_string(uid) + ".rgn", Region(uid, "R" + std::to_string(uid), adjacency));
        }
        Dir.Write("Areas.ini", AreaRecord(0, "West", 1, "0|1") + AreaRecord(1, "East", 1, "2|3") +
                                   AreaRecord(2, "Sea", 1, "4") + AreaRecord(3, "Far", 1, "5"));
        Dir.Write("AreasExtInfos.ini", "");
        // The area and region files are written above because the two lists are created from their
        // paths. The global pointers are set next, since a test constructs its module without
        // handing it a map.
        Areas = std::make_unique<TAreas>(Dir.File("Areas.ini"), Dir.File("AreasExtInfos.ini"));
        UArea::Areas = Areas.get();
        Regions = std::make_unique<TRegionDefs>(RegionsFolder());
        URegionDefs::RegionDefs = Regions.get();
        UGlobVar::EconomyDataFolder = Dir.Path();
        // Drops whatever loading the map has logged, so a test can compare the whole log with the
        // messages of the module alone.
        ClearLog();
    }
    void TearDown() override {
        // Each global pointer is cleared before its object is freed, so it never points at a dead
        // list. The regions go before the areas, the reverse of SetUp.
        URegionDefs::RegionDefs = nullptr;
        Regions.reset();
        UArea::Areas = nullptr;
        Areas.reset();
        UGlobVar::EconomyDataFolder = SavedEconomyFolder;
        MapTest::TearDown();
    }
    TRegionDef* Def(int32_t region) const { return Regions->Get(region); }

    std::unique_ptr<TAreas> Areas;
    std::unique_ptr<TRegionDefs> Regions;

private:
    // Read at construction, before SetUp points the folder at the test directory.
    std::string SavedEconomyFolder = UGlobVar::EconomyDataFolder;
};

} // namespace

TEST_F(TradeAreaTest, WithoutTheFileNoTradeAreaAndNothingLogged) {
    TEcoModule module(nullptr);
    EXPECT_EQ(module.Count(), 0);
    // With no trade area even index 0 is out of range; the call returns null and, as the last
    // check shows, logs nothing.
    EXPECT_EQ(module.Get(0), nullptr);
    EXPECT_EQ(module.GetTradeAreaOfRegion(0), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TradeAreaTest, AnEmptyFileIsAnError) {
    // A file of no bytes and one with nothing but blanks and line breaks count alike as empty.
    // Unlike a missing file, which is accepted silently, this is reported.
    for (const char* text : {"", "\r\n  \r\n"}) {
        SCOPED_TRACE(text);
        // The log is compared whole, so the message of the first text must not remain for the
        // second.
        ClearLog();
        Dir.Write("TradeAreas.ini", text);
        TEcoModule module(nullptr);
        EXPECT_EQ(module.Count(), 0);
        EXPECT_EQ(Log(),
                  (std::vector<std::string>{
                      Line(2, {"TEcoModule.Create", "Trade areas definition file exists, but is empty."})}));
    }
}

TEST_F(TradeAreaTest, TradeAreasLinkedToTheMapAndTakenBack) {
    // The first field is the area's UID and the rest are its MTB regions. The blank line is
    // skipped, the spaces around the third line are trimmed and the empty field in "1||4|3" is
    // dropped, which leaves area 1 with regions 4 and 3.
    Dir.Write("TradeAreas.ini", "0|4\r\n\r\n  1||4|3  \r\n3|5\r\n");
    {
        // The module lives in an inner block so that its destructor runs before the last checks,
        // while the map is still there to be looked at.
        TEcoModule module(nullptr);
        EXPECT_TRUE(Log().empty());
        ASSERT_EQ(module.Count(), 3);
        TTradeAreaInfo* west = module.Get(0);
        TTradeAreaInfo* east = module.Get(1);
        // Get counts by position in the file, not by area UID: area 3 stands at index 2.
        // GetTradeAreaByAreaUID below is the way to ask by UID.
        TTradeAreaInfo* far = module.Get(2);
        EXPECT_EQ(Values(module.TradeAreaIndexes), (std::vector<int32_t>{0, 1, 3}));
        EXPECT_EQ(east->Name, "East");
        EXPECT_EQ(east->Area, Areas->Get(1));
        // The regions keep the order of the line, not a numeric one.
        EXPECT_EQ(Values(east->MTBRegions), (std::vector<int32_t>{4, 3}));
        EXPECT_EQ(Areas->Get(1)->TradeArea, east);
        EXPECT_EQ(Areas->Get(2)->TradeArea, nullptr);

        // The region of two trade areas stands twice in the map's list and serves both.
        EXPECT_EQ(Values(Regions->CommerceRegions), (std::vector<int32_t>{4, 4, 3, 5}));
        EXPECT_EQ(Def(4)->TradeAreas, (std::vector<TObject*>{west, east}));
        EXPECT_EQ(Def(3)->TradeAreas, (std::vector<TObject*>{east}));
        EXPECT_TRUE(Def(4)->IsCommerce);
        EXPECT_FALSE(Def(0)->IsCommerce);

        // TradeArea follows from the area a region lies in, whereas TradeAreas and IsCommerce
        // follow from the MTB lists. Region 3 has both, being part of East and also listed by it.
        EXPECT_EQ(Def(0)->TradeArea, west);
        EXPECT_EQ(Def(3)->TradeArea, east);
        EXPECT_EQ(Def(4)->TradeArea, nullptr); // the sea is no trade area's
        EXPECT_EQ(module.GetTradeAreaByAreaUID(3), far);
        EXPECT_EQ(module.GetTradeAreaByAreaUID(2), nullptr);

        // The link comes from the border between regions 1 and 2. Both also touch region 4, but
        // the sea is not among the neighbours because no trade area is defined for it.
        EXPECT_EQ(west->AdjacentTradeAreas, (TAreaRefs{Areas->Get(1)}));
        EXPECT_EQ(east->AdjacentTradeAreas, (TAreaRefs{Areas->Get(0)}));
        EXPECT_TRUE(far->AdjacentTradeAreas.empty());

        // With full debugging on, an index past the end is logged together with the highest valid
        // one. The call then returns the first trade area instead of null and asks for no
        // termination.
        USettings::FullDebug = true;
        EXPECT_EQ(module.Get(3), west);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(3, {"TEcoModule.Get", "Index out of range (Index/MaxIndex):", "3", "2"})}));
        EXPECT_FALSE(UPlatApp::TerminateRequested());
    }
    // A module gone leaves no link behind.
    EXPECT_TRUE(Values(Regions->CommerceRegions).empty());
    EXPECT_TRUE(Def(4)->TradeAreas.empty());
    EXPECT_FALSE(Def(4)->IsCommerce);
    EXPECT_EQ(Def(0)->TradeArea, nullptr);
    EXPECT_EQ(Areas->Get(0)->TradeArea, nullptr);
}

TEST_F(TradeAreaTest, FaultyLinesAreLoggedAndLoadingGoesOn) {
    // Four different faults: an unreadable area UID, an unreadable region, an area UID beyond the
    // four areas, and a region that does not exist next to one that does.
    Dir.Write("TradeAreas.ini", "x|4\r\n1|y\r\n9|4\r\n2|99|5\r\n");
    TEcoModule module(nullptr);
    const std::string tail = "is not defined as an area, check that all Trade Areas are correctly defined.";
    // The bad region in "1|y" is reported twice, once for the trade area and once for the string.
    // Region 99 leaves no message at all.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(2, {"TEcoModule.Create", "Unable to find the UID for Trade Area of alias", "x|4"}),
                  Line(2, {"TEcoModule.Create", "Unable to find the UID of the MTB for Trade Area of alias",
                           "1|y"}),
                  Line(2, {"TEcoModule.Create", "Wrong alias for a MTB in string", "1|y"}),
                  Line(2, {"TEcoModule.Create", "This trade area", "9", tail, "9|4"}),
              }));
    // The unreadable area UID reads 0, the unreadable MTB region 0; the area
    // beyond the list makes no trade area; region 99 is dropped.
    EXPECT_EQ(Values(module.TradeAreaIndexes), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Values(module.Get(1)->MTBRegions), (std::vector<int32_t>{0}));
    EXPECT_EQ(Values(module.Get(2)->MTBRegions), (std::vector<int32_t>{5}));
    // Region 4 stands here once, from the first line. The rejected line "9|4" names it too but
    // adds nothing.
    EXPECT_EQ(Values(Regions->CommerceRegions), (std::vector<int32_t>{4, 0, 5}));
}

TEST_F(TradeAreaTest, TradeTotalsFromEveryFactionsOffersAndRequests) {
    // Both trade areas stand at the index equal to their area UID, so 0 and 1 can be used below
    // for entries and for Get alike.
    Dir.Write("TradeAreas.ini", "0|4\r\n1|4\r\n");
    TGameSim world;
    TEcoModule module(&world);
    // The UIDs 5 and 6 differ from the positions 0 and 1 by which the factions are fetched below.
    for (int32_t uid : {5, 6})
        world.Factions()->Add(TFaction::CreateForLoad(world.Factions(), uid));
    // Builds an entry and moves it into the list, which owns it from then on.
    auto entry = [](TEcoResources& list, int32_t merc, int32_t quantity, int32_t area) {
        auto made = std::make_unique<TEcoResourceInfos>();
        made->Merc = merc;
        made->Quantity = quantity;
        made->AreaUID = area;
        list.Add(std::move(made));
    };
    TFaction* first = world.Factions()->Get(0);
    TFaction* second = world.Factions()->Get(1);
    // Merchandise 3 is offered in area 0 by both factions, 10 + 5 = 15, and in area 1 by the
    // second alone, 7. Totals are kept per area and across factions.
    entry(first->SellOffers, 3, 10, 0);
    entry(second->SellOffers, 3, 5, 0);
    entry(second->SellOffers, 3, 7, 1);
    entry(first->BuyRequests, 2, 4, 1);
    // 4 - 4 = 0, and a total below 1 is left out altogether, which is why the requests of area 1
    // read "NULL" at the end.
    entry(second->BuyRequests, 2, -4, 1);   // the total falls below 1
    entry(second->BuyRequests, 8, 1, 9);    // no trade area
    // This planted total tells the two calls apart: in mode 1 it survives untouched, in mode 2 it
    // is wiped before the new sums go in.
    module.Get(0)->OfferedTotals.Add(9, 9); // emptied first

    const int32_t savedMode = USettings::rulEconomyMode;
    USettings::rulEconomyMode = 1;
    module.SumTradeRequests(); // nothing below mode 2
    EXPECT_EQ(module.Get(0)->OfferedTotals.Serialize(), "9|9|");
    USettings::rulEconomyMode = 2;
    module.SumTradeRequests();
    // Restored as soon as the calls are done, because the fixture does not save this setting.
    USettings::rulEconomyMode = savedMode;
    EXPECT_EQ(module.Get(0)->OfferedTotals.Serialize(), "3|15|");
    EXPECT_EQ(module.Get(1)->OfferedTotals.Serialize(), "3|7|");
    EXPECT_EQ(module.Get(0)->RequestedTotals.Serialize(), "NULL");
    EXPECT_EQ(module.Get(1)->RequestedTotals.Serialize(), "NULL");
}

// ---- The bundled module ------------------------------------------------------------------

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

class BundledTradeAreaTest : public BundledMapFixture {
protected:
    // The base fixture loads the bundled map; the folder is then pointed at the trade areas of the
    // same module, so that the two match. The log is cleared so that loading the map cannot
    // disturb the check for an empty one.
    void SetUp() override {
        BundledMapFixture::SetUp();
        UGlobVar::EconomyDataFolder = Module + "/GameData";
        ClearLog();
    }
    void TearDown() override {
        UGlobVar::EconomyDataFolder = SavedEconomyFolder;
        BundledMapFixture::TearDown();
    }

private:
    std::string SavedEconomyFolder = UGlobVar::EconomyDataFolder;
};

} // namespace

TEST_F(BundledTradeAreaTest, TwoTradeAreasShareTheNarrows) {
    TEcoModule module(nullptr);
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(module.Count(), 2);
    const TTradeAreaInfo* west = module.Get(0);
    const TTradeAreaInfo* east = module.Get(1);
    EXPECT_EQ(west->Name, "Western Theater");
    EXPECT_EQ(east->Name, "Eastern Theater");
    const int32_t narrows = 33;
    EXPECT_EQ(Map->Get(narrows)->Name, "The Narrows");
    EXPECT_EQ(Map->Get(narrows)->TradeAreas.size(), 2u);
    // The list has one entry per trade area served, so the Narrows, shared by two, take up two of
    // the eight. There are thus at most seven different regions.
    EXPECT_EQ(Map->CommerceRegions.Count(), 8);
    for (int32_t i = 0; i < Map->CommerceRegions.Count(); ++i)
        EXPECT_FALSE(Map->IsLandRegion(Map->CommerceRegions.GetValue(i))) << Map->CommerceRegions.GetValue(i);
    EXPECT_EQ(west->AdjacentTradeAreas, (TAreaRefs{east->Area}));
    EXPECT_EQ(Map->Get(0)->TradeArea, west);  // Westhaven
    EXPECT_EQ(Map->Get(15)->TradeArea, east); // Eastmark
}

// ---- Prices ------------------------------------------------------------------------------

namespace {

// A world of four merchandises: 0 Money (base 0), 1 Grain (base 10),
// 2 Iron (base 1), 3 Cloth (base 20, converts 40 % into Grain); no
// "TradeAreas.ini".
class PriceTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The position in this array becomes the UID in the loop below. ConvertToMerc = 1 of Cloth
        // refers to Grain by that number, so inserting an entry in front would shift the meaning
        // of the tests.
        const char* const mercs[] = {
            "Name = Money\r\nAttributes = *MoneyAsset*\r\n",
            "Name = Grain\r\nPrice = 10\r\nCanTrade = 1\r\n",
            "Name = Iron\r\nPrice = 1\r\nCanTrade = 1\r\n",
            "Name = Cloth\r\nPrice = 20\r\nCanTrade = 1\r\nConvertToMerc = 1\r\nMaxConversionPerc = 40\r\n",
        };
        for (int uid = 0; uid < 4; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\n" + mercs[uid]);
        // The folders are set before the world is created, since its data is to come from them.
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        UGlobVar::EconomyDataFolder = Dir.Path();
        World = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = World.get();
        for (int32_t uid : {5, 6})
            World->Factions()->Add(TFaction::CreateForLoad(World->Factions(), uid));
        // Borrowed from the world and valid as long as the world is; it must not be deleted here.
        Eco = World->EcoModule();
        ClearLog();
    }
    void TearDown() override {
        // The global pointer is cleared before the world is freed, so nothing can reach a dying
        // world through it.
        UGameSim::GameSim = nullptr;
        World.reset();
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        UGlobVar::EconomyDataFolder = SavedEconomyFolder;
        // The table of asset merchandises is static and outlives the world, so its entries go back
        // to -1 instead of naming a merchandise that is gone.
        UMerchandise::AssetMercIndex.fill(-1);
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedCursor;
        USettings::Verbosity_Econ = SavedVerbosity;
        DbTest::TearDown();
    }
    // The area is fixed at 4 for every entry; it is the "4" that appears in the traced log lines.
    static void AddEntry(TEcoResources& list, int32_t merc, int32_t quantity) {
        auto entry = std::make_unique<TEcoResourceInfos>();
        entry->Merc = merc;
        entry->Quantity = quantity;
        entry->AreaUID = 4;
        list.Add(std::move(entry));
    }
    // Every percentage roll gives the value.
    static void FixRolls(int32_t value) {
        // The stock of 200 equal rolls leaves ample room for one pass over the prices. The cursor
        // goes back to 0 because an earlier case may have moved it.
        UGlobVar::PreRolledDice.assign(200, value);
        UGlobVar::PreRolledCursor = 0;
    }

    std::unique_ptr<TGameSim> World;
    TEcoModule* Eco = nullptr;

private:
    std::string SavedEconomyFolder = UGlobVar::EconomyDataFolder;
    bool SavedVerbosity = USettings::Verbosity_Econ;
    int32_t SavedCursor = UGlobVar::PreRolledCursor;
};

} // namespace

TEST_F(PriceTest, PricesFallBackOnTheBaseAndAreWrittenAsPairs) {
    ASSERT_NE(Eco, nullptr);
    EXPECT_EQ(Eco->Count(), 0);
    // Prices that were never set are not written, yet GetPrice still answers with the base price.
    EXPECT_EQ(Eco->SerializePrices(), "NULL");
    EXPECT_EQ(Eco->GetPrice(1), 10);
    Eco->SetPrice(1, 14);
    Eco->SetPrice(2, 0); // at least 1
    EXPECT_EQ(Eco->SerializePrices(), "1|14|2|1|");
    TDoubleList list;
    list.Add(1, 3);
    list.Add(3, 2);
    // Grain counts at its set price and Cloth, which has none, at its base: 42 + 40 = 82.
    EXPECT_EQ(Eco->GetListValue(list), 3 * 14 + 2 * 20);

    TEcoModule read(World.get());
    read.UnSerializePrices("1|14|2|1|");
    EXPECT_EQ(read.GetPrice(1), 14);
    // Reading "NULL" is not a no-op: it discards the 14 read before, and Grain is back at its base
    // of 10.
    read.UnSerializePrices("NULL");
    EXPECT_EQ(read.GetPrice(1), 10);

    TIntList converting;
    // The 9 is planted to show that the list is emptied before the results go in.
    converting.AddValue(9);
    Eco->GetMercsConvertingTo(1, converting);
    EXPECT_EQ(Values(converting), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(PriceTest, CoefficientsStepByTheRatioOfRequestsToOffers) {
    struct Case {
        const char* What;
        int32_t Requested, Offered, Coeff, Price, Expected;
    };
    // The step depends on requests / offers, then on the price, then on the bounds. At twice the
    // base a fall of 10 becomes 20 (100 to 80) and a rise of 10 becomes 5 (105). The result is
    // held within 25 and 125: 120 + 10 stops at 125, and 30 - 10 stops at 25.
    const Case cases[] = {
        {"offers above 10 and no request step -10", 0, 20, 100, 10, 90},
        {"a small offer bounds a fall", 0, 3, 100, 10, 98},
        {"ratio 1 rises by 10", 10, 10, 100, 10, 110},
        {"ratio 0.8 rises by 6, at most the offers", 4, 5, 100, 10, 105},
        {"ratio 0.5 rises by 2", 5, 10, 100, 10, 102},
        {"ratio 0.25 falls by 3", 5, 20, 100, 10, 97},
        {"at 25 it stays", 0, 20, 25, 10, 25},
        {"never above 125", 10, 10, 120, 10, 125},
        {"never below 25", 0, 20, 30, 10, 25},
        {"twice the base doubles a fall", 0, 20, 100, 20, 80},
        {"and halves a rise", 10, 10, 100, 20, 105},
        {"not offered: unchanged", 10, 0, 100, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The module is shared by all cases, so coefficients and price are set anew each time. The
        // reset puts everything at 100, and only then is the coefficient of Grain overwritten.
        Eco->ResetPricesCoeffs();
        Eco->PricesCoeffs.UpdateValue(1, c.Coeff, false, false);
        Eco->SetPrice(1, c.Price);
        TEcoResources requests, offers;
        if (c.Requested > 0) AddEntry(requests, 1, c.Requested);
        if (c.Offered > 0) AddEntry(offers, 1, c.Offered);
        AddEntry(requests, 2, 1); // not offered: the list is never empty
        Eco->AlterNewPricesCoeffs(requests, offers);
        EXPECT_EQ(Eco->PricesCoeffs.GetValue(1), c.Expected);
        // Iron is requested but not offered, so it must keep its 100 in each case.
        EXPECT_EQ(Eco->PricesCoeffs.GetValue(2), 100);
    }
}

TEST_F(PriceTest, EveryMovedCoefficientIsTracedInTheHostLog) {
    // Log 1 is sent to a file of its own. It has to be flushed before it is read, or lines may
    // still be waiting in memory.
    UProfiler::LogFileNames[1] = Dir.File("host.txt");
    Eco->ResetPricesCoeffs();
    TEcoResources requests, offers;
    AddEntry(offers, 1, 20);
    AddEntry(offers, 3, 4);
    AddEntry(requests, 3, 2); // ratio 0.5: +2
    AddEntry(offers, 2, 6);
    AddEntry(requests, 2, 2); // ratio 0.33 ... : -2
    Eco->AlterNewPricesCoeffs(requests, offers);
    UProfiler::FlushLog(1);
    // The lines come in the order of the merchandise UIDs, Grain, Iron, Cloth, although Cloth was
    // added before Iron.
    EXPECT_EQ(LogLines::Bodies(Dir.File("host.txt")),
              (std::vector<std::string>{Line(0, {"Alter prices coeff, Area", "4", "", "Merchandise:", "Grain",
                                                 "New Coeff to apply:", "90"}),
                                        Line(0, {"Alter prices coeff, Area", "4", "", "Merchandise:", "Iron",
                                                 "New Coeff to apply:", "98"}),
                                        Line(0, {"Alter prices coeff, Area", "4", "", "Merchandise:", "Cloth",
                                                 "New Coeff to apply:", "102"})}));
    USettings::Verbosity_Econ = false;
    Eco->AlterNewPricesCoeffs(requests, offers);
    UProfiler::FlushLog(1);
    // The same call with the verbosity off adds no line, so the file still holds the three from
    // before.
    EXPECT_EQ(LogLines::Bodies(Dir.File("host.txt")).size(), 3u);
}

TEST_F(PriceTest, SeveralEntriesOfOneMerchandiseCountTogether) {
    Eco->ResetPricesCoeffs();
    TEcoResources requests, offers;
    AddEntry(offers, 1, 6);
    AddEntry(offers, 1, 6); // 12 offered: -10, where 6 alone gives -6
    // The two offers are added up first. Their sum of 12 passes the mark of 10, so the full step
    // of 10 applies once.
    Eco->AlterNewPricesCoeffs(requests, offers);
    EXPECT_EQ(Eco->PricesCoeffs.GetValue(1), 90);
    // Both lists empty: nothing moves.
    Eco->AlterNewPricesCoeffs(TEcoResources(), TEcoResources());
    EXPECT_EQ(Eco->PricesCoeffs.GetValue(1), 90);
}

TEST_F(PriceTest, NewPricesWithinTheirBoundsToldToEveryFaction) {
    struct Case {
        const char* What;
        int32_t Merc, Price, Coeff, Roll, Expected;
        const char* Key; // of the message, empty for none
    };
    // The new price is price x coefficient / 100, kept within bounds. 10 at 50 % would be 5, but
    // 55 % of the base is 5.5, giving 6. 20 at 125 % would be 25 and stays at 20. 20 at 50 % lands
    // on the base of 10, which has its own message instead of the one for a fall. An unchanged
    // price sends none.
    const Case cases[] = {
        {"half the price stops at 55 % of the base", 1, 10, 50, 50, 6, "strMerchPriceDown"},
        {"twice the base and 125 stays", 1, 20, 125, 50, 20, ""},
        {"a rise", 1, 10, 120, 50, 12, "strMerchPriceUp"},
        {"back at the base", 1, 20, 50, 50, 10, "strMerchPriceNominal"},
        {"a base of 1 keeps a floor of 1", 2, 1, 25, 50, 1, ""},
        {"at 100 a high price drifts down on a roll of 10", 1, 12, 100, 10, 11, "strMerchPriceDown"},
        {"at 100 a low price drifts up", 1, 8, 100, 1, 9, "strMerchPriceUp"},
        {"at 100 a roll above 10 keeps it", 1, 12, 100, 11, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // With just one coefficient in the list, the other merchandises cannot move and add
        // messages of their own.
        Eco->PricesCoeffs.Clear();
        Eco->PricesCoeffs.Add(c.Merc, c.Coeff);
        Eco->SetPrice(c.Merc, c.Price);
        FixRolls(c.Roll);
        for (int32_t f = 0; f < 2; ++f)
            World->Factions()->Get(f)->GetGameEvents().Clear();
        Eco->ApplyNewPrices();
        EXPECT_EQ(Eco->GetPrice(c.Merc), c.Expected);
        for (int32_t f = 0; f < 2; ++f) {
            const TGameEvents& events = World->Factions()->Get(f)->GetGameEvents();
            ASSERT_EQ(events.Count(), *c.Key ? 1 : 0);
            if (!*c.Key) continue;
            const TGameEvent* event = events.Get(0);
            EXPECT_EQ(event->Detail, c.Key);
            EXPECT_EQ(event->SubType, 197); // a text message of kind 6
            EXPECT_EQ(event->RegionUID, -1);
            // The message carries the merchandise's name first and the new price second, as text;
            // the last two slots stay empty.
            EXPECT_EQ(event->Sub1, c.Merc == 1 ? "Grain" : "Iron");
            EXPECT_EQ(event->Sub2, std::to_string(c.Expected));
            EXPECT_EQ(event->Sub3 + event->Sub4, "");
        }
    }
}

TEST_F(PriceTest, AtTheBasePriceAndCoefficient100NoDieIsRolled) {
    Eco->ResetPricesCoeffs();
    UGlobProc::RandSeed(77);
    Eco->ApplyNewPrices();
    // This draw is compared with the first one after seeding again. Had applying the prices used
    // up a single random number, the two would come from different places in the sequence and
    // would almost surely differ.
    const int32_t next = UGlobProc::Random(1000000);
    UGlobProc::RandSeed(77);
    EXPECT_EQ(next, UGlobProc::Random(1000000));
    EXPECT_EQ(Eco->SerializePrices(), "NULL");
    EXPECT_EQ(World->Factions()->Get(0)->GetGameEvents().Count(), 0);
}

TEST_F(PriceTest, ResourcesFileStartedAndAppended) {
    const std::string file = Dir.File("T5-Resources.csv");
    TDoubleList stocks;
    stocks.Add(1, 7);
    stocks.Add(3, -2);
    // The first flag starts the file afresh and the second lists all merchandises, those without
    // stock as 0. The second call therefore appends, and adds Money and Iron with 0. Negative
    // stocks are written as they are.
    Eco->WriteResourcesCsv("Aster (before AI spending)", stocks, file, true, false);
    Eco->WriteResourcesCsv("Aster (after AI spending)", stocks, file, false, true);
    EXPECT_EQ(TestSupport::ReadFile(file),
              "Aster (before AI spending)\r\nGrain;7\r\nCloth;-2\r\n"
              "Aster (after AI spending)\r\nMoney;0\r\nGrain;7\r\nIron;0\r\nCloth;-2\r\n");
    // Starting afresh on an existing file replaces both earlier blocks.
    Eco->WriteResourcesCsv("Borea", stocks, file, true, false);
    EXPECT_EQ(TestSupport::ReadFile(file), "Borea\r\nGrain;7\r\nCloth;-2\r\n");
}
