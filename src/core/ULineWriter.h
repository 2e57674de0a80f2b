// The text of a saved file written line by line into one buffer: each line
// indented by the nesting depth of the block that writes it and ended by
// CR LF, so that nested blocks are never copied and re-indented level by
// level. The lines can still be handed out as a list where a caller wants
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLineWriter {
public:
    // The line, after two blanks for every nesting level, ended by CR LF.
    void Line(std::string_view text);
    // The decimal form of the integer as a line.
    void Line(int32_t value);
    // A text slot: "NULL" for an empty text.
    void TextOrNull(std::string_view text) { Line(text.empty() ? std::string_view("NULL") : text); }
    // Each line of a block written as a list, at the current depth.
    void Lines(const std::vector<std::string>& block) {
        for (const std::string& line : block) Line(line);
    }

    // The lines written while a TNested lives are one level deeper: the
    // blocks a block holds.
    class TNested {
    public:
        explicit TNested(TLineWriter& writer) : FWriter(writer) { ++FWriter.FDepth; }
        ~TNested() { --FWriter.FDepth; }
        TNested(const TNested&) = delete;
        TNested& operator=(const TNested&) = delete;

    private:
        TLineWriter& FWriter;
    };

    size_t LineCount() const { return FStarts.size(); }

    // The text: every line with its indentation and CR LF.
    const std::string& Text() const { return FText; }
    std::string TakeText();
    // The lines appended to the list, each with its indentation and without
    // its line end.
    void AppendLinesTo(std::vector<std::string>& lines) const;
    std::vector<std::string> Lines() const;

private:
    std::string FText;
    // Where each line starts in the text.
    std::vector<size_t> FStarts;
    int32_t FDepth = 0;
};
