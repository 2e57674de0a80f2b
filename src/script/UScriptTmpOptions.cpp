// TEMPORARY until the event blocks are merged.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"

// Splits an option's text at spaces into OptionWords, clearing old words first; indexes follow
// field numbers, so the second word lands in OptionWords[2].
void TScriptEngine::SplitOptionWords(const std::string& text) {
    for (size_t k = 2; k < OptionWords.size(); ++k) OptionWords[k].clear();
    const int32_t n = std::min(ZUProcUtils::CountFields(text, ' '), 129);
    for (int32_t k = 2; k <= n; ++k) OptionWords[size_t(k)] = ZUProcUtils::GetField(text, k, ' ', 1);
}
