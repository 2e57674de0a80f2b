// The post-turn phases of manpower and stocks over the trade tests' world:
// conscripts and officers decaying and growing, the power usage paid from
// coal, capital, money and victory points with the ships refuelled, and
// merchandise converted and wasted.
#include "turn/TradeWorldTest.h"

#include "database/URegionDefs.h"
#include "factions/UEconomy.h"
#include "world/UMap.h"

#include <gtest/gtest.h>

namespace {

// Each test writes or changes a small world, runs one host phase or economy call on Borea and
// compares stocks, messages and log lines with worked figures. SetUp turns text definitions into
// loaded lists and then renews the game over them. The rules are static settings shared by the
// whole test program, so they are noted in Saved when the fixture is built and put back in
// TearDown. Conversion works from the turn-start copy of the stocks, so a test sets a stock first
// and calls StartTurn afterwards. The host log gathers lines across phases and is cleared before a
// phase whose own lines matter.
class ManpowerPhasesTest : public TradeWorldTest {
protected:
    // These are the UIDs written into the merchandise files, and they also name the files, so two
    // equal values would overwrite one another's definition.
    static constexpr int32_t Conscripts = 4, Officers = 5, Coal = 6, Timber = 7, Silk = 8, Relics = 9, Morale = 10,
                             Rumours = 11;
    static constexpr int32_t SteamModel = 8, SteamFlotilla = 6;

    // The order matters: the definition files come first, then the lists read from them, then the
    // game renewed over those lists. The logs are cleared last so that a test starts without the
    // lines of the loading.
    void SetUp() override {
        TradeWorldTest::SetUp();
        const auto write = [this](int32_t uid, const std::string& lines) {
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\n" + lines);
        };
        write(0, "Name = Money\r\nKind = 5\r\nAttributes = *MoneyAsset*\r\n");
        write(Conscripts, "Name = Conscripts\r\nKind = 5\r\nAttributes = *ConscriptAsset*\r\n");
        write(Officers, "Name = Officers\r\nKind = 5\r\nAttributes = *OfficerAsset*\r\n");
        write(Coal, "Name = Coal\r\nKind = 5\r\nAttributes = *CoalAsset*\r\n");
        // Timber is the one stock here with conversion keys: at most 50 percent may be converted,
        // and the target is merchandise 0, Money. Its price of 5 is what turns 2 Timber into 10
        // Money.
        write(Timber, "Name = Timber\r\nKind = 3\r\nPrice = 5\r\nCanTrade = 1\r\nMaxConversionPerc = 50\r\n"
                      "ConvertToMerc = 0\r\n");
        // Silk, Relics and Rumours differ just in the keys that wastage looks at: Silk is
        // tradeable and material, Relics lack CanTrade, and Rumours are tradeable but immaterial.
        write(Silk, "Name = Silk\r\nKind = 3\r\nPrice = 5\r\nCanTrade = 1\r\n");
        write(Relics, "Name = Relics\r\nKind = 3\r\nPrice = 5\r\n");
        write(Morale, "Name = Morale\r\nKind = 5\r\nAttributes = *MoraleAsset*\r\n");
        write(Rumours, "Name = Rumours\r\nKind = 3\r\nPrice = 5\r\nCanTrade = 1\r\nImmaterial = 1\r\n");
        Model(SteamModel, "Name = Steamers\r\nFamily = 96\r\nHits = 4\r\nPowerStore = 1000\r\n");
        LoadModels();
        // The 8 in ModelType0 is SteamModel written out as text, so the two must change together.
        Unit(SteamFlotilla, "Name = Steam Flotilla\r\nModelType0 = 8|1\r\n");
        // The global list is a plain pointer to the object UnitDefs owns. Replacing that object
        // leaves the old pointer stale, so the global is set again before RenewGame.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        RenewGame();
        USettings::rulUnitMaintainance = 1;
        USettings::rulPowerUsage = 1;
        USettings::rulPowerUsageIsCoal = true;
        ClearHostLog();
        ClearLog();
    }
    void TearDown() override {
        USettings::rulUnitMaintainance = Saved.Maintenance;
        USettings::rulPowerUsage = Saved.PowerUsage;
        USettings::rulPowerUsageIsCoal = Saved.IsCoal;
        USettings::rulDiplomacyMode = Saved.Diplomacy;
        USettings::popRecruitNationalBasePerc = Saved.Recruit;
        USettings::milConscriptBasePeaceDecay = Saved.Decay[0];
        USettings::milConscriptBaseLimitedWarDecay = Saved.Decay[1];
        USettings::milConscriptBaseFullWarDecay = Saved.Decay[2];
        USettings::milConscriptBasePeaceProduction = Saved.Production[0];
        USettings::milConscriptBaseLimitedWarProduction = Saved.Production[1];
        USettings::milConscriptBaseFullWarProduction = Saved.Production[2];
        TradeWorldTest::TearDown();
    }
    // The conscript decay base of every war state.
    static void DecayBase(int32_t base) {
        // All three bases get the same value, so the expected decay doesn't depend on which war
        // state the faction is in.
        USettings::milConscriptBasePeaceDecay = USettings::milConscriptBaseLimitedWarDecay =
            USettings::milConscriptBaseFullWarDecay = base;
    }
    // One steamer of the faction in the region, its power store at power.
    TSubUnit* Steamer(TFaction* faction, int32_t region, int32_t power) {
        // The power is set after the subunits are created, so it replaces whatever the definition
        // gave them. The returned pointer is not owned by the caller and belongs to the current
        // game, which is why the power test builds a new steamer after each NewGame.
        TGroup* group = faction->CreateGroup(region, -2, "Fleet", 2, 0, false, 1);
        TUnit* unit = group->CreateUnit(SteamFlotilla, -2, 0, "_genName");
        EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        unit->GetSubUnit(0)->Power = power;
        return unit->GetSubUnit(0);
    }
    // Every stock of the faction as it stands at the start of the turn.
    static void StartTurn(TFaction* faction) { faction->StartTurnResources.Assign(faction->GetResources(), true); }

    // The initialisers run when the fixture object is constructed, before SetUp changes the rules,
    // so they hold the values to return to. A test that changes a further setting needs it added
    // here and in TearDown.
    struct {
        int32_t Maintenance = USettings::rulUnitMaintainance, PowerUsage = USettings::rulPowerUsage;
        bool IsCoal = USettings::rulPowerUsageIsCoal;
        int32_t Diplomacy = USettings::rulDiplomacyMode, Recruit = USettings::popRecruitNationalBasePerc;
        int32_t Decay[3] = {USettings::milConscriptBasePeaceDecay, USettings::milConscriptBaseLimitedWarDecay,
                            USettings::milConscriptBaseFullWarDecay};
        int32_t Production[3] = {USettings::milConscriptBasePeaceProduction,
                                 USettings::milConscriptBaseLimitedWarProduction,
                                 USettings::milConscriptBaseFullWarProduction};
    } Saved;
};

// ---- Conscripts and officers -----------------------------------------------------------------------

TEST_F(ManpowerPhasesTest, ConscriptsDecayWithMoraleAndAPoolDecayedBeyondItselfReadsZero) {
    // The figures fit r = base x pool / (morale x 100), taken as a percentage of the pool: 10 x
    // 2000 / 10000 is 2, and 2 percent of 2000 is 40. Halving the morale doubles r. In the last
    // case r is 120, so the decay of 4800 exceeds the pool of 4000; the log still reports 4800
    // while the pool reads 0.
    struct Case {
        int32_t Base, Pool, Morale, Decay, Left;
    } const cases[] = {
        {10, 2000, 100, 40, 1960},  // r = 2
        {10, 2000, 50, 80, 1920},   // r = 4
        {300, 4000, 100, 4800, 0},  // r = 120: 4000 - [4000 x -0.2]
    };
    for (const Case& c : cases) {
        DecayBase(c.Base);
        Borea->SetConscripts(c.Pool);
        Borea->SetMorale(c.Morale);
        ClearHostLog();
        ASSERT_TRUE(Host().CheckConscriptsOfficersVariation());
        EXPECT_EQ(Borea->GetConscripts(), c.Left) << c.Base << " " << c.Pool << " " << c.Morale;
        EXPECT_TRUE(HostLogHas("Borea - Conscripts production: 0 - Conscripts decay: " + std::to_string(c.Decay)))
            << c.Decay;
        EXPECT_TRUE(HostLogHas("Borea - Officers production: 0 - Officers decay: 0"));
    }
    // The log was cleared at the start of each case, so its first and last lines are those of the
    // last run.
    const std::vector<std::string> host = HostLog();
    ASSERT_GE(host.size(), 2u);
    EXPECT_EQ(host.front(), HostLine("Starting CheckConscriptsOfficersVariation"));
    EXPECT_EQ(host.back(), HostLine("Ending CheckConscriptsOfficersVariation"));
}

TEST_F(ManpowerPhasesTest, ProductionFollowsRecruitablePeopleMoraleAndWarStateAndRunsInTutorials) {
    TRegion* home = Borea->GetRegions().Fetch(1, true);
    home->SetControl(100);
    home->SetLoyalty(100);
    home->SetColonialStatus(6);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Game->RegionCmns()->Get(1)->SetPopPeasants(200000);
    // At 100 percent the recruit base equals the 200000 peasants, which keeps the production
    // figures simple.
    USettings::popRecruitNationalBasePerc = 100;
    ASSERT_EQ(Borea->GetRecruitBase(), 200000);
    DecayBase(10);
    USettings::milConscriptBasePeaceProduction = 150;
    // Limited and full war share one value, so the case at war holds whichever of the two states
    // applies.
    USettings::milConscriptBaseLimitedWarProduction = USettings::milConscriptBaseFullWarProduction = 350;
    Borea->SetMorale(100);
    Game->TutorialScenario = true; // the variation runs in a tutorial too
    // At morale 100 the production fits recruit base x setting / 100000: 200000 x 150 gives 300 at
    // peace, and 200000 x 350 gives 700 at war.
    struct Case {
        int32_t Diplomacy, Produced;
    } const cases[] = {{1, 300}, {0, 700}};
    for (const Case& c : cases) {
        USettings::rulDiplomacyMode = c.Diplomacy; // 1: at peace, 0: always at war
        // With an empty pool there is nothing to decay, so the pool afterwards is the production
        // alone.
        Borea->SetConscripts(0);
        ClearHostLog();
        ASSERT_TRUE(Host().CheckConscriptsOfficersVariation());
        EXPECT_EQ(Borea->GetConscripts(), c.Produced);
        EXPECT_TRUE(HostLogHas("Borea - Conscripts production: " + std::to_string(c.Produced) +
                               " - Conscripts decay: 0"));
    }
    // The pool decayed to nothing still gets its production.
    USettings::milConscriptBaseFullWarDecay = USettings::milConscriptBaseLimitedWarDecay = 300;
    // The last case left the faction at war. The decay of 4800 brings 4000 down to 0, and then 700
    // is added. Had the production gone in first, 4700 less 4800 would have left nothing.
    Borea->SetConscripts(4000);
    ASSERT_TRUE(Host().CheckConscriptsOfficersVariation());
    EXPECT_EQ(Borea->GetConscripts(), 700);

    // Without unit maintenance the phase returns before its opening log line, and the pool keeps
    // the 700 of the run before.
    USettings::rulUnitMaintainance = 0;
    ClearHostLog();
    ASSERT_TRUE(Host().CheckConscriptsOfficersVariation());
    EXPECT_EQ(Borea->GetConscripts(), 700);
    EXPECT_TRUE(HostLog().empty());
}

// ---- Power usage ------------------------------------------------------------------------------------

TEST_F(ManpowerPhasesTest, AShortfallOfPowerFallsOnCapitalThenMoneyThenVictoryPoints) {
    // A steamer short of 1000 power in a land region of maritime trade: a
    // usage of 2 % of it, 20.
    struct Case {
        // Each unit of power lacking coal costs 5 capital, then 25 money, then 50 victory points.
        // With 5 coal, 15 of the 20 are uncovered. 40 capital pays for 8 of them, leaving 7, or
        // 175 money. With just 100 money, 4 more are paid and the last 3 cost 150 victory points.
        int32_t Coal, Capital, Money;
        int32_t CoalLeft, CapitalLeft, MoneyLeft, VPLeft;
        std::vector<std::string> Messages;
    } const cases[] = {
        {30, 0, 0, 10, 0, 0, 0, {"strEcoPowerCoalConsumption|20"}},
        {5, 100, 0, 0, 25, 0, 0, {"strEcoPowerCoalConsumption|5", "strEcoPowerCapitalConsumption|75"}},
        {5, 40, 300, 0, 0, 125, 0,
         {"strEcoPowerCoalConsumption|5", "strEcoPowerCapitalConsumption|40", "strEcoPowerMoneyConsumption|175"}},
        {5, 40, 100, 0, 0, 0, -150,
         {"strEcoPowerCoalConsumption|5", "strEcoPowerCapitalConsumption|40", "strEcoPowerMoneyConsumption|100",
          "strEcoPowerVPConsumption|150"}},
    };
    for (const Case& c : cases) {
        NewGame();
        // NewGame replaces the world, so the faction pointer of the former game is fetched again
        // before use.
        Borea = Game->Factions()->Get(0);
        Borea->SetKind(0);
        Game->Factions()->Get(1)->SetKind(TFaction::TribalKind); // pays nothing
        // The cast is unchecked and relies on RegionDefs pointing at a TMap. Region 2 is where the
        // steamer is placed, and the mark makes it a region of maritime trade.
        static_cast<const TMap*>(URegionDefs::RegionDefs)->Get(2)->IsCommerce = true;
        TSubUnit* steamer = Steamer(Borea, 2, 0);
        Borea->SetCoal(c.Coal);
        Borea->SetCapitalStock(c.Capital);
        Borea->SetMoney(c.Money);
        ClearHostLog();
        ASSERT_TRUE(Host().CheckPowerConsumption());
        EXPECT_EQ(Borea->PowerUsage, 20);
        EXPECT_EQ(Borea->GetCoal(), c.CoalLeft) << c.Coal;
        EXPECT_EQ(Borea->GetCapitalStock(), c.CapitalLeft) << c.Capital;
        EXPECT_EQ(Borea->GetMoney(), c.MoneyLeft) << c.Money;
        EXPECT_EQ(Borea->GetVP(), c.VPLeft);
        // The history entry 1065 carries the victory points taken: 0 while coal, capital or money
        // suffice, and -150 in the last case.
        EXPECT_EQ(HistoryOf(Borea, 1065), c.VPLeft);
        // Messages are cut before their second bar, which keeps the text name and the first
        // amount. One without a second bar is kept whole, since substr then gets npos as its
        // length.
        std::vector<std::string> messages;
        for (const std::string& m : Messages(Borea))
            messages.push_back(m.substr(0, m.find('|', m.find('|') + 1)));
        EXPECT_EQ(messages, c.Messages);
        // The store is full in each case, also where coal ran out and the rest was paid by other
        // means.
        EXPECT_EQ(steamer->Power, 1000); // refuelled in port
    }
    // These lines come from the last case, as the host log is cleared for each one.
    EXPECT_TRUE(HostLogHas("Not enough money, will consume all 100 money and then try to consume 150 VP"));
    EXPECT_TRUE(HostLogHas("Final step, taking 150 VP from the total 0 of the faction"));
}

// The steamer's empty store and the 5 coal would both show a change if the phase did any work.
TEST_F(ManpowerPhasesTest, PowerUsageTwoOnlyOpensAndClosesAndTutorialsAreLeftAlone) {
    TSubUnit* steamer = Steamer(Borea, SeaRegion, 0);
    Borea->SetCoal(5);
    USettings::rulPowerUsage = 2;
    ASSERT_TRUE(Host().CheckPowerConsumption());
    EXPECT_EQ(HostLog(), (std::vector<std::string>{HostLine("Starting CheckPowerConsumption"),
                                                   HostLine("Ending CheckPowerConsumption")}));
    EXPECT_EQ(Borea->GetCoal(), 5);
    EXPECT_EQ(steamer->Power, 0);
    // Mode 1 is set again so that the tutorial alone accounts for the phase doing nothing. Unlike
    // mode 2, a tutorial leaves not even the opening and closing lines.
    USettings::rulPowerUsage = 1;
    Game->TutorialScenario = true;
    ClearHostLog();
    ASSERT_TRUE(Host().CheckPowerConsumption());
    EXPECT_TRUE(HostLog().empty());
    EXPECT_EQ(Borea->GetCoal(), 5);
}

// ---- Conversion and wastage --------------------------------------------------------------------------

TEST_F(ManpowerPhasesTest, AShareOfTimberConvertsIntoMoneyAtItsPriceFromTheTurnStartStock) {
    // Region 1 becomes the capital, without which nothing converts. The chosen 25 percent lies
    // within Timber's limit of 50.
    Borea->Capitals.UpdateValue(1, 100, false, false);
    Borea->SetCurrentConversionPercentage(Timber, 25);
    Borea->SetResource(Timber, 10);
    StartTurn(Borea);
    TDoubleList out;
    Borea->ConvertMerchandises(out, true, false); // a simulation changes nothing
    EXPECT_EQ(out.GetValue(Timber), -2); // [2.5] = 2
    EXPECT_EQ(out.GetValue(0), 10);
    EXPECT_EQ(Borea->GetResource(Timber), 10);

    ASSERT_TRUE(Host().CheckMerchandisesConversion());
    EXPECT_EQ(Borea->GetResource(Timber), 8);
    EXPECT_EQ(Borea->GetMoney(), 10);
    EXPECT_TRUE(HostLogHas("Borea Converted 2 Timber into 10 Money"));

    // A turn-start amount of 1 is skipped, whatever the stock now.
    Borea->SetResource(Timber, 1);
    StartTurn(Borea);
    // Raised after StartTurn, the stock of 50 is not what conversion measures; a quarter of it
    // would have converted 12.
    Borea->SetResource(Timber, 50);
    ASSERT_TRUE(Host().CheckMerchandisesConversion());
    EXPECT_EQ(Borea->GetResource(Timber), 50);
    // Tutorials and the simple economy convert nothing; nor does a faction
    // without capital region.
    StartTurn(Borea);
    // Each round switches on one condition alone: the tutorial with economy mode 2, then economy
    // mode 1 without the tutorial.
    for (int32_t mode : {0, 1}) {
        Game->TutorialScenario = mode == 0;
        USettings::rulEconomyMode = mode == 0 ? 2 : 1;
        ClearHostLog();
        ASSERT_TRUE(Host().CheckMerchandisesConversion());
        ASSERT_TRUE(Host().CheckMerchandisesWastage());
        EXPECT_TRUE(HostLog().empty());
        EXPECT_EQ(Borea->GetResource(Timber), 50);
    }
    // Both conditions are lifted first, so the missing capital is the one reason left for
    // converting nothing.
    Game->TutorialScenario = false;
    USettings::rulEconomyMode = 2;
    Borea->Capitals.Clear();
    // The list still holds the -2 and 10 of the earlier simulation, so a count of 0 also shows
    // that the call empties it.
    Borea->ConvertMerchandises(out, true, true);
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(Borea->GetResource(Timber), 50);
}

TEST_F(ManpowerPhasesTest, WastageTakesFivePercentPerLimitStepOfTradeableMaterialStocksOnly) {
    // No city: the stock limit is the floor of 50.
    struct Case {
        // The losses fit 5 percent for each whole limit held beyond three. 199 holds three limits
        // of 50 and loses nothing, 200 holds four and loses 10, and 300 holds six and loses 15
        // percent, or 45. Relics and Rumours hold as much as that and lose nothing.
        int32_t Merc, Stock, Left;
    } const cases[] = {{Silk, 199, 199}, {Silk, 200, 190}, {Silk, 300, 255}, {Relics, 300, 300}, {Rumours, 300, 300}};
    for (const Case& c : cases) {
        Borea->SetResource(c.Merc, c.Stock);
        StartTurn(Borea);
        ASSERT_TRUE(Host().CheckMerchandisesWastage());
        EXPECT_EQ(Borea->GetResource(c.Merc), c.Left) << c.Merc << " " << c.Stock;
    }
    TDoubleList out;
    // No StartTurn follows, and the latest one came after Silk had fallen to 255, so the 45 is 15
    // percent of the present 300. With these arguments the call reports the loss in the list and
    // the main log and leaves the stock as it is.
    Borea->SetResource(Silk, 300);
    Borea->CalcResourcesWastage(out, false, false, true, false);
    EXPECT_EQ(out.GetValue(Silk), 45);
    EXPECT_EQ(Borea->GetResource(Silk), 300);
    EXPECT_TRUE(Has(Log(), Line(0, {"Borea", "Resources Wastage", "Silk", "lost:", "45"})));
}

TEST_F(ManpowerPhasesTest, AvailabilityLevelsByRatioAndByBalance) {
    // Neighbouring cases mark the steps of amount over expected: 0.3 is level 1 and 0.4 is level
    // 2, while 3.5 is still 5 and 3.6 is 6. A stock with nothing expected gets 6 without a
    // division by zero.
    struct Case {
        int32_t Amount, Expected, Level;
    } const cases[] = {{5, 0, 6}, {0, 10, 0}, {3, 10, 1}, {4, 10, 2}, {15, 10, 3}, {22, 10, 4}, {35, 10, 5}, {36, 10, 6}};
    for (const Case& c : cases) EXPECT_EQ(UEconomy::GetRatioLevel(c.Amount, c.Expected), c.Level) << c.Amount;
    // Silk is consumed (cost 1) and expected 0 (no stockpile coefficient):
    // level 6; Relics nobody consumes: 4 whatever the stock.
    Borea->SetResource(Silk, 10);
    Borea->SetResource(Relics, 1000);
    TDoubleList costs, income;
    costs.Add(Silk, 1);
    Borea->CalcResourcesLevelsFrom(costs, income, true, false, false);
    EXPECT_EQ(Borea->GetResourceLevel(Silk), 6);
    EXPECT_EQ(Borea->GetResourceLevel(Relics), 4);
    // A UID that no merchandise has reads as level 0 rather than failing.
    EXPECT_EQ(Borea->GetResourceLevel(999), 0);
}

} // namespace

namespace {

// The levels of a running game come from the faction's own balance: the
// production-site advisor asks for them afresh. Relics, which nobody
// consumes, no asset and no contentment, stand at 4 whatever the stock.
TEST_F(ManpowerPhasesTest, TheAdvisorWorksTheLevelsOutFromTheFactionsBalance) {
    Borea->SetResource(Relics, 1000);
    // The level reads 0 until it is worked out, so the 4 found below must come from the advisor's
    // call.
    ASSERT_EQ(Borea->GetResourceLevel(Relics), 0);
    TDoubleList list;
    // The list it fills is not examined; what counts is that the levels stay stored on the faction
    // after the call.
    Borea->IdentifyProductionStrucsBuild(5, list, nullptr, true, false);
    EXPECT_EQ(Borea->GetResourceLevel(Relics), 4);
}

} // namespace
