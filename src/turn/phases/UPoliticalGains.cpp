// Three phases that hand the factions their periodic political resources:
// the engagement points of the turn, the yearly diplomats and the casus
// belli against the holders of claimed land or hostile neighbours.
#include "turn/UHost.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UProgressFrame.h"
#include "world/URegionCommon.h"

#include <string>

namespace UPoliticalGains {

constexpr int32_t DiplomatsPeriod = 12;   // turn periods between two diplomat gains
constexpr int32_t CasusBelliPeriod = 6;   // turn periods between two checks of a non-major
constexpr int32_t TensionThreshold = -25; // relationship at or below which tension may give a casus belli
constexpr int32_t CasusBelliMessageKind = 7;
const std::string AutoCB = "*AutoCB*";

bool OwnsLand(const TFaction& faction) { return !faction.IsTribal() && faction.OwnsAnyRegion(); }

// Casus belli of F against the owner of every region of the list other
// than 0 and the skipped ones; claimed land also leaves out the owner's
// own de jure and national regions.
void LandCasusBelli(TFaction& f, TRegionCmns& commons, const TIntList& regions, const TIntList* skip1,
                    const TIntList* skip2, bool claimed) {
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t uid = regions.GetValue(i);
        if (uid == 0) continue;
        if ((skip1 && skip1->Contains(uid, false)) || (skip2 && skip2->Contains(uid, false))) continue;
        TRegionCmn* common = commons.Fetch(uid);
        TFaction* owner = common ? common->Owner : nullptr;
        if (!owner || owner == &f || !OwnsLand(*owner) || f.HasCBAgainst(owner)) continue;
        if (claimed && (owner->GetDeJureRgns().Contains(uid, false) || owner->GetNationalRgns().Contains(uid, false)))
            continue;
        if (f.GiveCBAgainst(owner, AutoCB))
            f.GetGameEvents().BroadcastTextEvent("strBroadCastGetAutoCB", uid, CasusBelliMessageKind, f.GetName(),
                                                 owner->GetName(), common->Name, "");
    }
}

// A rare casus belli against a faction that dislikes F; majors look at
// every non-tribal faction, the others at the landed non-majors.
void TensionCasusBelli(TFaction& f, TFactions& factions) {
    const bool major = f.GetKind() == 0;
    for (int32_t j = 0; j < factions.Count(); ++j) {
        TFaction* g = factions.Get(j);
        if (g == &f || g->IsTribal()) continue;
        if (!major && (g->GetKind() == 0 || !g->OwnsAnyRegion())) continue;
        if (UGlobProc::Dice(100) != 1) continue;
        if (g->GetRelationship(&f, false) > TensionThreshold || f.HasCBAgainst(g) || f.IsAtWarWith(g)) continue;
        if (f.GiveCBAgainst(g, AutoCB))
            f.GetGameEvents().BroadcastTextEvent("strBroadcastGetAutoCBTension", -1, CasusBelliMessageKind,
                                                 f.GetName(), g->GetName(), "", "");
    }
}

void GiveFactionCasusBelli(TFaction& f, TFactions& factions, TRegionCmns& commons, bool periodTurn) {
    if (f.IsTribal() || !f.OwnsAnyRegion()) return;
    const int32_t kind = f.GetKind();
    if (kind != 0 && !periodTurn) return;
    TIntList& deJure = f.GetDeJureRgns();
    TIntList& national = f.GetNationalRgns();
    LandCasusBelli(f, commons, deJure, nullptr, nullptr, false);
    LandCasusBelli(f, commons, national, &deJure, nullptr, false);
    LandCasusBelli(f, commons, f.GetClaimedRgns(), &deJure, &national, true);
    if (kind == 0 || kind == 1 || kind == 2) TensionCasusBelli(f, factions);
}

} // namespace UPoliticalGains

using namespace UPoliticalGains;

bool THost::CheckEngagementPtsGain() {
    Log({"Starting CheckEngagementPtsGain"});
    const bool done = UProfiler::GuardedCall("THost.CheckEngagementPtsGain", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& faction = *factions.Get(i);
            if (!faction.IsHumanOrMajor()) continue;
            const int32_t gain = faction.CalcEngagementPts();
            if (gain != 0) faction.SetEP(faction.GetEP() + gain);
        }
    }, 2, []() -> TLogValues { return {"Starting EngagementPtsMonthlyAccrual"}; });
    Log({"Ending CheckEngagementPtsGain"});
    return done;
}

bool THost::MakeDiplomatsGain() {
    if (USettings::rulDiplomacyMode <= 1 ||
        ULocalize::GetTurnPeriodIndex(GameSim->CurrentTurn) % DiplomatsPeriod != 0)
        return true;
    int32_t progress = 0;
    return UManpowerPhases::ProgressFrame(*this, "MakeDiplomatsGain", false, progress, [this, &progress] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t i = 0; i < factions.Count(); ++i) {
            progress = i;
            TFaction& faction = *factions.Get(i);
            const int32_t gain = faction.CalcDiplomatsGain();
            if (gain != 0) faction.SetDiplomats(faction.GetDiplomats() + gain);
        }
    });
}

bool THost::GiveCasusBelli() {
    if (USettings::rulDiplomacyMode <= 1) return true;
    int32_t progress = 0;
    return UManpowerPhases::ProgressFrame(*this, "GiveCasusBelli", true, progress, [this, &progress] {
        TFactions& factions = *GameSim->Factions();
        TRegionCmns& commons = *GameSim->RegionCmns();
        const bool periodTurn = ULocalize::GetTurnPeriodIndex(GameSim->CurrentTurn) % CasusBelliPeriod == 0;
        for (int32_t i = 0; i < factions.Count(); ++i) {
            progress = i;
            GiveFactionCasusBelli(*factions.Get(i), factions, commons, periodTurn);
        }
    });
}
