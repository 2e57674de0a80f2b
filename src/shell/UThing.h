// Display elements and the display list. Everything that appears on the
// screen in a frame is first described as a list of elements, then drawn by
// the renderer, which also picks in it. An element is one picture with a
// position, a layer and a tint; its sub-elements are further pictures and
// drawing commands ("&Text&", "&Rectangle&", "&LineTo&", "&SegmentList&",
// "&Texture&", "&PieChart&", "&CmdMapView&|x|y|w|h") placed relative to it.
// Elements live for one frame; what survives between frames is their UID.
//
// Colours are colour words: red in the lowest byte, then green, blue and
// alpha. The value 0x80000000 marks an unset coordinate.
#pragma once

#include "core/UGeometry.h"
#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TListThings;

namespace UThing {

constexpr int32_t Unset = int32_t(0x80000000u);
constexpr uint32_t OpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

// While on, picture names are stored without the library check (the
// front-end export turns it on while it adds region pictures).
extern bool SkipBitmapCheck;
// Forgets the picture names reported as unknown (start-up and shut-down).
void ClearReportedBitmaps();

} // namespace UThing

// The creation values of an element.
struct TThingStruc {
    TListThings* Owner = nullptr;
    int32_t X = 0, Y = 0;
    int32_t UID = -1; // -2: a new system UID
    int32_t GameSpace = -1;
    int32_t SubSpace = -1;
    int32_t Heading = 0;
    std::string Bitmap;
    int32_t Layer = 0;
    int32_t Frame = -1; // -1: animate
    bool EventHandler = false;
    uint8_t Red = 255, Green = 255, Blue = 255, Alpha = 255;
    int32_t Percent = 100;
};

// How a text is placed (InitTextFormat gives the defaults).
struct TTextFormat {
    int32_t CooIndex = 0;
    int32_t X = UThing::Unset, Y = UThing::Unset;
    std::string Text = "InvalidString";
    std::string Font = "0";
    uint32_t Color = UThing::OpaqueWhite;
    bool DarkShadow = false;
    bool CentreInWidth = false;
    bool Centre = false;
    bool LightShadow = false;
    bool RightAlign = false;
    int32_t Right = 0;
    int32_t Width = UThing::Unset;
    std::string Hint;
};

namespace UThing {

void FillThingStruc(TListThings* owner, int32_t x, int32_t y, int32_t uid, int32_t gameSpace, int32_t subSpace,
                    int32_t heading, const std::string& bitmap, int32_t layer, int32_t frame, bool eventHandler,
                    uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, TThingStruc& struc);
void InitTextFormat(TTextFormat& format);

} // namespace UThing

// One sub-element.
class TSlaveThing : public TObject {
public:
    // A sub-element with a static UID (0 or above) but without an event
    // handler is a fault of its maker: logged as critical, kept.
    TSlaveThing(int32_t staticUID, const std::string& bitmap, int32_t gameSpace, int32_t x, int32_t y,
                bool eventHandler);

    int32_t StaticUID = -1;
    std::string Bitmap;
    int32_t GameSpace = -1;
    int32_t X = 0, Y = 0;
    bool EventHandler = false;
    uint32_t Color = UThing::OpaqueWhite;
    int32_t Percent = 100;
    int32_t Frame = -1;
    // The geometry a command draws (a TSegments or a TTriangles), not owned.
    std::vector<TObject*> Objects;
    std::array<int32_t, 16> Params{};

    // Text parameter i (0..63); empty when never set.
    const std::string& GetText(int32_t i) const;
    void SetText(int32_t i, const std::string& text);
    // Stores four colour bytes, red first, in Params[first..first + 3].
    void SetColorParams(int32_t first, uint32_t color);
    uint32_t ColorParams(int32_t first) const;

    int32_t GetUID() const;
    const std::string& GetBitmap() const { return Bitmap; }
    void SetBitmap(const std::string& name);

private:
    std::vector<std::string> FTexts; // grows to the highest slot set
};

// A display element.
class TThing : public TObject {
public:
    explicit TThing(const TThingStruc& struc);
    ~TThing() override;

    int32_t UID = -1;
    bool Dragged = false;
    int32_t GameSpace = -1;
    int32_t SubSpace = -1;
    std::string Bitmap;
    TListThings* Owner = nullptr;
    int32_t Layer = 0;
    int32_t Frame = -1;
    int32_t X = 0, Y = 0;
    int32_t Heading = 0;
    bool EventHandler = false;
    TObjectList<TSlaveThing> Slaves;
    uint32_t Color = UThing::OpaqueWhite;
    int32_t Percent = 100;

    int32_t GetUID() const { return UID; }
    const std::string& GetBitmap() const { return Bitmap; }
    bool IsDragged() const { return Dragged; }
    void SetDragged(bool dragged) {
        if (Dragged != dragged) Dragged = dragged;
    }
    void SetBitmap(const std::string& name);
    // The tile size of the picture; 0 (logged as critical) when it cannot be had.
    int32_t GetWidth() const;
    int32_t GetHeight() const;

    TSlaveThing* AddImage(int32_t x, int32_t y, const std::string& name);
    TSlaveThing* AddTintedImage(int32_t x, int32_t y, const std::string& name, uint32_t color);
    TSlaveThing* AddSlave(int32_t n, const std::string& name, uint32_t color);
    TSlaveThing* AddImageEx(const std::string& name, int32_t x, int32_t y, bool eventHandler, int32_t staticUID,
                            bool centreOnPoint, int32_t percent, int32_t frame);
    TSlaveThing* AddButton(int32_t buttonUID, int32_t x, int32_t y, int32_t state);
    TSlaveThing* AddRectangle(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t outlineColor,
                              uint32_t fillColor, int32_t fillAlpha);
    TSlaveThing* AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width,
                         const std::string& pattern, int32_t patternScale);
    TSlaveThing* AddSegmentList(TSegments* segments, int32_t width, const std::string& pattern, uint32_t color,
                                bool drawFlag, bool releaseAfterDrawing);
    TSlaveThing* AddTexture(int32_t x, int32_t y, uint32_t color, TTriangles* triangles, int32_t u0, int32_t v0,
                            int32_t u1, int32_t v1, const std::string& textureName);
    // values: the chart's five geometry values (P0, P1, P6, P7, P8);
    // sectors: (colour, share) pairs, the first 32 kept.
    TSlaveThing* AddPieChart(int32_t uid, const std::array<int32_t, 5>& values, uint32_t color,
                             const std::vector<std::pair<uint32_t, int32_t>>& sectors);
    void AddText(const std::string& text, const std::string& font, int32_t x, int32_t y, uint32_t color,
                 bool darkShadow, bool lightShadow);
    void AddPlainText(const std::string& text, const std::string& font, int32_t x, int32_t y, uint32_t color);
    void AddGMEText(const TTextFormat& format);
    void AddFEEText(const TTextFormat& format);
    void AddFEETextAt(int32_t n, const std::string& text, const std::string& font, uint32_t color, bool darkShadow,
                      bool centre, bool lightShadow, bool rightAlign, int32_t offsetX, int32_t offsetY);

    // Drawing order: layer ascending, then UID ascending; picking the reverse.
    static int CompareUp(const TThing& a, const TThing& b);
    static int CompareDown(const TThing& a, const TThing& b);

protected:
    TSlaveThing* AddSlaveThing(std::unique_ptr<TSlaveThing> slave);
};

// The element of the world root's export and of the widgets.
class TGameElt : public TThing {
public:
    explicit TGameElt(const TThingStruc& struc) : TThing(struc) {}
    std::string EltType = "{None}";
    int32_t Parent = -1;
    int32_t Supar = -1;
};

// The element of a shown front-end definition.
class TFrontEndElt : public TThing {
public:
    explicit TFrontEndElt(const TThingStruc& struc) : TThing(struc) {}
    std::string Caption = "{Unit}"; // the kind tags the front end accepts
    int32_t Capacity = 0;           // -1: unlimited
    TListCoo Coos;
    // Counts the list the front end holds; empty while none is set.
    std::function<int32_t()> Items;
    std::string Name;

    // Coordinate n of Coos; -1 or past the end is logged as critical and
    // gives coordinate 0 (nothing when there is none).
    TCoo* GetCooElt(int32_t n) const;
    // The kind tag occurs in Caption and, with a capacity and a list, the
    // list is not full.
    bool AcceptsDrop(const std::string& eltType) const;
};

// The display list; it owns its elements.
class TListThings : public TObjectList<TThing> {
public:
    explicit TListThings(const std::string& name = "") : Name(name) {}
    std::string Name;

    // Appends every element of the other list in order and frees the other
    // list, leaving the pointer empty.
    void AddFrom(std::unique_ptr<TListThings>& other);
    // The first element with the UID; unless `any`, only elements with an
    // event handler count.
    TThing* FindByUID(int32_t uid, bool any) const;
    // The first clickable sub-element with the static UID.
    TSlaveThing* FindSlaveByUID(int32_t uid) const;
    // Drawing order (stable: equal layer and UID keep their order).
    void SortUp();
    void SortDown();
};
