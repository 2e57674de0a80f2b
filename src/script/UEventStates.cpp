#include "script/UEventStates.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

namespace {

const std::string StartTag = "{EventState}";
const std::string EndTag = "{/EventState}";
// The limit whose count never passes it; it sleeps there until raised.
constexpr int32_t UnboundedLimit = 999;
// A limit that attack rules leave alone.
constexpr int32_t FixedLimit = -999;

} // namespace

bool TEventState::Serialize(std::vector<std::string>* lines) const {
    if (!lines) {
        UProfiler::WriteLog({"TEventState.Serialize", "Uninialied container data for event", Name}, 3);
        return false;
    }
    lines->push_back(StartTag);
    lines->push_back("Name=" + Name);
    lines->push_back("Occurences=" + std::to_string(Occurences));
    lines->push_back("MaxOccurs=" + std::to_string(MaxOccurs));
    lines->push_back(EndTag);
    return true;
}

bool TEventState::UnSerialize(TLineView lines) {
    if (!UGlobProc::CheckBlock("TEventState.UnSerialize", {}, lines, StartTag, EndTag)) return false;
    const TLineView& block = *lines;
    // A short block leaves the later keys at their defaults; the end tag
    // never carries a key.
    const auto line = [&block](size_t index) {
        return index < block.size() ? ZUProcUtils::Trim(block[index]) : std::string();
    };
    Name.clear();
    TFileParser::ParseLineText("Name", line(1), Name);
    Occurences = TFileParser::ReadIntFromLine("Occurences", line(2));
    MaxOccurs = TFileParser::ReadIntFromLine("MaxOccurs", line(3));
    return true;
}

void TEventState::CountRun() {
    if (MaxOccurs == UnboundedLimit && Occurences >= UnboundedLimit) return;
    ++Occurences;
}

TEventState* TEventStates::FindByName(const std::string& name) const {
    const std::string wanted = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(name));
    for (const auto& state : FItems)
        if (ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(state->Name)) == wanted) return state.get();
    return nullptr;
}

TEventState* TEventStates::Ensure(const std::string& name, int32_t occurs) {
    if (TEventState* state = FindByName(name)) return state;
    auto state = std::make_unique<TEventState>();
    state->Name = name;
    state->MaxOccurs = occurs;
    return Get(Add(std::move(state)));
}

void TEventStates::RaiseLimit(const std::string& name) {
    TEventState* state = FindByName(name);
    if (!state) {
        Ensure(name, 1);
        return;
    }
    if (state->MaxOccurs >= state->Occurences && state->MaxOccurs != FixedLimit) ++state->MaxOccurs;
}
