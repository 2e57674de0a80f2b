// The bundled module's faction attributes bring its modifier groups, and the
// groups reach the element values and the ministry allocations.
#include "database/DbTest.h"

#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

using BundledFactionsTest = DbTest;

// The kinds of a group's pairs.
std::set<int32_t> KindsOf(const TFactionMod& group) {
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < group.Modifiers.GetCount(); ++i) kinds.insert(group.Modifiers.Keys.GetValue(i));
    return kinds;
}

} // namespace

TEST_F(BundledFactionsTest, AttributesNameTheBundledGroups) {
    TGameSim world;
    TFactionMods mods(Module + "/GameData/FacMods", &world);
    TFacAttribDefs attributes(Module + "/GameData/FacAttribs", &world);
    for (const auto& line : Log()) EXPECT_EQ(line.find("[Critical ]"), std::string::npos) << line;
    int32_t withGroups = 0;
    for (int32_t i = 0; i < attributes.Count(); ++i) {
        const TFacAttribDef& att = *attributes.Get(i);
        SCOPED_TRACE(att.Name);
        if (att.Modifiers.Count() > 0) ++withGroups;
        for (int32_t m = 0; m < att.Modifiers.Count(); ++m) {
            const int32_t uid = att.Modifiers.GetValue(m);
            EXPECT_TRUE(uid >= 0 && uid < mods.Count()) << uid;
        }
    }
    EXPECT_EQ(withGroups, 7); // every level but the tribal organisation

    // One group reaches the element values, one the ministry allocations.
    bool elements = false, ministry = false;
    for (int32_t uid = 0; uid < mods.Count(); ++uid) {
        const std::set<int32_t> kinds = KindsOf(*mods.Get(uid));
        if (kinds.count(19) && kinds.count(15) && kinds.count(16) && kinds.count(17) && kinds.count(18)) {
            elements = true;
            EXPECT_GT(mods.Get(uid)->Scope.Count(), 0); // scoped to families
        }
        for (int32_t kind = 186; kind <= 191; ++kind)
            if (kinds.count(kind)) ministry = true;
    }
    EXPECT_TRUE(elements);
    EXPECT_TRUE(ministry);
}
