// Field positions in separated texts, and Roman numerals.
//
// A field routine reads a text as fields parted by separator characters; any
// character of `separators` separates. Positions are 1-based. Two reading
// modes:
//   mode 0, keeping: every separator ends a field, so the text may hold an
//     empty first field and empty fields between two separators;
//   mode 1 (or any other value), merging: separators at the start are
//     skipped and a run of separators counts as one, so no field is empty.
// In both modes a separator at the very end does not open a further field.
#pragma once

#include <cstdint>
#include <string>

namespace rxStrUtils {

// Position of the first character of field n, or 0 when the text has no
// field n (and for n of 0 or less). In the keeping mode an empty field starts
// on the separator that ends it.
int32_t FieldStart(int32_t n, const std::string& text, const std::string& separators, int mode);

// The characters of field n, from its start up to the next separator or the
// end of the text; empty when there is no field n.
std::string ExtractField(int32_t n, const std::string& text, const std::string& separators, int mode);

// Roman numeral of n in upper case ("MCMXCIV" for 1994); empty for 0 and
// negative numbers.
std::string NumberToRoman(int32_t n);

// Value of a Roman numeral, letters in either case, an optional leading "-"
// for a negative value. A letter followed by one worth more adds the
// difference and both are consumed; any other letter adds its value, so
// non-canonical forms are read too ("IIII" is 4, "IC" is 99). An empty text,
// or one holding any character other than C, D, I, L, M, V, X (after the
// optional "-"), gives 0. Sums beyond 32 bits wrap.
int32_t RomanToNumber(const std::string& text);

} // namespace rxStrUtils
