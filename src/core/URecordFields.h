// The fields of a record's lines as the block readers take them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace URecordFields {

// The integer line of a record: when the trimmed text passes
// ZUProcUtils::IsNumeric, value := ZUProcUtils::SafeStrToInt of it (silent,
// default 0) and the result is true; otherwise value is left as it was and
// the result is false. The usual decimal lines are read in one pass; every
// text gets the answers of the two calls.
bool ReadIntegerLine(std::string_view text, int32_t& value);

// A line as the saver writes an integer: blanks, an optional "-" and one to
// ten digits, nothing after them; number is then the trimmed text read as a
// decimal (ZUProcUtils::SafeStrToInt gives the same when it fits 32 bits).
// False, with number untouched, for any other text.
bool ReadPlainInteger(std::string_view text, int64_t& number);

// The text line of a record, read as the block readers read their text
// fields: a trimmed text that is a tag line (see UGlobProc::IsTagLine) ends
// the texts, value is cleared and the result is false; otherwise value is
// the trimmed text, empty for "NULL", and the result is true.
bool ReadTextLine(std::string_view text, std::string& value);

} // namespace URecordFields
