// The region commons keep the answer to "has a structure of the region an
// attribute": it must stay the answer of reading every structure's definition
// text, whatever changed since it was kept.
#include "world/WorldTest.h"

#include "database/UDefAttributes.h"

#include <functional>

namespace {

class StructureAttributesTest : public WorldTest {
protected:
    struct TAnswer {
        bool Found = false;
        bool Quiet = true;
        size_t Logged = 0; // definitions looked up out of range
    };

    // The answer read from the texts: each structure of the region in order,
    // its definition's entries split and their first words compared.
    TAnswer Plain(int32_t region, const std::string& name) const {
        TAnswer answer;
        const TStructures& list = Commons->Get(region)->Structures;
        const TStrucDefs* defs = UStrucDef::StrucDefs;
        for (int32_t i = 0; i < list.Count() && !answer.Found; ++i) {
            const int32_t def = list.Get(i)->DefUID;
            if (!defs) continue;
            if (def < 0 || def >= defs->Count()) {
                answer.Quiet = false;
                ++answer.Logged;
                continue;
            }
            answer.Found = !UDefAttributes::FindEntry(defs->Item(def)->Attributes, name).empty();
        }
        return answer;
    }

    // Every region and name asked twice (the second time from what the
    // first kept) answers as the texts do, logging the same lines.
    void ExpectPlainAnswers(const std::string& stage) {
        for (int32_t region = 0; region < 3; ++region)
            for (const char* name : {"*Smoke*", "*SMOKE*", "*Industry*", "*Is_Canal*", "Industry", "*Mill*"})
                for (int ask = 0; ask < 2; ++ask) {
                    SCOPED_TRACE(stage + ", region " + std::to_string(region) + ", " + name);
                    const TAnswer plain = Plain(region, name);
                    const size_t logged = Log().size();
                    bool quiet = false;
                    EXPECT_EQ(Commons->HasStructureWithAttribute(region, name, quiet), plain.Found);
                    EXPECT_EQ(quiet, plain.Quiet);
                    EXPECT_EQ(Log().size() - logged, plain.Logged);
                }
    }
};

TEST_F(StructureAttributesTest, KeptAnswersFollowEveryChangeOfStructuresAndDefinitions) {
    USettings::FullDebug = true; // an out-of-range definition is logged as critical
    ASSERT_TRUE(Build(A, 0, 4)); // works: "*Industry* 4|*Smoke*"
    ASSERT_TRUE(Build(A, 0, 5)); // farmland: no attributes
    ASSERT_TRUE(Build(B, 1, 5));
    Commons->BaseUpdates();
    const auto structureOf = [&](TFaction* faction, int32_t region, int32_t def) {
        return faction->GetRegions().Fetch(region, true)->GetStrucByDefUID(def);
    };
    const std::vector<std::pair<std::string, std::function<void()>>> stages = {
        {"as built", [] {}},
        {"a definition's attributes rewritten",
         [&] { StrucDefs->Item(5)->Attributes = std::string("*Is_Canal*| *smoke* 2"); }},
        {"a definition's attributes emptied", [&] { StrucDefs->Item(4)->Attributes = std::string(); }},
        {"a structure given another definition", [&] { structureOf(A, 0, 5)->DefUID = 3; }},
        {"a structure added",
         [&] {
             ASSERT_TRUE(Build(B, 2, 5));
             Commons->BaseUpdates();
         }},
        {"a structure removed",
         [&] {
             A->GetRegions().Fetch(0, true)->RemoveStructure(structureOf(A, 0, 4));
             Commons->BaseUpdates();
         }},
        {"a definition UID out of range", [&] { structureOf(B, 1, 5)->DefUID = StrucDefs->Count(); }},
        {"no structure database", [] { UStrucDef::StrucDefs = nullptr; }},
        {"the database back", [&] { UStrucDef::StrucDefs = StrucDefs.get(); }},
        {"a definition added for that UID",
         [&] {
             TStrucDefStruc rec;
             rec.UID = StrucDefs->Count();
             rec.Kind = 4;
             rec.Name = "Lock";
             rec.Attributes = std::string("*Is_Canal*");
             StrucDefs->Add(std::make_unique<TStrucDef>(rec));
         }},
    };
    for (const auto& [stage, change] : stages) {
        change();
        ExpectPlainAnswers(stage);
    }
}

} // namespace
