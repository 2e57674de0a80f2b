// What the watching player sees and hears of a battle of his: the battle
// gauge of the world root with the two sides, the commentary drawn from the
// round's flavour records, battle sounds and combat voices, frames, and the
// wait while the battle report is open. Nothing of it changes the battle,
// and none of it runs in background hosting.
#include "combat/UBattleEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UGameStateLink.h"
#include "turn/UHost.h"
#include "turn/UMediaLink.h"
#include "world/URegion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace UBattlePresentation {

// Keys run from 0 to 75 and this bounds both the weight table and the check in GetFlavourWeight,
// while KeyTemplate has texts for 1 to 27 alone.
constexpr int32_t FlavourKeyCount = 76;
constexpr int32_t LastTemplateKey = 27, FourFieldKeys = 2;
constexpr int32_t QuietTemplates = 6;
constexpr int32_t LandModelKind = 0;
constexpr int32_t DelayBase = 14;
constexpr int32_t FramesPerReplaceMode = 200;
constexpr int32_t CavalrySubType = 3, GatlingFamily = 62, GatlingROF = 4;
constexpr int32_t DamagedVoiceRoll = 40, DestroyedVoiceRoll = 30;
constexpr int32_t CombatSoundDie = 30;
constexpr int32_t DelayedSoundResetBase = 75;

// The draw weight of each flavour key.
constexpr std::array<int32_t, FlavourKeyCount> FlavourWeights = [] {
    std::array<int32_t, FlavourKeyCount> weights{};
    for (int32_t key = 0; key < FlavourKeyCount; ++key) {
        // A key that the chain below does not name keeps 50, so keys 24 and 25 weigh ten times as
        // much as key 26 with its 5. Key 0 gets no weight at all.
        int32_t w = 50;
        if (key == 0) w = 0;
        else if (key >= 13 && key <= 21) w = 5;
        else if (key == 22 || key == 23) w = 10;
        else if (key == 26) w = 5;
        else if (key == 27 || key == 28) w = 10;
        else if (key == 50 || key == 51) w = 10;
        else if (key == 52 || key == 53 || key == 55) w = 20;
        weights[size_t(key)] = w;
    }
    return weights;
}();

// The templates of keys 1 to 27.
const std::string* KeyTemplate(int32_t key) {
    using namespace ULocalTexts;
    // The position in the table is the flavour key, so the order must not change:
    // AddRetreatFlavour, for one, files its records under keys 4 to 7. The table holds addresses,
    // so a text that is reloaded later is seen without rebuilding it.
    static const std::array<const std::string*, LastTemplateKey + 1> templates{
        nullptr,
        &strCbtEventCommitHelp,
        &strCbtEventCommitEnemy,
        &strCbtEventCommitOpRsv,
        &strCbtEventFactionRout,
        &strCbtEventFactionAutoRetreat,
        &strCbtEventGroupRetreatOK,
        &strCbtEventGroupRetreatFail,
        &strCbtEventLeaderWounded,
        &strCbtEventUnitDestroyed,
        &strCbtEventUnitSunk,
        &strCbtEventGroupDestroyed,
        &strCbtEventUnitCaptured,
        &strCbtEventWindGauge,
        &strCbtEventEnterBreach,
        &strCbtEventMakeCrossing,
        &strCbtEventMakeLanding,
        &strCbtEventUnsupplied,
        &strCbtEventOutofAmmo,
        &strCbtEventDrawingAmmo,
        &strCbtEventExhaustMarch,
        &strCbtEventPrePosArty,
        &strCbtEventAmbushing,
        &strCbtEventMajorShipSunk,
        &strCbtEventDumbHit,
        &strCbtEventCriticalHit,
        &strCbtEventLightHit,
        &strCbtEventDevastatingHit,
    };
    // Keys without a text, 0 and those above 27, give null, and the caller has to test for it.
    return key >= 1 && key <= LastTemplateKey ? templates[size_t(key)] : nullptr;
}

// The number n counts from 1 and is not checked, so a caller must keep it within 1 to 6, as a roll
// of Dice(QuietTemplates) does.
const std::string& QuietTemplate(bool naval, int32_t n) {
    using namespace ULocalTexts;
    static const std::array<const std::string*, QuietTemplates> land{
        &strCbtEventLandNone1, &strCbtEventLandNone2, &strCbtEventLandNone3,
        &strCbtEventLandNone4, &strCbtEventLandNone5, &strCbtEventLandNone6};
    static const std::array<const std::string*, QuietTemplates> sea{
        &strCbtEventNavNone1, &strCbtEventNavNone2, &strCbtEventNavNone3,
        &strCbtEventNavNone4, &strCbtEventNavNone5, &strCbtEventNavNone6};
    return *(naval ? sea : land)[size_t(n - 1)];
}

TFaction* FactionOf(const TGameSim* game, int32_t uid) {
    return game && game->Factions() ? game->Factions()->GetFactionByUID(uid, true) : nullptr;
}

// Land, or water ships cannot sail in the weather.
bool IsLandBattle(int32_t regionUID, int32_t weather) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Without region definitions the battle counts as one on land. The weather matters for water
    // regions alone, because the land test comes first.
    return !defs || defs->IsLandRegion(regionUID) || !defs->IsNavigable(regionUID, weather);
}

// A delayed battle sound is due when its countdown reached a roll of 1 to
// 100; the countdown grows by one each time it is asked.
bool DelayedSoundDue(int32_t& delay) {
    // The roll is compared before the countdown grows. A countdown of 0 or less is never due, one
    // of 25 is due on rolls 1 to 25, and from 100 on it is certain.
    const bool due = delay >= UGlobProc::Dice(100);
    ++delay;
    return due;
}

// The new countdown lies between -77 and -275; a roll of 10 gives -95. From -95 it takes 96
// askings to climb to 1, where the sound first has a chance, of 1 in 100.
void ResetDelayedSound(int32_t& delay) { delay = -2 * UGlobProc::Dice(100) - DelayedSoundResetBase; }

// Raises the host's busy counter for its life and lowers it again, also
// when an exception leaves.
struct TBusyScope {
    // Not owned, and may be null, in which case the scope does nothing. The counter is moved by
    // one rather than set, so scopes can be nested.
    THost* Host;
    explicit TBusyScope(THost* host) : Host(host) {
        if (Host) Host->SetBusyCount(Host->BusyCount + 1);
    }
    ~TBusyScope() {
        if (Host) Host->SetBusyCount(Host->BusyCount - 1);
    }
    // A copy would lower the counter a second time at its end.
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

// Sets the world root's battle region for its life, -1 again at its end.
struct TBattleRegionScope {
    TGameSim* Game;
    // The game must not be null; both users of the scope test GameSim first. An earlier battle
    // region is not kept, so an inner scope would leave -1 to the outer one.
    TBattleRegionScope(TGameSim* game, int32_t regionUID) : Game(game) { Game->BattleRegion = regionUID; }
    ~TBattleRegionScope() { Game->BattleRegion = -1; }
    TBattleRegionScope(const TBattleRegionScope&) = delete;
    TBattleRegionScope& operator=(const TBattleRegionScope&) = delete;
};

// The stack of the highest power among those whose faction passes the
// test; the first on a tie; nothing when none.
template <typename Test, typename Power>
TGroup* Strongest(const std::vector<TGroup*>& stacks, Test&& passes, Power&& power) {
    TGroup* best = nullptr;
    int32_t bestPower = 0;
    for (TGroup* group : stacks) {
        const TFaction* faction = group->GetFaction();
        if (!faction || !passes(*faction)) continue;
        const int32_t value = power(*group);
        // The first stack that passes is taken whatever its power, so a lone stack of power 0 is
        // still found. After that a strictly higher power is needed: with powers 5, 8 and 8 the
        // second stack wins.
        if (!best || value > bestPower) {
            best = group;
            bestPower = value;
        }
    }
    return best;
}

// The men (ships at sea) of the stacks whose faction passes the test.
template <typename Test> int32_t SumTroops(const std::vector<TGroup*>& stacks, bool naval, Test&& passes) {
    // The sum runs in 64 bits and is cut to the largest 32-bit value at the end, so very large
    // armies cannot turn it negative.
    int64_t troops = 0;
    for (TGroup* group : stacks)
        if (const TFaction* faction = group->GetFaction(); faction && passes(*faction))
            troops += naval ? group->CountShips() : group->CountMen();
    return int32_t(std::min<int64_t>(troops, INT32_MAX));
}

} // namespace UBattlePresentation

// With a list, the player must own one of its stacks; an empty list therefore means not shown.
// With null, the player's own record of the region is asked instead, and it must hold at least one
// stack. Allied stacks do not count here, and a fogged region is never shown.
bool TBattleEngine::IsBattleShown(int32_t regionUID, const std::vector<TGroup*>* stacks) const {
    if (!GameSim || GameSim->IsRegionFogged(regionUID)) return false;
    const TFaction* player = GameSim->CurrentFaction;
    if (!player) return false;
    if (stacks) {
        for (const TGroup* group : *stacks)
            if (group->FactionUID == player->UID) return true;
        return false;
    }
    const TRegion* record = player->GetRegions().Fetch(regionUID, false);
    return record && record->GetGroups().Count() > 0;
}

// The player's and his allies' power in percent of the power of everyone else, stacks without a
// faction included. The result 0 means that there is no game or no current player.
int32_t TBattleEngine::GetPowerRatio(const std::vector<TGroup*>& stacks) const {
    const TFaction* player = GameSim ? GameSim->CurrentFaction : nullptr;
    if (!player) return 0;
    int64_t own = 0, other = 0;
    for (TGroup* group : stacks) {
        const TFaction* faction = group->GetFaction();
        const bool friendly = faction && (faction == player || faction->IsAllyOf(player));
        (friendly ? own : other) += group->GetPower();
    }
    // Avoids a division by zero. 300 stands for an opposing side without power and is no ceiling:
    // 900 against 100 gives 900.
    if (other == 0) return 300;
    // 150 against 400 is 37.5 and becomes 38. A ratio that rounds to 0, such as 1 against 1000, is
    // lifted to 1 so that it is not taken for the missing player.
    return std::max(1, int32_t(std::nearbyint(double(own) / double(other) * 100)));
}

// Powers below 1 count as 1, so a stack of power 0 standing before one of power 1 ties with it and
// is returned. GetStrongestEnemy compares the bare powers and would take the second.
TGroup* TBattleEngine::GetStrongestAlly(int32_t factionUID, const std::vector<TGroup*>& stacks) const {
    return UBattlePresentation::Strongest(stacks, [factionUID](const TFaction& f) { return f.IsAllyOfUID(factionUID); },
                                          [](TGroup& group) { return std::max(1, group.GetPower()); });
}

TGroup* TBattleEngine::GetStrongestEnemy(int32_t factionUID, const std::vector<TGroup*>& stacks) const {
    return UBattlePresentation::Strongest(stacks, [factionUID](const TFaction& f) { return f.IsEnemyOfUID(factionUID); },
                                          [](TGroup& group) { return group.GetPower(); });
}

// A stack that passes neither this test nor the one of CountEnemyTroops is in neither sum, whereas
// GetPowerRatio puts it on the other side.
int32_t TBattleEngine::CountAllyTroops(int32_t factionUID, const std::vector<TGroup*>& stacks, bool naval) const {
    return UBattlePresentation::SumTroops(
        stacks, naval, [factionUID](const TFaction& f) { return f.IsAllyOfUID(factionUID); });
}

int32_t TBattleEngine::CountEnemyTroops(int32_t factionUID, const std::vector<TGroup*>& stacks, bool naval) const {
    return UBattlePresentation::SumTroops(
        stacks, naval, [factionUID](const TFaction& f) { return f.IsEnemyOfUID(factionUID); });
}

int32_t TBattleEngine::GetFlavourWeight(int32_t key) {
    using namespace UBattlePresentation;
    // Keys come from the flavour list unchecked; one outside the table weighs 0 instead of reading
    // past its end.
    return key >= 0 && key < FlavourKeyCount ? FlavourWeights[size_t(key)] : 0;
}

// Takes at most one record out of the world's flavour list, so several calls in a row use up
// several records and do not repeat one.
void TBattleEngine::GetFlavourText(const std::string& roundText, const std::string& factionName, std::string& text,
                                   bool naval) {
    using namespace UBattlePresentation;
    // The quiet line is written first as the fallback: each early return below leaves it standing.
    text = ULocalize::FormatLoc(QuietTemplate(naval, UGlobProc::Dice(QuietTemplates)), {roundText, factionName});
    if (!GameSim) return;
    TMixedDoubleList& flavours = GameSim->BattleFlavours;
    if (flavours.GetCount() == 0) return;
    TRandomBag bag;
    // The bag holds list positions, not keys, since the same key can be in the list more than
    // once. Key 9 goes in with weight 50, key 13 with 5.
    for (int32_t i = 0; i < flavours.GetCount(); ++i) bag.Add(i, GetFlavourWeight(flavours.Keys.GetValue(i)), false);
    const int32_t drawn = bag.Draw(false, false);
    // Also covers a draw that yields no valid position, for instance when no record has any
    // weight.
    if (drawn < 0 || drawn >= flavours.GetCount()) return;
    // Key and text must be read before Delete, after which the position no longer belongs to this
    // record.
    const int32_t key = flavours.Keys.GetValue(drawn);
    const std::string record = flavours.Texts.Get(drawn);
    flavours.Delete(drawn);
    const std::string* keyTemplate = KeyTemplate(key);
    // A drawn key without a text has already been taken off the list, and the quiet line stays.
    if (!keyTemplate) return;
    std::vector<std::string> fields;
    // Keys 1 and 2 fill four places of their text, the others three. The fields are numbered from
    // 1 and divided by '|', the layout that AddRetreatFlavour writes.
    const int32_t count = key <= FourFieldKeys ? 4 : 3;
    for (int32_t f = 1; f <= count; ++f) fields.push_back(ZUProcUtils::GetField(record, f, '|', 1));
    text = ULocalize::FormatLoc(*keyTemplate, fields);
}

void TBattleEngine::PlayCombatVoice(int32_t regionUID, TSubUnit* element, int32_t chance, int32_t voiceKind) {
    using namespace UBattlePresentation;
    if (UGameSim::BackgroundHosting || !element || !IsBattleShown(regionUID, nullptr)) return;
    // A chance of 0 is never heard and one of 100 always is; at 30 the rolls 1 to 30 pass.
    if (UGlobProc::Dice(100) > chance) return;
    const TModel* model = element->GetModel();
    if (!model || model->ModelKind != LandModelKind) return;
    // Setting 2 silences models that have no faction tag; with other values the voice is requested
    // with the tag empty.
    if (USettings::inoCombatVoices == 2 && model->Sound_FactionTag.empty()) return;
    // The last argument splits the factions by the parity of their number: faction 4 passes true,
    // faction 7 false.
    UMediaLink::Media().PlayCombatVoice(voiceKind, model->Sound_FactionTag, element->GetFactionUID() % 2 == 0);
}

// Called for a single attack. Sounds are decided on every call that passes the tests at the top,
// while the gauge is drawn just when PresentationDelay allows it, so the sound part must stay
// ahead of the gauge's early return.
void TBattleEngine::ShowBattleAction(int32_t regionUID, const std::vector<TGroup*>& stacks, int32_t bagCopies,
                                     TGroup* targetStack, TSubUnit* attacker, int32_t rangeStep, int32_t weather,
                                     int32_t round) {
    using namespace UBattlePresentation;
    if (UGameSim::BackgroundHosting || !GameSim || !attacker || !targetStack) return;
    TFaction* player = GameSim->CurrentFaction;
    if (!player) return;
    const TFaction* attackerFaction = attacker->GetFaction();
    const TFaction* targetFaction = targetStack->GetFaction();
    if (!(attackerFaction && attackerFaction->IsAllyOf(player)) && !(targetFaction && targetFaction->IsAllyOf(player)))
        return;

    TGroup* friendly = GetStrongestAlly(player->UID, stacks);
    if (!friendly) {
        UProfiler::WriteLog({"BattleEngine", "No friendly group found. Error reported only in Full Debug."},
                            USettings::FullDebug ? 2 : 0);
        return;
    }
    // Enemies are sought from the view of the friendly stack's faction, which may be an ally of
    // the player and not the player himself. The troop counts below use the same faction.
    TGroup* enemy = GetStrongestEnemy(friendly->FactionUID, stacks);
    if (!enemy) return;
    // A random element of the strongest enemy, used for the hit sounds; it need not belong to the
    // attacked stack. It stays null when no unit is found or the unit is empty.
    TSubUnit* enemyElement = nullptr;
    if (TUnit* unit = enemy->PickRandomUnit(); unit && unit->Count() > 0)
        enemyElement = unit->GetSubUnit(UGlobProc::Random(unit->Count()));

    // Sounds.
    TMediaLink& media = UMediaLink::Media();
    const TModel* model = attacker->GetModel();
    const bool land = IsLandBattle(regionUID, weather);
    if (USettings::inoNewBattleSoundSystem) {
        // At least 1, because it is a divisor below.
        const int32_t count = std::max(1, ElementCount);
        const int32_t n = UGlobProc::RandomRound(std::pow(double(count), USettings::inoNBSSPowerCoeffH / 100.0));
        // With 100 elements, a coefficient of 50 and a base chance of 40, n is 10 and the chance
        // 10 / 100 * 40 = 4. A coefficient below 100 thus thins out the sounds of each attack as
        // the battle grows, while 100 keeps the base chance.
        int32_t chance = UGlobProc::RandomRound(double(n) / count * USettings::inoNBSSBaseChance);
        // VoiceCount follows the round number, one step a call, so the bonus goes to the first
        // attacks of a round until the count has caught up. Round 0 gets none when the count
        // starts at 0.
        if (VoiceCount < round) {
            chance += USettings::inoNBSSNewRoundMode;
            ++VoiceCount;
        }
        int32_t sound = -1;
        if (model) {
            sound = rangeStep > 0 ? model->SoundRangedCmn : model->SoundCloseCmn;
            // -1 means no sound. A rare sound that wins its roll replaces the common one, even
            // where there is no common one.
            const int32_t rare = rangeStep > 0 ? model->SoundRangedRare : model->SoundCloseRare;
            if (rare != -1 && UGlobProc::Dice(100) <= USettings::inoNBSSRareChance) sound = rare;
        }
        if (sound != -1 && UGlobProc::Dice(100) <= chance) {
            media.PlaySoundIndex(sound);
            if (const TModel* hit = enemyElement ? enemyElement->GetModel() : nullptr) {
                // The second roll is made just when the first sound is missing or fails. With both
                // present, the damaged sound plays on 39 rolls of 100 and the destroyed one on 29
                // of the remaining 61, about 18 in 100.
                if (hit->SoundDamaged != -1 && UGlobProc::Dice(100) < DamagedVoiceRoll)
                    media.PlaySoundIndex(hit->SoundDamaged);
                else if (hit->SoundDestroyed != -1 && UGlobProc::Dice(100) < DestroyedVoiceRoll)
                    media.PlaySoundIndex(hit->SoundDestroyed);
            }
        }
    } else {
        // The roll must be below ElementCount: a single element never passes, 10 pass on rolls 1
        // to 9, and 31 or more always do. VoiceCount rises just when a sound was played, so a
        // failed roll leaves the chance to the next attack.
        if (VoiceCount < round && CombatOccurred && UGlobProc::Dice(CombatSoundDie) < ElementCount) {
            if (land) {
                if (rangeStep > 0) media.PlayArtilleryFire(ElementCount);
                else media.PlayCloseQuarters(false);
            } else if (round % 2 == 0) {
                media.PlayNavalFire(model ? model->Range : 0);
            } else {
                media.PlayNavalHit(model ? model->Protection : 0);
            }
            ++VoiceCount;
        }
        // The countdown is asked before the land test, so it also grows at sea, but it starts
        // again on land alone. The two sounds below work the same way, each with a countdown of
        // its own.
        if (DelayedSoundDue(CloseSoundDelay()) && land) {
            ResetDelayedSound(CloseSoundDelay());
            if (rangeStep == 0) {
                const std::string nation = attacker->GetNationTag();
                media.PlayCloseQuarters(nation == "IRO" || nation == "IND");
            }
        }
        if (DelayedSoundDue(ArmsSoundDelay()) && land) {
            ResetDelayedSound(ArmsSoundDelay());
            // Cavalry is tested first, and a missing model ends at the rifle sound.
            if (model && model->ModelSubType == CavalrySubType) media.PlaySound("$sndCavCharge");
            else if (model && model->Family == GatlingFamily && model->ROF >= GatlingROF) media.PlaySound("$sndGatling");
            else media.PlaySound("$sndRifle1");
        }
        if (DelayedSoundDue(VolleySoundDelay()) && land) {
            ResetDelayedSound(VolleySoundDelay());
            media.PlayVolley();
        }
    }

    // The battle gauge.
    if (PresentationDelay <= 0 || stacks.size() <= 1) {
        ++PresentationDelay;
        return;
    }
    TBusyScope busy(Host);
    // Starts the next pause however the method is left. HostScaleDelay 2 and a coefficient of 3
    // give 12 - 14 = -2; 3 and 2 give 18 - 14 = 4, so the next call may draw at once. It is
    // declared after the busy scope and so ends before it: the battle region is gone before the
    // counter falls.
    struct TDelayScope {
        TBattleEngine& Engine;
        ~TDelayScope() {
            Engine.PresentationDelay =
                USettings::HostScaleDelay * USettings::HostScaleDelay * USettings::inoBattleDelayCoeff - DelayBase;
            if (Engine.GameSim) Engine.GameSim->BattleRegion = -1;
        }
    } delay{*this};
    TGameSim::TBattleGauge& gauge = GameSim->BattleGauge;
    GameSim->GetCoo(targetStack->GetFaction(), regionUID, targetStack->GetKind(), gauge.ActionX, gauge.ActionY);
    gauge.PowerRatio = GetPowerRatio(stacks);
    // The gauge belongs to the world and keeps the values of the last battle, so whatever may not
    // be filled below has to be emptied first.
    gauge.FriendlyFlag.clear();
    gauge.EnemyFlag.clear();
    gauge.FriendlyPortrait.clear();
    gauge.EnemyPortrait.clear();
    gauge.FriendlyTroops = gauge.EnemyTroops = 0;
    gauge.FriendlyEntrenchment = gauge.EnemyEntrenchment = 0;
    gauge.Day = Host ? Host->Day : 0;
    gauge.RangeStep = rangeStep;
    const bool newRound = LastFlavourRound < round;
    // Older lines move up one place, the last place first, or line set 1 would be overwritten
    // before it is copied. Round 0 starts with all three empty, round 1 keeps that of round 0 in
    // place 1, and round 2 has both earlier ones.
    if (newRound) {
        if (round <= 1) gauge.Commentary[2] = {};
        else gauge.Commentary[2] = gauge.Commentary[1];
        if (round == 0) gauge.Commentary[1] = {};
        else gauge.Commentary[1] = gauge.Commentary[0];
        gauge.Commentary[0] = {};
    }
    GameSim->BattleRegion = regionUID;
    if (USettings::HostScaleDelay > 0) UGameStateLink::GameStates().ToState(stHostScale);
    TFaction* friendlyFaction = friendly->GetFaction();
    TFaction* enemyFaction = enemy->GetFaction();
    if (enemyFaction) gauge.EnemyFlag = enemyFaction->GetBattleLeftFlagImg();
    if (friendlyFaction) gauge.FriendlyFlag = friendlyFaction->GetBattleRightFlagImg();
    // The leader is looked up in the faction's own record of the region. Any missing link, from
    // faction to model, gives an empty name.
    const auto portrait = [&](const TFaction* faction, int32_t kind) {
        const TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, false) : nullptr;
        const TSubUnit* leader = record ? record->GetLeaderByAbi(kind) : nullptr;
        const TModel* leaderModel = leader ? leader->GetModel() : nullptr;
        return leaderModel ? leaderModel->Portrait : std::string();
    };
    gauge.FriendlyPortrait = portrait(player, friendly->GetKind());
    gauge.EnemyPortrait = portrait(enemyFaction, enemy->GetKind());
    // The kind of the enemy stack decides for both sides whether ships or men are counted, so the
    // two figures stay comparable.
    const bool naval = enemy->GetKind() != 0;
    gauge.FriendlyTroops = CountAllyTroops(friendly->FactionUID, stacks, naval);
    gauge.EnemyTroops = CountEnemyTroops(friendly->FactionUID, stacks, naval);
    gauge.FriendlyEntrenchment = friendly->EntrenchLevel;
    gauge.EnemyEntrenchment = enemy->EntrenchLevel;
    // The half is a whole-number division: 5 copies ask for an EligibleCount below 2.
    // LastFlavourRound moves on just when the lines were drawn.
    if (newRound && EligibleCount < bagCopies / 2) {
        for (std::string& line : gauge.Commentary[0]) {
            const TFaction* named = UGlobProc::Dice(2) == 1 ? enemyFaction : friendlyFaction;
            // Rounds count from 0 inside and from 1 in the text. Each line tosses anew for the
            // faction it names.
            GetFlavourText(std::to_string(round + 1), named ? named->GetName() : std::string(), line, naval);
        }
        LastFlavourRound = round;
    }
    if (gauge.PowerRatio > 0)
        for (int32_t frame = 0; frame < USettings::BRSmallStep + USettings::inoBattleGaugeReplaceMode * FramesPerReplaceMode;
             ++frame)
            if (Host) Host->Repaint(-1);
}

void TBattleEngine::ShowBattleStart(int32_t regionUID) {
    using namespace UBattlePresentation;
    if (!GameSim || UGameSim::BackgroundHosting) return;
    const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(regionUID) : nullptr;
    // Without a definition the map stays where it is and the status text gets an empty name.
    if (def) {
        GameSim->MapViewX = def->XC;
        GameSim->MapViewY = def->YC;
    }
    if (USettings::InoCombatGauge != 2)
        GameSim->ShowStatusText(ULocalize::FormatLoc(ULocalTexts::strCheckingBattle, {def ? def->Name : std::string()}),
                                0, 0);
    TBusyScope busy(Host);
    // Both scopes have to outlast the repaints below, which draw with the battle region set.
    TBattleRegionScope shown(GameSim, regionUID);
    for (int32_t frame = 0; frame < USettings::BRSmallStep; ++frame)
        if (Host) Host->Repaint(-1);
}

void TBattleEngine::WaitForBattleReport(int32_t regionUID) {
    using namespace UBattlePresentation;
    if (!GameSim || !Host || UGameSim::BackgroundHosting) return;
    // The region stays set for as long as the host waits and is cleared when the wait returns or
    // throws.
    TBattleRegionScope shown(GameSim, regionUID);
    Host->WaitForBattleReport();
}
