#include "core/UGlobProc.h"

#include "core/UFontHandler.h"
#include "core/UGeometry.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/URecordFields.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace UGlobProc {

namespace {
// The 32-bit Mersenne twister, output for output the standard library's
// std::mt19937 with the same seed. The state is renewed a block of 624 at a
// time and the whole block's outputs tempered at once (loops the compiler
// runs several lanes wide), so that one output is one read: the rules draw
// millions of them a turn.
class TTwister {
public:
    static constexpr size_t N = 624;

    constexpr explicit TTwister(uint32_t value) { Seed(value); }

    constexpr void Seed(uint32_t value) {
        FState[0] = value;
        for (size_t i = 1; i < N; ++i)
            FState[i] = 1812433253u * (FState[i - 1] ^ (FState[i - 1] >> 30)) + uint32_t(i);
        FNext = N;
    }

    uint32_t operator()() {
        if (FNext >= N) Renew();
        return FOutput[FNext++];
    }

private:
    static constexpr size_t M = 397;
    static constexpr uint32_t Upper = 0x80000000u, Lower = 0x7FFFFFFFu, Matrix = 0x9908B0DFu;

    static uint32_t Mix(uint32_t high, uint32_t low, uint32_t far) {
        const uint32_t y = (high & Upper) | (low & Lower);
        return far ^ (y >> 1) ^ ((y & 1u) ? Matrix : 0u);
    }

    [[gnu::noinline]] void Renew() {
        for (size_t k = 0; k < N - M; ++k)
            FState[k] = Mix(FState[k], FState[k + 1], FState[k + M]);
        for (size_t k = N - M; k < N - 1; ++k)
            FState[k] = Mix(FState[k], FState[k + 1], FState[k + M - N]);
        FState[N - 1] = Mix(FState[N - 1], FState[0], FState[M - 1]);
        for (size_t k = 0; k < N; ++k) {
            uint32_t y = FState[k];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9D2C5680u;
            y ^= (y << 15) & 0xEFC60000u;
            y ^= y >> 18;
            FOutput[k] = y;
        }
        FNext = 0;
    }

    uint32_t FState[N] = {};
    uint32_t FOutput[N] = {};
    size_t FNext = N;
};

// The process's generator, seeded as the standard one is by default.
constinit TTwister gGenerator(5489u);

TTwister& Generator() {
    return gGenerator;
}

// The draws made so far (RandomDraws).
uint64_t gDraws = 0;

// Narrows to 32 bits the way 32-bit integer arithmetic wraps.
int32_t Wrap32(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

// A real number as a 32-bit integer, held inside the 32-bit range (NaN gives 0).
int32_t ClampToInt32(double x) {
    if (std::isnan(x)) return 0;
    if (x <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (x >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(x);
}
} // namespace

int32_t SeededRandomSeed = 0;
int32_t GameUIDCounter = FirstGameUID;
int32_t SystemUIDCounter = FirstSystemUID;
bool GameUIDFrozen = false;

std::string GetSpecialFolder(int32_t folderId) {
    if (folderId == CSIDL_PERSONAL) return UPlatSystem::DocumentsFolder();
    return "";
}

std::string ListFiles(const std::string& pathWithMask, bool searchSubFolders) {
    return ZUProcUtils::ListFiles(pathWithMask, searchSubFolders);
}

int32_t ReadTextFile(const std::string& file, std::string& text) {
    switch (UPlatFiles::ReadWhole(file, text)) {
    case UPlatFiles::TReadResult::Missing:
        return ZUProcUtils::FileKindMissing;
    case UPlatFiles::TReadResult::Failed:
        throw ETextFileError("Unable to read file: " + file);
    case UPlatFiles::TReadResult::Read:
        break;
    }
    const int32_t kind = ZUProcUtils::DetectDataKind(std::string_view(text).substr(0, 14));
    if (kind == ZUProcUtils::FileKindZip && !UZulZip::ReadZippedText(file, UZulZip::ArchivePassword(), text))
        throw ETextFileError("Unable to extract the text of the archive: " + file);
    return kind;
}

namespace {
// One buffer, reused for every file its thread reads into lines.
std::string& LoadBuffer() {
    thread_local std::string buffer;
    return buffer;
}
} // namespace

bool LoadTextFile(const std::string& file, std::vector<std::string>& lines) {
    std::string& buffer = LoadBuffer();
    const int32_t kind = ReadTextFile(file, buffer);
    if (kind == ZUProcUtils::FileKindMissing) return false;
    lines = UPlatFiles::SplitLines(buffer);
    return kind == ZUProcUtils::FileKindZip;
}

bool LoadTextFile(const std::string& file, TTextLines& lines, TTagLines& tags) {
    // The text is kept by the lines: it is read into a buffer of its own.
    std::string text;
    const int32_t kind = ReadTextFile(file, text);
    if (kind == ZUProcUtils::FileKindMissing) return false;
    SplitIndexedLines(std::move(text), lines, tags);
    return kind == ZUProcUtils::FileKindZip;
}

void SplitIndexedLines(std::string text, TTextLines& lines, TTagLines& tags) {
    std::vector<uint32_t> marked;
    auto kept = std::make_unique<std::string>(std::move(text));
    std::vector<std::string_view> views = UPlatFiles::SplitLineViews(*kept, '{', marked);
    lines.Assign(std::move(kept), std::move(views));
    tags.Assign(lines.Lines().data(), std::move(marked));
}

// ---- Render commands and colours ---------------------------------------------

namespace {
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
} // namespace

bool IsRenderCommand(const std::string& text) { return !text.empty() && text[0] == '&'; }
bool IsTextCommand(const std::string& text) { return Contains(text, "&Text&"); }
bool IsCmdMapView(const std::string& text) { return Contains(text, "&CmdMapView&"); }
bool IsTextureCommand(const std::string& text) { return Contains(text, "&Texture&"); }
bool IsRectangleCommand(const std::string& text) { return Contains(text, "&Rectangle&"); }
bool IsSlavesBatchCommand(const std::string& text) { return Contains(text, "&SlavesBatch&"); }
bool IsCooListCommand(const std::string& text) { return Contains(text, "&CooList&"); }
bool IsSegmentListCommand(const std::string& text) { return Contains(text, "&SegmentList&"); }

std::string MakeCmdMapView(int32_t a, int32_t b, int32_t c, int32_t d) {
    return "&CmdMapView&|" + std::to_string(a) + "|" + std::to_string(b) + "|" + std::to_string(c) + "|" +
           std::to_string(d);
}

void ParseCmdMapView(const std::string& text, TMapViewRect& rectangle) {
    rectangle.X = ZUProcUtils::GetIntField(text, 2, '|', 0, 1);
    rectangle.Y = ZUProcUtils::GetIntField(text, 3, '|', 0, 1);
    rectangle.W = ZUProcUtils::GetIntField(text, 4, '|', 0, 1);
    rectangle.H = ZUProcUtils::GetIntField(text, 5, '|', 0, 1);
}

int32_t ZoomedFrontEndLimit = 88;

bool IsZoomedFrontEnd(int32_t frontEnd) { return frontEnd < ZoomedFrontEndLimit; }

void SplitColor(uint32_t colour, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4) {
    b1 = uint8_t(colour);
    b2 = uint8_t(colour >> 8);
    b3 = uint8_t(colour >> 16);
    b4 = uint8_t(colour >> 24);
}

uint32_t StrToColor(const std::string& text) {
    return MakeARGB(ZUProcUtils::GetIntField(text, 1, '|', 0, 1), ZUProcUtils::GetIntField(text, 2, '|', 0, 1),
                    ZUProcUtils::GetIntField(text, 3, '|', 0, 1), ZUProcUtils::GetIntField(text, 4, '|', 0, 1));
}

std::string ColorToStr(uint32_t colour) {
    uint8_t b1, b2, b3, b4;
    SplitColor(colour, b1, b2, b3, b4);
    return std::to_string(b1) + "|" + std::to_string(b2) + "|" + std::to_string(b3) + "|" + std::to_string(b4);
}

bool SameColor(uint32_t a, uint32_t b) { return a == b; }

uint32_t LimitAlpha(uint32_t colour, int32_t alpha) {
    const int32_t limit = alpha < 0 ? 0 : alpha;
    if (limit >= int32_t(colour >> 24)) return colour;
    return (colour & 0x00FFFFFFu) | (uint32_t(limit) << 24);
}

int32_t PulsePercent(int32_t counter, int32_t period) {
    if (period < 2) return 100;
    const int32_t half = period / 2;
    const double distance = std::fabs(double(counter % period) - double(half));
    const double wave = std::trunc(100.0 - distance * (100.0 / double(half)));
    return int32_t(wave < 0 ? 0 : (wave > 100 ? 100 : wave));
}

void Randomize() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().Seed(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
}

void RandSeed(uint32_t seed) {
    Generator().Seed(seed);
}

namespace {

// A uniform draw from 0 to range - 1 (range at least 1): the generator's
// 32-bit output scaled by the range, redrawn while it falls in the uneven
// low part (Lemire's method). It is the method and the draw count of the
// standard library's uniform_int_distribution over this generator, written
// out here so that the percentage rolls of the rules, drawn by the million
// a turn, are worked out inline.
inline uint32_t DrawBelow(uint32_t range) {
    ++gDraws;
    TTwister& generator = Generator();
    uint64_t product = uint64_t(generator()) * range;
    uint32_t low = uint32_t(product);
    if (low < range) {
        const uint32_t threshold = uint32_t(0u - range) % range;
        while (low < threshold) {
            product = uint64_t(generator()) * range;
            low = uint32_t(product);
        }
    }
    return uint32_t(product >> 32);
}

// The percentage roll read from the pre-rolled table (loaded and not empty).
int32_t PreRolledRoll() {
    ++gDraws;
    using UGlobVar::PreRolledCursor;
    using UGlobVar::PreRolledDice;
    const int64_t size = int64_t(PreRolledDice.size());
    const int64_t jump = int64_t(UPlatSystem::TickCount() % 10u) + 1;
    int64_t cursor = int64_t(PreRolledCursor) + jump;
    // Past the end the reading starts again near the beginning; a table of
    // 10 entries or fewer is read round and round inside itself.
    if (cursor < 0 || cursor >= size) cursor = jump % size;
    PreRolledCursor = int32_t(cursor);
    if (USettings::FullDebug && size <= 10)
        UProfiler::WriteLog({"UGlobProc.Dice", "Dice & sysPreRolledDices: too short array of dices"}, 3);
    return PreRolledDice[size_t(cursor)];
}

// A percentage roll, as Dice(100) draws it.
inline int32_t PercentRoll() {
    // An empty table (an empty file) cannot give a roll: the generator does.
    if (UGlobVar::PreRolledCursor == -1 || UGlobVar::PreRolledDice.empty()) return int32_t(DrawBelow(100)) + 1;
    return PreRolledRoll();
}

} // namespace

uint64_t RandomDraws() {
    return gDraws;
}

int32_t Random(int32_t n) {
    if (n < 1) return 0;
    return int32_t(DrawBelow(uint32_t(n)));
}

// ---- Dice --------------------------------------------------------------------

int32_t Dice(int32_t n) {
    if (n == 100) return PercentRoll();
    return Random(n) + 1;
}

int32_t RandomRound(double x) {
    // The values rounded are nearly always small losses, not negative: the
    // whole part is one conversion, its fraction never negative, and one
    // more stays inside int32, so neither sign nor bounds need a test.
    if (x >= 0 && x < double(std::numeric_limits<int32_t>::max())) {
        const int32_t whole = int32_t(x);
        const double fraction = (x - double(whole)) * 100;
        return PercentRoll() > fraction ? whole : whole + 1;
    }
    const double whole = std::trunc(x);
    const double fraction = (x - whole) * 100;
    const int32_t roll = PercentRoll();
    if (roll > std::fabs(fraction)) return ClampToInt32(whole);
    return ClampToInt32(fraction >= 0 ? whole + 1 : whole - 1);
}

int32_t RandomSign() {
    return Dice(2) == 1 ? 1 : -1;
}

int32_t SeededRandom(int32_t n) {
    ++gDraws;
    const uint32_t seed = uint32_t(SeededRandomSeed) * 1664525u + 1013904223u;
    SeededRandomSeed = int32_t(seed);
    if (n < 1) return 0;
    return int32_t((seed >> 16) % uint32_t(n));
}

int32_t ApplyPercent(int32_t value, int32_t percent) {
    const int32_t product = Wrap32(int64_t(value) * Wrap32(int64_t(100) + percent));
    return int32_t(std::nearbyint(product / 100.0));
}

int32_t ScalePenalty(int32_t value, int32_t percent) {
    const int32_t shortfall = Wrap32(int64_t(100) - value);
    const int32_t kept = Wrap32(int64_t(shortfall) * percent) / 100;
    return Wrap32(int64_t(100) - kept);
}

int32_t CompoundPercent(int32_t percent, int32_t times) {
    double result = 100;
    for (int32_t i = 0; i < times && result != 0; ++i)
        result *= percent / 100.0;
    return ClampToInt32(std::nearbyint(result));
}

// ---- Object identifiers -------------------------------------------------------

int32_t MakeGameUID(int32_t uid, bool check) {
    if (uid == -1 || GameUIDFrozen) return uid;
    if (check && uid >= 0 && uid < GameUIDCounter) {
        UProfiler::WriteLog({"UGlobProc", "Make Game UID, the UID is lower than the current usable UID:", uid,
                             "cuUID", GameUIDCounter},
                            3);
        uid = -2;
    }
    if (uid >= GameUIDCounter) GameUIDCounter = Wrap32(int64_t(uid) + 1);
    if (uid != -2) return uid;
    const int32_t result = GameUIDCounter;
    GameUIDCounter = Wrap32(int64_t(GameUIDCounter) + 1);
    if (result == 2147482646)
        UProfiler::WriteLog({"UGlobProc", "Make Game UID will stall within minutes!"}, 1);
    return result;
}

void ResetGameUIDs() {
    GameUIDCounter = FirstGameUID;
}

int32_t MakeSystemUID(int32_t uid) {
    if (uid != -2) return uid;
    const int32_t result = SystemUIDCounter;
    SystemUIDCounter = Wrap32(int64_t(SystemUIDCounter) + 1);
    if (result == 998999)
        UProfiler::WriteLog({"UGlobProc", "Make System UID is coming within higher limit!"}, 1);
    return result;
}

int32_t CompareUID(const TUIDObject& a, const TUIDObject& b) {
    if (a.UID > b.UID) return 1;
    if (a.UID < b.UID) return -1;
    return 0;
}

// ---- Outlines -----------------------------------------------------------------

void CooListToPoints(const TListCoo& coordinates, int32_t dx, int32_t dy, int32_t centreX, int32_t centreY,
                     int32_t inset, int32_t scalePercent, std::vector<TPoint>& points) {
    // One step of the inset on one axis: toward the centre, none at it.
    const auto towardCentre = [inset](int32_t original, int32_t centre) {
        return original < centre ? inset : (original > centre ? -inset : 0);
    };
    points.clear();
    points.reserve(size_t(coordinates.Count()));
    for (int32_t i = 0; i < coordinates.Count(); ++i) {
        const TCoo& coo = *coordinates.Get(i);
        int32_t x = Wrap32(int64_t(coo.X) + dx);
        int32_t y = Wrap32(int64_t(coo.Y) + dy);
        if (scalePercent != 100) {
            x = Wrap32(int64_t(x) * scalePercent) / 100;
            y = Wrap32(int64_t(y) * scalePercent) / 100;
        }
        if (inset != 0) {
            x = Wrap32(int64_t(x) + towardCentre(coo.X, centreX));
            y = Wrap32(int64_t(y) + towardCentre(coo.Y, centreY));
        }
        points.push_back({x, y});
    }
}

void PointAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t step, int32_t steps, int32_t& x,
                    int32_t& y) {
    // The share of the way: the product first, then the real division, so
    // that 5 x 3 / 10 is exactly 1.5.
    const auto along = [step, steps](int32_t from, int32_t to) {
        return from + double(Wrap32((int64_t(to) - from) * step)) / steps;
    };
    if (y1 == y2) {
        // No x follows from a step in y: a horizontal line is stepped in x
        // (a single point stays where it is).
        y = y1;
        x = x1 == x2 ? x1 : ClampToInt32(std::nearbyint(along(x1, x2)));
        return;
    }
    y = ClampToInt32(std::nearbyint(along(y1, y2)));
    if (x1 == x2) {
        x = x1;
        return;
    }
    const double slope = double(int64_t(y2) - y1) / double(int64_t(x2) - x1);
    x = ClampToInt32(std::nearbyint(x1 + double(int64_t(y) - y1) / slope));
}

// ---- Texts in a font of the font table ------------------------------------------

namespace {
// The font of a font text, or none when there is no table or the table has
// no such font (which it logs).
TZUFont* FontOf(const std::string& font) {
    if (!UFontHandler::FontTable) return nullptr;
    return UFontHandler::FontTable->Get(ZUProcUtils::SafeStrToInt(font, true, 0));
}

// Shortens the text from the end until `fits` accepts it: the text itself
// when it fits, else the text with its last characters replaced by ".".
std::string FitText(const std::string& text, const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) return text;
    std::string shortened = text + ".";
    do {
        // Nothing is left to cut once the text is a lone ".".
        if (shortened.size() < 2) break;
        shortened.resize(shortened.size() - 2);
        shortened += '.';
    } while (!fits(shortened));
    return shortened;
}
} // namespace

int32_t GetTextWidth(const std::string& text, const std::string& font) {
    const TZUFont* entry = FontOf(font);
    return entry ? entry->GetTextWidth(text) : 0;
}

int32_t GetFontSize(const std::string& font) {
    const TZUFont* entry = FontOf(font);
    return entry ? std::abs(entry->Size) : 0;
}

std::string FitTextToWidth(const std::string& text, const std::string& font, int32_t width) {
    const TZUFont* entry = FontOf(font);
    return FitText(text, [&](const std::string& t) { return (entry ? entry->GetTextWidth(t) : 0) < width; });
}

std::string FitTextToWidthMax(const std::string& text, const std::string& font, int32_t width) {
    if (width == 0) return text;
    const TZUFont* entry = FontOf(font);
    return FitText(text, [&](const std::string& t) { return (entry ? entry->GetTextWidth(t) : 0) <= width; });
}

// ---- Dates and turns -----------------------------------------------------------------

int32_t DaysPerTurn = 0;

namespace {
// The days of one turn as the calendar counts them: DaysPerTurn, or, while no
// game has set it, the days that go with the turns per year.
int32_t CalendarDaysPerTurn() {
    if (DaysPerTurn > 0) return DaysPerTurn;
    const int32_t turns = ULocalize::CalendarTurnsPerYear();
    return 360 / (turns > 4 ? turns : 4);
}

void LogWrongDateLength(const char* name, const std::string& date) {
    if (USettings::FullDebug) UProfiler::WriteLog({name, "wrong date length (expected 10)", date}, 2);
}
} // namespace

int32_t DateToTurn(const std::string& date) {
    if (date.size() != 10) {
        LogWrongDateLength("UGlobProc.DateToTurn", date);
        return 1;
    }
    const int64_t day = ZUProcUtils::SafeStrToInt(date.substr(8, 2), true, 0);
    const int64_t month = ZUProcUtils::SafeStrToInt(date.substr(5, 2), true, 0);
    const int64_t year = ZUProcUtils::SafeStrToInt(date.substr(0, 4), true, 0);
    const int32_t days = CalendarDaysPerTurn();
    int64_t turn;
    if (days == 7)
        turn = ((day < 22 ? day : 22) - 1) / 7 + month * 4 - 3;
    else
        turn = int64_t(std::nearbyint(double(day + month * 30 - 31) / double(days))) + 1;
    turn += (year - USettings::YearFirstTurn) * ULocalize::CalendarTurnsPerYear();
    return Wrap32(turn);
}

bool IsFrenchDate(const std::string& date) {
    if (date.size() != 10) {
        LogWrongDateLength("UGlobProc.IsFrenchDate", date);
        return false;
    }
    return date.find('/') == 2;
}

std::string ReorderFrenchDate(const std::string& date) {
    if (date.size() != 10) {
        LogWrongDateLength("UGlobProc.DateToTurn", date);
        return date;
    }
    return date.substr(6, 4) + date[2] + date.substr(3, 2) + date[5] + date.substr(0, 2);
}

std::string NormalizeDate(const std::string& date) {
    std::string slashed = date;
    ZUProcUtils::ReplaceChar(slashed, '.', '/');
    return IsFrenchDate(slashed) ? ReorderFrenchDate(slashed) : date;
}

// ---- Asset records -------------------------------------------------------------------

void ClearAssetRec(TAssetRec& record) { record.Values.fill(0); }

void AddAssetRec(TAssetRec& target, const TAssetRec& source) {
    for (int32_t i = 0; i < AssetCount; ++i) target[i] = Wrap32(int64_t(target[i]) + source[i]);
}

void ScaleAssetRec(TAssetRec& record, bool scaleIndex20, double factor) {
    for (int32_t i = 0; i < AssetCount; ++i)
        if (i != astDays || scaleIndex20) record[i] = ClampToInt32(std::nearbyint(record[i] * factor));
}

void MaxAssetRec(const TAssetRec& a, const TAssetRec& b, bool withIndex20, TAssetRec& result) {
    TAssetRec larger;
    for (int32_t i = 0; i < AssetCount; ++i)
        if (i != astDays || withIndex20) larger[i] = a[i] > b[i] ? a[i] : b[i];
    result = larger;
}

bool IsAssetRecEmpty(const TAssetRec& record) {
    for (const int32_t v : record.Values)
        if (v != 0) return false;
    return true;
}

void ClearActorPool(TActorPoolRec& record) { record = TActorPoolRec(); }

void ClearComplexActor(TComplexActor& record) { record = TComplexActor(); }

// ---- Orderings ---------------------------------------------------------------------

namespace {
int32_t Order(int32_t a, int32_t b) { return a > b ? 1 : (a < b ? -1 : 0); }
} // namespace

int32_t ComparePairKeyAsc(const TIntPair& a, const TIntPair& b) {
    const int32_t byKey = Order(a.Key, b.Key);
    return byKey != 0 ? byKey : Order(a.Value, b.Value);
}

int32_t ComparePairKeyDesc(const TIntPair& a, const TIntPair& b) { return ComparePairKeyAsc(b, a); }

int32_t ComparePairValueAsc(const TIntPair& a, const TIntPair& b) {
    const int32_t byValue = Order(a.Value, b.Value);
    return byValue != 0 ? byValue : Order(a.Key, b.Key);
}

int32_t ComparePairValueDesc(const TIntPair& a, const TIntPair& b) { return ComparePairValueAsc(b, a); }

// ---- Rule helpers --------------------------------------------------------------------

int32_t StepCostCount(int32_t budget, int32_t groupSize) {
    if (budget <= 0 || groupSize <= 0) return 0;
    // Whole groups first, then the items of the last group the rest buys.
    int64_t left = budget, cost = 1, count = 0;
    while (left >= cost * groupSize) {
        left -= cost * groupSize;
        count += groupSize;
        ++cost;
    }
    return int32_t(count + left / cost);
}

int32_t FirstMissingNumber(const TIntList& list) {
    std::vector<bool> held(size_t(list.Count()) + 2, false);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t v = list.GetValue(i);
        if (v >= 1 && v <= list.Count()) held[size_t(v)] = true;
    }
    int32_t n = 1;
    while (held[size_t(n)]) ++n;
    return n;
}

bool ParseIntList(const std::string& text, TIntList& list, int32_t def, char separator) {
    bool all = true;
    const int32_t fields = ZUProcUtils::CountFields(text, separator);
    for (int32_t i = 1; i <= fields; ++i) {
        int32_t value = def;
        if (!ZUProcUtils::TryStrToIntDef(ZUProcUtils::GetField(text, i, separator, 1), value, def)) all = false;
        list.AddValue(value);
    }
    return all;
}

void FieldsToByteSet(const std::string& text, std::bitset<256>& set) {
    const int32_t fields = ZUProcUtils::CountFields(text, '|');
    for (int32_t i = 1; i <= fields; ++i) {
        const int32_t v = ZUProcUtils::GetIntField(text, i, '|', -1, 0);
        if (v >= 0 && v <= 255) set.set(size_t(v));
    }
}

void GrowStringArray(std::vector<std::string>& array, int32_t n) {
    if (n > 0) array.resize(array.size() + size_t(n));
}

void WriteLast(std::vector<std::string>& array, const std::string& text, bool append) {
    if (array.empty()) {
        UProfiler::WriteLog({"UGlobProc.WriteLast", "Not enough memory allocated while trying to write", text}, 2);
        return;
    }
    if (append)
        array.back() += text;
    else
        array.back() = text;
}

void AddLast(std::vector<std::string>& array, const std::string& text) {
    GrowStringArray(array, 1);
    WriteLast(array, text, false);
}

std::string JoinValues(const TLogValues& values) { return UProfiler::JoinValues(values); }

} // namespace UGlobProc

bool UGlobProc::IsTagLine(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '{' && trimmed.back() == '}';
}

bool UGlobProc::CheckBlock(const char* label, const TLogValues& object, const TLineView& lines,
                           const std::string& startTag, const std::string& endTag) {
    return CheckBlock(label, [&object] { return object; }, lines, startTag, endTag);
}

namespace {

// ZUProcUtils::TrimView(line) == tag. Every record read passes here with
// its indented opening and closing lines: the indentation is skipped eight
// bytes at a time and the tag compared word-wise.
bool TrimmedIs(std::string_view line, const std::string& tag) {
    const char* text = line.data();
    const size_t first = UPlatFiles::VisibleStart(text, line.size());
    size_t last = line.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return last - first == tag.size() && URecordFields::SameBytes(text + first, tag.data(), tag.size());
}

} // namespace

bool UGlobProc::CheckBlock(const char* label, TFunctionRef<TLogValues()> object, const TLineView& lines,
                           const std::string& startTag, const std::string& endTag) {
    const auto log = [&](const TLogValues& message, int32_t severity) {
        TLogValues values = {label};
        const TLogValues named = object();
        values.insert(values.end(), named.begin(), named.end());
        values.insert(values.end(), message.begin(), message.end());
        UProfiler::WriteLog(values, severity);
    };
    if (!lines.Valid()) {
        log({"Uninialized container data"}, 3);
        return false;
    }
    if (lines->size() < 2) {
        log({"Too few entries", lines->size()}, 1);
        return false;
    }
    if (!TrimmedIs(lines->front(), startTag)) {
        log({"Wrong start tag, found:", std::string(lines->front()), "expected:", startTag}, 1);
        return false;
    }
    if (!TrimmedIs(lines->back(), endTag)) {
        log({"Wrong end tag, found:", std::string(lines->back()), "expected:", endTag}, 1);
        return false;
    }
    return true;
}
