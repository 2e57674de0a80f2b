#include "database/UDefAttributes.h"

#include "core/ZUProcUtils.h"

namespace UDefAttributes {

std::string UpperAscii(const std::string& text) { return ZUProcUtils::UpperAsciiText(text); }

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

std::vector<std::string> FindEntry(const std::string& attributes, const std::string& name) {
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(attributes, entries, '|', true);
    std::vector<std::string> words;
    for (const std::string& entry : entries) {
        ZUProcUtils::SplitToList(entry, words, ' ', true);
        if (!words.empty() && SameText(words[0], name)) return words;
    }
    return {};
}

} // namespace UDefAttributes
