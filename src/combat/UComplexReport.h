// The air battle report: one air combat as one faction saw it, carried as a
// single line of text in that faction's air battle message and read back by
// the air battle window. The line is stored in saved games, so its layout is
// fixed: blocks parted by "#CoRe#", plane records parted by "#SU#", leader
// records by "#LDR#", combat lines by "#CBT#", fields by "|".
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSubUnit;

// One plane: model UID, name, experience level, hits, cohesion, leader rank
// and the UID of its faction's definition.
class TCRSUInfo : public TObject {
public:
    int32_t ModelUID = 0;
    std::string Name;
    int32_t ExperienceLevel = 0;
    int32_t Hits = 0;
    int32_t Cohesion = 0;
    int32_t LeaderRank = 0;
    int32_t FactionDefUID = 0;

    // The nine "|"-joined fields of the element, ending "PH1|PH2"; the
    // delimiters of the line are dropped from its name.
    static void SubUnitToText(TSubUnit& plane, std::string& text);
    // Fields 1 to 7 (runs of "|" count as one).
    void FromText(const std::string& text);
};

// One leader record: an integer, two texts, seven integers. No writer gives
// the fields a meaning; the reader keeps them.
class TCRLdrInfo : public TObject {
public:
    int32_t Value = 0;
    std::string Text1, Text2;
    std::array<int32_t, 7> Values{};

    void FromText(const std::string& text);
};

class TComplexReport : public TObject {
public:
    using TPlanes = std::vector<std::unique_ptr<TCRSUInfo>>;
    using TLeaders = std::vector<std::unique_ptr<TCRLdrInfo>>;
    static constexpr int32_t HeaderCount = 32, ExtraCount = 64, SectionCount = 32, ExtraTextCount = 64;
    // Section numbers (1-based, as the fields are numbered).
    enum Sections { OwnLeaderSection = 1, OppLeaderSection = 2, InitialOwnSection = 3, InitialOppSection = 4,
                    FinalOwnSection = 5, FinalOppSection = 6, NonAbortOwnSection = 7, NonAbortOppSection = 8,
                    CombatSection = 16 };

    // Index i holds value i + 1: header 1 region UID, 2 turn, 3 weather, 4 0;
    // extra 1 the rounds fought.
    std::array<int32_t, HeaderCount> HeaderValues{};
    std::array<int32_t, ExtraCount> ExtraValues{};
    std::array<std::string, SectionCount> SectionTexts;
    std::array<std::string, ExtraTextCount> ExtraTexts;
    TLeaders OwnLeaders, OppLeaders;
    TPlanes InitialOwn, InitialOpp, FinalOwn, FinalOpp, NonAbortOwn, NonAbortOpp;
    TMixedDoubleList CombatLines;

    void AddInitialPlane(TSubUnit& plane, bool own);
    void AddFinalPlane(TSubUnit& plane, bool own);
    void AddNonAbortedPlane(TSubUnit& plane, bool own);
    // Appends a plane record made by TCRSUInfo::SubUnitToText to the
    // section (1-based): the same record serves every report of a combat.
    void AddPlaneRecord(int32_t section, const std::string& record);
    // A record holding "NULL" anywhere is skipped; else the key is its first
    // "|" field and the text all after the first "|".
    void AddCombatLine(const std::string& text);
    // The report as one line; empty texts become "NULL" in the report first.
    void ToText(std::string& text);
    // Replaces the lists' content from a line ToText wrote. Reading stops at
    // a record its delimiter does not close.
    void FromText(const std::string& text);

private:
    void AddPlane(int32_t section, TSubUnit& plane);
};
