// Conditions on the calendar and on chance: a fixed date, a first or last
// date (with a repeat step in days), periods of the year and a percentage
// roll that an exposed variable can raise or lower.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "turn/UGameSim.h"

namespace UScriptDateConditions {

// Reads the state of the whole block, not the outcome of one test. The conditions here only ever
// set bsSkip, so a test that passes after the state had already left bsConditionsMet is still
// reported as "False".
const char* TruthText(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// The engine's own simulation comes first and the global one is the fallback. With neither, the
// turn is 0, so the callers need no null test.
int32_t CurrentTurnOf(const TGameSim* sim) {
    const TGameSim* world = sim ? sim : UGameSim::GameSim;
    return world ? world->CurrentTurn : 0;
}

// The date checks shared by FixedDate and MaxDate; the error count.
int32_t CheckOneDate(TScriptEngine& engine, const std::vector<std::string>& params, const char* keyword,
                     const char* lengthText) {
    int32_t errors = 0;
    if (params.size() != 1) {
        engine.AddReportLine({std::string("=> ") + keyword + " command, need to have a date as argument"});
        ++errors;
    }
    // Both written forms have ten characters, as in "1805.01.31" and "31/01/1805". Only the length
    // is tested here. This test also runs after a wrong count, so one line can raise two errors.
    if (TScriptEngine::Param(params, 0).size() != 10) {
        engine.AddReportLine({std::string("=> ") + keyword + " command, " + lengthText});
        ++errors;
    }
    return errors;
}

// The date of a line in the year-first form with "/" separators, as the
// report lines show it: points read as slashes before the reordering.
std::string LineDate(const std::string& text) {
    std::string slashed = text;
    ZUProcUtils::ReplaceChar(slashed, '.', '/');
    return UGlobProc::NormalizeDate(slashed);
}

} // namespace UScriptDateConditions

using namespace UScriptDateConditions;

// Met only when the date falls in ScriptTurn. A pass leaves EventBlockState alone and a miss sets
// bsSkip, so several conditions combine as a logical AND. On an error the state is not touched and
// the error count is returned.
int32_t TScriptEngine::FixedDate(const std::vector<std::string>& params) {
    const int32_t errors = CheckOneDate(*this, params, "CheckFixedDate",
                                        "Erroneous format for date, the format must have 10 chars.");
    if (errors > 0) return errors;
    const std::string date = LineDate(params[0]);
    const int32_t turn = UGlobProc::DateToTurn(date);
    // The comparison is between turns, not days: different dates that DateToTurn maps to the same
    // turn all match.
    if (turn != ScriptTurn) EventBlockState = bsSkip;
    AddReportLine({"Fixed date evaluated:", date, "converted to turn ", turn, "current turn", CurrentTurnOf(Sim),
                   TruthText(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::MaxDate(const std::vector<std::string>& params) {
    const int32_t errors = CheckOneDate(*this, params, "CheckMaxDate",
                                        "Erroneous format for date, need yyyy.mm.dd or dd/mm/yyyy");
    if (errors > 0) return errors;
    const std::string date = LineDate(params[0]);
    const int32_t turn = UGlobProc::DateToTurn(date);
    // The last date is inclusive: with a date in turn 20, ScriptTurn 20 still passes and 21 sets
    // bsSkip.
    if (turn < ScriptTurn) EventBlockState = bsSkip;
    AddReportLine({"Max date evaluated:", date, "converted to turn ", turn, "current turn", CurrentTurnOf(Sim),
                   TruthText(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::MinDate(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1 && params.size() != 2) {
        AddReportLine({"=> CheckMinDate command, need to have a date as argument"});
        ++errors;
    }
    if (Param(params, 0).size() != 10) {
        AddReportLine({"=> CheckMinDate command, Erroneous format for date, the format must have 10 chars."});
        ++errors;
    }
    // npos doubles as the mark for "no step given", tested again once the date has been evaluated.
    size_t stepAt = std::string::npos;
    if (params.size() == 2) {
        stepAt = ZUProcUtils::UpperAsciiText(params[1]).find("STEP");
        if (stepAt == std::string::npos) {
            AddReportLine({"=> CheckMinDate command, The second parameter must be STEP x, where x is an offset in "
                           "days"});
            ++errors;
        }
    }
    // Nothing below may run on a bad line: from here params[0] exists, and params[1] exists
    // whenever stepAt is set.
    if (errors > 0) return errors;
    const std::string date = LineDate(params[0]);
    const int32_t turn = UGlobProc::DateToTurn(date);
    const int32_t current = CurrentTurnOf(Sim);
    if (ScriptTurn < turn) EventBlockState = bsSkip;
    int32_t step = 0;
    if (stepAt != std::string::npos) {
        const std::string& text = params[1];
        // Skips the four letters and one separator: "STEP 30" with stepAt 0 yields "30". The
        // length test matters because substr throws when its start lies past the end, as it would
        // for a bare "STEP" of four characters.
        const std::string offset = stepAt + 5 < text.size() ? ZUProcUtils::Trim(text.substr(stepAt + 5, 255)) : "";
        // Converts days to whole turns, rounding down: 30 days at 7 days per turn give a step of
        // 4. The test on DaysPerTurn prevents a division by zero and leads to the zero-step case
        // below.
        step = UGlobProc::DaysPerTurn > 0 ? ConditionInt(offset) / UGlobProc::DaysPerTurn : 0;
        // A step of no whole turn has no modulo: the date test stands alone.
        if (step == 0) {
            AddReportLine({"=> CheckMinDate command, STEP gives no whole turn"});
            errors = 1;
        } else if ((int64_t(current) - turn) % step != 0) {
            // With a first turn of 10 and a step of 4, turns 10, 14 and 18 pass while 12 leaves a
            // remainder of 2 and is skipped. The 64-bit difference cannot overflow. A multiple
            // before the first turn, such as 6, also has remainder 0, so the earlier date test is
            // still needed.
            EventBlockState = bsSkip;
        }
    }
    AddReportLine({"Min date evaluated:", date, "converted to turn ", turn, "current turn", current,
                   step != 0 ? "OffSet : " + std::to_string(step) : std::string(), TruthText(EventBlockState)});
    return errors;
}

// One matching index is enough, so the values form a logical OR. A match returns at once and keeps
// the block state as it was; an empty list matches nothing and sets bsSkip.
int32_t TScriptEngine::TurnIndex(const std::vector<std::string>& params) {
    const int32_t index = ULocalize::GetTurnPeriodIndex(CurrentTurnOf(Sim));
    for (const std::string& param : params)
        if (ConditionInt(param) == index) {
            AddReportLine({"TurnIndex:", "Testing", param + " ", "vs current turn index:", index, "True"});
            return 0;
        }
    EventBlockState = bsSkip;
    AddReportLine({"TurnIndex:", "Testing", "", "vs current turn index:", index, "False"});
    return 0;
}

int32_t TScriptEngine::Probability(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1 && params.size() != 3) {
        AddReportLine({"=> Probability command, need to have a % as argument: Probability [;esvIntVar(x)] "
                       "[;VarCoeff]"});
        ++errors;
    }
    int64_t bonus = 0;
    if (params.size() == 3) {
        if (!IsExposedVar(params[1])) {
            AddReportLine({"=> Probability command, unknown exposed var", params[1]});
            return errors + 1;
        }
        // The coefficient may be negative: a base of 40, a variable at 3 and a coefficient of -5
        // give 40 - 15 = 25. The product is taken in 64 bits so that two large values do not
        // overflow.
        bonus = int64_t(ConditionInt(params[2])) * GetExposedVar(params[1]);
    }
    const int64_t chance = ConditionInt(Param(params, 0)) + bonus;
    const int32_t roll = UGlobProc::Dice(100);
    // A roll equal to the chance passes: at 40, a roll of 40 is met and 41 is skipped. The chance
    // is not clamped, so a bonus can lift it above 100 or push it below zero.
    if (chance < roll) EventBlockState = bsSkip;
    AddReportLine({"Probability evaluated:", "Probability", std::to_string(chance), "rolled", roll,
                   TruthText(EventBlockState)});
    return errors;
}
