// Diplomatic crises: the crisis values, agendas, round records and outcome
// held by crisis objects, and the diplomacy engine that starts crises at
// random and plays them round by round in the turn after they started.
#include "affairs/UDiplomacy.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace UDiploCrisis {

// Stands before and after each stored round. The texts of a round must not contain it, or
// GetCrisisRound would cut the round short.
const std::string RoundTag = "#CRS#";
constexpr int32_t Rounds = 6;
constexpr int32_t MaxThirdParties = 6;
// Kept below 100, the value at which PlayMove ends the crisis, so neither the opening roll nor a
// third party can push it over the edge.
constexpr int32_t IntensityCap = 95;
// Added to the control of a principal for each requirement of its card that it cannot meet.
constexpr int32_t FailedControl = -5;
constexpr int32_t DominanceToWin = 3;

// The world root of an object's list; nothing without one.
static TGameSim* WorldOf(const TDiploObject& object) {
    return object.Owner ? object.Owner->GetWorld() : nullptr;
}

// Null when the object has no owner or world, so callers have to test the result.
static const TDiplomacyDefList* DefsOf(const TDiploObject& object) {
    const TGameSim* world = WorldOf(object);
    return world ? world->DiplomacyDefs() : nullptr;
}

// Entry n (1-based) of an "&" list in the merging mode as an integer, 0 when
// it is none; `present` tells whether the entry exists.
static int32_t AgendaEntry(const std::string& text, int32_t n, bool& present) {
    const std::string field = ZUProcUtils::GetField(text, n, '&', 1);
    present = !field.empty();
    return ZUProcUtils::GetIntField(text, n, '&', 0, 1);
}

static int32_t CountEntries(const std::string& text) {
    int32_t n = 0;
    bool present = true;
    // The bound only keeps the loop finite; the normal way out is the first missing entry.
    while (n < 10000) {
        AgendaEntry(text, n + 1, present);
        if (!present) break;
        ++n;
    }
    return n;
}

static std::string Name(const TFaction* faction) {
    return faction ? faction->GetName() : std::string();
}

static std::string RegionName(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // An unknown region is shown by its number instead of a name.
    const TRegionDef* def = defs && defs->IsRegion(regionUID) ? defs->Get(regionUID) : nullptr;
    return def ? def->Name : std::to_string(regionUID);
}

static bool HoldsCrisisMain(const TDiploObject& object) {
    const TDiplomacyDef* def = object.FindDef();
    // This attribute tells a crisis from the other objects kept in the same diplomacy list, such
    // as treaties.
    return def && def->HasAttrib("*CrisisMain*");
}

// The dominance as seen from a side: +1 for the initiator, -1 for the target.
struct TSide {
    TFaction* Faction = nullptr;
    // Multiplying by the sign lets one routine serve both sides: a dominance of -2 times -1 is 2,
    // a lead for the target.
    int32_t Sign = 1;
    // Sum of the control effects of the cards so far. PlayMove adds it to the ruler's values when
    // it rolls for loss of control.
    int32_t Control = 0;
    // Each shield absorbs one hit and is then used up; it cannot be stacked.
    bool JCShield = false, DomShield = false;
    // Points into the record of the current round, so it has to be set again before each round is
    // played.
    int32_t* Result = nullptr;
    const TDiplomacyDef* Move = nullptr;
};

struct TThirdParty {
    TFaction* Faction = nullptr;
    TDiploObject* Plan = nullptr;
    std::array<const TDiplomacyDef*, 2> Moves{};
    std::array<bool, 2> Played{};
    // Its side decides at the settlement whether the party wins or loses; a different side on an
    // earlier move no longer matters.
    const TDiplomacyDef* LastPlayed = nullptr;
    // A positive value is also the party's weight when the pot is divided; zero or less earns
    // nothing.
    int32_t Result = 0;
};

// One crisis being played.
struct TCrisisRun {
    TCrisisRun(TDiploObject& crisis, TGameSim& world, const TDiplomacyDef& ph) : Crisis(crisis), World(world), PH(ph) {}
    TDiploObject& Crisis;
    TGameSim& World;
    const TDiplomacyDef& PH;
    // Positive dominance favours the initiator, negative the target. JustCause holds the sign of
    // the side that has it.
    int32_t Pot = 0, Intensity = 0, Dominance = 0, JustCause = 0;
    bool Ended = false;
    // Taken from the card of the latest principal move; Settle reads it when a side has lost
    // control.
    bool WarFlag = false;
    // Stays null when the crisis ends by dominance, by falling intensity or after the last round.
    // Settle uses it to choose between the war branch and the stake branch.
    TSide* OutOfControl = nullptr;
    TSide I, T;
    std::vector<TThirdParty> Thirds;

    bool Holds(const TSide& y) const { return JustCause == y.Sign; }
    bool Dominates(const TSide& y) const { return Dominance * y.Sign > 0; }
    void EndOutOfControl(TSide& y) {
        Ended = true;
        OutOfControl = &y;
    }
};

// A treaty of the side with the attribute removed at random, its option's
// cost paid; false when it has none.
static bool BreakTreaty(TCrisisRun& run, TFaction* y, const std::string& attrib) {
    TDiploObjectList* list = run.World.DiploObjects();
    TDiploObjectRefs found;
    if (!list || list->FetchAllDiploObjectsThisAttrib(y, found, attrib, true) == 0) return false;
    // The roll is 1-based and the list 0-based, hence the minus one. The early return guarantees
    // at least one treaty to pick from.
    list->RemoveAndCharge(y, found.Get(UGlobProc::Dice(found.Count()) - 1), true);
    return true;
}

static int32_t PrestigeUnit(TFaction* faction) {
    // One prestige step is a hundredth of the faction's points but at least 50: 8000 points give
    // 80, 3000 give 50.
    return std::max(50, faction->GetVP() / 100);
}

static void StepDominance(TCrisisRun& run, int32_t towards) {
    run.Dominance += towards;
}

// One principal's move: side y against side o.
static void PlayMove(TCrisisRun& run, TSide& y, TSide& o) {
    const TDiplomacyDef* card = y.Move;
    // 3 stands until a step has something to report: 0 for a gain, 1 for a failed card or lost
    // dominance, 2 for loss of control. Later steps overwrite earlier ones.
    if (!run.Ended) *y.Result = 3;
    if (!run.Ended) {
        // A card whose requirement is not met is replaced by the placeholder at a cost in control.
        // The checks after it, and the whole rest of the move, then read the placeholder's values.
        auto fail = [&] {
            card = &run.PH;
            y.Control += FailedControl;
        };
        // The treaty is given up as part of the check, so a card that asks for both kinds can lose
        // the first one and still fail on the second.
        if (card->CrisisBreakMilitary && !BreakTreaty(run, y.Faction, "*Military*")) fail();
        if (card->CrisisBreakCommercial && !BreakTreaty(run, y.Faction, "*Commerce*")) fail();
        if (card->CrisisMustHaveTroops && !y.Faction->HasCrisisForcesNear(o.Faction, run.Crisis, 0)) fail();
        if (card->CrisisMustHaveShips && !y.Faction->HasCrisisForcesNear(o.Faction, run.Crisis, 2)) fail();
        if (card == &run.PH) *y.Result = 1;
    }
    if (!run.Ended) {
        y.Control += card->CrisisControl;
        o.Control += card->CrisisControlOth;
    }
    run.WarFlag = card->CrisisDOWOnOOC;
    if (!run.Ended) {
        // At 100 or more the side that made the move loses control. At zero or less the crisis
        // fades out with nobody to blame, and the dominance reached so far decides.
        run.Intensity += card->CrisisIntensity;
        if (run.Intensity >= 100)
            run.EndOutOfControl(y);
        else if (run.Intensity <= 0)
            run.Ended = true;
    }
    if (!run.Ended && card->CrisisInstantOOC > 0 && UGlobProc::Dice(100) <= card->CrisisInstantOOC)
        run.EndOutOfControl(y);
    const int32_t n = card->CrisisDominance;
    // The value is a percentage, and its sign tells who profits: positive moves the dominance to
    // the mover, negative to the opponent. Some cards only work while the mover holds the just
    // cause.
    if (!run.Ended && (!card->CrisisDomifJC || run.Holds(y)) && n != 0) {
        const bool gain = n > 0;
        // The shield that counts belongs to the side about to lose ground: the opponent's on a
        // gain, the mover's own on a loss.
        bool& shield = gain ? o.DomShield : y.DomShield;
        if (shield) {
            shield = false;
        } else {
            int32_t m = std::abs(n);
            const int32_t towards = gain ? y.Sign : o.Sign;
            const int32_t result = gain ? 0 : 1;
            // Every full 100 above the last is a sure step and the rest is rolled. A value of 150
            // gives one step and a 50 percent chance of a second; exactly 100 gives one step, as
            // the roll cannot exceed it.
            while (m > 100) {
                m -= 100;
                StepDominance(run, towards);
                *y.Result = result;
            }
            if (m > 0 && UGlobProc::Dice(100) <= m) {
                StepDominance(run, towards);
                *y.Result = result;
            }
        }
    }
    // The just cause simply changes sides, or stays with the mover that already has it. A shield
    // of the opponent is spent without any roll.
    if (!run.Ended && (!card->CrisisJCifDom || run.Dominates(y)) && card->CrisisJustCause > 0) {
        if (!o.JCShield) {
            if (UGlobProc::Dice(100) <= card->CrisisJustCause) {
                run.JustCause = y.Sign;
                *y.Result = 0;
            }
        } else {
            o.JCShield = false;
        }
    }
    if (!run.Ended) {
        // Protecting the just cause requires holding it, which a success a few lines above may
        // just have brought about. The dominance shield has no such condition.
        if (run.Holds(y) && card->CrisisJustCauseProt > 0 && !y.JCShield &&
            UGlobProc::Dice(100) <= card->CrisisJustCauseProt)
            y.JCShield = true;
        if (card->CrisisDominanceProt > 0 && !y.DomShield && UGlobProc::Dice(100) <= card->CrisisDominanceProt)
            y.DomShield = true;
    }
    if (!run.Ended) {
        if (card->CrisisPrestige > 0) {
            // The price goes into the pot and is halved for the side with the just cause: with a
            // unit of 80 and a card value of 2 it is 160, or 80 with the cause.
            int32_t m = PrestigeUnit(y.Faction) * card->CrisisPrestige;
            if (run.Holds(y)) m = int32_t(std::nearbyint(double(m) * 50 / 100));
            run.Pot += m;
            y.Faction->SetVP(y.Faction->GetVP() - m);
        } else if (card->CrisisPrestige < 0) {
            // A card that pays out can take no more than the pot holds, so the pot does not fall
            // below zero here.
            const int32_t m = std::min(PrestigeUnit(y.Faction) * -card->CrisisPrestige, run.Pot);
            run.Pot -= m;
            y.Faction->SetVP(y.Faction->GetVP() + m);
            *y.Result = 0;
        }
        if (card->CrisisPrestigeOth > 0) {
            // The unit comes from the opponent's points because the opponent is the one who pays.
            const int32_t m = PrestigeUnit(o.Faction) * card->CrisisPrestigeOth;
            run.Pot += m;
            o.Faction->SetVP(o.Faction->GetVP() - m);
            *y.Result = 0;
        }
    }
    if (card->CrisisMobilize) {
        y.Faction->Mobilize(50, "*Mobilize*");
        // Mobilizing costs between 10 and 50 points of relationship.
        y.Faction->AlterRelationship(o.Faction, -(9 + UGlobProc::Dice(41)), true);
    }
    // Three steps in either direction decide the crisis. The leader is credited with a success,
    // which may be the side that did not move.
    if (!run.Ended && std::abs(run.Dominance) >= DominanceToWin) {
        run.Ended = true;
        *(run.Dominance > 0 ? run.I.Result : run.T.Result) = 0;
    }
    if (!run.Ended) {
        // With a diplomacy of 3, a control of -20, an imperialism of 10 and an intensity of 60
        // this is 27 + 125 - 20 - 20 - 30 = 82, so rolls from 83 to 100 lose control.
        const int32_t control = y.Faction->GetRulerDiplomacy() * 9 + 125 + y.Control +
                                y.Faction->GetRulerImperialism() * -2 -
                                int32_t(std::nearbyint(50.0 * run.Intensity / 100));
        if (UGlobProc::Dice(100) > control) run.EndOutOfControl(y);
    }
    // Comes last so that loss of control overrides any success noted during the move.
    if (run.OutOfControl == &y) *y.Result = 2;
}

// Called after each move of the round and overwrites the same fields, so the record ends with the
// values after the last one.
static void TakeValues(const TCrisisRun& run, TCrisisRoundSave& record) {
    record.Pot = run.Pot;
    record.Dominance = run.Dominance;
    record.JustCause = run.JustCause;
    record.Intensity = run.Intensity;
    record.InitiatorControl = run.I.Control;
    record.TargetControl = run.T.Control;
}

// Up to two third party moves of the round.
static void PlayThirdParties(TCrisisRun& run, TCrisisRoundSave& record) {
    // Every unplayed move puts its party in the bag once, so a party with two moves left is
    // entered twice and may come up for both picks.
    TRandomBag bag;
    for (size_t p = 0; p < run.Thirds.size(); ++p)
        for (size_t m = 0; m < 2; ++m)
            if (run.Thirds[p].Moves[m] && !run.Thirds[p].Played[m]) bag.Add(int32_t(p), 1, true);
    for (int32_t pick = 0; pick < 2 && bag.Count() > 0; ++pick) {
        TThirdParty& third = run.Thirds[size_t(bag.Draw(true, true))];
        int32_t slot = -1;
        // A party's first planned move is played before its second, across rounds as well.
        for (int32_t m = 0; m < 2 && slot < 0; ++m)
            if (third.Moves[size_t(m)] && !third.Played[size_t(m)]) slot = m;
        if (slot < 0) {
            UProfiler::WriteLog({"TDiplomacy.ProcessCrisis",
                                 "Erroneous logic when picking a third party agenda in Crisis involving",
                                 Name(run.I.Faction)},
                                2);
            return;
        }
        third.Played[size_t(slot)] = true;
        const TDiplomacyDef* move = third.Moves[size_t(slot)];
        third.LastPlayed = move;
        (pick == 0 ? record.ThirdPartyMove1 : record.ThirdPartyMove2) = move->UID;
        // The lower bound of 1 keeps a third party from ending the crisis by calming it down, just
        // as the cap keeps it from escalating it.
        run.Intensity = std::clamp(run.Intensity + move->CrisisIntensity, 1, IntensityCap);
        if (move->Crisis3PSide == 1) run.I.Control += move->CrisisControl;
        if (move->Crisis3PSide == -1) run.T.Control += move->CrisisControl;
        if (move->CrisisDominance != 0 && (move->Crisis3PSide == 1 || move->Crisis3PSide == -1) &&
            UGlobProc::Dice(100) <= std::abs(move->CrisisDominance)) {
            // The side turns the card's sign into a direction: a positive card played for the
            // target gives -1. The run is not ended here even at three steps; the next principal's
            // move or Settle looks at the total.
            const int32_t towards = (move->CrisisDominance > 0 ? 1 : -1) * move->Crisis3PSide;
            StepDominance(run, towards);
        }
        TakeValues(run, record);
    }
}

// The first plan in state 8 of the planner's proposals addressed to the
// initiator and made this turn; those of other turns are logged.
static TDiploObject* FindPlan(TCrisisRun& run, TFaction* planner, const char* wrongTurn) {
    if (!planner || !planner->DiploProposals) return nullptr;
    const TDiploObjectList& list = *planner->DiploProposals;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        TDiploObject* plan = list.Get(i);
        // All plans name the initiator as receiver, the target's, the third parties' and even the
        // initiator's own. That is how they are matched to this crisis.
        if (plan->State != TDiploObject::StateCrisisPlan || plan->SenderUID != planner->UID ||
            plan->ReceiverUID != run.I.Faction->UID)
            continue;
        if (plan->StartTurn == run.World.CurrentTurn) return plan;
        UProfiler::WriteLog({"TDiplomacy.ProcessCrisis", wrongTurn, run.Crisis.SenderUID, run.Crisis.ReceiverUID},
                            2);
    }
    return nullptr;
}

static void RemovePlan(TFaction* faction, TDiploObject* plan) {
    if (faction && plan && faction->DiploProposals) faction->DiploProposals->Remove(plan);
}

// Steps 6 to 10 of the crisis: war or relationship, the stake, the shares,
// the outcome and the reports.
static void Settle(TCrisisRun& run, int32_t lastRound, TDiploObject* planI, TDiploObject* planT) {
    bool war = false;
    // The side that lost control either declares war or damages the relationship.
    if (TSide* x = run.OutOfControl) {
        TSide& other = x == &run.I ? run.T : run.I;
        if (run.WarFlag && !x->Faction->IsAtWarWith(other.Faction)) {
            war = x->Faction->DeclareWarTo(other.Faction);
        } else if (x->Faction->GetRelationship(other.Faction, false) + 75 < UGlobProc::Dice(100) &&
                   !x->Faction->IsAtWarWith(other.Faction)) {
            war = x->Faction->DeclareWarTo(other.Faction);
        } else {
            x->Faction->AlterRelationship(other.Faction,
                                          -(run.Intensity / 2) - UGlobProc::Dice(run.Intensity / 2), true);
        }
        // Replaces the dominance played for: the side that lost control now counts as beaten, by
        // three steps with war and by two without. An initiator that went to war leaves -3, which
        // gives the target the large share.
        run.Dominance = (war ? 3 : 2) * -x->Sign;
    }
    bool stakeWon = false;
    // Loss of control leaves the stake where it is, however far ahead a side was.
    if (!run.OutOfControl) {
        TRegionCmns* commons = run.World.RegionCmns();
        const TColonialModule* module = run.World.ColonialModule();
        const int32_t region = run.Crisis.StakeValue;
        const bool colonial = run.Crisis.StakeKind == 0 && commons && commons->IsColonialRegion(region);
        // Null unless the stake is a region in a colonial area, which lets the branches below test
        // the area alone.
        TColonialArea* area = colonial && module ? module->GetAreaOfRegion(region) : nullptr;
        if (run.Dominance >= DominanceToWin) {
            stakeWon = true;
            if (run.Crisis.StakeKind == 0) {
                if (colonial) {
                    // A colonial stake moves the whole area, any other regional stake just the one
                    // region. A stake of another kind transfers nothing and is only noted as won.
                    if (area) area->TransferToFaction(run.I.Faction, run.T.Faction);
                } else if (commons) {
                    commons->TransferRegionState(run.I.Faction, run.T.Faction, region, false, true);
                }
            }
        } else if (run.Dominance <= -DominanceToWin && area) {
            area->TransferToFaction(run.T.Faction, run.I.Faction);
        }
    }
    for (TThirdParty& third : run.Thirds) {
        if (!third.LastPlayed) continue;
        switch (third.LastPlayed->Crisis3PSide) {
        // A party without a side wins when nobody lost control, and with twice the weight of a
        // partisan. A party on the target's side already wins when the stake is not won, so a draw
        // is enough for it.
        case 0: third.Result = run.OutOfControl ? -1 : 2; break;
        case 1: third.Result = stakeWon ? 1 : -1; break;
        case -1: third.Result = stakeWon ? -1 : 1; break;
        default: third.Result = 0;
        }
    }
    // The shares have to add up to the divisor: square + 1 for the leader, 1 for the other side,
    // and the weight of each winning third party. At a dominance of 0 both principals count 1.
    const int32_t square = run.Dominance * run.Dominance;
    int32_t divisor = square + 2;
    for (const TThirdParty& third : run.Thirds)
        if (third.Result > 0) divisor += third.Result;
    // Pays the points and returns the text in one go, so it must run exactly once per party. With
    // a dominance of 3, one third party of weight 1 and a pot of 240 the divisor is 12, and the
    // shares are 200, 20 and 20.
    auto share = [&](TFaction* faction, int32_t numerator) {
        const float fraction = float(numerator) / float(divisor);
        const int32_t amount = int32_t(std::nearbyint(double(run.Pot) * double(fraction)));
        faction->SetVP(faction->GetVP() + amount);
        return faction->GetFactionTag() + " " + std::to_string(amount) + "&";
    };
    // The accessors at the end of the TDiploObject part read these fields by position: round, tag,
    // war, stake, dominance, pot, then the shares. Any change of the order has to be made there
    // too.
    std::string outcome = std::to_string(lastRound) + "&" +
                          (run.OutOfControl ? run.OutOfControl->Faction->GetFactionTag() : std::string("noOOC")) +
                          "&" + (war ? "DOW" : "noDOW") + "&" + (stakeWon ? "STAKE" : "noStake") + "&" +
                          std::to_string(run.Dominance) + "&" + std::to_string(run.Pot) + "&";
    outcome += share(run.I.Faction, run.Dominance > 0 ? square + 1 : 1);
    outcome += share(run.T.Faction, run.Dominance < 0 ? square + 1 : 1);
    for (const TThirdParty& third : run.Thirds)
        if (third.Result > 0) outcome += share(third.Faction, third.Result);
    run.Crisis.Outcome = outcome;
    run.Crisis.State = TDiploObject::StateCrisisOver;
    // Every faction gets the report, including those that took no part.
    const TFactions* factions = run.World.Factions();
    for (int32_t f = 0; factions && f < factions->Count(); ++f)
        factions->Get(f)->GetGameEvents().MakeCrisisReportNewEvent(run.I.Faction->UID, run.T.Faction->UID);
    // The plans go last because the rounds read their agendas directly from them.
    RemovePlan(run.I.Faction, planI);
    RemovePlan(run.T.Faction, planT);
    for (TThirdParty& third : run.Thirds)
        RemovePlan(third.Faction, third.Plan);
}

static void PlayCrisis(TGameSim& world, TDiploObject& crisis, const TDiplomacyDef& ph) {
    // A crisis started in turn 10 is played in turn 11 and at no other time.
    if (world.CurrentTurn != crisis.StartTurn + 1) {
        UProfiler::WriteLog(
            {"TDiplomacy.ProcessCrisis", "Wrong turn for crisis between", crisis.SenderUID, crisis.ReceiverUID}, 2);
        return;
    }
    TCrisisRun run(crisis, world, ph);
    run.I.Faction = crisis.GetSender();
    run.T.Faction = crisis.GetReceiver();
    // The initiator keeps the default sign of 1; without this line both sides would pull the
    // dominance the same way.
    run.T.Sign = -1;
    if (!run.I.Faction || !run.T.Faction) return;
    for (int32_t p = 1; p <= MaxThirdParties; ++p) {
        const std::string tag = ZUProcUtils::GetField(crisis.Parties, p, '&', 1);
        if (tag.empty()) break;
        if (TFaction* faction = world.Factions()->GetFactionByFactionTag(tag, false))
            run.Thirds.emplace_back().Faction = faction;
    }
    TDiploObject* planI = FindPlan(run, run.I.Faction, "Wrong turn for Initiator planning");
    TDiploObject* planT = FindPlan(run, run.T.Faction, "Wrong turn for Target planning");
    // A principal without a plan gets a generated one. The target's is also made out to the
    // initiator, in line with what FindPlan looks for.
    if (!planI) planI = run.I.Faction->GenerateCrisisAgenda(run.I.Faction, -1);
    if (!planT) planT = run.T.Faction->GenerateCrisisAgenda(run.I.Faction, -1);
    // A position of 1 with the definition -1 changes no entry; it only fills a short agenda up
    // with placeholders.
    for (TDiploObject* plan : {planI, planT})
        if (plan && plan->GetAgendaCount() < TFaction::CrisisPrincipalMoves) plan->AddCrisisAgenda(1, -1);
    for (TThirdParty& third : run.Thirds) {
        third.Plan = FindPlan(run, third.Faction, "Wrong turn for Target planning");
        // A party with an AI level of 0 is not planned for. Without a plan its moves stay null and
        // it never enters the bag.
        if (!third.Plan && third.Faction->AILevel != 0)
            third.Plan = third.Faction->GenerateCrisisAgenda(run.I.Faction, -1);
        if (third.Plan) third.Moves = {third.Plan->GetAgendaDef(1), third.Plan->GetAgendaDef(2)};
    }
    crisis.GetCrisisParams(run.Pot, run.Intensity, run.Dominance, run.JustCause);
    // Adds up to a fifth of the stored intensity: 50 becomes 51 to 60.
    run.Intensity += UGlobProc::Dice(int32_t(std::nearbyint(20.0 * run.Intensity / 100)));
    run.Intensity = std::min(run.Intensity, IntensityCap);
    int32_t lastRound = 0;
    for (int32_t round = 1; round <= Rounds && !run.Ended; ++round) {
        // Set before the agenda checks, so a round skipped for a missing move still counts as the
        // last one.
        lastRound = round;
        run.I.Move = planI ? planI->GetAgendaDef(round) : nullptr;
        run.T.Move = planT ? planT->GetAgendaDef(round) : nullptr;
        if (!run.I.Move) {
            UProfiler::WriteLog({"TDiplomacy.ProcessCrisis", "Erroneous logic, no agenda for Initiator in round ",
                                 round, "in crisis", Name(run.I.Faction)},
                                2);
            continue;
        }
        if (!run.T.Move) {
            UProfiler::WriteLog({"TDiplomacy.ProcessCrisis", "Erroneous logic, no agenda for Target in round ",
                                 round, "in crisis", Name(run.I.Faction)},
                                2);
            continue;
        }
        TCrisisRoundSave record;
        record.InitiatorMove = run.I.Move->UID;
        record.TargetMove = run.T.Move->UID;
        // The record lives for one pass of the loop, so these pointers are valid only until its
        // end. Settle must not write through them.
        run.I.Result = &record.InitiatorResult;
        run.T.Result = &record.TargetResult;
        PlayMove(run, run.I, run.T);
        TakeValues(run, record);
        // The target answers second and already meets the dominance, shields and intensity the
        // initiator left behind.
        PlayMove(run, run.T, run.I);
        TakeValues(run, record);
        if (!run.Ended) PlayThirdParties(run, record);
        crisis.AddCrisisRound(record);
    }
    Settle(run, lastRound, planI, planT);
}

} // namespace UDiploCrisis

// ---- Crisis accessors of TDiploObject ----------------------------------------------------

int32_t TDiploObject::GetAgendaCount() const {
    // Parties has two uses: in a plan it holds the agenda as definition UIDs, in a crisis the tags
    // of the third parties. The agenda methods therefore belong on plans and the third party
    // methods on crises.
    return ZUProcUtils::CountFields(Parties, '&');
}

TDiplomacyDef* TDiploObject::GetAgendaDef(int32_t position) const {
    bool present = false;
    const int32_t uid = UDiploCrisis::AgendaEntry(Parties, position, present);
    const TDiplomacyDefList* defs = UDiploCrisis::DefsOf(*this);
    // A missing entry reads as 0, which is a valid index, so only the flag can tell the two apart.
    if (!present || !defs || uid < 0 || uid >= defs->Count()) return nullptr;
    return defs->Item(uid);
}

// Fills the agenda up to six entries with placeholders, then replaces the entry at the 1-based
// position. A negative definition stops after the filling.
void TDiploObject::AddCrisisAgenda(int32_t position, int32_t defUID) {
    if (position >= 6) return;
    const TDiplomacyDefList* defs = UDiploCrisis::DefsOf(*this);
    const TDiplomacyDef* ph = defs ? defs->FetchByAttrib("*CrisisPH*") : nullptr;
    if (!ph) {
        UProfiler::WriteLog({"TDiploObject.AddCrisisAgenda", "No Agenda place holder found."}, 2);
        return;
    }
    // "12&7" gets four placeholders appended. A text that already ends in "&" ends up with a
    // double separator, which the merging mode reads as one.
    for (int32_t count = UDiploCrisis::CountEntries(Parties); count < 6; ++count)
        Parties.append("&").append(std::to_string(ph->UID));
    if (defUID < 0) return;
    // The list is rebuilt entry by entry, since a new number may be longer or shorter than the one
    // it replaces.
    std::string text;
    const int32_t count = UDiploCrisis::CountEntries(Parties);
    for (int32_t n = 1; n <= count; ++n)
        text += (n == position ? std::to_string(defUID) : ZUProcUtils::GetField(Parties, n, '&', 1)) + "&";
    Parties = text;
}

void TDiploObject::SetCrisisParams(int32_t pot, int32_t intensity, int32_t dominance, int32_t justCause) {
    // The order is pot, intensity, dominance, just cause, and GetCrisisParams reads it by
    // position. Missing fields come back as 0.
    Params = std::to_string(pot) + "&" + std::to_string(intensity) + "&" + std::to_string(dominance) + "&" +
             std::to_string(justCause);
}

void TDiploObject::GetCrisisParams(int32_t& pot, int32_t& intensity, int32_t& dominance,
                                   int32_t& justCause) const {
    pot = ZUProcUtils::GetIntField(Params, 1, '&', 0, 0);
    intensity = ZUProcUtils::GetIntField(Params, 2, '&', 0, 0);
    dominance = ZUProcUtils::GetIntField(Params, 3, '&', 0, 0);
    justCause = ZUProcUtils::GetIntField(Params, 4, '&', 0, 0);
}

// The order of the numbers has to match the list in GetCrisisRound, because the fields carry no
// names.
std::string TDiploObject::CrisisRoundText(const TCrisisRoundSave& round) {
    const int32_t ints[] = {round.InitiatorMove,    round.TargetMove,      round.ThirdPartyMove1,
                            round.ThirdPartyMove2,  round.InitiatorResult, round.TargetResult,
                            round.Marker,           round.Pot,             round.Dominance,
                            round.JustCause,        round.Intensity,       round.InitiatorControl,
                            round.TargetControl,    round.Spare1,          round.Spare2};
    std::string text = UDiploCrisis::RoundTag;
    for (const int32_t value : ints)
        text += std::to_string(value) + "&";
    // An empty text is written as a word to keep its field visible; reading turns it back. A text
    // that is itself "NULL" therefore comes back empty, and none may contain "&".
    for (const std::string& value : round.Texts)
        text += (value.empty() ? std::string("NULL") : value) + "&";
    return text + UDiploCrisis::RoundTag;
}

void TDiploObject::AddCrisisRound(const TCrisisRoundSave& round) {
    Rounds += CrisisRoundText(round);
}

// Walks the pairs of tags up to the 1-based round n. For an n below 1, or when the round does not
// exist, it returns false and leaves the output untouched.
bool TDiploObject::GetCrisisRound(int32_t n, TCrisisRoundSave& out) const {
    const std::string& tag = UDiploCrisis::RoundTag;
    size_t start = 0;
    for (int32_t k = 1; n >= 1; ++k) {
        const size_t open = Rounds.find(tag, start);
        if (open == std::string::npos) return false;
        const size_t close = Rounds.find(tag, open + tag.size());
        if (close == std::string::npos) return false;
        if (k == n) {
            const std::string body = Rounds.substr(open + tag.size(), close - open - tag.size());
            int32_t* ints[] = {&out.InitiatorMove,    &out.TargetMove,      &out.ThirdPartyMove1,
                               &out.ThirdPartyMove2,  &out.InitiatorResult, &out.TargetResult,
                               &out.Marker,           &out.Pot,             &out.Dominance,
                               &out.JustCause,        &out.Intensity,       &out.InitiatorControl,
                               &out.TargetControl,    &out.Spare1,          &out.Spare2};
            int32_t field = 1;
            for (int32_t* value : ints)
                *value = ZUProcUtils::GetIntField(body, field++, '&', 0, 0);
            for (std::string& value : out.Texts) {
                value = ZUProcUtils::GetField(body, field++, '&', 0);
                if (value == "NULL") value.clear();
            }
            return true;
        }
        // Continues behind the closing tag. Starting at that tag would take it for the opening of
        // the next round, as the rounds are joined without a gap.
        start = close + tag.size();
    }
    return false;
}

int32_t TDiploObject::GetCrisisLastRound() const {
    // Before the crisis is settled the outcome is empty and this gives 0.
    return ZUProcUtils::GetIntField(Outcome, 1, '&', 0, 0);
}

void TDiploObject::GetCrisisOOCTag(std::string& tag) const {
    // Yields the word "noOOC" rather than an empty tag when neither side lost control.
    tag = ZUProcUtils::GetField(Outcome, 2, '&', 0);
}

bool TDiploObject::IsCrisisWar() const {
    return ZUProcUtils::GetField(Outcome, 3, '&', 0) == "DOW";
}

bool TDiploObject::IsCrisisStakeWon() const {
    return ZUProcUtils::GetField(Outcome, 4, '&', 0) == "STAKE";
}

// Share 1 is the initiator's, 2 the target's, and from 3 on come the winning third parties. They
// start at field 7, behind the six general fields, and each reads like "TAG 120". For an n out of
// range both outputs keep their values.
void TDiploObject::GetCrisisShare(int32_t n, std::string& tag, int32_t& amount) const {
    if (n < 1 || ZUProcUtils::CountFields(Outcome, '&') < n + 6) return;
    const std::string field = ZUProcUtils::GetField(Outcome, n + 6, '&', 0);
    tag = ZUProcUtils::GetField(field, 1, ' ', 1);
    amount = ZUProcUtils::GetIntField(field, 2, ' ', 0, 1);
}

TFaction* TDiploObject::GetThirdParty(int32_t position) const {
    if (position < 0 || position > 5) return nullptr;
    // The position is 0-based, the fields 1-based.
    const std::string tag = ZUProcUtils::GetField(Parties, position + 1, '&', 1);
    const TGameSim* world = UDiploCrisis::WorldOf(*this);
    if (tag.empty() || !world || !world->Factions()) return nullptr;
    return world->Factions()->GetFactionByFactionTag(tag, false);
}

bool TDiploObject::IsThirdParty(const TFaction* faction) const {
    // Needed because an empty position also yields null and would otherwise match a null faction.
    if (!faction) return false;
    for (int32_t p = 0; p < UDiploCrisis::MaxThirdParties; ++p)
        if (GetThirdParty(p) == faction) return true;
    return false;
}

// ---- The crisis engine ---------------------------------------------------------------------

void TDiplomacy::Log(const TLogValues& values, int32_t severity, bool flush) {
    if (USettings::Verbosity_Diplo) THost::Log(values, flush, severity);
}

// The first crisis object of the faction that satisfies the test: the other
// factions in list order, for each the objects from the faction, then those
// to it, in list order. The list is walked itself rather than through its
// lookup, which leaves out the objects of factions without definition.
template <typename TTest>
static TDiploObject* FindCrisis(const TGameSim* world, const TFaction* faction, TTest test) {
    const TDiploObjectList* list = world ? world->DiploObjects() : nullptr;
    const TFactions* factions = world ? world->Factions() : nullptr;
    if (!list || !factions || !faction) return nullptr;
    for (int32_t f = 0; f < factions->Count(); ++f) {
        const TFaction* other = factions->Get(f);
        if (other == faction) continue;
        for (const bool from : {true, false})
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                TDiploObject* object = list->Get(i);
                const int32_t sender = from ? faction->UID : other->UID;
                const int32_t receiver = from ? other->UID : faction->UID;
                if (object->SenderUID == sender && object->ReceiverUID == receiver &&
                    UDiploCrisis::HoldsCrisisMain(*object) && test(*object))
                    return object;
            }
    }
    return nullptr;
}

TDiploObject* TDiplomacy::GetCrisisInEffect(const TFaction* faction) const {
    return FindCrisis(GameSim, faction,
                      [](const TDiploObject& crisis) { return crisis.State == TDiploObject::StateInEffect; });
}

TDiploObject* TDiplomacy::GetFinishedCrisis(const TFaction* faction, int32_t turn) const {
    return FindCrisis(GameSim, faction, [turn](const TDiploObject& crisis) {
        // A crisis started in turn 10 is played in turn 11 and counts as finished in turn 12 only.
        return crisis.State == TDiploObject::StateCrisisOver && crisis.StartTurn + 2 == turn;
    });
}

// Draws pairs from a bag of free factions and tests each in turn, so one call can start several
// crises. True means that at least one began.
bool TDiplomacy::GenerateNewCrisis(TFaction* forcedInitiator, TFaction* forcedTarget, int32_t forcedStake) {
    using namespace USettings;
    if (!GameSim || GameSim->TutorialScenario || rulDiplomacyMode < 2) return false;
    TDiploObjectList* list = GameSim->DiploObjects();
    const TDiplomacyDefList* defs = GameSim->DiplomacyDefs();
    TFactions* factions = GameSim->Factions();
    const TDiplomacyDef* option = defs ? defs->FetchByAttrib("*CrisisMain*") : nullptr;
    if (!option || !list || !factions) {
        UProfiler::WriteLog({"TDiplomacy.GenerateNewCrisis",
                             "Can't generate new crisis, the Diplomacy DB don't have the required crisis items."},
                            2);
        return false;
    }
    if (forcedInitiator && !forcedTarget) {
        UProfiler::WriteLog(
            {"TDiplomacy.GenerateNewCrisis", "If the initiator is forced, the target must be too."}, 2);
        return false;
    }
    const bool forced = forcedInitiator != nullptr;
    const TRgnDecisionDefs* decisions = GameSim->RgnDecisionDefs();
    // Contested stakes need a region decision with this attribute and are ignored for a forced
    // crisis.
    const bool contest = !forced && decisions && decisions->GetFirstByAttribute("*ContestStake*") >= 0;
    const TColonialModule* module = GameSim->ColonialModule();
    auto colonizerOf = [&](int32_t region) -> TFaction* {
        const TColonialArea* area = region >= 0 && module ? module->GetAreaOfRegion(region) : nullptr;
        return area ? area->GetCapitalColonizer() : nullptr;
    };
    // Sides of any crisis object, whatever its state.
    auto inAnyCrisis = [&](const TFaction* faction) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const TDiploObject* object = list->Get(i);
            if ((object->SenderUID == faction->UID || object->ReceiverUID == faction->UID) &&
                UDiploCrisis::HoldsCrisisMain(*object))
                return true;
        }
        return false;
    };

    TRandomBag bag;
    for (int32_t f = 0; f < factions->Count(); ++f) {
        TFaction* faction = factions->Get(f);
        if (forced && faction != forcedInitiator && faction != forcedTarget) continue;
        // Kinds 0 and 1 can enter the bag, but only a faction of kind 0 can be drawn as initiator.
        if ((faction->GetKind() == 0 || faction->GetKind() == 1) && !GetCrisisInEffect(faction))
            bag.Add(f, 1, true);
    }
    bool started = false;
    while (bag.Count() >= 2) {
        TFaction* c = factions->Get(bag.Draw(true, true));
        if (c->GetKind() != 0) continue;
        TFaction* d = nullptr;
        // A queued contest names the opponent directly: the colonizer of the area's capital. Only
        // without one is the target drawn from the bag, so a contested target need not be in the
        // bag at all.
        if (contest) d = colonizerOf(c->PickQueuedRegionWithAttribute("*ContestStake*", false, true));
        if (!d) d = factions->Get(bag.Draw(true, true));
        if (forced) {
            c = forcedInitiator;
            d = forcedTarget;
        }
        if (!d || c == d) continue;
        // This test covers crises of any state, finished ones included, so a faction has to wait
        // until its old crisis has left the list. It also stops a faction from being used twice in
        // one call.
        if (!c->GetCapitalRgn(false, false) || !d->GetCapitalRgn(false, false) || inAnyCrisis(c) ||
            inAnyCrisis(d) || c->IsAtWarWith(d))
            continue;
        if (!forced && (c->GetAttributes().GetAttribute(20) == 2 || c->GetAttributes().GetAttribute(80) == 3 ||
                        d->GetAttributes().GetAttribute(20) == 2))
            continue;
        const int32_t r = c->GetRelationship(d, false);
        if (!forced && r >= dipCrisisRelNo) continue;
        // Only a negative relationship raises the chance: -60 with a setting of 50 gives 30
        // percent. Otherwise the minimum chance applies.
        int32_t chance = r < 0 ? UGlobProc::RandomRound(double(std::abs(r)) * dipCrisisPercHRelNeg / 100) : 0;
        chance = std::max(chance, dipCrisisMinChance);
        // The scaling by kind comes after the minimum, so the final chance can lie below it.
        if (d->GetKind() == 1) chance = UGlobProc::RandomRound(double(chance) * dipCrisisTwMinors / 100);
        if (d->GetKind() == 2) chance = UGlobProc::RandomRound(double(chance) * dipCrisisTwDisorg / 100);
        int32_t stakeKind = -1, stakeValue = 0;
        bool contested = false;
        // The stake is taken from the contest only if the picked area belongs to the chosen
        // target; otherwise the crisis goes on as an ordinary one.
        if (contest) {
            const int32_t k2 = c->PickQueuedRegionWithAttribute("*ContestStake*", false, true);
            const TColonialArea* area = k2 >= 0 && module ? module->GetAreaOfRegion(k2) : nullptr;
            if (area && area->GetCapitalColonizer() == d) {
                stakeKind = 0;
                stakeValue = area->Capital;
                contested = true;
            }
        }
        if (forcedStake >= 0) {
            stakeKind = 0;
            stakeValue = forcedStake;
        }
        // A forced or contested crisis compares with 100 and so passes whatever the roll.
        if (UGlobProc::Dice(100) > (forced || contested ? 100 : chance)) continue;
        // Without a given stake an area where both have influence is tried first, then a generic
        // dispute between neighbours. If neither is possible the pair is dropped.
        if (stakeKind < 0) {
            std::vector<TColonialArea*> areas;
            c->GetSharedInfluenceAreas(d, areas, 15);
            if (!areas.empty()) {
                stakeKind = 0;
                stakeValue = areas[size_t(UGlobProc::Dice(int32_t(areas.size())) - 1)]->Capital;
            }
        }
        if (stakeKind < 0 && dipCrisisNumGeneric > 0) {
            TList<TFaction> neighbours;
            c->GetNeighbourFactions(neighbours, false);
            if (neighbours.IndexOf(d) >= 0) {
                stakeKind = 1;
                // The number also selects the broadcast text further down, so a text has to exist
                // for each value from 1 to the setting.
                stakeValue = UGlobProc::Dice(dipCrisisNumGeneric);
            }
        }
        if (stakeKind < 0) continue;

        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = c->UID;
        struc.ReceiverUID = d->UID;
        struc.StartTurn = GameSim->CurrentTurn;
        // Leaves room for the turn in which the crisis is played and the one in which it is
        // reported as finished.
        struc.EndTurn = GameSim->CurrentTurn + 2;
        struc.DefUID = option->UID;
        struc.State = TDiploObject::StateInEffect;
        struc.StakeKind = stakeKind;
        struc.StakeValue = stakeValue;
        struc.SubItem = 0;
        TDiploObject* crisis = list->AddFromStruc(struc);
        crisis->Name = option->Name;

        // Each side pays a fortieth of the joint points, at most 500: with 3000 and 1000 points
        // that is 200 halved, so 100 each.
        const int32_t pot = std::min(int32_t(std::nearbyint((double(c->GetVP()) + d->GetVP()) / 20)) / 2, 500);
        c->SetVP(c->GetVP() - pot);
        d->SetVP(d->GetVP() - pot);
        const int32_t finalPot = pot + UGlobProc::Dice(50);
        // Compared after the payment, which matters for the doubled test: 1100 against 2150 points
        // become 1019 and 2069, and the target starts one step ahead because 2069 exceeds 2038.
        const int32_t dominance = c->GetVP() > d->GetVP() ? 1 : d->GetVP() > 2 * c->GetVP() ? -1 : 0;
        // Bad relations heat up the start: r = -40 and a roll of 20 give 20 + 10 + 8 = 38. Very
        // good relations cannot push it below 5.
        const int32_t intensity = std::max(5, UGlobProc::Dice(50) + 10 - r / 5);
        // The final -1 gives the just cause to the target at the start.
        crisis->SetCrisisParams(finalPot, intensity, dominance, -1);

        TGameEvents& events = c->GetGameEvents();
        if (stakeKind == 0) {
            c->GetGameEvents().MakeCrisisInitiatorPlanningRegionEvent(d->UID, stakeValue);
            d->GetGameEvents().MakeCrisisTargetPlanningRegionEvent(c->UID, stakeValue);
            events.BroadcastTextEventToOthers("strCrisisBroadcast", stakeValue, 5, c, d, c->GetName(), d->GetName(),
                                              UDiploCrisis::RegionName(stakeValue), "", false);
        } else {
            c->GetGameEvents().MakeCrisisInitiatorPlanningPPEvent(d->UID, stakeValue);
            d->GetGameEvents().MakeCrisisTargetPlanningPPEvent(c->UID, stakeValue);
            events.BroadcastTextEventToOthers("strCrisisBroadcastPP" + std::to_string(stakeValue), -1, 5, c, d,
                                              c->GetName(), d->GetName(), "", "", false);
        }
        started = true;
    }
    return started;
}

// Plays every crisis in effect. PlayCrisis itself refuses those not started in the previous turn.
void TDiplomacy::ProcessCrisis() {
    TDiploObjectList* list = GameSim ? GameSim->DiploObjects() : nullptr;
    const TDiplomacyDefList* defs = GameSim ? GameSim->DiplomacyDefs() : nullptr;
    // Without the placeholder card failed moves and short agendas could not be handled, so no
    // crisis is played at all.
    const TDiplomacyDef* ph = defs ? defs->FetchByAttrib("*CrisisPH*") : nullptr;
    if (!ph) {
        UProfiler::WriteLog({"TDiploObject.ProcessCrisis", "No Agenda place holder found."}, 2);
        return;
    }
    if (!list) return;
    // Playing a crisis removes and adds other objects of the list (broken
    // treaties, declared wars): the crises are taken first.
    std::vector<TDiploObject*> crises;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        TDiploObject* object = list->Get(i);
        if (object->State == TDiploObject::StateInEffect && UDiploCrisis::HoldsCrisisMain(*object))
            crises.push_back(object);
    }
    for (TDiploObject* crisis : crises)
        UDiploCrisis::PlayCrisis(*GameSim, *crisis, *ph);
}
