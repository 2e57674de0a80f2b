// The people of a region as one faction's record sees them: how close their
// main people and religion stand to the faction, how much of the population
// and which part of each class counts for it, how fast the population grows,
// whether militancy threatens, how its entrenchments wear away, and the
// region's training, transport and structure counts.
#include "world/URegion.h"

#include "affairs/UColonialModule.h"
#include "core/URound.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>

namespace {

// The faction attribute that tells how quickly militancy turns into a threat.
constexpr int32_t MilitancyAttribute = 30;
// Friendly control a region needs for its transport network.
constexpr int32_t TransportControl = 25;
// A training level that never allows training.
constexpr int32_t NoTraining = 99;
// Faction modifiers of the growth rate by religion (87..89) and people
// (90..92) relation 0, 1 and 2, read for the whole faction.
constexpr int32_t ReligionGrowthModifier = 87;
constexpr int32_t EthnicGrowthModifier = 90;
constexpr int32_t WholeFaction = -1;

// Percent of each class (serviles to aristocrats) that follows the region's
// controller; the rest is split by control.
constexpr std::array<int32_t, 6> ClassWeights = {90, 100, 90, 90, 0, 25};

const TRegionCmns* Commons() {
    const TGameSim* world = UGameSim::GameSim;
    return world ? world->RegionCmns() : nullptr;
}

// The class's share of the population in percent (class 1 serviles .. 6
// aristocrats).
int32_t ClassShare(TRegionCmn& common, int32_t cls) {
    switch (cls) {
    case 1: return common.GetServilesShare();
    case 2: return common.GetPeasantsShare();
    case 3: return common.GetWorkersShare();
    case 4: return common.GetMiddleClassShare();
    case 5: return common.GetUpperClassShare();
    default: return common.GetAristocratsShare();
    }
}

int32_t DecayPercent(int32_t weather) {
    switch (weather) {
    case 0: return USettings::trePctDecayClear;
    case 1: return USettings::trePctDecayMud;
    case 2: return USettings::trePctDecaySnow;
    case 3: return USettings::trePctDecayFrozen;
    case 4: return USettings::trePctDecayBlizzard;
    default: return 0;
    }
}

int32_t Decayed(int32_t points, int32_t percent) {
    return std::max(0, points - URound::NearestEven(double(percent) * points / 100.0));
}

// Class cls (1 serviles .. 6 aristocrats) that counts for the record's
// faction: its weighted part when the faction controls the region, plus the
// faction's control share of the rest.
int32_t PopClass(const TRegion& record, int32_t cls) {
    TRegionCmn* common = record.GetCmn();
    const TRegionCmns* commons = Commons();
    if (!common) return 0;
    // Whole numbers multiplied before the one division, so that halves are exact.
    const double population = common->GetPopulation();
    const int32_t share = ClassShare(*common, cls);
    const int32_t weight = ClassWeights[size_t(cls - 1)];
    int32_t people = 0;
    if (commons && commons->GetController(record.UID) == record.GetFaction())
        people = URound::NearestEven(population * share * weight / 10000.0);
    return people +
           URound::NearestEven(population * record.GetControl() * share * (100 - weight) / 1000000.0);
}

int32_t StructuresOfKind(const TStructures& structures, int32_t kind) {
    int32_t count = 0;
    for (int32_t i = 0; i < structures.Count(); ++i) {
        const TStrucDef* def = structures.Get(i)->GetDef();
        if (def && def->Kind == kind) ++count;
    }
    return count;
}

} // namespace

// ---- Peoples and religions ----

int32_t TRegion::GetEthnicRelation() const {
    TFaction* faction = GetFaction();
    const TRegionCmns* commons = Commons();
    if (!faction || !commons) return 2;
    const int32_t ethnic = commons->GetMainEthnic(UID);
    if (ethnic == faction->GetStateEthnic()) return 0;
    if (faction->NationalEthnics.Count() == 0) faction->CollectNationalEthnics();
    return faction->NationalEthnics.Contains(ethnic, false) ? 1 : 2;
}

int32_t TRegion::GetReligionRelation() const {
    TFaction* faction = GetFaction();
    const TRegionCmns* commons = Commons();
    if (!faction || !commons) return 2;
    const int32_t religion = commons->GetMainReligion(UID, -1);
    if (religion == faction->GetCapitalMainGroup()) return 0;
    if (faction->MainReligions.Count() == 0) faction->CalcMainReligions();
    return faction->MainReligions.Contains(religion, false) ? 1 : 2;
}

int32_t TRegion::GetColonialValue() const {
    const TGameSim* world = UGameSim::GameSim;
    const TColonialModule* module = world ? world->ColonialModule() : nullptr;
    if (!module || UID < 0 || size_t(UID) >= module->ColonialValues.size()) return 0;
    return module->ColonialValues[size_t(UID)];
}

// ---- Population ----

int32_t TRegion::GetOwnedPop() const {
    TRegionCmn* common = GetCmn();
    const TRegionCmns* commons = Commons();
    if (!common || !commons || commons->GetController(UID) != GetFaction()) return 0;
    return common->GetWeightedPopulation();
}

int32_t TRegion::GetControlledRuralPop() const {
    TRegionCmn* common = GetCmn();
    if (!common) return 0;
    return URound::NearestEven(double(common->GetPopulationRest()) * FControl / 100.0);
}

int32_t TRegion::GetTaxablePop() const { return GetOwnedPop() + GetControlledRuralPop(); }

int32_t TRegion::GetPopClass1() const { return PopClass(*this, 1); }
int32_t TRegion::GetPopClass2() const { return PopClass(*this, 2); }
int32_t TRegion::GetPopClass3() const { return PopClass(*this, 3); }
int32_t TRegion::GetPopClass4() const { return PopClass(*this, 4); }
int32_t TRegion::GetPopClass5() const { return PopClass(*this, 5); }
int32_t TRegion::GetPopClass6() const { return PopClass(*this, 6); }

double TRegion::GetPopGrowthRate() const {
    TRegionCmn* common = GetCmn();
    const TFaction* faction = GetFaction();
    if (!common) return 0.0;
    const auto below100 = [](int32_t value, int32_t per10) { return (100.0 - value) * per10 / 10.0; };
    double x = USettings::popGR_BasePerc + below100(GetCurrentLoyalty(), USettings::popGR_LoyaltyModPer10) +
               below100(common->Education, USettings::popGR_EducationModPer10) +
               below100(common->Contentment, USettings::popGR_ContentmentModPer10) +
               below100(common->GetDevelopment(), USettings::popGR_DevelopmentModPer10);
    if (common->Forage == 1) x += USettings::popGR_PillageMod;
    if (faction) {
        x += faction->FM_GetFacModValue(ReligionGrowthModifier + GetReligionRelation(), WholeFaction);
        x += faction->FM_GetFacModValue(EthnicGrowthModifier + GetEthnicRelation(), WholeFaction);
    }
    return x / 100.0;
}

bool TRegion::IsMilitancyThreat() const {
    const TRegionCmn* common = GetCmn();
    const TFaction* faction = GetFaction();
    if (!common) return false;
    const int32_t attribute = faction ? faction->GetAttributes().GetAttribute(MilitancyAttribute) : -1;
    const int32_t militancy = common->Militancy;
    return (attribute == 3 && militancy > 0) || (attribute == 2 && militancy >= 10) || militancy >= 30;
}

// ---- Entrenchments, training, transport and structures ----

void TRegion::DecayEntrenchments() {
    const TGameSim* world = UGameSim::GameSim;
    const TWeather* weather = world ? world->Weather() : nullptr;
    const int32_t kind = weather ? weather->GetWeather(UID) : -1;
    if (kind < 0) return;
    const int32_t percent = DecayPercent(kind);
    SetEntrenchPtsStruct(Decayed(FEntrenchPtsStruct, percent));
    SetEntrenchPts(Decayed(FEntrenchPts, percent));
}

bool TRegion::HasTransportNetwork() const {
    const TRegionCmn* common = GetCmn();
    if (!common || (common->TransportLvl != 3 && common->TransportLvl != 4)) return false;
    return GetFriendlyControl() >= TransportControl;
}

bool TRegion::CanTrainKind(int32_t kind) const {
    const TFaction* faction = GetFaction();
    if (faction && faction->IsTribal()) return true;
    if (!HasStructures()) return false;
    if (GetCityScape() && !CanSupplyCity()) return false;
    for (int32_t i = 0; i < FStructures.Count(); ++i) {
        const TStructure* structure = FStructures.Get(i);
        const TStrucDef* def = structure->GetDef();
        if (def && def->RecovKind == kind && def->RplMinLevel != NoTraining && structure->Level >= def->RplMinLevel)
            return true;
    }
    return false;
}

int32_t TRegion::CountForts() const { return StructuresOfKind(FStructures, skFort); }
int32_t TRegion::CountCities() const { return StructuresOfKind(FStructures, skCity); }
int32_t TRegion::CountDepots() const { return StructuresOfKind(FStructures, skDepot); }
