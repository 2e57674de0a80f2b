// Settings family: AI tuning.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

#include "core/UProfiler.h"

namespace USettings {

bool aiAllDumps;
bool AIActivated;
int32_t AIDetectBonus;
bool AIFullLib;
bool AIExtendTime;
int32_t& DiffLevel = AIDiffLevel;
int32_t AIDiffLevel;
bool AIDoTakeOver;
int32_t& ActivLevel = AIActiveLevel;
int32_t AIActiveLevel;
int32_t AIAgressivity;
bool AllAI;
bool aiFlushOnCalc;
bool aiRAR_ReconAndRaidActive;
bool aiRAR_ReconAndRaidActiveUnOrg;
int32_t aiGGF_LandGroupTimePen;
int32_t aiCTM_ThreatValInFow;
int32_t aiGGF_FitDiscardAtk;
int32_t aiGGF_FitDiscardDef;
int32_t aiMSG_CounterGroupMaxDistanceInPercTurn;
int32_t aiSAM_SeekDistance;
int32_t aiCMN_CbtPwrBigLine;
int32_t aiCMN_NavComboTransports;
int32_t aiASE_CscExpect;
int32_t aiASE_CscPeaceMod;
int32_t aiASE_WSUExpect;
int32_t aiASE_SteelExpect;
int32_t aiASE_WSUOrSteelPeaceCoeff;
int32_t aiASE_MoneyExpect;
int32_t aiASE_MoneyPeaceCoeff;
int32_t aiASE_VPExpect;
int32_t aiASE_VPTurn;
int32_t aiASE_MoraleStep;
int32_t aiAutoTurn;
int32_t aiAutoTurnStart;

int32_t AIAffinity[AIAffinityRows][AIAffinityColumns];

namespace {

using R = TSettingRow;

// Rows "AIAffinity0", "AIAffinity1" ... up to the first row the file does not
// name. A row is pairs of fields, column then value; the first pair with an
// unreadable field ends the row with an error line (the pairs before it stay
// applied). A pair whose column lies outside the matrix is skipped.
void ReadAIAffinity(const std::string& file, int32_t& loaded) {
    std::string value;
    for (int32_t row = 0; row < AIAffinityRows - 1; ++row) {
        if (!FindValue(file, "AIAffinity" + std::to_string(row), value)) break;
        const int32_t pairs = FieldCount(value) / 2;
        for (int32_t j = 1; j <= pairs; ++j) {
            const int32_t column = IntField(value, 2 * j - 1, -1);
            const int32_t cell = IntField(value, 2 * j, -1);
            if (column == -1 || cell == -1) {
                UProfiler::WriteLog({"Settings",
                                     "Erroneous value or family alias while reading an AI Affinity",
                                     "Reading Affinity", row},
                                    2, true, false, 0);
                break;
            }
            if (column < 0 || column >= AIAffinityColumns) continue;
            AIAffinity[row][column] = cell;
        }
        ++loaded;
    }
}

void ResetAIAffinity() {
    for (auto& row : AIAffinity)
        for (auto& cell : row)
            cell = -1;
}

// clang-format off
constexpr TSettingRow Rows[] = {
    // ---- AI
    R::Flag("aiAllDumps", false, aiAllDumps),
    R::Flag("AIActivated", true, AIActivated),
    R::Int("AIDetectBonus", 0, AIDetectBonus),
    R::Flag("AIFullLib", true, AIFullLib),
    R::Flag("AIExtendTime", false, AIExtendTime),
    R::Int("DiffLevel", 2, AIDiffLevel),
    R::Int("AIDiffLevel", 2, AIDiffLevel),
    R::Flag("AIDoTakeOver", true, AIDoTakeOver),
    R::Int("ActivLevel", 1, AIActiveLevel),
    R::Int("AIActiveLevel", 1, AIActiveLevel),
    R::Int("AIAgressivity", 1, AIAgressivity),
    R::Flag("AllAI", false, AllAI),
    R::Flag("aiFlushOnCalc", false, aiFlushOnCalc),
    R::Flag("aiRAR_ReconAndRaidActive", true, aiRAR_ReconAndRaidActive),
    R::Flag("aiRAR_ReconAndRaidActiveUnOrg", true, aiRAR_ReconAndRaidActiveUnOrg),
    R::Int("aiGGF_LandGroupTimePen", 40, aiGGF_LandGroupTimePen),
    R::Int("aiCTM_ThreatValInFow", 160, aiCTM_ThreatValInFow),
    R::Int("aiGGF_FitDiscardAtk", 50, aiGGF_FitDiscardAtk),
    R::Int("aiGGF_FitDiscardDef", 30, aiGGF_FitDiscardDef),
    R::Int("aiMSG_CounterGroupMaxDistanceInPercTurn", 200, aiMSG_CounterGroupMaxDistanceInPercTurn),
    R::Int("aiSAM_SeekDistance", 6, aiSAM_SeekDistance),
    R::Int("aiCMN_CbtPwrBigLine", 75, aiCMN_CbtPwrBigLine),
    R::Int("aiCMN_NavComboTransports", 0, aiCMN_NavComboTransports),
    R::Int("aiASE_CscExpect", 100, aiASE_CscExpect),
    R::Int("aiASE_CscPeaceMod", 50, aiASE_CscPeaceMod),
    R::Int("aiASE_WSUExpect", 33, aiASE_WSUExpect),
    R::Int("aiASE_SteelExpect", 100, aiASE_SteelExpect),
    R::Int("aiASE_WSUOrSteelPeaceCoeff", 50, aiASE_WSUOrSteelPeaceCoeff),
    R::Int("aiASE_MoneyExpect", 120, aiASE_MoneyExpect),
    R::Int("aiASE_MoneyPeaceCoeff", 100, aiASE_MoneyPeaceCoeff),
    R::Int("aiASE_VPExpect", 300, aiASE_VPExpect),
    R::Int("aiASE_VPTurn", 3, aiASE_VPTurn),
    R::Int("aiASE_MoraleStep", 12, aiASE_MoraleStep),
    R::Int("aiAutoTurn", 0, aiAutoTurn).AlsoSets(aiAutoTurnStart),
    R::StepAt("AIAffinity", ReadAIAffinity, ResetAIAffinity),
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> AIKeys() {
    return Rows;
}

} // namespace USettings
