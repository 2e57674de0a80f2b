// The regional decisions phase: every faction's queued decisions, from the
// last to the first, are checked for validity and hostile natives, paid and
// rolled on their first turn, postponed or decayed, applied with their
// effects and gains, and removed when they no longer hold next turn.
#include "turn/UHost.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UPopulationRules.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace URegionalDecisions {

constexpr int32_t RegionUpdate = 16;
// History series of the changes over the queue: victory points, morale, money.
constexpr int32_t VPSeries = 1052, MoraleSeries = 1306, MoneySeries = 1105;
// The texts of the refusals that name an attribute.
constexpr int32_t NeedSelf = 22, ExcludeSelf = 23, NeedOther = 24, ExcludeOther = 25, NeedStruc = 40;

// One queued decision being played.
struct TPlay {
    // CheckRegionalDecisions fills these fields by position. The four numbers share a type, so
    // changing their order here without changing it there would swap them unnoticed.
    TGameSim& World;
    TFaction& Faction;
    const TRgnDecisionDef* Def; // nothing for a UID beyond the definitions
    int32_t Region;
    int32_t Decision;
    // The entry's first turn. Turn equal to Start is what makes PlayEntry roll for success and
    // take the payment.
    int32_t Start;
    int32_t Turn;
    std::string RegionName;

    // The message kind: 7 for definitions of kind 1 to 3, and 5 for the others or when there is no
    // definition.
    int32_t Kind() const { return Def && Def->Kind >= 1 && Def->Kind <= 3 ? 7 : 5; }
    std::string Name() const { return Def ? Def->Name : std::string(); }

    // The decision's own message: to every faction when its key holds
    // "CMN" (with the broadcast texts), else to the faction alone.
    void Own(const std::string& key, int32_t kind, const std::vector<std::string>& texts,
             const std::vector<std::string>& broadcast) const {
        // An empty key means the definition has no text for this event, so it passes in silence.
        if (key.empty()) return;
        const bool everyone = key.find("CMN") != std::string::npos;
        std::vector<std::string> t = everyone ? broadcast : texts;
        // Both calls below read four texts, so a shorter list is filled with empty ones.
        t.resize(4);
        if (everyone)
            Faction.GetGameEvents().BroadcastTextEvent(key, Region, kind, t[0], t[1], t[2], t[3]);
        else
            Faction.GetGameEvents().MakeTextEvent(key, Region, kind, t[0], t[1], t[2], t[3]);
    }
    void Own(const std::string& key, const std::vector<std::string>& texts) const { Own(key, Kind(), texts, texts); }
    // The faction's name put before the region's in the broadcast form.
    void Named(const std::string& key) const {
        // The region is the first text in the faction's own message but the second in the
        // broadcast, so a key's wording has to match its form.
        Own(key, Kind(), {RegionName}, {Faction.GetName(), RegionName});
    }
    void Fixed(const std::string& key, const std::string& third = std::string()) const {
        // Goes to the faction alone whatever the key holds, unlike Own.
        Faction.GetGameEvents().MakeTextEvent(key, Region, Kind(), Name(), RegionName, third, "");
    }
    void Remove(bool fromPool) const {
        // Region and Decision are copies held by this object, so messages can still be sent after
        // the entry has left the queue.
        Faction.UnqueueRegionDecision(Region, Decision);
        // Refused and failed entries pass false and leave the count as it was; decayed, finished
        // and revolt-ended ones pass true and use one up if the definition says so.
        if (fromPool && Def && Def->Effect_RemoveFromFP) Faction.ChangeDecisionCount(Decision, -1);
    }
};

std::string RefusalText(const TRgnDecisionDef* def, int32_t code) {
    // A missing definition is among the cases CanPlayRegionDecision is asked about, so the refusal
    // must be worded without one.
    if (!def) return std::string();
    switch (code) {
    case NeedSelf: return def->NeedThisAttribSelf;
    case ExcludeSelf: return def->ExcludeThisAttribSelf;
    case NeedOther: return def->NeedThisAttribOther;
    case ExcludeOther: return def->ExcludeThisAttribOther;
    case NeedStruc: return def->NeedThisStrucAttribAny;
    default: return std::string();
    }
}

// The population grows as nationals: the classes by n, then the state
// religion's and people's shares by the newcomers' part.
void ChangePopulationAsNationals(TRegionCmns& commons, TRegionCmn& common, int32_t n, int32_t ethnic,
                                 int32_t religion) {
    // Read before the change, because the newcomers' part is taken of the old total plus n.
    const int32_t before = common.GetPopulation();
    common.ChangePopulation(n, true, true, true, true, true, true);
    // The sum is the divisor below; an empty result has no shares to move.
    if (n + before == 0) return;
    // 50 newcomers to a population of 150 are 25 percent of 200, so both shares move by 25. A
    // negative n gives a negative move.
    const int32_t d = UGlobProc::RandomRound(double(n) * 100.0 / double(n + before));
    // A religion or people of -1 stands for none, and that share is left alone.
    if (religion != -1) commons.ChangeReligionShare(common.UID, religion, d);
    if (ethnic != -1) commons.ChangeEthnicShare(common.UID, ethnic, d);
}

// A revolt triggered by the decision; true when it took place (the entry
// is then gone).
bool TriggerRevolt(const TPlay& p, TRegionCmns&) {
    const TRgnDecisionDef& def = *p.Def;
    // A chance of 30 triggers on a roll of 30 and fails on 31. A chance of 0 or less returns
    // before the die is rolled.
    if (def.Effect_RevoltTriggerChance <= 0 || def.Effect_RevoltTriggerChance < UGlobProc::Dice(100)) return false;
    TColonialModule* colonial = p.World.ColonialModule();
    // The cast turns a negative region into a huge index, so the one comparison rejects it at both
    // ends.
    TFaction* target = colonial && size_t(p.Region) < colonial->RevoltFactions.size()
                           ? colonial->RevoltFactions[size_t(p.Region)]
                           : nullptr;
    // Severity is 10 unless changed below: 15 when the region's revolt faction is the deciding
    // faction itself, 5 when it is another and a second roll against the same chance succeeds.
    int32_t severity = 10;
    TAdvRevolts* record = target ? target->AdvRevolts.get() : nullptr;
    if (target == &p.Faction) {
        // A faction cannot revolt against itself, so the rebels act in its place, while the revolt
        // record stays the faction's own.
        target = p.World.Factions()->GetFactionByFactionTag("REB", false);
        severity = 15;
        record = p.Faction.AdvRevolts.get();
    } else if (target && UGlobProc::Dice(100) <= def.Effect_RevoltTriggerChance) {
        severity = 5;
    }
    // Without a target or a record the roll has no result, and the decision goes on to its
    // effects.
    if (!target || !record) return false;
    p.Own(def.Effect_Str_RevoltTrigger, {p.RegionName});
    target->TriggerAdvRevolt(*record, p.Region, severity);
    // The entry leaves the queue here, so the caller must stop and not remove it again.
    p.Remove(true);
    p.Fixed("rgd_Msg_NoSuccess");
    return true;
}

void SuccessMessage(const TPlay& p) {
    const TRgnDecisionDef& def = *p.Def;
    if (def.Effect_Str_Success.empty()) return;
    // A decision with this attribute gets the longer message with the colony's status and area;
    // others name the faction and region.
    if (!def.HasAttribute("*ContestStake*")) {
        p.Named(def.Effect_Str_Success);
        return;
    }
    // Outside every colonial area the message names no status or area.
    TColonialModule* colonial = p.World.ColonialModule();
    const TColonialArea* area = colonial ? colonial->GetAreaOfRegion(p.Region) : nullptr;
    const std::string status = area ? ULocalize::GetColonialTypeName(area->GetCapitalColonyStatus()) : std::string();
    const std::string areaName = area ? area->Name : std::string();
    const TFaction* colonizer = area ? area->GetCapitalColonizer() : nullptr;
    const std::string name = p.Faction.GetName();
    // The broadcast carries one text more than the faction's own message: the capital's colonizer,
    // or an empty text if there is none.
    p.Own(def.Effect_Str_Success, p.Kind(), {name, status, areaName},
          {name, status, areaName, colonizer ? colonizer->GetName() : std::string()});
}

// Raises the faction's own colonial status or lowers another's. Both apply solely in the capital
// region of a colonial area.
void ColonialEffects(const TPlay& p, TRegion& record, TRegionCmns& commons, TRegionCmn& common) {
    const TRgnDecisionDef& def = *p.Def;
    TColonialModule* colonial = p.World.ColonialModule();
    const TColonialArea* area = colonial ? colonial->GetAreaOfRegion(p.Region) : nullptr;
    // True only with an area, and so with a colonial module; the code below relies on that and
    // uses both without further tests.
    const bool capital = area && area->Capital == p.Region;
    // -1 stands for no such effect. The status can only go up, and the faction must already be the
    // capital's colonizer.
    if (def.Effect_RiseOwnColStatusTo != -1 && capital &&
        area->GetCapitalColonyStatus() < def.Effect_RiseOwnColStatusTo && area->GetCapitalColonizer() == &p.Faction) {
        record.SetColonialStatus(def.Effect_RiseOwnColStatusTo);
        // Read back from the record, so the steps below follow the status it really holds after
        // the call.
        const int32_t status = record.ColonialStatus;
        if (status >= 1 && status <= 4) {
            // Set before the legitimate owners are updated, so that the update finds the new owner
            // in place.
            common.Owner = &p.Faction;
            commons.UpdateLegitOwners();
        }
        // At status 2 or 3 the other factions with a capital in the area are absorbed; a single
        // capital inside is enough.
        if ((status == 2 || status == 3) && area->Area) {
            TFactions& factions = *p.World.Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction* other = factions.Get(f);
                // The faction never absorbs itself.
                if (other == &p.Faction) continue;
                bool inArea = false;
                for (int32_t c = 0; c < other->Capitals.GetCount() && !inArea; ++c)
                    inArea = area->Area->Contains(other->Capitals.Keys.GetValue(c), false);
                if (!inArea) continue;
                commons.AbsorbFaction(&p.Faction, other, 50, 75, 50, 100, 50, 75, 75, -1);
                if (p.Faction.GetRelationship(other, false) < 0) p.Faction.AlterRelationship(other, 0, false);
            }
        }
        // The strongest rival colonizer of the region may contest the rise.
        TFaction* rival = commons.GetTopRivalColonizer(p.Region, &p.Faction);
        const TRegion* theirs = rival ? rival->GetRegions().Find(p.Region) : nullptr;
        const int32_t rivalPenetration = theirs ? theirs->ColonialPenetration : 0;
        // The rival needs half the faction's penetration, and its own penetration is then the
        // percent chance of a crisis. Against 60, a rival at 30 qualifies and contests on a roll
        // of 30 or less; one at 29 does not roll.
        if (rivalPenetration >= record.ColonialPenetration / 2 && rivalPenetration >= UGlobProc::Dice(100))
            if (TDiplomacy* diplomacy = p.World.Diplomacy()) diplomacy->GenerateNewCrisis(rival, &p.Faction, p.Region);
        colonial->UpdateColonialStatus(area->UID, true);
        p.Own(def.Effect_Str_RiseOwnStatus, {p.RegionName, ULocalize::GetColonialTypeName(def.Effect_RiseOwnColStatusTo)});
    }
    // The status is read afresh, after any rise above. The effect can only lower it, and it spares
    // the faction when that is itself the colonizer.
    if (def.Effect_LowerOthColStatusTo != -1 && capital &&
        def.Effect_LowerOthColStatusTo < area->GetCapitalColonyStatus()) {
        TFaction* colonizer = area->GetCapitalColonizer();
        if (colonizer && colonizer != &p.Faction) {
            if (TRegion* theirs = colonizer->GetRegions().Fetch(p.Region, true))
                theirs->SetColonialStatus(def.Effect_LowerOthColStatusTo);
            p.Own(def.Effect_Str_LowerOthStatus, {p.RegionName, p.Faction.GetName(), colonizer->GetName(),
                                                  ULocalize::GetColonialTypeName(def.Effect_LowerOthColStatusTo)});
        }
    }
}

// The effects of the decision; false when a revolt ended it.
bool ApplyEffects(const TPlay& p) {
    const TRgnDecisionDef& def = *p.Def;
    TRegionCmns& commons = *p.World.RegionCmns();
    TRegionCmn* common = commons.Fetch(p.Region);
    TRegion* record = p.Faction.GetRegions().Fetch(p.Region, true);
    // With no region or record there is nothing to act on; true keeps the entry for the check on
    // the next turn.
    if (!common || !record) return true;
    // Comes before the revolt roll, so a revolt that ends the decision does not spare the faction
    // this cost.
    p.Faction.ApplyDecisionSpecialCost(p.Region, p.Decision);
    if (TriggerRevolt(p, commons)) return false;
    // A one-shot decision reports success when it is applied, a lasting one on its starting turn
    // and not on each turn it acts.
    if (def.Effect_IsOneShot || p.Turn == p.Start) SuccessMessage(p);
    // The rise is cut to the cap: 45 plus 10 under a cap of 50 gives 50. A region at the cap or
    // above is skipped, so the min cannot lower it.
    if (def.Effect_CPChange > 0 && record->ColonialPenetration < def.Effect_CPCap && commons.IsColonialRegion(p.Region)) {
        record->SetColonialPenetration(std::min(def.Effect_CPCap, record->ColonialPenetration + def.Effect_CPChange));
        p.Own(def.Effect_Str_CPChange, {p.RegionName, std::to_string(record->ColonialPenetration)});
    }
    if (USettings::rulExploration > 0 && def.Effect_RevealUnknownRgn && !p.Faction.IsRegionExplored(p.Region)) {
        // Under rule 1 a discovery is shared by all the factions; under the other positive values
        // it stays with this one.
        if (USettings::rulExploration == 1) {
            TFactions& factions = *p.World.Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->SetRegionExplored(p.Region);
        } else {
            p.Faction.SetRegionExplored(p.Region);
        }
        p.Own(def.Effect_Str_RevealUnknown, {p.RegionName, p.Faction.GetAdjectiveM()});
    }
    // The die comes last, so it is rolled only while something is left to discover.
    if (def.Effect_ResDiscoverChance > 0 && commons.HasUndiscoveredResources(p.Region) &&
        def.Effect_ResDiscoverChance >= UGlobProc::Dice(100)) {
        const int32_t merc = commons.PickUndiscoveredResource(p.Region);
        commons.DiscoverResource(p.Region, merc);
        p.Own(def.Effect_Str_ResDiscover, 6,
              {p.Faction.GetAdjectiveM(), UPopulationRules::MerchandiseName(p.World, merc), p.RegionName},
              {p.Faction.GetAdjectiveM(), UPopulationRules::MerchandiseName(p.World, merc), p.RegionName});
    }
    if (!def.Effect_ScriptFileName.empty() && !def.Effect_ScriptName.empty())
        def.TriggerScript(p.Faction, p.Region, &p.World);
    if (def.Effect_RevoltRiskMod != 0) {
        TColonialModule* colonial = p.World.ColonialModule();
        TFaction* rebels = colonial && size_t(p.Region) < colonial->RevoltFactions.size()
                               ? colonial->RevoltFactions[size_t(p.Region)]
                               : nullptr;
        if (rebels && rebels->AdvRevolts) {
            TDoubleList& risks = rebels->AdvRevolts->Locations;
            // A region not yet listed starts at 100, so a modifier of -20 is measured from there.
            if (!risks.HasKey(p.Region)) risks.Add(p.Region, 100);
            // The change is made whole or not at all. From 100, -20 gives 80: with a minimum of 70
            // it is applied, with 90 it is left out and not cut to 90.
            if (risks.GetValue(p.Region) + def.Effect_RevoltRiskMod >= def.Effect_RevoltRiskModMin)
                risks.UpdateValue(p.Region, def.Effect_RevoltRiskMod, true, true);
        }
    }
    if (def.Effect_DevLevelMod > 0) {
        // A step that does not fit is dropped, not shortened: 95 plus 10 stays at 95. The message
        // gives the level as it then stands.
        if (std::min(100, def.DevLevelCap) >= common->GetDevelopment() + def.Effect_DevLevelMod)
            common->SetDevelopment(common->GetDevelopment() + def.Effect_DevLevelMod);
        p.Own(def.Effect_Str_DevLevelChg, {p.RegionName, std::to_string(common->GetDevelopment())});
    }
    if (def.Effect_TrsptLevelMod > 0) {
        common->TransportLvl = std::min(def.Effect_TrsptLevelCap, common->TransportLvl + def.Effect_TrsptLevelMod);
        p.Own(def.Effect_Str_TrsptLevelChg, {p.RegionName, ULocalize::GetNetworkName(common->TransportLvl)});
    }
    // Changes the number of people alone; the effect below also moves the shares of religion and
    // people.
    if (def.Effect_ChangeLocalPop != 0) {
        common->ChangePopulation(def.Effect_ChangeLocalPop, true, true, true, true, true, true);
        p.Own(def.Effect_Str_LocalPopChg, {p.RegionName, std::to_string(common->GetPopulation())});
    }
    if (def.Effect_ChangePopAsNat != 0) {
        ChangePopulationAsNationals(commons, *common, def.Effect_ChangePopAsNat, p.Faction.GetStateEthnic(),
                                    p.Faction.GetCapitalMainReligion());
        p.Own(def.Effect_Str_PopAsNatChg, {p.RegionName, std::to_string(common->GetPopulation())});
    }
    // Creation is part of the condition, so the message goes out only if the structure was
    // created.
    if (def.Effect_StartStructure != -1 &&
        p.Faction.CreateStructure(def.Effect_StartStructure, p.Region, 1, 0, true, false, "_genName"))
        p.Own(def.Effect_Str_StartStructure, {p.RegionName});
    ColonialEffects(p, *record, commons, *common);
    // The cap comes first, then the range of 0 to 100: 70 plus 20 under a cap of 80 gives 80, and
    // 5 minus 10 gives 0.
    if (def.Effect_EduMod != 0)
        common->SetEducation(std::clamp(std::min(def.Effect_EduCap, common->Education + def.Effect_EduMod), 0, 100));
    if (def.Effect_Pillage) common->Forage = 1;
    // Gains come last and each time the effects are applied, so a decision ended by a revolt above
    // yields none.
    TAssetRec gain;
    p.Faction.GetDecisionOutputGain(p.Region, p.Decision, gain);
    p.Faction.AddAssets(gain);
    p.Faction.ApplyDecisionSpecialGain(p.Region, p.Decision);
    return true;
}

// The order matters: validity, hostile natives, first-turn roll and payment, postponement, decay,
// effects, then validity for the next turn. Each early return leaves out the steps after it.
void PlayEntry(TPlay& p) {
    TFaction& faction = p.Faction;
    // 0 means the decision may be played; any other code picks both the message key and the
    // attribute text.
    const int32_t code = faction.CanPlayRegionDecision(p.Region, p.Decision, p.Turn, false);
    if (code != 0) {
        p.Remove(false);
        p.Fixed("strRGDReturnCode" + std::to_string(code), RefusalText(p.Def, code));
        THost::Log({faction.GetName(), p.Name(), "on", p.RegionName, "was removed because it is invalid"});
        return;
    }
    // The definition is used without a test from here on, so an entry lacking one must have been
    // refused above.
    const TRgnDecisionDef& def = *p.Def;
    // Rolled on each turn the entry is played, not just on the first.
    if (faction.RollBesiegedDecisionFailure(p.Region, p.Decision) != 0) {
        p.Remove(false);
        p.Fixed("strRGDReturnCode35");
        THost::Log({faction.GetName(), p.Name(), "was removed on", p.RegionName, " because of hostile natives"});
        return;
    }
    if (p.Turn == p.Start) {
        // A base success of 70 fails on a roll of 71. The payment comes after this, so a failed
        // start costs nothing.
        if (def.GetBaseSuccess() < UGlobProc::Dice(100)) {
            p.Remove(false);
            p.Fixed("rgd_Msg_NoSuccess");
            return;
        }
        TAssetRec cost;
        faction.GetDecisionInputCost(p.Region, p.Decision, cost);
        faction.PayAssets(cost, 0, false);
        p.Named(def.Effect_Str_Initiate);
    }
    // A decision started on turn 10 with a duration of 3 has its last turn on 12, as 10 + 3 equals
    // 12 + 1.
    const bool lastTurn = p.Start + def.GetDuration() == p.Turn + 1;
    // A postponed decision waits in the queue with its ongoing message, and does not reach the
    // check for the next turn until its last one.
    if (def.Effect_PostponeEnd && !lastTurn) {
        p.Named(def.Effect_Str_Ongoing);
        return;
    }
    bool act = true;
    // Holds for a one-shot decision without a postponed end once its starting turn is past. Its
    // effects came on that turn; from then on it either decays or stays without acting.
    if (def.Effect_IsOneShot && (def.Effect_PostponeEnd || p.Turn != p.Start) && !def.Effect_PostponeEnd) {
        if (UGlobProc::Dice(100) <= def.BaseDecay) {
            p.Remove(true);
            p.Fixed("rgd_Msg_Decay");
            return;
        }
        act = false;
    }
    // On false the entry is already gone. Going on could remove it a second time and take another
    // one off the pool.
    if (act && !ApplyEffects(p)) return;
    // Asks about the coming turn, so a decision that has run its course leaves the queue now,
    // without a message.
    if (faction.CanPlayRegionDecision(p.Region, p.Decision, p.Turn + 1, false) != 0) p.Remove(true);
}

} // namespace URegionalDecisions

bool THost::CheckRegionalDecisions() {
    using namespace URegionalDecisions;
    return PhaseFrame(
        "CheckRegionalDecisions",
        [this] {
            if (!GameSim || !GameSim->RegionCmns()) return;
            TGameSim& world = *GameSim;
            TFactions& factions = *world.Factions();
            const TRgnDecisionDefs* defs = world.RgnDecisionDefs();
            const int32_t turn = world.CurrentTurn;
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.QueuedDecisions.GetCount() == 0) continue;
                // Noted before the queue is played, so the history gets the net change over all
                // the faction's decisions.
                const int32_t vp = faction.GetVP(), morale = faction.GetMorale(), money = faction.GetMoney();
                // Runs backwards because PlayEntry may remove the entry it plays, which leaves the
                // lower positions as they were.
                for (int32_t i = faction.QueuedDecisions.GetCount() - 1; i >= 0; --i) {
                    // Covers a queue that lost more than the entry just played.
                    if (i >= faction.QueuedDecisions.GetCount()) continue;
                    int32_t decision = -1, start = 0;
                    const int32_t region = faction.GetQueuedDecisionAt(i, decision, start);
                    // An index outside the definitions gives null and not an error; the entry is
                    // still played, so that it can be refused.
                    const TRgnDecisionDef* def =
                        defs && decision >= 0 && decision < defs->Count() ? defs->Item(decision) : nullptr;
                    TRegionCmn* common = world.RegionCmns()->Fetch(region);
                    TPlay play{world, faction, def, region, decision, start, turn, common ? common->Name : ""};
                    PlayEntry(play);
                }
                if (faction.History) {
                    // Stored as differences: money going from 500 to 420 is recorded as -80.
                    // Factions with an empty queue were skipped above and get no record for the
                    // turn.
                    faction.History->SetOverTurnsData(VPSeries, turn, faction.GetVP() - vp);
                    faction.History->SetOverTurnsData(MoraleSeries, turn, faction.GetMorale() - morale);
                    faction.History->SetOverTurnsData(MoneySeries, turn, faction.GetMoney() - money);
                }
            }
        },
        [] { return TLogValues{"Init"}; });
}
