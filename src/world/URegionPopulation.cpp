// Population of a region common: the six social classes, the attitudes,
// the shares of peoples and religions, and the natural resources, with the
// block that saves them after the record's own block.
#include "world/URegionCommon.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URecordFields.h"
#include "core/URound.h"
#include "core/ZUProcUtils.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/UStructures.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using ZUProcUtils::IntToString;

namespace {

// Rounded to the nearest integer, halves to the even neighbour.

// The class in percent of the population, 0 for no population.
int32_t ShareOf(int32_t people, int32_t population) {
    // The product is formed in double, so a large class times 100 cannot overflow int32. One
    // person in 8 gives 12.5, which rounds to 12, while 3 in 8 give 37.5, which rounds to 38.
    return population <= 0 ? 0 : URound::NearestEven(double(people) * 100.0 / population);
}

int32_t ClassSum(const TRegionCmn& rc) {
    return int32_t(int64_t(rc.Serviles) + rc.Peasants + rc.Workers + rc.MiddleClass + rc.UpperClass +
                   rc.Aristocrats);
}

// ---- Share lists (peoples and religions) ----

// The key of the largest value other than excluded, the first on ties; -1
// for none.
int32_t LargestOf(const TDoubleList& list, int32_t excluded) {
    int32_t best = -1, bestShare = 0;
    bool found = false;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t key = list.Keys.GetValue(i), share = list.Values.GetValue(i);
        if (key == excluded) continue;
        // The flag lets the first admitted entry win whatever its value. Without it a list holding
        // only zero shares would give -1, as if it were empty.
        if (!found || share > bestShare) {
            best = key;
            bestShare = share;
            found = true;
        }
    }
    return best;
}

int32_t TotalOf(const TDoubleList& list) {
    int64_t total = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) total += list.Values.GetValue(i);
    return int32_t(total);
}

// A key drawn with its value as weight, leaving out the key left (unless
// -1); the bag's empty marker when nothing can be drawn.
int32_t DrawWeighted(const TDoubleList& list, int32_t left) {
    TRandomBag bag;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t key = list.Keys.GetValue(i);
        // The test on -1 comes first, so with nothing to leave out even an entry keyed -1 would
        // stay in the draw.
        if (left != -1 && key == left) continue;
        bag.Add(key, list.Values.GetValue(i), false);
    }
    return bag.Draw(false, false);
}

// The key's share moves by delta, then every other share is scaled so that
// it stands against the new total as against 100.
void ChangeShare(TDoubleList& list, int32_t key, int32_t delta) {
    // A zero change returns before the scaling, so the other shares keep their values even when
    // the total is not 100.
    if (delta == 0) return;
    // The move has to come before the total is taken, because the other shares are scaled against
    // the total that already includes it.
    list.UpdateValue(key, delta, true, true);
    const int32_t total = TotalOf(list);
    // A total of zero would divide by zero below, and a negative one would turn the signs of the
    // other shares.
    if (total <= 0) return;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.Keys.GetValue(i) == key) continue;
        // The moved key keeps its value; only the others are scaled. With a total of 120, another
        // share of 40 becomes 40 * 100 / 120, about 33. Each is rounded by itself, so the list
        // need not add up to exactly 100.
        list.Values.SetValue(i, UGlobProc::RandomRound(double(list.Values.GetValue(i)) * 100.0 / total));
    }
}

// ---- The saved block ----

const std::string PopStartTag = "{RegionPopulation}";
const std::string PopEndTag = "{/RegionPopulation}";
// The integer lines 1 to 10 and the list lines 11 to 14 of the block.
const std::array<URecordFields::TRecordKey, 10> PopIntKeys = {
    "UID",         "Population", "Serviles",    "Peasants",  "Workers",
    "MiddleClass", "UpperClass", "Aristocrats", "Education", "Militancy"};
const std::array<URecordFields::TRecordKey, 5> PopTailKeys = {"Contentment", "Ethnics", "Religions",
                                                              "HiddenResources", "DiscoveredResources"};
// Start tag, 10 integer lines, 5 tail lines and end tag make 17 lines, the least the reader
// accepts.
constexpr size_t PopLines = 1 + PopIntKeys.size() + PopTailKeys.size() + 1;

} // namespace

// ---- Population and classes ------------------------------------------------------------------

int32_t TRegionCmn::GetPopulation() {
    // In social modes above 1 the classes are the source and the stored total is overwritten at
    // each call, so this getter also has a side effect. In the other modes the stored total stands
    // on its own.
    if (USettings::rulSocialMode > 1)
        Population = ClassSum(*this);
    return Population;
}

// In social modes above 1 the value set here lasts only until the next GetPopulation, which
// replaces it with the sum of the classes.
void TRegionCmn::SetPopulation(int32_t value) { Population = std::max(0, value); }

void TRegionCmn::ClearPopulation() {
    // The classes must go to zero too in these modes, or the next GetPopulation would bring the
    // old total back from them. In the other modes they keep their numbers.
    if (USettings::rulSocialMode > 1) Serviles = Peasants = Workers = MiddleClass = UpperClass = Aristocrats = 0;
    Population = 0;
}

// The class setters turn negative input into 0 and leave Population alone; in social modes above 1
// the total catches up at the next GetPopulation.
void TRegionCmn::SetPopServiles(int32_t value) { Serviles = std::max(0, value); }
void TRegionCmn::SetPopPeasants(int32_t value) { Peasants = std::max(0, value); }
void TRegionCmn::SetPopWorkers(int32_t value) { Workers = std::max(0, value); }
void TRegionCmn::SetPopMiddleClass(int32_t value) { MiddleClass = std::max(0, value); }
void TRegionCmn::SetPopUpperClass(int32_t value) { UpperClass = std::max(0, value); }
void TRegionCmn::SetPopAristocrats(int32_t value) { Aristocrats = std::max(0, value); }

// Each share is rounded by itself, so the six need not add up to 100: three equal classes give 33
// each, 99 together. An empty region gives 0 for each class.
int32_t TRegionCmn::GetServilesShare() { return ShareOf(Serviles, GetPopulation()); }
int32_t TRegionCmn::GetPeasantsShare() { return ShareOf(Peasants, GetPopulation()); }
int32_t TRegionCmn::GetWorkersShare() { return ShareOf(Workers, GetPopulation()); }
int32_t TRegionCmn::GetMiddleClassShare() { return ShareOf(MiddleClass, GetPopulation()); }
int32_t TRegionCmn::GetUpperClassShare() { return ShareOf(UpperClass, GetPopulation()); }
int32_t TRegionCmn::GetAristocratsShare() { return ShareOf(Aristocrats, GetPopulation()); }

void TRegionCmn::SetEducation(int32_t value) {
    // Values outside 0 to 100 are pulled to the nearer bound, so callers may pass an unchecked
    // sum: 107 is stored as 100 and -4 as 0.
    if (value != Education) Education = ZUProcUtils::Clamp(value, 0, 100);
}
void TRegionCmn::SetMilitancy(int32_t value) {
    if (value != Militancy) Militancy = ZUProcUtils::Clamp(value, 0, 100);
}
void TRegionCmn::SetContentment(int32_t value) {
    if (value != Contentment) Contentment = ZUProcUtils::Clamp(value, 0, 100);
}

// Adds people to the flagged classes, or takes them away for a negative amount, and returns
// whether the whole amount could be moved. A single flagged class is changed directly; otherwise
// people move one at a time by dice rolls against the class shares, so the split follows the
// region's present make-up with some chance in it.
bool TRegionCmn::ChangePopulation(int32_t amount, bool aristocrats, bool upperClass, bool middleClass, bool workers,
                                  bool peasants, bool serviles) {
    if (amount == 0) return true;
    // With no population all shares are 0 and give no measure for the split, so the change is
    // refused, also for a single flagged class.
    if (GetPopulation() <= 0) return false;

    // The classes in the order people are taken and given, with their shares.
    struct TClass {
        bool Flagged;
        // Points at the record's own field, so a change made through the table shows at once in
        // the shares and in the total.
        int32_t* People;
        // A getter and not a stored number, because the share has to be asked again after people
        // have moved.
        int32_t (TRegionCmn::*Share)();
    };
    // The order matters when few people are left to move: the classes at the top roll first in
    // each pass and may use up the amount before the lower ones get a turn.
    const std::array<TClass, 6> classes = {{
        {aristocrats, &Aristocrats, &TRegionCmn::GetAristocratsShare},
        {upperClass, &UpperClass, &TRegionCmn::GetUpperClassShare},
        {middleClass, &MiddleClass, &TRegionCmn::GetMiddleClassShare},
        {workers, &Workers, &TRegionCmn::GetWorkersShare},
        {peasants, &Peasants, &TRegionCmn::GetPeasantsShare},
        {serviles, &Serviles, &TRegionCmn::GetServilesShare},
    }};
    const auto flagged = std::count_if(classes.begin(), classes.end(), [](const TClass& c) { return c.Flagged; });

    if (flagged == 1) {
        const TClass& c = *std::find_if(classes.begin(), classes.end(), [](const TClass& k) { return k.Flagged; });
        // The sum is taken in 64 bits and then held at 0 or above. With 30 people and an amount of
        // -50 it is -20: the class ends at 0 and the result is false, although the 30 are gone.
        const int64_t sum = int64_t(*c.People) + amount;
        *c.People = int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX));
        // Called for its side effect: in social modes above 1 it brings Population in line with
        // the changed class.
        GetPopulation();
        return sum >= 0;
    }

    // Bounds the passes, since the rolls may never use up the amount, as when no class is flagged
    // or the flagged shares round to 0. Adding 50 to 200 people allows 500 passes; removing 30
    // from 200 allows 201, because the negative product loses to the population plus one.
    const int64_t limit = std::max(int64_t(amount) * 10, int64_t(GetPopulation()) + 1);
    for (int64_t step = 0; step < limit && amount != 0; ++step) {
        for (const TClass& c : classes) {
            // The amount is tested again for each class, so a pass stops taking as soon as it
            // reaches 0. An empty class is passed over, which keeps its count from going negative.
            if (!c.Flagged || amount >= 0 || *c.People <= 0) continue;
            // One person at most leaves a class per pass. A class with a share of 40 wins about 40
            // rolls in 100, so larger classes lose more people.
            if (UGlobProc::Dice(100) <= (this->*c.Share)()) {
                --*c.People;
                ++amount;
            }
        }
        // A removal ends at exactly 0 and so never runs over into this loop; an addition passes
        // through the loop above without effect.
        for (const TClass& c : classes) {
            if (!c.Flagged || amount <= 0) continue;
            if (UGlobProc::Dice(100) <= (this->*c.Share)()) {
                ++*c.People;
                --amount;
            }
        }
        // The share getters refresh the total before each roll, not after the move that follows
        // it. This call takes in the last move of the pass.
        GetPopulation();
    }
    // False means that the passes ran out first; the people moved until then stay moved.
    return amount == 0;
}

// Changes the people over all six classes first and then moves the shares of the newcomers'
// religion and people. The order counts, because the percentage is measured on the population
// after the change.
void TRegionCmn::AddPopulation(int32_t amount, int32_t ethnicUID, int32_t religionUID) {
    ChangePopulation(amount, true, true, true, true, true, true);
    // A removal that brings the population to the amount or below leaves
    // the shares alone: its part of the population has no measure. Any
    // other part is at most the whole.
    const int64_t base = int64_t(amount) + GetPopulation();
    // The clamp matters for large removals: an amount of -60 with 80 people left gives a base of
    // 20 and -300 percent, which is held at -100.
    const int32_t part =
        base <= 0 ? 0 : std::clamp(UGlobProc::RandomRound(double(amount) * 100.0 / double(base)), -100, 100);
    // The shares are changed through the owning collection, so a record without one gets the
    // people but no change of shares.
    if (!Commons) return;
    // A UID of -1 means that no religion is named, and its list is left alone; the same holds for
    // the people below.
    if (religionUID != -1) Commons->ChangeReligionShare(UID, religionUID, part);
    if (ethnicUID != -1) Commons->ChangeEthnicShare(UID, ethnicUID, part);
}

// ---- Attitudes ---------------------------------------------------------------------------------

namespace {

// The random rounding of the class shares weighted by the coefficients.
int32_t ByClass(TRegionCmn& rc, int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine) {
    // Coefficient times share in percent, summed over the classes. A coefficient of 5 on a share
    // of 60 and of -10 on a share of 40 give 300 - 400 = -100.
    const double sum = double(aristocratsCoef) * rc.GetAristocratsShare() +
                       double(upperClassCoef) * rc.GetUpperClassShare() +
                       double(middleClassCoef) * rc.GetMiddleClassShare() + double(workersCoef) * rc.GetWorkersShare() +
                       double(peasantsCoef) * rc.GetPeasantsShare() + double(servilesCoef) * rc.GetServilesShare();
    // Dividing by 100 takes out the percent of the shares, so the -100 above becomes -1. With fine
    // the coefficients count in hundredths and the same sum is -0.01, which the random rounding
    // turns into a rare step instead of losing it.
    return UGlobProc::RandomRound(sum / (fine ? 10000.0 : 100.0));
}

// The attitude moved by the change, the sum held within int32.
int32_t Moved(int32_t attitude, int32_t change) {
    return int32_t(std::clamp<int64_t>(int64_t(attitude) + change, INT32_MIN, INT32_MAX));
}

// The attitude moved by the change in percent of the share.
int32_t ByShare(int32_t change, int32_t share, int32_t attitude) {
    // The change is in hundredths of a point: 500 at a share of 40 gives 5 * 0.4 = 2, so an
    // attitude of 50 becomes 52. The attitude is inside the rounding, so a fraction decides by
    // chance between two neighbouring values.
    return UGlobProc::RandomRound(double(change) / 100.0 * share / 100.0 + attitude);
}

// The three attitudes moved by the share of the key in the list; nothing
// when the key has none.
void ChgPopDataByShare(TRegionCmn& rc, const TDoubleList& list, int32_t key, int32_t contentmentChg,
                       int32_t educationChg, int32_t militancyChg) {
    int32_t share = 0;
    if (!list.TryGetValue(key, share, 0)) return;
    // The three results are rounded separately, and each setter holds its value within 0 to 100.
    rc.SetContentment(ByShare(contentmentChg, share, rc.Contentment));
    rc.SetEducation(ByShare(educationChg, share, rc.Education));
    rc.SetMilitancy(ByShare(militancyChg, share, rc.Militancy));
}

} // namespace

void TRegionCmn::ChgMilitancyByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                                     int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine) {
    // The sum may leave the range of the attitude, and the setter cuts it: 98 moved by 5 ends at
    // 100. The contentment and education versions work the same way.
    SetMilitancy(Moved(Militancy, ByClass(*this, aristocratsCoef, upperClassCoef, middleClassCoef, workersCoef,
                              peasantsCoef, servilesCoef, fine)));
}

void TRegionCmn::ChgContentmentByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                                       int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine) {
    SetContentment(Moved(Contentment, ByClass(*this, aristocratsCoef, upperClassCoef, middleClassCoef, workersCoef,
                              peasantsCoef, servilesCoef, fine)));
}

void TRegionCmn::ChgEducationByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                                     int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine) {
    SetEducation(Moved(Education, ByClass(*this, aristocratsCoef, upperClassCoef, middleClassCoef, workersCoef,
                              peasantsCoef, servilesCoef, fine)));
}

void TRegionCmn::ChgPopDataByEthnic(int32_t ethnicUID, int32_t contentmentChg, int32_t educationChg,
                                    int32_t militancyChg) {
    ChgPopDataByShare(*this, Ethnics, ethnicUID, contentmentChg, educationChg, militancyChg);
}

void TRegionCmn::ChgPopDataByReligion(int32_t religionUID, int32_t contentmentChg, int32_t educationChg,
                                      int32_t militancyChg) {
    ChgPopDataByShare(*this, Religions, religionUID, contentmentChg, educationChg, militancyChg);
}

// ---- Weighted population and needs ---------------------------------------------------------

int32_t TRegionCmn::GetWeightedPopulation() const {
    // The weights are percentages, and the upper class counts for nothing. 100 serviles, 200
    // peasants and 40 aristocrats give 90 + 200 + 10 = 300. The class fields are read directly,
    // without going through Population.
    const double sum = double(Serviles) * 90 + double(Peasants) * 100 + double(Workers) * 90 +
                       double(MiddleClass) * 90 + double(UpperClass) * 0 + double(Aristocrats) * 25;
    return URound::NearestEven(sum / 100.0);
}

// What the weights leave out: in social modes above 1 the example of 340 people with a weighted
// 300 gives 40.
int32_t TRegionCmn::GetPopulationRest() { return GetPopulation() - GetWeightedPopulation(); }

namespace {

// One class's needs (0 serviles .. 5 aristocrats) over the structures.
int32_t NeedsOf(const TStructures& structures, size_t cls) {
    int64_t sum = 0;
    // The index runs from serviles up to aristocrats, the reverse of the argument order of the
    // ByClass methods. It has to match the layout of GetPopNeeds.
    for (int32_t i = 0; i < structures.Count(); ++i) sum += structures.Get(i)->GetPopNeeds()[cls];
    return int32_t(sum);
}

} // namespace

int32_t TRegionCmn::GetPeasantsNeeds() const { return NeedsOf(Structures, 1); }
int32_t TRegionCmn::GetWorkersNeeds() const { return NeedsOf(Structures, 2); }
int32_t TRegionCmn::GetMiddleClassNeeds() const { return NeedsOf(Structures, 3); }

int32_t TRegionCmn::CalcUpperClassLimit(bool isObjective) const {
    // Without the owning collection the city and harbor levels count as 0, and the limit rests on
    // the needs and the settings.
    const int32_t cityLevel = Commons ? Commons->GetCityLevel(UID) : 0;
    const int32_t harborLevel = Commons ? Commons->GetHarborLevel(UID) : 0;
    // The factor applies to the city term only; the needs and harbor terms are the same with and
    // without an objective.
    const double f = isObjective ? USettings::popSocMob_UpCapCityCoeff / 100.0 : 1.0;
    // The two products are rounded separately before the sum. Needs of 250 at a coefficient of 10
    // give 25; city level 3 with modifier 1 at factor 0.5 gives 2; with harbor level 2 and
    // modifier 0 the limit is 29.
    return URound::NearestEven(double(GetMiddleClassNeeds()) * USettings::popSocMob_MidToUpCoeff / 100.0) +
           URound::NearestEven((cityLevel + USettings::popSocMob_UpCityLvlMod) * f) + harborLevel +
           USettings::popSocMob_UpHarborLvlMod;
}

// ---- The saved block ---------------------------------------------------------------------

bool TRegionCmn::SerializePopulation(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TRegionCmn.SerializePopulation", "Region (UID):", UID, "Uninialized container data"},
                            3);
        return false;
    }
    // Earlier content of the list is dropped, so afterwards it holds just this block.
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { SerializePopulation(writer); });
    return true;
}

void TRegionCmn::SerializePopulation(TLineWriter& out) const {
    // Under the social mode the total is the classes' sum, whether or not
    // it was asked for since they changed.
    const int32_t population = USettings::rulSocialMode > 1 ? ClassSum(*this) : Population;
    // Paired with PopIntKeys by index alone. A change in the order of one without the other would
    // save values under the wrong keys, and the compiler would not notice.
    const std::array<int32_t, 10> values = {UID,         population, Serviles,    Peasants,  Workers,
                                            MiddleClass, UpperClass, Aristocrats, Education, Militancy};
    out.Line(PopStartTag);
    for (size_t i = 0; i < PopIntKeys.size(); ++i)
        out.JoinedLine({PopIntKeys[i].View(), "=", TLineWriter::TDigits(values[i])});
    out.JoinedLine({PopTailKeys[0].View(), "=", TLineWriter::TDigits(Contentment)});
    out.JoinedLine({PopTailKeys[1].View(), "=", Ethnics.Serialize()});
    out.JoinedLine({PopTailKeys[2].View(), "=", Religions.Serialize()});
    out.JoinedLine({PopTailKeys[3].View(), "=", HiddenResources.Serialize()});
    out.JoinedLine({PopTailKeys[4].View(), "=", DiscoveredResources.Serialize()});
    out.Line(PopEndTag);
}

// Both checks come before the first assignment, so a refused block leaves the record as it was.
bool TRegionCmn::UnSerializePopulation(TLineView lines) {
    const char* const label = "TRegionCmn.UnSerializePopulation";
    const auto named = [&]() -> TLogValues { return {"Region (UID):", UID}; };
    if (!UGlobProc::CheckBlock(label, named, lines, PopStartTag, PopEndTag)) return false;
    const TLineView& block = *lines;
    if (block.size() < PopLines) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Too few entries", block.size()}, 1);
        return false;
    }
    // The UID (line 1) names the record the game reader gave the block to.
    std::array<int32_t, 10> v{};
    // Starts at 1 and so leaves v[0] at 0, unused. The start tag fills block[0], so key i stands
    // at block[i + 1]; Population, key 1, is read from block[2].
    for (size_t i = 1; i < PopIntKeys.size(); ++i) v[i] = URecordFields::ReadKeyedInteger(PopIntKeys[i], block[i + 1]);
    // Index 11, the contentment line; the four lists follow at 12 to 15.
    const size_t tail = PopIntKeys.size() + 1;
    std::array<std::string, 4> lists;
    for (size_t i = 0; i < lists.size(); ++i)
        TFileParser::ParseLineText(PopTailKeys[i + 1].Text(), block[tail + 1 + i], lists[i]);

    // The setters turn negative saved numbers into 0. In social modes above 1 the saved total
    // gives way to the sum of the classes at the next GetPopulation.
    SetPopulation(v[1]);
    SetPopServiles(v[2]);
    SetPopPeasants(v[3]);
    SetPopWorkers(v[4]);
    SetPopMiddleClass(v[5]);
    SetPopUpperClass(v[6]);
    SetPopAristocrats(v[7]);
    // Assigned directly, so the clamp is applied whatever value the record held before.
    Education = ZUProcUtils::Clamp(v[8], 0, 100);
    Militancy = ZUProcUtils::Clamp(v[9], 0, 100);
    Contentment = ZUProcUtils::Clamp(URecordFields::ReadKeyedInteger(PopTailKeys[0], block[tail]), 0, 100);
    Ethnics.UnSerialize(lists[0], true);
    Religions.UnSerialize(lists[1], true);
    HiddenResources.UnSerialize(lists[2], true);
    DiscoveredResources.UnSerialize(lists[3], true);
    return true;
}

// ---- Peoples and religions of a region ----------------------------------------------------

int32_t TRegionCmns::GetMainEthnic(int32_t regionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? LargestOf(rc->Ethnics, -1) : -1;
}

int32_t TRegionCmns::GetSecondEthnic(int32_t regionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    // On a tie the first entry is the main one and the next equal one comes out here. With a
    // single people nothing is left after the exclusion, and the result is -1.
    return rc ? LargestOf(rc->Ethnics, GetMainEthnic(regionUID)) : -1;
}

int32_t TRegionCmns::GetEthnicShare(int32_t regionUID, int32_t ethnicUID) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? rc->Ethnics.GetValue(ethnicUID) : 0;
}

int32_t TRegionCmns::GetEthnicTotal(int32_t regionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? TotalOf(rc->Ethnics) : 0;
}

int32_t TRegionCmns::PickRandomEthnic(int32_t regionUID, bool notMain) const {
    const TRegionCmn* rc = Get(regionUID);
    // An unknown region gives NoValue here, unlike the -1 of the lookups above.
    if (!rc) return ZUProcUtils::NoValue;
    return DrawWeighted(rc->Ethnics, notMain ? GetMainEthnic(regionUID) : -1);
}

void TRegionCmns::ChangeEthnicShare(int32_t regionUID, int32_t ethnicUID, int32_t delta) {
    if (TRegionCmn* rc = Get(regionUID)) ChangeShare(rc->Ethnics, ethnicUID, delta);
}

// With excluded at -1 this is the largest religion; passing that result back in gives the second
// largest.
int32_t TRegionCmns::GetMainReligion(int32_t regionUID, int32_t excluded) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? LargestOf(rc->Religions, excluded) : -1;
}

int32_t TRegionCmns::GetReligionShare(int32_t regionUID, int32_t religionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? rc->Religions.GetValue(religionUID) : 0;
}

int32_t TRegionCmns::GetReligionTotal(int32_t regionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? TotalOf(rc->Religions) : 0;
}

int32_t TRegionCmns::PickRandomReligion(int32_t regionUID, bool notMain) const {
    const TRegionCmn* rc = Get(regionUID);
    if (!rc) return ZUProcUtils::NoValue;
    return DrawWeighted(rc->Religions, notMain ? GetMainReligion(regionUID, -1) : -1);
}

void TRegionCmns::ChangeReligionShare(int32_t regionUID, int32_t religionUID, int32_t delta) {
    if (TRegionCmn* rc = Get(regionUID)) ChangeShare(rc->Religions, religionUID, delta);
}

// ---- Resources of a region ---------------------------------------------------------------------

void TRegionCmns::GetUndiscoveredResources(int32_t regionUID, TDoubleList& list) const {
    // Cleared before the lookup, so an unknown region yields an empty list and not the caller's
    // old entries.
    list.Clear();
    const TRegionCmn* rc = Get(regionUID);
    if (!rc) return;
    for (int32_t i = 0; i < rc->HiddenResources.GetCount(); ++i) {
        const int32_t key = rc->HiddenResources.Keys.GetValue(i);
        // Of 5 hidden and 2 discovered, 3 are left. Only keys of the hidden list are visited, so a
        // resource that is merely discovered does not appear.
        const int64_t left = int64_t(rc->HiddenResources.Values.GetValue(i)) - rc->DiscoveredResources.GetValue(key);
        if (left > 0) list.Add(key, int32_t(std::min<int64_t>(left, INT32_MAX)));
    }
}

bool TRegionCmns::HasUndiscoveredResources(int32_t regionUID) const {
    TDoubleList list;
    GetUndiscoveredResources(regionUID, list);
    return list.GetCount() > 0;
}

int32_t TRegionCmns::GetDiscoveredResource(int32_t regionUID, int32_t key) const {
    const TRegionCmn* rc = Get(regionUID);
    return rc ? rc->DiscoveredResources.GetValue(key) : 0;
}

int32_t TRegionCmns::CountResourceStructures(int32_t regionUID, int32_t key, bool activeOnly) const {
    const TRegionCmn* rc = Get(regionUID);
    if (!rc) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < rc->Structures.Count(); ++i) {
        TStructure* s = rc->Structures.Get(i);
        const TStrucDef* def = s->GetDef();
        // A structure without a definition is passed over, since its need is not known.
        if (def && def->ResourceNeed == key && (!activeOnly || s->IsActive())) ++count;
    }
    return count;
}

int32_t TRegionCmns::GetFreeResource(int32_t regionUID, int32_t key) const {
    // Answered before the counting, so structures whose ResourceNeed is -1 are not matched as
    // users of a resource.
    if (key == -1) return 0;
    // Inactive structures hold their resource too, hence the false. With 3 discovered and 4
    // structures the difference is -1 and the result is 0.
    return std::max(0, GetDiscoveredResource(regionUID, key) - CountResourceStructures(regionUID, key, false));
}

int32_t TRegionCmns::PickUndiscoveredResource(int32_t regionUID) const {
    TDoubleList list;
    GetUndiscoveredResources(regionUID, list);
    if (list.GetCount() == 0) return -1;
    TRandomBag bag;
    // The weight is 1 for each key, so a resource with 10 units left is as likely as one with a
    // single unit.
    for (int32_t i = 0; i < list.GetCount(); ++i) bag.Add(list.Keys.GetValue(i), 1, false);
    return bag.Draw(false, false);
}

int32_t TRegionCmns::PickDiscoveredResource(int32_t regionUID) const {
    const TRegionCmn* rc = Get(regionUID);
    if (!rc || rc->DiscoveredResources.GetCount() == 0) return -1;
    // The roll starts at 1 and the list at 0, hence the minus 1. The stored amounts do not weigh
    // in the choice.
    return rc->DiscoveredResources.Keys.GetValue(UGlobProc::Dice(rc->DiscoveredResources.GetCount()) - 1);
}

// Adds one unit to the discovered amount, which lowers by one what GetUndiscoveredResources
// reports for the key.
void TRegionCmns::DiscoverResource(int32_t regionUID, int32_t key) {
    if (TRegionCmn* rc = Get(regionUID)) rc->DiscoveredResources.UpdateValue(key, 1, true, false);
}
