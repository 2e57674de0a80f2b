// Faction attributes and their overrides: validated keys, the modifier list,
// the priority limit, the name check and the look-up by kind and level.
#include "DbTest.h"

#include "database/UFacAttribDef.h"

#include <gtest/gtest.h>

namespace {

TGameSim* const SomeOwner = reinterpret_cast<TGameSim*>(0x1000);

class FacAttribDefTest : public DbTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return Dir.Write("defs/" + name, content);
    }
    std::string AttribSummary(int n) const {
        return Line(0,
                    {"TFacAttribDefs.LoadFromFile ", std::to_string(n), " Faction Atttributes loaded from ",
                     std::to_string(n), " Attributes Definition files."});
    }
    std::string OverrideSummary(int n) const {
        return Line(0, {"TFacAttribsOverride.LoadFromFile ", std::to_string(n),
                        " F.A. Overrides loaded from ", std::to_string(n), " Attributes Definition files."});
    }
};

} // namespace

TEST_F(FacAttribDefTest, AttributeKeysAndModifierList) {
    Write("a.att", "UID = 0\r\nKind = 30\r\nSubType = 2\r\nName = Parliament\r\nText = Elected\r\n"
                   "ImageSmall = s.png\r\nImageMedium = m.png\r\nImageLarge = l.png\r\nElectionRuler = 1\r\n"
                   "ElectionCabinet = 2\r\nModifier0 = 4\r\nModifier1 = 9\r\nModifier3 = 5\r\n");
    Write("b.att", "UID = 1\r\nKind = 30\r\nSubType = 2\r\nName = Second\r\nElectionRuler = yes\r\n");
    TFacAttribDefs defs(Dir.File("defs"), SomeOwner);
    EXPECT_EQ(defs.Owner(), SomeOwner);
    EXPECT_EQ(defs.Caption, "Faction Attributes Definitions");
    const TFacAttribDef& a = *defs.Get(0);
    EXPECT_EQ(a.Kind, 30);
    EXPECT_EQ(a.SubType, 2);
    EXPECT_EQ(a.Text, "Elected");
    EXPECT_EQ(a.ImageSmall + a.ImageMedium + a.ImageLarge, "s.pngm.pngl.png");
    EXPECT_EQ(a.ElectionRuler, 1);
    EXPECT_EQ(a.ElectionCabinet, 2);
    EXPECT_EQ(a.Modifiers.ToFieldText(), "4|9|"); // the list ends at the missing "Modifier2"
    EXPECT_EQ(defs.Get(1)->ElectionRuler, 0);
    EXPECT_EQ(defs.Get(1)->Modifiers.Count(), 0);
    // Two definitions of one kind and level: the lower index.
    EXPECT_EQ(defs.GetByKindAndSubType(30, 2), &a);
    EXPECT_EQ(defs.GetByKindAndSubType(30, 3), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{AttribSummary(2)});
}

TEST_F(FacAttribDefTest, BadAttributeValuesAreLoggedInReadingOrder) {
    const std::string file = Write("a.att", "UID = 0\r\nSubType = high\r\nName = Ab\r\nModifier0 = 4\r\n"
                                            "Modifier1 = $modUnknown\r\nModifier2 = 6\r\n");
    const std::string three = Write("b.att", "UID = 1\r\nKind = 10\r\nSubType = 1\r\nName = Abc\r\n");
    for (bool fullDebug : {false, true}) {
        SCOPED_TRACE(fullDebug);
        TFileParser::Release();
        ClearLog();
        USettings::FullDebug = fullDebug;
        TFacAttribDefs defs(Dir.File("defs"), nullptr);
        ASSERT_EQ(defs.Count(), 2);
        EXPECT_EQ(defs.Get(0)->Kind, INT32_MIN);
        EXPECT_EQ(defs.Get(0)->SubType, INT32_MIN);
        EXPECT_EQ(defs.Get(0)->Name, "Ab"); // logged and kept
        EXPECT_EQ(defs.Get(0)->Modifiers.ToFieldText(), "4|6|");
        const int s = fullDebug ? 2 : 0;
        const std::string name = "TFacAttribDefs.LoadFromFile";
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             Line(s, {name, "Incorrect Value for database object (UID) in file", file}),
                             Line(s, {name, "Incorrect Value for database object (UID) in file", file}),
                             Line(s, {name, "Incorrect entry for database object (Name): Length < 3", file}),
                             Line(2, {name, "Alias not parsed correctly", "MODUNKNOWN", file, "60"}),
                             AttribSummary(2)}));
    }
}

TEST_F(FacAttribDefTest, OverridePriorityIsLimitedToTenFromAbove) {
    struct Case {
        const char* Priority;
        int32_t Stored;
        bool Bad, Negative;
    };
    const Case cases[] = {{"15", 10, false, false},
                          {"10", 10, false, false},
                          {"0", 0, false, false},
                          {"-3", -3, false, true},
                          {"top", INT32_MIN, true, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = std::to_string(i);
        std::string text = "UID = " + id;
        text += "\r\nName = Override" + id + "\r\nKind = 30\r\nValue = 2\r\nPriority = ";
        text += std::string(cases[i].Priority) + "\r\nText = Imposed\r\n";
        Write("o" + id + ".fao", text);
    }
    TFacAttribsOverrides overrides(Dir.File("defs"), SomeOwner);
    EXPECT_EQ(overrides.Owner(), SomeOwner);
    EXPECT_EQ(overrides.Caption, "Faction Attributes Override Definitions");
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Priority);
        const TFacAttribsOverride& o = *overrides.Get(int32_t(i));
        EXPECT_EQ(o.Priority, cases[i].Stored);
        EXPECT_EQ(o.Kind, 30);
        EXPECT_EQ(o.Value, 2);
        EXPECT_EQ(o.Text, "Imposed");
        const std::string file = Dir.File("defs/o" + std::to_string(i) + ".fao");
        if (cases[i].Bad)
            expected.push_back(Line(
                0, {"TFacAttribsOverride.LoadFromFile", "Incorrect entry for Priority in DB file", file}));
        if (cases[i].Negative)
            expected.push_back(
                Line(0, {"TFacAttribsOverride.LoadFromFile",
                         "Incorrect entry for Priority in DB file, must be a positive value", file}));
    }
    expected.push_back(OverrideSummary(int(std::size(cases))));
    EXPECT_EQ(Log(), expected);
}

TEST_F(FacAttribDefTest, OverrideChecksAndItsSequenceLineUnderThePluralName) {
    const std::string file = Write("a.fao", "UID = 1\r\nName = Ov\r\nPriority = 5\r\n");
    TFacAttribsOverrides overrides(Dir.File("defs"), nullptr);
    const TFacAttribsOverride& o = *overrides.Get(0);
    EXPECT_EQ(o.Kind, INT32_MIN);
    EXPECT_EQ(o.Value, INT32_MIN);
    EXPECT_EQ(overrides.Get(3), &o);
    const std::string name = "TFacAttribsOverride.LoadFromFile";
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Line(0, {name, "Incorrect entry for Kind in DB file", file}),
                  Line(0, {name, "Incorrect entry for Value in DB file", file}),
                  Line(0, {name, "Incorrect entry for database object (Name): Length < 3", file}),
                  OverrideSummary(1),
                  Line(3, {"TFacAttribsOverrides.LoadFromFile", "Index", "0",
                           "F.A. Overrides definitions structure has some discrepancies, make sure that 1 - "
                           "the UID are numbered in sequence, 2 - Start from zero"}),
                  Line(3, {"TFacAttribsOverrides.Get", "Index out of range (Index/MaxIndex):", "3", "0"})}));
}
