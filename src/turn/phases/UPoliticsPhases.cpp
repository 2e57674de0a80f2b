// Two post-turn phases of the nations' politics: the world economic crisis
// under the advanced economy (outbreak, spread, lingering and end), and the
// political offices (generic holders for empty offices, elections, deaths
// and successions).
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "affairs/URulers.h"
#include "core/UGlobProc.h"
#include "database/URulerDef.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UProgressFrame.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

namespace UPoliticsPhases {

// CrisisKind marks the messages of the crisis and the two keys below store its losses in the
// faction history, as negative numbers.
constexpr int32_t CrisisKind = 6;
constexpr int32_t CrisisVPHistory = 1066, CrisisMoraleHistory = 1309;
// The originator's crisis must have lasted more than this many turns, so it can end after 12 turns
// at the earliest.
constexpr int32_t EarliestOriginatorStop = 11;
constexpr int32_t NoSpreadAttribute = 20;

// Contentment or militancy coefficients by class, serviles first.
using TCoefs = std::array<int32_t, 6>;
// Index 0 is the servile class and index 5 the opposite end. Start and stop sets are applied to
// contentment, the ongoing set to militancy; the stop sets are positive and so give back
// contentment.
constexpr TCoefs StartCoefs = {-100, -100, -10, -5, 0, 0};
constexpr TCoefs OngoingMilitancy = {5, 5, 2, 2, 1, 0};
constexpr TCoefs OriginatorStopCoefs = {100, 100, 5, 3, 0, 0};
constexpr TCoefs OtherStopCoefs = {100, 100, 10, 5, 0, 0};

int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// The -1 for a faction without a capital region goes into messages as their region and into the
// region look-up, whose result the callers test.
int32_t CapitalRegionOf(const TFaction& faction) {
    const TRegion* region = faction.GetCapitalRgn(false, false);
    return region ? region->UID : -1;
}

// Every national region the faction controls changes by the coefficients.
void ChangeNationalRegions(TFaction& faction, TRegionCmns& commons, const TCoefs& c, bool militancy) {
    const TIntList& regions = faction.GetNationalRgns();
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t uid = regions.GetValue(i);
        TRegionCmn* common = commons.Fetch(uid);
        // National regions held by someone else are left alone, so the crisis changes just the
        // land the faction really controls.
        if (!common || commons.GetController(uid) != &faction) continue;
        // The class methods take their arguments in the opposite order to the table, which is why
        // the indexes run from 5 down to 0.
        if (militancy) common->ChgMilitancyByClass(c[5], c[4], c[3], c[2], c[1], c[0], false);
        else common->ChgContentmentByClass(c[5], c[4], c[3], c[2], c[1], c[0], false);
    }
}

void ChangeCapitalContentment(TFaction& faction, TRegionCmns& commons, int32_t amount) {
    TRegionCmn* common = commons.Fetch(CapitalRegionOf(faction));
    if (common) common->SetContentment(common->Contentment + amount);
}

void ToAll(TFaction& faction, const std::string& key, int32_t region, const std::string& sub1,
           const std::string& sub2 = "") {
    faction.GetGameEvents().BroadcastTextEventToOthers(key, region, CrisisKind, nullptr, nullptr, sub1, sub2, "", "",
                                                       true);
}

// The crisis hits a faction: morale, victory points and their history.
void HitMoraleAndVP(TFaction& faction, int32_t turn) {
    // Used when the crisis spreads. The outbreak in RunCrisis writes the same four changes out
    // itself, so a new amount has to be entered in both places.
    faction.SetMorale(faction.GetMorale() - 5);
    faction.SetVP(faction.GetVP() - 100);
    faction.History->SetOverTurnsData(CrisisVPHistory, turn, -100);
    faction.History->SetOverTurnsData(CrisisMoraleHistory, turn, -5);
}

void RunCrisis(TGameSim& world) {
    TFactions& factions = *world.Factions();
    TRegionCmns& commons = *world.RegionCmns();
    const int32_t turn = world.CurrentTurn;
    // 1. The state of the crisis: off while some faction holds a negative
    // marker (the last one met gives the start of the last crisis), else on
    // from the smallest positive marker.
    bool anyNegative = false;
    // EcoCrisisTurn carries the whole state between turns: 0 is untouched, a positive value is the
    // turn the crisis reached the faction, and a negative one is the start turn of a crisis that
    // ended in its originator.
    int32_t last = 0;
    TFaction* originator = nullptr;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        if (faction->IsTribal()) continue;
        if (faction->EcoCrisisTurn < 0) {
            anyNegative = true;
            // Turning the sign around recovers the start turn, which the waiting time and the
            // lingering stage both need after the end.
            last = -faction->EcoCrisisTurn;
        } else if (faction->EcoCrisisTurn > 0 && (!originator || faction->EcoCrisisTurn < originator->EcoCrisisTurn)) {
            originator = faction;
        }
    }
    // One negative marker is enough to keep the crisis off, even while other factions still hold
    // positive ones; those are suffering its aftermath, handled in the last stage.
    bool on = !anyNegative && originator;
    int32_t start = on ? originator->EcoCrisisTurn : last;
    // 2. Its report.
    if (on) THost::Log({"Eco Crisis is on, initiator", originator->GetName(), "since", turn - start, "turns."});
    else if (last > 0) THost::Log({"No Eco Crisis going on since", turn - last, "turns."});
    else THost::Log({"No Eco Crisis ever went on."});
    // 3. Outbreak.
    if (!on && turn - last >= USettings::iceMinDelayBeforeStart) {
        int64_t capital = 0, inflation = 0;
        int32_t majors = 0;
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction* faction = factions.Get(i);
            if (faction->GetKind() != 0) continue;
            capital += faction->GetCapitalStock();
            inflation += faction->GetInflation();
            ++majors;
        }
        // The average capital of the majors must exceed the limit, and half their summed inflation
        // must reach a roll from 1 to 100. Inflations of 10, 20 and 30 give 30, about 30 chances
        // in 100; no inflation means no outbreak. The max avoids dividing by 0 when there are no
        // majors.
        if (capital / std::max(1, majors) > USettings::iceAvgCapitalStart &&
            inflation / 2 >= UGlobProc::Dice(100)) {
            TFaction* drawn = nullptr;
            // Factions are drawn at random until a major with inflation or enough capital turns
            // up. The limit of ten draws per faction keeps this from running forever when none
            // fits; the crisis then does not break out this turn.
            for (int32_t n = 0; n < 10 * factions.Count() && !drawn; ++n) {
                TFaction* faction = factions.Get(UGlobProc::Dice(factions.Count()) - 1);
                if (faction->GetKind() == 0 &&
                    (faction->GetInflation() > 0 || faction->GetCapitalStock() >= USettings::iceAvgCapitalStart))
                    drawn = faction;
            }
            if (drawn) {
                THost::Log({"Crisis is starting from", drawn->GetName()});
                on = true;
                originator = drawn;
                start = turn;
                // Old markers are wiped before the new one is set. A leftover negative marker
                // would keep the crisis switched off, and an old positive one would pass for the
                // originator.
                for (int32_t i = 0; i < factions.Count(); ++i) factions.Get(i)->EcoCrisisTurn = 0;
                drawn->EcoCrisisTurn = turn;
                const int32_t region = CapitalRegionOf(*drawn);
                // The message is chosen from the capital before the loss further down, so this
                // test has to stay ahead of it.
                if (drawn->GetCapitalStock() < USettings::iceAvgCapitalStart / 2)
                    ToAll(*drawn, "strEcoCrisisStart2", region, drawn->GetName());
                else ToAll(*drawn, "strEcoCrisisStart1", region, drawn->GetAdjectiveM());
                ChangeCapitalContentment(*drawn, commons, -5);
                ChangeNationalRegions(*drawn, commons, StartCoefs, false);
                drawn->SetMorale(drawn->GetMorale() - 5);
                drawn->SetInflation(drawn->GetInflation() + 20);
                drawn->SetVP(drawn->GetVP() - 100);
                drawn->SetCapitalStock(drawn->GetCapitalStock() - USettings::iceAvgCapitalStart / 2);
                drawn->History->SetOverTurnsData(CrisisVPHistory, turn, -100);
                drawn->History->SetOverTurnsData(CrisisMoraleHistory, turn, -5);
            }
        }
    }
    // 4. The end in the originator.
    if (on && turn - start > EarliestOriginatorStop && turn - start >= UGlobProc::Dice(100)) {
        // Flipping the sign records the end while keeping the start turn. The local start is left
        // as it is because the last stage still measures from it.
        originator->EcoCrisisTurn = -originator->EcoCrisisTurn;
        THost::Log({"Crisis has stopped in originator", originator->GetName(), "it lasted", turn - start, "turns."});
        // With the crisis off, the loop below no longer spreads or prolongs it, and other affected
        // factions can already recover in this same turn.
        on = false;
        ToAll(*originator, "strEcoCrisisStop", CapitalRegionOf(*originator), originator->GetName());
        ChangeNationalRegions(*originator, commons, OriginatorStopCoefs, false);
        originator->SetCapitalStock(originator->GetCapitalStock() + 250);
        originator->SetInflation(std::max(0, originator->GetInflation() - 3));
    }
    // 5. Every faction.
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& f = *factions.Get(i);
        if (f.IsTribal()) continue;
        const int32_t resistance = f.GetMinistryAlloc3();
        // The crisis cannot spread in the turn it breaks out, as no turn has passed since its
        // start. Factions without any region are out of its reach.
        if (on && f.EcoCrisisTurn == 0 && turn - start > 0 && f.OwnsAnyRegion()) {
            // Sparing needs both low capital and low inflation. Capital above 1500 beats the
            // highest roll, and so does inflation of 100 or more, so such a faction has to rely on
            // its resistance or its attribute.
            const bool spared =
                UGlobProc::Dice(1000) + 500 >= f.GetCapitalStock() && f.GetInflation() < UGlobProc::Dice(100);
            // A resistance of 100 or more blocks the spread, since the roll never exceeds 100. An
            // attribute value of 2 blocks it whatever the rolls say.
            if (!spared && resistance < UGlobProc::Dice(100) &&
                f.GetAttributes().GetAttribute(NoSpreadAttribute) != 2) {
                f.EcoCrisisTurn = turn;
                THost::Log({"Crisis has spread in", f.GetName(), "it is on since", turn - start, "turns."});
                ToAll(f, "strEcoCrisisSpread", CapitalRegionOf(f), originator->GetName(), f.GetName());
                ChangeCapitalContentment(f, commons, -5);
                ChangeNationalRegions(f, commons, StartCoefs, false);
                HitMoraleAndVP(f, turn);
                const int32_t capital = f.GetCapitalStock();
                // The loss is 1000 or half the capital, whichever is smaller: 3000 falls to 2000,
                // while 1200 falls to 600.
                f.SetCapitalStock(std::max(capital - 1000, Round(capital * 50 / 100.0)));
                // Inflation rises by 5 at AI level 0, by 1 at level 1 and not at all above that.
                f.SetInflation(f.GetInflation() + std::max(0, 5 - 4 * f.AILevel));
                // Leaving here spares the faction the ongoing effects in the turn it is struck,
                // since its marker is already positive.
                continue;
            }
        }
        if (on && f.EcoCrisisTurn > 0) {
            // Without resistance the effects strike about every second turn; a resistance of 50 or
            // more holds them off completely. The originator is subject to this too, even in the
            // turn of the outbreak.
            if (50 - resistance >= UGlobProc::Dice(100)) {
                ChangeNationalRegions(f, commons, OngoingMilitancy, true);
                THost::Log({"Crisis continue in", f.GetName(), "it is on since", turn - start, "turns."});
                const int32_t capital = f.GetCapitalStock();
                // Again the smaller loss applies, here 250 or a tenth: 4000 falls to 3750 and 1000
                // to 900.
                f.SetCapitalStock(std::max(capital - 250, Round(capital * 90 / 100.0)));
                f.SetInflation(std::max(0, f.GetInflation() - 5));
                TGameEvents& events = f.GetGameEvents();
                // One of six texts, numbered 1 to 6, is picked at random. The event is then moved
                // to place 0, which works because it is the last one made.
                events.MakeTextEvent("strEcoCrisisOngoing" + std::to_string(UGlobProc::Dice(6)), -1, CrisisKind, "",
                                     "", "", "");
                events.MoveLastTo(0);
            }
            continue;
        }
        // The aftermath in the other factions, timed from the start of the crisis as a whole.
        // After 20 turns a resistance of 25 adds 5, for about 25 chances in 100. The originator
        // does not come here, as its marker is negative.
        if (!on && f.EcoCrisisTurn > 0 && turn - start + Round(resistance / 5.0) >= UGlobProc::Dice(100)) {
            ToAll(f, "strEcoCrisisStop2", CapitalRegionOf(f), f.GetName());
            // Unlike the originator, the faction goes back to 0, so just one negative marker
            // remains to date the crisis.
            f.EcoCrisisTurn = 0;
            THost::Log({"Crisis stops in", f.GetName(), "it started", turn - start, "turns ago."});
            ChangeCapitalContentment(f, commons, 5);
            ChangeNationalRegions(f, commons, OtherStopCoefs, false);
            f.SetCapitalStock(f.GetCapitalStock() + 250);
            f.SetInflation(std::max(0, f.GetInflation() - 5));
        }
    }
}

// The generic holders by kind (major, minor, unstable, tribal): the last
// definition holding each ability.
struct TGenericRulers {
    // The index is the faction kind, with 3 for tribal and other kinds. A value of -1 means that
    // no definition was found, and CheckPoliticalSystem then assigns nobody.
    std::array<int32_t, 4> Ruler{-1, -1, -1, -1}, PrimeMinister{-1, -1, -1, -1};
};

TGenericRulers FindGenericRulers(const TRulerDefList* defs) {
    static const char* const rulers[] = {"*GenericRulerMajor*", "*GenericRulerMinor*", "*GenericRulerUnstable*",
                                         "*GenericRulerTribal*"};
    static const char* const ministers[] = {"*GenericPMVMajor*", "*GenericPMMinor*", "*GenericPMUnstable*",
                                            "*GenericPMTribal*"};
    TGenericRulers found;
    // A missing list ends the loop at once and leaves every holder at -1.
    for (int32_t i = 0; defs && i < defs->Count(); ++i) {
        const TRulerDef* def = defs->Get(i);
        if (!def) continue;
        // One definition may hold several abilities and so serve several kinds or both offices.
        for (size_t k = 0; k < 4; ++k) {
            if (def->HasAttribute(rulers[k])) found.Ruler[k] = def->UID;
            if (def->HasAttribute(ministers[k])) found.PrimeMinister[k] = def->UID;
        }
    }
    return found;
}

} // namespace UPoliticsPhases

using namespace UPoliticsPhases;

bool THost::CheckForInternalCrisis() {
    // The crisis needs economy mode 2 or above. A skipped phase returns true, so the turn carries
    // on.
    if (GameSim->TutorialScenario || USettings::rulEconomyMode < 2) return true;
    int32_t progress = 0;
    return UManpowerPhases::ProgressFrame(*this, "CheckForInternalCrisis", false, progress,
                                          [this] { RunCrisis(*GameSim); });
}

bool THost::CheckPoliticalSystem() {
    if (GameSim->TutorialScenario || USettings::rulPoliticalMode <= 0) return true;
    int32_t progress = 1;
    return UManpowerPhases::ProgressFrame(*this, "CheckPoliticalSystem", false, progress, [this, &progress] {
        // The definitions are searched once per phase, since the result is the same for all
        // factions.
        const TGenericRulers generic = FindGenericRulers(GameSim->RulerDefs());
        progress = 10;
        TFactions& factions = *GameSim->Factions();
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& faction = *factions.Get(i);
            // A tribal faction without units is passed over, so its offices are neither filled nor
            // renewed.
            if (faction.IsTribal() && faction.GetUnitsList().empty()) continue;
            // Major, minor and unstable have their own holders; any other
            // kind takes the tribal ones.
            const int32_t factionKind = faction.GetKind();
            const size_t kind = factionKind >= 0 && factionKind <= 2 ? size_t(factionKind) : 3;
            // Position 0 is the ruler and 1 the prime minister. An empty office is filled first,
            // so the election or succession checks that follow already see the generic holder.
            for (int32_t position = 0; position <= 1; ++position) {
                if (faction.IsPositionEmpty(position)) {
                    // Without a generic holder of the faction's kind the
                    // office stays empty.
                    const int32_t uid = position == 0 ? generic.Ruler[kind] : generic.PrimeMinister[kind];
                    if (uid >= 0) faction.AssignRulerToPosition(uid, position);
                }
                if (faction.HasElectionOf(position)) {
                    if (faction.IsElectionDue(position)) {
                        // The order matters: the vote comes before its candidates are cleared, and
                        // the counter is reset last to start the next term.
                        faction.HoldElection(position);
                        faction.ClearCandidates(position);
                        faction.ResetElectionCounter(position);
                    } else {
                        faction.DecElectionCounter(position);
                    }
                    // Checked after the counter has moved, so the candidates are listed according
                    // to its new value. Done before the clearing above, a fresh list could be
                    // wiped out.
                    if (faction.IsElectionPreAdvise(position)) faction.FillCandidates(position);
                } else if (faction.ShouldReplaceRuler(position)) {
                    faction.ReplaceRuler(position);
                }
            }
        }
        ProcessMessages();
    });
}
