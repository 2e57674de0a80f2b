// The pie chart widget: one sector per line of its text ("percent*colour*
// hint key", or a bare percent in white without hint), sorted by size, drawn
// by the renderer from the element's "&PieChart&" sub-element, with the hint
// of the sector under the pointer. It can follow a slot of the data set, so
// window code redraws it by writing one text.
#pragma once

#include "core/UGlobClasses.h"
#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TChartItem : public TObject {
public:
    int32_t Percent = 0;
    uint32_t Color = 0xFFFFFFFFu;
    std::string Hint; // a localisation key
};

class TChartItemList : public TObjectList<TChartItem> {};

// Per sector its colour and its share of the circle (percent / 100).
using TPieSectionsMetrics = std::vector<std::pair<uint32_t, float>>;

class TZulChart : public TZulDxComponent {
public:
    TZulChart();
    explicit TZulChart(UZulDxComponents::TLayoutCursor cursor);
    ~TZulChart() override = default;

    const char* ClassName() const override { return "TZulChart"; }

    std::string Text;
    int32_t ChartUID = -1; // a new system UID
    TChartItemList ChartItems;
    int32_t Radius = 0;
    int32_t EdgeWidth = 2;
    uint32_t EdgeColor = 0xFFFFFFFFu;
    int32_t TrianglesCount = 32;
    TPieSectionsMetrics Sections;

    // The sectors of Text: lines with a percent of 0 or less (or none) are
    // dropped; sorted by ascending percent.
    void Rebuild();
    // The item whose sector holds the fraction f of the circle (running sums
    // of the shares in sorted order); nothing past the last.
    const TChartItem* ItemAtFraction(double f) const;

protected:
    void DrawClass(TListThings* list) override;
};
