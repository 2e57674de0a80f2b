// The one-line forms of the faction's research items, rulers, advanced
// revolt record and diplomatic objects: exact texts read and written back,
// names made safe for the form, and forms that do not read.
#include "database/DbTest.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UResearch.h"
#include "affairs/URulers.h"
#include "ai/UAIFactionGuide.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The tests use the log of the base fixture: a form that reads well must leave it empty, and one
// that does not must leave exact lines.
class SavedFormsTest : public DbTest {};

// Reads the text into a fresh form and writes it again.
template <typename T> std::string ReadWrite(const std::string& text) {
    std::unique_ptr<T> form;
    // The diplomatic list is the one form whose constructor takes a second argument, its lookup
    // flag. The choice is made at compile time, since neither call would suit the other types.
    if constexpr (std::is_same_v<T, TDiploObjectList>)
        form = std::make_unique<T>(nullptr, false);
    else
        form = std::make_unique<T>(nullptr);
    // The lists report success as a bool, but the revolt record returns nothing that could be
    // tested. Asking the return type lets one helper serve both, and a list that fails to read is
    // caught here and not just by its text.
    if constexpr (std::is_same_v<decltype(form->UnSerialize(text)), bool>)
        EXPECT_TRUE(form->UnSerialize(text));
    else
        form->UnSerialize(text);
    return form->Serialize();
}

// A record is sixteen numbers and four texts between a pair of tags, with NULL standing for an
// empty text. These are the values of a newly made object.
const std::string EmptyRecord = "#DO#-1|-1|-1|-1|-1|-1|0|0|0|0|0|0|0|0|0|0|NULL|NULL|NULL|NULL|#DO#";

} // namespace

// ---- Texts that read and write back unchanged -------------------------------------------

TEST_F(SavedFormsTest, FormsReadAndWriteBackUnchanged) {
    // A ruler's fields are UID, kind, name, imperialism, diplomacy, administration and position.
    // An ampersand closes each item, the last one included.
    const std::string twoRulers = "[RISingle]7|0|Ruler7|4|6|5|0[RISingle][RIAttrib][RIAttrib]&"
                                  "[RISingle]3|2|Cabinet|1|9|0|1[RISingle][RIAttrib][RIAttrib]&";
    const std::string twoResearches =
        "12|1|Research12|100|3|9|0|PH1|PH2|PH3|PH4&4|0|Sails|35|6|-1|1|PH1|PH2|PH3|PH4&";
    // Even with nothing but a strength of 40, the record writes both of its lists, as NULL, so the
    // number of sections stays the same.
    const std::string revolt = "#Revolt#PH0|40|0|0|0|0|-1|-1|PH1|PH2|PH3|#Revolt#NULL#Revolt#NULL#Revolt#";
    const std::string fullRevolt =
        "#Revolt#PH0|40|15|7|60|12|3|4|PH1|PH2|PH3|#Revolt#5|2|9|1|#Revolt#17|50|#Revolt#";
    // Each record has its own opening and closing tag, so two tags meet between records. As tags
    // do the separating, the texts inside may contain ampersands, as "AAA&BBB" and "1&2" do.
    const std::string objects =
        EmptyRecord + "#DO#1|2|3|8|4|6|0|10|20|-5|1|17|0|0|0|0|AAA&BBB|NULL|1&2|won|#DO#";
    // Each row carries a pointer to the helper made for its type, which lets one table and one
    // loop cover four unrelated classes.
    const struct {
        const char* Name;
        std::string Text;
        std::string (*ReadWrite)(const std::string&);
    } cases[] = {
        {"rulers", "[RISingle]7|0|Ruler7|4|6|5|0[RISingle][RIAttrib][RIAttrib]&", &ReadWrite<TRulerList>},
        {"two rulers", twoRulers, &ReadWrite<TRulerList>},
        {"no ruler", "", &ReadWrite<TRulerList>},
        {"research", "12|1|Research12|100|3|9|0|PH1|PH2|PH3|PH4&", &ReadWrite<TResearchList>},
        {"two researches", twoResearches, &ReadWrite<TResearchList>},
        {"no research", "", &ReadWrite<TResearchList>},
        {"revolt strength only", revolt, &ReadWrite<TAdvRevolts>},
        {"revolt with lists", fullRevolt, &ReadWrite<TAdvRevolts>},
        {"diplomatic objects", objects, &ReadWrite<TDiploObjectList>},
        {"no diplomatic object", "", &ReadWrite<TDiploObjectList>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.ReadWrite(c.Text), c.Text);
    }
    // Neither the full nor the empty texts may log anything: an empty text is a valid empty list,
    // not an error.
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Writing back the same text would also succeed if two fields were swapped in both directions.
// This test ties each position in the text to a named member, using mostly different numbers to
// tell them apart.
TEST_F(SavedFormsTest, ReadItemsCarryTheirFields) {
    TRulerList rulers(nullptr);
    ASSERT_TRUE(rulers.UnSerialize("[RISingle]7|0|Ruler7|4|6|5|0[RISingle][RIAttrib][RIAttrib]&"));
    ASSERT_EQ(rulers.Count(), 1);
    const TRulerItem* ruler = rulers.Get(0);
    // Items made while reading must point to the list that holds them, just like items added by
    // hand.
    EXPECT_EQ(ruler->Owner, &rulers);
    EXPECT_EQ(std::vector<int32_t>({ruler->UID, ruler->Kind, ruler->Imperialism, ruler->Diplomacy,
                                    ruler->Administration, ruler->Position}),
              std::vector<int32_t>({7, 0, 4, 6, 5, 0}));
    EXPECT_EQ(ruler->Name, "Ruler7");

    TResearchList researches(nullptr);
    ASSERT_TRUE(researches.UnSerialize("12|1|Research12|100|3|9|0|PH1|PH2|PH3|PH4&"));
    ASSERT_EQ(researches.Count(), 1);
    const TResearchItem* research = researches.Get(0);
    EXPECT_EQ(research->Owner, &researches);
    EXPECT_EQ(std::vector<int32_t>({research->UID, research->Kind, research->Progress, research->TurnKnown,
                                    research->TurnMastered}),
              std::vector<int32_t>({12, 1, 100, 3, 9}));
    EXPECT_EQ(research->Name, "Research12");
    // The form has no field for mastery. It follows from the progress of 100.
    EXPECT_TRUE(research->IsMastered());

    TAdvRevolts revolts(nullptr);
    revolts.UnSerialize("#Revolt#PH0|40|15|7|60|12|3|4|PH1|PH2|PH3|#Revolt#5|2|9|1|#Revolt#17|50|#Revolt#");
    EXPECT_EQ(
        std::vector<int32_t>({revolts.RevoltStrength, revolts.RegenAmount, revolts.HitPool, revolts.MaxRegen,
                              revolts.Regenerated, revolts.CityUp, revolts.CountryUp}),
        std::vector<int32_t>({40, 15, 7, 60, 12, 3, 4}));
    // The list section is made of key and value pairs: "5|2|9|1" holds 1 under key 9, and the
    // 17|50 of the next section holds 50 under key 17.
    EXPECT_EQ(revolts.RevoltForcePool.GetValue(9), 1);
    EXPECT_EQ(revolts.Locations.GetValue(17), 50);

    TDiploObjectList objects(nullptr, false);
    ASSERT_TRUE(objects.UnSerialize("#DO#1|2|3|8|4|6|0|10|20|-5|1|17|0|0|0|0|AAA&BBB|NULL|1&2|won|#DO#"));
    ASSERT_EQ(objects.GetCount(), 1);
    const TDiploObject* object = objects.Get(0);
    EXPECT_EQ(object->Owner, &objects);
    // The seventh number in the text, 0, is left out of this comparison: 10, which follows it, is
    // SendMargin.
    EXPECT_EQ(
        std::vector<int32_t>({object->SenderUID, object->ReceiverUID, object->StartTurn, object->EndTurn,
                              object->DefUID, object->State, object->SendMargin, object->ReplyMargin,
                              object->Warscore, object->StakeKind, object->StakeValue}),
        std::vector<int32_t>({1, 2, 3, 8, 4, 6, 10, 20, -5, 1, 17}));
    // NULL in the text is read back as an empty string, not as the word itself.
    EXPECT_EQ(std::vector<std::string>({object->Parties, object->Rounds, object->Params, object->Outcome}),
              std::vector<std::string>({"AAA&BBB", "", "1&2", "won"}));
    // An index past the end gives null instead of failing.
    EXPECT_EQ(objects.Get(1), nullptr);
}

// ---- What the forms change on the way ------------------------------------------------------

TEST_F(SavedFormsTest, NamesAreMadeSafeForTheListForm) {
    TRulerList rulers(nullptr);
    // Add takes ownership of the item and returns its index, which Get turns into a pointer that
    // can still be used.
    TRulerItem* ruler = rulers.Get(rulers.Add(std::make_unique<TRulerItem>(&rulers)));
    // An ampersand closes an item in the list form, so one inside a name would cut the ruler in
    // two when read back.
    ruler->Name = "A&B";
    EXPECT_EQ(rulers.Serialize(), "[RISingle]-1|-1|A+B|0|0|0|-1[RISingle][RIAttrib][RIAttrib]&");
    // Writing changes the item itself, not just the text, so the name in memory and the saved one
    // stay the same.
    EXPECT_EQ(ruler->Name, "A+B");
    ruler->Name.clear();
    // An empty name is replaced too, by "RI". The item alone ends without an ampersand, because
    // the list adds that.
    EXPECT_EQ(ruler->Serialize(), "[RISingle]-1|-1|RI|0|0|0|-1[RISingle][RIAttrib][RIAttrib]");

    TResearchList researches(nullptr);
    TResearchItem* research = researches.AddNewItem();
    EXPECT_EQ(research->Serialize(), "-1|-1|RI|0|-1|-1|0|PH1|PH2|PH3|PH4");
    research->Name = "A&B";
    research->BoostRequested = true;
    // Researches replace the ampersand with an underscore, where rulers use a plus sign.
    EXPECT_EQ(researches.Serialize(), "-1|-1|A_B|0|-1|-1|1|PH1|PH2|PH3|PH4&");
    EXPECT_EQ(research->Name, "A_B");
}

TEST_F(SavedFormsTest, OnlyAnUnmasteredResearchKeepsItsBoostRequest) {
    TResearchList researches(nullptr);
    // Both items ask for a boost with a 1 in the seventh field. They differ in progress, 100
    // against 99, which puts them on either side of mastery.
    ASSERT_TRUE(
        researches.UnSerialize("1|0|Done|100|2|5|1|PH1|PH2|PH3|PH4&2|0|Near|99|2|-1|1|PH1|PH2|PH3|PH4&"));
    ASSERT_EQ(researches.Count(), 2);
    EXPECT_FALSE(researches.Get(0)->BoostRequested);
    EXPECT_TRUE(researches.Get(1)->BoostRequested);
}

TEST_F(SavedFormsTest, TheRevoltRecordKeepsNeitherItsPercentagesNorItsFlag) {
    TAdvRevolts revolts(nullptr);
    revolts.RevoltStrength = 40;
    // The values differ from the defaults of 10 and 50, so the expectations below show that
    // neither percentage travelled through the text.
    revolts.LosePerc = 20;
    revolts.WinPerc = 70;
    revolts.Underway = true;
    TAdvRevolts read(nullptr);
    read.UnSerialize(revolts.Serialize());
    EXPECT_EQ(read.RevoltStrength, 40);
    EXPECT_EQ(read.LosePerc, 10);
    EXPECT_EQ(read.WinPerc, 50);
    EXPECT_FALSE(read.Underway);
}

TEST_F(SavedFormsTest, TextsWithoutARevoltRecordLeaveTheStartValues) {
    // The last text has revolt fields but no tag around them, so its strength of 40 must not be
    // picked up.
    for (const std::string text : {"NULL", "0", "", " ", "PH0|40|0|0|0|0|3|3|"}) {
        SCOPED_TRACE(text);
        TAdvRevolts revolts(nullptr);
        // The record is filled first. Reading an unusable text must therefore reset every field,
        // and a call that merely returned early would fail here.
        revolts.UnSerialize("#Revolt#PH0|40|9|9|9|9|5|6|PH1|PH2|PH3|#Revolt#1|1|#Revolt#2|2|#Revolt#");
        // The percentage has no place in the form, so it is changed directly to see whether the
        // reset covers it as well.
        revolts.LosePerc = 33;
        revolts.UnSerialize(text);
        EXPECT_EQ(revolts.Serialize(),
                  "#Revolt#PH0|0|0|0|0|0|-1|-1|PH1|PH2|PH3|#Revolt#NULL#Revolt#NULL#Revolt#");
        EXPECT_EQ(revolts.LosePerc, 10);
    }
}

TEST_F(SavedFormsTest, AnObjectWithEmptyTextsWritesFourNulls) {
    TDiploObjectList list(nullptr, false);
    TDiploObject* object = list.Get(list.Add(std::make_unique<TDiploObject>(&list)));
    EXPECT_EQ(object->Serialize(), EmptyRecord);
    // Written a second time to show that the first writing leaves nothing behind that would alter
    // the text.
    EXPECT_EQ(object->Serialize(), EmptyRecord);
    EXPECT_EQ(object->Name, "Unknown");

    // A fresh creation record sets Reserved1 to -1 where a new object holds 0.
    TDiploObjectStruc struc;
    struc.Warscore = 9;
    struc.Params = "x";
    // The 9 and the "x" set just before must be gone afterwards: the record below shows 0 and NULL
    // in their places.
    UDiplomacy::InitDiploObjectStruc(struc);
    object = list.AddFromStruc(struc);
    EXPECT_EQ(object->Serialize(), "#DO#-1|-1|-1|-1|-1|-1|-1|0|0|0|0|0|0|0|0|0|NULL|NULL|NULL|NULL|#DO#");

    object->Params = "7&8";
    object->Warscore = -3;
    TDiploObjectStruc copy;
    // Copies the object out to a plain record and into another object. Comparing the two texts
    // checks all written fields at once, and the ampersand in Params passes through unchanged.
    object->ToStruc(copy);
    TDiploObject other(&list);
    other.FromStruc(copy);
    EXPECT_EQ(other.Serialize(), object->Serialize());
    EXPECT_EQ(other.Params, "7&8");
}

// ---- Forms that do not read -----------------------------------------------------------------

TEST_F(SavedFormsTest, ABadItemEmptiesTheResearchOrRulerListAndIsCritical) {
    // The entries expected here are of level 3. As a later test shows, such an entry can ask the
    // program to end when FullDebug is off.
    USettings::FullDebug = true;
    // A ruler needs seven fields, and a research needs exactly eleven: ten and twelve are both
    // refused.
    const std::string sixFields = "[RISingle]7|0|Ruler7|4|6|5[RISingle][RIAttrib][RIAttrib]";
    const std::string tenFields = "12|1|Research12|100|3|9|0|PH1|PH2|PH3";
    const std::string twelveFields = "12|1|Research12|100|3|9|0|PH1|PH2|PH3|PH4|PH5";
    const std::string good = "1|0|Known|10|2|-1|0|PH1|PH2|PH3|PH4";
    const struct {
        const char* Name;
        bool Rulers;
        // Text is the whole list as given to it, and Item is the part that fails. Both are needed
        // because each appears in its own log line.
        std::string Text, Item;
    } cases[] = {
        {"six ruler fields", true,
         "[RISingle]2|0|R2|1|1|1|1[RISingle][RIAttrib][RIAttrib]&" + sixFields + "&", sixFields},
        {"ten research fields", false, good + "&" + tenFields + "&", tenFields},
        {"twelve research fields", false, twelveFields + "&", twelveFields},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case compares the complete log, so lines from the case before must go.
        ClearLog();
        // Both variables start with values that the expectations reject, so the chosen branch has
        // to set them.
        bool read = true;
        int32_t count = -1;
        if (c.Rulers) {
            TRulerList list(nullptr);
            read = list.UnSerialize(c.Text);
            count = list.Count();
        } else {
            TResearchList list(nullptr);
            read = list.UnSerialize(c.Text);
            count = list.Count();
        }
        EXPECT_FALSE(read);
        // In the first two cases a good item precedes the bad one, and it is thrown away too. A
        // list is read whole or ends up empty.
        EXPECT_EQ(count, 0);
        // The item logs first with its own text, then the list that called it logs the full text.
        const std::vector<std::string> expected =
            c.Rulers
                ? std::vector<std::string>{Line(3, {"TRulerItem.UnSerialize",
                                                    "Unable to unserialize the item (wrong number of single "
                                                    "elements), string: ",
                                                    c.Item}),
                                           Line(3,
                                                {"TRulerList.UnSerialize",
                                                 "Unable to unserialize the Ruler Item. String: ", c.Text})}
                : std::vector<std::string>{
                      Line(3, {"TResearchItem.UnSerialize",
                               "Unable to unserialize the Research item, string: ", c.Item}),
                      Line(3, {"TResearchList.UnSerialize",
                               "Unable to unserialize the Research item, string: ", c.Text})};
        EXPECT_EQ(Log(), expected);
    }
}

TEST_F(SavedFormsTest, ARulerWhosePositionIsNoNumberHoldsNone) {
    TRulerList rulers(nullptr);
    ASSERT_TRUE(rulers.UnSerialize("[RISingle]7|x|Ruler7|4|6|5|head[RISingle][RIAttrib][RIAttrib]&"));
    // An unreadable position becomes -1, which means none, while an unreadable kind becomes 0. A
    // position of 0 would make the ruler a holder of that post. The list still reports success.
    EXPECT_EQ(rulers.Get(0)->Position, -1);
    EXPECT_EQ(rulers.Get(0)->Kind, 0);
}

TEST_F(SavedFormsTest, AnUnreadableDiplomaticRecordStaysWithItsCreationValues) {
    USettings::FullDebug = true;
    TDiploObjectList list(nullptr, false);
    // A lone tag left at the end opens no record.
    EXPECT_TRUE(list.UnSerialize("#DO#1|2|3|#DO##DO#5|5|"));
    ASSERT_EQ(list.GetCount(), 1);
    // None of the three numbers that were present is taken over: the record has the values of a
    // new object.
    EXPECT_EQ(list.Get(0)->Serialize(), EmptyRecord);
    EXPECT_EQ(
        Log(),
        std::vector<std::string>{Line(
            3, {"TDiploObject.UnSerialize",
                "Unable to unserialize the item (wrong number of single elements), string: ", "1|2|3|"})});
}

TEST_F(SavedFormsTest, ABadRecordAsksToEndTheProgramWithoutFullDebug) {
    // Together with FullDebug being off, this turns a critical entry into a request to end the
    // program. The request is only a flag, so the test can go on and check it.
    UProfiler::LogStopOnCritical = true;
    TResearchList list(nullptr);
    EXPECT_FALSE(list.UnSerialize("1|2|3&"));
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    // The request is global and would otherwise still be set for the tests that follow.
    UPlatApp::ClearTerminateRequest();
}

// ---- The faction owns them -------------------------------------------------------------------

TEST_F(SavedFormsTest, AFactionIsMadeWithItsOwnEmptyRecords) {
    TGameSim world;
    world.Factions()->Add(TFaction::CreateForLoad(world.Factions(), 5));
    TFaction* faction = world.Factions()->Get(0);
    // Asserted first, since the lines below dereference these records.
    ASSERT_TRUE(faction->Research && faction->AIGuide && faction->Rulers && faction->AdvRevolts &&
                faction->DiploProposals && faction->DiploRequests);
    // The records point back to the faction that owns them. The two diplomatic lists do so through
    // Owner, the others through Faction.
    EXPECT_EQ(faction->Research->Faction, faction);
    EXPECT_EQ(faction->AIGuide->Faction, faction);
    EXPECT_EQ(faction->AIGuide->GameSim, &world);
    EXPECT_EQ(faction->Rulers->Faction, faction);
    EXPECT_EQ(faction->AdvRevolts->Faction, faction);
    EXPECT_EQ(faction->DiploProposals->Owner, faction);
    EXPECT_EQ(faction->DiploRequests->Owner, faction);
    EXPECT_FALSE(faction->DiploProposals->GetLookup());
    // The four texts are joined, so the result is empty only if every one of these lists is.
    EXPECT_EQ(faction->Research->Serialize() + faction->Rulers->Serialize() +
                  faction->DiploProposals->Serialize() + faction->DiploRequests->Serialize(),
              "");
    // The revolt record is a single object and has no empty form: unused, it still writes its
    // start values, the same text that an unreadable form leaves behind.
    EXPECT_EQ(faction->AdvRevolts->Serialize(),
              "#Revolt#PH0|0|0|0|0|0|-1|-1|PH1|PH2|PH3|#Revolt#NULL#Revolt#NULL#Revolt#");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}
