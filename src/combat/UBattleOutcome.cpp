// What a battle as a whole comes to: control of the region, victory points,
// national morale moved between the sides, and after the day's last round
// the score of each side, the result and its consequences and messages.
#include "combat/UBattleEngine.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace UBattleOutcome {

// Keys under which AwardVP and RecordMoraleChange store a turn's change through SetOverTurnsData.
constexpr int32_t VPHistoryData = 1056, MoraleHistoryData = 1301;
constexpr int32_t MoraleCapPercent = 10;
constexpr int32_t PointsPerMorale = 100;
constexpr double CapturedEquipmentPercent = 20.0, PrisonersPercent = 25.0;
constexpr int32_t ScoreStep = 5;
constexpr int32_t ControlStep = 1, StructureControlStep = 2, HighestControl = 100;
constexpr int32_t LandBattle = 0, NavalBattle = 2;
constexpr int32_t OwnRelation = 0, AnyPosition = 0;
// Starting value for both the best and the tied score in ScoreBattle; with no tie found, the tie
// stays here and any score above it wins outright.
constexpr int32_t NoScore = -1000;

// With the default rounding mode a half goes to the even number: 25 percent of 50 is 12.5 and
// gives 12, while 25 percent of 54 is 13.5 and gives 14.
int32_t RoundShare(int32_t amount, double percent) { return int32_t(std::nearbyint(amount * percent / 100.0)); }

// The first faction of the battle the faction is at war with.
TFaction* FirstEnemy(const TFaction* faction, const std::vector<TFaction*>& factions) {
    // The list order decides which enemy stands for the whole opposing side when there are
    // several, so every pass of ScoreBattle must use the same list to get the same opponent.
    for (TFaction* other : factions)
        if (faction->IsEnemyOf(other)) return other;
    return nullptr;
}

void MissingEnemyLog() {
    UProfiler::WriteLog({"TBattleEngine.CheckBattles", "Erroneous logic (2) while saving battle summary"}, 3);
}

// The divisor of the prisoners reported: 100 div the men per conscript
// point, 1 where that gives no positive divisor (0 or above 100).
int32_t PrisonerDivisor() {
    // Integer division: 25 men per point give 4, while 150 give 0, which the next line turns into
    // 1 so the caller can divide by it.
    const int32_t divisor = USettings::cbtMenPerConscriptPt > 0 ? 100 / USettings::cbtMenPerConscriptPt : 0;
    return divisor > 0 ? divisor : 1;
}

} // namespace UBattleOutcome

bool TBattleEngine::ChangeControl(int32_t regionUID, TFaction* winner, TFaction* loser, bool withStructure) {
    using namespace UBattleOutcome;
    // The structure's share comes on top of the base step: 1 without a structure, 1 + 2 = 3 with
    // one.
    const int32_t step = ControlStep + (withStructure ? StructureControlStep : 0);
    TRegion* lost = loser ? loser->GetRegions().Fetch(regionUID, true) : nullptr;
    if (!lost || !winner || lost->GetControl() <= USettings::ctlContested) return true;
    lost->SetControl(lost->GetControl() - step);
    // The loser's fall is already made here and stands even when the winner has no record of the
    // region or already holds full control.
    TRegion* won = winner->GetRegions().Fetch(regionUID, true);
    if (won && won->GetControl() < HighestControl) won->SetControl(won->GetControl() + step);
    // Built after both setters have run, so the line shows the resulting control values, not the
    // ones before; the values must stay free of side effects because they are made only when the
    // line is written.
    Log([&] {
        return TLogValues{
            "Control change in region", regionUID,         loser->GetName(), "decrease to",
            lost->GetControl(),         winner->GetName(), "increase to",    won ? won->GetControl() : 0};
    });
    return true;
}

void TBattleEngine::AwardVP(TFaction* faction, int32_t points) {
    if (!faction) return;
    // Kept so that the history gets the difference actually found after SetVP rather than the
    // points asked for. Points may be negative, as when ScoreBattle takes back a loser's gains.
    const int32_t before = faction->GetVP();
    faction->SetVP(before + points);
    if (faction->History && GameSim)
        faction->History->SetOverTurnsData(UBattleOutcome::VPHistoryData, GameSim->CurrentTurn,
                                           faction->GetVP() - before);
}

// Writes the history only; the caller sets the faction's morale itself, as ScoreBattle does just
// before each call.
void TBattleEngine::RecordMoraleChange(TFaction* faction, int32_t change) {
    if (faction && faction->History && GameSim)
        faction->History->SetOverTurnsData(UBattleOutcome::MoraleHistoryData, GameSim->CurrentTurn, change);
}

// Only the two battle summaries and the loser's remainder change here; the factions' morale itself
// moves when ScoreBattle adds OwnMoraleChange to it.
void TBattleEngine::TransferBattlePoints(TFaction* gaining, TFaction* losing, int32_t points) {
    using namespace UBattleOutcome;
    if (USettings::rulNationalMorale == 0 || !gaining || !losing) return;
    TBattleSummary* gainer = gaining->BattleSummary.get();
    TBattleSummary* loser = losing->BattleSummary.get();
    if (!gainer || !loser) return;
    // The division cuts toward zero: a morale of 57 gives a cap of -5, and one below 10 gives 0,
    // so such a faction loses nothing through this method.
    const int32_t cap = -(losing->GetMorale() * MoraleCapPercent) / 100;
    // Once the loser is at the cap, further points are dropped, not saved up in the remainder.
    if (loser->OwnMoraleChange <= cap) return;
    // The remainder lives on the faction and carries over between calls: 70 points move nothing,
    // 50 more make 120, which moves one morale point and leaves 20.
    losing->MoraleRemainder += points;
    while (losing->MoraleRemainder >= PointsPerMorale && loser->OwnMoraleChange > cap) {
        losing->MoraleRemainder -= PointsPerMorale;
        // The four counters move together, so each side's own change stays mirrored in the other's
        // opposing change.
        ++gainer->OwnMoraleChange;
        --gainer->OppMoraleChange;
        --loser->OwnMoraleChange;
        ++loser->OppMoraleChange;
    }
}

// Works in passes over the same list because each needs the previous one finished for all
// factions: scores first, then the results from comparing them, then morale, spoils and forfeits,
// and last the summaries and messages. It expects GameSim to be set and the list to hold no empty
// entries.
void TBattleEngine::ScoreBattle(int32_t regionUID, int32_t day, const std::vector<TFaction*>& factions) {
    using namespace UBattleOutcome;
    if (factions.size() < 2) {
        UProfiler::WriteLog({"TBattleEngine.CheckBattles", "Erroneous logic while saving battle summary"}, 3);
        return;
    }
    TRegionCmns* commons = GameSim->RegionCmns();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const bool land = defs && defs->IsLandRegion(regionUID);
    // The kind picks which stacks are counted for the score, while the land flag alone decides
    // whether equipment and prisoners are taken. Without region definitions the land kind is
    // counted and nothing is captured.
    const int32_t kind = !defs || defs->IsLandOrClosedWater(regionUID, Weather) ? LandBattle : NavalBattle;
    const int32_t turn = GameSim->CurrentTurn;

    std::vector<int32_t> scores(factions.size(), 0);
    for (size_t i = 0; i < factions.size(); ++i) {
        TFaction* faction = factions[i];
        faction->BattleResult = 0;
        TFaction* enemy = FirstEnemy(faction, factions);
        // A faction without an enemy keeps the score 0 and still takes part in the comparison
        // below.
        if (!enemy) {
            MissingEnemyLog();
            continue;
        }
        faction->OpponentTag = enemy->GetFactionTag();
        int32_t& score = scores[i];
        const int32_t own = commons->CountGroupsByRelation(kind, faction, regionUID, OwnRelation, AnyPosition, false,
                                                           false, false);
        const int32_t theirs =
            commons->CountGroupsByRelation(kind, enemy, regionUID, OwnRelation, AnyPosition, false, false, false);
        // A side that holds the field against a routed enemy with a morale change of 2 scores 5 +
        // 5 + 2 = 12; the enemy, with -2, scores -12.
        if (own == 0 && theirs > 0) score -= ScoreStep;
        if (own > 0 && theirs == 0) score += ScoreStep;
        // A negative rule setting leaves the score to the stack counts alone; at 0 routs still
        // count, although TransferBattlePoints then moves nothing.
        if (USettings::rulNationalMorale >= 0) {
            // The faction's own rout is tested first, so when both sides routed each loses 5 and
            // neither gains.
            if (faction->Routed) score -= ScoreStep;
            else if (enemy->Routed) score += ScoreStep;
            if (faction->BattleSummary) score += faction->BattleSummary->OwnMoraleChange;
        }
    }

    int32_t best = NoScore, tie = NoScore;
    TFaction* bestFaction = nullptr;
    for (size_t i = 0; i < factions.size(); ++i) {
        if (scores[i] > best) {
            best = scores[i];
            bestFaction = factions[i];
        } else if (scores[i] == best && !factions[i]->IsAllyOf(bestFaction)) {
            tie = best;
        }
    }
    // On a tie at the top all results stay at the 0 set above, a draw. Otherwise allies of the
    // best faction win with it, whatever their own score.
    if (best > tie)
        for (size_t i = 0; i < factions.size(); ++i)
            factions[i]->BattleResult = scores[i] == best || factions[i]->IsAllyOf(bestFaction) ? 1 : -1;

    for (TFaction* faction : factions) {
        TFaction* enemy = FirstEnemy(faction, factions);
        TBattleSummary* summary = faction->BattleSummary.get();
        if (!enemy || !summary) continue;
        faction->OpponentTag = enemy->GetFactionTag();
        TBattleSummary* opposing = enemy->BattleSummary.get();
        if (faction->BattleResult == 1) {
            // A winner never loses morale by the battle: a change of -3 becomes 0. The enemy's
            // summary is given the same figure so that both reports agree.
            summary->OwnMoraleChange = std::max(0, summary->OwnMoraleChange);
            if (opposing) opposing->OppMoraleChange = summary->OwnMoraleChange;
            faction->SetMorale(faction->GetMorale() + summary->OwnMoraleChange);
            RecordMoraleChange(faction, summary->OwnMoraleChange);
            if (TDiploObjectList* diplo = GameSim->DiploObjects())
                diplo->ChangeWarscore(faction, enemy, summary->OwnMoraleChange);
            if (land) {
                // From here on the field holds the captured share, not the enemy's loss: 130 lost
                // become 26, and that amount is credited and reported.
                summary->OppWSULost = RoundShare(summary->OppWSULost, CapturedEquipmentPercent);
                if (summary->OppWSULost > 0) {
                    if (USettings::aseWSUorSteelInDB) faction->SetWSU(faction->GetWSU() + summary->OppWSULost);
                    else faction->SetMoney(faction->GetMoney() + summary->OppWSULost);
                    faction->GetGameEvents().MakeCaptureEquipmentsEvent(summary->OppWSULost, regionUID);
                }
                summary->OppConscriptsLost = RoundShare(summary->OppConscriptsLost, PrisonersPercent);
                if (summary->OppConscriptsLost > 0) {
                    faction->ChangePrisoners(faction->OpponentTag, summary->OppConscriptsLost);
                    const int32_t reported =
                        int32_t(std::nearbyint(double(summary->OppConscriptsLost) / PrisonerDivisor()));
                    // The prisoners are booked in full above; only the message uses the divided
                    // number, and it is left out when that rounds to 0.
                    if (reported > 0) faction->GetGameEvents().MakeCapturePrisonersEvent(reported, regionUID, false);
                }
            }
            summary->OwnConscriptsLost = 0;
            summary->OwnWSULost = 0;
        } else {
            // This branch serves draws as well as defeats, so a drawn faction may lose morale but
            // never gain it.
            summary->OwnMoraleChange = std::min(0, summary->OwnMoraleChange);
            if (opposing) opposing->OppMoraleChange = summary->OwnMoraleChange;
            faction->SetMorale(faction->GetMorale() + summary->OwnMoraleChange);
            RecordMoraleChange(faction, summary->OwnMoraleChange);
            summary->OppConscriptsLost = 0;
            summary->OppWSULost = 0;
            summary->OwnWSULost = RoundShare(summary->OwnWSULost, CapturedEquipmentPercent);
            summary->OwnConscriptsLost = RoundShare(summary->OwnConscriptsLost, PrisonersPercent);
            // A routed faction that did not win forfeits the experience its elements in this
            // region gained in the battle; zero or negative values are left as they are.
            if (faction->Routed)
                if (const TRegion* record = faction->GetRegions().Fetch(regionUID, false))
                    for (int32_t g = 0; g < record->GetGroups().Count(); ++g) {
                        const TGroup* group = record->GetGroups().Get(g);
                        for (int32_t u = 0; u < group->Count(); ++u)
                            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e)
                                if (TSubUnit* element = group->GetUnit(u)->GetSubUnit(e); element->BattleXPGain > 0)
                                    element->BattleXPGain = 0;
                    }
            // Only a real defeat costs the victory points gained in the battle; a draw keeps them.
            // Going through AwardVP puts the deduction into the turn's history too.
            if (faction->BattleResult == -1 && summary->OwnVPGained > 0) AwardVP(faction, -summary->OwnVPGained);
        }
        faction->BattleMoraleChanges.push_back(summary->OwnMoraleChange);
    }

    const TRegionDef* def = defs && defs->IsRegion(regionUID) ? defs->Get(regionUID) : nullptr;
    // Kept apart from the pass above because that one also writes into the enemy's summary;
    // serializing there could save an opposing morale change not yet settled.
    for (TFaction* faction : factions) {
        TFaction* enemy = FirstEnemy(faction, factions);
        if (!enemy) {
            MissingEnemyLog();
            continue;
        }
        TBattleSummary* summary = faction->BattleSummary.get();
        if (!summary) continue;
        summary->Result = faction->BattleResult;
        summary->RegionUID = regionUID;
        summary->Date = turn;
        summary->OwnFactionDef = faction->DefIndex;
        summary->OppFactionDef = enemy->DefIndex;
        summary->RegionX = def ? int32_t(def->XC) : 0;
        summary->RegionY = def ? int32_t(def->YC) : 0;
        // Must follow the assignments above, since the message carries this text as its copy of
        // the summary.
        const std::string text = summary->Serialize();
        // With a negative rule setting the won and lost messages get NoValue in place of a morale
        // change; the draw message takes none at all.
        const int32_t morale = USettings::rulNationalMorale < 0 ? ZUProcUtils::NoValue : summary->OwnMoraleChange;
        TGameEvents& events = faction->GetGameEvents();
        const int32_t enemyUID = enemy->UID;
        if (faction->BattleResult == -1) events.MakeBattleLostEvent(regionUID, enemyUID, turn, day, text, morale);
        else if (faction->BattleResult == 1) events.MakeBattleWonEvent(regionUID, enemyUID, turn, day, text, morale);
        else events.MakeBattleDrawEvent(regionUID, enemyUID, turn, day, text);
    }
}
