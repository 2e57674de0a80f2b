// The saved-file text written into one buffer.
#include "core/ULineWriter.h"

#include <algorithm>
#include <charconv>

void TLineWriter::Line(std::string_view text) {
    FStarts.push_back(FText.size());
    FText.append(size_t(2 * FDepth), ' ');
    FText.append(text);
    FText.append("\r\n", 2);
}

void TLineWriter::Line(int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Line(std::string_view(digits, size_t(result.ptr - digits)));
}

std::string TLineWriter::TakeText() {
    FStarts.clear();
    return std::move(FText);
}

void TLineWriter::AppendLinesTo(std::vector<std::string>& lines) const {
    // Room to spare when it grows: callers append block after block.
    const size_t needed = lines.size() + FStarts.size();
    if (lines.capacity() < needed) lines.reserve(std::max(needed, 2 * lines.capacity()));
    for (size_t i = 0; i < FStarts.size(); ++i) {
        const size_t end = (i + 1 < FStarts.size() ? FStarts[i + 1] : FText.size()) - 2;
        lines.emplace_back(FText, FStarts[i], end - FStarts[i]);
    }
}

std::vector<std::string> TLineWriter::Lines() const {
    std::vector<std::string> lines;
    AppendLinesTo(lines);
    return lines;
}
