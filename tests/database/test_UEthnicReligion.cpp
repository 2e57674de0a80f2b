// Ethnic groups and religions: their keys, and the texts that tell the two
// databases apart in the log.
#include "DbTest.h"

#include "database/UEthnicReligion.h"

#include <gtest/gtest.h>

namespace {

class EthnicReligionTest : public DbTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("defs/" + name, content);
    }
    std::string Folder() const { return Dir.File("defs"); }
};

} // namespace

TEST_F(EthnicReligionTest, KeysAndTheirDefaults) {
    Write("a.eth", "UID = 0\r\nName = Asterish\r\nText = People of the west\r\nColor = 10|20|30|40\r\n"
                   "ImageSmall = s.png\r\nImageMedium = m.png\r\nAttributes = *Coastal*\r\n");
    Write("b.eth", "UID = 1\r\nColor = 10|20|30\r\n");
    Write("c.eth", "UID = 2\r\n");
    TEthnics ethnics(Folder());
    ASSERT_EQ(ethnics.Count(), 3);
    const TEthnic& full = *ethnics.Get(0);
    EXPECT_EQ(full.Name, "Asterish");
    EXPECT_EQ(full.Text, "People of the west");
    EXPECT_EQ(full.Color, 0x281E140Au);
    EXPECT_EQ(full.ImageSmall, "s.png");
    EXPECT_EQ(full.ImageMedium, "m.png");
    EXPECT_EQ(full.Attributes, "*Coastal*");
    EXPECT_EQ(ethnics.Get(1)->Color, 0x001E140Au); // three fields: alpha 0
    EXPECT_EQ(ethnics.Get(2)->Color, 0u);
    EXPECT_EQ(ethnics.Get(2)->Name, "");
    EXPECT_EQ(ethnics.Caption, "Ethnics Definitions");
    EXPECT_EQ(Log(), std::vector<std::string>{Line(0, {"TEthnics.LoadFromFile ", "3",
                                                       " Ethnics loaded, from ", "3", " Ethnics files."})});
}

TEST_F(EthnicReligionTest, ReligionsSequenceMessageHasNoSubjectAndBadIndexGivesTheFirst) {
    USettings::FullDebug = true;
    Write("a.rel", "UID = 0\r\nName = Old Faith\r\n");
    Write("b.rel", "UID = 2\r\nName = New Faith\r\n");
    TReligions religions(Dir.File("defs"));
    EXPECT_EQ(religions.Caption, "Religions Definitions");
    EXPECT_EQ(religions.Get(5)->Name, "Old Faith");
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            Line(0, {"TReligions.LoadFromFile ", "2", " Religions loaded, from ", "2", " Religions files."}),
            Line(3, {"TReligions.LoadFromFile", "Index:", "1",
                     "Definitions structure has some discrepancies, make sure that 1 - the UID are "
                     "numbered in sequence, 2 - Start from zero"}),
            Line(3, {"TReligions.Get", "Religion Index out of range (Index/MaxIndex):", "5", "1"})}));
}

TEST_F(EthnicReligionTest, EthnicsOwnTextsAndAnEmptyDatabase) {
    Write("a.eth", "UID = one\r\nName = Word\r\n");
    TEthnics ethnics(Folder());
    TEthnics empty(Dir.File("none"));
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(ethnics.Get(0)->UID, INT32_MIN);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(0, {"TEthnics.LoadFromFile", "Incorrect Value for database object in file",
                           Dir.File("defs/a.eth")}),
                  Line(0, {"TEthnics.LoadFromFile ", "1", " Ethnics loaded, from ", "1", " Ethnics files."}),
                  Line(3, {"TEthnics.LoadFromFile", "Index:", "0",
                           "Ethnics definitions structure has some discrepancies, make sure that 1 - the UID "
                           "are numbered in sequence, 2 - Start from zero"}),
                  Line(0, {"TEthnics.LoadFromFile ", "0", " Ethnics loaded, from ", "0", " Ethnics files."}),
                  Line(3, {"TEthnics.Get", "Ethnics Index out of range (Index/MaxIndex):", "0", "-1"})}));
}
