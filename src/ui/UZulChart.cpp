/*
 * Turns lines of text into percent sectors sorted by size and draws them as a pie, with a hint for
 * the sector under the pointer. Rebuild derives the items, the sections and the radius; it runs
 * once the layout is read and again whenever FollowSlot reports a change. Drawing and hit testing
 * walk the same sorted list, so a sector's place in the circle follows from the shares before it.
 * Code that writes the text or the size directly has to call Rebuild for the change to take
 * effect.
 */
#include "ui/UZulChart.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace UZulDxComponents;

TZulChart::TZulChart() : ChartUID(UGlobProc::MakeSystemUID(-2)) {}

TZulChart::TZulChart(TLayoutCursor cursor) : TZulChart() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "edgecolor") EdgeColor = UGlobProc::StrToColor(value);
        else if (key == "trianglescount") TrianglesCount = LenientInt(value);
        else if (key == "edgewidth") EdgeWidth = LenientInt(value);
    });
    // Only after the last key, because the radius needs both Width and Height.
    Rebuild();
}

void TZulChart::Rebuild() {
    // 1: no item; the radius from the size.
    ChartItems.Clear();
    // Half the shorter side, rounded down: 101 by 80 gives 40.
    Radius = std::min(Width, Height) / 2;
    // 2: one item a line.
    for (const std::string& line : UPlatFiles::SplitLines(Text)) {
        auto item = std::make_unique<TChartItem>();
        if (ZUProcUtils::CountFields(line, '*') < 2) {
            item->Percent = ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(line), true, 0);
        } else {
            item->Percent = ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(ZUProcUtils::GetField(line, 1, '*', 0)), true, 0);
            item->Color = UGlobProc::StrToColor(ZUProcUtils::GetField(line, 2, '*', 0));
            item->Hint = ZUProcUtils::Trim(ZUProcUtils::GetField(line, 3, '*', 0));
        }
        if (item->Percent > 0) ChartItems.Add(std::move(item));
    }
    // 3: the smallest first (equal percents keep their order).
    std::vector<std::unique_ptr<TChartItem>> items;
    while (ChartItems.Count() > 0) items.push_back(ChartItems.Extract(0));
    // The items leave the list for a plain vector, are sorted there and go back in the new order:
    // 50, 20, 30 become 20, 30, 50.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->Percent < b->Percent; });
    for (auto& item : items) ChartItems.Add(std::move(item));
    // 4: the sections.
    Sections.clear();
    for (int32_t i = 0; i < ChartItems.Count(); ++i)
        Sections.push_back({ChartItems.Get(i)->Color, float(ChartItems.Get(i)->Percent) / 100.0f});
}

const TChartItem* TZulChart::ItemAtFraction(double f) const {
    // With shares of 20, 30 and 50, f = 0.4 passes the first sum (0.2) and stops at the second
    // (0.5), so the second item is returned. A fraction exactly on a border belongs to the earlier
    // sector.
    double sum = 0;
    for (int32_t i = 0; i < ChartItems.Count(); ++i) {
        sum += ChartItems.Get(i)->Percent / 100.0;
        if (f <= sum) return ChartItems.Get(i);
    }
    // Percents adding up to less than 100 leave a part of the circle without an item.
    return nullptr;
}

void TZulChart::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    // 1: the followed slot.
    if (FollowSlot(Text)) Rebuild();
    // 2: the pie, on an element of its own (at the form's place for a chart
    // kept relative to its form).
    UpdatePosition();
    if (Sections.empty()) return;
    const int32_t x = X + (LevelOffset == 0 ? FormX(*this) : 0);
    const int32_t y = Y + (LevelOffset == 0 ? FormY(*this) : 0);
    TGameElt* element = world->ExportEltEx(list, ChartUID, UID, 0, Layer + LevelOffset, x, y, NothingPicture,
                                           "{None}", -1, -1, WidgetFacing, -1, true, 255, 255, 255, 255);
    Thing = element;
    std::vector<std::pair<uint32_t, int32_t>> shares;
    // The pie takes whole percents, not the fractions kept in Sections.
    for (int32_t i = 0; i < ChartItems.Count(); ++i) shares.push_back({ChartItems.Get(i)->Color, ChartItems.Get(i)->Percent});
    element->AddPieChart(ChartUID, {Radius, TrianglesCount, EdgeWidth, Radius, Radius}, EdgeColor, shares);
    // 3: the hint of the sector under the pointer.
    if (HoverUID() != ChartUID || Radius <= 0) return;
    const double cx = x + Radius, cy = y + Radius;
    // Both differences run from the pointer to the centre, so the angle is 0 at the left of the
    // pie and grows clockwise on screen: the top gives f = 0.25, the right 0.5 and the bottom
    // 0.75. The bottom half comes out of atan2 negative and is raised by a full turn.
    double angle = std::atan2((cy - PointerY()) / Radius, (cx - PointerX()) / Radius);
    if (angle < 0) angle += 2 * std::numbers::pi;
    const double f = std::clamp(angle / (2 * std::numbers::pi), 0.0, 1.0);
    if (const TChartItem* item = ItemAtFraction(f); item && !item->Hint.empty())
        ShowHint(list, ULocalize::Localize(item->Hint));
}
