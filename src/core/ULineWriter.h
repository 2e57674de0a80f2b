// The text of a saved file written line by line into one buffer: each line
// indented by the nesting depth of the block that writes it and ended by
// CR LF, so that nested blocks are never copied and re-indented level by
// level. The lines can still be handed out as a list where a caller wants
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TLineWriter;

// The blocks one writer wrote, kept to be copied into the texts of other
// writers: a world saved into several files writes each block that does not
// depend on the file once and copies its text into the later files. The
// recording writer must outlive the copies and must not be written to once
// others copy from it.
class TBlockCopies {
public:
    explicit TBlockCopies(const TLineWriter& source) : FSource(source) {}
    TBlockCopies(const TBlockCopies&) = delete;
    TBlockCopies& operator=(const TBlockCopies&) = delete;

private:
    friend class TLineWriter;
    struct TEntry {
        const void* Key;
        size_t FirstLine, LineCount;
        // The text the block lies in (the recording writer's, or that of a
        // part appended to it by reference), and where the block starts and
        // ends in it.
        const std::string* Text;
        size_t FirstByte, EndByte;
        int32_t Depth;
        // No later block of the same key was kept (known once sorted).
        bool Latest;
    };
    // The block of the key, kept again over an older one.
    void Keep(const TEntry& entry);
    // The keys sorted and the older blocks of a key marked, when a block
    // was kept since the last time.
    void Sort() const;
    // The position in FEntries of the key's latest block; FEntries.size()
    // when it was never kept. After Sort.
    size_t Find(const void* key) const;

    const TLineWriter& FSource;
    // The blocks in the order they were kept: a later file copies most of
    // them in that same order, so a copying writer first tries the block
    // after the one it copied last and only then looks the key up.
    mutable std::vector<TEntry> FEntries;
    // The keys and their positions sorted by key then position, made at the
    // first look-up after a block was kept (copies are made once the
    // recording is over, on one thread).
    mutable std::vector<std::pair<uintptr_t, size_t>> FSorted;
    mutable bool FSortedValid = false;
};

class TLineWriter {
public:
    // The line, after two blanks for every nesting level, ended by CR LF.
    void Line(std::string_view text);
    // The decimal form of the integer as a line.
    void Line(int32_t value);
    // The decimal form of each integer as a line, as Line(value) writes it,
    // added to the text a few at a time rather than line by line.
    void IntegerLines(const int32_t* values, size_t count);
    void IntegerLines(std::initializer_list<int32_t> values) { IntegerLines(values.begin(), values.size()); }
    // The line made of the pieces one after the other.
    void JoinedLine(std::initializer_list<std::string_view> pieces);
    // The decimal form of an integer, as a piece of a joined line.
    class TDigits {
    public:
        explicit TDigits(int32_t value);
        operator std::string_view() const { return std::string_view(FText, FSize); }

    private:
        char FText[12];
        size_t FSize;
    };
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

    // A block of the object `key` written by `write`: copied from the
    // attached copies when they hold the block at this depth, else written
    // (and kept in them when this writer records into them).
    template <class TWrite> void Block(const void* key, TWrite&& write) {
        if (FCopyFrom && CopyBlock(key)) return;
        const size_t first = LineCount(), firstByte = FText.size();
        write();
        if (FRecordInto) Keep(key, first, firstByte);
    }
    // Records this writer's blocks into the copies.
    void RecordInto(TBlockCopies& copies) { FRecordInto = &copies; }
    // For a writer whose text is all that is wanted of it: the lines are
    // counted but where each starts is not kept, so Lines and AppendLinesTo
    // give nothing. A writer that copies from a recording writer that keeps
    // only its text copies only when it keeps only its text too: otherwise
    // it writes the blocks itself. Called before anything is written.
    void TextOnly() { FKeepStarts = false; }
    // For a writer whose text is only saved (TextOnly): a copied block is
    // not added to the text but referred to where it lies in the recording
    // writer's text, so that the whole text is the pieces Pieces gives, in
    // their order, and Text holds only the lines written here. Called
    // before anything is written.
    void ReferCopies() {
        TextOnly();
        FReferCopies = true;
    }
    // Copies blocks from the copies of another writer.
    void CopyFrom(const TBlockCopies& copies) {
        FCopyFrom = &copies;
        FNextCopy = 0;
    }
    // Room for this many more bytes and lines, so that a large text is not
    // copied each time it outgrows its buffer.
    void Reserve(size_t bytes, size_t lines) {
        FText.reserve(FText.size() + bytes);
        if (FKeepStarts) FStarts.reserve(FStarts.size() + lines);
    }
    // Empties the text, keeping its room for the next one.
    void Clear() {
        FText.clear();
        FStarts.clear();
        FLineCount = 0;
        FDepth = 0;
        FNextCopy = 0;
        FReferences.clear();
        FParts.clear();
    }

    size_t LineCount() const { return FLineCount; }

    // The text: every line with its indentation and CR LF; for a writer
    // that refers to copied blocks or to appended parts, only the lines
    // written here (Pieces gives the whole).
    const std::string& Text() const { return FText; }
    std::string TakeText();
    // The whole text as pieces that follow each other: parts of Text and,
    // for a writer that refers to its copies (ReferCopies), the copied
    // blocks in the recording writer's text, or to appended parts, the
    // parts' texts. They stay valid until this writer is written to or
    // cleared.
    std::vector<std::string_view> Pieces() const;
    // The lines appended to the list, each with its indentation and without
    // its line end.
    void AppendLinesTo(std::vector<std::string>& lines) const;
    // The lines `write` writes into a writer of its own (write(writer)),
    // appended to the list as AppendLinesTo appends them: a block's writer
    // serves the callers that want its lines as a list.
    template <typename TWrite> static void AppendLines(std::vector<std::string>& lines, TWrite&& write) {
        TLineWriter out;
        write(out);
        out.AppendLinesTo(lines);
    }
    std::vector<std::string> Lines() const;

    // A run of lines of this writer's text written apart (on another
    // thread, say) into a writer of its own, at this writer's depth and
    // keeping or counting its line starts as this writer does, with its
    // blocks recorded apart when this writer records; AppendPart then adds
    // it as if it had been written here. Only for a writer that neither
    // copies nor refers to copies.
    class TPart;
    // The part's text, lines and blocks after this writer's, as if they were
    // written here. A writer that keeps only its text keeps the part and
    // refers to its text (Pieces) rather than copying it.
    void AppendPart(std::unique_ptr<TPart> part);

private:
    // A line begins at this place of the text.
    void StartLine(size_t at) {
        ++FLineCount;
        if (FKeepStarts) FStarts.push_back(at);
    }
    bool CopyBlock(const void* key);
    void Keep(const void* key, size_t firstLine, size_t firstByte);

    std::string FText;
    // Where each line starts in the text.
    std::vector<size_t> FStarts;
    size_t FLineCount = 0;
    bool FKeepStarts = true;
    int32_t FDepth = 0;
    TBlockCopies* FRecordInto = nullptr;
    const TBlockCopies* FCopyFrom = nullptr;
    // The position in FCopyFrom's blocks after the block copied last.
    size_t FNextCopy = 0;
    // Copied blocks are referred to rather than added (ReferCopies).
    bool FReferCopies = false;
    // A run of copied text that comes before the byte `At` of FText.
    struct TReference {
        size_t At;
        std::string_view Copied;
    };
    std::vector<TReference> FReferences;
    // The parts appended by reference.
    std::vector<std::unique_ptr<TPart>> FParts;
};

class TLineWriter::TPart {
public:
    explicit TPart(const TLineWriter& whole);
    TPart(const TPart&) = delete;
    TPart& operator=(const TPart&) = delete;
    TLineWriter& Writer() { return FWriter; }

private:
    friend class TLineWriter;
    TLineWriter FWriter;
    TBlockCopies FCopies;
};
