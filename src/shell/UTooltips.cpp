/*
 * Hands out pooled tooltip entries by a running index: each request moves on to the next entry,
 * and a reset clears the texts and rewinds the index while every entry keeps its UID for later
 * lookups.
 */
#include "shell/UTooltips.h"

#include "core/UGlobProc.h"

namespace UTooltips {

TTooltips* Tooltips = nullptr;

} // namespace UTooltips

TToolTip::TToolTip() : UID(UGlobProc::MakeSystemUID(-2)) {}

TTooltips::TTooltips() {
    for (int32_t i = 0; i < PoolSize; ++i) AddEntry();
}

TTooltips::~TTooltips() = default;

int32_t TTooltips::AddEntry() { return Add(std::make_unique<TToolTip>()); }

void TTooltips::Reset() {
    for (auto& entry : FItems) entry->Text.clear();
    FLast = -1;
}

TToolTip* TTooltips::FindByUID(int32_t uid) const {
    for (const auto& entry : FItems)
        if (entry->UID == uid) return entry.get();
    return nullptr;
}

int32_t TTooltips::NextIndex() {
    ++FLast;
    while (FLast >= Count()) AddEntry();
    return FLast;
}
