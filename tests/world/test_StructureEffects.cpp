// What completing or losing a structure does (victory points with their
// history, structures it replaces), and the picture and short name of a
// structure. Over the world tests' regions and factions.
#include "world/PlaceStructure.h"
#include "world/StructureWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "core/UGlobProc.h"

#include <gtest/gtest.h>

namespace {

// These values go to StrucDefs->Get and PlaceStructure as definition UIDs, so they must match the
// definitions the fixture loads.
enum : int32_t { CityDef = 0, FortDef = 1, DepotDef = 2, HarbourDef = 3, WorksDef = 4, FarmlandDef = 5 };

class StructureEffectsTest : public StructureWorldTest {
protected:
    // The base SetUp runs first because World and the factions A and B are used right after it.
    // Both factions start from 100 points, so a test reads a change as the distance from 100.
    void SetUp() override {
        StructureWorldTest::SetUp();
        World->CurrentTurn = 3;
        A->SetVP(100);
        B->SetVP(100);
    }
    TStrucDef* Def(int32_t uid) const { return StrucDefs->Get(uid); }
    // The colonial mode is a static setting that outlives the test, so the value read when the
    // fixture was constructed is put back.
    void TearDown() override {
        USettings::rulColonialMode = SavedColonialMode;
        StructureWorldTest::TearDown();
    }
    // Reads the current turn only. In these tests entry 1054 holds the points lost and won with a
    // lost structure, entry 1055 those gained by completion.
    int32_t History(const TFaction* faction, int32_t data) const {
        return faction->History->GetOverTurnsData(data, World->CurrentTurn);
    }
    // The faction's penetration of region 1, its record created.
    TRegion* Penetrated(TFaction* faction, int32_t points) const {
        TRegion* record = faction->GetRegions().Fetch(1, true);
        record->ColonialPenetration = points;
        return record;
    }

    int32_t SavedColonialMode = USettings::rulColonialMode;
};

} // namespace

// With a capturer, a level-3 fort adds 15 on both sides: the owner loses 10 + 15 = 25 and the
// capturer gains 20 + 15 = 35. Without a capturer only the plain 10 is lost. Works have no bonus,
// and a loss value of 0 cancels everything, the capturer's 20 included.
TEST_F(StructureEffectsTest, LossCostsTheOwnerAndPaysTheCapturerWithAFortBonus) {
    struct Case {
        const char* Name;
        int32_t Def, Level, VPLoss, VPGain;
        bool Captured;
        int32_t LoserChange, CapturerChange;
    } const cases[] = {
        {"level-3 fort captured", FortDef, 3, 10, 20, true, -25, 35},
        {"level-3 fort lost to nobody", FortDef, 3, 10, 20, false, -10, 0},
        {"works captured", WorksDef, 3, 10, 20, true, -10, 20},
        {"no loss value: no change", FortDef, 2, 0, 20, true, 0, 0},
    };
    for (const Case& c : cases) {
        ++World->CurrentTurn; // each case's history in a turn of its own
        A->SetVP(100);
        B->SetVP(100);
        Def(c.Def)->VPLossOnStcLost = c.VPLoss;
        Def(c.Def)->VPGainOnStcBuilt = c.VPGain;
        TStructure* s = PlaceStructure(B, 1, c.Def, c.Level);
        s->ApplyLossEffects(c.Captured ? A : nullptr);
        EXPECT_EQ(B->GetVP(), 100 + c.LoserChange) << c.Name;
        EXPECT_EQ(A->GetVP(), 100 + c.CapturerChange) << c.Name;
        EXPECT_EQ(History(B, 1054), c.LoserChange) << c.Name;
        EXPECT_EQ(History(A, 1054), c.CapturerChange) << c.Name;
        B->GetRegions().Fetch(1, false)->RemoveStructure(s);
    }
}

// The two patterns act on different owners. A's finished works match the Self list through Smoke,
// B's works match the Other list through Industry, one hit among the alternatives being enough.
// Each removal costs the owner of the works 2 points, so A ends at 100 + 20 - 2 = 118 and B at 98.
TEST_F(StructureEffectsTest, CompletionGainsPointsAndRemovesTheStructuresItReplaces) {
    Def(WorksDef)->VPLossOnStcLost = 2; // Works hold "*Industry* 4|*Smoke*"
    Def(FarmlandDef)->VPGainOnStcBuilt = 20;
    Def(FarmlandDef)->OnBuildRemTheseAttribsSelf = "*Smoke*";
    Def(FarmlandDef)->OnBuildRemTheseAttribsOther = "*Dust*|*Industry*";
    PlaceStructure(A, 1, WorksDef, 1);
    // The fifth argument leaves this one under construction, which spares it although its
    // attributes match.
    TStructure* building = PlaceStructure(A, 1, WorksDef, 1, 5);
    PlaceStructure(B, 1, WorksDef, 1);
    PlaceStructure(B, 0, WorksDef, 1); // another region
    TStructure* farm = PlaceStructure(A, 1, FarmlandDef, 1);
    farm->ApplyBuildEffects();
    // The owner's complete works go, the one still being built stays; the
    // other faction's works here go, those elsewhere stay.
    const TStructures& own = A->GetRegions().Fetch(1, false)->GetStructures();
    ASSERT_EQ(own.Count(), 2);
    EXPECT_EQ(own.Get(0), building);
    EXPECT_EQ(own.Get(1), farm);
    EXPECT_EQ(B->GetRegions().Fetch(1, false)->GetStructures().Count(), 0);
    EXPECT_EQ(B->GetRegions().Fetch(0, false)->GetStructures().Count(), 1);
    EXPECT_EQ(A->GetVP(), 100 + 20 - 2);
    EXPECT_EQ(B->GetVP(), 100 - 2);
    EXPECT_EQ(History(A, 1055), 20);
    EXPECT_EQ(History(A, 1054), -2);
    EXPECT_EQ(History(B, 1054), -2);
    // The region's common was rebuilt without the removed structures.
    EXPECT_EQ(Commons->Get(1)->Structures.Count(), 2);
}

// Each A4 byte in a template is a slot. A city fills its three with the style in two digits, a
// step of its level (6 gives 1, 8 gives 2) and the owner's FacStyle; style -1 falls back to the
// region's CityStyle, hence 04. A fort pads the style to two digits, works use it unpadded, and a
// harbour shows a step of its level: 5 gives 1, 7 gives 2.
TEST_F(StructureEffectsTest, PictureNamesFillTheTemplateByKind) {
    Def(CityDef)->Bitmap = "City_\xA4_\xA4_\xA4.png";
    Def(FortDef)->Bitmap = "Fort_\xA4.png";
    Def(DepotDef)->Bitmap = "Depot_\xA4.png";
    Def(HarbourDef)->Bitmap = "Harbour_\xA4.png";
    Def(WorksDef)->Bitmap = "Works_\xA4.png";
    A->FacStyle = 2;
    Commons->Get(1)->CityStyle = 4;
    struct Case {
        int32_t Def, Level, Style;
        const char* Picture;
    } const cases[] = {
        {CityDef, 8, 3, "City_03_2_2.png"},   {CityDef, 6, 12, "City_12_1_2.png"},
        {CityDef, 8, -1, "City_04_2_2.png"},  {FortDef, 2, 12, "Fort_12.png"},
        {FortDef, 2, 3, "Fort_03.png"},       {DepotDef, 3, 3, "Depot_3.png"},
        {HarbourDef, 5, 3, "Harbour_1.png"},  {HarbourDef, 7, 3, "Harbour_2.png"},
        {WorksDef, 1, 3, "Works_3.png"},
    };
    for (const Case& c : cases) {
        TStructure* s = PlaceStructure(A, 1, c.Def, c.Level);
        // Starts non-empty to show that the call replaces the text instead of appending to it.
        std::string picture = "old";
        s->GetImageName(c.Style, picture);
        EXPECT_EQ(picture, c.Picture);
        A->GetRegions().Fetch(1, false)->RemoveStructure(s);
    }
}

// The first call stores its result in FittedName, and a later call returns that text even for
// another width. The ASSERT_NE makes the check meaningful: a fresh fit to width 0 would give a
// different text.
TEST_F(StructureEffectsTest, TheFittedNameIsKeptFromTheFirstCall) {
    TStructure* s = PlaceStructure(A, 1, WorksDef, 1);
    s->Name = "Ironworks of the Ridge";
    const std::string first = s->GetFittedName("Arial", 1000);
    EXPECT_EQ(first, UGlobProc::FitTextToWidth(s->Name, "Arial", 1000));
    ASSERT_NE(UGlobProc::FitTextToWidth(s->Name, "Arial", 0), first);
    EXPECT_EQ(s->GetFittedName("Arial", 0), first);
    EXPECT_EQ(s->FittedName, first);
}

TEST_F(StructureEffectsTest, CompletionRaisesPenetrationButNeverAFullOne) {
    USettings::rulColonialMode = 1;
    TStrucDef* def = Def(FarmlandDef);
    def->OnBuildColCPChgSelf = 30;
    def->OnBuildColCPChgOther = 20;
    def->ColCPChgCap = 100;
    // The owner's gain stops at the cap; the others' has none (the record
    // keeps at most 101).
    struct Case {
        // From 90, the owner's 90 + 30 is cut to the cap of 100 and the other's 90 + 20 to 101. A
        // rival at 0 gains nothing, and an owner already at 101 is not lowered to the cap.
        int32_t Own, Other, OwnAfter, OtherAfter;
    } const cases[] = {{50, 40, 80, 60}, {90, 90, 100, 101}, {100, 0, 100, 0}, {101, 101, 101, 101}};
    for (const Case& c : cases) {
        TRegion* own = Penetrated(A, c.Own);
        TRegion* other = Penetrated(B, c.Other);
        Commons->Update(1, 16);
        TStructure* farm = PlaceStructure(A, 1, FarmlandDef, 1);
        farm->ApplyBuildEffects();
        EXPECT_EQ(own->ColonialPenetration, c.OwnAfter) << c.Own;
        EXPECT_EQ(other->ColonialPenetration, c.OtherAfter) << c.Other;
        own->RemoveStructure(farm);
    }
    // Without a colonial mode nothing changes.
    USettings::rulColonialMode = 0;
    TRegion* own = Penetrated(A, 50);
    PlaceStructure(A, 1, FarmlandDef, 1)->ApplyBuildEffects();
    EXPECT_EQ(own->ColonialPenetration, 50);
}

// The capturer loses what the owner really lost, not the configured 10. From 60 the owner drops
// 10, so 30 becomes 20; from 5 it can drop only 5 before reaching 0, so 30 becomes 25; at 101 the
// owner loses nothing and the capturer keeps 30.
TEST_F(StructureEffectsTest, ALostStructureCutsBothPenetrationsByTheOwnersChange) {
    USettings::rulColonialMode = 1;
    Def(FortDef)->CPLossOnStcLost = 10;
    struct Case {
        int32_t Owner, Capturer, OwnerAfter, CapturerAfter;
    } const cases[] = {{60, 30, 50, 20}, {5, 30, 0, 25}, {101, 30, 101, 30}};
    for (const Case& c : cases) {
        TRegion* owner = Penetrated(B, c.Owner);
        TRegion* capturer = Penetrated(A, c.Capturer);
        TStructure* fort = PlaceStructure(B, 1, FortDef, 1);
        fort->ApplyLossEffects(A);
        EXPECT_EQ(owner->ColonialPenetration, c.OwnerAfter) << c.Owner;
        EXPECT_EQ(capturer->ColonialPenetration, c.CapturerAfter) << c.Owner;
        owner->RemoveStructure(fort);
    }
}
