// What a faction's region yields to it: money, war supplies, conscripts and
// victory points, the supply, ammunition and power of its structures, and
// the tests that decide whether a region counts for the faction's economy.
#include "world/URegion.h"

#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <array>
#include <cmath>

namespace {

// Loyalty is used as a percentage after this offset: loyalty 50 counts 100.
constexpr int32_t LoyaltyOffset = 50;
// An ECC region needs a counted city of this level or a harbour of this one.
constexpr int32_t ECCCityLevel = 3;
constexpr int32_t ECCHarborLevel = 1;
// Above this relationship a faction's structures count for another's
// economy under the relation-based diplomacy.
constexpr int32_t ECCRelationship = 24;
// The conscript ability of a commander: kind 6, its bonus in Param0, the
// city level it needs (0 none) in Param1.
constexpr int32_t ConscriptAbilityKind = 6;
constexpr int32_t LeaderAppliance = 3;

// The faction's kind scales what its regions yield: kind 1 to 75 percent,
// kind 3 to 150, kind 4 to 200; other kinds as they are.
int32_t KindPercent(int32_t kind) {
    switch (kind) {
    case 1: return 75;
    case 3: return 150;
    case 4: return 200;
    default: return 100;
    }
}

int32_t RoundByKind(double value, int32_t kind) {
    return URound::NearestEven(value * KindPercent(kind) / 100.0);
}

} // namespace

bool TRegion::IsObjective() const {
    const TFaction* faction = GetFaction();
    return faction && faction->IsObjectiveRgn(UID);
}

namespace {

// The record can yield anything: it holds structures, the region is in play
// and the record's faction controls it.
bool CanProduce(const TRegion& record, const TRegionCmn* common) {
    if (!record.HasStructures() || !common || common->BlockState == 2) return false;
    return common->Owner != nullptr && common->Owner == record.GetFaction();
}

} // namespace

void TRegion::GetAssetsProduction(bool turnPeriod, TAssetRec& rec) {
    rec = TAssetRec{};
    TRegionCmn* common = GetCmn();
    if (!CanProduce(*this, common)) return;
    TGameSim* game = UGameSim::GameSim;
    if (turnPeriod && USettings::aseTurnIndexProd != -1 && game &&
        ULocalize::GetTurnPeriodIndex(game->CurrentTurn) != USettings::aseTurnIndexProd)
        return;
    TFaction* faction = GetFaction();
    const double morale = USettings::rulMoraleUsedSplProd ? faction->GetMoraleProdPerc() : 100;
    const double harbourPercent = faction->GetBlockadeProdFactor();
    const double loyalty = GetLoyalty() + LoyaltyOffset;
    const double locked = USettings::aseProdCoefLocked / 100.0;
    const int32_t kind = faction->GetKind();
    const TStructure* harbour = GetHarbor();
    const bool objective = IsObjective();

    // Money and WSU lose to sieges and blockaded harbours, then to morale
    // and loyalty.
    auto scale = [&](double value) {
        if (Besieged) value *= locked;
        if (harbour && !HarborOperating) value *= locked;
        if (harbour) value = value * harbourPercent / 100.0;
        return value * morale / 100.0 * loyalty / 100.0;
    };
    double money = common->GetMoneyProd();
    if (objective) {
        float factor = float(faction->GetObjectiveValue(UID)) * float(USettings::aseCapCoeffMoney) / 100.0f;
        if (factor < 1.0f) factor = 1.0f;
        money *= double(factor);
    }
    rec[astMoney] = RoundByKind(scale(money), kind);
    rec[astWSU] = RoundByKind(scale(common->GetWSUProd()), kind);

    // Conscripts: the best recruiting commander of the faction here adds his
    // bonus, where his ability asks for a city, only from inside a city of
    // that level.
    double conscripts = common->GetConsProd();
    TRegionCmns* commons = common->Commons;
    if (TSubUnit* commander = commons ? commons->GetLeaderByAbiInRegion(faction->UID, UID, ConscriptAbilityKind)
                                      : nullptr) {
        const TAbiSubU* ability = commander->GetBestAbility(LeaderAppliance, ConscriptAbilityKind);
        if (!ability || !ability->Def) {
            UProfiler::WriteLog({"TRegion.GetAssetsProduction", "While checking leader value: erroneous logic",
                                 commander->GetName()},
                                2);
        } else if (const int32_t bonus = ability->Def->GetParam(0); bonus != 0) {
            const int32_t cityLevel = ability->Def->GetParam(1);
            if (cityLevel <= 0) {
                conscripts += bonus;
            } else {
                const TStructure* city = GetCity();
                const TGroup* stack = commander->GetGroup();
                if (city && city->Level >= cityLevel && stack && stack->InCity == 1) conscripts += bonus;
            }
        }
    }
    if (conscripts > 0) {
        if (Besieged) conscripts *= locked;
        rec[astConscripts] = RoundByKind(conscripts * morale / 100.0 * loyalty / 100.0, kind);
    }

    if (commons && commons->GetVPOwner(UID) == faction) {
        rec[astVP] = common->VP;
        if (objective) rec[astVP] += TRegionCmns::GetVPClass(faction->GetObjectiveValue(UID));
    }
}

void TRegion::GetCachedAssetsProduction(TAssetRec& rec) {
    if (AssetsProduction[0] == INT32_MIN) GetAssetsProduction(false, AssetsProduction);
    rec = AssetsProduction;
}

void TRegion::GetSupplyProduction(TAssetRec& rec) {
    rec = TAssetRec{};
    TRegionCmn* common = GetCmn();
    if (!CanProduce(*this, common)) return;
    TFaction* faction = GetFaction();
    const int32_t morale = USettings::rulMoraleUsedSplProd ? faction->GetMoraleProdPerc() : 100;
    const int32_t loyalty = GetLoyalty() + LoyaltyOffset;
    const TStructure* harbour = GetHarbor();
    const int32_t effect = !harbour || HarborOperating ? 100 : USettings::aseProdCoefLocked;
    const std::array<int32_t, 3> fields = {astSupply, astAmmo, astPower};
    const std::array<int32_t, 3> commonProd = {common->SupplyProd, common->AmmoProd, common->PowerProd};

    for (int32_t i = 0; i < FStructures.Count(); ++i) {
        TStructure* structure = FStructures.Get(i);
        if (USettings::rulEconomyMode == 2 && !structure->IsActive()) continue;
        const TStrucDef* def = structure->GetDef();
        if (!def) continue;
        const bool isHarbour = structure->IsHarbor();
        // A blockaded harbour yields nothing; a siege stops every other structure.
        if (isHarbour ? !HarborOperating : Besieged) continue;
        const std::array<int32_t, 3> production = {def->SupplyProd, def->AmmoProd, def->PowerProd};
        for (int32_t kind = 0; kind < 3; ++kind) {
            // Below its sending level a structure still yields where the
            // region's stock of the kind runs short.
            if (structure->Level < def->MinLevelSend && GetNetStock(kind) >= 0) continue;
            if (isHarbour)
                rec[fields[kind]] += production[kind] * structure->Level;
            else
                rec[fields[kind]] += URound::NearestEven(double(effect) * structure->Level * production[kind] / 100.0);
        }
        if (!isHarbour && structure->IsCity())
            for (int32_t kind = 0; kind < 3; ++kind) rec[fields[kind]] += URound::NearestEven(double(effect) * commonProd[kind] / 100.0);
    }

    const bool sendingHarbour = harbour && harbour->GetDef() && harbour->Level >= harbour->GetDef()->MinLevelSend;
    const int32_t harbourPercent = faction->GetBlockadeProdFactor();
    const int32_t kindPercent = KindPercent(faction->GetKind());
    for (const int32_t field : fields) {
        int32_t amount = rec[field];
        if (sendingHarbour) amount = amount * harbourPercent / 100;
        amount = URound::NearestEven(double(morale) * amount / 100.0 * loyalty / 100.0);
        rec[field] = URound::NearestEven(double(amount) * kindPercent / 100.0);
    }
}

bool TRegion::IsECCRegion(bool besiegedExcludes) const {
    const TRegionCmn* common = GetCmn();
    if (!common || common->Structures.Count() == 0) return false;
    if (besiegedExcludes && Besieged) return false;
    TFaction* faction = GetFaction();
    if (!faction) return false;
    if (faction->GetCapitalRgn(false, false) == this) return true;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* structure = common->Structures.Get(i);
        const TFaction* owner = structure->Faction;
        if (!owner) continue;
        // Whose structures count for the faction's economy.
        bool counted = owner == faction || owner->GetKind() == 2 || owner->GetKind() == 3;
        if (!counted) {
            if (USettings::rulDiplomacyMode == 1)
                counted = owner->GetRelationship(faction, false) > ECCRelationship;
            else if (USettings::rulDiplomacyMode >= 2)
                counted = faction->HasInvestmentRightIn(owner) || owner->HasInvestmentRightIn(faction);
        }
        if (!counted) continue;
        if (structure->IsECC() || (structure->IsCity() && structure->Level >= ECCCityLevel) ||
            (structure->IsHarbor() && structure->Level >= ECCHarborLevel))
            return true;
    }
    return false;
}

bool TRegion::IsECCOrNearECC(bool besiegedExcludes) {
    if (IsECCRegion(besiegedExcludes)) return true;
    BuildNeighbourList(true);
    for (const TRegion* neighbour : Neighbours)
        if (neighbour->IsECCRegion(besiegedExcludes)) return true;
    return false;
}

TRegion* TRegion::GetBestECCNeighbour(bool besiegedExcludes) {
    BuildNeighbourList(true);
    TRegion* best = nullptr;
    int32_t bestLevel = 0;
    for (TRegion* neighbour : Neighbours) {
        const TRegionCmn* common = neighbour->GetCmn();
        if (!common || common->TransportLvl <= bestLevel) continue;
        if (!neighbour->IsECCRegion(besiegedExcludes)) continue;
        best = neighbour;
        bestLevel = common->TransportLvl;
    }
    return best;
}

int32_t TRegion::GetStructuresYield(int32_t kind) const {
    int32_t total = 0;
    for (int32_t i = 0; i < FStructures.Count(); ++i) total += FStructures.Get(i)->GetBuildWeight(kind);
    return total;
}

int32_t TRegion::GetTransportCoeff() const {
    const TFaction* faction = GetFaction();
    const TRegionCmn* common = GetCmn();
    return faction && common ? faction->GetTransportProdCoeff(common->TransportLvl) : 0;
}

// ---- Region commons --------------------------------------------------------------------------

int32_t TRegionCmns::GetVPClass(int32_t vp) {
    if (vp == 0) return 0;
    if (vp <= 2) return 1;
    if (vp <= 5) return 2;
    return 3;
}

void TRegionCmns::AddProductionsToStocks() {
    if (USettings::rulSupply < 2) return;
    TAssetRec production;
    for (int32_t r = 0; r < Count(); ++r) {
        TRegionCmn* common = Get(r);
        TFaction* owner = GetStructureOwner(r);
        if (!owner) continue;
        TRegion* record = owner->GetRegions().Fetch(r, false);
        if (!record) continue;
        record->GetSupplyProduction(production);
        common->SetSupplyStock(common->GetSupplyStock() + production[astSupply]);
        common->SetAmmoStock(common->GetAmmoStock() + production[astAmmo]);
        common->SetPowerStock(common->GetPowerStock() + production[astPower]);
    }
}
