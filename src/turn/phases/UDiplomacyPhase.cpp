// The diplomacy phase of the object-based diplomacy: relationships drift
// toward neutral, tribes react to the strongest power in their capital,
// occupied capitals and objectives raise the war scores, last turn's answers
// and this turn's proposals are settled, lapsed and clashing objects end,
// reparations and recurring relation changes apply, high tariffs sour
// relations, and the crises run.
#include "turn/UHost.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UProgressFrame.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace UDiplomacyPhase {

constexpr int32_t MessageKind = 7;
// History entry that takes the signed prestige changes of this phase: minus the loss after a
// failed roll, and minus the cost, so plus a gain, when an object ends.
constexpr int32_t DiploVPHistory = 1064;
constexpr int32_t LandKind = 0;
// A nation whose attribute of this number has the value 2 is left out of the tariff resentment in
// Tariffs.
constexpr int32_t NoTariffAttribute = 20;

// std::nearbyint follows the current rounding mode; in the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

bool IsRebelOrEmpty(const TFaction& faction) {
    const std::string tag = faction.GetFactionTag();
    return tag == "REB" || tag == "NON";
}

std::string NameOf(const TFaction* faction) { return faction ? faction->GetName() : std::string(); }

// The sides of a diplomatic object may be missing, so the helper takes a null faction and does
// nothing with it. Callers need no check of their own, and NameOf answers an empty text for the
// same case. A region of -1 ties the message to no place.
void Tell(TFaction* faction, const std::string& key, const std::string& s1, const std::string& s2,
          const std::string& s3 = "", const std::string& s4 = "", int32_t region = -1) {
    if (faction) faction->GetGameEvents().MakeTextEvent(key, region, MessageKind, s1, s2, s3, s4);
}

void History(TFaction& faction, int32_t turn, int32_t amount) {
    if (faction.History) faction.History->SetOverTurnsData(DiploVPHistory, turn, amount);
}

// Step 1: drift toward 0, the rebels' hostility, the tribes' reaction.
void Drift(TGameSim& world, TFactions& factions) {
    TRegionCmns* commons = world.RegionCmns();
    TColonialModule* colonial = world.ColonialModule();
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& a = *factions.Get(i);
        const bool rebel = IsRebelOrEmpty(a);
        // j starts after i, so each pair of nations is visited once and drifts at most one point
        // per turn. A rebel at i skips the roll and turns hostile to every nation after it in the
        // list.
        for (int32_t j = i + 1; j < factions.Count(); ++j) {
            TFaction* b = factions.Get(j);
            if (rebel) {
                a.AlterRelationship(b, -100, false);
                continue;
            }
            const int32_t r = a.GetRelationship(b, false);
            // The further a relationship is from 0, the more likely it moves back: at 40 or -40 it
            // moves one point on a roll of 40 or lower, to 39 or -39.
            if (std::abs(r) >= UGlobProc::Dice(100)) a.AlterRelationship(b, r > 0 ? -1 : 1, true);
        }
        if (!a.IsTribal() || !commons) continue;
        const TRegion* capital = a.GetCapitalRgn(false, false);
        if (!capital) continue;
        // Without a colonial module the status is -1, which takes the hostile branch below just as
        // a status of 0 does.
        const int32_t status = colonial ? colonial->GetAreaColonyStatus(capital->UID) : -1;
        TFaction* x = commons->GetStrongestFaction(LandKind, capital->UID, false, nullptr);
        if (!x || x == &a) continue;
        if (status <= 0) {
            a.AlterRelationship(x, -1, true);
            // The power is told only while the value stands at exactly -1, so a further fall to -2
            // and below stays silent. The die picks one of three wordings of the message.
            if (a.GetRelationship(x, false) == -1)
                Tell(x, "strTribalAtWar" + std::to_string(UGlobProc::Dice(3)), a.GetAdjectiveM(), "", "", "",
                     capital->UID);
        } else {
            // With a colony status above 0 the tribe warms to the power instead. The message comes
            // at exactly 1, and only when the two are not at war with each other.
            a.AlterRelationship(x, 1, true);
            if (a.GetRelationship(x, false) == 1 && !x->IsAtWarWith(&a))
                Tell(x, "strTribalAtPeace" + std::to_string(UGlobProc::Dice(3)), a.GetAdjectiveM(), "", "", "",
                     capital->UID);
        }
    }
}

// Step 2: the capitals and objectives of the enemy that a faction holds.
void WarScores(TGameSim& world, TFactions& factions, TDiploObjectList& game) {
    // Each nation scores only what it holds itself, so a war is looked at from both ends as the
    // outer loop reaches each side. ReceivedProposals, NewProposals and EndObjects run later and
    // see the war scores as raised here.
    TRegionCmns* commons = world.RegionCmns();
    if (!commons) return;
    TDiploObjectRefs wars;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* a = factions.Get(i);
        game.FetchAllDiploObjectsThisAttrib(a, wars, "*War*", true);
        for (int32_t w = 0; w < wars.Count(); ++w) {
            TFaction* b = wars.Get(w)->GetOtherSide(a);
            if (!b || b == a) continue;
            // A capital counts five times as much once the enemy owns no region at all. Two
            // capitals held of a landless enemy make two changes of 5; if it still owned land they
            // would be two of 1.
            const int32_t capitalWorth = b->OwnsAnyRegion() ? 1 : 5;
            // The capital list itself: GetCapitals answers the legit regions.
            const TDoubleList& capitals = b->Capitals;
            for (int32_t c = 0; c < capitals.GetCount(); ++c) {
                const TRegionCmn* common = commons->Fetch(capitals.Keys.GetValue(c));
                if (common && common->Owner == a) game.ChangeWarscore(a, b, capitalWorth);
            }
            for (int32_t o = 0; o < b->CountObjectiveRgns(); ++o) {
                const TRegionCmn* common = commons->Fetch(b->GetObjectiveRgn(o));
                // An objective scores by chance, five percent for each point of its value: a value
                // of 4 adds one point of war score on a roll of 20 or lower. The ownership test
                // comes first, so no die is rolled for regions held by others.
                if (common && common->Owner == a && 5 * b->GetObjectiveRgnValue(o) >= UGlobProc::Dice(100))
                    game.ChangeWarscore(a, b, 1);
            }
        }
    }
}

// Step 3: the answers given to last turn's proposals.
void ReceivedProposals(TFactions& factions, TDiploObjectList& game) {
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& f = *factions.Get(i);
        TDiploObjectList& received = *f.DiploRequests;
        for (int32_t k = 0; k < received.GetCount(); ++k) {
            TDiploObject* d = received.Get(k);
            TFaction* p = d->GetSender();
            // The conflict test comes before the answer, so a proposal that was accepted but
            // clashes by now is dropped with a message to both sides. Objects added by earlier
            // answers in this same loop are already part of the test.
            if (game.CheckConflict(d) != 0) {
                Tell(&f, "strOtherDiploObjPastTurnAborted", NameOf(p), d->Name);
                Tell(p, "strOurDiploObjPastTurnAborted", f.GetName(), d->Name);
            } else if (d->State == TDiploObject::StateSent) {
                Tell(&f, "strOurDiploObjGenericNoAnswer", NameOf(p), d->Name);
                Tell(p, "strOtherDiploObjGenericNoAnswer", f.GetName(), d->Name);
            } else if (d->State == TDiploObject::StateYes) {
                TDiploObjectStruc out;
                game.ProcessDiploRequest(d, out);
                // ProcessDiploRequest fills the record, and a DefUID of -1 means that nothing
                // comes into effect. The record is new for each request, so nothing carries over
                // from the one before.
                if (out.DefUID != -1) game.AddFromStruc(out);
            } else if (d->State == TDiploObject::StateNo) {
                Tell(&f, "strOtherDiploObjGenericAnswerNo", NameOf(p), d->Name);
                // The contentious matter is picked against the proposer, so this needs a proposer,
                // unlike the other messages, which Tell drops by itself.
                if (p)
                    Tell(p, "strContentiousMatter" + std::to_string(f.PickContentiousMatter(p)), f.GetName(),
                         d->Name);
            }
        }
        // The list is emptied only after the loop, whatever the answers were, so a request is
        // settled once. NewProposals fills it again later in the same phase for the next turn.
        received.Clear();
    }
}

// A failed roll costs part of the price: less the better the ruler's
// diplomacy; a negative loss leaves the stocks as they are.
void FailedRollLoss(TFaction& f, const TDiplomacyDef& def, int32_t turn) {
    // Each point of the ruler's diplomacy takes five percent off the loss. With a diplomacy of 4
    // the factor is 80, so a prestige cost of 10 loses 8 and a cost of 2 diplomats gives 1.6 to be
    // rounded. The subtraction below stops at 0.
    const double factor = 100.0 - 5.0 * f.GetRulerDiplomacy();
    const int32_t vp = UGlobProc::RandomRound(factor * def.PrestigeCost / 100.0);
    const int32_t diplomats = UGlobProc::RandomRound(factor * def.DiplomatCost / 100.0);
    if (vp > 0) f.SetVP(std::max(0, f.GetVP() - vp));
    if (diplomats > 0) f.SetDiplomats(std::max(0, f.GetDiplomats() - diplomats));
    History(f, turn, -vp);
}

// Step 4: this turn's proposals paid, rolled and sent.
void NewProposals(TFactions& factions, TDiploObjectList& game, int32_t turn) {
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& f = *factions.Get(i);
        TDiploObjectList& proposals = *f.DiploProposals;
        for (int32_t k = 0; k < proposals.GetCount(); ++k) {
            TDiploObject* d = proposals.Get(k);
            TFaction* q = d->GetReceiver();
            const int32_t conflict = game.CheckConflict(d);
            // Conflict 6 is passed over without a message or a price; the clean-up loop below then
            // takes the proposal out of the list.
            if (conflict == 6) continue;
            if (conflict != 0) {
                Tell(&f, "strOurDiploObjThisTurnAborted", NameOf(q), d->Name);
                Tell(q, "strOtherDiploObjThisTurnAborted", f.GetName(), d->Name);
                continue;
            }
            const TDiplomacyDef* def = d->GetDef();
            if (!def) continue;
            // The order of the checks sets the price: an unaffordable proposal costs nothing, a
            // failed roll costs the part worked out by FailedRollLoss, and only a successful roll
            // pays in full through PayCost.
            if (!d->CanAfford(f)) {
                Tell(&f, "strOurDiploObjCantPayCost", d->Name, NameOf(q));
                continue;
            }
            if (!d->RollSuccess()) {
                Tell(&f, "strOurDiploObjThisTurnFailChance", d->Name, NameOf(q));
                FailedRollLoss(f, *def, turn);
                continue;
            }
            d->PayCost(f);
            // A crisis plan stops here after its price is paid. It makes no object and sends no
            // request, but stays among the proposals.
            if (d->State == TDiploObject::StateCrisisPlan) continue;
            TDiploObjectStruc out;
            game.ProcessDiploRequest(d, out);
            if (out.DefUID == -1) continue;
            // A unilateral object takes effect at once in the game's list. Any other goes to the
            // receiver as a request, which ReceivedProposals settles in the next run of the phase;
            // without a receiver it lapses.
            if (def->Unilateral) game.AddFromStruc(out);
            else if (q) q->DiploRequests->AddFromStruc(out);
        }
        // Only crisis plans without a conflict outlive the turn. The loop runs backwards because
        // Delete moves the later entries down.
        for (int32_t k = proposals.GetCount() - 1; k >= 0; --k) {
            const TDiploObject* d = proposals.Get(k);
            if (d->State != TDiploObject::StateCrisisPlan || game.CheckConflict(d) != 0) proposals.Delete(k);
        }
        // The flags are taken after the nation's own proposals, so a war it has just brought into
        // effect counts. Losing a war needs war and being under threat needs peace, so the last
        // two flags are not set together.
        f.AtWarFlag = f.IsAtWar();
        f.AtPeaceFlag = !f.AtWarFlag;
        f.LosingWarFlag = f.AtWarFlag && f.IsLosingWar();
        f.UnderThreatFlag = f.AtPeaceFlag && f.IsUnderThreat();
    }
}

// Step 5: the objects in effect that lapsed or clash end.
void EndObjects(TFactions& factions, TDiploObjectList& game, int32_t turn) {
    // Backwards, since the object at k is deleted at the end of the loop body. The object's name
    // and sides are read for the messages before that, and d must not be used after it.
    for (int32_t k = game.GetCount() - 1; k >= 0; --k) {
        TDiploObject* d = game.Get(k);
        const int32_t conflict = game.CheckConflict(d);
        if (conflict == 0) continue;
        TFaction* s = d->GetSender();
        TFaction* r = d->GetReceiver();
        const TDiplomacyDef* def = d->FindDef();
        // The end price applies only to conflicts 1 and 6. A sender with 200 VP and a percentage
        // of 10 loses 20 and the history takes -20; a percentage of -10 gives it 20 instead.
        if (s && def && def->PrestigePercCostEnd != 0 && (conflict == 1 || conflict == 6)) {
            const int32_t h = Round(double(s->GetVP()) * def->PrestigePercCostEnd / 100.0);
            for (int32_t i = 0; i < factions.Count(); ++i)
                Tell(factions.Get(i), h >= 1 ? "strDiploObjBroadcastDeprecateCost" : "strDiploObjBroadcastDeprecateGain",
                     d->Name, NameOf(r), s->GetName(), std::to_string(h >= 1 ? h : std::abs(h)));
            s->SetVP(s->GetVP() - h);
            History(*s, turn, -h);
        }
        if (conflict == 1) {
            // A reciprocal object uses one wording for both sides; otherwise sender and receiver
            // each get their own. Conflict 6 sends neither these messages nor the aborted ones
            // further down.
            if (def && def->Reciprocal) {
                Tell(s, "strDiploObjIEDeprecated", NameOf(r), d->Name);
                Tell(r, "strDiploObjIEDeprecated", NameOf(s), d->Name);
            } else {
                Tell(s, "strOurDiploObjIEDeprecated", NameOf(r), d->Name);
                Tell(r, "strOtherDiploObjIEDeprecated", NameOf(s), d->Name);
            }
        } else if (conflict != 6) {
            Tell(s, "strOurDiploObjPastTurnAborted", NameOf(r), d->Name);
            Tell(r, "strOtherDiploObjPastTurnAborted", NameOf(s), d->Name);
        }
        game.Delete(k);
    }
}

// Step 6: reparations due this year and recurring relation changes.
void Reparations(TDiploObjectList& game, int32_t turn) {
    const int32_t year = std::max(1, ULocalize::CalendarTurnsPerYear());
    for (int32_t k = game.GetCount() - 1; k >= 0; --k) {
        TDiploObject* d = game.Get(k);
        TFaction* s = d->GetSender();
        TFaction* r = d->GetReceiver();
        TFaction* collector = d->HasParam("*AskReparations*") ? s : d->HasParam("*GiveReparations*") ? r : nullptr;
        // A payment falls due each full calendar year after the start turn. With 12 turns per year
        // and a start on turn 5, turns 17 and 29 are due. The max above keeps the remainder from
        // dividing by 0.
        if (!collector || !s || !r || (turn - d->StartTurn) % year != 0) continue;
        int32_t amount = 0, turns = 0;
        d->GetReparations(amount, turns);
        if (amount <= 0) continue;
        TFaction* payer = collector == s ? r : s;
        // A payer gives at most 80 percent of its money: with 50 in hand and 100 due it pays 40.
        const int32_t paid = std::min(amount, Round(double(payer->GetMoney()) * 80.0 / 100.0));
        collector->SetMoney(collector->GetMoney() + paid);
        payer->SetMoney(payer->GetMoney() - paid);
        const char* gain = "strDiploGainReparations";
        const char* pay = "strDiploPayReparations";
        if (paid != amount) {
            // After a short payment, the smaller the part paid, the likelier the postponement.
            // With 40 of 100 paid, a roll of 40 or higher puts the end off by one year; a lower
            // roll leaves the end as it was. The date in the messages is built afterwards and
            // shows the new end.
            if (Round(double(paid) * 100.0 / amount) <= UGlobProc::Dice(100)) {
                gain = "strDiploGainReparationsPostpone";
                pay = "strDiploPayReparationsPostpone";
                d->EndTurn += year;
            } else {
                gain = "strDiploGainReparationsNotPostpone";
                pay = "strDiploPayReparationsNotPostpone";
            }
        }
        const std::string date = ULocalize::TurnToDateText(d->EndTurn, false);
        Tell(collector, gain, payer->GetName(), d->Name, date);
        Tell(payer, pay, collector->GetName(), d->Name, date);
    }
    for (int32_t k = 0; k < game.GetCount(); ++k) {
        TDiploObject* d = game.Get(k);
        const TDiplomacyDef* def = d->FindDef();
        TFaction* s = d->GetSender();
        TFaction* r = d->GetReceiver();
        // The definition gives the change in hundredths of a point, so a value of 150 asks
        // RandomRound for 1.5 points. This runs each turn for every object still in effect, not
        // only when a payment is due.
        if (def && def->RelChangeRecurring != 0 && s && r)
            s->AlterRelationship(r, UGlobProc::RandomRound(def->RelChangeRecurring / 100.0), true);
    }
}

// Step 7: high tariffs sour the relations with the trading partners.
void Tariffs(THost& host, TFactions& factions) {
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& a = *factions.Get(i);
        if (a.IsTribal() || !a.OwnsAnyRegion() || IsRebelOrEmpty(a)) continue;
        // The roll is made once per nation and holds for all its partners. A value of 300 gives
        // 30, so relations suffer on a roll of 30 or lower; the max leaves even the lowest tariffs
        // a small chance.
        const int32_t t = std::max(1, Round(a.GetMinistryAlloc3() / 10.0));
        if (t < UGlobProc::Dice(100)) continue;
        host.Log({a.GetName(), "Reducing relations with other factions because of Tariffs level (check value failed:",
                  t, ")"});
        for (int32_t j = 0; j < factions.Count(); ++j) {
            TFaction* b = factions.Get(j);
            if (b == &a || b->IsTribal() || IsRebelOrEmpty(*b) ||
                b->GetAttributes().GetAttribute(NoTariffAttribute) == 2 || b->HasInvestmentRightIn(&a))
                continue;
            a.AlterRelationship(b, -1, true);
            host.Log({a.GetName(), "reduced relation with", b->GetName()});
        }
    }
}

} // namespace UDiplomacyPhase

using namespace UDiplomacyPhase;

// The steps depend on their order. ReceivedProposals empties the request lists that NewProposals
// fills, so swapping them would wipe out new requests before they could be answered. EndObjects
// comes before Reparations so that an ended object collects nothing more.
bool THost::CheckDiplomacy() {
    if (USettings::rulDiplomacyMode <= 1) return true;
    int32_t progress = 0;
    // The counter lives outside the lambda and is shared by reference, so the frame can see which
    // step was running. Each number is set before its step starts.
    return UManpowerPhases::ProgressFrame(*this, "CheckDiplomacy", false, progress, [this, &progress] {
        TGameSim& world = *GameSim;
        TFactions& factions = *world.Factions();
        TDiploObjectList& game = *world.DiploObjects();
        const int32_t turn = world.CurrentTurn;
        progress = 1;
        Drift(world, factions);
        progress = 2;
        WarScores(world, factions, game);
        progress = 3;
        ReceivedProposals(factions, game);
        progress = 4;
        NewProposals(factions, game, turn);
        progress = 5;
        EndObjects(factions, game, turn);
        progress = 6;
        Reparations(game, turn);
        progress = 7;
        Tariffs(*this, factions);
        progress = 8;
        // The crisis module may be missing, and then only these three calls are left out; the
        // messages below are still processed.
        if (TDiplomacy* diplomacy = world.Diplomacy()) {
            diplomacy->ProcessCrisis();
            diplomacy->GenerateNewCrisis(nullptr, nullptr, -1);
            diplomacy->CleanUpDiploObjects();
        }
        ProcessMessages();
    });
}
