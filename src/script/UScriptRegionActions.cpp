// Shared parts of the script actions on a region's people and shared values.
#include "script/UScriptRegionActions.h"

#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace UScriptRegionActions {

// The leading std::string makes each + a text concatenation; two bare char pointers could not be
// added.
std::string ErrorText(const TKeywordTexts& k, const char* tail) {
    return std::string("=> ") + k.Command + " command" + tail;
}

std::string NotLandText(const TKeywordTexts& k, bool error) {
    return std::string(error ? "=> " : "") + k.Command + " command, not a land region.";
}

int32_t CountError(TScriptEngine& engine, const TKeywordTexts& k, size_t found) {
    engine.AddReportLine(
        {ErrorText(k, ", erroneous number of params, Syntax is: ") + k.Syntax, int32_t(found)});
    return 1;
}

int32_t NoRegionError(TScriptEngine& engine, const TKeywordTexts& k) {
    engine.AddReportLine({ErrorText(k, ", no region selected")});
    return 1;
}

int32_t NoFactionError(TScriptEngine& engine, const TKeywordTexts& k) {
    engine.AddReportLine({ErrorText(k, ", no faction selected")});
    return 1;
}

int32_t NotIntegerError(TScriptEngine& engine, const TKeywordTexts& k) {
    engine.AddReportLine({ErrorText(k, ""), k.Reason});
    return 1;
}

bool ReadStrict(const std::string& text, int32_t& value) {
    return ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue);
}

// Fails at the first missing or unreadable text. The vector has `count` entries even then, some of
// them not read, so use it only when the result is true. Texts beyond `count` are ignored.
bool ReadStrict(const std::vector<std::string>& texts, size_t count, std::vector<int32_t>& values) {
    values.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
        if (i >= texts.size() || !ReadStrict(texts[i], values[i])) return false;
    return true;
}

int32_t ReadLenient(const std::string& text, int32_t def) {
    return ZUProcUtils::SafeStrToInt(text, true, def);
}

// Clamped while still 64 bits wide: -5 gives 0, and 3000000000 gives 2147483647 instead of
// wrapping.
int32_t HeldCount(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}

int32_t HeldRounded(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negation so that NaN, for which each comparison is false, also gives 0.
    if (!(rounded > 0)) return 0;
    // The limit is tested as a double, because converting a value too large for int32_t is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    return rounded >= double(INT32_MAX) ? INT32_MAX : int32_t(rounded);
}

bool IsLand(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsLandRegion(regionUID);
}

TRegionCmn* CommonOf(const TScriptEngine& engine, int32_t regionUID) {
    const TGameSim* world = engine.World();
    return world && world->RegionCmns() ? world->RegionCmns()->Get(regionUID) : nullptr;
}

// The list is complete before the template runs its action on any region. With moveSelection,
// SelectedRegion therefore already stands at the last national region during each action; an
// action has to use the common it is given.
std::vector<int32_t> ControlledNational(TScriptEngine& engine, bool moveSelection) {
    std::vector<int32_t> controlled;
    TFaction* faction = engine.SelectedFaction;
    const TGameSim* world = engine.World();
    if (!faction || !world || !world->RegionCmns()) return controlled;
    const TIntList& national = faction->GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i) {
        const int32_t uid = national.GetValue(i);
        // Comes before the controller test, so regions held by others move the selection too.
        if (moveSelection) engine.SetSelectedRegion(faction->GetRegions().Fetch(uid, true));
        if (world->RegionCmns()->GetController(uid) == faction) controlled.push_back(uid);
    }
    return controlled;
}

} // namespace UScriptRegionActions
