// An element's fire, assault, troop quality and air values, its fitness for
// an air role and its combat and leader worth. Each value starts from the
// model, adds its point terms, is scaled by the faction modifier of its kind
// and then gains its experience term; each scaling rounds, so the order
// holds.
#include "forces/USubUnit.h"

#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

#include <algorithm>
#include <functional>
#include <optional>

using USubUnitValues::ExpTerm;
using USubUnitValues::Guarded;
using URound::NearestEven;
using USubUnitValues::SlotByDomain;

namespace {

// Range kinds.
constexpr int32_t LongRange = -4;
constexpr int32_t MediumRange = -3;
constexpr int32_t ShortRange = -2;
constexpr int32_t AssaultRange = -1;

// The variant of the model values by range is kept switched off.
constexpr bool PerRangeValues = false;

// Cohesion at or below these percentages of the max costs troop quality.
constexpr int32_t TQLowCohesionPerc = 25;
constexpr int32_t TQMidCohesionPerc = 50;

// Supply wagons are no combat element.
constexpr int32_t SupplyFamily = 72;
// The family code of the faction-wide modifiers: under FullDebug a modifier
// of a kind that has scopes logs when asked for it.
constexpr int32_t FactionWideFamily = 199;

// True when a faction-modifier look-up for the family may write a log line
// (FullDebug, no family or the faction-wide one): its reads are then made in
// full, as often as the plain code makes them.
bool FacModReadMayLog(int32_t family) {
    return USettings::FullDebug && (family == -1 || family == FactionWideFamily);
}
constexpr double NavalAmmoFactor = 5;

// The faction-modifier kind of the range kind: long, medium, short, else assault.
int32_t KindByRange(int32_t rangeKind, int32_t longKind, int32_t mediumKind, int32_t shortKind, int32_t assaultKind) {
    switch (rangeKind) {
    case LongRange: return longKind;
    case MediumRange: return mediumKind;
    case ShortRange: return shortKind;
    default: return assaultKind;
    }
}

// Abilities of these kinds add to the combat and the leader worth.
bool IsCombatAbility(const TAbiSubU& ability) {
    const int32_t kind = ability.Def ? ability.Def->Kind : -1;
    return kind == 0 || (kind >= 9 && kind <= 11);
}

int32_t CountCombatAbilities(const TAbiSubUList& abilities) {
    int32_t n = 0;
    for (int32_t i = 0; i < abilities.Count(); ++i)
        if (IsCombatAbility(*abilities.Get(i))) ++n;
    return n;
}

// a >= percent % of b, in integers.
bool AtLeastPercentOf(int64_t a, int64_t percent, int64_t b) {
    return a * 100 >= percent * b;
}

// ScaleByFacMod with the model's family as the caller read it: the value
// scaled by the faction's modifier of the kind, itself without a faction.
int32_t ScaledByFamily(int32_t value, int32_t kind, const TFaction* faction, int32_t family) {
    if (!faction) return value;
    return NearestEven(double(value) / 100.0 * (faction->FM_GetFacModValue(kind, family) + 100));
}

// What the troop quality loses to a low cohesion against the maximum.
int32_t TQCohesionTerm(int64_t cohesion, int64_t max) {
    if (cohesion * 100 <= max * TQLowCohesionPerc) return 2;
    if (cohesion * 100 <= max * TQMidCohesionPerc) return 1;
    return 0;
}

// The troop quality GetTQ reads to the end, from its terms and the cohesion.
int32_t TQOf(const TCombatWorthTerms& terms, int64_t cohesion, int32_t maxCohesion, const TFaction* faction,
             int32_t family) {
    const int32_t v = terms.TQBase - TQCohesionTerm(cohesion, maxCohesion);
    return std::max(1, ScaledByFamily(v + terms.TQCommand, 38, faction, family) + terms.TQExperience);
}

// The innermost open worth-keeping scope of the world in play; none
// without a world.
TCombatValueScope* OpenCombatValueScope() {
    const TGameSim* world = UGameSim::GameSim;
    return world ? world->OpenCombatValues : nullptr;
}

// The ability kinds of the stack-wide cohesion abilities: while the stack
// holds one, the maximum cohesion reads the stack's units and commander.
constexpr int32_t CohesionAbilityKind = 17;
constexpr int32_t HomeCohesionAbilityKind = 6;

} // namespace

// ---- Kept combat worth -----------------------------------------------------------------------------

TCombatValueScope::TCombatValueScope() : FWorld(UGameSim::GameSim), FOuter(OpenCombatValueScope()) {
    if (FWorld) FWorld->OpenCombatValues = this;
}

TCombatValueScope::~TCombatValueScope() {
    if (FWorld) FWorld->OpenCombatValues = FOuter;
}

void TCombatValueScope::Forget() {
    if (TCombatValueScope* open = OpenCombatValueScope()) {
        open->FLive = false;
        open->FKept.clear();
        std::fill(open->FSlots.begin(), open->FSlots.end(), 0);
        open->FHasLast = false;
        open->FHasLastTerms = false;
        open->FMoraleCount = 0;
    }
}

int32_t TCombatValueScope::MoraleProdPercOf(TFaction& faction) {
    TCombatValueScope* open = Keeping();
    if (!open || faction.LegacyMorale > 0) return faction.GetMoraleProdPerc();
    const auto kept = open->FMorale.begin();
    for (auto at = kept; at != kept + ptrdiff_t(open->FMoraleCount); ++at)
        if (at->Faction == &faction) return at->Percent;
    const int32_t percent = faction.GetMoraleProdPerc();
    if (open->FMoraleCount < KeptMoraleFactions) open->FMorale[open->FMoraleCount++] = {&faction, percent};
    return percent;
}

TCombatValueScope* TCombatValueScope::Keeping() {
    TCombatValueScope* open = OpenCombatValueScope();
    return open && open->FLive ? open : nullptr;
}

TCombatValueScope::TInputs TCombatValueScope::InputsOf(const TSubUnit& element) {
    TInputs inputs;
    inputs.Element = &element;
    inputs.Unit = element.GetUnit();
    inputs.Group = inputs.Unit ? inputs.Unit->GetParentGroup() : nullptr;
    inputs.ModelUID = element.ModelUID;
    inputs.Promotions = element.Promotions;
    inputs.Hits = element.Hits;
    inputs.Cohesion = element.Cohesion;
    inputs.Ammo = element.Ammo;
    inputs.ExpLevel = element.FExpLevel;
    inputs.FactionUID = element.FFactionUID;
    inputs.AbilityCount = element.Abilities.Count();
    if (inputs.Unit) {
        inputs.UnitType = inputs.Unit->UnitType;
        inputs.UnitRegion = inputs.Unit->SubSpace;
    }
    if (inputs.Group) {
        inputs.GroupFactionUID = inputs.Group->FactionUID;
        inputs.GroupRegion = inputs.Group->StartSubSpace;
        inputs.Posture = inputs.Group->Posture;
    }
    return inputs;
}

uint32_t& TCombatValueScope::SlotOf(const TSubUnit* element) const {
    // Fibonacci hashing of the address: the top bits of the product.
    const size_t mask = FSlots.size() - 1;
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(element));
    size_t at = size_t((address * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    while (FSlots[at] != 0 && FKept[FSlots[at] - 1].Inputs.Element != element) at = (at + 1) & mask;
    return FSlots[at];
}

const TCombatValueScope::TKept* TCombatValueScope::EntryOf(const TSubUnit* element) const {
    if (FKept.empty()) return nullptr;
    const uint32_t slot = SlotOf(element);
    return slot == 0 ? nullptr : &FKept[slot - 1];
}

const double* TCombatValueScope::Find(const TInputs& inputs) const {
    const TKept* kept = EntryOf(inputs.Element);
    return kept && kept->Inputs == inputs ? &kept->Worth : nullptr;
}

void TCombatValueScope::Keep(const TInputs& inputs, double worth, int32_t maxCohesion) {
    constexpr size_t TypicalStackElements = 32; // grown once for most stacks
    if (FKept.capacity() == 0) FKept.reserve(TypicalStackElements);
    if (FSlots.size() < 2 * (FKept.size() + 1)) {
        // Grown to twice the entries at least, and every entry placed again.
        FSlots.assign(std::max(2 * TypicalStackElements, 2 * FSlots.size()), 0);
        for (size_t i = 0; i < FKept.size(); ++i) SlotOf(FKept[i].Inputs.Element) = uint32_t(i + 1);
    }
    uint32_t& slot = SlotOf(inputs.Element);
    if (slot != 0) {
        FKept[slot - 1] = {inputs, worth, maxCohesion};
    } else {
        FKept.push_back({inputs, worth, maxCohesion});
        slot = uint32_t(FKept.size());
    }
    // The element's abilities as it holds them now (it is the one asked).
    const TAbiSubUList& abilities = inputs.Element->Abilities;
    FHasLast = size_t(abilities.Count()) <= AlikeAbilities;
    FHasLastTerms = false;
    if (!FHasLast) return;
    FLast = {inputs, worth, maxCohesion};
    for (int32_t i = 0; i < abilities.Count(); ++i) FLastAbilities[size_t(i)] = abilities.Get(i)->Def;
}

const TCombatValueScope::TKept* TCombatValueScope::FindAlike(const TInputs& inputs, const TSubUnit& element) const {
    // The worth and the maximum cohesion read of the element its fields
    // compared here (model, promotions, hits, cohesion, ammunition, a known
    // experience level, faction, the unit and the stack) and the kinds of its
    // abilities; the rest they read is the unit's, the stack's, the
    // factions', the settings' and module data, as for a worth kept for the
    // element itself. A worth is kept only where working it out leaves no
    // trace, sets no experience level and no ability level (the unit and
    // the stack hold no cohesion ability): working it out for this element
    // would write and log nothing either.
    if (!FHasLast || inputs.ExpLevel == -1) return nullptr;
    TInputs same = inputs;
    same.Element = FLast.Inputs.Element;
    if (!(same == FLast.Inputs)) return nullptr;
    for (int32_t i = 0; i < element.Abilities.Count(); ++i)
        if (element.Abilities.Get(i)->Def != FLastAbilities[size_t(i)]) return nullptr;
    return &FLast;
}

void TCombatValueScope::Keep(const TInputs& inputs, double worth, const TTerms& terms, bool quiet) {
    const TTerms kept = terms; // terms may be the ones kept now
    Keep(inputs, worth, kept.MaxCohesion);
    if (!FHasLast || !quiet || !kept.TQRead) return;
    FLastTerms = kept;
    FHasLastTerms = true;
}

const TCombatValueScope::TTerms* TCombatValueScope::FindAlikeTerms(const TInputs& inputs,
                                                                   const TSubUnit& element) const {
    // As for FindAlike, but for the hits, the cohesion and the ammunition:
    // the terms read none of them (the troop quality reads the cohesion
    // against the maximum only for its cohesion term, which is not kept).
    // They are given only where working them out asked for no log entry,
    // so that working them out again would make the same reads and leave
    // the same state.
    if (!FHasLast || !FHasLastTerms || inputs.ExpLevel == -1) return nullptr;
    TInputs same = inputs;
    same.Element = FLast.Inputs.Element;
    same.Hits = FLast.Inputs.Hits;
    same.Cohesion = FLast.Inputs.Cohesion;
    same.Ammo = FLast.Inputs.Ammo;
    if (!(same == FLast.Inputs)) return nullptr;
    for (int32_t i = 0; i < element.Abilities.Count(); ++i)
        if (element.Abilities.Get(i)->Def != FLastAbilities[size_t(i)]) return nullptr;
    return &FLastTerms;
}

const TCombatValueScope::TTerms* TCombatValueScope::LastTerms() const {
    return FHasLast && FHasLastTerms ? &FLastTerms : nullptr;
}

const int32_t* TCombatValueScope::FindMaxCohesion(const TSubUnit& element) const {
    // As for the worth: the kept maximum is given only while the element,
    // its unit and its stack read as they did and the stack holds no
    // stack-wide cohesion ability.
    const TInputs inputs = InputsOf(element);
    const TGroup* group = inputs.Group;
    if (!group || group->GroupAbilityFlags[CohesionAbilityKind] || group->GroupAbilityFlags[HomeCohesionAbilityKind])
        return nullptr;
    const TKept* kept = EntryOf(inputs.Element);
    return kept && kept->MaxCohesion > 0 && kept->Inputs == inputs ? &kept->MaxCohesion : nullptr;
}

// ---- Modifiers -------------------------------------------------------------------------------------

int32_t TSubUnit::GetFacMod(int32_t kind) const {
    return GetFacMod(kind, GetFaction());
}

int32_t TSubUnit::GetFacMod(int32_t kind, const TFaction* faction) const {
    return faction ? faction->FM_GetFacModValue(kind, Model().Family) : 0;
}

int32_t TSubUnit::ScaleByFacMod(int32_t value, int32_t kind) const {
    return ScaleByFacMod(value, kind, GetFaction());
}

int32_t TSubUnit::ScaleByFacMod(int32_t value, int32_t kind, const TFaction* faction) const {
    if (!faction) return value;
    return ScaledByFamily(value, kind, faction, Model().Family);
}

int32_t TSubUnit::GetCICModOf(const TFaction* faction, int32_t region, int32_t slot) {
    const TTheaters* theaters = UArea::Theaters;
    const TArea* theater = faction && theaters ? theaters->GetTheaterOfRegion(region) : nullptr;
    return theater ? faction->GetCICAbiMod(theater->UID, slot) : 0;
}

int32_t TSubUnit::GetCICMod(int32_t slot) const {
    const TGroup* group = GetGroup();
    return group ? GetCICModOf(GetFaction(), group->StartSubSpace, slot) : 0;
}

int32_t TSubUnit::GetCICMod(int32_t slot, const TFaction* faction) const {
    const TGroup* group = GetGroup();
    return group ? GetCICModOf(faction, group->StartSubSpace, slot) : 0;
}

// ---- Fire and assault ------------------------------------------------------------------------------

int32_t TSubUnit::GetOffFire(int32_t rangeKind) {
    return GetOffFire(rangeKind, GetFaction());
}

int32_t TSubUnit::GetOffFire(int32_t rangeKind, const TFaction* faction) {
    return Guarded("TSubUnit.GetOffFire", *this, 0, [&] {
        const TModel& model = Model();
        return ScaledByFamily(model.OffFire, KindByRange(rangeKind, 51, 52, 53, 36), faction, model.Family) +
               ExpTerm(GetExperienceLevel(), USettings::expGainPtsOffFire);
    });
}

int32_t TSubUnit::GetDefFire(int32_t rangeKind) {
    return GetDefFire(rangeKind, GetFaction());
}

int32_t TSubUnit::GetDefFire(int32_t rangeKind, const TFaction* faction) {
    return Guarded("TSubUnit.GetDefFire", *this, 0, [&] {
        const TModel& model = Model();
        return ScaledByFamily(model.DefFire, KindByRange(rangeKind, 54, 55, 56, 37), faction, model.Family) +
               ExpTerm(GetExperienceLevel(), USettings::expGainPtsDefFire);
    });
}

int32_t TSubUnit::GetInitiative(int32_t rangeKind) {
    return GetInitiative(rangeKind, GetFaction());
}

int32_t TSubUnit::GetInitiative(int32_t rangeKind, const TFaction* faction) {
    return Guarded("TSubUnit.GetInitiative", *this, 0, [&] {
        const TModel& model = Model();
        if (!GetGroup()) return model.Initiative;
        const int32_t v = model.Initiative + GetCICMod(SlotByDomain(*this, 6, 7, 8), faction);
        return ScaledByFamily(v, KindByRange(rangeKind, 47, 48, 49, 50), faction, model.Family) +
               ExpTerm(GetExperienceLevel(), USettings::expGainPtsInit);
    });
}

int32_t TSubUnits::GetMaxLongRange() const {
    int32_t best = 0;
    for (int32_t i = 0; i < Count(); ++i) best = std::max(best, Get(i)->GetRange(LongRange));
    return best;
}

int32_t TSubUnit::GetRange(int32_t rangeKind) {
    return GetRange(rangeKind, GetFaction());
}

int32_t TSubUnit::GetRange(int32_t rangeKind, const TFaction* faction) {
    return Guarded("TSubUnit.GetRange", *this, 0, [&] {
        const TModel& model = Model();
        int32_t v = ScaledByFamily(model.Range, 45, faction, model.Family);
        if (rangeKind == LongRange || rangeKind == MediumRange || rangeKind == ShortRange)
            v = ScaledByFamily(v, KindByRange(rangeKind, 44, 45, 46, 0), faction, model.Family);
        return v + ExpTerm(GetExperienceLevel(), USettings::expGainPtsRange);
    });
}

int32_t TSubUnit::GetLongOrMediumRange(const TFaction* faction) {
    TRangeReads reads;
    return GetLongOrMediumRange(faction, reads);
}

int32_t TSubUnit::GetLongOrMediumRange(const TFaction* faction, TRangeReads& reads) {
    // Both ranges scale the model's range by the same modifier first, and add
    // the same experience term: each is read once, the term last (the
    // modifier reads write nothing and are not read again). Where a modifier
    // look-up may log (FullDebug, no family or the faction-wide one) both
    // ranges are asked in full, so that every line is written. Nothing here
    // throws.
    if (!reads.Kept || reads.ModelUID != ModelUID || reads.Faction != faction) {
        const TModel& model = Model();
        const int32_t family = model.Family;
        if (FacModReadMayLog(family)) {
            reads.Kept = false;
            return std::max(GetRange(LongRange, faction), GetRange(MediumRange, faction));
        }
        const int32_t base = ScaledByFamily(model.Range, 45, faction, family);
        reads = {true, ModelUID, faction,
                 std::max(ScaledByFamily(base, 44, faction, family), ScaledByFamily(base, 45, faction, family))};
    }
    return reads.Range + ExpTerm(GetExperienceLevel(), USettings::expGainPtsRange);
}

int32_t TSubUnit::GetROF(int32_t /*rangeKind*/) {
    return Guarded("TSubUnit.GetROF", *this, 0, [&] {
        const int32_t e = GetExperienceLevel();
        return ScaleByFacMod(e > 4 ? Model().ROF + 1 : Model().ROF, 41) + ExpTerm(e, USettings::expGainPtsROF);
    });
}

int32_t TSubUnit::GetProtection() const {
    return ScaleByFacMod(Model().Protection, 39);
}

int32_t TSubUnit::GetTQ() {
    std::optional<int32_t> maxCohesion;
    return GetTQ(maxCohesion);
}

int32_t TSubUnit::GetTQ(std::optional<int32_t>& maxCohesion) {
    return GetTQ(maxCohesion, GetFaction());
}

int32_t TSubUnit::GetTQ(std::optional<int32_t>& maxCohesion, TFaction* faction) {
    TCombatWorthTerms terms;
    return GetTQ(maxCohesion, faction, terms, nullptr);
}

int32_t TSubUnit::GetTQ(std::optional<int32_t>& maxCohesion, TFaction* faction, TCombatWorthTerms& terms,
                        TCohesionReads* reads) {
    return Guarded("TSubUnit.GetTQ", *this, 0, [&] {
        const TModel& model = Model();
        int32_t v = model.TQ;
        if (!GetUnit()) return v;
        if (IsOutsideHomeArea(model, faction)) v += USettings::areaOutsideHomeTQ;
        terms.TQBase = v;
        const int64_t cohesion = GetCohesion();
        maxCohesion = MaxCohesion(faction, reads);
        v -= TQCohesionTerm(cohesion, *maxCohesion);
        if (!GetGroup()) return v;
        terms.TQCommand = GetCICMod(SlotByDomain(*this, 9, 10, 11), faction);
        v = ScaledByFamily(v + terms.TQCommand, 38, faction, model.Family);
        terms.TQExperience = ExpTerm(GetExperienceLevel(), USettings::expGainPtsDisc);
        terms.TQRead = true;
        return std::max(1, v + terms.TQExperience);
    });
}

int32_t TSubUnit::GetDmgDone(int32_t rangeKind) const {
    return ScaleByFacMod(Model().DmgDone, KindByRange(rangeKind, 30, 31, 32, 28));
}

int32_t TSubUnit::GetCohDone(int32_t rangeKind) const {
    return ScaleByFacMod(Model().CohDone, KindByRange(rangeKind, 33, 34, 35, 29));
}

int32_t TSubUnit::AsltDmgDone(int32_t /*rangeKind*/) const {
    return ScaleByFacMod(Model().AsltDmgDone, 28);
}

int32_t TSubUnit::AsltCohDone(int32_t /*rangeKind*/) const {
    return ScaleByFacMod(Model().AsltCohDone, 29);
}

int32_t TSubUnit::GetPenetration(int32_t rangeKind) const {
    // The model holds no flat penetration: the modifier scales 0.
    return ScaleByFacMod(0, KindByRange(rangeKind, 24, 25, 26, 27));
}

int32_t TSubUnit::GetPolice() {
    return Guarded("TSubUnit.GetPolice", *this, 0, [&] {
        const int32_t v = Model().Police + GetFacMod(22);
        return v > 0 ? v + ExpTerm(GetExperienceLevel(), USettings::expGainPtsPolice) : v;
    });
}

int32_t TSubUnit::GetBlockade() const {
    return std::max(0, ScaleByFacMod(Model().Blockade, 71));
}

int32_t TSubUnit::GetBattleRangeKind(int32_t distance) const {
    if (distance <= 0) return AssaultRange;
    const TModel* model = GetModel();
    return model && distance > model->Range ? LongRange : ShortRange;
}

int32_t TSubUnit::GetRangeKind(int32_t distance) {
    if (distance < 0 || !PerRangeValues)
        UProfiler::WriteLog({"TSubUnit.GetRangeKind", "Erroneous data", distance, "for", UID, GetName()},
                            USettings::FullDebug ? 2 : 0);
    // The flat model holds one range for short and medium alike.
    const int32_t range = Model().Range;
    if (distance == 0) return AssaultRange;
    if (distance <= range) return ShortRange;
    if (distance > range) return LongRange;
    return MediumRange;
}

// ---- Air values ---------------------------------------------------------------------------------------

int32_t TSubUnit::GetAirAceBonus() {
    const int32_t e = GetExperienceLevel();
    return e < USettings::airCombatAceLevel ? 0 : ExpTerm(e, USettings::airCombatModPerAceLevelH);
}

int32_t TSubUnit::GetAirCombat() {
    return Model().AirCombat + ExpTerm(GetExperienceLevel(), USettings::expGainPtsAirCbt) + GetAirAceBonus();
}

int32_t TSubUnit::GetAirRecon() {
    return Model().AirRecon + ExpTerm(GetExperienceLevel(), USettings::expGainPtsAirRec);
}

int32_t TSubUnit::GetAirSpotting() {
    return Model().AirSpotting + ExpTerm(GetExperienceLevel(), USettings::expGainPtsAirRec);
}

int32_t TSubUnit::GetAirBombing() {
    return Model().AirBombing + ExpTerm(GetExperienceLevel(), USettings::expGainPtsAirBmb);
}

int32_t TSubUnit::GetBestAirValue() {
    return std::max({GetAirCombat(), GetAirRecon(), GetAirSpotting(), GetAirBombing()});
}

int32_t TSubUnit::GetAirTacRange() const {
    return Model().AirTacRange;
}

int32_t TSubUnit::GetAirMissionNb() const {
    return Model().AirMissionNb;
}

int32_t TSubUnit::GetAvailableMissions() {
    return Guarded("TSubUnit.GetAvailableMissions", *this, 0, [&] {
        double x = AirMissions;
        int32_t w = 100;
        const int32_t region = GetSubSpace();
        const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
        if (region != -1 && weather) {
            w = weather->GetAirMissionPerc(region);
            x = w * x / 100.0;
        }
        const int32_t max = MaxCohesion();
        const int32_t result = max == 0 ? 0 : NearestEven(GetCohesion() * x / max);
        if (result == 0 && w > 0 && AirMissions == Model().AirMissionNb) return 1;
        return result;
    });
}

int32_t TSubUnit::GetAirRoleClass(int32_t role, int32_t missions) {
    return Guarded("TSubUnit.GetAirRoleClass", *this, 4, [&] {
        const int64_t available = GetAvailableMissions();
        if (available < missions) return 4;
        int32_t value = 0;
        const char* trait = nullptr;
        switch (role) {
        case 0: value = GetAirCombat(), trait = "*AirFighter*"; break;
        case 1: value = GetAirRecon(), trait = "*AirLandReco*"; break;
        case 2: value = GetAirRecon(), trait = "*AirNavalReco*"; break;
        case 3: value = GetAirSpotting(), trait = "*AirSpotter*"; break;
        case 4: value = GetAirBombing(), trait = "*AirStratBomber*"; break;
        case 5: value = GetAirBombing(), trait = "*AirLandBomber*"; break;
        case 6: value = GetAirBombing(), trait = "*AirNavalBomber*"; break;
        default: value = GetAirCombat(); break;
        }
        const bool enough2nd = AtLeastPercentOf(available, USettings::air2ndNbMissionMinPerc, missions);
        if (trait && HasAttribute(trait)) return enough2nd ? 1 : 2;
        const int32_t best = GetBestAirValue();
        if (AtLeastPercentOf(value, USettings::air2ndStatMinPerc, best) && enough2nd) return 2;
        if (AtLeastPercentOf(value, USettings::air3rdStatMinPerc, best) &&
            AtLeastPercentOf(available, USettings::air3rdNbMissionMinPerc, missions))
            return 3;
        return 4;
    });
}

// ---- Worth --------------------------------------------------------------------------------------------

double TSubUnit::GetCombatValue() {
    // In a stack's recalculation the worth is kept (TCombatValueScope) where
    // it reads only the element, its unit and its stack's own fields (no
    // stack-wide cohesion ability: the stack's unit list and commander stay
    // unread), settings, module data and its factions' modifiers, theater
    // modifiers and morale, and where it leaves no trace: the faction found
    // and the maximum cohesion read quietly (which also rules out the
    // modifier reads that log under FullDebug: those of the model's family
    // are the only ones made, the experience level is known). What it read
    // of the element, unit and stack is compared before a kept worth is
    // given; the rest is not written by the steps of the recalculation the
    // scope spans (ability flags, special orders, chain of command, command
    // points), and a recalculation inside them ends the keeping.
    // An element alike to the last one kept but for its hits, cohesion and
    // ammunition takes the terms of that worth and sums its own from them.
    TCombatValueScope* keeping = TCombatValueScope::Keeping();
    const TCombatValueScope::TTerms* alikeTerms = nullptr;
    TCombatValueScope::TInputs inputs;
    if (keeping) {
        inputs = TCombatValueScope::InputsOf(*this);
        const TGroup* group = inputs.Group;
        if (!group || group->GroupAbilityFlags[CohesionAbilityKind] || group->GroupAbilityFlags[HomeCohesionAbilityKind])
            keeping = nullptr;
        else if (const double* kept = keeping->Find(inputs))
            return *kept;
        else if (const TCombatValueScope::TKept* alike = keeping->FindAlike(inputs, *this)) {
            // Kept for this element too, as working it out would keep it.
            const double worth = alike->Worth;
            if (const TCombatValueScope::TTerms* terms = keeping->LastTerms())
                keeping->Keep(inputs, worth, *terms, true);
            else
                keeping->Keep(inputs, worth, alike->MaxCohesion);
            return worth;
        } else
            alikeTerms = keeping->FindAlikeTerms(inputs, *this);
    }
    return Guarded("TSubUnit.GetCombatValue", *this, 0.0, [&] {
        const TModel& model = Model();
        if (model.Family == SupplyFamily || IsPureLeader() || model.Hits == 0) return 0.0;
        // The terms read the element's faction, looked up once here.
        TFaction* faction = GetFaction();
        const uint64_t logged = UProfiler::EntriesMade();
        TCombatValueScope::TTerms terms;
        std::optional<int32_t> maxCohesion;
        // The maximum cohesion's reads of the unit, taken over by the test
        // of its trace below (only the range is read in between).
        TCohesionReads cohesionReads;
        double t = 0;
        if (alikeTerms) {
            // The sums below as they are made when the terms are read.
            terms = *alikeTerms;
            maxCohesion = terms.MaxCohesion;
            t = terms.Initiative / 8.0 + TQOf(terms, GetCohesion(), terms.MaxCohesion, faction, model.Family) / 4.0 +
                terms.Range / 4.0 + terms.Protection / 6.0 + model.Hits / 20.0;
        } else {
            const auto read = [](int32_t& term, int32_t value) { return term = value; };
            terms.Protection = ScaledByFamily(model.Protection, 39, faction, model.Family);
            const double protection = terms.Protection;
            terms.Rating = (GetAssault(true, faction) + GetAssault(false, faction)) / 15.0 +
                           GetOffFire(MediumRange, faction) / 8.0 + GetDefFire(MediumRange, faction) / 8.0 +
                           protection / 2.0 + model.Hits / 10.0;
            t = read(terms.Initiative, GetInitiative(MediumRange, faction)) / 8.0 +
                GetTQ(maxCohesion, faction, terms, &cohesionReads) / 4.0 +
                read(terms.Range, GetRange(MediumRange, faction)) / 4.0 + protection / 6.0 +
                model.Hits / 20.0;
        }
        const double r = terms.Rating;
        // Whether the maximum cohesion the troop quality read left no trace,
        // asked only where the answer is used (the same for alike terms).
        const bool quiet = (USettings::rulCohesion || keeping) && maxCohesion &&
                           (alikeTerms || MaxCohesionLeavesNoTrace(faction, &cohesionReads));
        if (USettings::rulCohesion) {
            // The maximum the troop quality read is the one the percent reads
            // (nothing it depends on has changed since): it is read again only
            // where reading it leaves a trace. Pure leaders were left above.
            const int32_t percent =
                quiet ? USubUnitValues::CohesionPercentOf(GetCohesion(), *maxCohesion) : GetCohesionPercent(false);
            t = t * percent / 100.0;
        }
        double v = r * t + 2.0 * CountCombatAbilities(Abilities);
        v = v * (Hits + 0.5) / model.Hits;
        // Only a naval element's ammunition counts. Another's store is read
        // only where reading it may log (FullDebug, the faction-wide family).
        const bool naval = GetKind() == 2;
        if (naval || FacModReadMayLog(model.Family)) {
            const int32_t store = GetAmmoStore();
            if (naval && store > 0 && GetAmmoUsage() > 0)
                v = (100.0 - double(store - Ammo) / store * 10.0 * NavalAmmoFactor) * v / 100.0;
        }
        // Kept as the element now reads: a lazily fixed experience level is
        // then read, not worked out, as it would be by the next call.
        if (keeping && quiet && faction) {
            // Of what the inputs read, working the worth out writes only the
            // experience level (fixed lazily).
            terms.MaxCohesion = *maxCohesion;
            inputs.ExpLevel = FExpLevel;
            keeping->Keep(inputs, v, terms, UProfiler::EntriesMade() == logged);
        }
        return v;
    });
}

int32_t TSubUnit::GetLeaderValue() {
    return Guarded("TSubUnit.GetLeaderValue", *this, 0, [&] {
        // The three ratings test the home area and look the faction up
        // alike: both are read once where the home-area test logs nothing
        // (the unit type is in range, the area is none or one of the areas).
        const TModel& model = Model();
        const TAreas* areas = UArea::Areas;
        const int32_t area = HomeAreaLookupIsQuiet(model) ? HomeAreaOf(model) : -2;
        int32_t ratings = 0;
        if (area == -1 || (area >= 0 && (!areas || area < areas->Count()))) {
            TRatingReads reads;
            reads.Faction = GetFaction();
            reads.Outside = IsOutsideHomeArea(model, reads.Faction);
            ratings = StrategicRating(&reads) + OffensiveRating(&reads) + DefensiveRating(&reads);
        } else {
            ratings = GetStrategic() + GetOffensive() + GetDefensive();
        }
        return NearestEven(ratings * USettings::cbtLeaderBonus / 2.5 + 100) +
               USettings::cbtLeaderBonus * CountCombatAbilities(Abilities);
    });
}
