#include "core/UGlobProc.h"

#include "core/UGlobVar.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace UGlobProc {

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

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

bool LoadTextFile(const std::string& file, std::vector<std::string>& lines, bool* failed) {
    if (failed) *failed = false;
    const int32_t kind = ZUProcUtils::DetectFileKind(file);
    if (kind == ZUProcUtils::FileKindMissing) return false;
    std::string text;
    bool ok;
    if (kind == ZUProcUtils::FileKindZip)
        ok = UZulZip::ReadZippedText(file, UZulZip::ArchivePassword, text);
    else
        ok = UPlatFiles::ReadFile(file, text);
    lines = ok ? UPlatFiles::SplitLines(text) : std::vector<std::string>();
    if (failed) *failed = !ok;
    return kind == ZUProcUtils::FileKindZip;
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
    Generator().seed(uint32_t(uint64_t(now) ^ (uint64_t(now) >> 32)));
}

void RandSeed(uint32_t seed) {
    Generator().seed(seed);
}

int32_t Random(int32_t n) {
    if (n < 1) return 0;
    std::uniform_int_distribution<int32_t> dist(0, n - 1);
    return dist(Generator());
}

// ---- Dice --------------------------------------------------------------------

int32_t Dice(int32_t n) {
    using UGlobVar::PreRolledCursor;
    using UGlobVar::PreRolledDice;
    // An empty table (an empty file) cannot give a roll: the generator does.
    if (PreRolledCursor == -1 || n != 100 || PreRolledDice.empty()) return Random(n) + 1;
    const int64_t size = int64_t(PreRolledDice.size());
    const int64_t jump = int64_t(UPlatSystem::TickCount() % 10u) + 1;
    int64_t cursor = int64_t(PreRolledCursor) + jump;
    // Past the end the reading starts again near the beginning; a table of
    // 10 entries or fewer is read round and round inside itself.
    if (cursor < 0 || cursor >= size) cursor = jump % size;
    PreRolledCursor = int32_t(cursor);
    if (USettings::FullDebug && size <= 10)
        UProfiler::WriteLog({"Dice & sysPreRolledDices: too short array of dices"}, 3);
    return PreRolledDice[size_t(cursor)];
}

int32_t RandomRound(double x) {
    const double whole = std::trunc(x);
    const double fraction = (x - whole) * 100;
    const int32_t roll = Dice(100);
    if (roll > std::fabs(fraction)) return ClampToInt32(whole);
    return ClampToInt32(fraction >= 0 ? whole + 1 : whole - 1);
}

int32_t RandomSign() {
    return Dice(2) == 1 ? 1 : -1;
}

int32_t SeededRandom(int32_t n) {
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

} // namespace UGlobProc
