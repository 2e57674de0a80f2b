// The pre-turn sequence: the order files read into the order factions, the
// turn prepared, the pre-turn rows run in their order, then the days
// prepared.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "platform/UPlatBuffers.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UReplay.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

constexpr size_t OrderTurnLine = 16;
// The line of the block that holds the faction's UID.
constexpr size_t OrderUIDLine = 1;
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

// The order files read and cut into lines on helper threads, ahead of the
// factions that take them one after the other. A file whose read would log
// or throw is left to the faction's own read, so that every log line and
// fault comes where it came.
class TOrderFileReads {
public:
    explicit TOrderFileReads(std::vector<std::string> files)
        : FFiles(std::move(files)), FSlots(FFiles.size()) {
        const std::string password = UZulZip::ArchivePassword();
        const size_t helpers = std::min<size_t>(
            {FFiles.size(), size_t(std::max(1u, std::thread::hardware_concurrency())), MaxHelpers});
        if (helpers > 0) KeepRoomForReads();
        try {
            for (size_t h = 0; h < helpers; ++h)
                FHelpers.emplace_back([this, password] { Run(password); });
        } catch (const std::system_error&) {
            // Fewer helpers (none: every faction reads its own file).
        }
    }
    ~TOrderFileReads() {
        FStop = true;
        for (std::thread& helper : FHelpers)
            helper.join();
    }
    TOrderFileReads(const TOrderFileReads&) = delete;
    TOrderFileReads& operator=(const TOrderFileReads&) = delete;

    // The lines of the existing file `index`, as THost::LoadGameFile reads
    // them; false when it was not read ahead.
    bool Take(size_t index, const std::string& file, TTextLines& lines, TTagLines& tags) {
        if (FHelpers.empty() || index >= FSlots.size() || FFiles[index] != file) return false;
        TSlot& slot = FSlots[index];
        {
            std::unique_lock<std::mutex> lock(FLock);
            FDone.wait(lock, [&slot] { return slot.Done; });
        }
        if (!slot.Read) return false;
        lines = std::move(slot.Lines);
        tags = std::move(slot.Tags);
        THost::FinishGameFileRead(file, slot.Zipped);
        return true;
    }

private:
    static constexpr size_t MaxHelpers = 3;
    // Room for each file's text, taken here on the hosting thread and left
    // among the kept buffers, where the helpers' reads find it: the room of
    // earlier turns is taken over as it is, and new room comes from this
    // thread's memory, mapped in large pages, where a helper's own would be
    // mapped and cleared one small page at a time (on a first turn, much of
    // what a read costs).
    void KeepRoomForReads() const {
        std::vector<std::string> texts;
        texts.reserve(FFiles.size());
        for (const std::string& file : FFiles) {
            const int64_t size = UPlatFiles::FileSize(file);
            if (size > 0) UPlatBuffers::ReserveText(texts.emplace_back(), size_t(size));
        }
        for (std::string& text : texts) UPlatBuffers::KeepText(std::move(text));
    }

    struct TSlot {
        TTextLines Lines;
        TTagLines Tags;
        bool Zipped = false;
        bool Read = false;
        bool Done = false;
    };

    void Run(const std::string& password) {
        for (size_t index = FNext++; index < FSlots.size() && !FStop; index = FNext++) {
            TSlot& slot = FSlots[index];
            try {
                slot.Read =
                    UPlatFiles::FileExists(FFiles[index]) &&
                    THost::ReadGameFileAhead(FFiles[index], password, slot.Lines, slot.Tags, slot.Zipped);
            } catch (...) {
                slot.Read = false;
            }
            {
                const std::lock_guard<std::mutex> hold(FLock);
                slot.Done = true;
            }
            FDone.notify_all();
        }
    }

    const std::vector<std::string> FFiles;
    std::vector<TSlot> FSlots;
    std::vector<std::thread> FHelpers;
    std::atomic<size_t> FNext{0};
    std::atomic<bool> FStop{false};
    std::mutex FLock;
    std::condition_variable FDone;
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
    const auto fileOf = [&](TFaction& faction) {
        return folder + GetOrdersFileName(world.GameFileName, faction.GetFactionFileID());
    };
    std::vector<std::string> files;
    for (int32_t i = 0; i < factions.Count(); ++i)
        files.push_back(fileOf(*factions.Get(i)));
    TOrderFileReads ahead(files);
    // An order file's lines, and its tag lines, found while it is split.
    TTextLines lines;
    TTagLines tags;
    // The faction's current block, when it stands for the orders.
    std::vector<std::string> current;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        const std::string file = fileOf(*faction);
        TUIDFreeze freeze;
        lines.clear();
        const auto newOrderFaction = [&] {
            TFaction* made = OrderFactions->Get(OrderFactions->Add(TFaction::CreateForLoad(OrderFactions.get(), -1)));
            made->OrdersMode = true;
            return made;
        };
        TFaction* order = newOrderFaction();
        bool indexed = false;
        // A human player's orders that cannot be used stop the turn: it is
        // not played without them. A computer faction's keep its current
        // orders instead.
        const bool human = faction->AILevel == 0 && faction->IsFullFaction();
        const auto refuse = [&](const TLogValues& reason) {
            TLogValues values{"THost.PreHostProcess"};
            values.insert(values.end(), reason.begin(), reason.end());
            UProfiler::WriteLog(values, 2);
            Log(values, true, 2);
            if (human) throw std::runtime_error("The orders of " + faction->GetName() + " cannot be used: " + file);
            lines.clear();
        };
        if (UPlatFiles::FileExists(file)) {
            if (!ahead.Take(size_t(i), file, lines, tags)) LoadGameFile(file, lines, tags);
            indexed = !lines.empty() && tags.Base() == lines.Lines().data();
            if (lines.size() <= OrderTurnLine) {
                if (human) refuse({"Order file refused, it cannot be read or ends before its turn line", file});
                throw std::out_of_range("Order file " + file + " ends before its turn line");
            }
            // Orders given for another turn are dropped (a human player's
            // stop the turn).
            const int32_t turn = ZUProcUtils::SafeStrToInt(lines[OrderTurnLine], true, 0);
            if (turn != world.CurrentTurn) {
                if (human)
                    refuse({"Order file refused, it holds the orders of turn", turn, "instead of",
                            int32_t(world.CurrentTurn), file});
                lines.clear();
            }
            // The file comes from another player's computer: it must be the
            // block of the faction it is named for.
            int32_t uid = -1;
            if (!lines.empty() && (!URecordFields::ReadIntegerLine(lines[OrderUIDLine], uid) || uid != faction->UID))
                refuse({"Order file refused, it holds the faction UID", uid, "instead of", int32_t(faction->UID), file});
        }
        ProcessMessages();
        if (!lines.empty()) {
            order->UnSerialize(indexed ? TLineView(lines).WithTagLines(&tags) : TLineView(lines));
            // A faction that holds a password takes orders made with it only:
            // the file must prove the password, not repeat its digest.
            if (!faction->AcceptsOrderPassword(order->Password)) {
                OrderFactions->Extract(OrderFactions->Count() - 1);
                order = newOrderFaction();
                refuse({"Order file refused, its password is not the faction's", file});
            }
        }
        if (lines.empty()) {
            // The faction's current state stands for its orders.
            // (written in full, as its own file holds it).
            TurnFileFactionUID = faction->UID;
            current.clear();
            faction->Serialize(&current);
            TurnFileFactionUID = -1;
            order->UnSerialize(TLineView(&current));
        }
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
    // The view's regions are looked at again; the players' messages of the
    // turn start empty, also in the background host (else every turn file
    // would carry every message since the first turn).
    if (!UGameSim::BackgroundHosting) world.CalcVisibleRegions(true);
    for (int32_t i = 0; i < world.Factions()->Count(); ++i) world.Factions()->Get(i)->GetGameEvents().Clear();
    ProcessMessages();
    ApplyConsoleRequests();

    // Sea regions of the factions' naval pools (their commerce region list,
    // which also stands for the second one: the faction keeps one), then of
    // the trade areas' maritime trade; the list only grows.
    const auto addPoolRegion = [this](int32_t region) {
        if (!NavalPoolRegions.Contains(region, false)) NavalPoolRegions.AddValue(region);
    };
    for (int32_t f = 0; f < world.Factions()->Count(); ++f) {
        const TDoubleList& pools = world.Factions()->Get(f)->CommerceRegions;
        for (int32_t r = 0; r < pools.GetCount(); ++r) addPoolRegion(pools.Keys.GetValue(r));
    }
    if (TEcoModule* eco = world.EcoModule())
        for (int32_t a = 0; a < eco->Count(); ++a) {
            const TIntList& mtb = eco->Get(a)->MTBRegions;
            for (int32_t r = 0; r < mtb.Count(); ++r)
                addPoolRegion(mtb.GetValue(r));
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
    if (USettings::inoReplay) UReplay::StartTurnReplays(world, Day);
    ProcessMessages();
    TraceData("PreHostProcess", 3);
    Day = 0;
    return true;
}
