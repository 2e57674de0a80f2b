// Four post-turn phases that settle a nation's manpower and economy stocks
// after the turn's events: conscripts and officers decay and grow, power
// usage is paid from coal, then capital, money and victory points, ships in
// port refuel, merchandise converts and perishable surplus wastes away.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UProgressFrame.h"

#include <string>

namespace UManpowerPhases {

// What one missing point of power, capital and money costs of the next stock.
constexpr int32_t CapitalPerPower = 5, MoneyPerCapital = 5, VPPerMoney = 2;
// History series of the victory points lost to power shortfalls.
constexpr int32_t PowerVPHistory = 1065;

// The frame of these phases: the opening line, the body under the guard
// whose error entry ends with the progress number, the message pump when
// asked, and the closing line, also after a caught exception.
bool ProgressFrame(THost& host, const std::string& name, bool pump, int32_t& progress,
                   const std::function<void()>& body) {
    // The opening and closing lines are logged whether or not the body succeeds, so a start
    // without an end in the log means the process stopped inside the body or the message pump.
    THost::Log({"Starting " + name});
    // The last lambda holds progress by reference and is meant to be read at the time of a fault,
    // so a body that moves progress along shows how far it got. The caller's variable must
    // therefore outlive this call.
    const bool done = UProfiler::GuardedCall("THost." + name, body, 2, [&progress]() -> TLogValues {
        return {progress};
    });
    // Messages are pumped only after a body that ran to its end; a caught exception skips the pump
    // and the function returns false.
    if (done && pump) host.ProcessMessages();
    THost::Log({"Ending " + name});
    return done;
}

// An asset mapped to -1 has no merchandise behind it and reads as an empty stock, so in
// PayPowerUsage its whole share falls through to the next stock. The asset must be a valid index
// of AssetMercIndex, as no range is tested here.
int32_t StockOf(TFaction& faction, int32_t asset) {
    const int32_t merc = UMerchandise::AssetMercIndex[size_t(asset)];
    return merc == -1 ? 0 : faction.GetResource(merc);
}

// The amount is signed: payments and decay come in negative. An unmapped asset is passed over just
// as StockOf reads it as zero, and a zero amount makes no call at all.
void ChangeStock(TFaction& faction, int32_t asset, int32_t amount) {
    const int32_t merc = UMerchandise::AssetMercIndex[size_t(asset)];
    if (merc != -1 && amount != 0) faction.ChangeResource(merc, amount);
}

void Notify(TFaction& faction, const char* key, int32_t amount) {
    faction.GetGameEvents().MakeTextEvent(key, -1, 6, std::to_string(amount), "", "", "");
}

// The power usage of the turn paid: power stock, then capital, money and
// victory points for what is missing.
void PayPowerUsage(TFaction& faction, int32_t turn) {
    using namespace UMerchandise;
    const std::string name = faction.GetName();
    const int32_t usage = faction.GetAllPowerUsage();
    // Recorded before anything is paid, so the faction keeps the full usage of the turn even when
    // its stocks cover only a part of it.
    faction.PowerUsage = usage;
    THost::Log({"CheckPowerConsumption, AllPowerUsage", name, usage});
    const int32_t powerAsset = USettings::rulPowerUsageIsCoal ? mercCoal : mercOil;
    const int32_t power = StockOf(faction, powerAsset);
    // An exact match counts as enough: usage 10 against stock 10 ends here. A usage of zero also
    // ends here with an empty stock, and still sends its event with amount 0.
    if (power >= usage) {
        THost::Log({"We have enough Power, will consume ", usage, "from the total", power, "power"});
        ChangeStock(faction, powerAsset, -usage);
        Notify(faction, "strEcoPowerCoalConsumption", usage);
        return;
    }
    Notify(faction, "strEcoPowerCoalConsumption", power);
    // Each shortfall is priced in the next stock. With usage 10 and power 4, 6 are missing and
    // cost 30 capital; with 20 capital, 10 are missing and cost 50 money; with 45 money, 5 are
    // missing and cost 10 victory points. One point of power paid wholly in victory points costs 5
    // * 5 * 2 = 50.
    const int32_t capitalDue = CapitalPerPower * (usage - power);
    THost::Log({"Not enough power, will consume all", power, " and then try to consume", capitalDue, "capital"});
    ChangeStock(faction, powerAsset, -usage);
    const int32_t capital = StockOf(faction, mercCapital);
    if (capital >= capitalDue) {
        THost::Log({"We have enough Capital, will consume ", capitalDue, "from the total", capital, "capital"});
        ChangeStock(faction, mercCapital, -capitalDue);
        Notify(faction, "strEcoPowerCapitalConsumption", capitalDue);
        return;
    }
    const int32_t moneyDue = MoneyPerCapital * (capitalDue - capital);
    THost::Log({"Not enough capital, will consume all", capital, "capital and then try to consume", moneyDue,
                "money"});
    Notify(faction, "strEcoPowerCapitalConsumption", capital);
    // The stock read above is taken out whole, and moneyDue was already worked out from that
    // reading, so this change can't alter the price of the shortfall.
    ChangeStock(faction, mercCapital, -capital);
    const int32_t money = StockOf(faction, mercMoney);
    if (money >= moneyDue) {
        THost::Log({"We have enough Money, will consume ", moneyDue, "from the total", money, "money"});
        ChangeStock(faction, mercMoney, -moneyDue);
        Notify(faction, "strEcoPowerMoneyConsumption", moneyDue);
        return;
    }
    const int32_t vpDue = VPPerMoney * (moneyDue - money);
    THost::Log({"Not enough money, will consume all", money, "money and then try to consume", vpDue, "VP"});
    Notify(faction, "strEcoPowerMoneyConsumption", money);
    ChangeStock(faction, mercMoney, -money);
    THost::Log({"Final step, taking", vpDue, "VP from the total", StockOf(faction, mercVP), "of the faction"});
    // Victory points are the last resort: the due amount is charged without being compared with
    // what the faction holds, since no further stock follows.
    ChangeStock(faction, mercVP, -vpDue);
    // The loss is stored as a negative number under the turn, so 10 points lost go in as -10. A
    // faction without a history still pays.
    if (faction.History) faction.History->SetOverTurnsData(PowerVPHistory, turn, -vpDue);
    Notify(faction, "strEcoPowerVPConsumption", vpDue);
}

} // namespace UManpowerPhases

using namespace UManpowerPhases;

// Returns true when there is nothing to do, either because the maintenance rule is off or no game
// is loaded; false comes only from a body that failed under the guard.
bool THost::CheckConscriptsOfficersVariation() {
    if (USettings::rulUnitMaintainance == 0 || !GameSim) return true;
    int32_t progress = 0;
    return ProgressFrame(*this, "CheckConscriptsOfficersVariation", true, progress, [this, &progress] {
        progress = 10;
        using namespace UMerchandise;
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            const int32_t conscriptDecay = faction.GetConscriptDecay();
            // Decay leaves the stock before production is asked for, and conscripts are settled
            // before officers. Swapping the steps would change any figure that is worked out from
            // the current stock.
            ChangeStock(faction, mercConscript, -conscriptDecay);
            const int32_t conscriptProduction = faction.GetConscriptProduction();
            ChangeStock(faction, mercConscript, conscriptProduction);
            const int32_t officerDecay = faction.GetOfficerDecay();
            ChangeStock(faction, mercOfficer, -officerDecay);
            const int32_t officerProduction = faction.GetOfficerProduction();
            ChangeStock(faction, mercOfficer, officerProduction);
            const std::string name = faction.GetName();
            Log({name, "- Conscripts production:", conscriptProduction, "- Conscripts decay:", conscriptDecay});
            Log({name, "- Officers production:", officerProduction, "- Officers decay:", officerDecay});
        }
    });
}

bool THost::CheckPowerConsumption() {
    if (!GameSim || USettings::rulEconomyMode != 2 || USettings::rulPowerUsage == 0 || GameSim->TutorialScenario)
        return true;
    int32_t progress = 0;
    return ProgressFrame(*this, "CheckPowerConsumption", false, progress, [this, &progress] {
        progress = 10;
        // A rule value other than 0 or 1 passes the gate above, so the phase logs its start and
        // end but charges no faction.
        if (USettings::rulPowerUsage != 1) return;
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            // Tribal factions skip both steps of the loop: they pay no power and their fleets are
            // not refuelled here.
            if (faction.IsTribal()) continue;
            PayPowerUsage(faction, GameSim->CurrentTurn);
            faction.RefuelFleets();
        }
    });
}

bool THost::CheckMerchandisesConversion() {
    if (!GameSim || GameSim->TutorialScenario || USettings::rulEconomyMode <= 1) return true;
    int32_t progress = 0;
    return ProgressFrame(*this, "CheckMerchandisesConversion", true, progress, [this, &progress] {
        TFactions& factions = *GameSim->Factions();
        TDoubleList scratch;
        // The progress variable is itself the loop counter, so an error entry carries the index of
        // the faction being handled. Factions before that index have already been converted.
        for (progress = 0; progress < factions.Count(); ++progress)
            factions.Get(progress)->ConvertMerchandises(scratch, true, true);
    });
}

bool THost::CheckMerchandisesWastage() {
    if (!GameSim || GameSim->TutorialScenario || USettings::rulEconomyMode <= 1) return true;
    int32_t progress = 0;
    return ProgressFrame(*this, "CheckMerchandisesWastage", false, progress, [this, &progress] {
        TFactions& factions = *GameSim->Factions();
        // One scratch list serves all factions in turn; it is handed to each call as working space
        // and nothing here reads it afterwards.
        TDoubleList scratch;
        for (progress = 0; progress < factions.Count(); ++progress)
            factions.Get(progress)->ApplyMerchandisesWastage(scratch);
    });
}
