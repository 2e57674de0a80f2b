// What the army costs and gives a faction each turn: the conscripts and
// officers its population yields and loses, the upkeep of its units in
// money, materials, conscripts and officers with the losses of an unpaid
// upkeep, the refuelling of its fleets and whether its political system
// holds elections.
#include "factions/UFaction.h"

#include "database/UFacAttribDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMap.h"

#include <algorithm>
#include <cmath>

namespace UFactionUpkeep {

// Faction modifier kinds.
constexpr int32_t ConscriptProdKind = 210, ConscriptDecayKind = 211, OfficerProdKind = 212, OfficerDecayKind = 213;
constexpr int32_t MoneyUpkeepKind = 214, MaterialUpkeepKind = 215, ConscriptUpkeepKind = 216,
                  OfficerUpkeepKind = 217;
// An entrenched stack pays at least this share of its upkeep, in percent.
constexpr int32_t LeastEntrenchedShare = 10;
// The attribute code of the political system.
constexpr int32_t PoliticalSystemCode = 30;

// The setting of the faction's war state: peace, limited war, full war.
int32_t ByWarState(const TFaction& faction, int32_t peace, int32_t limited, int32_t full) {
    // The order matters: full war is whatever is neither peace nor limited war.
    if (faction.IsAtPeace()) return peace;
    return faction.IsInLimitedWar() ? limited : full;
}

// The yield grows in proportion to morale and recruit base. With modifier 25, morale 80, base 50
// and a recruit base of 200000, the base part is 100, morale makes it 80 and the modifier 100.
int32_t ProductionOf(TFaction& faction, int32_t kind, int32_t base, int32_t recruitBase) {
    // Morale is held at 1 or more, so a faction at zero still yields one percent of the normal
    // figure.
    const double morale = std::max(1, faction.GetMorale());
    return int32_t(std::nearbyint((faction.FM_GetFacModValue(kind, -1) + 100) / 100.0 *
                                  (morale / 100.0 * (double(base) * recruitBase / 100000.0))));
}

// The percentage rises with the stock and falls with morale, so a large stock loses a larger share
// as well as a larger number. With modifier 0, morale 50, base 20 and stock 5000, it is 10 times
// 2, or 20 percent.
float DecayPercentOf(TFaction& faction, int32_t kind, int32_t base, int32_t stock) {
    // The floor of 1 also keeps the division by morale below from dividing by zero.
    const long double morale = std::max(1, faction.GetMorale());
    return float((faction.FM_GetFacModValue(kind, -1) + 100) / 100.0L *
                 (100.0L / morale * ((long double)base * stock / 10000.0L)));
}

// Rounds what remains and takes it from the stock, so loss and remainder add up exactly. A stock
// of 5000 at 20 percent keeps 4000 and loses 1000.
int32_t DecayOf(int32_t stock, float percent) {
    return stock - int32_t(std::nearbyint(stock * (1.0 - double(percent) / 100.0)));
}

} // namespace UFactionUpkeep

// With the maintenance rule off, production, decay and upkeep are all 0. Otherwise the war state
// picks the base figure, so the yield changes as soon as the faction enters or leaves a war.
int32_t TFaction::GetConscriptProduction() {
    if (USettings::rulUnitMaintainance == 0) return 0;
    using namespace USettings;
    const int32_t base = UFactionUpkeep::ByWarState(*this, milConscriptBasePeaceProduction,
                                                    milConscriptBaseLimitedWarProduction,
                                                    milConscriptBaseFullWarProduction);
    return UFactionUpkeep::ProductionOf(*this, UFactionUpkeep::ConscriptProdKind, base, GetRecruitBase());
}

// Drawn from the same recruit base as the conscripts, which is not reduced by what they take; just
// the base setting and the modifier kind differ.
int32_t TFaction::GetOfficerProduction() {
    if (USettings::rulUnitMaintainance == 0) return 0;
    using namespace USettings;
    const int32_t base = UFactionUpkeep::ByWarState(*this, milOfficerBasePeaceProduction,
                                                    milOfficerBaseLimitedWarProduction,
                                                    milOfficerBaseFullWarProduction);
    return UFactionUpkeep::ProductionOf(*this, UFactionUpkeep::OfficerProdKind, base, GetRecruitBase());
}

// The percentage is worked out from the present conscript stock, so it holds for that stock alone.
// GetConscriptDecay applies it to the same stock; after a change it has to be asked again.
float TFaction::GetConscriptDecayPercent() {
    if (USettings::rulUnitMaintainance == 0) return 0.0f;
    using namespace USettings;
    const int32_t base = UFactionUpkeep::ByWarState(*this, milConscriptBasePeaceDecay, milConscriptBaseLimitedWarDecay,
                                                    milConscriptBaseFullWarDecay);
    return UFactionUpkeep::DecayPercentOf(*this, UFactionUpkeep::ConscriptDecayKind, base, GetConscripts());
}

float TFaction::GetOfficerDecayPercent() {
    if (USettings::rulUnitMaintainance == 0) return 0.0f;
    using namespace USettings;
    const int32_t base = UFactionUpkeep::ByWarState(*this, milOfficerBasePeaceDecay, milOfficerBaseLimitedWarDecay,
                                                    milOfficerBaseFullWarDecay);
    return UFactionUpkeep::DecayPercentOf(*this, UFactionUpkeep::OfficerDecayKind, base, GetOfficers());
}

int32_t TFaction::GetConscriptDecay() {
    if (USettings::rulUnitMaintainance == 0) return 0;
    return UFactionUpkeep::DecayOf(GetConscripts(), GetConscriptDecayPercent());
}

// Takes the officers' percentage from the officer stock; conscripts and officers do not influence
// each other's decay.
int32_t TFaction::GetOfficerDecay() {
    if (USettings::rulUnitMaintainance == 0) return 0;
    return UFactionUpkeep::DecayOf(GetOfficers(), GetOfficerDecayPercent());
}

// Goes through each element of each unit of each stack and adds its model's cost, scaled by
// settings and modifiers, to four running sums. The outputs are zeroed before the rule is tested,
// so callers get zeros and not old values when maintenance is off.
void TFaction::CalcUnitUpkeep(int32_t& money, int32_t& materials, int32_t& conscripts, int32_t& officers) {
    money = materials = conscripts = officers = 0;
    if (USettings::rulUnitMaintainance == 0) return;
    using namespace UFactionUpkeep;
    const double percent = USettings::milPercUnitUpkeep;
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    TAssetRec cost;
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        // With a reduction of 20 per level, a stack at level 3 pays 40 percent. At level 5 the
        // formula gives 0 and the floor raises it to 10.
        const double share =
            std::max(LeastEntrenchedShare, 100 - group->EntrenchLevel * USettings::milTrenchReductionUpkeep) / 100.0;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TModel* model = unit->GetSubUnit(e)->GetModel();
                if (!model) continue;
                // The record is reset for each element so that no cost of the previous model can
                // carry over.
                cost = TAssetRec();
                GetModelCost(*model, cost);
                const double scale = share * model->UpkeepCoeff / 100.0;
                // The modifier is asked per model family, so two elements in one stack can pay at
                // different rates. With modifier -20, percent 10, amount 500 and scale 0.5, the
                // term is 0.08 times 500 times 0.5, or 20.
                auto term = [&](int32_t kind, int64_t amount) {
                    return float((FM_GetFacModValue(kind, model->Family) + 100) * percent / 10000.0 *
                                 double(amount) * scale);
                };
                sums[0] += term(MoneyUpkeepKind, int64_t(cost[astMoney]) + cost[astCapital]);
                // Seven goods are merged into one materials figure. Widening the first keeps the
                // addition in 64 bits.
                sums[1] += term(MaterialUpkeepKind, int64_t(cost[astSteel]) + cost[astWSU] + cost[astCoal] +
                                                        cost[astGoods] + cost[astMinerals] + cost[astRare] +
                                                        cost[astOil]);
                sums[2] += term(ConscriptUpkeepKind, cost[astConscripts]);
                sums[3] += term(OfficerUpkeepKind, cost[astOfficers]);
            }
        }
    }
    // The overall coefficient is applied to the finished sums and rounding happens just once for
    // each. Four elements of 0.3 thus cost 1, where rounding each alone would give 0.
    const double coeff = USettings::milMilitaryUnitUpkeepGobalCoeffH / 100.0;
    money = int32_t(std::nearbyint(double(sums[0]) * coeff));
    materials = int32_t(std::nearbyint(double(sums[1]) * coeff));
    conscripts = int32_t(std::nearbyint(double(sums[2]) * coeff));
    officers = int32_t(std::nearbyint(double(sums[3]) * coeff));
}

// The two shares are percentages of the unit list counted from its front, and the losses are
// points taken from each element there. The return value is the number of units the walk got to,
// including the one at which it stopped.
int32_t TFaction::ApplyUpkeepShortfall(int32_t cohesionLoss, int32_t hitLoss, int32_t cohesionShare,
                                       int32_t hitShare) {
    // The list must be filled before it is read below, and its order decides which units suffer:
    // those at the front are hit first.
    FillUnitsList(5, -1);
    THost::Log({GetName(), "Cohesion Coefficient ", cohesionShare, ", Magnitude", cohesionLoss});
    THost::Log({GetName(), "Hit Coefficient ", hitShare, ", Magnitude", hitLoss});
    const std::vector<TUnit*> units = GetUnitsList();
    const double count = double(units.size());
    int32_t reached = 0;
    for (size_t k = 0; k < units.size(); ++k) {
        // Of four units the positions are 25, 50, 75 and 100. With shares of 60 for cohesion and
        // 30 for hits, the first loses both, the second just cohesion, and the third ends the walk
        // with a result of 3.
        const double position = double(k + 1) / count * 100.0;
        TUnit* unit = units[k];
        for (int32_t e = 0; e < unit->Count(); ++e) {
            reached = int32_t(k + 1);
            if (position > cohesionShare && position > hitShare) return reached;
            TSubUnit* element = unit->GetSubUnit(e);
            // Both comparisons are strict, so a unit exactly at the share is spared. The floor of
            // 1 means that an unpaid upkeep weakens elements but does not wipe them out.
            if (cohesionShare > position && cohesionLoss > 0)
                element->SetCohesion(std::max(1, element->GetCohesion() - cohesionLoss));
            if (hitShare > position && hitLoss > 0) element->SetHits(std::max(1, element->Hits - hitLoss));
        }
    }
    return reached;
}

// Fills the naval stacks according to the region they started in, not where they are now.
void TFaction::RefuelFleets() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    const TMap* map = defs;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        // The region is checked here, before its definition is fetched by that number on the next
        // line.
        if (group->GetKind() != UGroup::NavalKind || !defs->IsRegion(group->StartSubSpace)) continue;
        const TRegionDef* def = map->Get(group->StartSubSpace);
        // Fleets are refilled on water or in a region marked for commerce; elsewhere they keep
        // what they have.
        if (!defs->IsWaterRegion(group->StartSubSpace) && !(def && def->IsCommerce)) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                const int32_t store = element->GetPowerStore();
                // Power is raised to the store but not lowered to it, and an element without a
                // store is left alone.
                if (store > 0 && element->Power < store) element->Power = store;
            }
        }
    }
}

// Which is 0 for the ruler and 1 for the cabinet; other values, a missing world or an unknown
// political system answer false.
bool TFaction::HasElectionOf(int32_t which) const {
    if (which != 0 && which != 1) return false;
    const TGameSim* world = GetWorld();
    const TFacAttribDefs* defs = world ? world->FacAttribDefs() : nullptr;
    if (!defs) return false;
    // The faction's level in the political system serves as the subtype under which the definition
    // is looked up.
    const int32_t level = GetAttributes().GetAttribute(UFactionUpkeep::PoliticalSystemCode);
    const TFacAttribDef* def = defs->GetByKindAndSubType(UFactionUpkeep::PoliticalSystemCode, level);
    if (!def) return false;
    return which == 0 ? def->ElectionRuler > 0 : def->ElectionCabinet > 0;
}
