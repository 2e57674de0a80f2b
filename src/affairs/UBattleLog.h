// The battle log of a faction's battle summary: per round and side, one line
// per unit that fought, with its start and end strength, cohesion and
// experience, what it inflicted and suffered, its leader, its engagements
// and 32 combat flags summarising 32 combat counters. It travels inside the
// summary's text as one field:
//   "#BtlLog#" own element lines "#BtlLog#" opposing element lines
//   "#BtlLog#" own unit lines "#BtlLog#" opposing unit lines "#BtlLog#"
// each line followed by '|', a part without lines written "NULL".
//
// Battle logging is switched off (UBattleLog::BattleLogEnabled): nothing in
// the game turns it on; while off every operation does nothing and the
// summary writes "BL" in its place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TUnit;
class TFaction;

namespace UBattleLog {
extern bool BattleLogEnabled;
constexpr int32_t CounterCount = 32;
} // namespace UBattleLog

// An element line; only ever made by reading a log text.
struct TBattleLogSUInfo {
    std::string ElementName;
    int32_t InfoValue1 = 0, InfoValue2 = 0, InfoValue3 = 0, InfoValue4 = 0;
};

// A unit line of one round.
struct TBattleLogUnitInfo {
    int32_t UnitUID = -1;
    TUnit* Unit = nullptr;       // not written
    TFaction* Faction = nullptr; // not written
    int32_t Round = 0;
    std::string UnitName, StackName;
    std::string StackLeaderName = "NULL";
    int32_t UnitTypeUID = -1;
    int32_t StartHits = 0, StartCohesion = 0, StartExperience = 0;
    int32_t EndHits = 0, EndCohesion = 0, EndExperience = 0;
    int32_t HitsInflicted = 0, CohesionInflicted = 0, HitsSuffered = 0, CohesionSuffered = 0;
    int32_t LeaderModelUID = -1;
    int32_t LeaderStrategic = 0, LeaderOffensive = 0, LeaderDefensive = 0;
    uint32_t CbtFlags = 0; // flag n is bit n - 1
    int32_t Engagements = 0;
    // Combat counters 1 to 32 at index 0 to 31: the sum of their values and
    // how many values each received. Not written.
    std::array<double, UBattleLog::CounterCount> CbtCounters{};
    std::array<int32_t, UBattleLog::CounterCount> CbtCounts{};

    bool HasFlag(int32_t flag) const { return flag >= 1 && flag <= 32 && (CbtFlags >> (flag - 1)) & 1u; }
};

class TBattleLog {
public:
    using TUnitLines = std::vector<std::unique_ptr<TBattleLogUnitInfo>>;
    using TElementLines = std::vector<std::unique_ptr<TBattleLogSUInfo>>;

    TElementLines OwnElementLines, OppElementLines;
    TUnitLines OwnUnitLines, OppUnitLines;
    TUnitLines SpareLines; // stays empty

    void Clear();
    // A line for the unit and round on the side, made from the unit as it
    // is now (end values as the start ones); false when the side has one.
    bool AddUnit(TUnit* unit, int32_t round, bool own);
    bool HasUnit(const TUnit* unit, int32_t round, bool own) const;
    TBattleLogUnitInfo* FindUnitLine(const TUnit* unit, int32_t round, bool own) const;
    // The n-th line (from 0) of the side's lines of the round.
    TBattleLogUnitInfo* GetUnitLine(int32_t n, int32_t round, bool own) const;
    int32_t CountUnitLines(int32_t round, bool own) const;
    // Kind 1 to 3 set the end hits, cohesion and experience; 4 to 7 add to
    // hits and cohesion inflicted and suffered; 8 sets the value's bits in
    // the flags; 9 adds to the engagements; any other kind does nothing.
    TBattleLogUnitInfo* UpdateUnitValue(const TUnit* unit, int32_t round, int32_t value, int32_t kind, bool own);
    // Feeds counter index (1 to 32) the value; any other index is logged.
    TBattleLogUnitInfo* UpdateUnitCbtFlag(const TUnit* unit, int32_t round, double value, int32_t index, bool own);
    // The end values of the round's lines from their units (0 for a unit
    // its faction no longer holds), then their flags.
    void FinalizeRound(int32_t round);
    // Sets the flags the averages of the line's counters call for.
    static void CalcUnitFlags(TBattleLogUnitInfo& line);

    std::string Serialize() const;
    void UnSerialize(const std::string& text);

private:
    const TUnitLines& Side(bool own) const { return own ? OwnUnitLines : OppUnitLines; }
    TUnitLines& Side(bool own) { return own ? OwnUnitLines : OppUnitLines; }
};
