// Splitting a stack into a new stack of its faction in the same region: a
// detachment of line, artillery and supply units drawn at random under
// limits, with leaders sent along to command it; the land units of a fleet
// put ashore; the fleet parted from the land units it carries.
#include "forces/UGroup.h"

#include "core/URandomBag.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int32_t NoPowerLimit = 9999;
constexpr int32_t ArtillerySubType = 4;
constexpr int32_t LeaderRounds = 6;
using UGroup::OrderAssault;

bool Holds(const std::vector<int32_t>& set, int32_t value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

void Drop(std::vector<int32_t>& set, int32_t value) {
    set.erase(std::remove(set.begin(), set.end(), value), set.end());
}

// The unit's strength percentage, or the lower of it and its cohesion
// percentage when the record asks for both.
int32_t Condition(const TUnit& unit, const TSplitStruc& split) {
    int32_t condition = unit.GetHitsPercent(split.FullStrengthBase != 0);
    if (split.CohesionInCondition != 0) condition = std::min(condition, unit.GetCohesionPercent());
    return condition;
}

bool IsLand(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) && defs->IsLandRegion(region);
}

std::string RegionName(TGroup& group) {
    const TRegion* record = group.pStartRegion();
    return record ? record->GetName() : std::string();
}

// The split in progress: the stack being split, the one it gives units to
// (made at the first unit that goes) and the record's limits.
class TSplitter {
public:
    TSplitter(TGroup& source, TSplitStruc& split) : FSource(source), FSplit(split) {}

    TGroup* Result() const { return FTarget; }

    // The UIDs of the units that pass the test, each of weight 1.
    void Collect(TRandomBag& bag, const std::function<bool(TUnit&)>& test) {
        bag.Clear();
        for (int32_t u = 0; u < FSource.Count(); ++u) {
            TUnit* unit = FSource.GetUnit(u);
            if (test(*unit)) bag.Add(unit->UID, 1, false);
        }
    }

    // While the counted class keeps more than `keep` units and the stack at
    // least two, up to `toMove` drawn units move. False after a drawn unit
    // was missing (logged with the phase's texts).
    bool Draw(TRandomBag& bag, const std::function<int32_t()>& count, int32_t& toMove, int32_t keep,
              const char* message, const char* type) {
        while (bag.Count() > 0 && FSource.Count() >= 2 && toMove > 0 && count() > keep) {
            --toMove;
            TUnit* unit = FSource.GetUnitByUID(bag.Draw(true, false), true);
            if (!unit) {
                UProfiler::WriteLog({"TGroup.Split", message, FSource.GetName(), type}, 2);
                return false;
            }
            Move(unit);
        }
        return true;
    }

    // Moves the unit into the new stack, made first when needed; nothing
    // happens when the faction cannot make it.
    bool Move(TUnit* unit) {
        if (!unit) return false;
        if (!FTarget) {
            TFaction* faction = FSource.GetFaction();
            if (!faction) return false;
            FTarget = faction->CreateGroup(FSource.StartSubSpace, -2, "_genName", 0, FSource.EntrenchLevel,
                                           FSource.InCity == 1, FSource.Posture);
            if (!FTarget) return false;
        }
        return FTarget->AddUnit(unit, 4);
    }

    // Leaders go along while the new stack is short of command points and
    // this one can spare them.
    void MoveLeaders() {
        const int32_t r1 = USettings::ldrCommandMaximaRank1;
        const int32_t r2 = USettings::ldrCommandMaximaRank2;
        const int32_t r3 = USettings::ldrCommandMaximaRank3;
        const auto kept = [&] { return FSource.GetCommandSurplus(); };
        const auto given = [&] { return FTarget->GetCommandSurplus(); };
        const auto room = [&] { return FSource.Count() >= 2; };
        const bool troops = FSplit.LeadersWithTroops != 0;
        const auto byRank = [&](int32_t rank) {
            return Move(FSource.PickRandomLeader(rank, false, false, troops, FTarget->GetKind(), true));
        };

        if (room() && kept() >= r2 && given() < 0) {
            // The shortfall decides the leader; headquarters may go as well.
            TUnit* unit =
                FSource.PickRandomLeaderByCommand(-given(), false, false, troops, FTarget->GetKind(), false);
            if (unit && unit->GetLeader() && unit->GetLeader()->GetCommand() <= kept()) Move(unit);
        }
        if (room() && given() >= -r2 && given() <= -r1 - 1 && kept() >= r2) byRank(2);
        if (room() && given() >= -r1 && given() <= -1 && kept() >= r1) byRank(1);
        for (int32_t round = 0; round < LeaderRounds; ++round) {
            if (room() && kept() >= r1 && given() < 0) byRank(1);
            if (room() && kept() >= r3 && given() < 0) byRank(3);
            if (room() && kept() >= r2 && given() < 0) byRank(2);
        }
        if (room() && kept() >= r1 && !FTarget->GetLeader() && FTarget->GetCommandCost() == 0) {
            bool moved = false;
            if (kept() >= r2) moved = byRank(2);
            if (!moved && room() && kept() >= r1) moved = byRank(1);
            if (!moved && room() && kept() >= r3)
                Move(FSource.PickRandomLeaderByCommand(r3, false, false, troops, FTarget->GetKind(), true));
        }
    }

private:
    TGroup& FSource;
    TSplitStruc& FSplit;
    TGroup* FTarget = nullptr;
};

} // namespace

void UGroup::InitSplitStruc(TSplitStruc& rec) { rec = TSplitStruc(); }

TGroup* TGroup::Split(TSplitStruc split) {
    if (Count() < 2) return nullptr;
    if (!USettings::rulCohesion) split.CohesionInCondition = 0;
    TSplitter splitter(*this, split);

    std::vector<int32_t> lineSet = split.OnlySubType1 != 0   ? std::vector<int32_t>{1}
                                   : split.OnlySubType2 != 0 ? std::vector<int32_t>{2}
                                                             : std::vector<int32_t>{0, 1, 2, 3};
    if (!Holds(lineSet, 0) && split.SubType0Allowance > 0) lineSet.push_back(0);
    const bool heldSubType0 = Holds(lineSet, 0);

    // Line and artillery units pass the power and condition limits.
    const auto fits = [&](TUnit& unit, const std::vector<int32_t>& set, int32_t keep) {
        if (split.PowerLimit < NoPowerLimit && unit.CalcPower() > split.PowerLimit) return false;
        if (!Holds(set, unit.GetCachedSubType()) || unit.IsLoneLeader()) return false;
        if (CountUnitsOfClasses(set, false) <= keep) return false;
        return Condition(unit, split) <= split.ConditionLimit;
    };

    TRandomBag bag;
    if (split.LineToMove > 0) {
        // Past its allowance no further sub-type 0 unit joins the bag.
        splitter.Collect(bag, [&](TUnit& unit) {
            if (!fits(unit, lineSet, split.LineToKeep)) return false;
            if (unit.GetCachedSubType() == 0 && split.SubType0Allowance > 0 && --split.SubType0Allowance == 0)
                Drop(lineSet, 0);
            return true;
        });
        if (heldSubType0 && !Holds(lineSet, 0)) lineSet.push_back(0);
        const auto countLine = [&] { return CountUnitsOfClasses(lineSet, false); };
        if (!splitter.Draw(bag, countLine, split.LineToMove, split.LineToKeep,
                           "Erroneous logic while picking line units, for group", "Line type"))
            return splitter.Result();
    }
    if (Count() == 0) return splitter.Result();

    const std::vector<int32_t> artillery{ArtillerySubType};
    splitter.Collect(bag, [&](TUnit& unit) { return fits(unit, artillery, split.ArtilleryToKeep); });
    const auto countArtillery = [&] { return CountUnitsOfClasses(artillery, false); };
    if (!splitter.Draw(bag, countArtillery, split.ArtilleryToMove, split.ArtilleryToKeep,
                       "Erroneous logic while picking units, for group", "artilley type"))
        return splitter.Result();
    if (Count() == 0) return splitter.Result();

    // Supply units go whatever their power and condition.
    splitter.Collect(bag, [&](TUnit& unit) {
        return unit.IsSupplyUnit() && split.SupplyToMove > 0 && CountSupplyUnits() > split.SupplyToKeep;
    });
    const auto countSupply = [&] { return CountSupplyUnits(); };
    if (!splitter.Draw(bag, countSupply, split.SupplyToMove, split.SupplyToKeep,
                       "Erroneous logic while picking units, for group", "suply type"))
        return splitter.Result();
    if (Count() == 0) return splitter.Result();

    if (split.MoveLeaders != 0 && splitter.Result()) splitter.MoveLeaders();
    return splitter.Result();
}

TGroup* TGroup::SplitLandFromNav(int32_t channel) {
    TGroup* landed = nullptr;
    if (!HasUnitOfKind(2, true)) return nullptr;
    UProfiler::GuardedCall("TGroup.SplitLandFromNav", [&] {
        TFaction* faction = GetFaction();
        if (!faction) return;
        for (int32_t u = Count() - 1; u >= 0; --u) {
            TUnit* unit = GetUnit(u);
            if (unit->GetKind() != 0) continue;
            if (const TSubUnit* leader = unit->GetLeader()) {
                if (!leader->IsLandLeader()) continue;
                if (leader->IsNavalLeader() && landed && landed->GetLeader()) continue;
            }
            if (!landed) {
                landed = faction->CreateGroup(StartSubSpace, -2, "_genName", 0, EntrenchLevel, InCity == 1, Posture);
                if (!landed) return;
                const TRegion* record = pStartRegion();
                if (record && record->GetCityScape()) {
                    landed->SetInCity(1);
                    landed->SetPosture(UGroup::Defensive);
                } else {
                    landed->SetPosture(Posture);
                    if (HasSpecOrder(OrderAssault)) landed->SetSpecOrder(OrderAssault, true, false);
                    landed->SetROE(ROE);
                }
                if (!IsLand(StartSubSpace)) {
                    landed->SetEntrenchLevel(0);
                    landed->SetInCity(0);
                }
                UProfiler::WriteLog({"Disembark:", landed->GetName(), "created in region", RegionName(*this)}, 0,
                                    true, false, channel);
            }
            landed->AddUnit(unit, 4);
        }
        if (landed) {
            CalcName();
            landed->CalcName();
        }
    });
    return landed;
}

TGroup* TGroup::SplitNavFromLand(int32_t channel) {
    TGroup* fleet = nullptr;
    if (!HasUnitOfKind(2, true) || !HasUnitOfKind(0, true)) return nullptr;
    UProfiler::GuardedCall("TGroup.SplitNavFromLand", [&] {
        TFaction* faction = GetFaction();
        if (!faction) return;
        for (int32_t u = Count() - 1; u >= 0; --u) {
            TUnit* unit = GetUnit(u);
            if (unit->GetKind() != 2) continue;
            if (!fleet) {
                fleet = faction->CreateGroup(StartSubSpace, -2, "_genName", 2, 0, false, Posture);
                if (!fleet) return;
                UProfiler::WriteLog({"SplitNavFromLand:", fleet->GetName(), "created in region", RegionName(*this)},
                                    0, true, false, channel);
            }
            fleet->AddUnit(unit, 4);
        }
        if (fleet) {
            fleet->CalcName();
            CalcName();
        }
    });
    return fleet;
}
