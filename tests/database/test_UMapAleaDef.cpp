// Map-hazard definitions: every key with its default, the silent fall back
// on values that are not integers, and "NULL" attributes.
#include "DbTest.h"

#include "core/UGlobProc.h"
#include "database/UMapAleaDef.h"

#include <gtest/gtest.h>

namespace {

// Writes .ale files and reads them back through TMapAleaDefs. It changes no global settings of its
// own, so it needs no TearDown.
class MapAleaDefTest : public DbTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("MapAleas/" + name, content);
    }
    // One number serves for both counts, definitions and files, because no file in these tests is
    // rejected.
    static std::string Summary(int n) {
        return Line(0, {"TMapAleaDefs.LoadFromFile ", std::to_string(n), "TMapAleaDef loaded, from ",
                        std::to_string(n), "files."});
    }
};

} // namespace

TEST_F(MapAleaDefTest, EveryKeyIsRead) {
    Write("fever.ale",
          "UID = 0\r\nKind = 2\r\nName = Marsh Fever\r\nText = Fever rises from the fens.\r\nColor = 120|160|40|200\r\n"
          "ImageSmall = Fever_S.png\r\nImageMedium = Fever_M.png\r\nAttributes = *Sickness*\r\nTurnProba = 40\r\n"
          "TurnIndexes = 5|6|7\r\nMinSUTrigger = 3\r\nRegionProba = 25\r\nRgnProbaChgPerSU = 50\r\n"
          "MinWeather = 0\r\nMaxWeather = 1\r\nRegion_Icon = Fever_Icon.png\r\nRegion_Tooltip = strFeverTip\r\n"
          "Sound_Over = 12\r\nSoundProba_Over = 150\r\nSoundRare_Over = 13\r\nEffect_OnlyIfAttrib = 1\r\n"
          "Effect_CohLossPerc = 10\r\nEffect_HitLossPerc = 5\r\nEffect_SupLossPerc = 15\r\nEffect_CanKill = 1\r\n"
          "Effect_MaxOccurs = 20\r\nEffect_LockDuration = 2\r\nEffect_AreaDesc = strFeverArea\r\n"
          "Effect_UnitDesc = strFeverUnit\r\n");
    TMapAleaDefs defs(Dir.File("MapAleas"));
    EXPECT_EQ(defs.Caption, "Map Aleas Definitions");
    const TMapAleaDef& d = *defs.Get(0);
    EXPECT_EQ(d.Kind, 2);
    EXPECT_EQ(d.Name, "Marsh Fever");
    EXPECT_EQ(d.Text, "Fever rises from the fens.");
    // The four numbers are passed to MakeARGB in the order in which the file has them.
    EXPECT_EQ(d.Color, UGlobProc::MakeARGB(120, 160, 40, 200));
    EXPECT_EQ(d.ImageSmall + " " + d.ImageMedium, "Fever_S.png Fever_M.png");
    EXPECT_EQ(d.Attributes, "*Sickness*");
    EXPECT_EQ(d.TurnProba, 40);
    // The turn list is kept as the text of the file, bars included, and is not split into numbers
    // on loading.
    EXPECT_EQ(d.TurnIndexes, "5|6|7");
    EXPECT_EQ(d.MinSUTrigger, 3);
    EXPECT_EQ(d.RegionProba, 25);
    EXPECT_EQ(d.RgnProbaChgPerSU, 50);
    EXPECT_EQ(d.MinWeather, 0);
    EXPECT_EQ(d.MaxWeather, 1);
    EXPECT_EQ(d.Region_Icon, "Fever_Icon.png");
    // Stays the text key as written; no alias is defined for it here. The same goes for the two
    // Effect descriptions below.
    EXPECT_EQ(d.Region_Tooltip, "strFeverTip");
    EXPECT_EQ(d.Sound_Over, 12);
    // A value of 150 is kept as it is: loading does not limit this key to 100.
    EXPECT_EQ(d.SoundProba_Over, 150);
    EXPECT_EQ(d.SoundRare_Over, 13);
    // The flag is written as "1" in this file; the next test shows that "yes" and "2" both read as
    // false.
    EXPECT_TRUE(d.Effect_OnlyIfAttrib);
    EXPECT_EQ(d.Effect_CohLossPerc, 10);
    EXPECT_EQ(d.Effect_HitLossPerc, 5);
    EXPECT_EQ(d.Effect_SupLossPerc, 15);
    EXPECT_TRUE(d.Effect_CanKill);
    EXPECT_EQ(d.Effect_MaxOccurs, 20);
    EXPECT_EQ(d.Effect_LockDuration, 2);
    EXPECT_EQ(d.Effect_AreaDesc, "strFeverArea");
    EXPECT_EQ(d.Effect_UnitDesc, "strFeverUnit");
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(1)});
}

TEST_F(MapAleaDefTest, MissingAndBadValuesTakeTheirDefaultsSilently) {
    // The first file has nothing but its UID; the second writes words where
    // integers belong, "NULL" attributes and flags other than "1".
    Write("a.ale", "UID = 0\r\n");
    // MaxWeather is present but empty, which counts as a bad value just like a word does and gives
    // 99.
    Write("b.ale", "UID = 1\r\nKind = storm\r\nAttributes = NULL\r\nTurnProba = often\r\nMinWeather = snow\r\n"
                   "MaxWeather = \r\nSound_Over = loud\r\nSoundRare_Over = x\r\nEffect_MaxOccurs = many\r\n"
                   "Effect_OnlyIfAttrib = yes\r\nEffect_CanKill = 2\r\n");
    TMapAleaDefs defs(Dir.File("MapAleas"));
    ASSERT_EQ(defs.Count(), 2);
    // Both definitions must pass the same checks, which shows that an absent key and an unreadable
    // one end in the same default.
    for (int32_t uid : {0, 1}) {
        SCOPED_TRACE(uid);
        const TMapAleaDef& d = *defs.Get(uid);
        EXPECT_EQ(d.Kind, 0);
        EXPECT_EQ(d.Name, "");
        EXPECT_EQ(d.Color, 0u);
        // Absent in the first file and "NULL" in the second: the word is turned into an empty
        // string and not kept as text.
        EXPECT_EQ(d.Attributes, "");
        EXPECT_EQ(d.TurnProba, 0); // never active
        // The two limits default to -1 and 99, unlike TurnProba and Kind, which default to 0. A
        // shared default of 0 for the integers would fail here.
        EXPECT_EQ(d.MinWeather, -1);
        EXPECT_EQ(d.MaxWeather, 99);
        EXPECT_EQ(d.Sound_Over, -1);
        EXPECT_EQ(d.SoundRare_Over, -1);
        EXPECT_EQ(d.Effect_MaxOccurs, 9999);
        EXPECT_FALSE(d.Effect_OnlyIfAttrib);
        EXPECT_FALSE(d.Effect_CanKill);
        // The start values of a new definition are replaced too.
        EXPECT_EQ(d.Region_Icon, "");
        EXPECT_EQ(d.Region_Tooltip, "");
        EXPECT_EQ(d.Effect_AreaDesc, "");
    }
    // Both files count as loaded and nothing else is logged, so a mistyped value in such a file
    // leaves no trace in the log.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(2)});
}
