/*
 * Turns one text into a table of cells and puts that table on the screen. The layout constructor
 * reads the fields first and then calls BuildCells, which gives each cell a label or an image
 * according to its line. DrawClass rebuilds the cells when FollowSlot returns true, picks the
 * element to draw on, then adds the grid lines, the backgrounds and the cell contents in that
 * order. Columns are placed by the widths of row 0 through ColumnStart, while rows step by
 * DefaultRowHeight. The hover tests compare against the UIDs handed out by the latest BuildCells.
 */
#include "ui/UZulStringGrid.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UZulImage.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <stdexcept>

using namespace UZulDxComponents;

namespace {


// An empty name and NothingPicture both count as no picture.
bool GridPictureSet(const std::string& picture) { return !picture.empty() && picture != NothingPicture; }

} // namespace

TZulStringGrid::TZulStringGrid() : GridUID(UGlobProc::MakeSystemUID(-2)) {}

TZulStringGrid::TZulStringGrid(TLayoutCursor cursor) : TZulStringGrid() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        // The textures go through their setters because a picture can also fix the cell size and
        // switch Textured on. The size keys assign directly, so one read after the texture
        // replaces the picture's size.
        if (key == "bgtexture") SetBgTexture(value);
        else if (key == "bgheadtexture") SetBgHeadTexture(value);
        else if (key == "text") Text = value;
        else if (key == "headers") Headers = LayoutBool(value);
        else if (key == "colcount") ColCount = LenientInt(value);
        else if (key == "rowcount") RowCount = LenientInt(value);
        else if (key == "defaultcolwidth") DefaultColWidth = LenientInt(value);
        else if (key == "defaultrowheight") DefaultRowHeight = LenientInt(value);
        else if (key == "gridlinewidth") GridLineWidth = LenientInt(value);
        else if (key == "fontid") FontId = value;
        else if (key == "fontcolor") FontColor = UGlobProc::StrToColor(value);
        else if (key == "cellalign") CellAlign = value == "taRightJustify" ? 1 : value == "taCenter" ? 2 : 0;
        else if (key == "celllayout") CellLayout = value == "tlCenter" ? 1 : value == "tlBottom" ? 2 : 0;
    });
    // Waits until the keys are read, since the cells depend on the text, the counts, the sizes,
    // the font and the alignments together.
    BuildCells();
}

TZulStringGrid::~TZulStringGrid() = default;

// An unset name leaves the field as it is. With the other picture unset, an 80 by 20 picture makes
// the cells 80 by 20, and replacing it by a 64 by 24 one resizes them again; once the other is
// set, the size stays.
void TZulStringGrid::TakeBackground(const std::string& picture, const std::string& other, std::string& field,
                                    const char* logName) {
    if (!GridPictureSet(picture)) return;
    TPictureSizes* pictures = UPictureSizes::Pictures;
    const int32_t w = pictures ? pictures->GetTileWidth(picture) : 0;
    const int32_t h = pictures ? pictures->GetTileHeight(picture) : 0;
    // A size of 0 means there is no picture list or no usable size: the check is skipped, but the
    // name is still stored.
    if (w != 0 && h != 0) {
        // The first picture given fixes the cells' size.
        if (!GridPictureSet(other)) {
            DefaultColWidth = w;
            DefaultRowHeight = h;
        } else if (w != DefaultColWidth || h != DefaultRowHeight) {
            UProfiler::WriteLog({logName, "Incorrect Image Size !"}, 2);
        }
    }
    field = picture;
}

// Textured goes on only when the needed pictures are there: this one, and with Headers the header
// picture too. DrawClass skips the backgrounds, CheckCell and the cell hints while it is off.
void TZulStringGrid::SetBgTexture(const std::string& picture) {
    TakeBackground(picture, BgHeadTexture, BgTexture, "TZulStringGrid.SetBgTexture");
    if (GridPictureSet(BgTexture) && (!Headers || GridPictureSet(BgHeadTexture))) Textured = true;
}

void TZulStringGrid::SetBgHeadTexture(const std::string& picture) {
    if (!Headers) return;
    TakeBackground(picture, BgTexture, BgHeadTexture, "TZulStringGrid.SetBgHeadTexture");
    if (GridPictureSet(BgTexture) && GridPictureSet(BgHeadTexture)) Textured = true;
}

// With row 0 widths of 100, 0 and 50 and a default of 64, column 2 starts at 164 and column 3 at
// 214. Passing the column count gives the right edge of the last column, which DrawClass uses for
// its closing line.
int32_t TZulStringGrid::ColumnStart(int32_t column) const {
    int32_t start = 0;
    if (Cells.empty()) return DefaultColWidth * column;
    const std::vector<TZulSGCellule>& row = Cells[0];
    for (int32_t j = 0; j < column; ++j)
        start += j < int32_t(row.size()) && row[size_t(j)].Width != 0 ? row[size_t(j)].Width : DefaultColWidth;
    return start;
}

void TZulStringGrid::PlaceImage(const TZulSGCellule& cell, int32_t& dx, int32_t& dy) const {
    const int32_t w = cell.Image ? cell.Image->Width : 0, h = cell.Image ? cell.Image->Height : 0;
    const int32_t cellWidth = cell.Width != 0 ? cell.Width : DefaultColWidth;
    // The two codes differ: 2 is the centre for CellAlign, but 1 is the centre for CellLayout. A
    // picture 20 wide in a cell of 64 gets dx 44 at the right and 22 in the centre; one larger
    // than its cell gets a negative offset.
    dx = CellAlign == 1 ? cellWidth - w : CellAlign == 2 ? (cellWidth - w) / 2 : 0;
    dy = CellLayout == 1 ? (DefaultRowHeight - h) / 2 : CellLayout == 2 ? DefaultRowHeight - h : 0;
}

void TZulStringGrid::BuildCells() {
    // 1: a line for every cell, or the content stays.
    const std::vector<std::string> lines = UPlatFiles::SplitLines(Text);
    const int32_t rows = std::max(RowCount, 0), columns = std::max(ColCount, 0);
    // The product is taken in 64 bits so that large counts cannot overflow. A 5 by 5 grid needs 25
    // lines; with 24 the cells are still resized and given new UIDs, but keep their labels and
    // pictures.
    const bool content = int64_t(lines.size()) >= int64_t(rows) * columns;
    // 2: the size, keeping the cells there are.
    Cells.resize(size_t(rows));
    // Cells cut off here lose their label, picture and events; those that remain keep their
    // events, Tag and Hint through the rebuild.
    for (auto& row : Cells) row.resize(size_t(columns));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
            // 3: a new identity.
            TZulSGCellule& cell = Cells[size_t(i)][size_t(j)];
            cell.UID = UGlobProc::MakeSystemUID(-2);
            if (!content) continue;
            // Only a width of 0 is filled in, so a width set earlier survives, and a later change
            // of DefaultColWidth does not move a column that already has one.
            if (cell.Width == 0) cell.Width = DefaultColWidth;
            if (cell.Height == 0) cell.Height = DefaultRowHeight;
            const std::string& line = lines[size_t(i) * size_t(columns) + size_t(j)];
            if (line.empty() || line[0] != '@') {
                // 4: a text cell.
                if (!cell.Label) {
                    cell.Label = std::make_unique<TZulLabel>();
                    // Font, colour and alignment are set when the label is created; a rebuild
                    // reuses the label and leaves them alone.
                    cell.Label->FontID = FontId;
                    cell.Label->FontColor = FontColor;
                    cell.Label->MultiLines = true;
                    cell.Label->Alignment = CellAlign;
                    cell.Label->Layout = CellLayout;
                }
                cell.Label->Form = Form;
                cell.Label->UID = UID;
                cell.Label->GameState = GameState;
                cell.Label->Layer = Layer;
                cell.Label->Left = ColumnStart(j);
                cell.Label->Top = DefaultRowHeight * i + 1;
                cell.Label->SetWidth(cell.Width);
                cell.Label->Height = DefaultRowHeight;
                cell.Label->SetCaption(line);
                // A cell that held a picture shows none now.
                if (cell.Image) cell.Image->Reset();
            } else {
                // 5: a picture cell.
                if (!cell.Image) {
                    cell.Image = std::make_unique<TZulImage>();
                    cell.Image->LevelOffset = 1;
                }
                cell.Image->Form = Form;
                cell.Image->UID = UID;
                cell.Image->GameState = GameState;
                std::string picture = line;
                // Removes every "@", not just the leading one. "@axe.bmp|Sharp" becomes the
                // picture "axe.bmp" with the hint "Sharp"; without a second field the cell keeps
                // the hint it had.
                picture.erase(std::remove(picture.begin(), picture.end(), '@'), picture.end());
                if (ZUProcUtils::CountFields(picture, '|') >= 2) {
                    cell.Hint = ZUProcUtils::GetField(picture, 2, '|', 0);
                    cell.Image->SetHint(cell.Hint);
                    picture = ZUProcUtils::GetField(picture, 1, '|', 0);
                }
                cell.Image->Layer = Layer + 1;
                cell.Image->SetImage(picture);
                int32_t dx = 0, dy = 0;
                PlaceImage(cell, dx, dy);
                cell.Image->Left = ColumnStart(j) + dx;
                cell.Image->Top = DefaultRowHeight * i + dy;
                // The label is emptied rather than deleted, so a cell can own both a label and an
                // image, and either is reused when the content changes kind.
                if (cell.Label) cell.Label->SetCaption("");
            }
        }
}

// Pressed holds OnClick to one call per press: three frames held over the cell give three OnPress
// calls and one OnClick. Moving off the cell clears it, so coming back with the button still down
// clicks again.
void TZulStringGrid::CheckCell(TZulSGCellule& cell) {
    if (HoverUID() == cell.UID && LeftOrRightHeld()) {
        if (cell.OnPress) cell.OnPress(this);
        if (!cell.Pressed && cell.OnClick) {
            cell.OnClick(this);
            cell.Pressed = true;
        }
    } else {
        if (cell.OnIdle) cell.OnIdle(this);
        cell.Pressed = false;
    }
}

void TZulStringGrid::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    // 1: the followed slot.
    if (FollowSlot(Text)) BuildCells();
    // 2: into the form's element, or an element of its own. A grid kept
    // relative to its form draws at the form's place.
    UpdatePosition();
    // The form's element is used only at level 0 and when the form has one; otherwise the grid
    // exports its own.
    TThing* target = LevelOffset == 0 && Form ? Form->Thing : nullptr;
    int32_t ox = X, oy = Y;
    if (!target) {
        const int32_t x = X + (LevelOffset == 0 ? FormX(*this) : 0), y = Y + (LevelOffset == 0 ? FormY(*this) : 0);
        target = world->ExportEltEx(list, GridUID, UID, 0, Layer + LevelOffset, x, y, NothingPicture, "{None}", -1,
                                    -1, WidgetFacing, -1, true, 255, 255, 255, 255);
        // On its own element the lines and backgrounds count from its corner, as the element
        // already stands at the grid's place.
        ox = oy = 0;
    }
    Thing = target;
    const int32_t hover = HoverUID();
    // 3: the grid lines.
    if (GridLineWidth != 0) {
        // One line more than there are columns, to close the right side: 5 columns get 6 lines.
        for (int32_t k = 0; k <= ColCount; ++k) {
            const int32_t bx = ox + ColumnStart(k);
            target->AddLine(bx, oy, bx, oy + Height, FontColor, 1, "", 1);
        }
        for (int32_t k = 0; k <= RowCount; ++k) {
            const int32_t by = oy + DefaultRowHeight * k;
            target->AddLine(ox, by, ox + Width, by, FontColor, 1, "", 1);
        }
    }
    // 4: the backgrounds, the text cells' events and their hints.
    for (int32_t i = 0; i < int32_t(Cells.size()); ++i)
        for (int32_t j = 0; j < int32_t(Cells[size_t(i)].size()); ++j) {
            TZulSGCellule& cell = Cells[size_t(i)][size_t(j)];
            // Cleared first so that no pointer from an earlier frame stays behind when no
            // background is added.
            cell.Element = nullptr;
            if (!Textured) continue;
            const bool head = Headers && (i == 0 || j == 0);
            cell.Element = target->AddImageEx(head ? BgHeadTexture : BgTexture, ox + j * DefaultColWidth,
                                              oy + i * DefaultRowHeight, true, cell.UID, false, 100, -1);
            // A cell showing a picture leaves its click and hint to that picture, which receives
            // both in the last pass.
            if (cell.Image && cell.Image->Image != NothingPicture) continue;
            CheckCell(cell);
            if (!cell.Hint.empty() && hover == cell.UID) ShowHint(list, cell.Hint);
        }
    // 5: the texts and the pictures.
    for (int32_t i = 0; i < int32_t(Cells.size()); ++i)
        for (int32_t j = 0; j < int32_t(Cells[size_t(i)].size()); ++j) {
            TZulSGCellule& cell = Cells[size_t(i)][size_t(j)];
            if (cell.Label) {
                ShareOwner(*cell.Label);
                cell.Label->Left = X + ColumnStart(j);
                cell.Label->Top = Y + DefaultRowHeight * i + 1;
                cell.Label->Draw(list);
            }
            if (cell.Image) {
                if (cell.OnClick) {
                    cell.Image->OnClick = cell.OnClick;
                    cell.Image->Tag = cell.Tag;
                }
                // The place is worked out anew at each draw, so the contents follow a grid that
                // moves or changes its alignment; the places set in BuildCells hold only until
                // then.
                int32_t dx = 0, dy = 0;
                PlaceImage(cell, dx, dy);
                cell.Image->SetHint(cell.Hint);
                // The picture's own level places it from the form.
                cell.Image->Left = X + ColumnStart(j) + dx - (LevelOffset != 0 ? FormX(*this) : 0);
                cell.Image->Top = Y + DefaultRowHeight * i + dy - (LevelOffset != 0 ? FormY(*this) : 0);
                cell.Image->Draw(list);
            }
        }
    // 6: the grid's hint.
    if (!Hint.empty() && hover == GridUID) ShowHint(list, Hint);
}
