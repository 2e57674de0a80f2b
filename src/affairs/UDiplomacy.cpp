#include "affairs/UDiplomacy.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

#include <array>
#include <utility>

namespace {

const std::string RecordTag = "#DO#";
constexpr int32_t RecordFields = 20;

// The integers and the texts of an object or a record, in record order
// (pointers to const for a const one).
template <typename T> std::array<decltype(&std::declval<T&>().SenderUID), 16> IntFields(T& o) {
    return {&o.SenderUID, &o.ReceiverUID, &o.StartTurn,   &o.EndTurn,  &o.DefUID,    &o.State,
            &o.Reserved1, &o.SendMargin,  &o.ReplyMargin, &o.Warscore, &o.StakeKind, &o.StakeValue,
            &o.SubItem,   &o.Reserved2,   &o.Reserved3,   &o.Reserved4};
}
template <typename T> std::array<decltype(&std::declval<T&>().Parties), 4> TextFields(T& o) {
    return {&o.Parties, &o.Rounds, &o.Params, &o.Outcome};
}

} // namespace

namespace UDiplomacy {

void InitDiploObjectStruc(TDiploObjectStruc& struc) {
    const auto ints = IntFields(struc);
    for (size_t i = 0; i < ints.size(); ++i)
        *ints[i] = i < 7 ? -1 : 0;
    for (std::string* text : TextFields(struc))
        text->clear();
}

} // namespace UDiplomacy

// ---- TDiploObject ------------------------------------------------------------------------

TDiploObject::TDiploObject(TDiploObjectList* owner) : Owner(owner) {}

void TDiploObject::FromStruc(const TDiploObjectStruc& struc) {
    const auto from = IntFields(struc);
    const auto to = IntFields(*this);
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    const auto fromTexts = TextFields(struc);
    const auto toTexts = TextFields(*this);
    for (size_t i = 0; i < toTexts.size(); ++i)
        *toTexts[i] = *fromTexts[i];
}

void TDiploObject::ToStruc(TDiploObjectStruc& struc) const {
    const auto from = IntFields(*this);
    const auto to = IntFields(struc);
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    const auto fromTexts = TextFields(*this);
    const auto toTexts = TextFields(struc);
    for (size_t i = 0; i < toTexts.size(); ++i)
        *toTexts[i] = *fromTexts[i];
}

std::string TDiploObject::Serialize() const {
    std::string text = RecordTag;
    for (const int32_t* value : IntFields(*this))
        text += ZUProcUtils::IntToString(*value) + "|";
    for (const std::string* value : TextFields(*this))
        text += (value->empty() ? "NULL" : *value) + "|";
    return text + RecordTag;
}

bool TDiploObject::UnSerialize(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '|') != RecordFields) {
        UProfiler::WriteLog(
            {"TDiploObject.UnSerialize",
             "Unable to unserialize the item (wrong number of single elements), string: ", text},
            3);
        return false;
    }
    int32_t n = 1;
    for (int32_t* value : IntFields(*this))
        *value = ZUProcUtils::GetIntField(text, n++, '|', 0, 0);
    for (std::string* value : TextFields(*this)) {
        *value = ZUProcUtils::GetField(text, n++, '|', 0);
        if (*value == "NULL") value->clear();
    }
    return true;
}

// ---- TDiploObjectList --------------------------------------------------------------------

TDiploObjectList::TDiploObjectList(TObject* owner, bool lookup) : Owner(owner), Lookup(lookup) {}

TDiploObject* TDiploObjectList::Get(int32_t index) const {
    return index >= 0 && index < Items.Count() ? Items.Get(index) : nullptr;
}

int32_t TDiploObjectList::Add(std::unique_ptr<TDiploObject> object) {
    return Items.Add(std::move(object));
}

TDiploObject* TDiploObjectList::AddFromStruc(const TDiploObjectStruc& struc) {
    auto object = std::make_unique<TDiploObject>(this);
    object->FromStruc(struc);
    return Items.Get(Add(std::move(object)));
}

void TDiploObjectList::Delete(int32_t index) {
    if (index >= 0 && index < Items.Count()) Items.Delete(index);
}

void TDiploObjectList::Remove(const TDiploObject* object) {
    Delete(Items.IndexOf(object));
}

std::string TDiploObjectList::Serialize() const {
    std::string text;
    for (int32_t i = 0; i < Items.Count(); ++i)
        text += Items.Get(i)->Serialize();
    return text;
}

bool TDiploObjectList::UnSerialize(const std::string& text) {
    Clear();
    return UProfiler::GuardedCall("TDiploObjectList.UnSerialize", [&] {
        std::string rest = text;
        while (rest.find(RecordTag) != std::string::npos) {
            const size_t before = rest.size();
            std::string record;
            ZUProcUtils::CutTextBetween(rest, RecordTag, 1, true, record);
            // A lone tag left at the end closes no record.
            if (rest.size() == before) break;
            auto object = std::make_unique<TDiploObject>(this);
            object->UnSerialize(record);
            Add(std::move(object));
        }
    });
}

TDiplomacy::TDiplomacy(TGameSim* /*gameSim*/) {}

TDiplomacy::~TDiplomacy() = default;
