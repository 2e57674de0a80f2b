// The front-end database's share of every frame: one element per shown
// definition, the main menu's tiled background, the main map's ground
// (region pictures or textures with their tints, decorations, sprites,
// overlays, borders, railways and the commerce mode's animals and sea-trade
// buttons), the slave pictures, the interface buttons in their slots, and
// the messages: the host's progress bar and caption, the status line.
#include "ui/UFrontEnd.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UButtonDefs.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/UDrawHelpers.h"
#include "shell/UMain.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "ui/UGameStatesHandler.h"
#include "world/UPictureSizes.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <cmath>
#include <string>

namespace {

// Picture name that stands for "draw no picture"; the main map's background tiles are skipped when
// MapBackTexture equals it.
const std::string Nothing = "NothingBitmap.bmp";

// Prefers the live width in the world's render data. The start-up width kept in the front-end
// database is the fallback while there is no world or no render data, so the main menu can be
// tiled before a game exists.
int32_t ViewWidthOf(const TFrontEnd& frontEnd) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewWidth : frontEnd.ViewWidth;
}

// Height counterpart of ViewWidthOf, with the same fallback; keep the two in step, since tiling
// pairs their results.
int32_t ViewHeightOf(const TFrontEnd& frontEnd) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewHeight : frontEnd.ViewHeight;
}

} // namespace

// Rebuilds the frame in a fixed order: visibility, one element per shown definition, map ground,
// slave pictures, then messages. Buttons are not part of it: ExportButtons is a separate pass that
// finds the elements made here, so it has to run after this method in the same frame.
void TFrontEnd::ExportData(TListThings* list) {
    using namespace UFrontEnd;
    // 1: the frame's list, emptied.
    if (!list) {
        // The list is the sole output, so a missing one ends the call before Elements or a Shown
        // flag changes.
        UProfiler::WriteLog({"TFrontEnd.ExportData", "Entry param not initialized"}, 3);
        return;
    }
    // Emptying comes first, so elements looked up in an earlier frame must not be kept across this
    // call.
    list->Clear();
    // Set before the loop because GetFEEByUID searches Elements; ExportMessages and later
    // ExportButtons find their targets through it.
    Elements = list;
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // 2: one element per shown definition.
    for (const auto& def : FItems) {
        // 2.1, 2.2: the game-state handler decides.
        const uint8_t decision = states.GetFrontEndDisplayState(def->UID);
        // Decision 1 shows and 2 hides; with another value Shown keeps what the previous frame
        // left in it.
        if (decision == 1) def->Shown = true;
        else if (decision == 2) def->Shown = false;
        // A hidden definition gets no element, so a lookup by its UID finds none this frame.
        if (!def->Shown) continue;
        // 2.3: its element.
        TThingStruc struc;
        // The definition's UID becomes the element's, which is what ties the two together in later
        // lookups. Opacity is narrowed to a byte and must stay within 0 to 255: 256 would wrap to
        // 0.
        UThing::FillThingStruc(list, def->X, def->Y, def->UID, def->Caller, 0, 0, def->Bitmap, def->Z, -1, true,
                               255, 255, 255, uint8_t(def->Opacity), struc);
        auto element = std::make_unique<TFrontEndElt>(struc);
        element->Caption = def->DragDrop;
        element->Capacity = def->Capacity;
        // ExportMessages later reads the first of these coordinates from the element, not from the
        // definition, to place its caption.
        for (int32_t i = 0; i < def->EltCoos.Count(); ++i) {
            const TCoo& coo = *def->EltCoos.Get(i);
            element->Coos.AddCoo(coo.X, coo.Y, coo.Z);
        }
        element->Name = def->Name;
        // 2.4: no background texture in texture-only mode.
        if (USettings::UseTexOnly) MapBackTexture = Nothing;
        // 2.5: the main menu's background, tiled over the screen.
        const int32_t tile = USettings::sysMenuBackTexSize;
        // The test on tile also protects the divisions below from a size of zero.
        if (def->UID == MAINMENUBACK && tile > 0) {
            // Integer division drops the partly covered tile, hence the + 1, and the loops include
            // their upper bound. A width of 1024 with tiles of 256 gives columns = 5, so c runs 0
            // to 5 and six columns cover 1536 pixels.
            const int32_t columns = ViewWidthOf(*this) / tile + 1, rows = ViewHeightOf(*this) / tile + 1;
            for (int32_t c = 0; c <= columns; ++c)
                for (int32_t r = 0; r <= rows; ++r) element->AddImage(c * tile, r * tile, MenuBackTexture);
        }
        // 2.6: the map's ground, unless a replay is shown.
        if (def->UID == MAINMAP && !states.IsInState(stReplay)) ExportMapGround(*list, *element);
        // 2.7: the slave pictures, then into the list.
        ExportSlaves(*def, *element);
        // Ownership passes to the list here, so everything that fills the element through the
        // local pointer has to come before this line.
        list->Add(std::move(element));
    }
    // 3: the messages.
    ExportMessages(list);
}

// Called by ExportData after the map ground, so slave pictures follow the ground's images in the
// element.
void TFrontEnd::ExportSlaves(const TFrontEndDef& def, TThing& element) {
    using namespace UFrontEnd;
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // The logo leaves the main menu while a picker covers it.
    const bool pickerShown = states.IsInState(stFilePick) || states.IsInState(stFactionPick);
    // Positions and pictures are parallel lists; the loop stops at the shorter one, and an extra
    // entry in either is ignored.
    for (int32_t i = 0; i < def.SlaveCoos.Count() && i < int32_t(def.SlaveImages.size()); ++i) {
        const std::string& picture = def.SlaveImages[size_t(i)];
        // The picture name is compared exactly, case included, and just the main menu is affected;
        // its other slave pictures stay.
        if (def.UID == MAINMENU && pickerShown && picture == "Logo.png") continue;
        element.AddImage(def.SlaveCoos.Get(i)->X, def.SlaveCoos.Get(i)->Y, picture);
    }
}

// Relies on the Shown flags and the Elements list that ExportData left behind.
void TFrontEnd::ExportButtons() {
    for (const auto& def : FItems) {
        if (!def->Shown) continue;
        // The lookup is not silent: a shown definition without an element is logged as critical
        // and its buttons are skipped.
        if (TThing* element = GetFEEByUID(def->UID, false)) ExportButtonSlots(*def, *element);
    }
}

// Walks the slots and, for each filled one, adds the button picture first and then its caption.
// Without the button database nothing is drawn; without a world the buttons still appear, in state
// 1, as a menu needs them before a game is loaded.
void TFrontEnd::ExportButtonSlots(const TFrontEndDef& def, TThing& element) {
    const TListButtons* buttons = UButtonDefs::ListButtons;
    const TGameSim* world = UGameSim::GameSim;
    if (!buttons) return;
    for (size_t i = 0; i < def.BtnSlots.size() && int32_t(i) < def.BtnCoos.Count(); ++i) {
        // An empty slot holds "-1", which the next line skips; its position stays reserved,
        // because slots and coordinates share the index.
        const int32_t uid = ZUProcUtils::SafeStrToInt(def.BtnSlots[i], true, -1);
        if (uid == -1) continue;
        const TCoo& slot = *def.BtnCoos.Get(int32_t(i));
        const uint8_t state = world ? world->GetBtnState(uid) : 1;
        // State 4 leaves the slot blank: neither picture nor caption is added.
        if (state == 4) continue;
        element.AddButton(uid, slot.X, slot.Y, state);
        const TButtonDef* button = buttons->Fetch(uid);
        // The picture is already added by UID at this point; the definition is needed just for the
        // caption.
        if (!button) continue;
        // Trimmed before the tests, so a caption of blanks counts as none and a leading blank does
        // not hide the '$' that marks a text to be localized.
        const std::string caption = ZUProcUtils::Trim(button->Caption);
        if (caption.empty()) continue;
        const std::string text = caption[0] == '$' ? ULocalize::Localize(caption) : caption;
        const std::string font = button->FontID.empty() ? "0" : button->FontID;
        // Centres the text by its measured width, then applies the definition's own shift. With a
        // slot at 100, a button 80 wide, a text 50 wide and CapX 0, x is 100 + 15 = 115. A text
        // wider than the button starts left of the slot: at width 100, x is 90.
        const int32_t x = slot.X + (button->GetWidth() - UGlobProc::GetTextWidth(text, font)) / 2 + button->CapX;
        // The vertical centring assumes a text height of 10 for all fonts: a button 30 high puts
        // the text 10 below the slot, plus CapY.
        const int32_t y = slot.Y + (button->GetHeight() - 10) / 2 + button->CapY;
        element.AddText(text, font, x, y, button->CapColor, false, false);
    }
}

namespace {

// The 25-frame triangle wave of the pulsing tints, as a colour byte.
uint8_t PulseByte(int32_t frame) {
    // The remainder of a negative number is negative in C++, so 25 is added before the second
    // remainder; phase stays within 0 to 24 for any frame number.
    const int32_t phase = ((frame % 25) + 25) % 25;
    // Peaks in the middle of the cycle: phase 0 gives 0 percent, phase 6 gives 50 (byte 127),
    // phase 12 gives 100 (byte 255), and phase 24 is back at 0.
    const int32_t percent = std::clamp(int32_t(100.0 - std::abs(phase - 12) * 100.0 / 12.0), 0, 100);
    return uint8_t(percent * 255 / 100);
}

// Applies the map brightness setting in one place, so region tints, terrain colours and overlays
// follow it alike.
uint32_t MapColour(uint32_t colour) {
    return UDrawHelpers::AdjustColor(colour, USettings::MapBrigthness, 0, true, 255);
}

// The picture, texture and tint rule of a region's size.
bool DrawnAsTexture(const TRegionDef& def) {
    // Texture-only mode wins over the size rule. Otherwise one side reaching the limit is enough:
    // at level 1 a region of 1100 by 400 is drawn as a texture, one of 1000 by 1000 as its
    // picture. A level outside 0 to 2 keeps pictures at any size.
    if (USettings::UseTexOnly) return true;
    int32_t limit = 0;
    switch (USettings::TextureLevel) {
    case 0: limit = 768; break;
    case 1: limit = 1024; break;
    case 2: limit = 1512; break;
    default: return false;
    }
    return def.Width >= limit || def.Height >= limit;
}

// Indexed in parallel with ColonialRegions: entry c is the animal for the regions of list c. Order
// and length must match that array's 13 lists.
const char* const AnimalPictures[13] = {"lionAnimfull_SE.png", "2Sheeps.png",         "Cow.png",
                                        "tigeranimfull_SW.png", "Whale.png",          "blackbirds.png",
                                        "Whitebirds.png",       "Horse.png",          "MonkeyAnimSE.png",
                                        "BearAnimSW.png",       "WolfAnimSE.png",     "CamelAnimSW.png",
                                        "lionAnimfull_SE.png"};

} // namespace

// Falls back to 64 so that texture patterns never get a zero or negative size. The background
// tiling in ExportMapGround reads the setting itself instead and draws no tiles when it is not
// positive.
int32_t TFrontEnd::TexturePatternSize() const {
    const int32_t size = USettings::sysMapBackTexSize;
    return size > 0 ? size : 64;
}

// Fills the main map's element, which ExportData adds to the list only after this returns, while
// sprites, high decorations, animals and the line carriers become game elements of their own
// through the world. Regions are handled in one pass and overlays in a second, so overlays follow
// all region pictures in the element.
void TFrontEnd::ExportMapGround(TListThings& list, TThing& element) {
    TGameSim* world = UGameSim::GameSim;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // The render data checked here is dereferenced without a further test by ExportBorders and
    // ExportRailways, so a new caller of those must make the same check.
    if (!world || !defs || !world->RenderInfos) return;
    const TRenderInfos& view = *world->RenderInfos;
    // Kept at 1 or more because the tile counts below divide by it.
    const int32_t zoom = std::max(view.Zoom, 1);
    // 1: the background tiles.
    if (MapBackTexture != "NothingBitmap.bmp") {
        const int32_t tile = USettings::sysMapBackTexSize;
        if (tile > 0) {
            // Tiles are laid in unzoomed units, so a smaller zoom needs more of them. For a view
            // 1000 wide and tiles of 100, zoom 100 gives 10 + 1 = 11 and zoom 50 gives 20 + 1 =
            // 21; the inclusive loop adds one more.
            const int32_t columns = int32_t(double(view.ViewWidth) / tile / zoom * 100) + 1;
            const int32_t rows = int32_t(double(view.ViewHeight) / tile / zoom * 100) + 1;
            for (int32_t c = 0; c <= columns; ++c)
                for (int32_t r = 0; r <= rows; ++r)
                    element.AddImage(c * tile - view.ScrollX, r * tile - view.ScrollY, MapBackTexture);
        }
    }
    // 2: the selected stack's reach and command range come with the stack's
    // movement lists (none yet).
    TGroup* selected = world->GetSelGroup();
    TFaction* player = world->CurrentFaction;
    TRegionCmns* commons = world->RegionCmns();
    const int32_t jump = 0; // the console's random map jump
    const bool fog = USettings::FoWActivated;
    const int32_t hovered = world->CursorRegion;
    const bool mapUnderMouse = FrontEndUnderMouse == UGameSim::MAINMAP;
    const uint8_t pulse = PulseByte(view.FrameNumber);
    const int32_t pattern = TexturePatternSize();
    // The flag is shared beyond this method, so its former value is saved here and put back after
    // the overlays. A return added in between would have to restore it too.
    const bool savedCheck = UThing::SkipBitmapCheck;
    UThing::SkipBitmapCheck = true;
    // 3: every visible region.
    for (int32_t i = 0; i < world->VisibleRegions.Count(); ++i) {
        const int32_t uid = world->VisibleRegions.GetValue(i);
        TRegionDef* def = defs->Get(uid);
        if (!def) continue;
        // May be null, either without region data or for this UID; sprites and visibility tints
        // test for it, and the region is still drawn.
        TRegionCmn* common = commons ? commons->Get(uid) : nullptr;
        // 3.1: an unexplored region is a dark texture.
        if (jump == 0 && !USettings::sysIsPrototype && player && !player->IsRegionExplored(uid)) {
            // The continue that follows leaves out everything else for the region in this pass:
            // decorations, sprites, tints and the mouse highlight. Without a current faction no
            // region counts as unexplored.
            element.AddTexture(def->X, def->Y, UGlobProc::MakeARGB(64, 64, 64, 255), &def->Triangles, 0, 0, pattern,
                               pattern, "MapBack.bmp");
            continue;
        }
        // 3.2: winter by the weather.
        const int32_t weather = world->Weather() ? world->Weather()->GetWeather(uid) : -1;
        const bool land = defs->IsLandRegion(uid);
        // Weather 3 and 4 bring the winter look anywhere, 2 on land only, so a sea region with
        // weather 2 keeps its normal picture. The -1 used when there is no weather matches none of
        // them.
        const bool winter = !USettings::NoWinterBitmaps &&
                            (weather == 3 || weather == 4 || (land && weather == 2));
        const bool winterLook = jump > 0 ? jump % 2 == 0 : winter;
        const std::string& picture = def->GetBitmapName();
        // 3.4: the decorations.
        for (int32_t d = 0; d < def->Doodads.Count(); ++d) {
            const TDoodad& doodad = *def->Doodads.Get(d);
            if (!doodad.Def) continue;
            // A decoration without a winter picture keeps its own.
            const std::string& alt = doodad.Def->AltImageID;
            // Both an empty name and "InvalidBitmap.bmp" mean that there is no winter picture.
            const bool hasAlt = !alt.empty() && alt != "InvalidBitmap.bmp";
            const std::string& look = winterLook && hasAlt ? alt : doodad.Def->ImageID;
            // Decorations at z 0 or below become part of the map's element; from z 1 on, each is a
            // game element that uses z as its layer.
            if (doodad.Def->z < 1)
                element.AddTintedImage(doodad.X, doodad.Y, look, UThing::OpaqueWhite);
            else
                world->ExportElt(&list, doodad.Def->z, doodad.X, doodad.Y, look, -1, 225, 255, 255, 255, 255);
        }
        // 3.5: the region common's sprites.
        if (common)
            for (size_t s = 0; s < common->Sprites.size(); ++s) {
                const TRegionCmn::TRegionSprite& sprite = common->Sprites[s];
                const std::string& look =
                    winterLook && !sprite.WinterPicture.empty() ? sprite.WinterPicture : sprite.Picture;
                // Trimmed and upper-cased so that " null " is treated like "NULL", that is, as a
                // sprite without a name.
                const std::string name = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(sprite.Name));
                const int32_t x = def->X + sprite.OffsetX, y = def->Y + sprite.OffsetY;
                const std::vector<int32_t>& slots = world->SpriteSlots();
                // A named sprite is exported with a UID and its region. The UID comes from the
                // world's slots at the same index as the sprite, or is -1 when there are fewer
                // slots than sprites. An unnamed sprite is a plain picture.
                if (!name.empty() && name != "NULL")
                    world->ExportEltEx(&list, s < slots.size() ? slots[s] : -1, uid, 0, sprite.Layer, x, y, look,
                                       "{None}", -1, -1, 225, -1, false, 255, 255, 255, 255);
                else
                    world->ExportElt(&list, sprite.Layer, x, y, look, -1, 225, 255, 255, 255, 255);
            }
        const bool fogType = def->Kind == 1 && fog;
        if (!DrawnAsTexture(*def)) {
            // 3.6: the picture with its tint.
            uint8_t tint[4] = {255, 255, 255, 255};
            // The first matching rule below sets the tint, so their order is the priority: fogged
            // Kind 1 regions, then the battle region, then visibility state 2, state 1 and finally
            // plain fog. In the battle region red stays at 255 while green and blue pulse, which
            // swings it between pure red and the untinted picture.
            auto grey = [&](uint8_t v) { tint[0] = tint[1] = tint[2] = v; };
            if (fogType) grey(125);
            else if (uid == world->BattleRegion) tint[0] = 255, tint[1] = tint[2] = pulse;
            else if (common && fog && common->VisibilityState == 2) grey(125);
            else if (common && fog && common->VisibilityState == 1) grey(145);
            else if (fog && jump == 0 && !USettings::sysIsPrototype && !USettings::EditorMode &&
                     world->IsRegionFogged(uid))
                grey(175);
            // Runs after the fog rules and overwrites their tint, so a target of the selected
            // group pulses even in fog. The region under the mouse is left out.
            if (!fogType && uid != hovered && selected) {
                // The unloading target pulses towards blue and the redeployment target below
                // towards green. Both set all three colours, so green wins when one region is
                // both.
                if (selected->GetKind() == UGroup::NavalKind && selected->HasSpecOrder(14) && selected->DistUnloadTarget == uid)
                    tint[0] = tint[1] = pulse, tint[2] = 255;
                if (selected->HasSpecOrder(31) && selected->RedeployTarget == uid)
                    tint[0] = tint[2] = pulse, tint[1] = 255;
            }
            const uint32_t colour = MapColour(UGlobProc::MakeARGB(tint[0], tint[1], tint[2], tint[3]));
            // The winter picture is found by name: "Hill.png" becomes "Winter_Hill.png".
            element.AddTintedImage(def->X, def->Y, winter ? "Winter_" + picture : picture, colour);
        } else {
            // 3.7: the terrain's colour over the map's texture.
            element.AddTexture(def->X, def->Y, MapColour(defs->GetTerrainColor(uid, false)), &def->Triangles, 0, 0,
                               pattern, pattern, MapBackTexture);
        }
        // 3.9: the region under the mouse.
        if (uid == hovered && mapUnderMouse && def->Kind != 1)
            element.AddTexture(def->X, def->Y, MapColour(defs->GetTerrainColor(uid, true)), &def->Triangles, 0, 0,
                               pattern, pattern, "NothingBitmap.bmp");
    }
    // 4: the overlays.
    for (int32_t i = 0; i < world->VisibleRegions.Count() && commons; ++i) {
        const int32_t uid = world->VisibleRegions.GetValue(i);
        TRegionDef* def = defs->Get(uid);
        TRegionCmn* common = commons->Get(uid);
        // OverlayKind 0 means no overlay, and Kind 1 regions never receive one.
        if (!def || !common || def->Kind == 1 || common->OverlayKind == 0) continue;
        TSlaveThing* first = element.AddTexture(def->X, def->Y, MapColour(common->OverlayColor), &def->Triangles, 0,
                                                0, pattern, pattern, common->OverlayPicture);
        // Kind 1 lowers the texture just added to 25 percent; kind 2 leaves it as it is and lays a
        // second texture, with its own colour and picture, after it.
        if (common->OverlayKind == 1) first->Percent = 25;
        else if (common->OverlayKind == 2)
            element.AddTexture(def->X, def->Y, MapColour(common->OverlayColor2), &def->Triangles, 0, 0, pattern,
                               pattern, common->OverlayPicture2);
    }
    UThing::SkipBitmapCheck = savedCheck;
    // 5, 6: borders and railways from zoom 30.
    if (USettings::RegionsBorders && view.Zoom > 29) {
        // The borders setting governs the railways as well: turning it off removes both.
        ExportBorders(list, element, *world, *defs);
        ExportRailways(list, element, *world, *defs);
    }
    // 7: the commerce mode's animals and sea-trade buttons.
    if (USettings::rulCommerceMode == 2 && view.Zoom > 49) ExportCommerceMode(list, element, *world, *defs);
}

// Rebuilds the border lines just when a refresh is requested and otherwise reuses the member
// cache. The cached coordinates already include scroll and zoom, so a change of view shows in the
// borders only after a refresh flag is set.
void TFrontEnd::ExportBorders(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs) {
    if (world.RefreshAll || world.RefreshBorders) {
        // RefreshAll is left set, because ExportRailways, called next, tests it too.
        world.RefreshBorders = false;
        BorderSegments.Clear();
        TStringList keys;
        TRegionCmns* commons = world.RegionCmns();
        for (int32_t i = 0; i < world.VisibleRegions.Count() && commons; ++i) {
            const int32_t uid = world.VisibleRegions.GetValue(i);
            TRegionDef* def = defs.Get(uid);
            TRegionCmn* common = commons->Get(uid);
            // Unexplored regions contribute no borders; without a current faction all visible
            // regions do.
            if (!def || !common || (world.CurrentFaction && !world.CurrentFaction->IsRegionExplored(uid))) continue;
            const int32_t segments = def->PolygonEdges.Count();
            // Border records and polygon edges are matched by index further down. When the counts
            // differ the pairing would be meaningless, so the region is logged and left out while
            // the others go on.
            if (common->Borders.Count() != segments) {
                UProfiler::WriteLog({"TFrontEnd.ExportData", "Region Common", def->Name, "has", common->Borders.Count(),
                                     "borders infos while corresponding Region Def has", segments},
                                    2);
                continue;
            }
            TSegments region;
            region.Assign(def->PolygonEdges, nullptr, false, false);
            for (int32_t s = 0; s < segments; ++s) {
                TSegment& segment = *region.Get(s);
                // BorderKind 3 is the one kind drawn with the red picture; edges of other kinds
                // carry the "nothing" picture.
                segment.Text = common->Borders.Get(s)->BorderKind == 3 ? "RedAlt32.bmp" : "NothingBitmap.bmp";
                segment.Color = UThing::OpaqueWhite;
            }
            BorderSegments.Assign(region, &keys, false, true);
        }
        // Done once per rebuild, after all regions are collected. Outside this block it would
        // shift and scale the cached segments again on each frame.
        const TRenderInfos& view = *world.RenderInfos;
        BorderSegments.OffsetAndScale(float(view.ScrollX), float(view.ScrollY), view.Zoom);
    }
    // A pictureless element at 0, 0, one layer above the map, carries all lines, since the
    // segments hold their own positions. It is made on each frame because the list is emptied,
    // even when the cache is reused.
    TGameElt* carrier = world.ExportElt(&list, element.Layer + 1, 0, 0, "NothingBitmap.bmp", -1, 225, 255, 255, 255, 255);
    carrier->AddSegmentList(&BorderSegments, 2, "", UThing::OpaqueWhite, true, false);
}

// Follows the caching scheme of ExportBorders with a refresh flag and cache of its own, so a new
// railway can be shown without rebuilding the borders.
void TFrontEnd::ExportRailways(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs) {
    if (world.RefreshAll || world.RefreshRailways) {
        world.RefreshRailways = false;
        RailSegments.Clear();
        TRegionCmns* commons = world.RegionCmns();
        auto addLine = [&](int32_t lane) {
            // Lane numbers index LanePoints directly; one outside the list is skipped without a
            // log entry.
            if (lane < 0 || lane >= defs.LanePoints.Count()) return;
            const TListCoo& points = *defs.LanePoints.Get(lane);
            // Joins neighbouring points, so a lane of 4 points gives 3 segments and one with fewer
            // than 2 gives none.
            for (int32_t p = 0; p + 1 < points.Count(); ++p) {
                std::unique_ptr<TSegment> segment = TSegment::CreateFromCoo(*points.Get(p), *points.Get(p + 1));
                segment->Text = "Railway32.bmp";
                segment->Color = UThing::OpaqueWhite;
                RailSegments.Add(std::move(segment));
            }
        };
        for (int32_t i = 0; i < world.VisibleRegions.Count() && commons; ++i) {
            const int32_t uid = world.VisibleRegions.GetValue(i);
            TRegionCmn* common = commons->Get(uid);
            if (!common || (world.CurrentFaction && !world.CurrentFaction->IsRegionExplored(uid))) continue;
            for (int32_t l = 0; l < common->Railways.Count(); ++l) {
                const int32_t lane = common->Railways.GetValue(l);
                // The debug setting reveals unbuilt lanes of this first list; lanes of Railways2
                // below have to be built in any case.
                if (USettings::DebugShowAllLanes || defs.IsLineBuilt(lane)) addLine(lane);
            }
            for (int32_t l = 0; l < common->Railways2.Count(); ++l) {
                const int32_t lane = common->Railways2.GetValue(l);
                if (defs.IsLineBuilt(lane)) addLine(lane);
            }
        }
        const TRenderInfos& view = *world.RenderInfos;
        RailSegments.OffsetAndScale(float(view.ScrollX), float(view.ScrollY), view.Zoom);
    }
    // The carrier is given RailCopy, refilled from the cache on each frame, rather than
    // RailSegments itself.
    RailCopy.Assign(RailSegments, nullptr, true, false);
    TGameElt* carrier = world.ExportElt(&list, element.Layer + 1, 0, 0, "NothingBitmap.bmp", -1, 225, 255, 255, 255, 255);
    carrier->AddSegmentList(&RailCopy, 2, "", UThing::OpaqueWhite, true, false);
}

// Places clickable elements for the visible, explored regions. All animals share one UID and all
// sea-trade buttons another; the region UID passed along tells them apart.
void TFrontEnd::ExportCommerceMode(TListThings& list, TThing& element, TGameSim& world, const TRegionDefs& defs) {
    // No element's UID (-2, in a world without its system UIDs) draws none.
    const int32_t animal = std::max(world.ColonialUID(), -1), seaTrade = std::max(world.SeaTradeUID(), -1);
    // Bit 0 of HeldButtons; without a main window the button counts as not held.
    const bool leftHeld = UMain::Main && (UMain::Main->HeldButtons & 1u) != 0;
    for (int32_t i = 0; i < world.VisibleRegions.Count(); ++i) {
        const int32_t uid = world.VisibleRegions.GetValue(i);
        TRegionDef* def = defs.Get(uid);
        if (!def || (world.CurrentFaction && !world.CurrentFaction->IsRegionExplored(uid))) continue;
        // 7.1: the animals of the colonial lists that hold the region.
        const TCoo* anchor = def->DisplayCoos.Count() > 1 ? def->DisplayCoos.Get(1) : nullptr;
        // The second display coordinate is the preferred place, with XC and YC as the fallback for
        // regions that have fewer than two.
        const int32_t ax = anchor ? anchor->X : def->XC, ay = anchor ? anchor->Y : def->YC;
        for (size_t c = 0; c < ColonialRegions.size(); ++c) {
            const std::vector<int32_t>& regions = ColonialRegions[c];
            // A region may stand in several lists and then gets one animal for each, at the same
            // point.
            if (std::find(regions.begin(), regions.end(), uid) == regions.end()) continue;
            // Derived from the UID, so regions face different ways yet keep their direction from
            // frame to frame while the factor is unchanged. Factor 7 and UID 100 give 700 % 360 =
            // 340. The product is taken in 64 bits because large values could overflow 32.
            const int32_t facing = int32_t((int64_t(world.AnimalAngleFactor) * uid) % 360);
            world.ExportEltEx(&list, animal, uid, 0, element.Layer + 1, ax, ay, AnimalPictures[c], "{None}", -1, -1,
                              facing, -1, false, 255, 255, 255, 255);
            // The test against -1 keeps a HoverUID of -1 from matching animals that have no UID.
            if (animal != -1 && world.HoverUID == animal)
                world.ExportToolTip(&list, {ULocalize::Localize("strToColonialMode")}, true);
        }
        // 7.2: the sea-trade button at the tenth coordinate.
        if (def->IsCommerce && def->DisplayCoos.Count() >= 10) {
            const TCoo& at = *def->DisplayCoos.Get(9);
            // Chooses the picture as well as the tooltip: OFF when not hovered, HL when hovered,
            // ON when hovered with the left button held.
            const bool over = seaTrade != -1 && world.HoverUID == seaTrade;
            const char* picture =
                over ? (leftHeld ? "Goto_SeaBox_ON.png" : "Goto_SeaBox_HL.png") : "Goto_SeaBox_OFF.png";
            world.ExportEltEx(&list, seaTrade, uid, 0, element.Layer + 1, at.X, at.Y, picture, "{None}", -1, -1, 225,
                              -1, false, 255, 255, 255, 255);
            if (over) world.ExportToolTip(&list, {ULocalize::Localize("strGoToSeaTradeBox")}, true);
        }
    }
}

// Draws one of two things: progress while the host processes a turn, which returns before the
// status part, or the timed status line and picture. It has to follow the element loop of
// ExportData, since it positions itself by elements looked up in Elements.
void TFrontEnd::ExportMessages(TListThings* list) {
    using namespace UFrontEnd;
    TGameSim* world = UGameSim::GameSim;
    if (!world || !list) return;
    const TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const THost* host = world->Host();
    const int32_t viewWidth = ViewWidthOf(*this);
    if (host && host->Processing) {
        // 1.1: the text and the percentage.
        std::string text = world->ProcessingText;
        int32_t percent = world->Progress;
        // A negative Progress means that no explicit percentage is set; it is then worked out from
        // the host's day, and a status text, if present, replaces the processing text. Day 3 of 7
        // gives 42.86, rounded to 43. The lower bound of 1 on the days avoids a division by zero.
        if (world->Progress < 0) {
            if (!world->StatusText.empty()) text = world->StatusText;
            const int32_t days = std::max(UGlobProc::DaysPerTurn, 1);
            percent = int32_t(std::nearbyint(double(host->Day) * 100.0 / days));
        }
        // 1.2: on the classic map screen only.
        if (!states.IsInSubState() || USettings::inoUseNewMsgWindows || USettings::inoUseNewWindowsCW) return;
        // A module without the messages front end is broken; one that the
        // state set hides draws nothing.
        const TFrontEndDef* def = GetFEDByUID(MESSAGES, false);
        // Hidden by the state is a normal case and returns quietly; a missing definition goes on
        // to the critical log entry below.
        if (def && !def->Shown) return;
        // Looked up silently, because this method logs the failure itself.
        TThing* element = def ? GetFEEByUID(MESSAGES, true) : nullptr;
        if (!element || !def) {
            UProfiler::WriteLog({"TGameSim.ExportMessages",
                                 "Target front end definition not found, seeking front end UID:", MESSAGES},
                                3);
            return;
        }
        // 1.3: the progress bar.
        int32_t vx = 0, vy = 0, cx = 0, cy = 0;
        // Coordinate 16 shifts the whole bar from its centred place; 17 is the offset of the cells
        // or the ring inside it.
        def->GetVariousCoo(16, vx, vy);
        def->GetVariousCoo(17, cx, cy);
        TPictureSizes* pictures = UPictureSizes::Pictures;
        const int32_t backWidth = pictures ? pictures->GetTileWidth("ProgressBackAlone.png") : 0;
        // Centred in the view: a view 1000 wide and a background 400 wide give 300 plus the shift.
        const int32_t ox = (viewWidth - backWidth) / 2 + vx, oy = vy;
        if (percent > 0)
            world->ExportElt(list, element->Layer + 1, ox, oy, "ProgressBackAlone.png", -1, 225, 255, 255, 255, 255);
        // The ring travels over a length taken from Params[2]: with 300 there, 50 percent moves it
        // by 150. It is drawn at 0 percent too, when the background is not.
        if (ProgressStyle == 2) {
            // One ring moved along the bar.
            const int32_t step = int32_t(std::nearbyint(double(percent) * def->GetParam(2, false) / 100.0));
            world->ExportElt(list, element->Layer + 1, ox + cx + step, oy + cy, "RingH.png", -1, 225, 255, 255, 255,
                             255);
        } else {
            // One cell a percent.
            const int32_t cell = pictures ? pictures->GetTileWidth("ProgressBar2.png") : 0;
            // Each percent is an element of its own, set side by side: 40 percent with cells 5
            // wide adds 40 elements, the last at offset 195. Without picture sizes the cell width
            // is 0 and they share one place.
            for (int32_t p = 0; p < percent; ++p)
                world->ExportElt(list, element->Layer + 1, ox + cx + p * cell, oy + cy, "ProgressBar2.png", -1, 225,
                                 255, 255, 255, 255);
        }
        // 1.4: the caption.
        TThing* target = element;
        // With the host-scale screen in use the caption moves to that front end's element; if it
        // has none this frame, the bar stays and the caption is dropped.
        if (states.IsInState(stHostScale) && USettings::InoCombatGauge <= 1 && USettings::HostScaleDelay != 0)
            target = GetFEEByUID(HOSTSCALE, true);
        if (!target) return;
        // Only TFrontEndElt carries coordinates, so another element type yields null and no
        // caption.
        const TFrontEndElt* frontEnd = dynamic_cast<const TFrontEndElt*>(target);
        const TCoo* first = frontEnd && frontEnd->Coos.Count() > 0 ? frontEnd->Coos.Get(0) : nullptr;
        // A first coordinate of -1, -1 switches the caption off.
        if (first && !(first->X == -1 && first->Y == -1)) {
            // Turns the width in Params[0] into characters per line: 400 gives 50 at 8 each, or 40
            // at 10 for languages 4 and 6. The width is read from the messages definition even
            // when the caption goes to the host-scale element.
            const int32_t perLine =
                def->GetParam(0, false) / ((USettings::Language == 4 || USettings::Language == 6) ? 10 : 8);
            int32_t width = 0, lines = 0;
            world->ExportTextBlock(list, width, lines, {text}, target->X + first->X + 10, target->Y + first->Y + 2,
                                   target->Layer + 1, "5", UThing::OpaqueBlack, perLine, false, false, false, false);
        }
        return;
    }
    // 2: the status line and picture, for 2000 ms after their moment.
    const int64_t now = UPlatWindow::TFrameTimer::Now();
    // Text and picture share one moment and expire together; at exactly 2000 ms they are still
    // shown. They are cleared in the world itself, so they stay gone until set again.
    if (now - world->StatusMoment > 2000) {
        world->StatusText.clear();
        world->StatusPicture.clear();
    }
    if (world->StatusText.empty() && world->StatusPicture.empty()) return;
    TThing* screen = GetFEEByUID(VIRTUALSCR, true);
    // The virtual screen's element gives the vertical reference and the layer; while it is not
    // shown, no status appears.
    if (!screen) return;
    const int32_t pictureHeight = screen->GetHeight();
    if (!world->StatusText.empty()) {
        // The 10 extra pixels match the text's offset of 5 inside the box, leaving 5 on either
        // side.
        const int32_t width = UGlobProc::GetTextWidth(world->StatusText, "0") + 10;
        const int32_t height = UGlobProc::GetFontSize("0") + 7;
        // Horizontally centred in the view, vertically 80 below the bottom edge of the virtual
        // screen's picture.
        const int32_t x = (viewWidth - width) / 2, y = screen->Y + pictureHeight + 80;
        TGameElt* box = world->ExportElt(list, screen->Layer + 1, x, y, "NothingBitmap.bmp", -1, 225, 255, 255, 255, 255);
        box->AddRectangle(0, 0, width, height, UGlobProc::MakeARGB(244, 226, 171, 255), UThing::OpaqueBlack, 60);
        box->AddPlainText(world->StatusText, "0", 5, 1, UThing::OpaqueWhite);
    }
    if (!world->StatusPicture.empty()) {
        TPictureSizes* pictures = UPictureSizes::Pictures;
        const int32_t width = pictures ? pictures->GetTileWidth(world->StatusPicture) : 0;
        // Sits 70 below the top of the text box, at 150 against 80, so text and picture can appear
        // together. Without picture sizes the width is 0 and the picture starts at the centre
        // line.
        world->ExportElt(list, screen->Layer + 1, (viewWidth - width) / 2, screen->Y + pictureHeight + 150,
                         world->StatusPicture,
                         -1, 225, 255, 255, 255, 255);
    }
}
