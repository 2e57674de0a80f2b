/*
 * Turns weights into numbers of copies and draws one copy at random, in three bags that share one
 * rounding rule. The two flat bags store each copy as a vector element, so a random index picks
 * the result directly; the run bag stores value and count pairs and walks them to find the same
 * copy. A draw with removal hands the drawn value to the bag's own Remove, which searches from the
 * front.
 */
#include "core/URandomBag.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

namespace {

// The number of copies one addition makes: the weight rounded to the nearest
// integer, halves to the even neighbour, 0 for 0 or less; without unlimited
// at most RandomBagMaxCopies, an excess reported with FullDebug on under the
// routine's name.
int32_t CopiesOf(double weight, bool unlimited, const char* routine, const char* reporter) {
    const double rounded = std::nearbyint(weight);
    if (!(rounded >= 1)) return 0; // NaN too
    // The limit is tested as a double because converting an out-of-range double to int32_t is
    // undefined. Weights 0.5, 1.5 and 2.5 give 0, 2 and 2 copies.
    const int32_t copies = rounded >= double(INT32_MAX) ? INT32_MAX : int32_t(rounded);
    if (unlimited || copies <= RandomBagMaxCopies) return copies;
    if (USettings::FullDebug)
        UProfiler::WriteLog({routine, reporter, copies, "max allowed:", RandomBagMaxCopies}, 2);
    return RandomBagMaxCopies;
}

// Removes the first element equal to value, or every one with all.
template <typename T, typename V> void RemoveCopies(std::vector<T>& items, const V& value, bool all) {
    if (all) {
        items.erase(std::remove(items.begin(), items.end(), value), items.end());
        return;
    }
    const auto it = std::find(items.begin(), items.end(), value);
    if (it != items.end()) items.erase(it);
}

} // namespace

// ---- TRandomRunBag ---------------------------------------------------------------------

void TRandomRunBag::Add(int32_t value, double weight, bool unlimited) {
    const int32_t copies =
        CopiesOf(weight, unlimited, "TRandomBag.Add", "TRandomBag.Add: Too much occurences:");
    if (copies == 0) return;
    Runs.push_back({value, copies});
    FCount += copies;
}

void TRandomRunBag::Remove(int32_t value, bool all) {
    // The index advances only past a run that stays: after an erase the next run slides into
    // position i and must be tested too.
    for (size_t i = 0; i < Runs.size();) {
        if (Runs[i].Value != value) {
            ++i;
            continue;
        }
        // Shortening the first matching run matches erasing the first equal element of a flat bag,
        // so the order of the remaining copies agrees. A run never stays with 0 copies.
        if (!all && Runs[i].Copies > 1) {
            --Runs[i].Copies;
            --FCount;
            return;
        }
        FCount -= all ? Runs[i].Copies : 1;
        Runs.erase(Runs.begin() + std::ptrdiff_t(i));
        if (!all) return;
    }
}

int32_t TRandomRunBag::Draw(bool remove, bool all) {
    if (FCount == 0) return ZUProcUtils::NoValue;
    int32_t index = UGlobProc::Random(FCount);
    int32_t value = ZUProcUtils::NoValue;
    for (const TRun& run : Runs) {
        if (index < run.Copies) {
            value = run.Value;
            break;
        }
        // With runs 7 x3 and 9 x2, index 4 passes the first run, becomes 1 and falls in the
        // second: 9, as in the flat list 7 7 7 9 9.
        index -= run.Copies;
    }
    if (remove) Remove(value, all);
    return value;
}

// ---- TRandomBag ------------------------------------------------------------------------

void TRandomBag::Add(int32_t value, double weight, bool unlimited) {
    const int32_t copies =
        CopiesOf(weight, unlimited, "TRandomBag.Add", "TRandomBag.Add: Too much occurences:");
    if (copies == 0) return;
    Items.insert(Items.end(), size_t(copies), value);
    if (!DumpFile.empty()) Dump();
}

void TRandomBag::Remove(int32_t value, bool all) {
    RemoveCopies(Items, value, all);
    if (!DumpFile.empty()) Dump();
}

int32_t TRandomBag::Draw(bool remove, bool all) {
    if (Items.empty()) return ZUProcUtils::NoValue;
    // Copied out before Remove, since erasing shifts the elements.
    const int32_t value = Items[size_t(UGlobProc::Random(Count()))];
    if (remove) Remove(value, all);
    return value;
}

void TRandomBag::Clear() {
    Items.clear();
}

int32_t TRandomBag::CountOf(int32_t value) const {
    return int32_t(std::count(Items.begin(), Items.end(), value));
}

void TRandomBag::DumpToList(TStringList& list) const {
    list.Clear();
    for (int32_t v : Items)
        list.Add(ZUProcUtils::IntToString(v));
}

void TRandomBag::Dump() const {
    std::string text;
    for (int32_t v : Items)
        text += ZUProcUtils::IntToString(v) + "\r\n";
    UPlatFiles::WriteFile(DumpFile, text);
}

// ---- TRandomPntBag ---------------------------------------------------------------------

void TRandomPntBag::Add(TObject* object, double weight, bool unlimited) {
    // The second cap matters only for unlimited additions: a weight of 5000 gives 4096 copies,
    // without a report.
    const int32_t copies =
        std::min(CopiesOf(weight, unlimited, "TRandomPntBag.Add", "TRandomPntBag.Add: Too much occurences:"),
                 RandomPntBagMaxCopies);
    Items.insert(Items.end(), size_t(copies), object);
}

void TRandomPntBag::Remove(const TObject* object, bool all) {
    RemoveCopies(Items, object, all);
}

TObject* TRandomPntBag::Draw(bool remove, bool all) {
    if (Items.empty()) return nullptr;
    TObject* object = Items[size_t(UGlobProc::Random(Count()))];
    // Only the bag's pointers go; the object itself is not deleted, so the returned pointer is
    // unaffected.
    if (remove) Remove(object, all);
    return object;
}
