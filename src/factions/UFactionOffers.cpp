// Diplomatic offers of a faction: the options it may offer another faction
// this turn (with the reason each other option is skipped), its proposals,
// and the grievance it names when it refuses another's proposal.
#include "factions/UFaction.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "ai/UAIFactionGuide.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "turn/UGameSim.h"

#include <cstdlib>

namespace UFactionOffers {

// The list holds an object of the option from the sender to the receiver.
static bool Holds(const TDiploObjectList* list, int32_t defUID, int32_t senderUID, int32_t receiverUID) {
    // A null list counts as holding nothing, so the callers pass proposal and request lists
    // without checking them first.
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        const TDiploObject* object = list->Get(i);
        if (object->DefUID == defUID && object->SenderUID == senderUID && object->ReceiverUID == receiverUID)
            return true;
    }
    return false;
}

// Some object's option holds the attribute at the level.
static bool AnyHolds(const TDiploObjectRefs& objects, const std::string& tag, int32_t level) {
    // Attribute and level are looked up as one text: the tag "*Military*" at level 1 is asked for
    // as "*Military* 1".
    const std::string item = tag + " " + std::to_string(level);
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const TDiplomacyDef* def = objects.Get(i)->FindDef();
        // An object whose option cannot be found is passed over and does not end the search.
        if (def && def->HasAttrib(item)) return true;
    }
    return false;
}

// Each must-have may be met by a different object, while a single object with a must-not-have is
// enough to fail the option. An option that lists neither passes, even when nothing stands between
// the two factions.
static bool MustHaveAttribsMet(const TDiplomacyDef& def, const TDiploObjectRefs& between) {
    std::string tag;
    for (int32_t i = 0; i < def.GetMustHaveCount(); ++i) {
        def.GetMustHaveAttrib(i, tag);
        if (!AnyHolds(between, tag, def.GetMustHaveLevel(i))) return false;
    }
    for (int32_t i = 0; i < def.GetMustNotHaveCount(); ++i) {
        def.GetMustNotHaveAttrib(i, tag);
        if (AnyHolds(between, tag, def.GetMustNotHaveLevel(i))) return false;
    }
    return true;
}

} // namespace UFactionOffers

// Walks every option definition and lets the first failed test name the reason for skipping it; an
// option left without a reason goes into the list. The list receives pointers to the world's own
// definitions, not copies.
void TFaction::GetAvailableDiploObjects(TFaction* receiver, int32_t kind, std::vector<TDiplomacyDef*>* out) {
    // This early return leaves the caller's list as it was; it is cleared only once the guarded
    // part runs.
    if (!receiver || !out) {
        UProfiler::WriteLog({"TFaction.GetAvailableDiploObjects", "Invalid parameter."}, 3);
        return;
    }
    // Declared outside the guarded call and captured by reference, so the log values built by the
    // last lambda show how far the work got: 1 while fetching what stands between the two, 2 while
    // reading the ruler, 3 inside the option loop.
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TFaction.GetAvailableDiploObjects",
        [&] {
            using UFactionOffers::Holds;
            const TGameSim* world = GetWorld();
            const TDiplomacyDefList* defs = world ? world->DiplomacyDefs() : nullptr;
            const TDiploObjectList* list = world ? world->DiploObjects() : nullptr;
            step = 1;
            const TDiploObject* war = GetWarObject(receiver);
            TDiploObjectRefs between;
            if (list) list->FetchDiploObjectsBiDir(this, receiver, between, true);
            out->clear();
            step = 2;
            const int32_t imperialism = GetRulerImperialism();
            const int32_t diplomacy = GetRulerDiplomacy();
            const int32_t administration = GetRulerAdministration();
            // The score is 0 without a war, but both bounds are tested only when there is one, so
            // an option with a minimum of 20 is not barred in peace.
            const int32_t warscore = war ? war->GetWarscore(this) : 0;
            for (int32_t d = 0; defs && d < defs->Count(); ++d) {
                step = 3;
                TDiplomacyDef* def = defs->Item(d);
                // Kind 3 is never offered and kind 2 is offered whatever kind was asked for. A
                // call for kind 1 therefore goes on with kinds 1 and 2 only.
                if (def->Kind == 3 || (def->Kind != 2 && def->Kind != kind)) continue;
                bool inEffect = false;
                for (int32_t i = 0; i < between.Count() && !inEffect; ++i) {
                    const TDiploObject* object = between.Get(i);
                    // An object we sent always blocks the option. One sent by the receiver blocks
                    // it only when the option is not Bidirectional; with that flag each side may
                    // have its own in effect at the same time. Options dropped here leave no line
                    // in the log.
                    inEffect = object->DefUID == def->UID &&
                               (object->SenderUID == UID || (object->ReceiverUID == UID && !def->Bidirectional));
                }
                if (inEffect) continue;
                const char* reason = nullptr;
                // The order of the tests decides only which reason is logged, since one failure is
                // enough. A proposal made through NewProposal is found here, so asking again for
                // the same receiver no longer returns that option.
                if (Holds(DiploProposals.get(), def->UID, UID, receiver->UID))
                    reason = "Skipped: Already sent this turn.";
                else if (Holds(receiver->DiploRequests.get(), def->UID, UID, receiver->UID))
                    reason = "Skipped: Already sent last turn - waiting for reply.";
                else if (!def->Bidirectional && Holds(DiploRequests.get(), def->UID, receiver->UID, UID))
                    reason = "Skipped: Already in our list of reply-to-do this turn and one allowed per couple of "
                             "faction.";
                else if (imperialism < def->MinImperialism)
                    reason = "Skipped: Imperialism of faction ruler too low.";
                else if (diplomacy < def->MinDiplomacy)
                    reason = "Skipped: Diplomacy of faction ruler too low.";
                else if (administration < def->MinAdministration)
                    reason = "Skipped: Administration of faction ruler too low.";
                else if (war && warscore < def->MinWarscore)
                    reason = "Skipped: Warscore of current war too low (and there is a war).";
                else if (war && warscore > def->MaxWarscore)
                    reason = "Skipped: Warscore of current war too high (and there is a war).";
                else if (!UFactionOffers::MustHaveAttribsMet(*def, between))
                    reason = "Skipped: MustHaveAttribs";
                else if (def->HasAttrib("*DOW*") && !receiver->IsTribal() && !HasCBAgainst(receiver))
                    reason = "Skipped: Has DOW attribute and lacks CB";
                if (!reason) {
                    out->push_back(def);
                    reason = "*** Adding DI ***";
                }
                // Written for added and skipped options alike, so the log explains each option
                // that got past the kind and in-effect tests.
                TDiplomacy::Log({"GetAvailableDiploObjects:", "Sender:", GetName(), "Receiver:", receiver->GetName(),
                                 "DD:", def->UID, def->Name, reason},
                                0, false);
            }
        },
        2, [&]() -> TLogValues { return {"DebugStep", step}; });
}

// Builds the record from its initial values and then sets the parties, the option and the new
// state. Without a receiver the proposal carries receiver UID -1.
TDiploObject* TFaction::NewProposal(const TFaction* receiver, int32_t defUID) {
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = UID;
    struc.ReceiverUID = receiver ? receiver->UID : -1;
    struc.DefUID = defUID;
    struc.State = TDiploObject::StateNew;
    return AddProposalFromStruc(struc);
}

TDiploObject* TFaction::AddProposalFromStruc(const TDiploObjectStruc& struc) {
    TDiploObject* object = DiploProposals->AddFromStruc(struc);
    // The name is taken from the option definition; when none is found, the name stays as
    // AddFromStruc left it.
    if (const TDiplomacyDef* def = object->FindDef()) object->Name = def->Name;
    return object;
}

// Gathers this turn's proposals first, then the objects from us that sit in the other factions'
// request lists. The pointers still belong to those lists, so the result must not be kept once
// they change.
int32_t TFaction::GetSentObjects(std::vector<TDiploObject*>& out) const {
    out.clear();
    for (int32_t i = 0; i < DiploProposals->GetCount(); ++i)
        out.push_back(DiploProposals->Get(i));
    const TGameSim* world = GetWorld();
    const TFactions* factions = world ? world->Factions() : nullptr;
    for (int32_t f = 0; factions && f < factions->Count(); ++f) {
        const TFaction* other = factions->Get(f);
        // Our own request list is left out, as are factions without one.
        if (other == this || !other->DiploRequests) continue;
        for (int32_t i = 0; i < other->DiploRequests->GetCount(); ++i)
            if (other->DiploRequests->Get(i)->SenderUID == UID) out.push_back(other->DiploRequests->Get(i));
    }
    return int32_t(out.size());
}

// Each pair is a matter's code and its weight. A code can occur twice: 2 comes from both power and
// tariffs, 5 from both the AI guide and imperialism.
void TFaction::GetContentiousMatters(TFaction* other, std::vector<std::pair<int32_t, int32_t>>& out) {
    out.clear();
    if (!other) return;
    const int32_t r = GetRelationship(other, false);
    if (r <= RelHostileLevel) out.emplace_back(1, std::abs(r));
    // Our side is counted with twice the factors of theirs, so the test below holds only when they
    // have more than double our power. Totals of 100 and 40 give us 220; totals of 200 and 100
    // give them 225, which is enough.
    const double ownPower = 2.0 * PowerTotals[0] + PowerTotals[1] / 2.0;
    const double theirPower = other->PowerTotals[0] + other->PowerTotals[1] / 4.0;
    if (ownPower < theirPower && !HasTreatyAttribWith(other, "*Military*", true, 1) && r < 50) {
        TList<TFaction> neighbours;
        GetNeighbourFactions(neighbours, false);
        // The same imbalance weighs 300 from a neighbour; from farther away it must also pass a
        // steeper test and then weighs 100.
        if (neighbours.IndexOf(other) >= 0)
            out.emplace_back(3, 300);
        else if (3.0 * PowerTotals[0] + PowerTotals[1] / 2.0 < theirPower)
            out.emplace_back(2, 100);
    }
    const int32_t tariff = other->GetMinistryAlloc3();
    if (GetTariffTaxMax() / 3 < tariff) out.emplace_back(2, 2 * tariff);
    // Without an AI guide the value is 100, which raises no matter; a value of 70 gives a weight
    // of 30.
    const int32_t guide = AIGuide ? AIGuide->GetFactionValue(other->GetFactionTag()) : 100;
    if (guide < 100) out.emplace_back(5, 100 - guide);
    const int32_t imperialism = other->GetRulerImperialism();
    // The weight starts at 10 for an imperialism of 5 and grows by 10 a level.
    if (imperialism > 4) out.emplace_back(5, imperialism * 10 - 40);
    TList<TDiploObject> treaties;
    GetTreatyAttribWith(treaties, "*Military*", 1);
    for (int32_t i = 0; i < treaties.Count(); ++i) {
        const TFaction* ally = treaties.Get(i)->GetOtherSide(this);
        const int32_t rel = ally ? ally->GetRelationship(other, false) : 100;
        if (rel < RelAllyLevel) out.emplace_back(8, std::abs(rel) + 50);
    }
    GetTreatyAttribWith(treaties, "*DipSupport*", 1);
    for (int32_t i = 0; i < treaties.Count(); ++i) {
        const TFaction* supporter = treaties.Get(i)->GetOtherSide(this);
        const int32_t rel = supporter ? supporter->GetRelationship(other, false) : 0;
        // Here a missing other side counts as 0 and adds nothing, while a relationship of -40
        // gives a weight of 65.
        if (rel < 0) out.emplace_back(7, std::abs(rel) + 25);
    }
    const int32_t ownGov = GetAttributes().GetAttribute(30), theirGov = other->GetAttributes().GetAttribute(30);
    auto autocratic = [](int32_t level) { return level == 0 || level == 1; };
    auto liberal = [](int32_t level) { return level == 2 || level == 3; };
    // Only an opposition between levels 0 to 1 and levels 2 to 3 counts; any other level belongs
    // to neither camp and raises nothing.
    if ((autocratic(ownGov) && liberal(theirGov)) || (liberal(ownGov) && autocratic(theirGov))) out.emplace_back(9, 100);
    // Widened to 64 bits so that tripling cannot overflow. With 30 points on our side, 91 on
    // theirs raises the matter and 90 does not.
    if (3 * int64_t(GetVP()) < other->GetVP()) out.emplace_back(10, 100);
}

// Returns 0 when there is no grievance, which cannot be mistaken for a matter because the codes
// start at 1.
int32_t TFaction::PickContentiousMatter(TFaction* other) {
    std::vector<std::pair<int32_t, int32_t>> matters;
    GetContentiousMatters(other, matters);
    if (matters.empty()) return 0;
    TRandomBag bag;
    for (const auto& [code, weight] : matters)
        bag.Add(code, weight, true);
    return bag.Count() > 0 ? bag.Draw(false, false) : 0;
}
