// The data parser: the mouse in map units, the drag threshold, double
// clicks, the dragged element placed under the mouse, a movable front end
// dragged and dropped, the right release and the economy map's region
// click, the drop faults, the front end under the mouse and the regions in
// view after a scroll.
#include "world/WorldTest.h"

#include "core/UGameRecords.h"
#include "shell/UDataParser.h"
#include "shell/UThing.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Tile sizes of the pictures the tests draw.
class TParserPictures : public TPictureSizes {
public:
    // A name missing here gets a tile of 0 x 0, which stands for an element without a picture of
    // its own.
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes{{"Stack.png", {40, 30}}, {"Tab.png", {16, 12}}};
    int32_t GetTileWidth(const std::string& name) override {
        // The count test comes first because the index operator would insert an entry for an
        // unknown name.
        return Sizes.count(name) ? Sizes[name].first : 0;
    }
    int32_t GetTileHeight(const std::string& name) override {
        return Sizes.count(name) ? Sizes[name].second : 0;
    }
};

// Wires one parser, one view and one front-end list to the world and the global pointers, so a
// test sets state directly and then calls the parser's handlers. The globals it changes are put
// back or cleared in TearDown.
class DataParserTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        USettings::FullDebug = true;
        // These three settings are saved before they are overwritten below, since they outlive the
        // test.
        SavedMainMap = UGameSim::MAINMAP;
        SavedStickDrop = USettings::StickDrop;
        SavedMultiMode = USettings::inoEnableMultiMode;
        // The same UID is the default game space of Add, so elements belong to the main map unless
        // a test says otherwise.
        UGameSim::MAINMAP = 50001;
        USettings::StickDrop = false;
        UThing::SkipBitmapCheck = true;
        UPictureSizes::Pictures = &Pictures;
        UFrontEnd::FrontEnd = &FrontEnd;
        UGameStatesHandler::SetGameStates(&States);
        Infos.Zoom = 100;
        Infos.ScrollX = Infos.ScrollY = 0;
        Infos.ViewWidth = 250;
        Infos.ViewHeight = 100;
        // World and parser share this one view; a change to Infos in a test reaches both.
        World->RenderInfos = &Infos;
        World->ExportReady = true;
        World->CurrentFaction = A;
        Parser.RenderInfos = &Infos;
        // Time stands still until a test changes Now, which makes the double-click limits exact.
        Parser.Clock = [this] { return Now; };
    }
    void TearDown() override {
        // The global pointers lead to members of this fixture, which is destroyed after TearDown;
        // left set, they would dangle into the next test.
        UGameStatesHandler::SetGameStates(nullptr);
        UFrontEnd::FrontEnd = nullptr;
        UPictureSizes::Pictures = nullptr;
        UThing::SkipBitmapCheck = false;
        USettings::StickDrop = SavedStickDrop;
        USettings::inoEnableMultiMode = SavedMultiMode;
        UGameSim::MAINMAP = SavedMainMap;
        WorldTest::TearDown();
    }
    // An element of the display list: a game element (with its kind tag),
    // a front-end element, or a plain one.
    template <class T = TGameElt> T* Add(int32_t uid, const std::string& bitmap, int32_t gameSpace = 50001) {
        TThingStruc s;
        s.Owner = Parser.DisplayList.get();
        s.UID = uid;
        s.Bitmap = bitmap;
        s.GameSpace = gameSpace;
        s.SubSpace = 0;
        s.EventHandler = true;
        auto thing = std::make_unique<T>(s);
        // The raw pointer is taken before the move because the display list owns the element
        // afterwards. It must not be used once BuildDisplayList has emptied the list.
        T* added = thing.get();
        Parser.DisplayList->Add(std::move(thing));
        return added;
    }
    TFrontEndDef* AddDefinition(int32_t uid, int32_t x, int32_t y, bool movable) {
        auto def = std::make_unique<TFrontEndDef>();
        def->UID = uid;
        def->X = x;
        def->Y = y;
        def->CanBeMoved = movable;
        FrontEnd.Add(std::move(def));
        // Reads the new definition back as the last entry, the unique pointer having been moved
        // away.
        return FrontEnd.Get(FrontEnd.Count() - 1);
    }
    // A UID of -1 means no element under the mouse. The scroll offsets come from Infos, so the
    // event agrees with the view.
    void Move(int32_t x, int32_t y, int32_t uid = -1) {
        Parser.OnMouseMove({x, y, Infos.ScrollX, Infos.ScrollY, uid});
    }

    TParserPictures Pictures;
    TFrontEnd FrontEnd;
    TGameStatesHandler States;
    TRenderInfos Infos;
    TDataParser Parser;
    int64_t Now = 10000;
    int32_t SavedMainMap = -1;
    bool SavedStickDrop = false, SavedMultiMode = false;
};

TEST_F(DataParserTest, TheMouseInMapUnitsAndTheDragThreshold) {
    Infos.Zoom = 150;
    Infos.ScrollX = -500;
    Move(301, 45);
    // 301 x 100 div 150 = 200, less the scroll offset -500.
    EXPECT_EQ(World->CursorMapX, 700);
    // 45 x 100 div 150 = 30, and the vertical scroll is 0. MouseX below stays in window pixels.
    EXPECT_EQ(World->CursorMapY, 30);
    EXPECT_EQ(World->MouseX, 301);

    Infos.Zoom = 100;
    Infos.ScrollX = Infos.ScrollY = 0;
    // With the start at the origin, the coordinates given to Move are the distances dragged.
    Parser.DragStartX = Parser.DragStartY = 0;
    Parser.SetDragCandidate(9);
    EXPECT_EQ(World->DragCandidate, 9);
    // A distance of 10 is still a click and keeps the candidate; 11 starts the drag.
    Move(10, 0);
    EXPECT_EQ(World->DragUID, -1);
    EXPECT_EQ(Parser.DragCandidate, 9);
    // Ctrl holds the drag back without dropping the candidate, so the same move starts it once the
    // key is up.
    Infos.CtrlDown = true;
    Move(11, 0);
    EXPECT_EQ(World->DragUID, -1);
    Infos.CtrlDown = false;
    Move(11, 0);
    EXPECT_EQ(World->DragUID, 9);
    EXPECT_EQ(Parser.DragCandidate, -1);
    EXPECT_EQ(World->DragCandidate, -1);
}

TEST_F(DataParserTest, ReleasesWithinHalfASecondMakeADoubleClickOnceTheWorldIsReady) {
    // Until the world is ready, a press and a release leave no trace in its click fields.
    World->ExportReady = false;
    Parser.OnMouseDown({9, 0});
    Parser.OnMouseUp({9, 0});
    EXPECT_EQ(World->PressUID, -1);
    EXPECT_EQ(World->ReleaseUID, -1);
    EXPECT_EQ(World->LastClickedUID, -1);

    World->ExportReady = true;
    Parser.OnMouseDown({9, 0});
    EXPECT_EQ(World->PressUID, 9);
    Parser.OnMouseUp({9, 0});
    EXPECT_EQ(World->PressUID, -1);
    EXPECT_EQ(World->ReleaseUID, 9);
    EXPECT_TRUE(World->LeftClicked);
    EXPECT_FALSE(World->RightClicked);
    // The limit is inclusive: a second release exactly 500 ms after the first is a double click.
    Now += 500;
    Parser.OnMouseUp({9, 0});
    EXPECT_EQ(World->DoubleClickedUID, 9);

    World->DoubleClickedUID = -1;
    // Without this reset the next release, at the same tick as the last one, could pair with it.
    World->LastClickedUID = -1;
    Parser.OnMouseUp({9, 0});
    // One millisecond past the limit. The release makes no double click, but its tick and button
    // are still recorded.
    Now += 501;
    Parser.OnMouseUp({9, 2});
    EXPECT_EQ(World->DoubleClickedUID, -1);
    EXPECT_EQ(World->LastClickTick, Now);
    EXPECT_EQ(World->ClickButton, 2);
}

TEST_F(DataParserTest, TheDraggedElementIsCentredUnderTheMouse) {
    TGameElt* stack = Add(77, "Stack.png");
    // Added after the stack, so the stack can come last only through the sort by layer, 199
    // against 5.
    Add(78, "Stack.png")->Layer = 5;
    World->DragUID = 77;
    Move(200, 150);
    struct TCase {
        int32_t Zoom, X, Y;
    };
    // X is the mouse less half the zoomed width less 10, Y the mouse less the zoomed height plus
    // 25. At zoom 100: 200 - 20 - 10 = 170 and 150 - 30 + 25 = 145. At zoom 50 the tile is 20 x
    // 15: 200 - 10 - 10 = 180 and 150 - 15 + 25 = 160. The 10 and 25 do not scale.
    for (const TCase& c : {TCase{100, 170, 145}, TCase{50, 180, 160}}) {
        Infos.Zoom = c.Zoom;
        TListThings* drawn = nullptr;
        Parser.ExportData(drawn);
        EXPECT_EQ(drawn, Parser.DisplayList.get());
        EXPECT_EQ(stack->X, c.X) << c.Zoom;
        EXPECT_EQ(stack->Y, c.Y) << c.Zoom;
        EXPECT_EQ(stack->Layer, 199);
        EXPECT_TRUE(stack->Dragged);
        // Drawn last: the list is sorted by layer.
        EXPECT_EQ(drawn->Get(drawn->Count() - 1), stack);
    }
    // An element without a picture of its own: its first sub-element's tile.
    TGameElt* group = Add(79, "NothingBitmap.bmp");
    // The zoom is still 50 from the loop, yet the tab's 16 x 12 tile counts at full size: X is 182
    // and Y is 163.
    group->AddImage(0, 0, "Tab.png");
    World->DragUID = 79;
    TListThings* drawn = nullptr;
    Parser.ExportData(drawn);
    EXPECT_EQ(group->X, 200 - 8 - 10);
    EXPECT_EQ(group->Y, 150 - 12 + 25);

    ClearLog();
    // No element has this UID: the export ends the drag and logs the UID it could not find.
    World->DragUID = 5;
    Parser.ExportData(drawn);
    EXPECT_EQ(World->DragUID, -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(1, {"TDataParser.ExportData", "Can't retrieve object of UID:", "5"})}));
}

TEST_F(DataParserTest, AMovableFrontEndIsDraggedFromThePressAndMovedAtTheRelease) {
    // A front end exists twice under one UID: the definition holds its position, the element in
    // the display list is what is drawn.
    TFrontEndDef* def = AddDefinition(50020, 100, 80, true);
    AddDefinition(50021, 0, 0, false);
    Add<TFrontEndElt>(50020, "Stack.png");
    Add<TFrontEndElt>(50021, "Stack.png");
    Add(60, "Stack.png");
    // A front end that cannot be moved stays.
    Move(10, 10);
    Parser.OnMouseDown({50021, 0});
    EXPECT_EQ(World->DragUID, -1);

    // The press at (130, 90) on a front end at (100, 80) stores the grab offset (30, 10). The drag
    // starts with the press, without the threshold of other elements.
    Move(130, 90);
    Parser.OnMouseDown({50020, 0});
    EXPECT_EQ(World->DragUID, 50020);
    EXPECT_EQ(Parser.GrabX, 30);
    EXPECT_EQ(Parser.GrabY, 10);
    // The grabbed point stays under the mouse: 400 - 30 = 370 and 300 - 10 = 290, with no
    // centring.
    Move(400, 300);
    TListThings* drawn = nullptr;
    Parser.ExportData(drawn);
    const TThing* shown = Parser.DisplayList->FindByUID(50020, true);
    EXPECT_EQ(shown->X, 370);
    EXPECT_EQ(shown->Y, 290);

    // The release over another element writes the dragged position into the definition and ends
    // the drag.
    Parser.OnMouseUp({60, 0});
    EXPECT_EQ(def->X, 370);
    EXPECT_EQ(def->Y, 290);
    EXPECT_EQ(World->DragUID, -1);
    EXPECT_EQ(Parser.DragCandidate, -1);
}

TEST_F(DataParserTest, TheRightReleaseClosesTheDetailOrDropsTheSelection) {
    World->BindSysObjects();
    std::unique_ptr<TStructure> works = Make(4, A, nullptr);
    World->DetailedUID = 12;
    States.ToState(stModelDetail);
    // Closing the detail uses up the right release, so this drag survives it.
    World->DragUID = 3;
    Parser.OnMouseUp({60, 1});
    EXPECT_FALSE(States.IsModelDetail());
    EXPECT_EQ(World->DetailedUID, -1);
    EXPECT_EQ(World->DragUID, 3);

    // Over a list row and a stack tab both selections stay; elsewhere they go.
    struct TCase {
        int32_t Hover;
        std::string Image;
        bool StructureKept, SelectionKept;
    };
    const int32_t row = World->RowUpgrade2Slots().at(5);
    for (const TCase& c :
         {TCase{row, "GroupTab_Army.png", true, true}, TCase{61, "Plain.png", false, false}}) {
        // Set again for each case, because a release may have cleared the selections and the drag.
        World->SetSelStructure(works.get());
        World->SubUnitCycle = 4;
        Parser.SetDragCandidate(8);
        World->DragUID = 8;
        // The picture name under the mouse is set before the move and the release, which go by the
        // hovered element.
        Infos.HoverName = c.Image;
        Move(1, 1, c.Hover);
        Parser.OnMouseUp({c.Hover, 1});
        EXPECT_EQ(World->DragUID, -1);
        EXPECT_EQ(Parser.DragCandidate, -1);
        EXPECT_EQ(World->GetSelStructure() != nullptr, c.StructureKept) << c.Image;
        EXPECT_EQ(World->SubUnitCycle == 4, c.SelectionKept) << c.Image;
    }
}

TEST_F(DataParserTest, ALeftClickOnTheEconomyMapSelectsTheRegionUnderTheCursor) {
    USettings::inoEnableMultiMode = true;
    States.ToMilitary();
    World->CursorRegion = 2;
    // On the military map the same click selects nothing, although a region is under the cursor.
    Parser.OnMouseUp({50001, 0});
    EXPECT_EQ(World->GetSelRegion(), nullptr);

    States.ToEconomy();
    // The faction has no entry for region 2 yet; the click on the economy map adds it and selects
    // it.
    ASSERT_EQ(A->GetRegions().Find(2), nullptr);
    Parser.OnMouseUp({50001, 0});
    ASSERT_NE(World->GetSelRegion(), nullptr);
    EXPECT_EQ(World->GetSelRegion(), A->GetRegions().Find(2));
    // With no region under the cursor, a click keeps the earlier selection.
    World->CursorRegion = -1;
    Parser.OnMouseUp({50001, 0});
    EXPECT_EQ(World->GetSelRegion(), A->GetRegions().Find(2));

    // The right button clears the structure outside the alternate mode.
    std::unique_ptr<TStructure> works = Make(4, A, nullptr);
    World->SetSelStructure(works.get());
    Parser.OnMouseUp({50001, 1});
    EXPECT_EQ(World->GetSelStructure(), nullptr);
}

TEST_F(DataParserTest, DropsOfLostOrForeignElementsAreLogged) {
    Add(60, "Stack.png");
    // A plain thing, neither a game element nor a front-end element, is in the list but cannot be
    // dropped.
    Add<TThing>(61, "Stack.png");
    World->DragUID = 90;
    Parser.OnMouseUp({60, 0});
    EXPECT_EQ(World->DragUID, -1);
    World->DragUID = 61;
    // OnMouseUp sets the release UID itself; a direct call of the drop needs it set beforehand.
    World->ReleaseUID = 60;
    EXPECT_FALSE(Parser.OnThingMouseUp());
    EXPECT_EQ(World->DragUID, -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TDataParser.OnThingMouseUp", "dropped TThing not found"}),
                         Line(2, {"TDataParser.OnThingMouseUp", "dropped TThing is not a GME or a FEE"})}));
}

TEST_F(DataParserTest, TheFrontEndUnderTheMouseAndTheHoveredGameElement) {
    // The unit lies in game space 50030, the UID of the front end added below, and that is how
    // hovering the unit finds its front end.
    TGameElt* unit = Add(70, "Stack.png", 50030);
    unit->EltType = "{Unit}";
    unit->Parent = 5;
    unit->Supar = 6;
    Add<TFrontEndElt>(50030, "Stack.png");
    Move(0, 0, 70);
    EXPECT_EQ(FrontEnd.FrontEndUnderMouse, 50030);
    EXPECT_EQ(World->HoverUID, 70);
    EXPECT_EQ(World->HoverEltType, "{Unit}");
    EXPECT_EQ(World->HoverParent, 5);
    EXPECT_EQ(World->HoverSupar, 6);
    // A front-end element is its own front end and has no parent, so the value left by the unit is
    // cleared.
    Move(0, 0, 50030);
    EXPECT_EQ(FrontEnd.FrontEndUnderMouse, 50030);
    EXPECT_EQ(World->HoverParent, -1);
    // A UID not in the list falls back to the main map.
    Move(0, 0, 4242);
    EXPECT_EQ(FrontEnd.FrontEndUnderMouse, 50001);
}

TEST_F(DataParserTest, AFrameAfterAScrollLooksAtTheRegionsInViewAgain) {
    // The view 250 units wide: Plain (0-100) and Ridge (200-300).
    Infos.ViewChanged = true;
    // Building the list starts by emptying it, so this element is gone afterwards.
    Add(60, "Stack.png");
    Parser.BuildDisplayList();
    EXPECT_EQ(Parser.DisplayList->Count(), 0);
    EXPECT_EQ(FrontEnd.Elements, Parser.DisplayList.get());
    EXPECT_EQ(World->VisibleRegions.Count(), 2);
    // The front ends read the flag; the world's export, after them, clears it.
    EXPECT_FALSE(World->RegionsRecomputed);

    // A scroll the view does not report changes nothing.
    Infos.ViewChanged = false;
    // The view now spans 250 to 500: Plain is out of it and Ridge still in. The old regions stay
    // until a change is reported.
    Infos.ScrollX = -250;
    Parser.BuildDisplayList();
    ASSERT_EQ(World->VisibleRegions.Count(), 2);
    EXPECT_EQ(World->VisibleRegions.GetValue(0), 0);
    // The zoom flag alone also triggers the new look, which then takes in the earlier scroll.
    Infos.ZoomChanged = true;
    Parser.BuildDisplayList();
    ASSERT_EQ(World->VisibleRegions.Count(), 2);
    EXPECT_EQ(World->VisibleRegions.GetValue(0), 1);
    EXPECT_EQ(World->VisibleRegions.GetValue(1), 2);

    ClearLog();
    // A null list is logged instead of being filled.
    FrontEnd.ExportData(nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TFrontEnd.ExportData", "Entry param not initialized"})}));
}

} // namespace
