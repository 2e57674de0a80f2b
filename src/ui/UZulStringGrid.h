// The string grid: a table of text and picture cells in rows and columns.
// Its content is one text whose lines fill the cells row by row; a line that
// begins with "@" names a picture ("@picture|hint"). The grid can draw grid
// lines, tile a background picture under every cell (another one under the
// header row and column), follow a slot of the data set, and give each cell
// its own hint and click events.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSlaveThing;
class TZulImage;
class TZulLabel;

// One cell.
struct TZulSGCellule {
    bool Pressed = false;       // a button went down over it and is not yet released
    TSlaveThing* Element = nullptr; // its background of this frame (not owned)
    std::unique_ptr<TZulLabel> Label; // a text cell's text
    std::unique_ptr<TZulImage> Image; // a picture cell's picture
    int32_t Width = 0;          // DefaultColWidth when 0
    int32_t Height = 0;         // DefaultRowHeight when 0
    int32_t Tag = 0;            // handed to the cell's picture with its click
    int32_t UID = -1;           // the identity of its background
    std::string Hint;
    TZulNotifyEvent OnClick;    // once when a button goes down over it
    TZulNotifyEvent OnPress;    // every frame a button is down over it
    TZulNotifyEvent OnIdle;     // every frame no button is down over it
};

class TZulStringGrid : public TZulDxComponent {
public:
    TZulStringGrid();
    explicit TZulStringGrid(UZulDxComponents::TLayoutCursor cursor);
    ~TZulStringGrid() override;

    const char* ClassName() const override { return "TZulStringGrid"; }

    std::string BgTexture = "NothingBitmap.bmp";
    std::string BgHeadTexture = "NothingBitmap.bmp";
    std::string Text;
    std::string FontId;
    uint32_t FontColor = 0;
    bool Textured = false;
    int32_t GridUID = -1; // a new system UID
    std::vector<std::vector<TZulSGCellule>> Cells; // [row][column]
    int32_t ColCount = 5;
    int32_t RowCount = 5;
    int32_t DefaultColWidth = 64;
    int32_t DefaultRowHeight = 24;
    int32_t GridLineWidth = 1;
    bool Headers = true;
    uint8_t CellAlign = 0;  // 0 left, 1 right, 2 centre
    uint8_t CellLayout = 0; // 0 top, 1 centre, 2 bottom

    // The picture under the ordinary cells; the first picture given fixes
    // the cell size, a later one of another size is logged and used anyway.
    void SetBgTexture(const std::string& picture);
    // The picture under the header cells (nothing without headers).
    void SetBgHeadTexture(const std::string& picture);
    // The cells from Text (new UIDs every time; the content only when Text
    // has a line for every cell).
    void BuildCells();
    // A text cell's press and idle events of this frame.
    void CheckCell(TZulSGCellule& cell);
    // Where column j starts: the widths of the cells before it in row 0.
    int32_t ColumnStart(int32_t column) const;

protected:
    void DrawClass(TListThings* list) override;

private:
    // One of the two background pictures into its field: its size fixes
    // the cells' unless the other picture is set, whose size it must match.
    void TakeBackground(const std::string& picture, const std::string& other, std::string& field,
                        const char* logName);
    // The picture's place inside its cell by the alignment and the layout.
    void PlaceImage(const TZulSGCellule& cell, int32_t& dx, int32_t& dy) const;
};
