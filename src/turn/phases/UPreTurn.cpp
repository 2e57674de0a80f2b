// The pre-turn sequence: the order files read into the order factions, the
// turn prepared, the pre-turn rows run in their order, then the days
// prepared.
#include "turn/UHost.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "factions/UEcoModule.h"
#include "affairs/UGameEvent.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr size_t OrderTurnLine = 16;
// The rows of the supply pass, skipped while speed hosting.
constexpr size_t FirstSupplyRow = 27, LastSupplyRow = 31;

// A row whose phase is a method of the host without arguments.
THost::TPhaseRow Row(const char* trace, bool (THost::*phase)(), const char* abortName = "") {
    return {trace, [phase](THost& host) { return (host.*phase)(); }, abortName};
}

// Stays set while order files are read: their UIDs pass unchanged.
struct TUIDFreeze {
    TUIDFreeze() { UGlobProc::GameUIDFrozen = true; }
    ~TUIDFreeze() { UGlobProc::GameUIDFrozen = false; }
};

} // namespace

std::vector<THost::TPhaseRow> THost::DefaultPreTurnRows() {
    return {
        Row("CheckStructures", &THost::CheckStructures),
        Row("CheckRegions", &THost::CheckRegions),
        Row("CheckGroups", &THost::CheckGroups),
        Row("CheckUnits", &THost::CheckUnits),
        Row("UpdatesBeforeGameLogic", &THost::UpdatesBeforeGameLogic),
        Row("CheckDiplomacy", &THost::CheckDiplomacy),
        Row("GiveCasusBelli", &THost::GiveCasusBelli),
        Row("CheckTrainingAndUpgrades", &THost::CheckTrainingAndUpgrades, "PreHostProcess: CheckTraining"),
        Row("CheckLeaderPromotion", &THost::CheckLeaderPromotion),
        Row("CheckSpecOrders", &THost::CheckSpecOrders),
        Row("CheckActivation", &THost::CheckActivation),
        Row("CheckSiege", &THost::CheckSiege),
        Row("CheckCityDynamic", &THost::CheckCityDynamic),
        Row("CheckPopulationDynamic", &THost::CheckPopulationDynamic),
        Row("CheckPopMilitantism", &THost::CheckPopMilitantism),
        Row("CheckPopContentment", &THost::CheckPopContentment),
        Row("CheckPopContentmentEffects", &THost::CheckPopContentmentEffects),
        Row("CheckPopEducation", &THost::CheckPopEducation),
        Row("CheckPopEthnicsAndReligions", &THost::CheckPopEthnicsAndReligions),
        Row("CheckDevelopmentLevel", &THost::CheckDevelopmentLevel),
        Row("CheckResourcesDiscovery", &THost::CheckResourcesDiscovery),
        Row("CheckRegionalDecisions", &THost::CheckRegionalDecisions),
        Row("CheckAdvancedRevolts", &THost::CheckAdvancedRevolts),
        Row("CheckTribalReinforcements", &THost::CheckTribalReinforcements),
        Row("CheckStructureScriptsAndSimpleProd", &THost::CheckStructureScriptsAndSimpleProd),
        Row("CheckIntrinsicProduction", &THost::CheckIntrinsicProduction),
        Row("CheckMapAleas", &THost::CheckMapAleas),
        Row("RenewSimpleSupply", &THost::RenewSimpleSupply),
        Row("CheckAdvSupplyProduction", &THost::CheckSupplyProduction),
        {"MakeAdvSupplyDistribution",
         [](THost& host) { return host.MakeSupplyDistribution(host.GameSim ? host.GameSim->CurrentTurn + 1 : 1); },
         ""},
        Row("CheckSupplyDecay", &THost::CheckSupplyDecay),
        Row("CheckAdvResupplyUnits", &THost::CheckAdvResupplyUnits),
        Row("CheckGameActorsTransaction", &THost::CheckGameActorsTransaction),
        Row("CheckUnitsSupply", &THost::CheckUnitsSupply),
        Row("CheckHarshnessDamage", &THost::CheckHarshnessDamage),
        Row("Simple_RecoverHits", &THost::SimpleRecoverHits, "PreHostProcess: Simple RecoverHits"),
        Row("Advanced_RecoverHits", &THost::AdvancedRecoverHits, "PreHostProcess: Advanced RecoverHits"),
        Row("ApplyHardenedAttrition", &THost::ApplyHardenedAttrition, "PreHostProcess: Apply Hardened Attrition"),
        Row("CheckReplacements", &THost::CheckReplacements),
        Row("CheckPermanentAutoGarrisons", &THost::CheckPermAutoGarrisons, "PreHostProcess: CheckPermAutoGarrisons"),
        Row("GetUnitsFromAllies", &THost::GetUnitsFromAllies),
        Row("GrantGHQStackBonus", &THost::GrantGHQStackBonus),
        Row("PayPoliticalCost", &THost::PayPoliticalCost),
        Row("CheckOMBIncome", &THost::CheckOMBIncome),
        Row("CheckStructureUpkeepAndProductions", &THost::CheckStructureProductions),
        Row("CheckResourcesTransactions", &THost::CheckResourcesTransactions),
        Row("CalcUpkeepCosts", &THost::CalcUpkeepCosts),
        Row("CheckNational_Colonial_Markets", &THost::CheckNational_Colonial_Markets),
        Row("CheckTransportFees", &THost::CheckTransportFees),
        Row("CheckOthersTaxes", &THost::CheckOthersTaxes),
        Row("CheckEngagementPtsGain", &THost::CheckEngagementPtsGain),
        Row("CheckColonialChanges", &THost::CheckColonialChanges),
    };
}

void THost::ReadOrderFiles() {
    TGameSim& world = *GameSim;
    TFactions& factions = *world.Factions();
    const std::string folder = [&] {
        const std::string path = UPlatFiles::NormalizePath(world.GameFileName);
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }();
    std::vector<std::string> lines;
    // The tag lines of an order file, found while it is split.
    TTagLines tags;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        const std::string file = folder + GetOrdersFileName(world.GameFileName, faction->GetFactionFileID());
        TUIDFreeze freeze;
        lines.clear();
        TFaction* order = OrderFactions->Get(OrderFactions->Add(TFaction::CreateForLoad(OrderFactions.get(), -1)));
        order->OrdersMode = true;
        bool indexed = false;
        if (UPlatFiles::FileExists(file)) {
            LoadGameFile(file, lines, &tags);
            indexed = !lines.empty() && tags.Base() == lines.data();
            // Orders given for another turn are dropped.
            if (lines.size() <= OrderTurnLine)
                throw std::out_of_range("Order file " + file + " ends before its turn line");
            if (ZUProcUtils::SafeStrToInt(lines[OrderTurnLine], true, 0) != world.CurrentTurn) lines.clear();
        }
        ProcessMessages();
        if (lines.empty()) {
            // The faction's current state stands for its orders.
            indexed = false;
            TurnFileFactionUID = faction->UID;
            faction->Serialize(&lines);
        }
        order->UnSerialize(indexed ? TLineView(lines.data(), lines.size(), &tags) : TLineView(&lines));
        faction->AILevel = order->AILevel;
    }
}

bool THost::PreHostProcess() {
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    UProfiler::FlushLog(0);
    LastRepaintTick = UPlatSystem::TickCount();
    TraceData("PreHostProcess", 0);
    OrderFactions->Clear();
    world.PushCursor(TGameSim::crHourGlass);
    HostedTurn = world.CurrentTurn;

    // A fault while the orders are read ends the turn cleanly (the caller
    // aborts it) instead of leaving it half started.
    if (!UProfiler::GuardedCall("THost.PreHostProcess", [this] { ReadOrderFiles(); }, 2)) {
        world.PopCursor(false);
        return false;
    }

    Day = -1;
    if (TRegionCmns* commons = world.RegionCmns()) commons->ClearSupplyMarks();
    // The players' messages of the turn start empty.
    if (!UGameSim::BackgroundHosting)
        for (int32_t i = 0; i < world.Factions()->Count(); ++i) world.Factions()->Get(i)->GetGameEvents().Clear();
    ProcessMessages();
    ApplyConsoleRequests();

    // Sea regions of the trade areas' maritime trade; the list only grows.
    if (TEcoModule* eco = world.EcoModule())
        for (int32_t a = 0; a < eco->Count(); ++a) {
            const TIntList& mtb = eco->Get(a)->MTBRegions;
            for (int32_t r = 0; r < mtb.Count(); ++r)
                if (!NavalPoolRegions.Contains(mtb.GetValue(r), false)) NavalPoolRegions.AddValue(mtb.GetValue(r));
        }

    // A forced turn becomes the current one; the hosted turn keeps the
    // turn before it.
    if (ConsoleForcedTurn != 0) {
        world.CurrentTurn = ConsoleForcedTurn;
        ConsoleForcedTurn = 0;
    }

    TraceData("PreHostProcess", 1);
    SetBusyCount(BusyCount + 1);
    struct TSequenceEnd {
        THost& Host;
        TGameSim& World;
        ~TSequenceEnd() {
            World.PopCursor(false);
            Host.SetBusyCount(Host.BusyCount - 1);
        }
    } sequenceEnd{*this, world};

    for (size_t r = 0; r < PreTurnRows.size(); ++r) {
        if (r == FirstSupplyRow) {
            world.PushCursor(TGameSim::crHourGlass);
            world.SetProcessingTip("", "", true);
            world.ShowStatusText("", 0, 0);
            Repaint(-1);
        }
        const bool skipped = SpeedHostingLevel != 0 && r >= FirstSupplyRow && r <= LastSupplyRow;
        if (!skipped) {
            const TPhaseRow& row = PreTurnRows[r];
            TraceData(row.TraceName, 0);
            if (!row.Run(*this)) {
                if (r >= FirstSupplyRow && r <= LastSupplyRow) world.PopCursor(false);
                AbortProcess(row.AbortName.empty() ? "PreHostProcess: " + row.TraceName : row.AbortName);
                return false;
            }
        }
        if (r == LastSupplyRow) world.PopCursor(false);
    }

    TraceData("PreHostProcess", 2);
    // Combined units without a leader fall apart into the units they were made of.
    for (int32_t i = 0; i < world.Factions()->Count(); ++i) world.Factions()->Get(i)->DissolveLeaderlessMerges();
    // The day of air reconnaissance: 2 to the days per turn - 1.
    AirReconDay = UGlobProc::Dice(UGlobProc::DaysPerTurn - 2) + 1;
    ProcessMessages();
    TraceData("PreHostProcess", 3);
    Day = 0;
    return true;
}
