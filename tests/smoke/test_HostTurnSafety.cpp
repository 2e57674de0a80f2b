// The background host ("zul host") as a hostile player meets it, on games
// that the make_game tool makes from the bundled 1850 scenario in a copy of
// the program folder: what each player's turn file holds, order files that
// cannot be used, and a turn whose files cannot all take their places (or
// whose host is killed while they do) leaving the game as it was.
#include "affairs/UGameEvent.h"
#include "core/LogLines.h"
#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/UZulZip.h"
#include "core/UGlobVar.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "platform/UPlatZip.h"
#include "settings/USettings.h"
#include "smoke/ProgramFolderTest.h"
#include "smoke/SmokeFiles.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "turn/UReplay.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Title = "1850";
const std::string Secret = "s3cret";

using SmokeFiles::ChangedFiles;
using SmokeFiles::ErrorLine;
using SmokeFiles::Holds;
using SmokeFiles::TreeOf;
using SmokeFiles::WriteLines;
// The log lines written while a test watches.
std::vector<std::string> Watched;
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The lines of one "{Faction}" block of a game file (the one whose UID line
// follows), indentation kept.
std::pair<size_t, size_t> FactionBlock(const std::vector<std::string>& lines, int32_t uid, const std::string& indent) {
    size_t open = 0;
    while (open + 1 < lines.size() &&
           !(lines[open] == indent + "{Faction}" && lines[open + 1] == indent + std::to_string(uid)))
        ++open;
    size_t close = open;
    while (close < lines.size() && lines[close] != indent + "{/Faction}") ++close;
    return {open, close};
}

class HostTurnSafetyTest : public ProgramFolderTest {
protected:
    HostTurnSafetyTest() : ProgramFolderTest({"zul", "make_game"}) {}

    // The players' password protects their factions.
    void PrepareFolder() override { SetGeneralOption("Password", Secret); }
    void TearDown() override {
        for (const std::string& path : Frozen) std::system(("chattr -ia '" + path + "' 2>/dev/null").c_str());
        ProgramFolderTest::TearDown();
    }
    std::string Folder() const { return Root() + "/MOX/Saves/" + Title + "/"; }
    std::string HostFile() const { return Folder() + Title + ".hst"; }
    std::string TurnFile(const std::string& id) const { return Folder() + THost::GetTurnFileName(Title, id); }
    std::string OrderFile(const std::string& id) const { return Folder() + THost::GetOrdersFileName(Title, id); }
    std::string Err() const { return TestSupport::ReadFile(Dir.File("err.txt")); }

    // Runs a program of the folder with its arguments (and environment
    // settings before it); its exit status.
    int Run(const std::string& program, const std::string& args, const std::string& env = "") const {
        const std::string command = "SDL_VIDEODRIVER=no-such-driver " + env + " '" + Root() + "/" + program + "' " +
                                    args + " >'" + Dir.File("out.txt") + "' 2>'" + Dir.File("err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The game of the 1850 scenario for Aster and Borovia, both played by
    // people, as make_game makes it.
    void MakeGame() {
        ASSERT_EQ(Run("make_game", "1850 AAA BBB"), 0) << Err();
        ASSERT_EQ(TestSupport::ReadFile(Dir.File("out.txt")), Title + "/" + Title + "~AAA.trn\n");
    }
    int Host(const std::string& id, const std::string& env = "") const {
        return Run("zul", "host '" + Title + "/" + THost::GetTurnFileName(Title, id) + "'", env);
    }
    // The faction's player opens the turn and saves the orders; a change
    // may be made to the world before they are saved.
    void SaveOrders(const std::string& id, const std::function<void(TGameSim&)>& change = nullptr) {
        // Written anew, not from orders saved before.
        fs::remove(OrderFile(id));
        Game().OnLoadGame_FilePicked(TurnFile(id));
        ASSERT_TRUE(Game().CurrentFaction);
        if (change) change(Game());
        ASSERT_TRUE(Game().SaveGame(false));
    }
    TGameSim& Read(const std::string& file) {
        std::vector<std::string> lines;
        THost::LoadGameFile(file, lines);
        EXPECT_TRUE(Game().UnSerialize(&lines)) << file;
        return Game();
    }
    // The host file with the faction's force pool of the unit type set to
    // `base`, written as the host writes it; the number of units of the type
    // the host then lets the faction have.
    int32_t SetHostForcePool(const std::string& tag, int32_t type, int32_t base) {
        TGameSim& host = Read(HostFile());
        TFaction& faction = *host.GetFactionByTag(tag);
        faction.SetUnitPool(type, base);
        std::vector<std::string> lines;
        {
            const THost::TTurnFileView view(*host.Host(), nullptr);
            EXPECT_TRUE(host.Serialize(&lines, nullptr));
        }
        WriteLines(HostFile(), lines);
        return faction.GetForcePoolSize(type, false);
    }
    // The tags and file identifiers of the factions that get a turn file.
    std::vector<std::string> TurnFileIDs() {
        Read(HostFile());
        std::vector<std::string> ids;
        for (int32_t i = 0; i < Game().Factions()->Count(); ++i)
            if (Game().Factions()->Get(i)->IsFullFaction()) ids.push_back(Game().Factions()->Get(i)->GetFactionFileID());
        return ids;
    }
    // A file made unchangeable until the test ends.
    void Freeze(const std::string& path, const char* flag = "+i") {
        Frozen.push_back(path);
        ASSERT_EQ(std::system(("chattr " + std::string(flag) + " '" + path + "'").c_str()), 0) << path;
    }
    void Thaw(const std::string& path) { std::system(("chattr -ia '" + path + "'").c_str()); }
    // Borovia's orders saved, then the game spoilt; mended after the turn.
    struct TSpoiltTurn {
        const char* Name;
        std::function<void()> Spoil, Mend;
        std::string Reason;
    };
    // Each spoilt turn is refused with its reason on standard error, is not
    // hosted and leaves the game folder as it was, Aster's order file aside.
    void ExpectTurnsRefused(const std::vector<TSpoiltTurn>& turns) {
        for (const TSpoiltTurn& c : turns) {
            SCOPED_TRACE(c.Name);
            SaveOrders("BOR");
            c.Spoil();
            auto before = TreeOf(Folder());
            before.erase(OrderFile("AAA"));
            EXPECT_EQ(Host("AAA"), 1);
            EXPECT_TRUE(Holds(Err(), c.Reason)) << Err();
            EXPECT_TRUE(Holds(Err(), "The turn was not hosted")) << Err();
            auto after = TreeOf(Folder());
            after.erase(OrderFile("AAA"));
            EXPECT_EQ(ChangedFiles(before, after), std::vector<std::string>());
            c.Mend();
        }
    }

    std::vector<std::string> Frozen;
};

// What each faction's turn file holds of every other faction, as the host
// file lets the test work it out: the stacks it sees (or that stand in a
// trade area), the messages addressed to it, no password.
struct TView {
    std::set<int32_t> Stacks, Messages;
    std::string Password;
    bool operator==(const TView&) const = default;
};

std::map<std::pair<int32_t, int32_t>, TView> ViewsOf(const TGameSim& world, bool expected) {
    std::map<std::pair<int32_t, int32_t>, TView> views;
    const TFactions& factions = *world.Factions();
    for (int32_t v = 0; v < factions.Count(); ++v) {
        TFaction* viewer = factions.Get(v);
        if (!viewer->IsFullFaction()) continue;
        for (int32_t o = 0; o < factions.Count(); ++o) {
            TFaction* owner = factions.Get(o);
            if (owner == viewer) continue;
            TView& view = views[{viewer->UID, owner->UID}];
            for (int32_t g = 0; g < owner->Count(); ++g) {
                TGroup* group = owner->Get(g);
                const TRegionDef* def = URegionDefs::RegionDefs->Get(group->StartSubSpace);
                const int32_t weather = world.Weather() ? world.Weather()->GetWeather(group->StartSubSpace) : 0;
                if (!expected || (def && def->TradeArea) || group->IsSeenBy(viewer, weather))
                    view.Stacks.insert(group->UID);
            }
            const TGameEvents& events = owner->GetGameEvents();
            for (int32_t e = 0; e < events.Count(); ++e)
                if (!expected || events.Get(e)->FactionUID == viewer->UID) view.Messages.insert(events.Get(e)->UID);
            view.Password = expected ? std::string() : owner->Password;
        }
    }
    return views;
}

// The texts of the messages the faction holds.
std::vector<std::string> MessageTexts(const TFaction& faction) {
    std::vector<std::string> texts;
    const TGameEvents& events = faction.GetGameEvents();
    for (int32_t e = 0; e < events.Count(); ++e) texts.push_back(events.Get(e)->Body);
    return texts;
}

} // namespace

// Two turns hosted: each turn file holds of the other factions only the
// stacks its faction sees, only the messages addressed to it and none of
// their passwords (Aster's digest stays in the host file and Aster's own
// file); the host's message lists start empty every turn: the spring rains'
// message of the first turn is gone from the second.
TEST_F(HostTurnSafetyTest, EachTurnFileHoldsOnlyWhatItsFactionMaySee) {
    MakeGame();
    const std::string rains = "The spring rains swell the rivers of the Western Marches.";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("turn " + std::to_string(run));
        SaveOrders("BOR");
        ASSERT_EQ(Host("AAA"), 0) << Err();
        const std::vector<std::string> ids = TurnFileIDs();
        TGameSim& host = Read(HostFile());
        const auto expected = ViewsOf(host, true);
        const std::vector<std::string> messages = MessageTexts(*host.GetFactionByTag("AAA"));
        EXPECT_EQ(std::count(messages.begin(), messages.end(), rains), run == 1 ? 1 : 0);
        const std::string asterDigest = host.GetFactionByTag("AAA")->Password;
        EXPECT_EQ(asterDigest.rfind("PBKDF2V:", 0), 0u) << asterDigest;
        // The filter has something to leave out.
        const auto all = ViewsOf(host, false);
        EXPECT_NE(expected, all);
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            const auto written = ViewsOf(Read(TurnFile(id)), false);
            const TFaction* self = nullptr;
            for (int32_t f = 0; f < Game().Factions()->Count(); ++f)
                if (Game().Factions()->Get(f)->GetFactionFileID() == id) self = Game().Factions()->Get(f);
            ASSERT_NE(self, nullptr);
            for (const auto& [key, view] : written) {
                if (key.first == self->UID) {
                    EXPECT_EQ(view, expected.at(key)) << key.second;
                }
            }
            const std::string own = self->Password;
            if (id == "AAA") {
                EXPECT_EQ(own, asterDigest);
            } else {
                EXPECT_FALSE(Holds(TestSupport::ReadFile(TurnFile(id)), asterDigest.substr(asterDigest.rfind(':') + 1)));
            }
        }
    }
}

// An order file for a password-protected faction must prove the password: a
// copy of the stored digest (taken here from the host file itself) stops
// the turn with nothing changed; the proof its own player's save makes is
// taken.
TEST_F(HostTurnSafetyTest, AnOrderFileProvesThePasswordNotItsDigest) {
    MakeGame();
    const std::string digest = Read(HostFile()).GetFactionByTag("AAA")->Password;
    ASSERT_FALSE(digest.empty());
    const int32_t asterUID = Game().GetFactionByTag("AAA")->UID;
    // Borovia's player forges Aster's orders from the host file's block.
    std::vector<std::string> host;
    UPlatFiles::ReadLines(HostFile(), host);
    const auto [open, close] = FactionBlock(host, asterUID, "  ");
    ASSERT_LT(close, host.size());
    std::vector<std::string> forged;
    for (size_t i = open; i <= close; ++i) forged.push_back(host[i].substr(2));
    WriteLines(OrderFile("AAA"), forged);
    SaveOrders("BOR");
    auto before = TreeOf(Folder());
    before.erase(OrderFile("BOR"));
    EXPECT_EQ(Host("BOR"), 1);
    EXPECT_TRUE(Holds(Err(), ErrorLine({"THost.PreHostProcess", "Order file refused, its password is not the faction's",
                                        OrderFile("AAA")})))
        << Err();
    auto after = TreeOf(Folder());
    after.erase(OrderFile("BOR"));
    EXPECT_EQ(ChangedFiles(before, after), std::vector<std::string>());

    // Aster's own save proves the password: the turn is hosted.
    Reload();
    SaveOrders("AAA");
    EXPECT_FALSE(Holds(TestSupport::ReadFile(OrderFile("AAA")), digest));
    EXPECT_EQ(Host("BOR"), 0) << Err();
}

// A turn that cannot land, for a file or folder that cannot move, or for a
// human player's order file that cannot be used: exit status 1, the reason
// on standard error, and the game folder with its backups as they were
// (Aster's own orders aside, saved before the turn starts). With the cause
// gone the turn is hosted.
TEST_F(HostTurnSafetyTest, ATurnThatCannotLandOrUseAPlayersOrdersLeavesTheGameAsItWas) {
    MakeGame();
    // A first turn makes a backup to move.
    SaveOrders("BOR");
    ASSERT_EQ(Host("AAA"), 0) << Err();
    const int32_t asterUID = Read(HostFile()).GetFactionByTag("AAA")->UID;
    const int32_t turn = Game().CurrentTurn;
    const int32_t boroviaUID = Game().GetFactionByTag("BBB")->UID;
    const std::string hostText = TestSupport::ReadFile(HostFile());
    // Borovia's order file with its lines changed.
    const auto changeOrders = [&](const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> lines;
        UPlatFiles::ReadLines(OrderFile("BOR"), lines);
        change(lines);
        WriteLines(OrderFile("BOR"), lines);
    };
    const auto immutable = [](const std::string& path) {
        return ErrorLine({"THost.RotateBackups", "Unable to rename", path, "the file is immutable or append-only"});
    };
    const std::vector<TSpoiltTurn> cases = {
        {"a turn file that cannot be replaced", [&] { Freeze(TurnFile("BOR")); },
         [&] { Thaw(TurnFile("BOR")); }, immutable(TurnFile("BOR"))},
        {"a host file that takes no more than appends", [&] { Freeze(HostFile(), "+a"); },
         [&] { Thaw(HostFile()); }, immutable(HostFile())},
        {"an order file that cannot leave the folder", [&] { Freeze(OrderFile("BOR")); },
         [&] { Thaw(OrderFile("BOR")); }, immutable(OrderFile("BOR"))},
        {"a backup that cannot move up", [&] { Freeze(Folder() + "Backup1"); },
         [&] { Thaw(Folder() + "Backup1"); }, immutable(Folder() + "Backup1")},
        {"a game folder that takes no more than new names", [&] { Freeze(Folder(), "+a"); },
         [&] { Thaw(Folder()); },
         ErrorLine({"THost.CheckBackupFolders", "The game folder is immutable or append-only:", Folder()})},
        {"a host file without Borovia's block",
         [&] {
             std::vector<std::string> lines;
             UPlatFiles::ReadLines(HostFile(), lines);
             const auto [open, close] = FactionBlock(lines, boroviaUID, "  ");
             lines.erase(lines.begin() + std::ptrdiff_t(open), lines.begin() + std::ptrdiff_t(close + 1));
             WriteLines(HostFile(), lines);
         },
         [&] { std::ofstream(HostFile(), std::ios::binary) << hostText; },
         ErrorLine(
             {"THost.ProcessTurn", "The host file holds no faction of the turn file", TurnFile("BOR")})},
        {"orders of another turn",
         [&] {
             changeOrders([&](std::vector<std::string>& lines) { lines.at(16) = std::to_string(turn - 1); });
         },
         [&] { SaveOrders("BOR"); },
         ErrorLine({"THost.PreHostProcess", "Order file refused, it holds the orders of turn",
                    std::to_string(turn - 1), "instead of", std::to_string(turn), OrderFile("BOR")})},
        {"orders cut short", [&] { changeOrders([](std::vector<std::string>& lines) { lines.resize(5); }); },
         [&] { SaveOrders("BOR"); },
         ErrorLine({"THost.PreHostProcess",
                    "Order file refused, it cannot be read or ends before its turn line", OrderFile("BOR")})},
        {"orders holding Aster's UID",
         [&] {
             changeOrders([&](std::vector<std::string>& lines) { lines.at(1) = std::to_string(asterUID); });
         },
         [&] { SaveOrders("BOR"); },
         ErrorLine({"THost.PreHostProcess", "Order file refused, it holds the faction UID",
                    std::to_string(asterUID), "instead of"})},
    };
    ExpectTurnsRefused(cases);
    SaveOrders("BOR");
    EXPECT_EQ(Host("AAA"), 0) << Err();
    EXPECT_EQ(Read(HostFile()).CurrentTurn, turn + 1);
}

// The host killed before each move of the landing, and after the last: the
// next host finds the journal and undoes the landing (the game folder then
// exactly as before the turn) or, once every move was made, finishes it (the
// new turn whole); hosting again then hosts the turn.
TEST_F(HostTurnSafetyTest, AHostKilledWhileTheFilesLandLeavesTheOldTurnOrTheNewOneWhole) {
    MakeGame();
    const std::vector<std::string> ids = TurnFileIDs();
    const int32_t turn = Game().CurrentTurn;
    SaveOrders("BOR");
    // Aster's orders as the host saves them, so that the folder before the
    // landing is known.
    SaveOrders("AAA");
    const auto before = TreeOf(Folder());
    const std::string pristine = Dir.File("pristine");
    fs::copy(Folder(), pristine, fs::copy_options::recursive);
    const auto restore = [&] {
        fs::remove_all(Folder());
        fs::copy(pristine, Folder(), fs::copy_options::recursive);
    };
    // The new turn whole: every game file at the next turn, the orders and
    // the tag in the first backup, nothing of the landing left.
    const auto newTurnWhole = [&] {
        for (const std::string& file : [&] {
                 std::vector<std::string> files{HostFile()};
                 for (const std::string& id : ids) files.push_back(TurnFile(id));
                 return files;
             }()) {
            std::vector<std::string> lines;
            THost::LoadGameFile(file, lines);
            ASSERT_GT(lines.size(), 3u) << file;
            EXPECT_EQ(lines[2], std::to_string(turn + 1)) << file;
        }
        for (const std::string id : {"AAA", "BOR"}) {
            EXPECT_FALSE(fs::exists(OrderFile(id)));
            EXPECT_TRUE(fs::exists(Folder() + "Backup1/" + THost::GetOrdersFileName(Title, id)));
        }
        EXPECT_TRUE(fs::exists(Folder() + "Backup1/" + Title + " - Turn" + std::to_string(turn) + ".tag"));
        for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(Holds(name, ".part") || Holds(name, ".prev") || Holds(name, ".old") ||
                         name == THost::LandingJournal)
                << entry.path();
        }
    };
    int32_t undone = 0, finished = 0;
    for (int32_t stop = 0;; ++stop) {
        SCOPED_TRACE("stopped before move " + std::to_string(stop));
        restore();
        const int status = Host("AAA", "ZUL_TEST_LANDING_STOP=" + std::to_string(stop));
        if (status == 0) break;
        ASSERT_EQ(status, 75) << Err();
        ASSERT_TRUE(fs::exists(Folder() + THost::LandingJournal));
        // The next host on the folder resolves the journal before anything else.
        Watched.clear();
        UProfiler::SetLogWatcher([](int32_t, int32_t, const std::string& line) { Watched.push_back(line); });
        const bool recovered = THost::RecoverLanding(Folder());
        UProfiler::SetLogWatcher(nullptr);
        ASSERT_TRUE(recovered);
        const auto Logged = [](const std::string& text) {
            return std::any_of(Watched.begin(), Watched.end(), [&](const std::string& line) { return Holds(line, text); });
        };
        // The computer factions' order files, which the killed host's AI
        // wrote before the days, are the only files more than before.
        auto now = TreeOf(Folder());
        for (auto it = now.begin(); it != now.end();)
            it = before.count(it->first) == 0 && EndsWith(it->first, ".ord") ? now.erase(it) : std::next(it);
        if (now == before) {
            ++undone;
            EXPECT_TRUE(Logged("The interrupted landing of the turn was undone in"));
        } else {
            ++finished;
            EXPECT_TRUE(Logged("The interrupted landing of the turn was finished in"));
            newTurnWhole();
        }
        ASSERT_LT(stop, 100);
    }
    EXPECT_GT(undone, 3);
    EXPECT_EQ(finished, 1);
    // Killed half-way, the host of the next start undoes the landing and
    // hosts the turn.
    restore();
    ASSERT_EQ(Host("AAA", "ZUL_TEST_LANDING_STOP=" + std::to_string(undone / 2)), 75);
    EXPECT_EQ(Host("AAA"), 0) << Err();
    EXPECT_TRUE(Holds(Err(), "The interrupted landing of the turn was undone in")) << Err();
    newTurnWhole();
}

// A unit raised this turn gets the elements of its unit type, made as
// raising makes them; an element the order adds beyond them (here a leader
// of another unit's model) is refused with an error naming the file.
TEST_F(HostTurnSafetyTest, AUnitRaisedThisTurnTakesTheElementsOfItsUnitType) {
    MakeGame();
    int32_t raisedType = -1, foreignModel = -1;
    std::set<int32_t> unitsBefore;
    SaveOrders("BOR", [&](TGameSim& game) {
        TFaction& borovia = *game.CurrentFaction;
        for (int32_t g = 0; g < borovia.Count(); ++g)
            for (int32_t u = 0; u < borovia.Get(g)->Count(); ++u) unitsBefore.insert(borovia.Get(g)->GetUnit(u)->UID);
        TGroup& first = *borovia.Get(0);
        // A unit of the type of the stack's last unit, raised as the player's
        // raising makes it, awaiting its payment.
        TUnit* raised = TFaction::CreateRaisingUnit(&first, first.GetUnit(first.Count() - 1)->UnitType);
        ASSERT_NE(raised, nullptr);
        raised->AwaitingPayment = 1;
        raisedType = raised->UnitType;
        std::set<int32_t> models;
        for (int32_t e = 0; e < raised->Count(); ++e) models.insert(raised->Get(e)->ModelUID);
        for (int32_t u = 0; u < first.Count() && foreignModel < 0; ++u)
            for (int32_t e = 0; e < first.GetUnit(u)->Count(); ++e)
                if (!models.count(first.GetUnit(u)->Get(e)->ModelUID)) foreignModel = first.GetUnit(u)->Get(e)->ModelUID;
        ASSERT_GE(foreignModel, 0);
        ASSERT_NE(raised->CreateSubUnits(foreignModel, 1, "Field Marshal", -1, -1), nullptr);
    });
    // Borovia's force pool has room for the unit.
    const int32_t counted = Read(HostFile()).GetFactionByTag("BBB")->GetUnitDefCount(raisedType, true);
    ASSERT_GT(SetHostForcePool("BBB", raisedType, counted + 1), counted);
    EXPECT_EQ(Host("AAA"), 3) << Err();
    EXPECT_TRUE(Holds(Err(), ErrorLine({"THost.CheckUnits", "Order file", OrderFile("BOR"), "raises unit"}))) << Err();
    const TFaction& borovia = *Read(HostFile()).GetFactionByTag("BBB");
    std::vector<const TUnit*> raised;
    for (int32_t g = 0; g < borovia.Count(); ++g)
        for (int32_t u = 0; u < borovia.Get(g)->Count(); ++u)
            if (!unitsBefore.count(borovia.Get(g)->GetUnit(u)->UID)) raised.push_back(borovia.Get(g)->GetUnit(u));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0]->UnitType, raisedType);
    EXPECT_EQ(raised[0]->Count(), raised[0]->GetUnitDef()->GetElementCount());
    for (int32_t e = 0; e < raised[0]->Count(); ++e) EXPECT_NE(raised[0]->Get(e)->ModelUID, foreignModel);
}

// Units raised this turn are counted against the faction's force pool as
// the player's raising counts them: of a unit type with room for N more,
// N + 1 raised in one order file give N units and an error for the last; a
// unit type outside the pool raises nothing. Each refusal names the file.
TEST_F(HostTurnSafetyTest, UnitsRaisedBeyondTheForcePoolAreRefused) {
    MakeGame();
    // Land unit types of more than a lone leader, not called up only in war.
    const TListUnitDefs& defs = *UUnitDef::ListUnitDefs;
    std::vector<int32_t> types;
    for (int32_t uid = 0; uid < defs.Count() && types.size() < 2; ++uid) {
        const TUnitDef* def = defs.Get(uid);
        const TModel* model = def && def->Composition.GetCount() > 0 ? def->GetFirstModel() : nullptr;
        if (model && model->ModelSubKind == 0 && def->GetElementCount() > 1 && !Holds(def->Attributes, "Mobilize"))
            types.push_back(uid);
    }
    ASSERT_EQ(types.size(), 2u);
    const int32_t pooled = types[0], unpooled = types[1];
    std::map<int32_t, int32_t> countsBefore;
    TFaction& before = *Read(HostFile()).GetFactionByTag("BBB");
    for (int32_t type : types) countsBefore[type] = before.GetUnitDefCount(type, true);
    const int32_t room = SetHostForcePool("BBB", pooled, countsBefore[pooled] + 1) - countsBefore[pooled];
    ASSERT_GE(room, 1);
    ASSERT_LE(room, 5);
    ASSERT_EQ(SetHostForcePool("BBB", unpooled, 0), 0);
    SaveOrders("BOR", [&](TGameSim& game) {
        TFaction& borovia = *game.CurrentFaction;
        const int32_t region = borovia.Get(0)->StartSubSpace;
        const auto raise = [&](int32_t type) {
            TGroup* stack = borovia.CreateGroupWithUnit(region, type, false, false);
            ASSERT_NE(stack, nullptr);
            stack->GetUnit(0)->AwaitingPayment = 1;
        };
        for (int32_t n = 0; n <= room; ++n) raise(pooled);
        raise(unpooled);
    });
    EXPECT_EQ(Host("AAA"), 3) << Err();
    const std::string err = Err();
    const auto refusals = [&](int32_t type) {
        const std::string line =
            "beyond the force pool of its unit type, refused: " + std::to_string(type) + " " + defs.Get(type)->Name;
        size_t n = 0;
        for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_TRUE(Holds(err, ErrorLine({"THost.CheckUnits", "Order file", OrderFile("BOR"), "raises unit"}))) << err;
    // One refusal of each: on the main log and on the host log, both echoed.
    EXPECT_EQ(refusals(pooled), 2u) << err;
    EXPECT_EQ(refusals(unpooled), 2u) << err;
    TFaction& borovia = *Read(HostFile()).GetFactionByTag("BBB");
    EXPECT_EQ(borovia.GetUnitDefCount(pooled, true), countsBefore[pooled] + room);
    EXPECT_EQ(borovia.GetUnitDefCount(unpooled, false), countsBefore[unpooled]);
}

// Fewer than one backup kept counts as one: turn after turn is hosted, and
// only the first backup stays.
TEST_F(HostTurnSafetyTest, NoBackupKeptCountsAsOne) {
    SetGeneralOption("sysBackupNum", "0");
    MakeGame();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        SaveOrders("BOR");
        ASSERT_EQ(Host("AAA"), 0) << Err();
    }
    EXPECT_TRUE(fs::is_directory(Folder() + "Backup1"));
    EXPECT_FALSE(fs::exists(Folder() + "Backup2"));
}

// The windowed host takes the game folder's lock as the background host
// does: while Aster's player resolves the turn in the window, a background
// host on the same game is refused, and the game is not touched by it.
TEST_F(HostTurnSafetyTest, TheWindowedHostHoldsTheGameFolderAgainstABackgroundHost) {
    MakeGame();
    SaveOrders("BOR");
    Game().OnLoadGame_FilePicked(TurnFile("AAA"));
    ASSERT_TRUE(Game().CurrentFaction);
    Game().EndTurn();
    ASSERT_TRUE(Game().Host()->Processing);
    auto before = TreeOf(Folder());
    EXPECT_EQ(Host("BOR"), 1);
    EXPECT_TRUE(Holds(Err(), ErrorLine({"BgHosting", "The game folder is in use by another host:", Folder()}))) << Err();
    EXPECT_EQ(ChangedFiles(before, TreeOf(Folder())), std::vector<std::string>());
    // Its turn ended, the folder is free again.
    Reload();
    EXPECT_EQ(Host("AAA"), 0) << Err();
}

// With replays on and plain files, the first backup keeps the replay of its
// own turn: the replay of the next turn takes the file's place by rename
// instead of being written into the file the backup shares.
TEST_F(HostTurnSafetyTest, TheFirstBackupKeepsTheReplayOfItsTurn) {
    SetGeneralOption("inoReplay", "1");
    MakeGame();
    Reload();
    std::vector<int32_t> turns;
    for (int run = 1; run <= 2; ++run) {
        SaveOrders("BOR");
        turns.push_back(Read(HostFile()).CurrentTurn);
        ASSERT_EQ(Host("AAA"), 0) << Err();
    }
    TReplay now(Game().Weather()), kept(Game().Weather());
    ASSERT_TRUE(now.Load(Folder() + "Replay_AAA.rpl"));
    ASSERT_TRUE(kept.Load(Folder() + "Backup1/Replay_AAA.rpl"));
    EXPECT_EQ(now.Infos->Turn, turns[1]);
    EXPECT_EQ(kept.Infos->Turn, turns[0]);
}

// In a zipped game every game file is an archive of exactly one member,
// encrypted with the game's password: an order file of two members or of an
// open one, and a host file in plain text, are refused and the turn is not
// hosted.
TEST_F(HostTurnSafetyTest, AZippedGameTakesOnlyArchivesOfOneEncryptedMember) {
    SetGeneralOption("UseZip", "1");
    MakeGame();
    Reload();
    const std::string password = UZulZip::ArchivePassword();
    std::string hostText;
    ASSERT_TRUE(UZulZip::ReadZippedText(HostFile(), password, hostText));
    const std::string zippedHost = TestSupport::ReadFile(HostFile());
    // Borovia's orders packed again: the members named, each with its password.
    const auto repack = [&](const std::vector<std::pair<std::string, std::string>>& members) {
        std::string orders;
        ASSERT_TRUE(UZulZip::ReadZippedText(OrderFile("BOR"), password, orders));
        fs::remove(OrderFile("BOR"));
        const std::string tmp = Dir.File("orders.tmp");
        std::ofstream(tmp, std::ios::binary) << orders;
        for (const auto& [name, key] : members) {
            std::string error;
            ASSERT_TRUE(UPlatZip::AddFile(OrderFile("BOR"), tmp, name, key, error)) << error;
        }
    };
    const std::vector<TSpoiltTurn> cases = {
        {"orders of two members",
         [&] {
             repack({{"1850~BOR.tmp", password}, {"extra.tmp", password}});
         },
         [] {},
         ErrorLine({"THost.LoadGameFile", "Archive refused:", OrderFile("BOR"),
                    "the archive holds 2 members, not one"})},
        {"orders not encrypted",
         [&] {
             repack({{"1850~BOR.tmp", ""}});
         },
         [] {},
         ErrorLine({"THost.LoadGameFile", "Archive refused:", OrderFile("BOR"),
                    "the archive's member is not encrypted"})},
        {"a host file in plain text", [&] { std::ofstream(HostFile(), std::ios::binary) << hostText; },
         [&] { std::ofstream(HostFile(), std::ios::binary) << zippedHost; },
         ErrorLine({"THost.ProcessTurn", "The host file of a zipped game is not an archive:", HostFile()})},
    };
    ExpectTurnsRefused(cases);
    SaveOrders("BOR");
    EXPECT_EQ(Host("AAA"), 0) << Err();
}
