// The media librarian's registry of pictures and the tile sizes it answers.
#include "database/DbTest.h"
#include "platform/Pictures.h"

#include "shell/UMediaLibrarian.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

namespace {

class MediaLibrarianTest : public DbTest {
protected:
    std::string Graphics() const { return Dir.File("Graphics"); }
    // The log without the line of the loading time, which varies.
    std::vector<std::string> LogAfterLoading() const {
        std::vector<std::string> lines = Log();
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) {
            EXPECT_NE(lines.back().find("Finished loading images in"), std::string::npos) << lines.back();
            lines.pop_back();
        }
        return lines;
    }
};

} // namespace

TEST_F(MediaLibrarianTest, RegistryAndTileSizes) {
    Dir.Write("Graphics/Tree.png", Pictures::Png(64, 32));
    Dir.Write("Graphics/Anim.bmp", Pictures::Bmp(128, 80));
    Dir.Write("Graphics/Anim.ini", "Frame = 4\r\nFacing = 8\r\n");
    Dir.Write("Graphics/Fixed.png", "not read");
    Dir.Write("Graphics/Fixed.ini", "TileWidth = 48\r\nFacing = 4\r\n");
    Dir.Write("Graphics/Bad.png", Pictures::Png(30, 30));
    Dir.Write("Graphics/Bad.ini", "Facing = 3\r\nPace = 250\r\nAnimated = 0\r\n");
    Dir.Write("Graphics/Units/tree.bmp", Pictures::Bmp(10, 10)); // the PNG of that title came first
    {
        TMediaLibrarian librarian(Graphics());
        EXPECT_EQ(UPictureSizes::Pictures, &librarian);
        EXPECT_EQ(
            LogAfterLoading(),
            (std::vector<std::string>{
                Line(2, {"TMediaLibrarian.Create", "ImageID:", "bad", "has a wrong number of faces:", "3"}),
                Line(0, {"TMediaLibrarian.Create", "Redundant ImageID:", "tree", ", ExImage ignored"})}));
        ASSERT_EQ(librarian.Count(), 4);
        const TMediaInfo& bad = *librarian.FastFind("bad.png");
        EXPECT_EQ(bad.Facings, 1);
        EXPECT_EQ(bad.Pace, 100);
        EXPECT_FALSE(bad.Animated);
        EXPECT_TRUE(librarian.FastFind("fixed")->FixedTiles);

        struct TCase {
            std::string Name;
            int32_t Width, Height;
        };
        for (const TCase& c : std::vector<TCase>{{"Tree.png", 64, 32},
                                                 {"Graphics\\TREE.bmp", 64, 32},
                                                 {"anim.bmp|3", 32, 10}, // four frames, eight facings
                                                 {"Fixed.png", 48, 48}}) {
            EXPECT_EQ(librarian.GetTileWidth(c.Name), c.Width) << c.Name;
            EXPECT_EQ(librarian.GetTileHeight(c.Name), c.Height) << c.Name;
        }
        // Without the fallback picture an unknown name has no size; it is
        // reported once.
        ClearLog();
        EXPECT_EQ(librarian.GetTileWidth("Missing.png"), 0);
        EXPECT_EQ(librarian.GetTileWidth("Tree.png"), 64);
        EXPECT_EQ(librarian.GetTileHeight("missing.png"), 0);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(0, {"TMediaLibrarian.GetMediaInfo:", "Unable to find MediaInfo for image: ",
                                      "missing.png"})}));
        EXPECT_EQ(librarian.GetMediaInfo("missing.png", true), nullptr);
    }
    EXPECT_EQ(UPictureSizes::Pictures, nullptr);
}

TEST_F(MediaLibrarianTest, UnknownPicturesTakeTheFallbackSize) {
    Dir.Write("Graphics/NothingBitmap.bmp", Pictures::Bmp(16, 12));
    TMediaLibrarian librarian(Graphics());
    EXPECT_EQ(librarian.GetTileWidth("Unknown.png"), 16);
    EXPECT_EQ(librarian.GetTileHeight("Unknown.png"), 12);
    EXPECT_EQ(librarian.GetMediaInfo("other", true), nullptr);
    // The same unknown name asked quietly and then loudly (and back) answers
    // each time as asked: the stand-in is not remembered as a find.
    TMediaInfo* standIn = librarian.GetMediaInfo("other", false);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(librarian.GetMediaInfo("other", true), nullptr);
    EXPECT_EQ(librarian.GetMediaInfo("other", false), standIn);
}
