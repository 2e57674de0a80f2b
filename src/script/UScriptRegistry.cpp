// The engine's script memory: the registries with their eight keywords, the
// exposed variables and the bindings of script names.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"

#include <algorithm>
#include <functional>
#include <set>

namespace UScriptRegistry {

// Registry arithmetic is 32-bit and wraps.
int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Must come before every index into Registries made from script text: a negative number cast to
// size_t would become a huge index.
bool IsRegistry(int32_t n) { return n >= 0 && n < TScriptEngine::RegistryCount; }

int32_t ReadNumber(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// A registry number that lies outside the registries: reported, one error.
std::string OutsideText(const char* keyword) {
    // The bounds are written out in this text, so a change of RegistryCount must be carried over
    // here. The "Too high" message of ReadActivation computes its limit instead.
    return std::string("=> ") + keyword + " command, registry number outside 0..999";
}

// The comparison of a registry condition; an operator that is none of the
// five (blanks count) gives true, so the block state stays.
bool Holds(int32_t left, const std::string& op, int32_t right) {
    if (op == "<") return left < right;
    if (op == "<=") return left <= right;
    if (op == ">") return left > right;
    if (op == ">=") return left >= right;
    if (op == "=") return left == right;
    // For example, 3 "=" 5 is false, but 3 "==" 5 ends up here and is true.
    return true;
}

} // namespace UScriptRegistry

using namespace UScriptRegistry;

// ---- Registry keywords ----------------------------------------------------------------------

namespace {

// RegActivate and RegInit: the one registry number they take, or the errors
// they report. True when the number is good.
bool ReadActivation(TScriptEngine& engine, const char* keyword, const std::vector<std::string>& params,
                    int32_t& n) {
    if (params.size() != 1) {
        engine.AddReportLine({std::string("=> ") + keyword + " command, need to have the registry number]"});
        return false;
    }
    // n is written before it is checked, so callers may use it only when the result is true.
    n = ReadNumber(params[0]);
    // Numbers that are too high get a message with the limit; negative ones fall through to the
    // general text below.
    if (n >= TScriptEngine::RegistryCount) {
        engine.AddReportLine({std::string("=> ") + keyword + " command, Too high registry number, maximum is",
                              TScriptEngine::RegistryCount - 1});
        return false;
    }
    if (!IsRegistry(n)) {
        engine.AddReportLine({OutsideText(keyword)});
        return false;
    }
    return true;
}

} // namespace

// Makes a registry the active one and keeps its value, where RegInit also sets it to 0. After a
// bad number the former active registry stays active. Registry 0 can be activated, but
// AddToActiveRegistry and RegSum treat it as if none were active.
int32_t TScriptEngine::RegActivate(const std::vector<std::string>& params) {
    int32_t n = 0;
    if (!ReadActivation(*this, "RegActivate", params, n)) return 1;
    ActiveRegistry = n;
    AddReportLine({"RegActivate", n, "Value", Registries[size_t(n)]});
    return 0;
}

int32_t TScriptEngine::RegDeActivate(const std::vector<std::string>& params) {
    if (params.empty()) {
        AddReportLine({"=> RegDeActivate command, No parameter needed."});
        return 1;
    }
    // -1 is the mark for "none active" that RegRem tests for; the registries keep their values.
    ActiveRegistry = -1;
    AddReportLine({"RegDeactivate"});
    return 0;
}

int32_t TScriptEngine::RegInit(const std::vector<std::string>& params) {
    int32_t n = 0;
    if (!ReadActivation(*this, "RegInit", params, n)) return 1;
    // Set only after the number has passed, so the index on the next line is in range.
    ActiveRegistry = n;
    Registries[size_t(n)] = 0;
    AddReportLine({"RegInit", n});
    return 0;
}

void TScriptEngine::AddToActiveRegistry(const std::string& keyword, int32_t x) {
    // With no active registry, or with 0 active, this returns without a report line, so callers
    // needn't test first.
    if (ActiveRegistry <= 0 || ActiveRegistry >= RegistryCount) return;
    int32_t& registry = Registries[size_t(ActiveRegistry)];
    // The sum is made in 64 bits and then cut to 32, as signed overflow would be undefined:
    // 2147483647 plus 1 becomes -2147483648.
    registry = Wrap32(int64_t(registry) + x);
    AddReportLine({keyword, "Registry", ActiveRegistry, "used, adding", x, "to it, for an end value of", registry});
}

// Adds the listed registries, or only the highest or lowest n of them, to what the active registry
// already holds. If it holds 10 and the list holds 5, 8 and 3, then Best 2 gives 10 + 8 + 5 = 23,
// Worst 2 gives 10 + 5 + 3 = 18, and neither gives 26.
int32_t TScriptEngine::RegSum(const std::vector<std::string>& params) {
    // Registry 0 cannot receive a sum.
    if (ActiveRegistry <= 0) {
        AddReportLine({"=> RegSum, No Active registry to hold the result."});
        return 1;
    }
    int32_t n = 0;
    // The count of Best or Worst, from the option's second word.
    const auto readCount = [&](const char* option, const char* missing, bool& found) {
        const std::string text = FindOption(option, params);
        found = !text.empty();
        // A missing option is no error: true lets the sum go on, and found tells the caller that
        // it was absent.
        if (!found) return true;
        // The words land in OptionWords, which the next split fills anew, so the count is copied
        // to n before the registry list is split.
        SplitOptionWords(text);
        if (OptionWords[2].empty()) {
            AddReportLine({missing});
            return false;
        }
        n = ReadNumber(OptionWords[2]);
        return true;
    };
    bool best = false, worst = false;
    if (!readCount("BEST", "=> RegSum, Best specified but now how many.", best)) return 1;
    if (!readCount("WORST", "=> RegSum, Worst specified but now how many.", worst)) return 1;

    // The listed registries, up to the first 0.
    SplitOptionWords(FindOption("REGISTRY", params));
    std::vector<int32_t> values;
    for (size_t k = 2; k < OptionWords.size(); ++k) {
        const int32_t r = ReadNumber(OptionWords[k]);
        // Registry 0 therefore can't be a source, and whatever follows a 0 in the list is ignored.
        if (r == 0) break;
        // Leaving in the middle of the list is harmless to the registries, because up to here
        // their values are only copied.
        if (!IsRegistry(r)) {
            AddReportLine({OutsideText("RegSum")});
            return 1;
        }
        // The sum starts from the active registry's own value, so listing it as well would count
        // it twice.
        if (r == ActiveRegistry) {
            AddReportLine({"=> RegSum, Can't sum Active registry with self."});
            return 1;
        }
        values.push_back(Registries[size_t(r)]);
    }
    // Highest first, so Best takes its values from the front and Worst from the back.
    std::sort(values.begin(), values.end(), std::greater<>());
    // A count above the list length takes the whole list, and a negative one takes nothing, which
    // keeps both ends of the range inside the vector. Without Best or Worst this number goes
    // unused.
    const size_t take = std::min(values.size(), size_t(std::max(n, 0)));
    size_t first = 0, last = values.size();
    if (best) last = take;
    else if (worst) first = values.size() - take;
    // Gathered in 64 bits and wrapped once at the end.
    int64_t sum = Registries[size_t(ActiveRegistry)];
    for (size_t i = first; i < last; ++i) sum += values[i];
    Registries[size_t(ActiveRegistry)] = Wrap32(sum);
    AddReportLine({"RegSum", best || worst ? "" : "All", best ? "Best " + std::to_string(n) : "",
                   worst ? "Worst " + std::to_string(n) : "", "Into Registry", ActiveRegistry, "end value",
                   Registries[size_t(ActiveRegistry)]});
    return 0;
}

// One value is a number taken from the active registry. Three values name two registries, and the
// second one's content is taken from the first; the middle value is not looked at.
int32_t TScriptEngine::RegRem(const std::vector<std::string>& params) {
    int32_t target = 0, amount = 0;
    if (params.size() == 1) {
        // Only -1 is refused, so registry 0 can be lowered here although RegSum won't add to it.
        if (ActiveRegistry == -1) {
            AddReportLine({"=> RegRem command, no active registry"});
            return 1;
        }
        target = ActiveRegistry;
        amount = ReadNumber(params[0]);
    } else if (params.size() == 3) {
        target = ReadNumber(params[0]);
        const int32_t source = ReadNumber(params[2]);
        if (!IsRegistry(target) || !IsRegistry(source)) {
            AddReportLine({OutsideText("RegRem")});
            return 1;
        }
        // Copied before the target changes, so naming the same registry twice leaves 0, as in 7 -
        // 7.
        amount = Registries[size_t(source)];
    } else {
        AddReportLine({"=> Registry Remove Command, syntax is: RegRem = <RegistryIdx1> ; <Minus> <RegistryIdx2> or "
                       "RegRem = <RegistryIdx>"});
        return 1;
    }
    int32_t& registry = Registries[size_t(target)];
    registry = Wrap32(int64_t(registry) - amount);
    AddReportLine({"RegRem", "Removing from Registry", target, "the value", amount, "end value", registry});
    return 0;
}

// Works on the registry it names and leaves the active one out of it, so it can also add to
// registry 0.
int32_t TScriptEngine::RegSumNum(const std::vector<std::string>& params) {
    if (params.size() != 2) {
        AddReportLine({"=> Registry Sum Numeric Command, syntax is: RegSumNum = <Registry> ; <Value>"});
        return 1;
    }
    const int32_t r = ReadNumber(params[0]);
    if (!IsRegistry(r)) {
        AddReportLine({OutsideText("RegSumNum")});
        return 1;
    }
    const int32_t value = ReadNumber(params[1]);
    int32_t& registry = Registries[size_t(r)];
    registry = Wrap32(int64_t(registry) + value);
    AddReportLine({"RegSumNum", "Into Registry", r, "adding", value, "to it, end value", registry});
    return 0;
}

// Compares two registries and changes neither; the outcome goes into EventBlockState.
int32_t TScriptEngine::RegEval(const std::vector<std::string>& params) {
    if (params.size() != 3) {
        AddReportLine({"=> Registry Evaluate Command, syntax is: RegEval = <Registry1> ; <Operator (one of: < <= = "
                       ">= >) >; <Registry2>"});
        return 1;
    }
    const int32_t first = ReadNumber(params[0]), second = ReadNumber(params[2]);
    if (!IsRegistry(first) || !IsRegistry(second)) {
        AddReportLine({OutsideText("RegEval")});
        return 1;
    }
    const int32_t left = Registries[size_t(first)], right = Registries[size_t(second)];
    // Only a failed comparison writes the state. One that holds leaves a skip set earlier in
    // place, so conditions in a row act as a logical "and", and the True or False reported below
    // is that of the combined state.
    if (!Holds(left, params[1], right)) EventBlockState = bsSkip;
    AddReportLine({"RegEval:", "Registry", first, "Value:", left, params[1], "Registry", second, "Value:", right, ":",
                   EventBlockState == bsConditionsMet ? "True" : "False"});
    return 0;
}

int32_t TScriptEngine::RegEvalNum(const std::vector<std::string>& params) {
    if (params.size() != 3) {
        AddReportLine({"=> Registry Evaluate Numeric Command, syntax is: RegEvalNum = <Registry1 Idx> ; <Operator "
                       "(one of: < <= = >= >) >; <Value>"});
        return 1;
    }
    const int32_t r = ReadNumber(params[0]);
    if (!IsRegistry(r)) {
        AddReportLine({OutsideText("RegEvalNum")});
        return 1;
    }
    // The right side is the number itself, not a registry index, so it needs no range test. "4;
    // >=; 10" asks whether registry 4 holds at least 10.
    const int32_t left = Registries[size_t(r)], right = ReadNumber(params[2]);
    if (!Holds(left, params[1], right)) EventBlockState = bsSkip;
    AddReportLine({"RegEval:", "Registry", r, "Value:", left, params[1], "Value:", right, ":",
                   EventBlockState == bsConditionsMet ? "True" : "False"});
    return 0;
}

// ---- Exposed variables ----------------------------------------------------------------------

int32_t TScriptEngine::ExposedVarIndex(const std::string& name) {
    const int32_t k = ZUProcUtils::ExtractNumber(name);
    if (k == -1) return -1;
    // rfind with position 0 tests only the start of the name, so a number alone isn't enough: the
    // name has to begin with exactly "esvIntVar", in that case.
    if (k >= ExposedVarCount || name.rfind("esvIntVar", 0) != 0) return -1;
    return k;
}

int32_t TScriptEngine::GetExposedVar(const std::string& name) const {
    const int32_t k = ExposedVarIndex(name);
    // NoValue tells an unknown name apart from a variable that holds 0.
    return k == -1 ? ZUProcUtils::NoValue : ExposedVars[size_t(k)];
}

void TScriptEngine::SetExposedVar(const std::string& name, int32_t value) {
    const int32_t k = ExposedVarIndex(name);
    // An unknown name is dropped silently; a caller that must know can ask GetExposedVar.
    if (k != -1) ExposedVars[size_t(k)] = value;
}

// ---- Bindings ----------------------------------------------------------------------------------

int32_t TScriptEngine::AddBinding(const std::string& name, const std::vector<std::string>& values) {
    return Bindings.Add(std::make_unique<TBindList>(name, values));
}

void TScriptEngine::ResolveBinding(const std::string& name, std::vector<std::string>& values) const {
    // Returns the first match, so of two bindings with the same name the earlier one in the list
    // counts. Names are compared exactly, including case.
    const auto find = [this](const std::string& wanted) -> const TBindList* {
        for (int32_t i = 0; i < Bindings.Count(); ++i)
            if (Bindings.Get(i)->Name == wanted) return Bindings.Get(i);
        return nullptr;
    };
    const TBindList* binding = find(name);
    // Without such a binding the caller's values stay as they were; otherwise they are replaced as
    // a whole at the end.
    if (!binding) return;
    // Each name is resolved once: a binding that names itself, directly or
    // through others, adds its values once and stops there.
    std::set<std::string> resolved{name};
    std::vector<std::string> result;
    // Appends a binding's own values, then those of the bindings they name. With A = 5, B, 7 and B
    // = 9 the result is 5, B, 7, 9: the name B stays in the list. A std::function is used because
    // the lambda calls itself.
    const std::function<void(const TBindList&)> expand = [&](const TBindList& list) {
        const size_t start = result.size();
        for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list.Get(i));
        // Fixed before the loop, as nested calls make the result longer and look through their own
        // part themselves.
        const size_t end = result.size();
        for (size_t i = start; i < end; ++i) {
            // A copy, not a reference: the nested expand pushes to result and may move its
            // storage.
            const std::string value = result[i];
            // insert gives false for a name already met, which is what ends a cycle such as A
            // naming B and B naming A.
            if (ZUProcUtils::IsNumeric(value) || !resolved.insert(value).second) continue;
            if (const TBindList* named = find(value)) expand(*named);
        }
    };
    expand(*binding);
    values = std::move(result);
}

int32_t TScriptEngine::GetBindingUID(const std::string& name) const {
    std::vector<std::string> values;
    ResolveBinding(name, values);
    // Nested values are appended at the back, so the front is the binding's own first value. An
    // unknown or empty binding gives -1.
    return values.empty() ? -1 : ZUProcUtils::SafeStrToInt(values.front(), true, 0);
}
