/*
 * Builds the elements of a display list with the pictures and drawing commands under them, and
 * sorts and searches that list. A creation record goes through the element's constructor, which
 * checks the picture name and reports missing values; the adders then append sub-elements, and the
 * text layout methods work out a position before they hand over to AddText. A command has a name
 * between ampersands and keeps its arguments in numbered Params and text slots, so a change of
 * slot here must be matched where they are read.
 */
#include "shell/UThing.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UButtonDefs.h"
#include "database/UMediaCatalog.h"
#include "settings/USettings.h"
#include "shell/UTooltips.h"
#include "ui/UFrontEnd.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <set>

namespace UThing {

bool SkipBitmapCheck = false;

namespace {

// Picture names reported as unknown, by elements and sub-elements alike.
std::set<std::string>& ThingReportedNames() {
    static std::set<std::string> names;
    return names;
}

// The name as stored after the checks; `who` names the class in the report.
std::string ThingCheckedBitmap(const std::string& name, const char* who) {
    // A single dot asks for the empty picture on purpose, so it is replaced without a report.
    if (name == ".") return "NothingBitmap.bmp";
    // Names that begin with & are drawing commands, not pictures, and would fail the library
    // check.
    if (SkipBitmapCheck || name.empty() || name[0] == '&') return name;
    // While there is no catalogue no name can be confirmed, so ordinary names are reported and
    // replaced.
    if (UMediaCatalog::Catalog && UMediaCatalog::Catalog->KnowsPicture(name)) return name;
    // insert tells whether the name is new, so a picture missing in frame after frame is logged
    // once until ClearReportedBitmaps is called. The set is shared, so the report names whichever
    // class met the picture first.
    if (ThingReportedNames().insert(name).second)
        UProfiler::WriteLog({who, "Unable to find MediaInfo for image: ", name}, 0);
    return "NothingBitmap.bmp";
}

} // namespace

void ClearReportedBitmaps() { ThingReportedNames().clear(); }

void FillThingStruc(TListThings* owner, int32_t x, int32_t y, int32_t uid, int32_t gameSpace, int32_t subSpace,
                    int32_t heading, const std::string& bitmap, int32_t layer, int32_t frame, bool eventHandler,
                    uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, TThingStruc& struc) {
    struc.Owner = owner;
    struc.X = x;
    struc.Y = y;
    struc.UID = uid;
    struc.GameSpace = gameSpace;
    struc.SubSpace = subSpace;
    struc.Heading = heading;
    struc.Bitmap = bitmap;
    struc.Layer = layer;
    struc.Frame = frame;
    struc.EventHandler = eventHandler;
    struc.Red = red;
    struc.Green = green;
    struc.Blue = blue;
    struc.Alpha = alpha;
    // Percent is not a parameter: a reused record goes back to 100, and another value must be set
    // after this call.
    struc.Percent = 100;
}

void InitTextFormat(TTextFormat& format) { format = TTextFormat(); }

} // namespace UThing

// ---- TSlaveThing ---------------------------------------------------------------------------

TSlaveThing::TSlaveThing(int32_t staticUID, const std::string& bitmap, int32_t gameSpace, int32_t x, int32_t y,
                         bool eventHandler)
    : StaticUID(staticUID), GameSpace(gameSpace), X(x), Y(y), EventHandler(eventHandler) {
    // The name goes through SetBitmap rather than the initialiser list so that the check applies
    // to it.
    SetBitmap(bitmap);
    if (staticUID >= 0 && !eventHandler)
        UProfiler::WriteLog({"TSlaveThing.Create", "Slave have a staticUID but no event handler"}, 3);
}

// The reference points into the slot vector, so a later SetText that grows the vector can
// invalidate it.
const std::string& TSlaveThing::GetText(int32_t i) const {
    static const std::string empty;
    return i >= 0 && i < int32_t(FTexts.size()) ? FTexts[size_t(i)] : empty;
}

void TSlaveThing::SetText(int32_t i, const std::string& text) {
    if (i < 0 || i >= 64) return;
    // The vector grows just far enough; slots skipped on the way become empty strings. Setting
    // slot 32 first gives 33 slots.
    if (i >= int32_t(FTexts.size())) FTexts.resize(size_t(i) + 1);
    FTexts[size_t(i)] = text;
}

void TSlaveThing::SetColorParams(int32_t first, uint32_t color) {
    // The lowest byte goes first: 0x80402010 is stored as 16, 32, 64, 128. Params has 16 entries
    // and the index is not checked, so first must lie in 0 to 12.
    for (int32_t k = 0; k < 4; ++k) Params[size_t(first + k)] = int32_t((color >> (8 * k)) & 0xFF);
}

uint32_t TSlaveThing::ColorParams(int32_t first) const {
    // The inverse of SetColorParams: the four entries go back in the order red, green, blue,
    // alpha.
    return UGlobProc::MakeARGB(Params[size_t(first)], Params[size_t(first + 1)], Params[size_t(first + 2)],
                               Params[size_t(first + 3)]);
}

int32_t TSlaveThing::GetUID() const {
    // The call is logged but still answers, so the caller receives the negative value.
    if (StaticUID < 0) UProfiler::WriteLog({"TSlaveThing.GetUID", "no UID for this slave"}, 3);
    return StaticUID;
}

void TSlaveThing::SetBitmap(const std::string& name) {
    Bitmap = UThing::ThingCheckedBitmap(name, "TSlaveThing.SetBitmap:");
}

// ---- TThing --------------------------------------------------------------------------------

TThing::TThing(const TThingStruc& s)
    : GameSpace(s.GameSpace), SubSpace(s.SubSpace), Owner(s.Owner), Layer(s.Layer), Frame(s.Frame), X(s.X), Y(s.Y),
      Heading(s.Heading), EventHandler(s.EventHandler), Percent(s.Percent) {
    SetBitmap(s.Bitmap);
    Color = UGlobProc::MakeARGB(s.Red, s.Green, s.Blue, s.Alpha);
    // UID is settled before the checks below, which test the resulting value and not the one in
    // the record.
    UID = UGlobProc::MakeSystemUID(s.UID);
    // Only the first fault found is logged, and the element is kept in spite of it.
    const char* fault = nullptr;
    if (!Owner) fault = "Thing creation: Owner not initialized";
    else if (Bitmap == "InvalidBitmap.bmp") fault = "Thing creation: bitmap not initialized";
    else if (EventHandler && UID < 0) fault = "Thing creation: UID not initialized";
    else if (EventHandler && SubSpace == -1) fault = "Thing creation: Subspace not initialized";
    if (fault) UProfiler::WriteLog({"TThing.Create", fault}, 3);
}

TThing::~TThing() = default;

void TThing::SetBitmap(const std::string& name) { Bitmap = UThing::ThingCheckedBitmap(name, "TThing.SetBitmap:"); }

// The second argument picks the dimension: true for the width, false for the height.
int32_t TThing::GetWidth() const { return UPictureSizes::TileSizeOrReport(Bitmap, true, "TThing.GetWidth"); }

int32_t TThing::GetHeight() const { return UPictureSizes::TileSizeOrReport(Bitmap, false, "TThing.GetHeight"); }

TSlaveThing* TThing::AddSlaveThing(std::unique_ptr<TSlaveThing> slave) {
    // The pointer is taken before the move, which empties slave. Slaves owns the object, so
    // callers must not delete it.
    TSlaveThing* added = slave.get();
    Slaves.Add(std::move(slave));
    return added;
}

TSlaveThing* TThing::AddImage(int32_t x, int32_t y, const std::string& name) {
    // A static UID of -1 and no event handler keep a plain image out of FindSlaveByUID.
    return AddSlaveThing(std::make_unique<TSlaveThing>(-1, name, GameSpace, x, y, false));
}

TSlaveThing* TThing::AddTintedImage(int32_t x, int32_t y, const std::string& name, uint32_t color) {
    TSlaveThing* slave = AddImage(x, y, name);
    slave->Color = color;
    return slave;
}

TSlaveThing* TThing::AddSlave(int32_t n, const std::string& name, uint32_t color) {
    // The element's own UID must be that of a front-end definition, since coordinate n is looked
    // up there. Without one nothing is added and the caller gets null.
    TFrontEndDef* def = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(UID, false) : nullptr;
    if (!def) {
        UProfiler::WriteLog({"TThing.AddSlave", " Target front end definition not found, seeking front end UID:", UID},
                            2);
        return nullptr;
    }
    int32_t x = 0, y = 0;
    def->GetVariousCoo(n, x, y);
    return AddTintedImage(x, y, name, color);
}

TSlaveThing* TThing::AddImageEx(const std::string& name, int32_t x, int32_t y, bool eventHandler, int32_t staticUID,
                                bool centreOnPoint, int32_t percent, int32_t frame) {
    if (centreOnPoint && UPictureSizes::Pictures) {
        // The tile size is that of the requested name, even if the check later swaps the picture.
        // A tile of 100 by 50 centred on (60, 40) is placed at (10, 15); without the size table
        // the point is used as it is.
        x -= UPictureSizes::Pictures->GetTileWidth(name) / 2;
        y -= UPictureSizes::Pictures->GetTileHeight(name) / 2;
    }
    TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(staticUID, name, GameSpace, x, y, eventHandler));
    slave->Percent = percent;
    slave->Frame = frame;
    return slave;
}

TSlaveThing* TThing::AddButton(int32_t buttonUID, int32_t x, int32_t y, int32_t state) {
    // State 4 adds no button at all, so callers must be ready for null.
    if (state == 4) return nullptr;
    const TButtonDef* def = UButtonDefs::ListButtons ? UButtonDefs::ListButtons->Fetch(buttonUID) : nullptr;
    // States 0 to 3 select the definition's picture; an unknown button or another state falls back
    // to the invalid name, and the sub-element is still added with its UID.
    const std::string picture = def && state >= 0 && state <= 3 ? def->GetImage(state) : "InvalidBitmap.bmp";
    TSlaveThing* first = AddImageEx(picture, x, y, true, buttonUID, false, 100, -1);
    // State 2 lays the mask over the same spot. The mask has no UID of its own, so a search by UID
    // still finds the button picture, which is also the one returned.
    if (state == 2 && def && def->OverMask != "NothingBitmap.bmp") AddImage(x, y, def->OverMask);
    return first;
}

TSlaveThing* TThing::AddRectangle(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t outlineColor,
                                  uint32_t fillColor, int32_t fillAlpha) {
    // A fillAlpha of -1 keeps the alpha of fillColor; another value replaces it. With 128,
    // 0xFF0000FF becomes 0x800000FF.
    if (fillAlpha != -1) fillColor = (fillColor & 0x00FFFFFFu) | (uint32_t(fillAlpha) & 0xFFu) << 24;
    TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(-1, "&Rectangle&", GameSpace, x, y, false));
    // Size in Params 0 and 1, outline colour in 2 to 5, fill colour in 6 to 9.
    slave->Params[0] = width;
    slave->Params[1] = height;
    slave->SetColorParams(2, outlineColor);
    slave->SetColorParams(6, fillColor);
    return slave;
}

TSlaveThing* TThing::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width,
                             const std::string& pattern, int32_t patternScale) {
    // A pattern of the wrong length is logged, but the line is still added with it.
    if (!pattern.empty() && pattern.size() != 32)
        UProfiler::WriteLog({"TThing.AddLine", "Pattern must be either not defined or 32 chars in length"}, 2);
    TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(-1, "&LineTo&", GameSpace, 0, 0, false));
    // Both end points go into Params and the sub-element itself stays at 0, 0, so they are the
    // line's whole position. The colour takes 4 to 7, which puts the width at 8.
    slave->Params[0] = x1;
    slave->Params[1] = y1;
    slave->Params[2] = x2;
    slave->Params[3] = y2;
    slave->SetColorParams(4, color);
    slave->Params[8] = width;
    slave->SetText(0, pattern);
    // The scale travels as decimal text in slot 32, away from the pattern in slot 0.
    slave->SetText(32, std::to_string(patternScale));
    return slave;
}

TSlaveThing* TThing::AddSegmentList(TSegments* segments, int32_t width, const std::string& pattern, uint32_t color,
                                    bool drawFlag, bool releaseAfterDrawing) {
    TSlaveThing* slave =
        AddSlaveThing(std::make_unique<TSlaveThing>(-1, "&SegmentList&", GameSpace, 0, 0, false));
    // Only the pointer is kept, so the segments must stay alive until the list has been drawn.
    // releaseAfterDrawing is merely recorded in Params 6; nothing is freed here.
    slave->Objects.push_back(segments);
    slave->SetColorParams(0, color);
    slave->Params[4] = width;
    slave->Params[5] = drawFlag ? 1 : 0;
    slave->Params[6] = releaseAfterDrawing ? 1 : 0;
    slave->SetText(0, pattern);
    return slave;
}

TSlaveThing* TThing::AddTexture(int32_t x, int32_t y, uint32_t color, TTriangles* triangles, int32_t u0, int32_t v0,
                                int32_t u1, int32_t v1, const std::string& textureName) {
    TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(-1, "&Texture&", GameSpace, x, y, false));
    // As with segments, the triangles are not owned and must outlive the sub-element's use. The
    // colour fills Params 0 to 3 and the texture coordinates 4 to 7.
    slave->Objects.push_back(triangles);
    slave->SetColorParams(0, color);
    slave->Params[4] = u0;
    slave->Params[5] = v0;
    slave->Params[6] = u1;
    slave->Params[7] = v1;
    slave->SetText(0, textureName);
    return slave;
}

TSlaveThing* TThing::AddPieChart(int32_t uid, const std::array<int32_t, 5>& values, uint32_t color,
                                 const std::vector<std::pair<uint32_t, int32_t>>& sectors) {
    TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(uid, "&PieChart&", GameSpace, 0, 0, true));
    // The colour occupies Params 2 to 5, which is why the five geometry values are split into 0
    // and 1 and then 6 to 8.
    slave->Params[0] = values[0];
    slave->Params[1] = values[1];
    slave->Params[6] = values[2];
    slave->Params[7] = values[3];
    slave->Params[8] = values[4];
    slave->SetColorParams(2, color);
    // Colours use text slots 0 to 31 and shares 32 to 63. A 33rd sector would write its colour
    // over the first share, and its own share would fall past the last slot.
    const size_t kept = std::min<size_t>(sectors.size(), 32);
    for (size_t i = 0; i < kept; ++i) {
        // Alpha, red, green, blue from the highest byte.
        const uint32_t c = sectors[i].first;
        // Red and blue change places while alpha and green stay: 0xFF332211 becomes 0xFF112233,
        // which is then stored as decimal text.
        const uint32_t argb = (c & 0xFF000000u) | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
        slave->SetText(int32_t(i), std::to_string(argb));
        slave->SetText(32 + int32_t(i), std::to_string(sectors[i].second));
    }
    return slave;
}

void TThing::AddText(const std::string& text, const std::string& font, int32_t x, int32_t y, uint32_t color,
                     bool darkShadow, bool lightShadow) {
    // A shadow of the text's own colour is dropped. Only the exact opaque word counts, so a
    // half-transparent white keeps its light shadow.
    if (color == UThing::OpaqueWhite) lightShadow = false;
    if (color == UThing::OpaqueBlack) darkShadow = false;
    auto add = [&](int32_t tx, int32_t ty, uint32_t c) {
        TSlaveThing* slave = AddSlaveThing(std::make_unique<TSlaveThing>(-1, "&Text&", GameSpace, tx, ty, false));
        slave->SetColorParams(0, c);
        slave->SetText(0, text);
        slave->SetText(1, font);
    };
    // Shadows are added before the text, one pixel right and down, so the text is the last of them
    // in the list. The light one is translucent, the dark one opaque.
    if (lightShadow) add(x + 1, y + 1, UGlobProc::MakeARGB(255, 255, 255, 150));
    if (darkShadow) add(x + 1, y + 1, UThing::OpaqueBlack);
    add(x, y, color);
}

void TThing::AddPlainText(const std::string& text, const std::string& font, int32_t x, int32_t y, uint32_t color) {
    AddText(text, font, x, y, color, false, false);
}

void TThing::AddGMEText(const TTextFormat& f) {
    if (f.X == UThing::Unset || f.Y == UThing::Unset) {
        // An unplaced text is skipped in any case; only the report depends on full debugging.
        if (USettings::FullDebug)
            UProfiler::WriteLog(
                {"TThing.AddGMEText", "Unspecified coordinates for TextFormat struc, string name", f.Text}, 2);
        return;
    }
    const int32_t width = UGlobProc::GetTextWidth(f.Text, f.Font);
    int32_t x = f.X;
    // Here Right is the coordinate of the right edge: x = 100, Right = 300 and a text 50 wide give
    // 100 + (300 - 100 - 50) / 2 = 175.
    if (f.Centre) x = x + (f.Right - x - width) / 2;
    // Here Right is the width of the space instead: x = 100, Right = 200 and a text 50 wide also
    // give 175. The three adjustments add up, so normally one flag is set.
    if (f.CentreInWidth) x = x + (f.Right - width) / 2;
    if (f.RightAlign) x = x - width;
    AddText(f.Text, f.Font, x, f.Y, f.Color, f.DarkShadow, f.LightShadow);
}

void TThing::AddFEEText(const TTextFormat& f) {
    TFrontEndDef* def = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(UID, false) : nullptr;
    if (!def) {
        UProfiler::WriteLog(
            {"TThing.AddFEEText", " Target front end definition not found, seeking front end UID:", UID}, 2);
        return;
    }
    int32_t x = f.X, y = f.Y;
    // One missing coordinate is enough to ask the definition, and the call is handed both x and y.
    if (x == UThing::Unset || y == UThing::Unset) def->GetVariousCoo(f.CooIndex, x, y);
    if (x == UThing::Unset) return;
    const int32_t width = UGlobProc::GetTextWidth(f.Text, f.Font);
    if (f.Centre) {
        // The right edge is the first of these that is set: x + Width, a non-zero Right, the
        // definition's width. With x = 20, Width = 100 and a text 40 wide, the edge is 120 and the
        // text starts at 50.
        int32_t right = f.Right != 0 ? f.Right : def->GetWidth();
        if (f.Width != UThing::Unset) right = x + f.Width;
        x = x + (right - x - width) / 2;
    }
    if (f.RightAlign) x = x - width;
    AddText(f.Text, f.Font, x, y, f.Color, f.DarkShadow, f.LightShadow);
    if (!f.Hint.empty() && UTooltips::Tooltips) {
        TTooltips& pool = *UTooltips::Tooltips;
        TToolTip* entry = pool.Get(pool.NextIndex());
        entry->Text = f.Hint;
        // The hint's support picture comes in steps of 16 up to 320, and the step is always the
        // next one up: 50 gives 64, 64 gives 80, 400 is cut to 320. The width becomes part of the
        // file name.
        const int32_t w = std::min((width / 16 + 1) * 16, 320);
        // The support is laid at the aligned text position and carries the tooltip's UID with an
        // event handler, so finding that UID leads back to the hint.
        AddImageEx("LineSupport" + std::to_string(w) + ".bmp", x, y, true, entry->UID, false, 100, -1);
    }
}

void TThing::AddFEETextAt(int32_t n, const std::string& text, const std::string& font, uint32_t color,
                          bool darkShadow, bool centre, bool lightShadow, bool rightAlign, int32_t offsetX,
                          int32_t offsetY) {
    TFrontEndDef* def = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(UID, false) : nullptr;
    if (!def) {
        UProfiler::WriteLog(
            {"TThing.AddFEEText", " Target front end definition not found, seeking front end UID:", UID}, 2);
        return;
    }
    int32_t x = 0, y = 0;
    def->GetVariousCoo(n, x, y);
    // A coordinate the definition leaves unset means that this text is not shown.
    if (x == UThing::Unset) return;
    const int32_t width = UGlobProc::GetTextWidth(text, font);
    if (centre) x = (def->GetWidth() - width) / 2 - x;
    if (rightAlign) x = x - width;
    // The offsets come after alignment, so they shift the finished position and do not affect the
    // centring.
    AddText(text, font, x + offsetX, y + offsetY, color, darkShadow, lightShadow);
}

int TThing::CompareUp(const TThing& a, const TThing& b) {
    // Layer decides before UID: layer 2 with UID 9 comes before layer 3 with UID 1. Values are
    // compared, not subtracted, as a difference of two UIDs could overflow.
    if (a.Layer != b.Layer) return a.Layer < b.Layer ? -1 : 1;
    if (a.UID != b.UID) return a.UID < b.UID ? -1 : 1;
    return 0;
}

// Swapping the arguments reverses the order, but equal layer and UID still give 0, so a stable
// sort leaves such elements in their present order instead of reversing them.
int TThing::CompareDown(const TThing& a, const TThing& b) { return CompareUp(b, a); }

// ---- TFrontEndElt --------------------------------------------------------------------------

TCoo* TFrontEndElt::GetCooElt(int32_t n) const {
    if (n < 0 || n >= Coos.Count()) {
        UProfiler::WriteLog({"TFrontEndElt.GetCooElt", "Erroneous index value of ", n,
                             "when retrieving an elt coordinate, on FrontEndElt", Name},
                            3);
        // The fallback lets a caller go on with a valid coordinate; null is left only for an
        // element with no coordinates.
        return Coos.Count() > 0 ? Coos.Get(0) : nullptr;
    }
    return Coos.Get(n);
}

bool TFrontEndElt::AcceptsDrop(const std::string& eltType) const {
    // The tag may stand anywhere in Caption, so "{Unit}{Hero}" accepts both kinds. An empty tag
    // would be found in any string and is refused first.
    if (eltType.empty() || Caption.find(eltType) == std::string::npos) return false;
    // The count is taken at the moment of asking. Without a list function the capacity is not
    // looked at and a matching tag is enough.
    if (Capacity != -1 && Items) return Items() != Capacity;
    return true;
}

// ---- TListThings ---------------------------------------------------------------------------

void TListThings::AddFrom(std::unique_ptr<TListThings>& other) {
    if (!other) return;
    // Reserving first means the vector grows at most once. Elements move as pointers, so their
    // addresses stay valid.
    FItems.reserve(FItems.size() + other->FItems.size());
    for (auto& thing : other->FItems) FItems.push_back(std::move(thing));
    other->FItems.clear();
    other.reset();
}

TThing* TListThings::FindByUID(int32_t uid, bool any) const {
    // The scan follows the current order, so when UIDs repeat, the last sort decides which element
    // is found.
    for (const auto& thing : FItems)
        if (thing->UID == uid && (any || thing->EventHandler)) return thing.get();
    return nullptr;
}

TSlaveThing* TListThings::FindSlaveByUID(int32_t uid) const {
    for (const auto& thing : FItems)
        for (int32_t i = 0; i < thing->Slaves.Count(); ++i) {
            TSlaveThing* slave = thing->Slaves.Get(i);
            // Only the sub-element's own event handler counts; that of the element holding it is
            // not asked.
            if (slave->EventHandler && slave->StaticUID == uid) return slave;
        }
    return nullptr;
}

void TListThings::SortUp() { Sort(TThing::CompareUp); }

void TListThings::SortDown() { Sort(TThing::CompareDown); }
