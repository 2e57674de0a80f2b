// The one-line form shared by the faction's item lists (research items,
// rulers): every item's own form followed by "&", an empty text for no item.
// Reading takes the "&" fields (runs of "&" count as one, a final "&" opens
// no field); the first item that does not read empties the whole list.
#pragma once

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

#include <memory>
#include <string>
#include <type_traits>

namespace UItemListForm {

template <typename TItems> std::string Serialize(TItems& list) {
    std::string text;
    for (int32_t i = 0; i < list.Count(); ++i)
        text += list.Get(i)->Serialize() + "&";
    return text;
}

// Clears the list, then reads one item owned by it per field, passes it to
// `read` and appends it. An item that does not read is logged as critical
// with the label, the message and the whole text; the list is emptied and
// the result is false.
template <typename TItems, typename TRead>
bool UnSerialize(TItems& list, const std::string& text, const char* label, const char* message, TRead read) {
    using TItem = std::remove_pointer_t<decltype(list.Get(0))>;
    list.Clear();
    const int32_t count = ZUProcUtils::CountFields(text, '&');
    for (int32_t n = 1; n <= count; ++n) {
        auto item = std::make_unique<TItem>(&list);
        if (!item->UnSerialize(ZUProcUtils::GetField(text, n, '&', 1))) {
            UProfiler::WriteLog({label, message, text}, 3);
            list.Clear();
            return false;
        }
        read(*item);
        list.Add(std::move(item));
    }
    return true;
}

} // namespace UItemListForm
