/*
 * Looks up entries in attribute texts by their first word, ignoring ASCII case. FindEntry splits
 * the text into lists and returns the words, while HasEntry walks the text without building lists.
 * Both must cut entries alike, or they would disagree on whether a name is present.
 */
#include "database/UDefAttributes.h"

#include "core/ZUProcUtils.h"

#include <algorithm>
#include <string_view>

namespace UDefAttributes {

std::string UpperAscii(const std::string& text) { return ZUProcUtils::UpperAsciiText(text); }

namespace {

char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

} // namespace

bool SameText(const std::string& a, const std::string& b) {
    // Upper-casing ASCII letters keeps the length, so unequal sizes settle the answer without
    // making copies.
    return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

std::vector<std::string> FindEntry(const std::string& attributes, const std::string& name) {
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(attributes, entries, '|', true);
    std::vector<std::string> words;
    for (const std::string& entry : entries) {
        ZUProcUtils::SplitToList(entry, words, ' ', true);
        // An entry of blanks has no first word to compare.
        if (!words.empty() && SameText(words[0], name)) return words;
    }
    return {};
}

bool HasEntry(const std::string& attributes, const std::string& name) {
    const auto same = [&name](std::string_view word) {
        if (word.size() != name.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (UpperAsciiChar(word[i]) != UpperAsciiChar(name[i])) return false;
        return true;
    };
    // The entries as SplitToList cuts them (runs of "|" count as one, at
    // most MaxSplitFields of them), each with its first word.
    const std::string_view text(attributes);
    size_t pos = 0;
    // Entries beyond the cap are not looked at, and an entry of blanks uses up a turn as well.
    for (int32_t count = 0; count < ZUProcUtils::MaxSplitFields; ++count) {
        while (pos < text.size() && text[pos] == '|') ++pos;
        if (pos >= text.size()) return false;
        const size_t end = std::min(text.find('|', pos), text.size());
        const std::string_view entry = text.substr(pos, end - pos);
        // This stays on the "|", which the next turn skips before cutting.
        pos = end;
        const size_t first = entry.find_first_not_of(' ');
        if (first == std::string_view::npos) continue; // blanks only: no words
        const size_t last = std::min(entry.find(' ', first), entry.size());
        if (same(entry.substr(first, last - first))) return true;
    }
    return false;
}

} // namespace UDefAttributes
