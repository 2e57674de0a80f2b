// The fields of a record's lines.
#include "core/URecordFields.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"

#include <climits>
#include <string>

bool URecordFields::ReadIntegerLine(std::string_view text, int32_t& value) {
    const std::string_view s = ZUProcUtils::TrimView(text);
    // An optional "-" and at most ten decimal digits: the numeric test and the
    // conversion both read it as its decimal value when that fits 32 bits,
    // and the test refuses it otherwise.
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    if (start < s.size() && s.size() - start <= 10) {
        int64_t acc = 0;
        size_t i = start;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) acc = acc * 10 + (s[i] - '0');
        if (i == s.size()) {
            if (start == 1) acc = -acc;
            if (acc < INT32_MIN || acc > INT32_MAX) return false;
            value = int32_t(acc);
            return true;
        }
    }
    const std::string trimmed(s);
    if (!ZUProcUtils::IsNumeric(trimmed)) return false;
    value = ZUProcUtils::SafeStrToInt(trimmed, true, 0);
    return true;
}

bool URecordFields::ReadTextLine(std::string_view text, std::string& value) {
    // Compared as a view: the text is copied once, into the field.
    const std::string_view s = ZUProcUtils::TrimView(text);
    if (UGlobProc::IsTagLine(s)) {
        value.clear();
        return false;
    }
    if (s == "NULL")
        value.clear();
    else
        value.assign(s);
    return true;
}
