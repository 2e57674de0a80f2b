// Global routines of the core library: the file listing by mask, the special
// folders, the run-time random generator and the dice drawn from it, and the
// object identifiers with the look-up by identifier.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "core/ULineView.h"
#include "core/UProfiler.h"

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TListCoo;

namespace UGlobProc {

// Shell folder ids understood by GetSpecialFolder.
constexpr int32_t CSIDL_PERSONAL = 5; // the user's documents folder

// Path of a special folder without a trailing separator; empty when unknown.
std::string GetSpecialFolder(int32_t folderId);

// The paths of the files matching the mask (folder part as given, then the
// name), joined by CR LF; the same operation as ZUProcUtils::ListFiles.
std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders);

// A failure to read a text file that is there: an unreadable file, a damaged
// archive, a wrong password (the archive's failure is logged where it is
// found). LoadTextFile and ReadTextFile let it reach their caller.
class ETextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text of a file that may be a zip archive into `text`, whose memory
// is reused, and gives the file's kind (ZUProcUtils::FileKind...): the file is
// read once, and its kind told from its first bytes; an archive is unpacked
// with the game files' password (UZulZip::ArchivePassword()) in a private
// temporary folder, so nothing is left beside it. A missing file gives
// FileKindMissing and an empty text. Throws ETextFileError when the text
// cannot be had.
int32_t ReadTextFile(const std::string& file, std::string& text);

// Loads the lines of a text file that may be a zip archive (split at CR LF,
// CR or LF); true when it was a zip archive. A missing file gives false and
// leaves the lines unchanged. Throws ETextFileError as ReadTextFile does.
bool LoadTextFile(const std::string& file, std::vector<std::string>& lines);
// LoadTextFile, the lines kept as views of the text they hold, with the
// index of the lines' tag lines made while they are split (both left as
// they were when the file is missing).
bool LoadTextFile(const std::string& file, TTextLines& lines, TTagLines& tags);
// The lines of a text, kept with the text, and the index of their tag
// lines, made in one pass.
void SplitIndexedLines(std::string text, TTextLines& lines, TTagLines& tags);

// ---- Render commands and colours ---------------------------------------------
// A display element's sub-element whose name starts with "&" is a command to
// the renderer rather than a picture; these tests tell which.

bool IsRenderCommand(const std::string& text);      // not empty and begins with "&"
bool IsTextCommand(const std::string& text);        // contains "&Text&"
bool IsCmdMapView(const std::string& text);         // contains "&CmdMapView&"
bool IsTextureCommand(const std::string& text);     // contains "&Texture&"
bool IsRectangleCommand(const std::string& text);   // contains "&Rectangle&"
bool IsSlavesBatchCommand(const std::string& text); // contains "&SlavesBatch&"
bool IsCooListCommand(const std::string& text);     // contains "&CooList&"
bool IsSegmentListCommand(const std::string& text); // contains "&SegmentList&"

// The rectangle of a map-view command, as its maker gives it.
struct TMapViewRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};
// "&CmdMapView&|a|b|c|d" (decimal, no trailing "|").
std::string MakeCmdMapView(int32_t a, int32_t b, int32_t c, int32_t d);
// Fields 2 to 5 of the command ("|", runs of separators as one, 0 for a
// field that is missing or no number) into the rectangle, in order.
void ParseCmdMapView(const std::string& text, TMapViewRect& rectangle);

// Front ends numbered below this follow the map's zoom.
extern int32_t ZoomedFrontEndLimit;
bool IsZoomedFrontEnd(int32_t frontEnd);

// Colours are 32-bit values of four bytes. MakeARGB and the colour texts put
// the first component in bits 0-7, the second in 8-15, the third in 16-23 and
// alpha (255 opaque) in 24-31; interface colours give them as red, green,
// blue, alpha. Each argument's low byte is taken.
constexpr uint32_t MakeARGB(int32_t c1, int32_t c2, int32_t c3, int32_t alpha) {
    return (uint32_t(c1) & 0xFFu) | ((uint32_t(c2) & 0xFFu) << 8) | ((uint32_t(c3) & 0xFFu) << 16) |
           ((uint32_t(alpha) & 0xFFu) << 24);
}
// The drawing device's order: blue in bits 0-7, green 8-15, red 16-23,
// alpha 24-31 (each argument's low byte).
constexpr uint32_t MakeD3DColor(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    return MakeARGB(blue, green, red, alpha);
}
// The four bytes, from bits 0-7 up to bits 24-31.
void SplitColor(uint32_t colour, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4);
// A colour text "red|green|blue|alpha": fields 1 to 4 (runs of "|" as one, a
// missing or unreadable field 0, each value's low byte) into bytes 1 to 4, so
// a text of three fields gives a transparent colour.
uint32_t StrToColor(const std::string& text);
// The four bytes in decimal, low byte first, parted by "|".
std::string ColorToStr(uint32_t colour);
bool SameColor(uint32_t a, uint32_t b);
// The colour with its alpha lowered to `alpha` when that is smaller (a
// negative limit counts as 0); otherwise unchanged.
uint32_t LimitAlpha(uint32_t colour, int32_t alpha);
// A triangle wave over `period` frames for blinking highlights: 0 at the
// period's ends, 100 at its middle; 100 - |counter mod period - half| x
// (100 / half) with half = period div 2, truncated and held within 0..100.
// A period below 2 has no wave: always 100.
int32_t PulsePercent(int32_t counter, int32_t period);

// The run-time random generator: seeded from the clock at start-up; tests seed it.
void Randomize();
void RandSeed(uint32_t seed);
// Uniform integer from 0 to n - 1 (0 when n < 1).
int32_t Random(int32_t n);
// How many draws the generators have made so far (the run-time generator,
// the pre-rolled table and the seeded generator below): unchanged over a
// piece of work that drew nothing. Seeding is no draw.
uint64_t RandomDraws();

// ---- Dice --------------------------------------------------------------------
// Every random decision of the rules is drawn here, from the generator above.

// 1 to n (1 when n is below 2). Percentage rolls (n = 100) read the
// pre-rolled table of UGlobVar when one is loaded: the cursor jumps 1 to 10
// entries ahead (by the clock) and restarts near the beginning of the table
// when it would pass its end, always inside the table.
int32_t Dice(int32_t n);
// x rounded up (away from zero) with a chance of its fractional part in
// percent, else truncated; one percentage roll.
int32_t RandomRound(double x);
// 1 or -1 with equal chance.
int32_t RandomSign();

// State of the separately seeded generator; callers set it before drawing.
extern int32_t SeededRandomSeed;
// Advances the seed (seed * 1664525 + 1013904223, 32 bits) and gives the
// seed's upper 16 bits mod n; 0 when n is below 1.
int32_t SeededRandom(int32_t n);

// value * (100 + percent) in 32-bit integers, / 100 rounded to the nearest
// integer, halves to even: (10, 25) gives 12.
int32_t ApplyPercent(int32_t value, int32_t percent);
// 100 - (100 - value) * percent / 100 in 32-bit integers, truncated: the
// shortfall below 100 kept only in part; (60, 50) gives 80.
int32_t ScalePenalty(int32_t value, int32_t percent);
// 100 multiplied `times` times by percent / 100, rounded halves to even;
// (90, 2) gives 81; times 0 or less gives 100.
int32_t CompoundPercent(int32_t percent, int32_t times);

// ---- Object identifiers -------------------------------------------------------
// Game objects (saved and reloaded) and system objects (living only during a
// run) draw their UIDs from two counters whose ranges never meet. At the
// creation of an object -1 means no UID, -2 asks for a new one, and any other
// value is a UID read from a file.

constexpr int32_t FirstGameUID = 1000001;
constexpr int32_t FirstSystemUID = 500001;

extern int32_t GameUIDCounter;   // the next game UID
extern int32_t SystemUIDCounter; // the next system UID
// While set, MakeGameUID returns every UID as given and leaves the counter
// (objects rebuilt from an order file keep the UIDs written in it).
extern bool GameUIDFrozen;

// The UID a game object takes: -2 draws the next one; a UID at or above the
// counter moves the counter past it; with check, a UID below the counter
// (already handed out) is logged as critical and replaced by a new one.
int32_t MakeGameUID(int32_t uid, bool check);
void ResetGameUIDs();
// -2 draws the next system UID; any other value is returned unchanged.
int32_t MakeSystemUID(int32_t uid);

// 1 when a's UID is greater, -1 when smaller, 0 when equal: the order of every
// list searched with FastFind (list.Sort(UGlobProc::CompareUID)).
int32_t CompareUID(const TUIDObject& a, const TUIDObject& b);

// Index of the item with the UID in a list of identified objects sorted by
// ascending UID; -1 when none. An unsorted list may miss an item that is there.
template <typename T> int32_t FastFind(const TObjectList<T>& list, int32_t uid) {
    static_assert(std::is_base_of_v<TUIDObject, T>, "FastFind searches lists of identified objects");
    if (list.Count() == 0) return -1;
    int32_t low = 0, high = list.Count() - 1;
    for (int32_t steps = 0; steps <= 10000; ++steps) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t found = list.Get(middle)->UID;
        if (found == uid) return middle;
        if (found < uid)
            low = middle + 1;
        else
            high = middle - 1;
        if (high < low) return -1;
    }
    UProfiler::WriteLog({"FastFind", "Erroneous logic in Fast Find method"}, 3);
    return -1;
}

// ---- Outlines -----------------------------------------------------------------

// One point per coordinate of the list: (x + dx, y + dy), multiplied by
// scalePercent and divided by 100 in integers when scalePercent is not 100;
// then, when inset is not 0, moved by inset toward (centreX, centreY) on each
// axis, as decided by the coordinate's own x and y (none on an axis where it
// equals the centre). A positive inset draws an outline just inside a
// region's border, a negative one just outside.
void CooListToPoints(const TListCoo& coordinates, int32_t dx, int32_t dy, int32_t centreX, int32_t centreY,
                     int32_t inset, int32_t scalePercent, std::vector<TPoint>& points);

// The point at `step` of `steps` along the line from (x1, y1) to (x2, y2),
// rounded to the nearest integer, halves to the even neighbour. The line is
// stepped in y, and x follows the line; a horizontal line is stepped in x.
void PointAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t step, int32_t steps, int32_t& x,
                    int32_t& y);

// ---- Texts in a font of the font table ------------------------------------------
// The font is its index in UFontHandler::FontTable given as a text; a text
// that is not a number means font 0. A font the table does not have (logged
// by the table) measures 0.

// The width of the text in pixels, scaled by the setting TextLengthCoeff.
int32_t GetTextWidth(const std::string& text, const std::string& font);
// The absolute value of the font's size.
int32_t GetFontSize(const std::string& font);
// The text when its width is below `width`; otherwise the text shortened from
// the end, one character at a time, with a "." in place of what was cut,
// until its width is below `width`. When not even a lone "." fits, ".".
std::string FitTextToWidth(const std::string& text, const std::string& font, int32_t width);
// The same, except that the width may be reached exactly and that width 0
// means no limit.
std::string FitTextToWidthMax(const std::string& text, const std::string& font, int32_t width);

// ---- Dates and turns -------------------------------------------------------------
// The game's year has 360 days, twelve months of 30, divided into
// ULocalize::TurnsPerYear turns; weekly turns (7 days) are four a month.
// Turn 1 begins the year USettings::YearFirstTurn. A year-first date reads
// "YYYY/MM/DD" (the separators are not checked), a day-first one
// "DD/MM/YYYY" or "DD.MM.YYYY".

// Days of one turn: 360 div max(4, turns per year), set by the world root
// together with the turns per year. 0 until a game sets it; the calendar then
// uses the days that go with its turns per year.
extern int32_t DaysPerTurn;

// The number of the turn that holds a year-first date; a turn before the
// first year gives 0 or less. Characters that are no number count as 0. A text
// that is not 10 characters long gives 1 (logged as an error with FullDebug).
int32_t DateToTurn(const std::string& date);
// True when the text has 10 characters and its first "/" is the third.
bool IsFrenchDate(const std::string& date);
// A day-first date of 10 characters rewritten year first, its separators
// kept ("15/01/1805" gives "1805/01/15"); another length is returned as it is
// (logged as an error with FullDebug).
std::string ReorderFrenchDate(const std::string& date);
// A date of either form in the year-first form: every "." read as "/", and a
// day-first date reordered; any other text is returned unchanged.
std::string NormalizeDate(const std::string& date);

// ---- Asset records -------------------------------------------------------------------
// Sums wrap as 32-bit integers do.

void ClearAssetRec(TAssetRec& record);
// Every amount of source added to the same amount of target (source may be target).
void AddAssetRec(TAssetRec& target, const TAssetRec& source);
// Every amount multiplied by factor and rounded to the nearest integer,
// halves to the even neighbour (held within the 32-bit range); the days
// (index 20) only when scaleIndex20.
void ScaleAssetRec(TAssetRec& record, bool scaleIndex20, double factor);
// Each amount the larger of a's and b's; the days (index 20) only when
// withIndex20, else 0. result may be a or b.
void MaxAssetRec(const TAssetRec& a, const TAssetRec& b, bool withIndex20, TAssetRec& result);
bool IsAssetRecEmpty(const TAssetRec& record);
// Back to a new record: cost cleared, one choice, every other number 0,
// every text empty but SubType, which is "NULL".
void ClearActorPool(TActorPoolRec& record);
// Every text empty and every number 0.
void ClearComplexActor(TComplexActor& record);

// ---- Orderings ---------------------------------------------------------------------
// Comparisons for sorting: 1 when a goes after b, -1 when before, 0 when equal.

// Key ascending, then value ascending.
int32_t ComparePairKeyAsc(const TIntPair& a, const TIntPair& b);
// Key descending, then value descending.
int32_t ComparePairKeyDesc(const TIntPair& a, const TIntPair& b);
// Value ascending, then key ascending.
int32_t ComparePairValueAsc(const TIntPair& a, const TIntPair& b);
// Value descending, then key descending.
int32_t ComparePairValueDesc(const TIntPair& a, const TIntPair& b);
// Records with a SortKey (the AI agents, whose census copies a score into
// it), sort key ascending.
template <typename T> int32_t CompareSortKey(const T& a, const T& b) {
    return a.SortKey > b.SortKey ? 1 : (a.SortKey < b.SortKey ? -1 : 0);
}

// ---- Rule helpers --------------------------------------------------------------------

// How many items the budget buys when the first groupSize items cost 1 each,
// the next groupSize 2 each, and so on: StepCostCount(10, 2) is 5 (1, 1, 2,
// 2, 3). 0 when budget or groupSize is 0 or less.
int32_t StepCostCount(int32_t budget, int32_t groupSize);
// The smallest number from 1 upward that the list does not hold (the next
// free ordinal of a ruler's name).
int32_t FirstMissingNumber(const TIntList& list);
// Appends one value per field of the text (fields as CountFields counts
// them, each read in the merging mode with TryStrToIntDef and the default);
// true when every field gave a value.
bool ParseIntList(const std::string& text, TIntList& list, int32_t def, char separator);
// Adds to the set every "|" field of the text that is a number from 0 to
// 255; other fields are ignored.
void FieldsToByteSet(const std::string& text, std::bitset<256>& set);
// Lengthens the array by n empty texts.
void GrowStringArray(std::vector<std::string>& array, int32_t n);
// Writes the text into the last element, or appends it to that element;
// an empty array is logged as an error and left empty.
void WriteLast(std::vector<std::string>& array, const std::string& text, bool append);
// Grows the array by one element holding the text.
void AddLast(std::vector<std::string>& array, const std::string& text);
// Every value preceded by one blank, as the logger joins them.
std::string JoinValues(const TLogValues& values);
inline int32_t IfThenInt(bool condition, int32_t whenTrue, int32_t whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// A trimmed line that is a block tag ("{...}"): it ends the text lines of a
// saved block; a name that merely holds a brace does not.
bool IsTagLine(std::string_view trimmed);

// The checks a saved-block reader makes before it reads: a list, at least
// two lines, the start tag on the first and the end tag on the last line
// (trimmed). A failure is logged under the label with the object's values
// (its prefix, UID and name) and gives false.
bool CheckBlock(const char* label, const TLogValues& object, const TLineView& lines,
                const std::string& startTag, const std::string& endTag);
// The same with the object's values made only when a failure is logged:
// readers of many small blocks build no log values for the blocks that pass.
bool CheckBlock(const char* label, TFunctionRef<TLogValues()> object, const TLineView& lines,
                const std::string& startTag, const std::string& endTag);

} // namespace UGlobProc
