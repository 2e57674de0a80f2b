// Doodad definitions: their defaults and logged faults, the look-up by UID,
// and the doodads that find their definition when they are created.
#include "DbTest.h"

#include "database/UDoodad.h"

#include <gtest/gtest.h>

namespace {

class DoodadTest : public DbTest {
protected:
    void TearDown() override {
        UDoodad::DoodadDefs = nullptr;
        DbTest::TearDown();
    }
    static std::string Create(int severity, const std::string& message, const std::string& name) {
        return Line(severity, {"TDoodadDefs.Create ", message, name});
    }
};

} // namespace

TEST_F(DoodadTest, DefaultsFaultsAndOrder) {
    Dir.Write("Doodads/a.dod", "UID = abc\r\nName = Nameless\r\nz = 0\r\nImageID = A.png\r\n");
    Dir.Write("Doodads/b.dod", "UID = 1\r\nName = Bush\r\nImageID = B.png\r\n");
    Dir.Write("Doodads/c.dod", "UID = 0\r\nz = 2\r\n");
    Dir.Write("Doodads/sub/d.dod",
              "UID = 1\r\nName = Bush Two\r\nz = 1\r\nImageID = D.png\r\nAltImageID = E.png\r\n");
    TDoodadDefs defs(Dir.File("Doodads"));
    // Every file stays, duplicates included, in UID order (the two of UID 1 as listed).
    ASSERT_EQ(defs.Count(), 4);
    const std::vector<std::tuple<int32_t, std::string, int32_t, std::string, std::string>> expected = {
        {-1, "Nameless", 0, "A.png", "A.png"},
        {0, "Doodad2", 2, "InvalidBitmap.bmp", "InvalidBitmap.bmp"},
        {1, "Bush", -1, "B.png", "B.png"},
        {1, "Bush Two", 1, "D.png", "E.png"}};
    for (int32_t i = 0; i < 4; ++i) {
        const TDoodadDef& def = *defs.Get(i);
        EXPECT_EQ(std::make_tuple(def.UID, def.Name, def.z, def.ImageID, def.AltImageID),
                  expected[size_t(i)]);
    }
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Create(2, "Invalid UID for DoodadDef ", "Nameless"),
                                        Create(2, "no layer specified for DoodadDef ", "Bush"),
                                        Create(2, "Invalid image for DoodadDef ", "Doodad2"),
                                        Line(0, {"TDoodadDefs.Create ", "4",
                                                 " doodads definitions loaded, out of ", "4", " files."})}));
}

TEST_F(DoodadTest, FetchAndDoodads) {
    Dir.Write("Doodads/0.dod", "UID = 0\r\nName = Tree\r\nz = 0\r\nImageID = T.png\r\n");
    Dir.Write("Doodads/3.dod", "UID = 3\r\nName = Rock\r\nz = 0\r\nImageID = R.png\r\n");
    TDoodadDefs defs(Dir.File("Doodads"));
    ClearLog();
    EXPECT_EQ(defs.Fetch(3)->Name, "Rock");
    EXPECT_EQ(defs.Fetch(-5), nullptr);
    EXPECT_EQ(defs.Fetch(9), nullptr);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(3, {"TDoodadDefs.Fetch", "Undefined doodad"}),
                                        Line(3, {"TDoodadDefs.Fetch", "DoodadDef UID", "9", "not found"})}));

    ClearLog();
    const TDoodad before(0, 5, 6);
    EXPECT_EQ(before.Def, nullptr);
    UDoodad::DoodadDefs = &defs;
    const TDoodad tree(0, 5, 6);
    EXPECT_EQ(tree.Def, defs.Fetch(0));
    EXPECT_EQ(tree.X, 5);
    EXPECT_EQ(tree.Y, 6);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{Line(2, {"TDoodad.Create ", "DoodadDefs is not initialized"})}));
}
