// The production and upkeep phases of the pre-turn sequence: the scripts
// of the structures with the simple economy's regional production, the
// intrinsic production of the advanced economy, and the upkeep of the
// factions' units with the losses of an upkeep that cannot be paid.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UUpkeepPhases {

// History series: net change of a stock over the structure phase (plus the
// merchandise UID), money of the simple production, money of the upkeep.
constexpr int32_t StockChangeHistory = 800;
constexpr int32_t SimpleProductionHistory = 1103;
constexpr int32_t UpkeepHistory = 1102;

// A zero amount leaves no entry, and a faction without a history is passed over. RecordStocks
// writes twice to the same series and turn and counts on the two amounts adding up.
void AddHistory(TFaction& faction, int32_t dataUID, int32_t turn, int32_t amount) {
    if (faction.History && amount != 0) faction.History->SetOverTurnsData(dataUID, turn, amount);
}

// Every stock of every faction into its series 800 + merchandise, with the
// sign given: taken off before the structure phase and added after it, the
// series holds the phase's net change.
void RecordStocks(TFactions& factions, int32_t turn, int32_t sign) {
    // With 30 in stock before the phase and 45 after it, the two calls write -30 and 45, which
    // leaves 15. A merchandise missing from the list writes nothing, so a stock that first appears
    // during the phase counts whole as a gain.
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        const TDoubleList& stocks = faction.GetResources();
        for (int32_t i = 0; i < stocks.GetCount(); ++i)
            AddHistory(faction, StockChangeHistory + stocks.Keys.GetValue(i), turn, sign * stocks.Values.GetValue(i));
    }
}

// Adds to the stock of an asset the module carries.
void ChangeAsset(TFaction& faction, int32_t asset, int64_t amount) {
    // Translates the asset into the UID of its merchandise; -1 marks an asset that has none.
    const int32_t merc = UMerchandise::AssetMercIndex[size_t(asset)];
    // Callers pass 64 bits because they multiply by the turns in a row; the amount is held to the
    // 32-bit range before the cast.
    if (merc != -1 && amount != 0)
        faction.ChangeResource(merc, int32_t(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
}

// The share of the units hit (randomly rounded percent) and the loss per
// element of a shortfall against an upkeep.
void ShortfallPenalty(int32_t missing, int32_t upkeep, int32_t& share, int32_t& loss) {
    // With 30 missing of an upkeep of 120 the share is 25. An upkeep below 1 gives 0 and avoids a
    // division by zero.
    share = upkeep < 1 ? 0 : UGlobProc::RandomRound(double(missing) / double(upkeep) * 100.0);
    // A tenth of the shortfall, capped by the setting. In the default rounding mode halves go to
    // the even number, so 25 missing gives 2 and 35 gives 4.
    loss = std::min(int32_t(std::nearbyint(missing / 10.0)), USettings::milMilitaryUnitUpkeepMaxAttrition);
}

// Compares the stocks with the upkeep due, penalises the units for what is missing, then charges
// the stocks. The comparison has to come first, since the charge changes the stocks it reads.
void PayUpkeep(TFaction& faction, int32_t turnsWorth, int32_t turn) {
    int32_t money = 0, goods = 0, conscripts = 0, officers = 0;
    faction.CalcUnitUpkeep(money, goods, conscripts, officers);
    money *= turnsWorth;
    goods *= turnsWorth;
    conscripts *= turnsWorth;
    officers *= turnsWorth;
    const std::string name = faction.GetName();
    THost::Log({name, "UnitUpkeep:", money, "Money,", goods, "Goods,", conscripts, "Conscripts,", officers,
                "Officers"});
    // Each differential is 0 when the stock covers the cost and otherwise the missing amount as a
    // negative number: 70 held against 100 due gives -30.
    const int32_t dMoney = std::min(0, faction.GetMoney() - money);
    const int32_t dGoods = std::min(0, faction.GetMfg() - goods);
    const int32_t dConscripts = std::min(0, faction.GetConscripts() - conscripts);
    const int32_t dOfficers = std::min(0, faction.GetOfficers() - officers);
    if (dMoney < 0 || dGoods < 0 || dConscripts < 0 || dOfficers < 0) {
        THost::Log({name, "Differentials:", dMoney, "money,", dGoods, "goods,", dConscripts, "conscripts,",
                    dOfficers, "officers"});
        THost::Log({name, "Not enough resources to pay upkeep, creating penalty."});
        int32_t cohesionShare = 0, cohesionLoss = 0, hitShare = 0, hitLoss = 0;
        // Money and goods are pooled and strike cohesion. With 100 money and 50 goods due and only
        // 30 money missing, 30 of 150 gives a share of 20 and, if the cap allows, a loss of 3.
        ShortfallPenalty(-dMoney - dGoods, money + goods, cohesionShare, cohesionLoss);
        // Conscripts and officers form the second pool, which decides the hits independently of
        // the first.
        ShortfallPenalty(-dConscripts - dOfficers, conscripts + officers, hitShare, hitLoss);
        const int32_t affected = faction.ApplyUpkeepShortfall(cohesionLoss, hitLoss, cohesionShare, hitShare);
        faction.GetGameEvents().MakeTextEvent("strUnitsNotEnoughUpkeep", -1, 6, std::to_string(affected), "", "",
                                              "");
        THost::Log({name, "Total number of units affected:", affected});
    }
    using namespace UMerchandise;
    ChangeAsset(faction, mercMoney, -int64_t(money));
    ChangeAsset(faction, mercMfg, -int64_t(goods));
    ChangeAsset(faction, mercConscript, -int64_t(conscripts));
    ChangeAsset(faction, mercOfficer, -int64_t(officers));
    // Cost plus differential is the part the stock covered: 100 due with 30 missing reports 70.
    faction.GetGameEvents().MakeTextEvent("strUnitsUpkeepCost", -1, 3, std::to_string(money + dMoney),
                                          std::to_string(goods + dGoods), std::to_string(conscripts + dConscripts),
                                          std::to_string(officers + dOfficers));
    AddHistory(faction, UpkeepHistory, turn, -money);
}

} // namespace UUpkeepPhases

using namespace UUpkeepPhases;

bool THost::CheckStructureScriptsAndSimpleProd() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    TFactions& factions = *GameSim->Factions();
    const int32_t turn = GameSim->CurrentTurn;
    // Has to run before the first script, because the opening stocks are lost once scripts and
    // production change them.
    RecordStocks(factions, turn, -1);
    return PhaseFrame("CheckStructureScriptsAndSimpleProd", [this, &factions, turn] {
        TRegionCmns& commons = *GameSim->RegionCmns();
        const int32_t times = UGlobVar::NumTurnsInRow;
        for (int32_t j = 0; j < commons.Count(); ++j) {
            TRegionCmn* common = commons.Get(j);
            // A region without structures is left out of the simple production below as well as of
            // the scripts.
            if (!common || common->Structures.Count() == 0) continue;
            for (int32_t s = 0; s < common->Structures.Count(); ++s) {
                TStructure* structure = common->Structures.Get(s);
                const TStrucDef* def = structure->GetDef();
                if (!def || def->ScriptFileName.empty() || !structure->Faction) continue;
                TRegion* record = structure->Faction->GetRegions().Find(common->UID);
                structure->TriggerScript(def->ScriptFileName, def->ScriptName, record, structure->Faction, GameSim);
            }
            // Scripts run in every economy mode; the regional production that follows belongs to
            // mode 1 alone.
            if (USettings::rulEconomyMode != 1) continue;
            TFaction* owner = commons.GetStructureOwner(common->UID);
            TRegion* record = owner ? owner->GetRegions().Find(common->UID) : nullptr;
            if (!record) continue;
            TAssetRec production;
            record->GetAssetsProduction(true, production);
            const int64_t money = int64_t(times) * production[astMoney];
            ChangeAsset(*owner, UMerchandise::mercMoney, money);
            AddHistory(*owner, SimpleProductionHistory, turn, int32_t(money));
            // Only money has a series for the simple production; these two reach the history
            // through the net stock change written at the end.
            ChangeAsset(*owner, UMerchandise::mercWSU, int64_t(times) * production[astWSU]);
            ChangeAsset(*owner, UMerchandise::mercConscript, int64_t(times) * production[astConscripts]);
        }
        RecordStocks(factions, turn, 1);
    });
}

bool THost::CheckIntrinsicProduction() {
    if (USettings::rulEconomyMode != 2 || !GameSim) return true;
    return PhaseFrame("CheckIntrinsicProduction", [this] {
        TFactions& factions = *GameSim->Factions();
        TDoubleList production;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            faction.GetIntrinsicProds(production);
            if (production.GetCount() == 0) continue;
            // The list is added once for each turn in the row, where the simple production
            // multiplies instead.
            for (int32_t n = 0; n < UGlobVar::NumTurnsInRow; ++n) faction.AddResourcesList(production, nullptr);
        }
    });
}

bool THost::CalcUpkeepCosts() {
    const int32_t frequency = USettings::milMilitaryUnitUpkeepFrequency;
    // A frequency of 0 switches upkeep off and is tested before FrequencyIsRight, which therefore
    // never receives it. A skipped phase still returns true.
    if (!GameSim || GameSim->TutorialScenario || USettings::rulUnitMaintainance == 0 || frequency == 0 ||
        !FrequencyIsRight(frequency))
        return true;
    return PhaseFrame("CalcUpkeepCosts", [this, frequency] {
        TFactions& factions = *GameSim->Factions();
        const int32_t turnsWorth = ScaleByTurnsInRow(frequency);
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            // Tribal factions and those tagged REB pay nothing and so suffer no penalty either.
            if (faction.IsTribal() || faction.GetFactionTag() == "REB") continue;
            PayUpkeep(faction, turnsWorth, GameSim->CurrentTurn);
        }
    });
}
