// What a diplomatic object does when it comes into effect in the game-wide
// list: prestige and relationships, the objects its option implies or
// cancels, the peace terms the winner of a war takes from the loser, the
// casus belli a declaration of war hands to its victim's supporters; the
// text form of the terms and the war score they would leave.
//
// A term is a block of its tag, its values joined by "&", the same tag
// again; "Ask" blocks are read before "Give" ones.
#include "affairs/UDiplomacy.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace UDiploEffects {

// Event kind that Tell and TellAll attach to their text messages.
constexpr int32_t TextKind = 7;
// Ceiling used by WarEffects: a sender at 10 towards its victim has -25 passed to
// AlterRelationship, one already at -25 or lower is left alone.
constexpr int32_t HostileRelationship = -25;
// Relationship change, towards the declaring side, of a faction whose diplomatic support covered
// the victim.
constexpr int32_t SupportBackfire = -25;
// Relationship change between the side that obtained a liberation and the freed nation.
constexpr int32_t LiberationGratitude = 50;
const char* const EffectsLabel = "TDiploObject.ApplyGameEffects";

// The text between the first and the second occurrence of the tag (exact
// case); false when the tag is not there.
static bool BlockOf(const std::string& params, const std::string& tag, std::string& block) {
    // With the tag "*AskClaim*", the text "*AskClaim*3&8*AskClaim*" yields "3&8". Other terms may
    // stand before or after, since only the first two occurrences of this tag count.
    const size_t first = params.find(tag);
    if (first == std::string::npos) return false;
    const size_t start = first + tag.size();
    const size_t second = params.find(tag, start);
    // Without a closing tag the block runs to the end of the text.
    block = params.substr(start, second == std::string::npos ? std::string::npos : second - start);
    return true;
}

// The "&" values of the block; a missing or non-integer value reads 0.
static std::vector<int32_t> ValuesOf(const std::string& block) {
    std::vector<int32_t> values;
    // An empty block must give no values at all: falling through to the loop would yield a single
    // 0, which the list terms would take for a UID.
    if (block.empty()) return values;
    size_t start = 0;
    while (true) {
        const size_t end = block.find('&', start);
        const std::string field = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Positions are kept even for empty fields: "5&&7" gives 5, 0, 7 and "5&" gives 5, 0.
        values.push_back(ZUProcUtils::SafeStrToInt(field, true, 0));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return values;
}

// The values of the "Ask" block, else of the "Give" block; empty when neither.
static std::vector<int32_t> TermValues(const std::string& params, const std::string& askTag,
                                       const std::string& giveTag) {
    std::string block;
    // An "Ask" tag that is present wins even with an empty block; "Give" is read only when the
    // "Ask" tag is absent altogether.
    if (BlockOf(params, askTag, block) || BlockOf(params, giveTag, block)) return ValuesOf(block);
    return {};
}

// Reads a two-value term. Values the block lacks become 0, so an absent term reads as 0 and 0, and
// values past the second are ignored.
static void PairOf(const std::vector<int32_t>& values, int32_t& first, int32_t& second) {
    first = values.size() > 0 ? values[0] : 0;
    second = values.size() > 1 ? values[1] : 0;
}

static void ToIntList(const std::vector<int32_t>& values, TIntList& out) {
    // Clearing first lets callers pass the same list from one getter to the next, as
    // GetProposalText and GetPeaceBalance do.
    out.Clear();
    for (int32_t value : values)
        out.AddValue(value);
}

// Writes the form BlockOf reads: "*GiveReparations*" with 50 and 4 gives
// "*GiveReparations*50&4*GiveReparations*". With no values the tag simply stands twice, which
// HasParam still finds and ValuesOf reads as an empty list.
static std::string Block(const std::string& tag, const std::vector<int32_t>& values) {
    std::string text = tag;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += '&';
        text += std::to_string(values[i]);
    }
    return text + tag;
}

// Writes zeros in place of the values of the first block of the tag: the
// term stays in the text, worth nothing.
static void DropTerm(std::string& params, const std::string& tag, size_t count) {
    const size_t first = params.find(tag);
    if (first == std::string::npos) return;
    const size_t start = first + tag.size();
    const size_t second = params.find(tag, start);
    // The count is the number of values the term holds, so 2 writes "0&0":
    // "*AskReparations*50&4*AskReparations*" becomes "*AskReparations*0&0*AskReparations*".
    std::string zeros = "0";
    for (size_t i = 1; i < count; ++i) zeros += "&0";
    params.replace(start, second == std::string::npos ? std::string::npos : second - start, zeros);
}

// Collects the UIDs in list order, which is also the order the term is later read in. The list
// must hold no null items, as each one is dereferenced.
template <class T> static std::vector<int32_t> UIDsOf(const TList<T>& items) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < items.Count(); ++i)
        values.push_back(items.Get(i)->UID);
    return values;
}

static std::string Local(const std::string& key, const std::vector<std::string>& values) {
    return ULocalize::FormatLoc(ULocalize::Localize(key), values);
}

// Falls back to the number as text when the definitions are not loaded or do not know the region,
// so a message can always be built.
static std::string RegionName(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionDef* def = defs && defs->IsRegion(regionUID) ? defs->Get(regionUID) : nullptr;
    return def ? def->Name : std::to_string(regionUID);
}

// Sends a message to one faction; a null faction is ignored. Callers with no region to point at
// pass -1.
static void Tell(TFaction* faction, const std::string& key, int32_t regionUID, const std::string& sub1,
                 const std::string& sub2 = "", const std::string& sub3 = "", const std::string& sub4 = "") {
    if (faction) faction->GetGameEvents().MakeTextEvent(key, regionUID, TextKind, sub1, sub2, sub3, sub4);
}

// Broadcasts a message. The faction given only provides the event list the broadcast starts from,
// which is why callers can pass the sender whichever side gains.
static void TellAll(TFaction* anyFaction, const std::string& key, int32_t regionUID, const std::string& sub1,
                    const std::string& sub2, const std::string& sub3) {
    if (anyFaction) anyFaction->GetGameEvents().BroadcastTextEvent(key, regionUID, TextKind, sub1, sub2, sub3, "");
}

static std::string Num(int32_t value) {
    return std::to_string(value);
}

// Charges the term's worth against the balance: the winner pays it (false
// when it cannot: the term is dropped), the loser's offer adds it.
static bool ChargeWorth(bool senderWins, int32_t worth, int32_t& balance) {
    // The balance is signed, so both branches move it towards zero: a winner at 40 paying 30 keeps
    // 10, a loser at -40 offering 30 reaches -10. Only the winner can be refused; with 10 left, a
    // worth of 15 returns false and the 10 stays available for a cheaper term.
    if (!senderWins) {
        balance += worth;
        return true;
    }
    if (balance < worth) return false;
    balance -= worth;
    return true;
}

// The running state of one application.
struct TEffectRun {
    TDiploObject& Object;
    TDiploObjectList& List;
    TGameSim* World;
    TDiplomacyDef& Def;
    TFaction* S;
    TFaction* R;
    // Refers to the string owned by ApplyGameEffects. The steps overwrite it as they start, so the
    // guard's log can tell how far the run got.
    std::string& Step;
    // Set by FindWar, and only for a peace option; while it is null the peace terms are skipped.
    TDiploObject* War = nullptr;
    // Winner and Loser are fixed from the starting score and do not swap when the terms move
    // Balance.
    TFaction* Winner = nullptr;
    TFaction* Loser = nullptr;
    // War score still to be spent, seen from the sender: positive when the sender is winning,
    // negative when it is losing.
    int32_t Balance = 0;
    bool Uncapped = false;

    void Fail(const std::string& what) const {
        UProfiler::WriteLog({EffectsLabel, what, S->GetName(), R->GetName()}, 2);
    }
    bool Peace() const { return War != nullptr; }
    // Offered by the option and present in the terms.
    bool Offers(const std::string& tag) const { return Def.HasSubProposal(tag) && Object.HasParam(tag); }
};

// Gives both sides the same prestige change, then looks through the definitions for those matching
// AddByAttribs, and creates and applies an object for each one not already covered between the two
// factions. Sets created when at least one was made, which Run needs at its end.
static bool PrestigeAndImplied(TEffectRun& run, bool& created) {
    TDiplomacyDef& d = run.Def;
    run.S->SetVP(run.S->GetVP() + d.PrestigeChgSuccess);
    run.R->SetVP(run.R->GetVP() + d.PrestigeChgSuccess);
    // RelChangeInitial is in hundredths: 250 is passed to RandomRound as 2.5.
    if (d.RelChangeInitial != 0)
        run.S->AlterRelationship(run.R, UGlobProc::RandomRound(d.RelChangeInitial / 100.0), true);
    if (ZUProcUtils::Trim(d.AddByAttribs).empty()) return true;
    run.Step = "AddByAttribs " + d.Name;
    const TDiplomacyDefList* defs = run.World->DiplomacyDefs();
    for (int32_t uid = 0; uid < defs->Count(); ++uid) {
        TDiplomacyDef* x = defs->Item(uid);
        // The definition list may have gaps, hence the null test.
        if (!x || !x->HasAnyAttrib(d.AddByAttribs)) continue;
        TDiploObjectRefs existing;
        // The search uses the whole AddByAttribs text, not the candidate's own attributes, so an
        // object found for those attributes blocks the candidate even when it comes from another
        // definition. A reciprocal definition looks both ways, any other only from sender to
        // receiver.
        if (x->Reciprocal
                ? run.List.FetchDiploObjectsBiDirThisAttribs(run.S, run.R, d.AddByAttribs, existing, true) > 0
                : run.List.FetchDiploObjectsUniDirThisAttribs(run.S, run.R, d.AddByAttribs, existing, true) > 0)
            continue;
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = run.S->UID;
        struc.ReceiverUID = run.R->UID;
        struc.DefUID = x->UID;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = run.World->CurrentTurn;
        struc.EndTurn = run.World->CurrentTurn + x->DIDuration;
        // The implied object takes over the terms and the war score, so it is the one that settles
        // them.
        struc.Params = run.Object.Params;
        struc.Warscore = run.Object.Warscore;
        TDiploObject* implied = run.List.AddFromStruc(struc);
        implied->Name = x->Name;
        UProfiler::WriteLog({EffectsLabel, "Adding", x->Name, "between", run.S->GetName(), run.R->GetName()}, 0,
                            true, false, 1);
        // Runs the whole sequence for the implied object now, before the remaining steps of the
        // object that caused it. The terms must be on it by this point.
        implied->ApplyGameEffects(&run.List);
        // Once handed over, the terms and the score are taken off this object; otherwise its own
        // later steps would apply the same terms a second time. A further object implied in the
        // same loop therefore starts with empty terms and a score of 0.
        run.Object.Params.clear();
        run.Object.Warscore = 0;
        created = true;
    }
    return true;
}

// Step 3; false: stop.
static bool FindWar(TEffectRun& run) {
    run.Uncapped = run.R->OwnsAnyRegion();
    // An option that is not a peace passes with War left null, so only the steps that do not
    // depend on a war act.
    if (!run.Def.HasAttrib("*PeaceIE*")) return true;
    run.Step = "Peace effects " + run.Def.Name;
    // Both factions leave each other's regions before the treaty transfers any, while ownership is
    // still what it was during the war. This happens even if no war is then found.
    run.World->Diplomacy()->ExpelFromRegions(run.S, run.R);
    run.World->Diplomacy()->ExpelFromRegions(run.R, run.S);
    // When a tribal faction is involved, a relationship below 1 is passed on to be changed with
    // the value 1.
    if ((run.S->IsTribal() || run.R->IsTribal()) && run.S->GetRelationship(run.R, true) < 1)
        run.S->AlterRelationship(run.R, 1, false);
    run.War = run.S->GetWarObject(run.R);
    if (!run.War) {
        run.Fail("Peace proposal, without a War found between");
        return false;
    }
    // The terms are paid from the score stored on the proposal, not from the one on the war
    // object.
    run.Balance = run.Object.Warscore;
    // A score of exactly 0 makes the receiver the winner.
    run.Winner = run.Balance > 0 ? run.S : run.R;
    run.Loser = run.Balance > 0 ? run.R : run.S;
    UProfiler::WriteLog({EffectsLabel, "Peace proposal, with War found between", run.S->GetName(), run.R->GetName(),
                         "WS", run.Balance},
                        0);
    return true;
}

// The checks of an "Ask" term (the sender wins, balance not negative) and of
// a "Give" term (the sender loses, balance negative); false: logged, stop.
static bool AskHolds(const TEffectRun& run) {
    // Zero is accepted because an earlier term may have spent everything: a score of 30 less
    // reparations costing 30 leaves 0, and the demobilization term still has to get through this
    // test.
    return run.Peace() && run.S == run.Winner && run.R == run.Loser && run.Balance >= 0;
}
static bool GiveHolds(const TEffectRun& run) {
    return run.Peace() && run.S == run.Loser && run.R == run.Winner && run.Balance < 0;
}

// Settles the reparations term in one direction only, "Ask" before "Give", matching the order in
// which GetReparations reads the blocks. Returns false only when the sides or the balance
// contradict the direction, which ends the run; a term the winner cannot afford is dropped and the
// run goes on.
static bool Reparations(TEffectRun& run) {
    run.Step = "Reparations " + run.Def.Name;
    const bool ask = run.Peace() && run.Offers("*AskReparations*");
    const bool give = !ask && run.Offers("*GiveReparations*");
    if (!ask && !give) return true;
    int32_t amount = 0, turns = 0;
    run.Object.GetReparations(amount, turns);
    if (ask) {
        if (!AskHolds(run)) {
            run.Fail("Peace proposal, erroneous logic in Peace Treaty - Reparations / Ask");
            return false;
        }
        // The price depends on the losing side, whichever faction made the proposal.
        const int32_t cost = run.Loser->CalcDegressiveSum(amount, turns);
        // The term is taken whole or not at all: with a balance of 20 and a cost of 35 both values
        // become 0 and the 20 remains for later terms.
        if (run.Balance < cost) {
            // Dropped in the treaty too: the turn host pays from the block.
            amount = turns = 0;
            DropTerm(run.Object.Params, "*AskReparations*", 2);
        } else {
            run.Balance -= cost;
        }
        // A dropped term has amount 0 by now, so neither side is told of payments that will not
        // come.
        if (amount > 0) {
            Tell(run.S, "strDiploReceiveReparations", -1, run.R->GetName(), Num(amount), Num(turns));
            Tell(run.R, "strDiploGiveReparations", -1, run.S->GetName(), Num(amount), Num(turns));
        }
        return true;
    }
    if (!GiveHolds(run)) {
        run.Fail("Peace proposal, erroneous logic in Peace Treaty - Reparations / Give");
        return false;
    }
    // An offer needs no test of what the balance can bear; its cost brings the negative balance
    // up.
    run.Balance += run.Loser->CalcDegressiveSum(amount, turns);
    if (amount > 0) {
        Tell(run.S, "strDiploGiveReparations", -1, run.R->GetName(), Num(amount), Num(turns));
        Tell(run.R, "strDiploReceiveReparations", -1, run.S->GetName(), Num(amount), Num(turns));
    }
    return true;
}

// Follows the same scheme as Reparations with the demobilization pair, and must run after it
// because both draw on one balance: what reparations used up is no longer there for this term.
static bool Demobilization(TEffectRun& run) {
    run.Step = "Demobilize " + run.Def.Name;
    const bool ask = run.Peace() && run.Offers("*AskToDemobilize*");
    const bool self = !ask && run.Offers("*SelfDemobilize*");
    if (!ask && !self) return true;
    int32_t first = 0, second = 0;
    run.Object.GetDemobilization(first, second);
    // Each direction has its own test, and a failure ends the run before any region, colony or
    // nation changes hands.
    if (ask ? !AskHolds(run) : !GiveHolds(run)) {
        run.Fail(ask ? "Peace proposal, erroneous logic in Peace Treaty - Demobilize / Ask"
                     : "Peace proposal, erroneous logic in Peace Treaty - Demobilize / Self");
        return false;
    }
    const int32_t cost = run.Loser->CalcDemobilizationCost(first, second);
    if (ask) {
        // An unaffordable demand is zeroed both in the local values and in Params, so later
        // readers of the object see no demobilization either.
        if (run.Balance < cost) {
            first = second = 0;
            DropTerm(run.Object.Params, "*AskToDemobilize*", 2);
        } else
            run.Balance -= cost;
        if (first > 0 || second > 0) {
            Tell(run.S, "strDiploAskDemobilize", -1, run.R->GetName(), Num(first), Num(second));
            Tell(run.R, "strDiploSelfDemobilize", -1, run.S->GetName(), Num(first), Num(second));
        }
        return true;
    }
    run.Balance += cost;
    Tell(run.S, "strDiploSelfDemobilize", -1, run.R->GetName(), Num(first), Num(second));
    Tell(run.R, "strDiploAskDemobilize", -1, run.S->GetName(), Num(first), Num(second));
    return true;
}

// The gainer and the giver of a region, colony or nation term.
static void Sides(const TEffectRun& run, const std::string& askTag, TFaction*& gainer, TFaction*& giver) {
    // The direction comes from the tag in the terms, not from who won: with the "Ask" tag present
    // the sender gains, otherwise the receiver does.
    const bool asked = run.Object.HasParam(askTag);
    gainer = asked ? run.S : run.R;
    giver = asked ? run.R : run.S;
}

// Works in two passes: the first prices the claims and strikes those the winner cannot pay for,
// the second transfers what is left. All prices are thus taken before the first region moves.
static void Regions(TEffectRun& run) {
    if (!run.Peace() || !(run.Offers("*AskClaim*") || run.Offers("*GiveClaim*"))) return;
    TFaction *gainer = nullptr, *giver = nullptr;
    Sides(run, "*AskClaim*", gainer, giver);
    TIntList claims;
    run.Object.GetClaims(claims);
    const bool senderWins = run.S == run.Winner;
    // Going backwards keeps the indexes still to visit valid after a deletion. It also gives the
    // last claim priority: with a balance of 50 and claims worth 30 and then 40, the 40 is charged
    // first, 10 remains and the 30 is struck.
    for (int32_t i = claims.Count() - 1; i >= 0; --i) {
        const int32_t worth = run.Loser->GetRegionWarScoreWorth(claims.GetValue(i), run.Uncapped, false);
        // Strikes the claim from the local list only; Params keeps the full block.
        if (!ChargeWorth(senderWins, worth, run.Balance)) claims.Delete(i);
    }
    TRegionCmns* commons = run.World->RegionCmns();
    for (int32_t i = 0; i < claims.Count(); ++i) {
        const int32_t region = claims.GetValue(i);
        const TRegionCmn* common = commons ? commons->Get(region) : nullptr;
        // Only a region the giver itself owns can move; one held by another faction, such as an
        // ally, stays where it is.
        if (!common || common->Owner != giver) {
            UProfiler::WriteLog({EffectsLabel, "Legit owner is not the subjected - Head of Alliance case?"}, 2);
            continue;
        }
        TellAll(run.S, "strDiploRegionChangesOwner", region, RegionName(region), giver->GetName(), gainer->GetName());
        commons->TransferRegionState(gainer, giver, region, false, true);
    }
}

// Prices and transfers each area in a single pass from the last entry to the first, so later
// entries get first call on the balance. Nothing happens without a colonial module.
static void Colonies(TEffectRun& run) {
    if (!run.Peace() || !(run.Offers("*AskColony*") || run.Offers("*GiveColony*"))) return;
    const TColonialModule* module = run.World->ColonialModule();
    if (!module) return;
    TFaction *gainer = nullptr, *giver = nullptr;
    Sides(run, "*AskColony*", gainer, giver);
    TIntList areas;
    run.Object.GetColonies(areas);
    const bool senderWins = run.S == run.Winner;
    for (int32_t i = areas.Count() - 1; i >= 0; --i) {
        TColonialArea* area = module->GetAreaByUID(areas.GetValue(i));
        // Ownership is tested before charging, so an unknown area or one whose capital colonizer
        // is not the giver costs nothing.
        if (!area || area->GetCapitalColonizer() != giver) {
            UProfiler::WriteLog({EffectsLabel, "Colonial owner is not the subjected - Head of Alliance case?"}, 2);
            continue;
        }
        // An area without region data is worth 0, a price that any winner's balance, never below
        // zero here, can meet.
        const int32_t worth = area->Area ? run.Loser->SumRegionsWorth(*area->Area) : 0;
        if (!ChargeWorth(senderWins, worth, run.Balance)) continue;
        area->TransferToFaction(gainer, giver);
        TellAll(run.S, "strColonyChangesOwner", area->Capital, area->Name, giver->GetName(), gainer->GetName());
    }
}

// Frees nations in list order, so here the first entry has first call on the balance. A tribal
// nation only loses its colonial status in the giver's record, while any other nation receives its
// home region and the neighbouring national regions the giver owns.
static void Liberation(TEffectRun& run) {
    if (!run.Peace() || !(run.Offers("*AskFreeNation*") || run.Offers("*GiveFreeNation*"))) return;
    TFaction *gainer = nullptr, *giver = nullptr;
    Sides(run, "*AskFreeNation*", gainer, giver);
    TIntList nations;
    run.Object.GetFreeNations(nations);
    const bool senderWins = run.S == run.Winner;
    TRegionCmns* commons = run.World->RegionCmns();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (int32_t i = 0; i < nations.Count(); ++i) {
        TFaction* nation = run.World->Factions()->GetFactionByUID(nations.GetValue(i), true);
        // The first capital stands for the whole nation: it sets the price and is the region to
        // free, so a nation without one cannot be liberated.
        if (!nation || nation->Capitals.GetCount() == 0) continue;
        const int32_t home = nation->Capitals.Keys.GetValue(0);
        const int32_t worth = run.Loser->GetRegionWarScoreWorth(home, run.Uncapped, false);
        if (!ChargeWorth(senderWins, worth, run.Balance)) continue;
        if (nation->IsTribal()) {
            if (TRegion* record = giver->GetRegions().Fetch(home, true)) record->SetColonialStatus(0);
            TellAll(run.S, "strVassalLiberated", home, nation->GetName(), giver->GetName(), gainer->GetName());
        } else if (!giver->GetLegitOwnedRgns().Contains(home, false)) {
            // The continue also skips the ending of wars and the gratitude below, as nothing was
            // freed.
            UProfiler::WriteLog({EffectsLabel, "Nation owner is not the subjected - Head of Alliance case?"}, 2);
            continue;
        } else {
            TellAll(run.S, "strNationLiberated", home, nation->GetName(), giver->GetName(), gainer->GetName());
            if (commons) {
                // Only the home region was priced; the neighbouring ones transferred below follow
                // at no further charge.
                commons->TransferRegionState(nation, giver, home, false, true);
                TIntList adjacent;
                if (defs) defs->GetAdjLandRegionsList(home, adjacent, true);
                // Only what the giver owns passes, as with a claimed region.
                const TIntList& national = nation->GetNationalRgns();
                for (int32_t n = 0; n < adjacent.Count(); ++n) {
                    const int32_t region = adjacent.GetValue(n);
                    const TRegionCmn* common = commons->Get(region);
                    // A neighbour must pass both tests: owned by the giver and listed as national
                    // to the freed nation. Other land of the giver stays put.
                    if (common && common->Owner == giver && national.Contains(region, false))
                        commons->TransferRegionState(nation, giver, region, false, true);
                }
            }
        }
        // A freed nation must not remain at war with its former holder, so wars between the two
        // are removed whichever of them is the sender. This covers tribal nations as well.
        TDiploObjectRefs wars;
        run.List.FetchDiploObjectsBiDirThisAttribs(giver, nation, "*War*", wars, true);
        for (int32_t w = 0; w < wars.Count(); ++w)
            run.List.Remove(wars.Get(w));
        gainer->AlterRelationship(nation, LiberationGratitude, true);
    }
}

static void Removals(TEffectRun& run) {
    if (ZUProcUtils::Trim(run.Def.RemByAttribs).empty()) return;
    run.Step = "RemByAttribs " + run.Def.Name;
    TDiploObjectRefs removed;
    // Matches are collected in a separate list first, so the main list can shrink while they are
    // being removed.
    run.List.FetchDiploObjectsBiDirThisAttribs(run.S, run.R, run.Def.RemByAttribs, removed, true);
    for (int32_t i = removed.Count() - 1; i >= 0; --i) {
        TDiploObject* old = removed.Get(i);
        // The object being applied can match its own removal attributes and must survive them.
        if (old == &run.Object) continue;
        const TDiplomacyDef* oldDef = old->FindDef();
        // Copied before the removal because both messages below still need the name once the old
        // object may be gone.
        const std::string name = oldDef ? oldDef->Name : old->Name;
        const TFaction* sender = old->GetSender();
        const TFaction* receiver = old->GetReceiver();
        UProfiler::WriteLog({EffectsLabel, "Removing", name, "between", sender ? sender->GetName() : "",
                             receiver ? receiver->GetName() : ""},
                            0, true, false, 1);
        run.List.RemoveAndCharge(run.S, old, true);
        Tell(run.S, "strDiploObjIEDeprecated", -1, run.R->GetName(), name);
        Tell(run.R, "strDiploObjIEDeprecated", -1, run.S->GetName(), name);
    }
}

// Acts only for a declaration of war: stores the two parties, worsens their relationship, then
// goes through the other non-tribal factions for those tied to the victim by treaty.
static void WarEffects(TEffectRun& run) {
    if (!run.Def.HasAttrib("*DOW*")) return;
    run.Step = "War effects " + run.Def.Name;
    TFaction* s = run.S;
    TFaction* r = run.R;
    // Replaces whatever Params held with the two UIDs, sender first: factions 3 and 8 give "3&8".
    run.Object.Params = Num(s->UID) + "&" + Num(r->UID);
    if (s->GetRelationship(r, true) > HostileRelationship) s->AlterRelationship(r, HostileRelationship, false);
    TFactions& factions = *run.World->Factions();
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* f = factions.Get(i);
        if (f == s || f == r || f->IsTribal()) continue;
        // Worked out before anything is granted. A faction that already has a casus belli against
        // the declaring side, or is at war with it, gets no second one.
        const bool free = !f->HasCBAgainst(s) && !f->IsAtWarWith(s);
        if (f->HasTreatyAttribWith(r, "*DipSupport*", false, 1)) {
            if (free) {
                f->GiveCBAgainst(s, "*AutoCBPen*");
                Tell(f, "strGetAutoCBBehalfAlly", -1, r->GetName(), s->GetName());
            }
            // Outside the test above on purpose: the relationship suffers for each supporter,
            // including those that needed no new casus belli.
            f->AlterRelationship(s, SupportBackfire, true);
            const int32_t lost = s->GetVP() / 100;
            r->SetVP(r->GetVP() - lost);
            Tell(f, "strSupportBackfireOur", -1, s->GetName(), r->GetName(), s->GetName(), Num(lost));
            Tell(s, "strSupportBackfireThem", -1, f->GetName(), r->GetName(), Num(lost));
        } else if (f->HasTreatyAttribWith(r, "*Military*", true, 2) && free) {
            // Reached only by factions without the diplomatic support treaty, so one holding both
            // treaties is handled once. A military partner gets the casus belli without the
            // relationship change.
            f->GiveCBAgainst(s, "*AutoCBPen*");
            Tell(f, "strGetAutoCBBehalfAlly", -1, r->GetName(), s->GetName());
        }
    }
}

// Runs the steps in a fixed order. Implied objects come first because they may take the terms
// away; FindWar must precede the terms as it sets the war, the sides and the balance; the terms
// then spend that balance one after another. An early return leaves the changes already made in
// place.
static void Run(TEffectRun& run) {
    bool created = false;
    PrestigeAndImplied(run, created);
    if (!FindWar(run)) return;
    if (!Reparations(run) || !Demobilization(run)) return;
    Regions(run);
    Colonies(run);
    Liberation(run);
    // Score not spent on terms turns into goodwill: 40 with terms worth 30 adds 10, and so does
    // -40 with the same terms. It must follow the last term.
    if (run.Peace()) run.S->AlterRelationship(run.R, std::abs(run.Balance), true);
    // Comes after the peace steps, since the objects it removes can include the war they rely on.
    Removals(run);
    WarEffects(run);
    // WarEffects may have written to Params after the handover; an object that has passed its
    // terms on must end up with none.
    if (created) run.Object.Params.clear();
}

} // namespace UDiploEffects

void TDiploObject::ApplyGameEffects(TDiploObjectList* list) {
    // Effects may run only on the game-wide list, recognised by its lookup; for any other list the
    // call is logged and changes nothing.
    if (!list || !list->GetLookup()) {
        UProfiler::WriteLog({UDiploEffects::EffectsLabel, "Apply Game Effects should only be used by the GameSim List"},
                            2);
        return;
    }
    TGameSim* world = list->GetWorld();
    TDiplomacyDef* def = GetDef();
    TFaction* sender = GetSender();
    TFaction* receiver = GetReceiver();
    // A missing definition or faction ends the call without a log entry.
    if (!world || !def || !sender || !receiver) return;
    // Declared outside the guarded call so that the log callback can still read the last step
    // reached.
    std::string step = "Init";
    UProfiler::GuardedCall(
        UDiploEffects::EffectsLabel,
        [&] {
            // The braces fill the first seven members by position, so their order in TEffectRun
            // matters; the others keep their defaults.
            UDiploEffects::TEffectRun run{*this, *list, world, *def, sender, receiver, step};
            UDiploEffects::Run(run);
        },
        2, [&]() -> TLogValues { return {"DebugStep:", step}; });
}

// ---- Peace terms ---------------------------------------------------------------------------

bool TDiploObject::HasParam(const std::string& tag) const {
    // Ignores case and matches anywhere in the text. It tells only that the tag is there: a term
    // reduced to zeros still counts as present.
    return ZUProcUtils::UpperAsciiText(Params).find(ZUProcUtils::UpperAsciiText(tag)) != std::string::npos;
}

// Appends to the terms without replacing: after a second call for the same side both blocks are in
// the text, and GetReparations returns the values of the first. The other setters append in the
// same way.
void TDiploObject::SetReparations(bool ask, int32_t amount, int32_t turns) {
    Params += UDiploEffects::Block(ask ? "*AskReparations*" : "*GiveReparations*", {amount, turns});
}

// Gives the values without their direction; a caller that needs to know who pays has to test the
// tags with HasParam.
void TDiploObject::GetReparations(int32_t& amount, int32_t& turns) const {
    UDiploEffects::PairOf(UDiploEffects::TermValues(Params, "*AskReparations*", "*GiveReparations*"), amount, turns);
}

void TDiploObject::GetDemobilization(int32_t& first, int32_t& second) const {
    UDiploEffects::PairOf(UDiploEffects::TermValues(Params, "*AskToDemobilize*", "*SelfDemobilize*"), first, second);
}

// The regions are the keys of the list; its values are not stored.
void TDiploObject::SetClaims(bool ask, const TDoubleList& regions) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < regions.GetCount(); ++i)
        values.push_back(regions.Keys.GetValue(i));
    Params += UDiploEffects::Block(ask ? "*AskClaim*" : "*GiveClaim*", values);
}

void TDiploObject::GetClaims(TIntList& out) const {
    UDiploEffects::ToIntList(UDiploEffects::TermValues(Params, "*AskClaim*", "*GiveClaim*"), out);
}

// Stores area UIDs, which are later resolved through the colonial module's GetAreaByUID.
void TDiploObject::SetColonies(bool ask, const TList<TArea>& areas) {
    Params += UDiploEffects::Block(ask ? "*AskColony*" : "*GiveColony*", UDiploEffects::UIDsOf(areas));
}

void TDiploObject::GetColonies(TIntList& out) const {
    UDiploEffects::ToIntList(UDiploEffects::TermValues(Params, "*AskColony*", "*GiveColony*"), out);
}

// Stores the nations' faction UIDs; their home regions are looked up only when the terms are
// priced or applied.
void TDiploObject::SetFreeNations(bool ask, const TList<TFaction>& nations) {
    Params += UDiploEffects::Block(ask ? "*AskFreeNation*" : "*GiveFreeNation*", UDiploEffects::UIDsOf(nations));
}

void TDiploObject::GetFreeNations(TIntList& out) const {
    UDiploEffects::ToIntList(UDiploEffects::TermValues(Params, "*AskFreeNation*", "*GiveFreeNation*"), out);
}

void TDiploObject::GetProposalText(std::string& text) const {
    using UDiploEffects::Local;
    using UDiploEffects::Num;
    // The text is rebuilt from scratch out of the same getters that apply the terms. Since these
    // do not tell "Ask" from "Give", both forms read alike, with the loser as the subject of each
    // sentence.
    text.clear();
    const TFaction* loser = GetLoser();
    const std::string subject = loser ? loser->GetName() : std::string();
    // A single byte that closes each sentence, the last one included, so a reader splitting on it
    // gets an empty piece at the end.
    const std::string section = "\xA7";
    int32_t amount = 0, turns = 0, first = 0, second = 0;
    GetReparations(amount, turns);
    if (amount > 0) text += Local("strDiploProposalReparations", {subject, Num(amount), Num(turns)}) + section;
    GetDemobilization(first, second);
    if (first + second > 0)
        text += Local("strDiploProposalDemobilize", {subject, Num(first), Num(second)}) + section;
    TIntList items;
    GetClaims(items);
    for (int32_t i = 0; i < items.Count(); ++i)
        text += Local("strDiploProposalCedeRegion", {subject, UDiploEffects::RegionName(items.GetValue(i))}) + section;
    GetColonies(items);
    // Without an owning list there is no world to look names up in, and colonies and nations are
    // shown by their UIDs.
    const TGameSim* world = Owner ? Owner->GetWorld() : nullptr;
    const TColonialModule* module = world ? world->ColonialModule() : nullptr;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TColonialArea* area = module ? module->GetAreaByUID(items.GetValue(i)) : nullptr;
        text += Local("strDiploProposalColony", {subject, area ? area->Name : Num(items.GetValue(i))}) + section;
    }
    GetFreeNations(items);
    const TFactions* factions = world ? world->Factions() : nullptr;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TFaction* nation = factions ? factions->GetFactionByUID(items.GetValue(i), true) : nullptr;
        text += Local("strDiploProposalLiberateNation", {subject, nation ? nation->GetName() : Num(items.GetValue(i))}) +
                section;
    }
}

// Adds up the cost of all the terms and sets it against the score of the current war, changing
// nothing. Returns 0 when there is no war or it has no loser. Unlike the actual application it
// refuses no term, so it shows how far a proposal overshoots.
int32_t TDiploObject::GetPeaceBalance() const {
    TFaction* sender = GetSender();
    TFaction* receiver = GetReceiver();
    TDiploObject* war = sender && receiver ? sender->GetWarObject(receiver) : nullptr;
    if (!war) return 0;
    TFaction* loser = war->GetLoser();
    if (!loser) return 0;
    const bool uncapped = loser->OwnsAnyRegion();
    // Summed in 64 bits so that many costly terms cannot overflow on the way; only the result is
    // narrowed.
    int64_t cost = 0;
    int32_t amount = 0, turns = 0, first = 0, second = 0;
    GetReparations(amount, turns);
    cost += loser->CalcDegressiveSum(amount, turns);
    GetDemobilization(first, second);
    cost += loser->CalcDemobilizationCost(first, second);
    TIntList items;
    GetClaims(items);
    for (int32_t i = 0; i < items.Count(); ++i)
        cost += loser->GetRegionWarScoreWorth(items.GetValue(i), uncapped, false);
    const TGameSim* world = Owner ? Owner->GetWorld() : nullptr;
    GetFreeNations(items);
    for (int32_t i = 0; i < items.Count(); ++i) {
        TFaction* nation = world ? world->Factions()->GetFactionByUID(items.GetValue(i), true) : nullptr;
        // Priced by the first capital, as in Liberation; an unknown nation or one without a
        // capital adds nothing.
        if (nation && nation->Capitals.GetCount() > 0)
            cost += loser->GetRegionWarScoreWorth(nation->Capitals.Keys.GetValue(0), uncapped, false);
    }
    GetColonies(items);
    const TColonialModule* module = world ? world->ColonialModule() : nullptr;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TColonialArea* area = module ? module->GetAreaByUID(items.GetValue(i)) : nullptr;
        if (area && area->Area) cost += loser->SumRegionsWorth(*area->Area);
    }
    const int64_t v = war->Warscore;
    // The cost pulls the score towards zero and may carry it past: 100 with a cost of 30 gives 70,
    // -100 gives -70, and 20 gives -10. The sign is that of the war object's score, not of this
    // proposal.
    return int32_t(v >= 1 ? v - cost : v + cost);
}

// ---- Expelling a faction from another's regions ---------------------------------------------

void TDiplomacy::ExpelFromRegions(TFaction* leaving, TFaction* owner) {
    TRegionCmns* commons = GameSim ? GameSim->RegionCmns() : nullptr;
    // Missing factions, or one faction in both roles, make the call do nothing.
    if (!leaving || !owner || leaving == owner || !commons) return;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (int32_t uid = 0; uid < commons->Count(); ++uid) {
        TRegionCmn* common = commons->Get(uid);
        if (!common || common->Owner != owner) continue;
        // Regions where the leaving faction has no record need no clearing.
        TRegion* record = leaving->GetRegions().Find(uid);
        if (!record) continue;
        if (record->GetControl() > 0) {
            // Control passes to the owner but is capped at 100: 80 plus 35 gives 100. The leaving
            // faction drops to 0 in either case.
            if (TRegion* ownerRecord = owner->GetRegions().Fetch(uid, true))
                ownerRecord->SetControl(std::clamp(ownerRecord->GetControl() + record->GetControl(), 0, 100));
            record->SetControl(0);
        }
        if (record->HasStructures())
            commons->TransfertStruc(owner, uid, false, 0, leaving->UID, true, false);
        if (record->GetGroups().Count() > 0) {
            // Shelter is sought among the regions the leaving faction legitimately owns. One
            // destination per kind is found before any group moves, so all land groups of a region
            // go to the same place; fleets get one only from a coastal region.
            const TIntList& legit = leaving->GetLegitOwnedRgns();
            TRegion* land = record->HasLandGroup() ? record->FindNearestRegion(UGroup::LandKind, legit) : nullptr;
            TRegion* naval = record->HasFleet() && defs && defs->IsCoastal(uid)
                                 ? record->FindNearestRegion(UGroup::NavalKind, legit)
                                 : nullptr;
            // Backwards, because a group placed elsewhere leaves this list and shifts the entries
            // after it.
            for (int32_t g = record->GetGroups().Count() - 1; g >= 0; --g) {
                TGroup* group = record->GetGroups().Get(g);
                const int32_t kind = group->GetKind();
                if (kind == UGroup::LandKind && land) {
                    land->PlaceGroup(group, true);
                    leaving->GetGameEvents().MakeArmyDisplacedEvent(group->GetName(), uid);
                } else if (kind == UGroup::NavalKind && naval) {
                    naval->PlaceGroup(group, true);
                    leaving->GetGameEvents().MakeFleetDisplacedEvent(group->GetName(), uid);
                }
            }
        }
        // Whatever is still here found no destination and is destroyed. The event comes before
        // KillGroup because it needs the group's name.
        for (int32_t g = record->GetGroups().Count() - 1; g >= 0; --g) {
            TGroup* group = record->GetGroups().Get(g);
            leaving->GetGameEvents().MakeFleetDestroyedEvent(group->GetName(), uid);
            leaving->KillGroup(group, false);
        }
    }
}
