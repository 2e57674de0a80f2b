// The AI faction guide: the per-faction store of what tunes or remembers the
// computer opponent's play between turns (tuning integers of the land region
// valuation and of the land resupply check, spending weights, coefficients by
// theater and region, diplomatic biases, landing operations, the agents), and
// its one-line "#Aifg#" record.
//
// The record: "#Aifg#", then nine fields each followed by "#Aifg#": the
// landing operations, the theater aggressiveness, the local interest, the
// land and naval build weights ("land|naval"), the theater prevalence, "|"
// and the 42 tuning integers each followed by "|" (record order), the
// relation biases, the item biases and the agents' text. Empty lists are
// written "NULL".
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TFaction;
class TGameSim;
class TRegion;

// The landing operations: three lists of the faction's region records
// (owned by the faction), each sorted by region UID.
//
// Text: the operations value, "&", then each list as its region UIDs each
// followed by "|" ("NULL" when empty) and "&".
class TAILandingOps : public TObject {
public:
    explicit TAILandingOps(TFaction* faction);

    TFaction* Faction;
    TGameSim* GameSim;
    int32_t OpsValue = 0;
    TList<TRegion> PlannedLandings;
    TList<TRegion> OtherLandings;
    TList<TRegion> SpareLandings;

    // The three lists emptied, OpsValue 0.
    void Clear();
    std::string Serialize() const;
    // Clear, then, for a text of exactly four "&" fields, the value and the
    // records of the valid region UIDs of each list (created when the
    // faction has none yet); other entries are dropped.
    void UnSerialize(const std::string& text);
};

class TAIFactionGuide : public TObject {
public:
    // No faction is logged as critical; the guide is made all the same.
    explicit TAIFactionGuide(TFaction* faction);

    TFaction* Faction;
    TGameSim* GameSim;
    TMixedDoubleList DiploRelBias;  // bias in percent with the other faction's tag
    TMixedDoubleList DiploItemBias; // bias with the faction's tag, a blank and the item name
    // The relation bias kept for the faction tag (case ignored); 100 when
    // none.
    int32_t GetFactionValue(const std::string& tag) const;
    int32_t LandPower = 0;
    int32_t LandWeight = 0;
    int32_t NavPower = 0;
    int32_t NavTransport = 0;
    int32_t LandThreat = 0;
    int32_t NavThreat = 0;
    std::unique_ptr<TAILandingOps> LandingOps;
    TDoubleList TheaterAggro;  // theater UID to aggressiveness percentage
    TDoubleList LocalInterest; // region UID to interest percentage
    int32_t LandBuild = 50;    // weight in percent of land military spending
    int32_t NavBuild = 50;     // weight in percent of naval military spending
    TDoubleList TheaterPrev;   // theater UID to prevalence percentage
    // The agents' own text as last read; empty for a faction without agents.
    std::string AgentsText;

    // Tuning of the land region valuation and of the land resupply check.
    int32_t aiLRV_RegionBaseVal = 1, aiLRV_OwnStrucVal = 10, aiLRV_OppStrucVal = 6, aiLRV_MaxLevel = 10,
            aiLRV_FortValCoef = 300, aiLRV_HarborValCoef = 100, aiLRV_DepotValCoef = 300, aiLRV_OwnPopVal = 5,
            aiLRV_OppPopVal = 3, aiLRV_TrackVal = 6, aiLRV_RoadVal = 11, aiLRV_MRoadVal = 16,
            aiLRV_RailVal = 16, aiLRV_DestRailVal = 11;
    int32_t aiLRV_VPValue = 75, aiLRV_ValSupply = 2, aiLRV_Conscript = 4, aiLRV_Money = 5, aiLRV_WSU = 8,
            aiLRV_ObjValue = 150, aiLRV_VPTurnBonusStart = 10, aiLRV_VPEndBonus = 25, aiLRV_ControlVal = 2,
            aiLRV_HighControl = 5, aiLRV_FullControl = 5, aiLRV_AdjBonusVal = 2, aiLRV_OppControlPerc = 125,
            aiLRV_NoAdjPerc = 66;
    int32_t aiLRV_PrevalMaxReducPerc = 50, aiCLR_LocalDistance = 3, aiCLR_StdDistance = 5,
            aiCLR_AutonomyStd = 150, aiCLR_AutonomyHarsh = 100, aiCLR_AutonomyVHarsh = 250,
            aiCLR_AutonomyNoGrowth = 75, aiCLR_AutonomyNoSupply = 100, aiCLR_AutonomyNoCloseGoal = 75,
            aiCLR_BigCity = 7, aiCLR_BigGroup = 8, aiCLR_SupplyPerc = 90, aiCLR_LoyMCPerc = 60,
            aiCLR_WinterQuarters = 1;

    // The "#Aifg#" record.
    std::string Serialize();
    // Reads a record: the landing operations and the two first lists always;
    // the fields from the build weights on only when not empty or "NULL".
    // A missing or non-numeric tuning integer reads 0.
    void UnSerialize(const std::string& text);

private:
    // The 42 tuning integers in record order.
    std::array<int32_t*, 42> TuningFields();
};
