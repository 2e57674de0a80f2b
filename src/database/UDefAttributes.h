// The attribute texts of definitions: "|"-separated entries, each a name
// followed by blank-separated parameters ("*ChangeOutput1* 5 20 1|*ECC*").
// Entries and words are cut in the merging mode of the field routines, so
// runs of separators count as one and leading ones are skipped. Structures
// and rulers find an entry by its first word with case ignored (ASCII).
#pragma once

#include <string>
#include <vector>

namespace UDefAttributes {

// The text with its ASCII letters upper-cased.
std::string UpperAscii(const std::string& text);

// True when the two texts are equal with ASCII letters upper-cased.
bool SameText(const std::string& a, const std::string& b);

// The words of the first entry whose first word equals the name, case
// ignored; empty when no entry has it.
std::vector<std::string> FindEntry(const std::string& attributes, const std::string& name);

// True when FindEntry would find such an entry; reads the text in place.
bool HasEntry(const std::string& attributes, const std::string& name);

} // namespace UDefAttributes
