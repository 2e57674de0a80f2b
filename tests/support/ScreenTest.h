// The screen tests' fixture: the real program started windowed on a
// temporary copy of the built program's bundled module, drawing off screen
// (SDL's offscreen driver; a real X11 window with ENGINE_SCREEN_DRIVER=x11)
// at 1024 x 768. The program is started once per test program and kept
// between cases; a case that asks for another overlay or view size starts
// it anew. Each case begins with the displayed states the start-up left.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class TMain;

class TScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program on the bundled module, overlaid with the folder of
    // tests/fixtures named (empty: none) and at the view size; started when
    // the running one differs. Files of the overlay replace the module's,
    // except ".opt" files, whose keys replace the same keys of the module's
    // file (the others kept).
    TMain& Start(const std::string& overlay = "", int32_t width = 1024, int32_t height = 768);
    // Draws n frames and keeps the last one read back.
    void Frames(int32_t n);
    // The pixel of the last frame read back (red in the lowest byte); a
    // failed check of the case saves the frame as a PNG.
    uint32_t Pixel(int32_t x, int32_t y);
    // The mouse through the main window's form events.
    void Press(int32_t x, int32_t y, int32_t button = 0);
    void Release(int32_t x, int32_t y, int32_t button = 0);
    void Move(int32_t x, int32_t y);
    // The running program's main log.
    std::string StartLog() const;
    // The module folder of the running program.
    std::string ModuleFolder() const;

    std::vector<uint32_t> Frame;
    int32_t FrameWidth = 0, FrameHeight = 0;
};

namespace ScreenTest {
// Red, green and blue of a read-back pixel as "r,g,b".
std::string Rgb(uint32_t pixel);
} // namespace ScreenTest
