// A unit's labels and classification: symbol pictures, common family,
// family groups, family and attribute counts and random element picks.
#include "forces/UUnit.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An element without a model yields 199, the same value GetCommonFamily starts from and returns
// for a mixed unit.
int32_t FamilyOfElement(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    return model ? model->Family : 199;
}

// An element without a model counts as subtype 0, so it matches any set that lists 0.
int32_t SubTypeOfElement(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    return model ? model->ModelSubType : 0;
}

bool InSet(const std::vector<int32_t>& set, int32_t value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The Portrait from its first "_" on; all of it without "_".
std::string PortraitSuffix(const std::string& portrait) {
    const size_t at = portrait.find('_');
    return at == std::string::npos ? portrait : portrait.substr(at);
}

} // namespace

// Every kind other than 0 is labelled a fleet. The call goes through GetSymbolSuffix and so may
// fill SymbolSuffix as a side effect.
std::string TUnit::GetTypeName() {
    return (GetKind() != 0 ? "Fleet" : "Army") + GetSymbolSuffix();
}

// A Bitmap on the unit's definition is the whole picture name; only a name built from the elements
// gets the "Unit" prefix.
std::string TUnit::GetSymbolImage() {
    const TUnitDef* def = GetUnitDef();
    if (def && !def->Bitmap.empty()) return def->Bitmap;
    return "Unit" + GetSymbolSuffix();
}

// SymbolSuffix works as a cache: once filled it is returned unchanged even if the elements change,
// while an empty one is worked out again at each call. A Bitmap on the definition overrides it
// every time.
std::string TUnit::GetSymbolSuffix() {
    const TUnitDef* def = GetUnitDef();
    if (def && !def->Bitmap.empty()) {
        SymbolSuffix = def->Bitmap;
        return SymbolSuffix;
    }
    if (SymbolSuffix.empty() && Count() > 0) {
        const TSubUnit* first = Get(0);
        const int32_t family = FamilyOfElement(*first);
        // The majority vote is skipped when the first element is of family 0, or of family 11 or
        // 12 in a support-only unit; the first element's own portrait then decides.
        if (family != 0 && (!IsSupportOnly() || (family != 11 && family != 12))) {
            // The most frequent model, the lowest UID winning ties; each
            // model counted at its first element (a unit has few elements).
            int32_t best = -1, bestCount = 0;
            for (int32_t i = 0; i < Count(); ++i) {
                const int32_t uid = Get(i)->ModelUID;
                bool seen = false;
                for (int32_t j = 0; j < i && !seen; ++j) seen = Get(j)->ModelUID == uid;
                if (seen) continue;
                int32_t count = 1;
                for (int32_t j = i + 1; j < Count(); ++j) count += Get(j)->ModelUID == uid ? 1 : 0;
                // With models 7, 4, 7, 4, model 7 leads with a count of 2, then model 4 also
                // reaches 2 and wins by its lower UID. The starting count of 0 lets the first
                // model in whatever its UID.
                if (count > bestCount || (count == bestCount && uid < best)) best = uid, bestCount = count;
            }
            const TModel* model = UModels::Models && best >= 0 && best < UModels::Models->Count()
                                      ? UModels::Models->Get(best)
                                      : nullptr;
            if (model) SymbolSuffix = PortraitSuffix(model->Portrait);
        } else if (const TModel* model = first->GetModel()) {
            SymbolSuffix = PortraitSuffix(model->Portrait);
        }
    }
    return SymbolSuffix;
}

// Pure leaders don't take part, except that a lone leader answers 0. The result is 199 when two
// families clash or when no family was found.
int32_t TUnit::GetCommonFamily() const {
    if (IsLoneLeader()) return 0;
    int32_t result = 199;
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        if (element->IsPureLeader()) continue;
        const int32_t family = FamilyOfElement(*element);
        // Family 22 is absorbed by a running result of 23, and 34 by 33. This depends on element
        // order: 23 then 22 gives 23, but 22 then 23 counts as mixed and gives 199.
        if ((family == 22 && result == 23) || (family == 34 && result == 33)) continue;
        if (result != 199 && result != family) return 199;
        result = family;
    }
    return result;
}

bool TUnit::IsSupplyUnit() const {
    // The common family is the first troop element's when there is one: a
    // unit whose first troop element is of no supply family is none.
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        if (element->IsPureLeader()) continue;
        const int32_t first = FamilyOfElement(*element);
        if (first != 72 && first != 95) return false;
        break;
    }
    // The loop above only rejects early; a later element of another family can still make the unit
    // mixed, so the full test decides.
    const int32_t family = GetCommonFamily();
    return family == 72 || family == 95;
}

// True when all elements are members, or all but one and that one is a listed outsider. With
// members 34, 94, 99 and outsiders 0, 52, the families 34, 94, 0 pass, while 34, 0, 0 and 34, 7
// fail. Leaders are counted like other elements, and an empty unit passes.
bool TUnit::IsFamilyGroup(const std::vector<int32_t>& members, const std::vector<int32_t>& outsiders) const {
    int32_t inside = 0, outside = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t family = FamilyOfElement(*Get(i));
        if (InSet(members, family))
            ++inside;
        else if (InSet(outsiders, family))
            ++outside;
    }
    if (inside == Count()) return true;
    // Without the test for more than one element, a single outsider alone would pass, since zero
    // members equals a count of one less one.
    return Count() > 1 && outside == 1 && inside == Count() - 1;
}

bool TUnit::IsFamilyGroupA() const {
    return IsFamilyGroup({34, 94, 99}, {0, 52});
}

// Family 52 is a full member here but an outsider in IsFamilyGroupA, so 34, 52, 52 passes this
// test and fails that one.
bool TUnit::IsFamilyGroupB() const {
    return IsFamilyGroup({32, 34, 52, 54, 94, 99}, {0, 33});
}

bool TUnit::IsFamilyGroupC() const {
    return IsFamilyGroup({93, 97}, {0});
}

int32_t TUnit::CountSubUnitsOfFamilies(const std::vector<int32_t>& families) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t family = FamilyOfElement(*Get(i));
        // Families outside 0 to 255 are never counted, even when the caller lists them.
        if (family >= 0 && family <= 255 && InSet(families, family)) ++n;
    }
    return n;
}

// Pure leaders are left out here, unlike in CountSubUnitsOfFamilies.
int32_t TUnit::CountSubUnitsOfSubTypes(const std::vector<int32_t>& subTypes) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (!Get(i)->IsPureLeader() && InSet(subTypes, SubTypeOfElement(*Get(i)))) ++n;
    return n;
}

void TUnit::FillModelHistogram(TDoubleList& list) const {
    list.Clear();
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t model = Get(i)->ModelUID;
        if (list.HasKey(model))
            list.IncValue(model, 1);
        else
            list.Add(model, 1);
    }
}

bool TUnit::HasAttribute(const std::string& text) const {
    return CountWithAttribute(text) > 0;
}

int32_t TUnit::CountWithAttribute(const std::string& text) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->HasAttribute(text)) ++n;
    return n;
}

int32_t TUnit::SumAttributeValue(const std::string& text) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->HasAttribute(text)) sum += Get(i)->GetAttributeValue(text);
    return sum;
}

// A single element that is neither support nor marked with one of the three attributes makes the
// answer false. An empty unit gives true.
bool TUnit::CannotCapture() const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        if (element->IsSupport() || element->HasAttribute("*NoCapture*") || element->HasAttribute("*pillage*") ||
            element->HasAttribute("*fullpillage*"))
            continue;
        return false;
    }
    return true;
}

bool TUnit::CanPillage() const {
    const TUnitDef* def = GetUnitDef();
    if (def && def->Pillage > 0) return true;
    return HasAttribute("*pillage*") || HasAttribute("*fullpillage*");
}

int32_t TUnit::GetBlockadeValue() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetBlockade();
    return sum;
}

TSubUnit* TUnit::PickRandomElement(bool excludeLeaders) const {
    // The subtype list has no effect here, because the last argument turns the subtype filter off.
    return PickRandomElementOfSubTypes({0, 1, 2, 3, 4, 5, 6}, excludeLeaders, false);
}

TSubUnit* TUnit::PickRandomElementOfSubTypes(const std::vector<int32_t>& subTypes, bool excludeLeaders) const {
    return PickRandomElementOfSubTypes(subTypes, excludeLeaders, true);
}

TSubUnit* TUnit::PickRandomElementOfSubTypes(const std::vector<int32_t>& subTypes, bool excludeLeaders,
                                             bool bySubType) const {
    std::vector<TSubUnit*> candidates;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (excludeLeaders && element->IsLeader()) continue;
        if (bySubType && !InSet(subTypes, SubTypeOfElement(*element))) continue;
        candidates.push_back(element);
    }
    if (candidates.empty()) return nullptr;
    // The roll is used as 1 to the number of candidates, hence the minus one; the empty case must
    // return before it.
    return candidates[size_t(UGlobProc::Dice(int32_t(candidates.size())) - 1)];
}

// The answer is kept in FNationFaction and nothing here renews it once set. A null result is not
// remembered in effect, so the next call tries again.
const TFactionDef* TUnit::GetNationFaction() {
    if (FNationFaction) return FNationFaction;
    const TFaction* faction = GetFaction();
    const TFactionDef* own = faction ? faction->GetFactionDef() : nullptr;
    const TUnitDef* def = GetUnitDef();
    // Past this line own is set, which also proves faction is not null for the calls below.
    if (!own || !def || def->NationTag == own->FactionTag) return FNationFaction = own;
    std::string tag;
    if (faction->IsNativeTagIn(def->NationTag)) {
        tag = def->NationTag;
    } else {
        // The field count is the number of separators plus one, so "A|B" has two fields. The first
        // field native to the faction wins.
        const int32_t fields = int32_t(std::count(def->OverrideTag.begin(), def->OverrideTag.end(), '|')) + 1;
        for (int32_t n = 1; n <= fields && tag.empty(); ++n) {
            const std::string field = ZUProcUtils::GetField(def->OverrideTag, n, '|', 0);
            if (faction->IsNativeTagIn(field)) tag = field;
        }
    }
    const TFactionDef* nation = tag.empty() || !UFactionDef::FactionDefs ? nullptr : UFactionDef::FactionDefs->GetByTag(tag);
    // A tag with no matching faction definition falls back to the unit's own faction.
    return FNationFaction = nation ? nation : own;
}

bool TUnit::IsInTypeArea() const {
    const TUnitDef* def = GetUnitDef();
    if (!def || def->Area < 0 || !UArea::Areas) return false;
    const TArea* area = UArea::Areas->GetByUID(def->Area);
    return area && area->ContainsRegion(SubSpace);
}

// Counts what the unit's definition prescribes, with model UIDs as keys and amounts as values, not
// the elements present now.
int32_t TUnit::CountCompositionOfSubTypes(const std::vector<int32_t>& subTypes) const {
    const TUnitDef* def = GetUnitDef();
    if (!def || !UModels::Models) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < def->Composition.GetCount(); ++i) {
        const int32_t modelUID = def->Composition.Keys.GetValue(i);
        if (modelUID < 0 || modelUID >= UModels::Models->Count()) continue;
        const TModel* model = UModels::Models->Get(modelUID);
        if (model->IsLeader() && model->Hits == 1) continue; // a commander without troops
        if (InSet(subTypes, model->ModelSubType)) sum += def->Composition.Values.GetValue(i);
    }
    return sum;
}

// Draws from a bag in which each matching element appears as often as its weight. With both flags,
// 30 hits and a value of 5 give 150, divided by 10 to 15 copies, so it is three times as likely as
// an element with 5 copies.
TSubUnit* TUnit::PickElementWithAttribute(const std::string& text, bool byHits, bool byValue) const {
    std::vector<TSubUnit*> bag;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (!element->HasAttribute(text)) continue;
        double weight = 1;
        if (byHits) weight = element->Hits;
        if (byValue) weight *= element->GetAttributeValue(text);
        if (byHits && byValue) weight = std::nearbyint(weight / 10.0);
        // Clamping before the conversion keeps a huge weight within integer range. A weight of
        // zero or below still gets one copy, and 400 is cut to 255.
        const int32_t copies = std::clamp(int32_t(std::clamp(weight, 1.0, 255.0)), 1, 255);
        bag.insert(bag.end(), size_t(copies), element);
    }
    if (bag.empty()) return nullptr;
    return bag[size_t(UGlobProc::Dice(int32_t(bag.size())) - 1)];
}

// A model of -1 lets each element follow its own upgrade; any other value is applied to all
// elements alike.
void TUnit::ChangeModels(bool useTech, int32_t model) {
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        int32_t target = model;
        if (target == -1) {
            const TModel* current = element->GetModel();
            if (!current) continue;
            // Without useTech, or when the model has no TechUpg, TrainUpg is taken; if that is -1
            // too, the element stays as it is.
            target = useTech && current->TechUpg != -1 ? current->TechUpg : current->TrainUpg;
        }
        if (target != -1) element->ChangeModelType(target, false);
    }
}
