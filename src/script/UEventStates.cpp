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
    // Every event of a script run looks its state up, twice: the index keeps
    // a run of many events from comparing each name with every state.
    UpdateIndex();
    const std::string_view wanted = ZUProcUtils::TrimView(name);
    size_t first = FItems.size();
    const auto [from, to] = FByName.equal_range(UFileParser::KeyHash(wanted));
    for (auto it = from; it != to; ++it)
        if (it->second < first && UFileParser::SameKey(ZUProcUtils::TrimView(FItems[it->second]->Name), wanted))
            first = it->second;
    return first < FItems.size() ? FItems[first].get() : nullptr;
}

void TEventStates::DropIndex() const {
    FIndexed.clear();
    FByName.clear();
}

void TEventStates::UpdateIndex() const {
    // The indexed states must still open the list, in their order.
    bool same = FIndexed.size() <= FItems.size();
    for (size_t i = 0; same && i < FIndexed.size(); ++i) same = FIndexed[i] == FItems[i].get();
    if (!same) DropIndex();
    for (size_t i = FIndexed.size(); i < FItems.size(); ++i) {
        FIndexed.push_back(FItems[i].get());
        FByName.emplace(UFileParser::KeyHash(ZUProcUtils::TrimView(FItems[i]->Name)), i);
    }
}

void TEventStates::Clear() {
    DropIndex();
    TObjectList<TEventState>::Clear();
}

void TEventStates::Delete(int32_t index) {
    DropIndex();
    TObjectList<TEventState>::Delete(index);
}

void TEventStates::Insert(int32_t index, std::unique_ptr<TEventState> item) {
    DropIndex();
    TObjectList<TEventState>::Insert(index, std::move(item));
}

std::unique_ptr<TEventState> TEventStates::Extract(int32_t index) {
    DropIndex();
    return TObjectList<TEventState>::Extract(index);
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
