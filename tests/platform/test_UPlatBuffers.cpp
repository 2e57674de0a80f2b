#include "platform/UPlatBuffers.h"
#include "core/ULineView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t Megabyte = size_t(1) << 20;

} // namespace

TEST(PlatBuffers, AKeptBufferServesTheNextTextThatFitsAndKeepsItsContents) {
    // Sizes no other kept buffer of this process is likely to have.
    std::string big;
    big.reserve(7 * Megabyte + 3);
    const char* const bigRoom = big.data();
    UPlatBuffers::KeepText(std::move(big));

    // Too large for it: a new buffer of the room asked.
    std::string larger;
    UPlatBuffers::ReserveText(larger, 9 * Megabyte);
    EXPECT_NE(larger.data(), bigRoom);
    EXPECT_GE(larger.capacity(), 9 * Megabyte);

    // A text with contents moves into the kept buffer whole.
    std::string text = "first line\r\nsecond";
    UPlatBuffers::ReserveText(text, 5 * Megabyte);
    EXPECT_EQ(text.data(), bigRoom);
    EXPECT_EQ(text, "first line\r\nsecond");
    EXPECT_GE(text.capacity(), 5 * Megabyte);

    // Taken, it is kept no more; a text with room enough keeps its own.
    std::string again;
    UPlatBuffers::ReserveText(again, 5 * Megabyte);
    EXPECT_NE(again.data(), bigRoom);
    const char* const own = text.data();
    UPlatBuffers::ReserveText(text, 6 * Megabyte);
    EXPECT_EQ(text.data(), own);
}

TEST(PlatBuffers, TextLinesGiveTheirBuffersBackWhenDropped) {
    auto text = std::make_unique<std::string>();
    text->reserve(11 * Megabyte + 5);
    text->assign(100, 'x');
    std::vector<std::string_view> lines;
    lines.reserve(700001);
    lines.emplace_back(text->data(), 100);
    const char* const textRoom = text->data();
    const std::string_view* const linesRoom = lines.data();
    {
        TTextLines held;
        held.Assign(std::move(text), std::move(lines));
        EXPECT_EQ(held.Text(), std::string(100, 'x'));
        // Moved away, the lines keep their buffers; the list they leave
        // gives nothing back.
        TTextLines moved = std::move(held);
        EXPECT_EQ(moved.size(), 1u);
    }
    std::string nextText;
    UPlatBuffers::ReserveText(nextText, 10 * Megabyte);
    EXPECT_EQ(nextText.data(), textRoom);
    EXPECT_TRUE(nextText.empty());
    std::vector<std::string_view> nextLines;
    UPlatBuffers::ReserveLines(nextLines, 650000);
    EXPECT_EQ(nextLines.data(), linesRoom);
    EXPECT_TRUE(nextLines.empty());
}
