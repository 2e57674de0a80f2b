// The numbers of a region file (coordinates, triangles, links, adjacencies)
// read as the general text conversions read them, for field texts of every
// kind: plain decimals, which the map reads itself, and all the others.
#include "MapTest.h"

#include "core/UGeometry.h"
#include "core/ZUProcUtils.h"
#include "world/UMap.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

class UMapNumbersTest : public MapTest {};

const std::vector<std::string> FieldTexts = {
    "7",  "-7",         "0",           "-0",         "007",  "+7",  "123456789", "-123456789",
    "1234567890", "-2147483648", "2147483648", "9999999999", "x1F", "0x10", "1e2", "2,5",
    "7.5", " 7", "7 ", "7x", "--7", "-", "1-2", "\x01" "5"};

std::string Repeated(const std::string& field, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "|" : "") + field;
    return text;
}

// The value of a line "Key = <text>" as a record gives it: leading blanks
// dropped, the end trimmed.
std::string RecordValue(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

} // namespace

TEST_F(UMapNumbersTest, FieldsReadAsTheGeneralConversions) {
    USettings::sysMapCoordinatesCoeff = 150;
    std::string text = "UID = 0\r\nName = A\r\nx = 0\r\ny = 0\r\nxc = 0\r\nyc = 0\r\nDisplayNb = 0\r\n";
    std::string polygon; // the poly values joined as the loader joins them
    for (size_t i = 0; i < FieldTexts.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string& field = FieldTexts[i];
        text += "Poly" + n + " = " + Repeated(field, 3) + "|&||" + field + "\r\n";
        text += "Triangle" + n + " = " + Repeated(field, 9) + "\r\n";
        text += "TransLink" + n + " = " + Repeated(field, 2) + "\r\n";
        text += "Adjacency" + n + " = " + field + "\r\n";
        polygon += RecordValue(Repeated(field, 3) + "|&||" + field) + "&";
    }
    WriteRegion("0A.rgn", text);
    TMap map(RegionsFolder());
    ASSERT_EQ(map.Count(), 1);
    const TRegionDef& r = *map.Get(0);

    TListCoo coos;
    TCoo::LoadCooList(polygon, &coos, 150, true);
    ASSERT_EQ(r.Polygon.Count(), coos.Count());
    for (int32_t i = 0; i < coos.Count(); ++i)
        EXPECT_EQ(r.Polygon.Get(i)->ToText(), coos.Get(i)->ToText()) << i;

    ASSERT_EQ(r.Triangles.Count(), int32_t(FieldTexts.size()));
    TDoubleList links;
    for (size_t i = 0; i < FieldTexts.size(); ++i) {
        const std::string value = RecordValue(Repeated(FieldTexts[i], 9));
        std::vector<std::string> fields;
        ZUProcUtils::SplitToList(value, fields, '|', true);
        const TTriangle& t = *r.Triangles.Get(int32_t(i));
        const float read[9] = {t.X1, t.Y1, t.Z1, t.X2, t.Y2, t.Z2, t.X3, t.Y3, t.Z3};
        for (size_t k = 0; k < 9; ++k) {
            const float expected =
                k < fields.size() ? float(ZUProcUtils::GetFloatField(fields[k], 1, '|')) * 1.5f : 0.0f;
            // bit for bit: the negative zero of "-0" too
            EXPECT_EQ(std::bit_cast<uint32_t>(read[k]), std::bit_cast<uint32_t>(expected))
                << "'" << FieldTexts[i] << "' field " << k;
        }
        const std::string pair = RecordValue(Repeated(FieldTexts[i], 2));
        links.Add(ZUProcUtils::GetIntField(pair, 1, '|', 0, 1), ZUProcUtils::GetIntField(pair, 2, '|', 0, 1));
        const int32_t adjacency = ZUProcUtils::SafeStrToInt(FieldTexts[i], true, ZUProcUtils::NoValue);
        EXPECT_EQ(r.Adjacencies.GetValue(int32_t(i)), adjacency == ZUProcUtils::NoValue ? 0 : adjacency)
            << "'" << FieldTexts[i] << "'";
    }
    EXPECT_EQ(r.TransLinks.Serialize(), links.Serialize());
}
