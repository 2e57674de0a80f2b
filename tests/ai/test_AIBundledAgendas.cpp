// The first hosted turn of a new game of the bundled 1855 scenario: Borovia's
// Northern Army in Eastmark draws its saved Defend agenda for besieged
// Sturmfeld, its order file carries the march, the agenda and the posture,
// the hosted days move it, and two seeded runs write the same orders and
// agenda dump.
#include "ai/AIBundledTest.h"

#include "ai/UAIAgenda.h"
#include "forces/UGroup.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

class AIBundledAgendasTest : public AIBundledTest {
protected:
    struct TTurn {
        std::string Orders, Dump, Log;
        int32_t ArmyUID = -1;
        int32_t Destination = -1, Posture = -1;
        std::string Agendas;
        bool Moved = false;
    };
    // The first hosted turn of a new game, the dice seeded before the host
    // starts; again re-hosts the same game from the files the first run
    // began with. What Borovia's AI did.
    TTurn HostFirstTurn(bool again) {
        TTurn result;
        TGameSim& game = Load("1855");
        std::filesystem::remove_all(UGlobVar::AILogsFolder);
        std::filesystem::remove(Dir.File("ai.txt"));
        const std::string saved = Dir.File("FirstTurn");
        std::string folder = UGlobVar::SavesFolder + "/1855";
        if (!again) {
            std::filesystem::remove_all(folder);
            folder = NewGame(game);
            EXPECT_TRUE(game.SaveGame(false));
            std::filesystem::copy(folder, saved, std::filesystem::copy_options::recursive);
        } else {
            for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 2;
            TFaction* player = game.Factions()->GetFactionByFactionTag("AAA", false);
            player->AILevel = 0;
            game.CurrentFaction = player;
            player->SetLocalPlayer(true);
            std::filesystem::remove_all(folder);
            std::filesystem::copy(saved, folder, std::filesystem::copy_options::recursive);
            game.GameFileName = folder + "/1855~AAA.trn";
            game.GameFileMode = 2;
            game.GameLoaded = true;
        }
        const int32_t turn = game.CurrentTurn;
        ClearLog();
        UGlobProc::RandSeed(1855);
        THost& host = *game.Host();
        EXPECT_TRUE(host.StartProcess());
        result.Orders = TestSupport::ReadFile(folder + "/1855~BOR.ord");
        result.Dump = TestSupport::ReadFile(UGlobVar::AILogsFolder + "BBB" + std::to_string(turn) + "_Agendas.csv");
        UProfiler::FlushLog(3);
        result.Log = TestSupport::ReadFile(Dir.File("ai.txt"));
        // The army as the order intake left it in the hosted world.
        TFaction* borovia = game.Factions()->GetFactionByFactionTag("BBB", false);
        EXPECT_NE(borovia, nullptr);
        TGroup* army = nullptr;
        for (int32_t g = 0; borovia && g < borovia->Count(); ++g)
            if (borovia->Get(g)->StartSubSpace == 15 && borovia->Get(g)->IsGHQStack()) army = borovia->Get(g);
        EXPECT_NE(army, nullptr);
        if (!army) return result;
        result.ArmyUID = army->UID;
        result.Destination = army->EndSubSpace;
        result.Posture = army->Posture;
        result.Agendas = army->Agendas.Serialize();
        // The days of the turn, until the last before the next turn loads.
        for (int32_t day = 0; host.Processing && day < UGlobProc::DaysPerTurn - 1; ++day) {
            EXPECT_TRUE(host.MakeStep()) << day;
            TGroup* moving = borovia->GetGroupByUID(result.ArmyUID, true);
            if (moving && (moving->StartSubSpace != 15 || moving->GetMoveProgress() > 0)) result.Moved = true;
        }
        host.Processing = false;
        return result;
    }
};

TEST_F(AIBundledAgendasTest, TheNorthernArmyMarchesOnSturmfeldByItsSavedDefendAgenda) {
    const TTurn first = HostFirstTurn(false);
    ASSERT_NE(first.ArmyUID, -1);
    const std::regex mission(std::to_string(first.ArmyUID) +
                             "-Northern Army Power:[0-9]+ Health:[0-9]+% Eastmark>Sturmfeld Mission:Defend "
                             "Fitness:80% Need:-?[0-9]+ Threat:-?[0-9]+ GoalValue: 24000");
    EXPECT_TRUE(std::regex_search(first.Log, mission));
    EXPECT_EQ(first.Log.find("Exception caught:"), std::string::npos);
    // The order file: the march, the agenda kept as the stack's sixth text.
    EXPECT_EQ(first.Destination, 20);
    EXPECT_EQ(first.Posture, 1);
    const std::string agenda = std::to_string(first.ArmyUID) +
                               "|-1|2|300|20|80|100|61|63|-1|-1|DEPREC|-1|-1|-1|-1|-1|PH0|PH1|PH2|PH3|PH4|PH5|PH6|"
                               "PH7|PH8|PH9&";
    EXPECT_EQ(first.Agendas, agenda);
    EXPECT_NE(first.Orders.find(agenda), std::string::npos);
    EXPECT_TRUE(first.Moved);
    // The dump names the army's choice.
    EXPECT_EQ(first.Dump.rfind("UID;Name;Type;Power;Location;Stats;Selected Mission;AGENDAS; \n", 0), 0u);
    EXPECT_NE(first.Dump.find(std::to_string(first.ArmyUID) + ";Northern Army;LAND;"), std::string::npos);
    EXPECT_NE(first.Dump.find(";Defend > 20 Sturmfeld;Defend: 24000;"), std::string::npos);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The same turn hosted again, seeded alike, decides alike.
    const TTurn second = HostFirstTurn(true);
    EXPECT_EQ(second.Orders, first.Orders);
    EXPECT_EQ(second.Dump, first.Dump);
}

} // namespace
