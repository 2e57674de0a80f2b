// Action keywords on the selected faction's game actors, standing trade
// orders, per-merchandise coefficients, attributes and research, run one
// line at a time on the bundled 1855 world.
#include "script/BundledActionsTest.h"

#include "affairs/UResearch.h"
#include "factions/UEcoResources.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

// Runs single script action lines against a faction and checks what each one did. A test selects a
// faction through Engine->SelectedFaction, passes a line to Act, and compares the error count that
// Act returns, the report text that Lines hands back and the faction's state. The three are
// independent: a line can count no error and still change nothing, or count an error and still
// change something. Lines empties the collected report, so a test that compares the whole list has
// to read or discard earlier output first. Steps inside a test build on each other.
constexpr int32_t Grain = 22, Minerals = 18, WestTradeArea = 0, Money = 0;

class ScriptFactionActionsTest : public BundledActionsTest {};

} // namespace

TEST_F(ScriptFactionActionsTest, OptionCountsFollowTheChangesAndBadLinesChangeNothing) {
    Engine->SelectedFaction = Aster;
    // Reads the built count afresh on each call into a new actor, so no earlier result can leak
    // into a later check.
    const auto count = [&] {
        TComplexActor actor;
        Aster->GetComplexActorBuilt(5003, "Army", "NULL", actor);
        return actor.Count;
    };
    EXPECT_EQ(Act("ChgOption = 5003;Army;2"), 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(Act("ChangeOption = 5003;Army;-2"), 0);
    EXPECT_EQ(count(), 0);
    // Snapshot taken with the count back at 0 (2 - 2). Comparing the serialized list catches a
    // change to any request, not just to this actor's count.
    const std::string before = Aster->RequestedActors.Serialize(false);
    EXPECT_EQ(Act("ChgOption = 5003;Army;-1"), 0);
    EXPECT_EQ(Aster->RequestedActors.Serialize(false), before);
    // The report still names the requested change of -1, although the requests stayed as they
    // were; the text alone does not prove that a change took place.
    EXPECT_EQ(Lines().back(), Values({"ChangeOption", "ActorUID", "5003", "of subtype", "Army", "Changed by", "-1"}));
    // An alias left untranslated reads 0: outside the actors' range.
    EXPECT_EQ(Act("ChgOption = $actArmy;Army;1"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{Values(
                           {"=> ChangeOption: Erroneous value for the Actor UID, the correct range is", "5000", "to",
                            "9999", "and the parameter was:", "0", "if you get a 0, then the alias can be incorrect."})});
    EXPECT_EQ(Act("ChgOption = 5003;Army"), 1);
    Engine->SelectedFaction = nullptr;
    // Two errors from one line: the absent faction and the short value list each count, so the
    // first does not end the checks.
    EXPECT_EQ(Act("ChgOption = 5003"), 2);
    EXPECT_EQ(Aster->RequestedActors.Serialize(false), before);
}

TEST_F(ScriptFactionActionsTest, APoolEntryIsWrittenWholeDeletedAndPaid) {
    Engine->SelectedFaction = Aster;
    // After the actor UID the values are read as name and value pairs. Names left out take
    // defaults, as the checks below show: MaxChoices 1 and subtype "NULL".
    EXPECT_EQ(Act("ChangeActorPool = 5010;MaxUse;2;Money;50;Title;Raise militia"), 0);
    TActorPoolRec entry;
    Aster->GetActorPoolRec(5010, "NULL", entry);
    EXPECT_EQ(entry.MaxUse, 2);
    EXPECT_EQ(entry.MaxChoices, 1);
    EXPECT_EQ(entry.SubType, "NULL");
    EXPECT_EQ(entry.Title, "Raise militia");
    EXPECT_EQ(entry.Cost[astMoney], 50);
    const std::string added = Lines().back();
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // cost text that follows "Cost:" is left open, and a mismatch prints the whole line.
    EXPECT_EQ(added.rfind(Values({"SetActorPool", Aster->GetName(), "New Actor settings for Actor Type", "5010", "5010",
                                  "SubType:", "NULL", "are", "MaxUse:", "2", "MaxChoices:", "1", "ResetFreq:", "0",
                                  "ImageID", "", "Cost:"}),
                          0),
              0u)
        << added;

    // Paying: 80 pays 50 once; then too little is left.
    Aster->SetResource(Money, 80);
    EXPECT_EQ(Act("PayOption = 5010"), 0);
    EXPECT_EQ(Aster->GetResource(Money), 30);
    EXPECT_NE(Lines().back().find("Raise militia was paid by faction"), std::string::npos);
    // The 30 left is below the cost of 50, so nothing is taken. That outcome is told in the report
    // and is not counted as an error.
    EXPECT_EQ(Act("PayOption = 5010"), 0);
    EXPECT_EQ(Aster->GetResource(Money), 30);
    EXPECT_NE(Lines().back().find("was NOT paid by faction"), std::string::npos);
    // Forced, the rest is taken.
    EXPECT_EQ(Act("PayOption = 5010;NULL;ForceSpend"), 0);
    EXPECT_NE(Lines().back().find("was paid partially (ForceSpent ON) by faction"), std::string::npos);
    // Only a drop below 30 is required here; the exact remainder after a forced payment is not
    // fixed by this test.
    EXPECT_LT(Aster->GetResource(Money), 30);
    // A second value ForceSpend is a subtype that no entry has.
    EXPECT_EQ(Act("PayOption = 5010;ForceSpend"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           " [WARNING] PayOption: Actor Pool not found or is a zero cost actor, so suspicious."});
    // A count error still pays.
    Aster->SetResource(Money, 100);
    EXPECT_EQ(Act("PayOption = 5010;NULL;ForceSpend;x"), 1);
    // The extra fourth value counts one error, yet the cost is taken once: 100 - 50 = 50.
    EXPECT_EQ(Aster->GetResource(Money), 50);

    // An entry without MaxUse deletes the first of the actor.
    EXPECT_EQ(Act("ChangeActorPool = 5010;Title;X"), 0);
    EXPECT_EQ(Lines().back(), Values({"SetActorPool", Aster->GetName(), "Actor Type:", "5010", "SubType:", "NULL",
                                      "has been deleted"}));
    Aster->GetActorPoolRec(5010, "NULL", entry);
    // The record still held MaxUse 2 from the first read, so a 0 here shows that the lookup
    // overwrites its output even when the entry is gone. MaxUse 0 is how a missing entry is
    // recognised.
    EXPECT_EQ(entry.MaxUse, 0);
    // A name without its value breaks the pairing and counts as an error.
    EXPECT_EQ(Act("ChangeActorPool = 5010;MaxUse"), 1);
    // 4999 lies one below the lowest actor UID, 5000, so this checks the lower edge of the range;
    // the lookup after it confirms that no entry was made.
    EXPECT_EQ(Act("ChangeActorPool = 4999;MaxUse;1"), 1);
    EXPECT_EQ(Lines().back(), Values({"=> SetActorPool command, Erroneous Actor UID", "4999"}));
    Aster->GetActorPoolRec(4999, "NULL", entry);
    EXPECT_EQ(entry.MaxUse, 0);
}

TEST_F(ScriptFactionActionsTest, ACostThePoolCannotKeepIsShownAndWarned) {
    Engine->SelectedFaction = Aster;
    // Three costs in one line take three paths: Rare 20 is dropped with a warning, RailPool 0
    // passes without one, and Money 5 is stored. The line still counts no error.
    EXPECT_EQ(Act("ChangeActorPool = 5011;MaxUse;1;Rare;20;RailPool;0;Money;5"), 0);
    const std::vector<std::string> lines = Lines();
    // Exactly two lines, the one warning and the settings report. The size is asserted because
    // lines[0] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Values({"[WARNING] SetActorPool, this cost is not kept in the actor pool:", "Rare", "20"}));
    TActorPoolRec entry;
    Aster->GetActorPoolRec(5011, "NULL", entry);
    EXPECT_EQ(entry.Cost[astRare], 0);
    EXPECT_EQ(entry.Cost[astMoney], 5);
}

TEST_F(ScriptFactionActionsTest, StandingOrdersAreMadeAddedToAndWithdrawn) {
    Engine->SelectedFaction = Aster;
    EXPECT_EQ(Aster->FindSellOffer(WestTradeArea, Grain)->Quantity, 80);
    // The world starts with a grain offer of 80. Clearing the list makes the next line create an
    // entry instead of adding to that one.
    Aster->SellOffers.Clear();
    // A price of -1 leaves the choice of price to the game, so the test asks for a positive one
    // and remembers it instead of expecting a fixed number.
    EXPECT_EQ(Act("ChangeSellTransaction = 0;22;10;-1"), 0);
    const TEcoResourceInfos* offer = Aster->FindSellOffer(WestTradeArea, Grain);
    ASSERT_NE(offer, nullptr);
    const int32_t price = offer->Price;
    EXPECT_GT(price, 0);
    // Common start of the report line. The names come from the loaded faction and area, so the
    // check follows the module's data.
    const std::string head = Values({"ChangeSellTransaction", "This resource:", "Grain", "is sold by", Aster->GetName(),
                                     "in", "0", UArea::Areas->Get(0)->Name});
    EXPECT_EQ(Lines().back(), head + Values({"with this amount:", "10", "and Price:", std::to_string(price)}));
    // A price given for an entry that exists is not used.
    EXPECT_EQ(Act("ChangeSellTransaction = 0;22;5;80"), 0);
    // Read through the pointer fetched before the second line: the existing entry is updated in
    // place, 10 + 5 = 15.
    EXPECT_EQ(offer->Quantity, 15);
    EXPECT_EQ(offer->Price, price);
    // An amount that is no number withdraws the entry.
    EXPECT_EQ(Act("ChangeSellTransaction = 0;22;abc;-1"), 0);
    // The entry has left the list, so offer must not be read from here on.
    EXPECT_EQ(Aster->FindSellOffer(WestTradeArea, Grain), nullptr);
    EXPECT_NE(Lines().back().find("is not sold anymore by"), std::string::npos);

    EXPECT_EQ(Act("ChangeBuyTransaction = 0;22;7;3"), 0);
    ASSERT_NE(Aster->FindBuyRequest(WestTradeArea, Grain), nullptr);
    // For a new entry a price other than -1 is taken as given, here 3.
    EXPECT_EQ(Aster->FindBuyRequest(WestTradeArea, Grain)->Price, 3);
    // Discards the report of the lines above, since the loop below compares the whole list with a
    // single refusal.
    Lines();
    struct Case { const char* Line; int32_t Errors; const char* Text; };
    const Case refused[] = {
        {"ChangeBuyTransaction = $areaWest;22;5;-1", 1,
         "=> ChangeBuyTransaction command Area alias is not an integer (erroneous alias) or is not a valid area."},
        {"ChangeSellTransaction = 0;99;5;-1", 1,
         "=> ChangeSellTransaction command Resource alias is not an integer (erroneous alias) or is not a valid "
         "resource."},
        {"ChangeSellTransaction = 0;22;5", 1,
         "=> ChangeSellTransaction command, erroneous number of params (need 4), Syntax is: ChangeSellTransaction = "
         "<AreaUID>; <ResourceUID>; <Amount>; <Price_Or-1> 3"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Lines(), std::vector<std::string>{std::string(" ") + c.Text});
    }
    // The refused lines left both lists alone: no grain offer came back, and the buy request keeps
    // its 7 and not 7 + 5.
    EXPECT_EQ(Aster->FindSellOffer(WestTradeArea, Grain), nullptr);
    EXPECT_EQ(Aster->FindBuyRequest(WestTradeArea, Grain)->Quantity, 7);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ChangeBuyTransaction = 0;22"), 2);
}

TEST_F(ScriptFactionActionsTest, CoefficientsOfTheSelectedOrTaggedFactions) {
    // The coefficient keywords need the advanced economy rule. Mode 2 turns it on for this test,
    // and mode 1 is used further down to see them refused.
    USettings::rulEconomyMode = 2;
    Engine->SelectedFaction = Aster;
    EXPECT_EQ(Act("ChangeIntrProd = 22;3"), 0);
    EXPECT_EQ(Aster->GetIntrinsicProdCoeff(Grain), 3);
    EXPECT_EQ(Lines().back(),
              Values({"ChangeIntrProd command (Single Faction), Resource", "Grain", " coefficient changed to ", "3"}));
    EXPECT_EQ(Act("ChangeIntrProd = 22;-5"), 0);
    // A change of -5 on a coefficient of 3 stops at 0 and does not go negative; the report gives
    // the value reached, not the change asked for.
    EXPECT_EQ(Aster->GetIntrinsicProdCoeff(Grain), 0);
    EXPECT_EQ(Lines().back(),
              Values({"ChangeIntrProd command (Single Faction), Resource", "Grain", " coefficient changed to ", "0"}));
    // Tagged factions: the selected one is left alone, an unknown tag warned.
    Engine->SelectedFaction = Borovia;
    // Tags after the amount replace the selection: AAA is Aster, while the selected Borovia stays
    // at 0. The unknown ZZZ brings a warning but no error.
    EXPECT_EQ(Act("ChangeIntrProd = 22;1;AAA;ZZZ"), 0);
    EXPECT_EQ(Aster->GetIntrinsicProdCoeff(Grain), 1);
    EXPECT_EQ(Borovia->GetIntrinsicProdCoeff(Grain), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Values({"ChangeIntrProd command", Aster->GetName(), "Resource", "Grain",
                                   " coefficient changed to ", "1"}),
                           Values({"=> [Warning] ChangeIntrProd command, Faction not found", "ZZZ"})}));
    // The starting percentage belongs to the world's data, so the checks below are relative to it.
    const int32_t discovery = Borovia->GetResDiscoveryPerc(Minerals);
    EXPECT_EQ(Act("ChangeResDiscovery = 18;10"), 0);
    EXPECT_EQ(Borovia->GetResDiscoveryPerc(Minerals), discovery + 10);
    EXPECT_EQ(Act("ChangeResDiscovery = 99;10"), 1);
    EXPECT_EQ(Act("ChangeResDiscovery = 18"), 1);
    // Without the advanced economy every error of the line is told.
    USettings::rulEconomyMode = 1;
    Engine->SelectedFaction = nullptr;
    Lines();
    EXPECT_EQ(Act("ChangeResDiscovery = 18;10"), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           " => ChangeResDiscovery command, Rule Advanced Economy is not active. Command ignored.",
                           " => ChangeResDiscovery command, no faction selected."}));
    // Still the one accepted change of 10; the ignored line added nothing.
    EXPECT_EQ(Borovia->GetResDiscoveryPerc(Minerals), discovery + 10);
}

TEST_F(ScriptFactionActionsTest, AttributesAreSetClearedOrRefused) {
    Engine->SelectedFaction = Aster;
    // A reference to the faction's own attributes, so the reads after each line see what the
    // script has just written.
    TFactionAtt& attributes = Aster->GetAttributes();
    struct Case { const char* Line; int32_t Errors; const char* Text; int32_t Code; int32_t Value; };
    // The GetAttribute calls run while the table is built, before any line is executed. For
    // refused lines the expected value is therefore the one that the world started with.
    const Case cases[] = {
        {"SetFactionAttribute = 70;3", 1, " => SetFactionAttribute: Attribute Value out of range, set to NoUID.", 70,
         -1},
        {"SetFactionAttribute = 110;3", 0, nullptr, 110, 3},
        {"SetFactionAttribute = 30 ;2", 1,
         " => SetFactionAttribute: Parameter 1 is not a number. Check if correct Alias used.", 30,
         attributes.GetAttribute(30)},
        {"SetFactionAttribute = $fatTech;2", 1,
         " => SetFactionAttribute: Parameter 1 is not a number. Check if correct Alias used.", 10,
         attributes.GetAttribute(10)},
        {"SetFactionAttribute = 130;1", 1, " => SetFactionAttribute: Unknown Attribute Kind.", 120,
         attributes.GetAttribute(120)},
        {"SetFactionAttribute = 10", 1,
         " => SetFactionAttribute, need to have exactly 2 parameter: The Attribute Kind (e.g. $fatTech) and the "
         "Attribute Value (e.g. $fatTechStandart)",
         10, attributes.GetAttribute(10)},
    };
    // Gives attribute 70 a known value first, so that the -1 expected from the first case proves a
    // write. That case counts an error and still changes the attribute.
    attributes.SetAttribute(70, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        // A null Text marks the accepted line. It must still report exactly one line, whose
        // wording is checked after the loop.
        if (c.Text) {
            EXPECT_EQ(lines[0], c.Text);
        }
        EXPECT_EQ(attributes.GetAttribute(c.Code), c.Value);
    }
    EXPECT_EQ(Act("SetFactionAttribute = 110;2"), 0);
    EXPECT_EQ(Lines().back(),
              Values({"SetFactionAttribute: Attribute \"Bureaucracy\" of Faction", Aster->GetName(), "set to", "2"}));
}

TEST_F(ScriptFactionActionsTest, AResearchIsAddedRaisedAppliedAndThenOnlyReported) {
    Engine->SelectedFaction = Aster;
    TResearchList& research = *Aster->Research;
    // The first line has to meet an unknown research, otherwise the "will be added" path is not
    // taken.
    ASSERT_FALSE(research.IsKnown(3));
    EXPECT_EQ(Act("SetTechDiscovery = 3;25"), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{" SetTechDiscovery: RI not known, will be added",
                                                 " SetTechDiscovery: Discovery Percentage for RI 3 set to 25"}));
    TResearchItem* item = research.Fetch(3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Progress, 25);
    EXPECT_EQ(item->Name, "Railway Charter");
    EXPECT_EQ(item->TurnKnown, Game->CurrentTurn);
    // The modifier group with the research's own UID must be absent at 25 percent, so that finding
    // it later shows that reaching 100 applied it.
    ASSERT_FALSE(Aster->FM_GetModifierGroups().Contains(3, false));
    EXPECT_EQ(Act("SetTechDiscovery = 3;100"), 0);
    EXPECT_TRUE(research.IsMastered(3));
    EXPECT_TRUE(Aster->FM_GetModifierGroups().Contains(3, false)) << "the research's modifier group";
    Lines();
    EXPECT_EQ(Act("SetTechDiscovery = 3;50"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           " SetTechDiscovery: RI 3 already mastered, Discovery Percentage can not be changed anymore"});
    // The same item is read again: a mastered research keeps 100 and is not lowered to 50,
    // although the line counted no error.
    EXPECT_EQ(item->Progress, 100);
    struct Case { const char* Line; const char* Text; };
    // Research 3 is already mastered here, yet 101 is refused for its range, so the range test
    // comes before the mastered test.
    const Case refused[] = {
        {"SetTechDiscovery = 3;101", " => SetTechDiscovery: Discovery Percentage = 101 Out of allowed range [0..100]"},
        {"SetTechDiscovery = 8;50", " => SetTechDiscovery: RI UID = 8 Out of range"},
        {"SetTechDiscovery = -1;50", " => SetTechDiscovery: RI UID = -1 Out of range"},
        {"SetTechDiscovery = 4;x", " => SetTechDiscovery: Parameter 2 is not a number. Must be Discovery Percentage: "
                                   "[0..100]"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), 1);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.Text});
    }
    // The bad percentage for research 4 was found before the research could be added.
    EXPECT_FALSE(research.IsKnown(4));
    // With the rule off, a line that is also malformed counts a single error: this check comes
    // first and ends the line, unlike the discovery keyword above, which reports both of its
    // errors.
    USettings::rulResearches = false;
    EXPECT_EQ(Act("SetTechDiscovery = x"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{" => SetTechDiscovery: Game rule not activated, command ignored"});
}
