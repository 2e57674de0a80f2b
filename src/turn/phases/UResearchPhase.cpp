// The research phase of the post-turn sequence: for every research
// definition (outer loop) and every nation that is not tribal (inner loop),
// the dates and requirements, the new item, the progress of the turn (the
// base progression and the modifiers of the definition's ModBy keys), the
// paid boost, the automatic date, the discovery roll of a non-progressive
// research and the effects of mastery. Then the research the console
// queued is given to the player's faction.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Research UIDs waiting for GiveQueued, which empties the list at the end of a run. CheckResearch
// returns early when the research rule is off or there is no game, and then the entries stay
// queued.
std::vector<int32_t> THost::ConsoleResearchQueue;

namespace UResearchPhase {

// ProfilerStart and ProfilerElapsed in CheckResearch must be given the same slot, or the elapsed
// time is measured against another start.
constexpr int32_t ResearchProfilerSlot = 8;

// One run of the phase. Each count of a nation's elements and each list of
// its structure levels asked is kept until a mastered research runs its
// event, whose script may raise units and build structures: the counts are
// then made afresh.
class TResearchRun {
public:
    // Turn is copied once here, so the date tests, TurnKnown and TurnMastered of one run agree
    // even if a mastery script were to touch the game's turn.
    TResearchRun(THost& host, TGameSim& world) : Host(host), World(world), Turn(world.CurrentTurn) {}

    // Browsing and Step name the place the run has reached. CheckResearch hands both to PhaseFrame
    // through a lambda, so a new step has to set Step before its work, not after it.
    std::string Browsing = "Init";
    std::string Step;

    // Walks definitions first and nations second, and that order shows in the results. A nation
    // that masters a research here already counts as a holder in Relations for the nations after
    // it, and a mastered research can satisfy RIMustMaster of a later definition in the same run.
    void Run() {
        // Without a definition list the count is 0 and the loop body is never entered.
        const TResearchDefs* defs = World.ResearchDefs();
        const int32_t count = defs ? defs->Count() : 0;
        TFactions& factions = *World.Factions();
        for (int32_t index = 0; index < count; ++index) {
            // Messages are processed at indexes 0, 10, 20 and so on, which keeps a long list from
            // blocking the host for the whole phase.
            if (index % 10 == 0) Host.ProcessMessages();
            Browsing = "Browsing Research Definitions " + std::to_string(index);
            const TResearchDef& def = *defs->Item(index);
            Step = "MinDate";
            const int32_t minTurn = UGlobProc::DateToTurn(def.MinDate);
            // The date window includes both ends. With a minimum turn of 10 and a maximum turn of
            // 12, the definition is handled on turns 10, 11 and 12 and skipped on 9 and 13.
            if (Turn < minTurn) {
                TraceDef(def, {"Date < MinDate", Turn, "<", minTurn});
                continue;
            }
            Step = "MaxDate";
            const int32_t maxTurn = UGlobProc::DateToTurn(def.MaxDate);
            if (maxTurn < Turn) {
                TraceDef(def, {"Date > MaxDate", Turn, ">", maxTurn});
                continue;
            }
            // Converted once per definition and kept in the member, because Nation reads it for
            // the nations that follow. It must therefore be set before the inner loop.
            AutoTurn = UGlobProc::DateToTurn(def.AutoGiveDate);
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& nation = *factions.Get(f);
                if (nation.IsTribal()) continue;
                Nation(nation, def);
            }
        }
    }

    // The queued research given to the player's faction, the queue emptied.
    void GiveQueued() {
        // Without a player faction nothing is given, yet the queue is still cleared below, so such
        // entries do not wait for a later turn.
        if (TFaction* player = World.CurrentFaction)
            for (int32_t uid : THost::ConsoleResearchQueue) player->GiveResearch(uid, false, true, 100);
        THost::ConsoleResearchQueue.clear();
    }

private:
    THost& Host;
    TGameSim& World;
    const int32_t Turn;
    // Turn of the current definition's AutoGiveDate, valid only while Run is inside that
    // definition's nation loop.
    int32_t AutoTurn = 0;
    // Per nation UID: elements per family code, elements per ability.
    std::unordered_map<int32_t, std::unordered_map<int32_t, int32_t>> FamilyCounts;
    // A count of zero is stored as well, so an ability the nation lacks is not searched for again.
    // The outer key is the nation's UID, which therefore has to be unique among the nations.
    std::unordered_map<int32_t, std::unordered_map<std::string, int32_t>> AbilityCounts;
    // Per nation UID: the levels of its structures with an attribute.
    std::unordered_map<int32_t, std::unordered_map<std::string, std::vector<int32_t>>> StructureLevels;

    static bool Tracing() { return USettings::Verbosity_Tech; }
    // The values arrive as a copy, so the prefix is inserted without changing the caller's list.
    // The caller has built that list before the verbosity test runs.
    void TraceDef(const TResearchDef& def, TLogValues values) const {
        if (!Tracing()) return;
        values.insert(values.begin(), {"CheckResearch:", def.UID, def.Name});
        TResearch::Log(values, 0);
    }
    void Trace(const TFaction& nation, const TResearchDef& def, TLogValues values) const {
        if (!Tracing()) return;
        values.insert(values.begin(), {"CheckResearch:", nation.GetFactionTag(), def.UID, def.Name});
        TResearch::Log(values, 0);
    }

    // The first UID of the list that fails the test, or -1 when all pass.
    static int32_t FirstFailing(const TIntList& list, const std::function<bool(int32_t)>& passes) {
        // Walks in list order and stops at the first failure, which is the UID the trace reports.
        // An empty list passes.
        for (int32_t i = 0; i < list.Count(); ++i) {
            const int32_t uid = list.GetValue(i);
            if (!passes(uid)) return uid;
        }
        // As -1 means that all passed, a list must not hold -1 as a research UID: its failure
        // would read as a pass.
        return -1;
    }

    // False when a requirement of the definition fails (traced).
    bool Requirements(TFaction& nation, const TResearchDef& def) {
        const int32_t kind = nation.GetKind();
        Step = "Faction dependent Prerequisites";
        Step = "FactionKindMustBe";
        // An empty list places no restriction on the nation; only a filled one demands that the
        // kind be in it.
        if (def.FactionKindMustBe.Count() > 0 && !def.FactionKindMustBe.Contains(kind, false)) {
            Trace(nation, def, {"FactionKindMustBe = False"});
            return false;
        }
        Step = "FactionKindMustNotBe";
        if (def.FactionKindMustNotBe.Count() > 0 && def.FactionKindMustNotBe.Contains(kind, false)) {
            Trace(nation, def, {"FactionKindMustNotBe = False"});
            return false;
        }
        const std::string tag = nation.GetFactionTag();
        Step = "FactionTagMustBe";
        if (def.FactionTagMustBe.Count() > 0 && def.FactionTagMustBe.IndexOf(tag) < 0) {
            Trace(nation, def, {"FactionTagMustBe = False"});
            return false;
        }
        Step = "FactionTagMustNotBe";
        // The reverse of the test above: being found, at index 0 or higher, is what rejects the
        // nation, and an empty list rejects nobody.
        if (def.FactionTagMustNotBe.Count() > 0 && def.FactionTagMustNotBe.IndexOf(tag) >= 0) {
            Trace(nation, def, {"FactionTagMustNotBe = False"});
            return false;
        }
        // A research UID that no definition has counts as neither known nor
        // mastered, whatever items of it the nation holds.
        const TResearchList& research = *nation.Research;
        const TResearchDefs& defs = *World.ResearchDefs();
        // The definition check has opposite effects on the lists below. A UID without a definition
        // in RIMustMaster blocks the research for every nation that gets this far, while the same
        // UID in RIMustNotMaster or RIMustNotKnow passes.
        auto mastered = [&](int32_t uid) { return defs.IndexOfUID(uid) >= 0 && research.IsMastered(uid); };
        auto known = [&](int32_t uid) { return defs.IndexOfUID(uid) >= 0 && research.IsKnown(uid); };
        // One row per list, tested from top to bottom. Name serves both as the Step and as the
        // trace text. List is a reference into the definition, so no list is copied.
        const struct {
            const char* Name;
            const TIntList& List;
            std::function<bool(int32_t)> Passes;
        } prerequisites[] = {
            {"RIMustMaster", def.RIMustMaster, [&](int32_t uid) { return mastered(uid); }},
            {"RIMustNotMaster", def.RIMustNotMaster, [&](int32_t uid) { return !mastered(uid); }},
            {"RIMustNotKnow", def.RIMustNotKnow, [&](int32_t uid) { return !known(uid); }},
        };
        for (const auto& prerequisite : prerequisites) {
            Step = prerequisite.Name;
            const int32_t failed = FirstFailing(prerequisite.List, prerequisite.Passes);
            if (failed != -1) {
                Trace(nation, def, {prerequisite.Name, failed, "= False"});
                return false;
            }
        }
        return true;
    }

    // Takes one nation through one definition for this turn. A progressive item stays in the list
    // and grows from turn to turn. A non-progressive one is settled within the call: the roll near
    // the end either deletes it or sets it to 100.
    void Nation(TFaction& nation, const TResearchDef& def) {
        if (!Requirements(nation, def)) return;
        Step = "Requirements met";
        TResearchList& research = *nation.Research;
        // Null means the nation does not know the research yet, and the else branch then creates
        // the item.
        TResearchItem* item = research.Fetch(def.UID);
        if (item) {
            Step = "RI is known";
            Trace(nation, def, {"Requirements met, RI already known", "DiscoveryPerc:", item->Progress});
            if (item->IsMastered()) {
                Trace(nation, def, {"Requirements met, RI already mastered"});
                return;
            }
            // This only writes a log line. The item still goes on to the gain and the discovery
            // roll below.
            if (!def.Progressive)
                UProfiler::WriteLog({"CheckResearch",
                                     "Erroneous logic, a Research Item was found but it is not Progressive and not "
                                     "mastered",
                                     item->UID, def.Name},
                                    USettings::FullDebug ? 2 : 0);
            // An item dated this turn gets nothing more, so a second pass over the same turn does
            // not add another gain to a research that has just become known. Items known from
            // earlier turns are not held back by this test.
            if (item->TurnKnown == Turn) {
                Trace(nation, def, {"RI known in cuTurn"});
                return;
            }
        } else {
            Step = "RI is not known: Add item";
            Trace(nation, def, {"Requirements met, RI not known, will be added"});
            item = research.AddNewItem();
            item->UID = def.UID;
            item->Name = def.Name;
            item->Kind = def.Kind;
            // A non-progressive item gets no such event, because the roll further down may delete
            // it again in this same call.
            if (def.Progressive) nation.GetGameEvents().MakeTechKnownEvent(def.Name);
            item->SetProgress(def.BasePerc);
            Trace(nation, def, {"Give BasePerc:", def.BasePerc});
            // Marks the item as new. The Boost condition below compares this value with Turn and
            // so leaves the item out in its first turn.
            item->TurnKnown = Turn;
        }

        Step = "Base progression";
        // BaseProg is in hundredths of a progress point: 250 stands for 2.5 before RandomRound
        // makes it a whole number. The other modifiers use the same scale.
        int32_t gain = UGlobProc::RandomRound(def.BaseProg / 100.0);
        Trace(nation, def, {"Give BaseProgression (%/100)", def.BaseProg});
        if (item->IsMastered()) return;
        // The modifiers can be negative and may pull the sum below zero; the MinProg step after
        // them sets the floor.
        gain += Modifiers(nation, def);

        Step = "MinProg";
        // Kept for the trace alone, to show what the modifiers gave before the floor was applied.
        const int32_t summed = gain;
        // The floor acts on the finished sum, not on the single parts. A sum of -3 with a MinProg
        // that rounds to 1 gives a gain of 1, while a sum of 4 stays 4.
        gain = std::max(gain, UGlobProc::RandomRound(def.MinProg / 100.0));
        // The addition is done in 64 bits and clamped before the cast. Progress 2147483000 plus a
        // gain of 1000 would overflow 32 bits; here it becomes 2147483647 and goes on to
        // SetProgressCapped.
        item->SetProgressCapped(int32_t(std::clamp<int64_t>(int64_t(item->Progress) + gain, INT32_MIN, INT32_MAX)));
        // The MinProg shown here is rounded by nearbyint, apart from the RandomRound result used
        // above, so the trace can differ from the floor that was really applied.
        Trace(nation, def,
              {"Give at least MinProg", "DiscProgress:", summed, "MinProg:", int32_t(std::nearbyint(def.MinProg / 100.0))});

        // A boost needs an item known since an earlier turn. One added in this call has TurnKnown
        // equal to Turn and is passed over, so no assets are spent on it yet.
        if (item->TurnKnown < Turn) Boost(nation, def, *item);

        Step = "AutoGiveDate";
        // Greater or equal, so a nation that first meets the requirements after the date is still
        // given the research. Unlike the boost, this also reaches an item added in this call. It
        // stands before the discovery roll, which a progress of 100 passes on any roll up to 100.
        if (Turn >= AutoTurn) {
            TraceDef(def, {"Date = AutoGiveDate", Turn, "=", AutoTurn});
            item->SetProgress(100);
        }

        if (!def.Progressive) {
            Step = "Spread";
            const int32_t roll = UGlobProc::Dice(100);
            // The roll succeeds when it is not above the progress: with progress 30, a roll of 30
            // succeeds and a roll of 31 fails.
            if (item->Progress < roll) {
                Trace(nation, def, {"Tech failed to spread:", roll, ">", item->Progress});
                // A failed item leaves the list, so the next turn starts over from BasePerc and
                // nothing is carried forward. The pointer must not be used after this, hence the
                // return.
                research.Delete(research.IndexOf(item));
                return;
            }
            Trace(nation, def, {"Tech succeeded to spread:", roll, "<", item->Progress});
            item->SetProgress(100);
        }

        // Gain, boost, automatic date and roll all lead to this one place, so the mastery date,
        // the event and the effects are handled once, whichever of them finished the item.
        if (item->IsMastered()) {
            Step = "RI Mastered";
            item->TurnMastered = Turn;
            item->BoostRequested = false;
            Trace(nation, def, {"Tech mastered!"});
            nation.GetGameEvents().MakeTextEvent(def.Kind == 0 ? "strTechInventionMastered" : "strTechTechnologyMastered",
                                                 -1, 5, def.Name, "", "", "");
            Step = "Apply Effects";
            item->ApplyEffects(true);
            // The counts of all nations are dropped, not just this one's. A definition without
            // triggers leaves them in place and spares the recount.
            if (!def.Triggers.empty()) ForgetCounts();
        }
    }

    // The boost the nation's orders ask for this research, paid when it can.
    void Boost(TFaction& nation, const TResearchDef& def, TResearchItem& item) {
        Step = "ActiveBoost";
        // The request is read from the separate order factions, matched by UID. If the order list,
        // the faction, its research or the item is missing, no boost is requested.
        const TFaction* orders = Host.OrderFactions ? Host.OrderFactions->GetFactionByUID(nation.UID, false) : nullptr;
        const TResearchItem* ordered = orders && orders->Research ? orders->Research->Fetch(def.UID) : nullptr;
        // Overwritten from the orders on each call, so a request that is gone from the orders does
        // not linger on the item.
        item.BoostRequested = ordered && ordered->BoostRequested;
        if (!item.BoostRequested) return;
        // The ability to pay is tested before any progress is added, and the same cost is then
        // charged. BoostBonus is in hundredths, so 500 stands for 5 points.
        if (nation.CanChangeAssets(def.BoostCost, 0)) {
            const int32_t boost = UGlobProc::RandomRound(def.BoostBonus / 100.0);
            item.AddProgress(boost);
            nation.PayAssets(def.BoostCost, 0, false);
            Trace(nation, def, {"ActiveBoost", boost});
        } else {
            Trace(nation, def, {"ActiveBoost requested but faction cannot pay!"});
            // Cleared on failure, so after this method a set flag means that the boost was paid
            // for this turn.
            item.BoostRequested = false;
        }
        Trace(nation, def, {"Discovery Percentage is now:", item.Progress});
    }

    // ---- The modifiers of the turn's progress --------------------------------------------------

    static int32_t RR(double value) { return UGlobProc::RandomRound(value); }

    // Adds up the parts of this turn's gain. Each part is rounded by itself before it is added, so
    // joining two parts into one expression would change the results. Parts may be negative, and
    // the caller applies the floor.
    int32_t Modifiers(TFaction& nation, const TResearchDef& def) {
        int32_t gain = Relations(nation, def);

        Step = "ModByFacAttribute";
        const TFactionAtt& attributes = nation.GetAttributes();
        for (int32_t a = 0; a < TResearchFacAttMod::AttributeCount; ++a) {
            const int32_t level = attributes.GetAttribute(TResearchFacAttMod::CodeAt(a));
            // GetAt is asked for levels from 0 to LevelsAt(a) - 1 only; an attribute outside that
            // range adds nothing.
            if (level < 0 || level >= TResearchFacAttMod::LevelsAt(a)) continue;
            const int32_t part = RR(def.ModByFacAttribute.GetAt(a, level) / 100.0);
            if (part != 0)
                Trace(nation, def,
                      {std::string("ModByFacAttribute: ") + TResearchFacAttMod::NameAt(a), a == 2 ? "Progress" : "Progress:",
                       part});
            gain += part;
        }

        Step = "ModByEducation";
        // The average is not computed when the modifier is 0, as the product would be 0 anyway.
        const int32_t education = def.ModByEducation != 0 ? nation.GetAvgEducationPerc(true) : 0;
        // Divided by 100 twice, once for the percentage and once for the hundredths of a point:
        // education 40 with a modifier of 150 gives 6000 / 10000 = 0.6 before rounding. The
        // product is formed as a double, so it cannot overflow an integer.
        if (const int32_t part = RR(education * double(def.ModByEducation) / 100 / 100); part != 0) {
            Trace(nation, def, {"ModByEducation", "Progress:", part});
            gain += part;
        }

        Step = "ModBySocialClass";
        // Social class, ethnic group and religion share PeopleParts; the lambda supplies the one
        // thing that differs, the nation's percentage for a UID.
        gain += PeopleParts(nation, def, def.ModBySocialClass, "ModBySocialClass", "Social class:",
                            [&](int32_t uid) { return nation.GetAvgSocialPerc(uid, true); });
        Step = "ModByEthnic";
        gain += PeopleParts(nation, def, def.ModByEthnic, "ModByEthnic", "EthnicUID:",
                            [&](int32_t uid) { return nation.GetAvgEthnicPerc(uid, true); });
        Step = "ModByReligion";
        gain += PeopleParts(nation, def, def.ModByReligion, "ModByReligion", "ReligionUID:",
                            [&](int32_t uid) { return nation.GetAvgReligionPerc(uid, true); });

        Step = "ModByStrucLevel/ModByMaxStruc";
        if (def.ModByStrucLevel.Count() > 0 || def.ModByMaxStruc.GetCount() > 0) gain += Structures(nation, def);

        Step = "ModBySUFamily";
        for (int32_t i = 0; i < def.ModBySUFamilyNb.GetCount(); ++i) {
            const int32_t family = def.ModBySUFamilyNb.Keys.GetValue(i);
            const int32_t x = def.ModBySUFamilyNb.Values.GetValue(i);
            // The value is the hundredths of a point per element: 12 elements with a value of 25
            // give 300 / 100 = 3 before rounding.
            const int32_t part = RR(double(FamilyCount(nation, family)) * x / 100);
            Trace(nation, def, {"ModBySUFamilyNb", "Family:", family, "Progress:", part});
            gain += part;
        }
        Step = "ModBySUAttrNb";
        // In this list the text is the ability and the factor sits in Keys, whereas the family
        // list above holds the family in Keys and the factor in Values.
        for (int32_t i = 0; i < def.ModBySUAttrNb.GetCount(); ++i) {
            const std::string& ability = def.ModBySUAttrNb.Texts.Get(i);
            const int32_t part = RR(double(AbilityCount(nation, ability)) * def.ModBySUAttrNb.Keys.GetValue(i) / 100);
            Trace(nation, def, {"ModBySUAttrNb", "Attribute:", ability, "Progress:", part});
            gain += part;
        }
        Step = "ModBySUAttribCbt";
        for (int32_t i = 0; i < def.ModBySUAttribCbt.GetCount(); ++i) {
            const std::string& ability = def.ModBySUAttribCbt.Texts.Get(i);
            // The tally comes from the nation's history and not from its present elements; without
            // a history it is 0. The factor is again in Keys.
            const int32_t tally = nation.History ? nation.History->GetScoredByAttribute(ability) : 0;
            const int32_t part = RR(double(tally) * def.ModBySUAttribCbt.Keys.GetValue(i) / 100);
            Trace(nation, def, {"ModBySUAttribCbt", "Attribute:", ability, "Progress:", part});
            gain += part;
        }
        Step = "ModBySUFamilyCbt";
        for (int32_t i = 0; i < def.ModBySUFamilyCbt.GetCount(); ++i) {
            const int32_t family = def.ModBySUFamilyCbt.Keys.GetValue(i);
            const int32_t tally = nation.History ? nation.History->GetScoredByFamily(family) : 0;
            const int32_t part = RR(double(tally) * def.ModBySUFamilyCbt.Values.GetValue(i) / 100);
            Trace(nation, def, {"ModBySUFamilyCbt", "Family:", family, "Progress:", part});
            gain += part;
        }
        return gain;
    }

    // The nations that master the research, by their relation to this one.
    int32_t Relations(TFaction& nation, const TResearchDef& def) {
        Step = "ModByFaction/ModByMonopol";
        // With all six values at 0 the walk over the nations is skipped.
        if (def.ModByFriendlyFaction.Value == 0 && def.ModByFriendlyMonopol.Value == 0 &&
            def.ModByNeutralFaction.Value == 0 && def.ModByNeutralMonopol.Value == 0 &&
            def.ModByHostileFactionOnly.Value == 0 && def.ModByHostileMonopol.Value == 0)
            return 0;
        int32_t friends = 0, neutrals = 0, enemies = 0;
        const TFactions& factions = *World.Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            const TFaction* other = factions.Get(f);
            // The nation itself does not count, nor does one without a research list or without
            // mastery of this research.
            if (other == &nation || !other->Research || !other->Research->IsMastered(def.UID)) continue;
            Step = "ModByFriendlyFaction";
            // The three relation tests are independent of each other, so a holder that passes none
            // of them is left out of the choice below.
            if (nation.IsAllyOf(other)) ++friends;
            Step = "ModByNeutralFaction";
            if (nation.IsNeutralTo(other)) ++neutrals;
            Step = "ModByEnemyFactionOnly";
            if (nation.IsEnemyOf(other)) ++enemies;
        }
        Step = "ModByFaction/ModByMonopol";
        // MaxValue limits the product from above only. A Value of 50 with MaxValue 120 and 3
        // nations gives 150, capped to 120, so 1.2 before rounding; a Value of -50 stays at -150.
        // The product is taken in 64 bits so that it cannot overflow.
        auto capped = [](const TResearchFacMod& mod, int32_t count) {
            return RR(double(std::min<int64_t>(int64_t(mod.Value) * count, mod.MaxValue)) / 100);
        };
        int32_t part;
        const char* text;
        // A monopoly means exactly one holder among the counted nations. The first four cases
        // exclude each other; whatever they leave falls to the last branch.
        if (friends == 1 && neutrals == 0 && enemies == 0) {
            part = RR(def.ModByFriendlyMonopol.Value / 100.0);
            text = "ModByFriendlyMonopol: Tech";
        } else if (friends == 0 && neutrals == 1 && enemies == 0) {
            part = RR(def.ModByNeutralMonopol.Value / 100.0);
            text = "ModByNeutralMonopol: Tech";
        } else if (friends == 0 && neutrals == 0 && enemies == 1) {
            part = RR(def.ModByHostileMonopol.Value / 100.0);
            text = "ModByHostileMonopol: Tech";
        } else if (friends == 0 && neutrals == 0 && enemies >= 2) {
            part = capped(def.ModByHostileFactionOnly, enemies);
            text = "ModByHostileFactionOnly: Tech";
        } else {
            // Mixed holders, several friends or neutrals, or no holder at all. Enemies add nothing
            // here: 2 friends, 1 neutral and 3 enemies give the friendly part for 2 plus the
            // neutral part for 1.
            part = capped(def.ModByFriendlyFaction, friends);
            part += capped(def.ModByNeutralFaction, neutrals);
            text = "ModByFriendlyFaction + ModByNeutralFaction: Tech";
        }
        if (part != 0) Trace(nation, def, {text, "Progress:", part});
        return part;
    }

    // Computes one part per list entry. The average callback turns the entry's UID into a
    // percentage and is not called when the factor is 0. A share of 25 with a factor of 400 gives
    // 10000 / 10000 = 1 point before rounding.
    template <typename TAverage>
    int32_t PeopleParts(TFaction& nation, const TResearchDef& def, const TDoubleList& list, const char* name,
                        const char* label, const TAverage& average) const {
        int32_t gain = 0;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const int32_t uid = list.Keys.GetValue(i);
            const int32_t x = list.Values.GetValue(i);
            const int32_t share = x != 0 ? average(uid) : 0;
            const int32_t part = RR(share * double(x) / 100 / 100);
            if (part != 0) Trace(nation, def, {name, label, uid, "Progress", part});
            gain += part;
        }
        return gain;
    }

    int32_t Structures(TFaction& nation, const TResearchDef& def) {
        const TStr3IntList& levels = def.ModByStrucLevel;
        const TMixedDoubleList& highest = def.ModByMaxStruc;
        int32_t gain = 0;
        for (int32_t e = 0; e < levels.Count(); ++e) {
            // Ints1 is the factor per level, Ints2 the cap on the sum and Ints3 the lowest level
            // that counts. With factor 100, cap 600, minimum 3 and structures of level 2, 3 and 5,
            // the sum is 300 + 500 = 800, capped to 600, which is 6 points.
            const int32_t x = levels.Ints1.GetValue(e), z = levels.Ints3.GetValue(e);
            int64_t sum = 0;
            for (int32_t level : LevelsWith(nation, levels.Strings.Get(e)))
                if (level >= z) sum += int64_t(x) * level;
            const int64_t capped = std::min<int64_t>(levels.Ints2.GetValue(e), sum);
            Trace(nation, def, {"ModByStrucLevel (%/100)", capped});
            gain += RR(double(capped) / 100);
        }
        for (int32_t e = 0; e < highest.GetCount(); ++e) {
            // Starts at 0, so a nation without such a structure gets an amount of 0.
            int32_t maximum = 0;
            for (int32_t level : LevelsWith(nation, highest.Texts.Get(e))) maximum = std::max(maximum, level);
            // Only the highest level counts, however many structures there are: levels 2 and 3
            // with a factor of 150 give 450, or 4.5 before rounding.
            const int64_t amount = int64_t(highest.Keys.GetValue(e)) * maximum;
            Trace(nation, def, {"ModByMaxStrucLevel (%/100)", amount});
            gain += RR(double(amount) / 100);
        }
        return gain;
    }

    // Clearing ends the life of the vectors that LevelsWith returned by reference. Nation calls
    // this after Modifiers has finished, when none of them is still in use.
    void ForgetCounts() {
        FamilyCounts.clear();
        AbilityCounts.clear();
        StructureLevels.clear();
    }

    // The levels of the nation's structures (its region records, in order)
    // that have the attribute; kept until ForgetCounts.
    const std::vector<int32_t>& LevelsWith(const TFaction& nation, const std::string& attribute) {
        auto& byAttribute = StructureLevels[nation.UID];
        const auto found = byAttribute.find(attribute);
        // The returned reference survives later insertions, since unordered_map does not move its
        // elements when it grows.
        if (found != byAttribute.end()) return found->second;
        // The entry is created before the search, so a nation without a match keeps an empty list
        // and is not searched again.
        std::vector<int32_t>& levelList = byAttribute[attribute];
        const TListRegions& records = nation.GetRegions();
        for (int32_t r = 0; r < records.Count(); ++r) {
            const TStructures& structures = records.Get(r)->GetStructures();
            for (int32_t s = 0; s < structures.Count(); ++s)
                if (structures.Get(s)->HasAttribute(attribute)) levelList.push_back(structures.Get(s)->Level);
        }
        return levelList;
    }

    int32_t FamilyCount(const TFaction& nation, int32_t family) {
        // A family code outside 0 to 255 counts as 0, with neither a search nor a stored entry.
        if (family < 0 || family > 255) return 0;
        auto& counts = FamilyCounts[nation.UID];
        const auto found = counts.find(family);
        if (found != counts.end()) return found->second;
        const std::vector<int32_t> families{family};
        int32_t count = 0;
        // Sums over the nation's groups on the first request; later definitions that ask for the
        // same family get the stored number.
        for (int32_t g = 0; g < nation.Count(); ++g) count += nation.Get(g)->CountSubUnitsOfFamilies(families);
        counts.emplace(family, count);
        return count;
    }

    // Works like FamilyCount, with the ability's text as the key and no range test.
    int32_t AbilityCount(const TFaction& nation, const std::string& ability) {
        auto& counts = AbilityCounts[nation.UID];
        const auto found = counts.find(ability);
        if (found != counts.end()) return found->second;
        int32_t count = 0;
        for (int32_t g = 0; g < nation.Count(); ++g) count += nation.Get(g)->CountAbility(ability);
        counts.emplace(ability, count);
        return count;
    }
};

} // namespace UResearchPhase

bool THost::CheckResearch() {
    // With the rule off or no game loaded there is nothing to do, and that is reported as success.
    if (!USettings::rulResearches || !GameSim) return true;
    // Declared outside PhaseFrame because both lambdas refer to it: the first runs it, the second
    // reads the place it reached.
    UResearchPhase::TResearchRun run(*this, *GameSim);
    return PhaseFrame(
        "CheckResearch",
        [&] {
            UProfiler::ProfilerStart(UResearchPhase::ResearchProfilerSlot);
            run.Run();
            // Comes after the run, so research given from the queue neither meets a prerequisite
            // nor receives a gain in the run just finished.
            run.GiveQueued();
            // The mastery scripts skip the engine's finalisation: it runs
            // once for all of them.
            if (TScriptEngine* engine = GameSim->ScriptEngine()) engine->FinalizeParsing();
            UProfiler::ProfilerElapsed(UResearchPhase::ResearchProfilerSlot, "Check Research", true);
        },
        [&] { return TLogValues{run.Browsing, run.Step}; });
}
