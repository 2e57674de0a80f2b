// AI agendas: the 27-field text of one agenda, the "&"-separated list read
// back for its stack, texts of another field count and the owner check.
#include "ai/UAIAgenda.h"

#include "database/DbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

class AgendaTest : public DbTest {};

// An agenda with a distinct value in every field.
std::unique_ptr<TAIAgenda> Filled(int32_t owner, int32_t base) {
    auto a = std::make_unique<TAIAgenda>(owner);
    int32_t v = base;
    for (int32_t* field : {&a->Reserved1, &a->Kind, &a->Value, &a->RegionUID, &a->Fitness, &a->Lock, &a->StartTurn,
                           &a->EndTurn, &a->TargetFactionUID, &a->TargetUnitUID, &a->Reserved2, &a->Posture,
                           &a->SpecOrder1, &a->SpecOrder2, &a->SpecOrder3})
        *field = ++v;
    return a;
}

TEST_F(AgendaTest, TheTextOfOneAgenda) {
    EXPECT_EQ(Filled(900, 0)->Serialize(),
              "900|1|2|3|4|5|6|7|8|9|10|DEPREC|11|12|13|14|15|PH0|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|PH9");
    EXPECT_EQ(TAIAgenda(900).Serialize(),
              "900|-1|0|-2147483648|-1|0|0|-1|-1|-1|-1|DEPREC|-1|-1|-1|-1|-1|PH0|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|PH9");
}

TEST_F(AgendaTest, AListReadsBackForItsStack) {
    TAIAgendas list;
    list.Add(Filled(900, 0));
    list.Add(Filled(900, 20));
    const std::string text = list.Serialize();
    EXPECT_EQ(std::count(text.begin(), text.end(), '&'), 2);
    EXPECT_EQ(text.back(), '&');

    TAIAgendas back;
    back.Add(Filled(1, 50)); // emptied by the reader
    back.UnSerialize(777, text);
    ASSERT_EQ(back.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.Get(i)->OwnerUID, 777);
        TAIAgenda expected(777);
        expected.Assign(*list.Get(i));
        expected.OwnerUID = 777;
        EXPECT_EQ(back.Get(i)->Serialize(), expected.Serialize());
    }
    back.UnSerialize(777, "");
    EXPECT_EQ(back.Count(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(AgendaTest, ATextOfAnotherFieldCountIsNoMission) {
    std::string text = Filled(900, 0)->Serialize();
    for (const std::string& wrong : {text + "|PH10", text.substr(0, text.rfind('|')), std::string("garbage")}) {
        TAIAgenda a(0);
        a.Kind = 3;
        a.UnSerialize(wrong);
        EXPECT_EQ(a.Kind, 0) << wrong;
        EXPECT_EQ(a.OwnerUID, -1);
        EXPECT_EQ(a.Value, INT32_MIN);
    }
    // A non-numeric field reads 0.
    TAIAgenda a(0);
    a.UnSerialize("900|1|x|3|4|5|6|7|8|9|10|DEPREC|11|12|13|14|15|PH0|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|PH9");
    EXPECT_EQ(a.Kind, 0);
    EXPECT_EQ(a.Value, 3);
    EXPECT_EQ(a.SpecOrder3, 15);
}

TEST_F(AgendaTest, AnAgendaWithoutOwnerIsAnErrorInFullDebug) {
    TAIAgenda quiet(-1);
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    TAIAgenda logged(-1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TAIAgenda.Create", "Unknown owner group for agenda"})});
}

} // namespace
