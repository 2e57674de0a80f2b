/*
 * Builds the elements of a unit from a record or a saved text block, writes them back, and works
 * out the values that depend on their surroundings: abilities, cohesion limit, experience level,
 * home area, strategic rating and stores. An element stores UIDs and raw counters; its model and
 * faction are looked up by UID when asked for, and the stack and unit supply region, posture and
 * modifiers. Most derived values start from the model and are then adjusted by the faction, so
 * both have to be set first. The experience level is kept in FExpLevel until the model or the
 * experience changes, and ability levels are built on it.
 */
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using ZUProcUtils::IntToString;

using USubUnitValues::RoundPercent;

namespace {

const std::string BlockStart = "{SubUnit}";
const std::string BlockEnd = "{/SubUnit}";
const char* const Prefix = "SubUnit (UID, Name):";
// The number of integer lines in a block. Serialize and UnSerialize must list the same fields in
// the same order, or values read back land in the wrong fields.
constexpr size_t IntegerFields = 25;

// v scaled by a faction-modifier percentage: round(v / 100 x (modifier + 100)).
int32_t ScaledByFM(int32_t value, int32_t modifier) {
    // With the default rounding mode an exact half goes to the even number: 50 with a modifier of
    // 25 is 62.5 and gives 62. A modifier below -100 turns a positive value negative, so callers
    // that need a floor set it themselves.
    return int32_t(std::nearbyint(double(value) / 100.0 * (modifier + 100)));
}

int32_t ModelCount() {
    return UModels::Models ? UModels::Models->Count() : 0;
}

// Null before a game or its factions exist, so callers have to test the result.
TFaction* FactionOf(int32_t uid) {
    TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
    return factions ? factions->GetFactionByUID(uid, false) : nullptr;
}

} // namespace

void USubUnit::InitSubUnitStruc(TSubUnitStruc& rec) {
    rec = TSubUnitStruc{};
}

// ---- Creation ----------------------------------------------------------------------------------

TSubUnit::TSubUnit() {
    InitFields();
}

TSubUnit::~TSubUnit() = default;

void TSubUnit::InitFields() {
    // -1 means not worked out yet; GetExperienceLevel then calculates the level on its next call.
    FExpLevel = -1;
    // Made on the first terrain bonus asked for: most elements read from a
    // file are never moved before they are freed again.
    TerrainBonusCache.clear();
    Abilities.Clear();
    Kind21Params.Clear();
    StrategicAdj = OffensiveAdj = DefensiveAdj = 0;
}

// Returns null, after logging, when the UID, the model or the faction is missing. The model and
// faction are set first because the limits for hits, cohesion and stores and the rate of
// experience are all derived from them.
std::unique_ptr<TSubUnit> TSubUnit::Create(TUnit* owner, const TSubUnitStruc& rec) {
    const char* const label = "TSubUnit.Create";
    std::unique_ptr<TSubUnit> su(new TSubUnit());
    su->UID = UGlobProc::MakeGameUID(rec.UID, false);
    if (su->UID < 0) {
        UProfiler::WriteLog({label, "Initialization failure on SubUnit creation, UID data"}, 3);
        return nullptr;
    }
    su->SetModelUID(rec.ModelUID);
    if (!su->GetModelDirect()) {
        UProfiler::WriteLog({label, "Initialization failure on SubUnit creation, Model data"}, 3);
        return nullptr;
    }
    // Set only once the model is known to exist. From here on SetModelUID refuses to turn a leader
    // into a non leader or the reverse.
    su->FHasModel = true;
    su->FFactionUID = rec.FactionUID;
    if (su->FFactionUID == -1) {
        UProfiler::WriteLog({label, "Initialization failure on SubUnit creation, FactionUID data"}, 3);
        return nullptr;
    }
    // -1 in the record asks for full hits; any other value is a percentage of the maximum. One
    // that rounds down to 0 still leaves 1 hit, so no element starts out dead. Cohesion follows
    // the same rule.
    su->SetHits(rec.StartHitsPerc == -1 ? su->MaxHits()
                                        : std::max(1, RoundPercent(su->MaxHits(), rec.StartHitsPerc)));
    su->SetCohesion(rec.StartCohPerc == -1 ? su->MaxCohesion()
                                           : std::max(1, RoundPercent(su->MaxCohesion(), rec.StartCohPerc)));
    su->SetExperience(rec.Experience);
    // "_genName": the owner's faction picks a name of the model for the
    // naming area of the unit's type; without an owner the element shows
    // its model's name.
    if (rec.Name != "_genName")
        su->Name = rec.Name;
    else if (const TFaction* faction = owner ? owner->GetFaction() : nullptr) {
        const TUnitDef* def = owner->GetUnitDef();
        // AltArea stands in when the type's Area is -1; without a type the key is -1.
        const int32_t key = !def ? -1 : def->Area != -1 ? def->Area : def->AltArea;
        faction->PickElementName(*su->GetModelDirect(), key, su->Name);
    }
    // For the three stores -1 means full, while 0 is taken literally and gives an empty store.
    su->Supply = rec.Supply == -1 ? su->GetSupplyStore() : rec.Supply;
    su->Ammo = rec.Ammo == -1 ? su->GetAmmoStore() : rec.Ammo;
    su->Power = rec.Power == -1 ? su->GetPowerStore() : rec.Power;
    su->UnsuppliedTurns = rec.UnsuppliedTurns;
    su->FUnitUID = rec.UnitUID;
    su->SeniorityOffset = rec.SeniorityOffset;
    su->DeathChanceOffset = rec.DeathChanceOffset;
    su->Promotable = rec.Promotable;
    su->AirMissions = rec.AirMissions;
    // The element knows its unit by UID only at this point: the owner passed in served to pick the
    // name and is not linked here.
    su->FUnit = nullptr;
    // Leaders created by the scripted events draw random ratings.
    if (USubUnit::RandomLeaderSwitch) su->RandomizeLeader();
    return su;
}

std::unique_ptr<TSubUnit> TSubUnit::CreateFromText(TLineView lines, int32_t factionUID,
                                                   int32_t unitUID) {
    std::unique_ptr<TSubUnit> su(new TSubUnit());
    // A block that fails to read frees the half-filled element with the pointer, so the caller
    // gets a complete element or null.
    if (!su->UnSerialize(lines, factionUID, unitUID)) return nullptr;
    return su;
}

// ---- The block ---------------------------------------------------------------------------------

bool TSubUnit::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TSubUnit.Serialize", Prefix, UID, Name, "Uninialized container data"}, 3);
        return false;
    }
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TSubUnit::Serialize(TLineWriter& out) const {
    out.Line(BlockStart);
    out.IntegerLines({UID, ModelUID, Hits, Experience, Raising, Supply, Ammo, Power, UnsuppliedTurns, Cohesion,
                      StrategicBonus, OffensiveBonus, DefensiveBonus, SeniorityOffset, POLOffset, Promotable,
                      StrategicAdj, OffensiveAdj, DefensiveAdj, DeathChanceOffset, Promotions, UpgradeMark,
                      AirMissions, SpawnCount, SpawnerUID});
    out.TextOrNull(Name);
    out.Line(BlockEnd);
}

bool TSubUnit::UnSerialize(TLineView lines, int32_t factionUID, int32_t unitUID) {
    const char* const label = "TSubUnit.UnSerialize";
    const auto named = [&]() -> TLogValues { return {Prefix, UID, Name}; };
    // The tags are checked before any field is touched, so a block that fails this test leaves the
    // element as it was.
    if (!UGlobProc::CheckBlock(label, named, lines, BlockStart, BlockEnd)) return false;
    const TLineView& block = *lines;
    return UProfiler::GuardedCall(label, [&] {
        const std::array<int32_t*, IntegerFields> fields = {
            &UID,           &ModelUID,       &Hits,           &Experience,      &Raising,
            &Supply,        &Ammo,           &Power,          &UnsuppliedTurns, &Cohesion,
            &StrategicBonus, &OffensiveBonus, &DefensiveBonus, &SeniorityOffset, &POLOffset,
            &Promotable,    &StrategicAdj,   &OffensiveAdj,   &DefensiveAdj,    &DeathChanceOffset,
            &Promotions,    &UpgradeMark,    &AirMissions,    &SpawnCount,      &SpawnerUID};
        // The end tag is no integer, so the integers stop on the block's last
        // line at the latest and every line read lies inside the block.
        size_t line = 1 + URecordFields::ReadIntegerLines(block, 1, fields);
        // The name follows the last integer; only a tag line, not a name that
        // merely holds a brace, stands for a missing name.
        URecordFields::ReadTextLine(block[line], Name);
        UGlobProc::MakeGameUID(UID, false);
        // The model UID was read straight into its field, past the leader checks of SetModelUID;
        // from now on they apply.
        FHasModel = true;
        // The faction must be set and the old level dropped before BuildAbilities: ability levels
        // grow with the experience level, and that depends on the faction's progress modifiers.
        FFactionUID = factionUID;
        FUnitUID = unitUID;
        FExpLevel = -1;
        BuildAbilities();
    });
}

// ---- Abilities ---------------------------------------------------------------------------------

void TSubUnit::BuildAbilities() {
    // Both lists are emptied before the model is looked up, so an element without a valid model
    // ends up with no abilities instead of those of an earlier model.
    Abilities.Clear();
    Kind21Params.Clear();
    const TModel* model = GetModel();
    if (!model) return;
    Abilities.Reserve(model->Abilities.Count());
    for (int32_t i = 0; i < model->Abilities.Count(); ++i) {
        // Filled before it is taken in: while its levels are worked out, the
        // list holds the entries before it only.
        TAbiSubU item;
        item.CopyFrom(*model->Abilities.Get(i));
        if (item.Def) item.Name = item.Def->Name;
        item.UseCount = 0;
        item.EffLevel = GetAbilityLevel(item);
        item.EffMaxUse = GetAbilityMaxUse(item);
        Abilities.Add(std::move(item));
    }
    for (int32_t i = 0; i < Abilities.Count(); ++i) {
        const TAbiDef* def = Abilities.Get(i)->Def;
        // Gathers the parameters of all kind 21 abilities into one list. A -1 ends an ability's
        // parameters: one that starts with 4, 9, -1 adds 4 and 9 and nothing after them.
        if (!def || def->Kind != 21) continue;
        for (int32_t p = 0; p < TAbiDef::ParamCount && def->Params[size_t(p)] != -1; ++p)
            Kind21Params.AddValue(def->Params[size_t(p)]);
    }
}

// One level is gained for each ProgRate levels of experience, rounded down: level 1 with a rate of
// 3 at experience level 7 gives 1 + 7 / 3 = 3. A rate of 0 means no growth and must be tested
// first, as it would divide by zero.
int32_t TSubUnit::GetAbilityLevel(const TAbiSubU& ability) {
    if (ability.ProgRate == 0) return ability.Level;
    return ability.Level + GetExperienceLevel() / ability.ProgRate;
}

int32_t TSubUnit::GetAbilityMaxUse(const TAbiSubU& ability) {
    // A MaxUse of 0 stays 0 whatever the experience, so growth never turns it into a positive
    // limit.
    if (ability.ProgRate == 0 || ability.MaxUse == 0) return ability.MaxUse;
    return ability.MaxUse + GetExperienceLevel() / ability.ProgRate;
}

namespace {

// Hands each of the element's abilities of the kind and appliance that counts
// now to take, in list order, after setting its effective level and use limit
// (an ability of no level is set too, but not handed over).
template <typename F> void ForEachAbility(TSubUnit& element, int32_t appliance, int32_t kind, F&& take) {
    const TUnit* unit = element.GetUnit();
    for (int32_t i = 0; i < element.Abilities.Count(); ++i) {
        TAbiSubU* ability = element.Abilities.Get(i);
        const TAbiDef* def = ability->Def;
        if (!def || def->Kind != kind || def->GetAppliance() != appliance) continue;
        // Worked out afresh from the base level on each walk, so the home-area adjustment below
        // does not pile up from one call to the next.
        ability->EffLevel = element.GetAbilityLevel(*ability);
        // Abilities of kind 4 and those of appliance 2 or more keep their level away from home.
        if (kind != 4 && appliance < 2 && element.IsOutsideHomeArea()) ability->EffLevel += USettings::areaOutsideHomeAbi;
        ability->EffMaxUse = element.GetAbilityMaxUse(*ability);
        if (ability->EffLevel <= 0) continue;
        // An effectivity of 1 counts only while the unit is activated, -1 only while it is not.
        // Other values, and elements without a unit, pass without this test.
        const int32_t effectivity = def->Params[size_t(TAbiDef::EffectivitySlot)];
        bool allowed = true;
        if (unit && effectivity == 1) allowed = unit->Activated == 1;
        else if (unit && effectivity == -1) allowed = unit->Activated == 0;
        if (allowed) take(ability);
    }
}

} // namespace

// The pointers lead into the element's own ability list, so they must not be used after
// BuildAbilities has refilled it. The levels seen through them are rewritten by the next walk over
// the same kind and appliance.
void TSubUnit::GetAbilities(int32_t appliance, int32_t kind, bool clear, std::vector<TAbiSubU*>* list) {
    if (!list) {
        UProfiler::WriteLog({"TSubUnit.GetAbilities", "List is not initialized"}, 2);
        return;
    }
    if (clear) list->clear();
    ForEachAbility(*this, appliance, kind, [list](TAbiSubU* ability) { list->push_back(ability); });
}

TAbiSubU* TSubUnit::GetBestAbility(int32_t appliance, int32_t kind) {
    // The first of the highest level, found without a list.
    TAbiSubU* best = nullptr;
    ForEachAbility(*this, appliance, kind, [&best](TAbiSubU* ability) {
        if (!best || ability->EffLevel > best->EffLevel) best = ability;
    });
    return best;
}

// ---- Model -------------------------------------------------------------------------------------

TModel* TSubUnit::GetModelDirect() const {
    if (ModelUID < 0 || ModelUID >= ModelCount()) return nullptr;
    return UModels::Models->Item(ModelUID);
}

const TModel& TSubUnit::EmptyModel() {
    // One shared blank model, made on the first call and kept until the program ends, so
    // references to it stay valid.
    static const TModel empty;
    return empty;
}

void TSubUnit::SetModelUID(int32_t modelUID) {
    if (modelUID == ModelUID) return;
    // A new element holds no model yet, whatever model 0 is: it takes any.
    if (FHasModel) {
        const TModel* current = GetModelDirect();
        const TModel* next = modelUID >= 0 && modelUID < ModelCount() ? UModels::Models->Item(modelUID) : nullptr;
        const bool nextIsLeader = next && next->IsLeader();
        // A UID out of range counts as no leader, so a leader cannot lose its model this way
        // either.
        if (current && current->IsLeader() && !nextIsLeader) {
            UProfiler::WriteLog({"TSubUnit.SetModelUID", ModelUID, modelUID,
                                 "Conversion of a leader into a non leader is for now prohibited. If this is not an "
                                 "error, contact the Team to lift the restriction."},
                                2);
            return;
        }
        // Model 0 is exempt in this direction only: an element holding a non-leader model 0 may
        // become a leader, but a leader holding model 0 is still stopped by the test above.
        if (ModelUID != 0 && current && !current->IsLeader() && nextIsLeader) {
            UProfiler::WriteLog({"TSubUnit.SetModelUID", ModelUID, modelUID,
                                 "Conversion of a non leader into a leader is for now prohibited. If this is not an "
                                 "error, contact the Team to lift the restriction."},
                                2);
            return;
        }
    }
    ModelUID = modelUID;
    // The progress rate comes from the model, so the kept level no longer holds. The abilities
    // remain those of the old model until BuildAbilities runs, which ChangeModelType and
    // DoTechUpgradeUntilNotObsolete see to.
    FExpLevel = -1;
}

void TSubUnit::ChangeModelType(int32_t modelUID, bool rename) {
    if (modelUID < 0 || modelUID >= ModelCount()) {
        UProfiler::WriteLog({"TSubUnit.ChangeModelType", "Erroneous model type when altering SubUnit", UID, Name,
                             "parameter:", modelUID},
                            2);
        return;
    }
    // The change can be refused for a leader. The name and abilities are then taken from the model
    // the element still has.
    SetModelUID(modelUID);
    if (rename) Name = Model().Name;
    BuildAbilities();
}

void TSubUnit::DoTechUpgradeUntilNotObsolete(bool rename) {
    if (!GetFaction()) {
        UProfiler::WriteLog(
            {"TSubUnit.DoTechUpgradeUntilNotObsolete", "No parent faction when altering SubUnit", UID, Name}, 2);
        return;
    }
    // Takes one step along the model's own upgrade link, then asks the faction for its current
    // model. The second question uses the model reached by the first step, so the two cannot be
    // swapped.
    if (Model().TechUpg != -1) SetModelUID(Model().TechUpg);
    if (const TModel* current = GetFaction()->GetCurrentModel(&Model()); current && current->UID != ModelUID)
        SetModelUID(current->UID);
    if (rename) Name = Model().Name;
    BuildAbilities();
}

// ---- Identity and links ------------------------------------------------------------------------

TFaction* TSubUnit::GetFaction() const {
    return FactionOf(FFactionUID);
}

int32_t TSubUnit::GetSubSpace() const {
    const TUnit* unit = GetUnit();
    return unit ? unit->SubSpace : -1;
}

const std::string& TSubUnit::GetName() {
    // The model's name is stored, not just returned, so it stays with the element even if the
    // model changes later without a rename.
    if (Name.empty()) Name = Model().Name;
    return Name;
}

std::string TSubUnit::GetNationTag() const {
    const std::string& tag = Model().NationTag;
    // "CMN" is the one tag that gives way to the faction's own; it is kept when the faction or its
    // definition is missing.
    if (tag != "CMN") return tag;
    const TFaction* faction = GetFaction();
    return faction && faction->GetFactionDef() ? faction->GetFactionTag() : tag;
}

std::string TSubUnit::GetTitle() const {
    const TModel& model = Model();
    const TFaction* faction = GetFaction();
    const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
    // Only a promoted leader takes a rank title from its faction. With LeaderRank 1 and one
    // promotion the rank is 2 and gives LeaderRank2; ranks above 3 share LeaderRank3.
    if (!IsLeader() || Promotions < 1 || !def) return model.Title;
    const int32_t rank = GetLeaderRank();
    if (rank <= 0) return std::string();
    if (rank == 1) return def->LeaderRank1;
    if (rank == 2) return def->LeaderRank2;
    return def->LeaderRank3;
}

std::string TSubUnit::GetAttributes() const {
    return Model().Attributes;
}

bool TSubUnit::HasAttribute(const std::string& text) const {
    return Model().HasAttribute(text);
}

// Reads a value out of the model's attributes, ignoring case. With "Fast|Dig 3", "dig" gives 3,
// "fast" gives 1 and a name not listed gives 0. The first entry of that name decides.
int32_t TSubUnit::GetAttributeValue(const std::string& name) const {
    const std::string wanted = ZUProcUtils::UpperAsciiText(name);
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(GetAttributes(), entries, '|', true);
    for (const std::string& entry : entries) {
        if (ZUProcUtils::UpperAsciiText(ZUProcUtils::GetField(entry, 1, ' ', 1)) != wanted) continue;
        // A name alone counts 1; a value that is no number counts 0.
        if (ZUProcUtils::CountFields(ZUProcUtils::Trim(entry), ' ') <= 1) return 1;
        return ZUProcUtils::SafeStrToInt(ZUProcUtils::GetField(entry, 2, ' ', 1), true, 0);
    }
    return 0;
}

void TSubUnit::SetHits(int32_t n) {
    Hits = std::max(0, n);
}

int32_t TSubUnit::GetCohesion() const {
    // The faction's battle cohesion modifier comes with the faction modifiers.
    return std::max(0, Cohesion);
}

void TSubUnit::SetCohesion(int32_t n) {
    // A leader ignores the value passed in and is put at full cohesion.
    Cohesion = IsLeader() ? MaxCohesion() : std::max(0, n);
}

// ---- Condition ---------------------------------------------------------------------------------

int32_t TSubUnit::MaxHits() const {
    const TFaction* faction = GetFaction();
    if (!faction) return Model().Hits;
    return ScaledByFM(Model().Hits, faction->FM_GetFacModValue(19, Model().Family));
}

int32_t TSubUnit::MaxCohesion() {
    return MaxCohesion(std::nullopt);
}

// An empty optional means the faction has not been looked up; one that holds null means the caller
// looked and found none.
int32_t TSubUnit::MaxCohesion(std::optional<TFaction*> elementFaction) {
    return MaxCohesion(elementFaction, nullptr);
}

// The steps run on one running total that mixes added points with percentages, so changing their
// order changes the result.
int32_t TSubUnit::MaxCohesion(std::optional<TFaction*> elementFaction, TCohesionReads* reads) {
    if (!USettings::rulCohesion) return 1;
    const TModel& model = Model();
    int32_t v = model.Cohesion;
    TGroup* group = GetGroup();
    // The stack's faction is the element's unless it was given another.
    const bool ownStack = group && FFactionUID == group->FactionUID;
    TFaction* faction = !group                        ? nullptr
                        : ownStack && elementFaction ? *elementFaction
                                                     : FactionOf(group->FactionUID);
    TUnit* unit = GetUnit();
    // Without a stack, its faction or a unit, the model's plain cohesion is the answer and none of
    // the adjustments apply.
    if (!faction || !unit) return v;
    v += GetCICModOf(faction, group->StartSubSpace, USubUnitValues::SlotByDomain(*this, 0, 1, 2));
    // Cohesion abilities add points, then scale by their percentage.
    std::vector<TAbiSubU*> list;
    const auto addCohesion = [&] {
        // List order matters, as a percentage scales all that came before it. From 50, an ability
        // of +10 and 50 percent followed by one of +10 gives 60, 30, 40; the other way round gives
        // 60, 70, 35.
        for (const TAbiSubU* ability : list) {
            if (!ability->Def) continue;
            v += ability->Def->Params[0];
            if (ability->Def->Params[1] > 0) v = RoundPercent(v, ability->Def->Params[1]);
        }
    };
    if (group->GroupAbilityFlags[17]) {
        group->GetAllAbilities(17, list, this);
        addCohesion();
    }
    // The unit's abilities are walked once for the caller's reads: a unit
    // without any of the kind finds none by region.
    const bool unitAbility = reads && reads->UnitCohesionAbility != -1 ? reads->UnitCohesionAbility == 1
                                                                       : unit->HoldsUnitAbility(17);
    // Kept for the next element asked: -1 is unknown, 0 none, 1 some. The answer belongs to this
    // unit, so the same reads must not be used for elements of another one.
    if (reads) reads->UnitCohesionAbility = unitAbility ? 1 : 0;
    // The list may still hold the stack's abilities from above. Clearing it when the unit has none
    // keeps them from being added twice.
    if (unitAbility)
        unit->GetRegionAbilities(17, list, this);
    else
        list.clear();
    addCohesion();
    // The home-area tests of IsInHomeArea and IsOutsideHomeArea, made in the
    // same order with the same area lookups. The element's home area is
    // looked up once when the lookup is quiet (its model names the area, or
    // the unit's type is in the list of unit types); otherwise every test
    // looks it up again, as each logs the type out of range.
    const bool quietArea = HomeAreaLookupIsQuiet(model);
    const int32_t quietHomeArea = quietArea ? HomeAreaOf(model) : -1;
    const auto homeArea = [&] { return quietArea ? quietHomeArea : GetHomeArea(); };
    const auto inHomeArea = [&](int32_t region) {
        const int32_t area = homeArea();
        return area != -1 && UArea::Areas && UArea::Areas->RegionInList(area, region);
    };
    if (group->GroupAbilityFlags[6] && inHomeArea(group->StartSubSpace)) {
        group->GetAllAbilities(6, list, this);
        for (const TAbiSubU* ability : list)
            if (ability->Def) v += ability->Def->Params[3];
    }
    // Integer division drops the fraction: 55 at 90 percent gives 49. The area and faction steps
    // below come later and are not scaled by morale.
    if (USettings::rulNationalMorale >= 0) v = v * TCombatValueScope::MoraleProdPercOf(*faction) / 100;
    bool outside = false; // IsOutsideHomeArea
    if (homeArea() != -1) {
        const TFaction* own = ownStack ? faction : elementFaction ? *elementFaction : GetFaction();
        // The penalty looks at the unit's own region, while the bonus below looks at the region
        // the stack started from. When both would apply, the penalty wins; an element without a
        // home area gets neither.
        outside = own && !own->IsLoading && !inHomeArea(unit->SubSpace);
    }
    if (outside)
        v -= 5 * USettings::areaOutsideHomeTQ;
    else if (inHomeArea(group->StartSubSpace))
        v += USettings::cohLocalAreaBonus;
    const int32_t family = model.Family;
    const bool holding = group->Posture == 1 || group->Posture == 2;
    // Points come before the percentage: 60 with +10 points and +10 percent gives 77, where the
    // reverse order would give 76. Postures 1 and 2 use their own pair of modifiers.
    v += faction->FM_GetFacModValue(holding ? 16 : 15, family);
    v = ScaledByFM(v, faction->FM_GetFacModValue(holding ? 18 : 17, family));
    // The experience share is added last, so no modifier scales it, and the result is at least 1.
    return std::max(1, v + RoundPercent(GetExperienceLevel(), USettings::expGainPtsCoh));
}

int32_t TSubUnit::GetHomeArea() const {
    return HomeAreaOf(Model());
}

int32_t TSubUnit::HomeAreaOf(const TModel& model) const {
    // An area named by the model takes precedence over that of the unit's type; -1 means the
    // element has no home area.
    if (model.HomeArea != -1) return model.HomeArea;
    const TUnit* unit = GetUnit();
    const TUnitDef* def = unit ? unit->GetUnitDef() : nullptr;
    return def ? def->HomeArea : -1;
}

bool TSubUnit::HomeAreaLookupIsQuiet(const TModel& model) const {
    const TUnit* unit = GetUnit();
    const TListUnitDefs* unitDefs = UUnitDef::ListUnitDefs;
    return model.HomeArea != -1 || !unit || !unitDefs || unit->UnitType < unitDefs->Count();
}

bool TSubUnit::IsInHomeArea(int32_t region) const {
    const int32_t area = GetHomeArea();
    return area != -1 && UArea::Areas && UArea::Areas->RegionInList(area, region);
}

bool TSubUnit::IsOutsideArea(int32_t region) const {
    // Also true for an element without a home area, which is why IsOutsideHomeArea rules that case
    // out before asking.
    return !IsInHomeArea(region);
}

bool TSubUnit::IsOutsideHomeArea(const TModel& model, const TFaction* faction) const {
    // A unit type out of the list's range logs at each look-up: the test is
    // then made as IsOutsideHomeArea makes it.
    if (!HomeAreaLookupIsQuiet(model)) return IsOutsideHomeArea();
    const int32_t area = HomeAreaOf(model);
    if (area == -1) return false;
    const TUnit* unit = GetUnit();
    return faction && !faction->IsLoading && unit && !(UArea::Areas && UArea::Areas->RegionInList(area, unit->SubSpace));
}

bool TSubUnit::IsOutsideHomeArea() const {
    if (GetHomeArea() == -1) return false;
    const TFaction* faction = GetFaction();
    const TUnit* unit = GetUnit();
    return faction && !faction->IsLoading && unit && IsOutsideArea(unit->SubSpace);
}

bool TSubUnit::SurvivesZeroHits() const {
    return Model().SurvivesZeroHits;
}

// ---- Experience and leaders --------------------------------------------------------------------

int32_t TSubUnit::GetProgRate() const {
    const int32_t rate = Model().ProgRate;
    const TFaction* faction = GetFaction();
    if (!faction || !GetGroup()) return rate;
    const int32_t family = Model().Family;
    const int32_t theater = USubUnitValues::SlotByDomain(*this, 26, 27, 28);
    // The theater percentage is rounded first, then points are added and the sum scaled. A rate of
    // 20 with a theater modifier of 10 becomes 22, +3 points make 25, and modifier 66 at 20 gives
    // 30.
    const int32_t withTheater = int32_t(std::nearbyint(double(rate) * (GetCICMod(theater) + 100) / 100.0));
    const double scaled = double(faction->FM_GetFacModValue(66, family) + 100) *
                          (withTheater + faction->FM_GetFacModValue(65, family)) / 100.0;
    return std::max(0, int32_t(std::nearbyint(scaled)));
}

int32_t TSubUnit::GetExperienceLevel() {
    return FExpLevel == -1 ? CalcExperienceLevel() : FExpLevel;
}

int32_t TSubUnit::CalcExperienceLevel() {
    int32_t level = 0;
    const int64_t rate = GetProgRate();
    if (rate >= 1) {
        int64_t rest = Experience;
        // Level n costs n times the rate on top of the levels before it. With a rate of 10, a
        // coefficient of 100 and 35 experience, levels 1 and 2 take 10 and 20, and the 5 left do
        // not pay the 30 for level 3. A rate below 1 stays at level 0.
        while (level < USettings::expMaxLevel && rest >= rate * (level + 1) * USettings::expProgCoeff / 100) {
            ++level;
            rest -= rate * level * USettings::expProgCoeff / 100;
        }
    }
    FExpLevel = std::min(level, USettings::expMaxLevel);
    return FExpLevel;
}

int32_t TSubUnit::GetExperienceForNextLevel() {
    const int64_t rate = GetProgRate();
    const int32_t level = GetExperienceLevel();
    if (level == USettings::expMaxLevel || rate < 1) return 10000;
    int64_t total = 0;
    // Gives the total experience needed from zero, not what is still missing: at level 2 with a
    // rate of 10 and a coefficient of 100 it is 10 + 20 + 30 = 60. Each term is cut to a whole
    // number as in CalcExperienceLevel, so both agree on the threshold.
    for (int32_t i = 1; i <= level + 1; ++i) total += i * rate * USettings::expProgCoeff / 100;
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

void TSubUnit::SetExperience(int32_t n) {
    // An element that cannot progress keeps its experience unchanged.
    if (GetProgRate() < 1 || n == Experience) return;
    Experience = std::max(0, n);
    // The level is refreshed at once, but effective levels already stored in the abilities wait
    // for the next walk or BuildAbilities.
    CalcExperienceLevel();
}

int32_t TSubUnit::GetLeaderRank() const {
    return Model().LeaderRank + Promotions;
}

bool TSubUnit::IsLandLeader() const {
    return Model().LandLeader;
}

bool TSubUnit::IsNavalLeader() const {
    return Model().NavalLeader;
}

bool TSubUnit::IsLeaderForDomain(int32_t domain) const {
    return (IsLandLeader() && domain == 0) || (IsNavalLeader() && domain == 2);
}

int32_t TSubUnit::GetStrategic() {
    return StrategicRating(nullptr);
}

int32_t TSubUnit::StrategicRating(const TRatingReads* known) {
    // The cap of 7 covers only the model's rating and its adjustment; the AI, bonus and command
    // steps below can lift the result above it.
    int32_t r = std::min(7, Model().Strategic + StrategicAdj);
    const TFaction* faction = known ? known->Faction : GetFaction();
    const int32_t aiLevel = faction ? faction->AILevel : 0;
    if (aiLevel == 3) r += 1;
    if (aiLevel == 4) r += 2;
    r += StrategicBonus;
    if (known ? known->Outside : IsOutsideHomeArea()) r += USettings::areaOutsideHomeStr;
    // An element in no stack stops here, without the formation, command, order and faction steps.
    if (!GetGroup()) return r;
    const TUnit* unit = GetUnit();
    if (unit && unit->PrivFormation != 1 && unit->FormationLevel >= 1 && unit->FormationLevel <= 3) r -= 2;
    // A leader for both land and sea uses the land modifier.
    r += GetCICMod(IsLandLeader() ? 29 : 30, faction);
    if (unit && unit->LeaderOrderRegion != -1) r -= 2;
    if (faction) r = ScaledByFM(r, faction->FM_GetFacModValue(67, Model().Family));
    // High experience adds a point only to ratings below 6: at level 5 a 5 becomes 6, while a 6
    // stays.
    if (r < 6 && GetExperienceLevel() > 4) return std::max(0, r + 1);
    return std::max(0, r);
}

// ---- Stores ------------------------------------------------------------------------------------
// With a faction a store is scaled by its faction modifier and never below 0.

namespace {

int32_t StoreOf(const TFaction* faction, int32_t store, int32_t modifier, int32_t family) {
    if (!faction) return store;
    // A store of 40 with a modifier of -25 gives 30; modifiers of -100 or lower leave nothing.
    return std::max(0, ScaledByFM(store, faction->FM_GetFacModValue(modifier, family)));
}

} // namespace

int32_t TSubUnit::GetSupplyStore() const {
    return StoreOf(GetFaction(), Model().SupplyStore, 75, Model().Family);
}

int32_t TSubUnit::GetAmmoStore() const {
    return StoreOf(GetFaction(), Model().AmmoStore, 76, Model().Family);
}

int32_t TSubUnit::GetPowerStore() const {
    return StoreOf(GetFaction(), Model().PowerStore, 77, Model().Family);
}
