// Picture sizes read from the headers of PNG and BMP files.
#include "Pictures.h"

#include "platform/UPlatImages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(UPlatImages, PictureSizeFromHeaders) {
    TestSupport::TTempDir dir;
    struct TCase {
        std::string Data;
        bool Read;
        int32_t Width, Height;
    };
    // In the 12-byte header case the width bytes 07 01 read low byte first as 0x0107 = 263. The
    // literal is appended as a C string and ends at its \0, so the high byte of height 5 comes
    // from the zeros after it. The PNG cut to 20 bytes holds signature, chunk length, chunk type
    // and width (8 + 4 + 4 + 4) but no height.
    const std::vector<TCase> cases = {
        {Pictures::Png(640, 48), true, 640, 48},
        {Pictures::Bmp(33, 20), true, 33, 20},
        {Pictures::Bmp(33, -20), true, 33, 20}, // a top-down picture
        // The old info header of 12 bytes holds 16-bit sizes.
        {std::string("BM") + std::string(12, '\0') + Pictures::LittleEndian(12) + "\x07\x01\x05\0" +
             std::string(8, '\0'),
         true, 263, 5},
        {Pictures::Png(640, 48).substr(0, 20), false, 0, 0},
        {Pictures::Bmp(0, 20), false, 0, 0},
        {"GIF89a and some more bytes of text", false, 0, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string file = dir.Write("picture" + std::to_string(i) + ".bin", cases[i].Data);
        // Starting at -1 shows that a failed read sets both sizes to 0.
        int32_t width = -1, height = -1;
        EXPECT_EQ(UPlatImages::PictureSize(file, width, height), cases[i].Read) << i;
        EXPECT_EQ(width, cases[i].Width) << i;
        EXPECT_EQ(height, cases[i].Height) << i;
    }
    int32_t width = -1, height = -1;
    EXPECT_FALSE(UPlatImages::PictureSize(dir.File("missing.png"), width, height));
    EXPECT_EQ(width, 0);
}
