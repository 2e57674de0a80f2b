// Writes the seeds that come from a loaded bundled game into the corpus
// folders given as the argument (fuzz/corpus): the 1850 game's turn file of
// its first faction and a small game cut from it, that faction's order
// file, every faction block of the 1855 game, a few message blocks and a
// game-file archive with and without the password; and the definition
// caches of the bundled module as a first start with the cache setting on
// writes them ("Models.Cached", "Units.Cached"), with a "Regions.Cached"
// made of its region files (the program reads that cache, never writes it).
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "affairs/UGameEvent.h"
#include "core/UZulZip.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string SeedText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

void WriteSeed(const std::string& file, const std::vector<std::string>& lines) {
    UPlatFiles::WriteFile(file, SeedText(lines));
}

// A small game from a game file's lines: the header, the first faction
// block with its first stack only, and the closing tag. A whole game takes
// tens of milliseconds to load; the fuzzer tries many more small ones.
std::vector<std::string> SmallGame(const std::vector<std::string>& lines) {
    constexpr size_t HeaderLines = 51;
    std::vector<std::string> small(lines.begin(), lines.begin() + std::ptrdiff_t(HeaderLines));
    size_t at = HeaderLines;
    while (at < lines.size() && lines[at] != "  {Faction}") ++at;
    bool firstStack = true, skipping = false;
    for (; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line == "    {Group}") {
            skipping = !firstStack;
            firstStack = false;
        }
        if (!skipping) small.push_back(line);
        if (line == "    {/Group}") skipping = false;
        if (line == "  {/Faction}") break;
    }
    small.push_back(lines.back());
    return small;
}

// A seed of a target that feeds several readers: the reader's name as the
// first line, then the file.
void WriteReaderSeed(const std::string& file, const std::string& reader, const std::string& text) {
    UPlatFiles::WriteFile(file, reader + "\n" + text);
}

// The cache that the database writes on a first start over a copy of the
// bundled folder; its text.
template <typename T> std::string FirstStartCache(const std::string& name, const std::string& cacheName) {
    const std::string folder = UFuzzSupport::Folder() + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::copy(UFuzzSupport::BundledModule() + "/GameData/" + name, folder,
                          std::filesystem::copy_options::recursive);
    USettings::sysCachedModels = true;
    { T defs(folder); }
    UFuzzSupport::KeepFuzzSettings();
    std::string text;
    UPlatFiles::ReadWhole(folder + "/" + cacheName, text);
    return text;
}

void WriteCacheSeeds(const std::string& corpus) {
    WriteReaderSeed(corpus + "/caches/Models.Cached", "Models.Cached", FirstStartCache<TModels>("Models", "Models.Cached"));
    WriteReaderSeed(corpus + "/caches/Units.Cached", "Units.Cached", FirstStartCache<TListUnitDefs>("Units", "Units.Cached"));
    std::string regions;
    for (const auto& entry : std::filesystem::directory_iterator(UFuzzSupport::BundledModule() + "/GameData/Regions")) {
        if (entry.path().extension() != ".rgn") continue;
        std::string text;
        UPlatFiles::ReadWhole(entry.path().string(), text);
        regions += "#RegionStart#\r\n" + text;
        if (!text.empty() && text.back() != '\n') regions += "\r\n";
        regions += "#RegionEnd#\r\n";
    }
    WriteReaderSeed(corpus + "/caches/Regions.Cached", "Regions.Cached", regions);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::string corpus = argv[1];
    UFuzzSupport::Start();
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;

    std::vector<std::string> lines = UFuzzSupport::ScenarioLines("1850");
    if (!game.UnSerialize(&lines)) return 1;
    TFaction* first = game.Factions()->Get(0);
    lines.clear();
    game.Serialize(&lines, first);
    WriteSeed(corpus + "/gamesim/turn-1850.trn", lines);
    WriteSeed(corpus + "/gamesim/small-1850.trn", SmallGame(lines));
    lines.clear();
    first->Serialize(&lines);
    WriteSeed(corpus + "/orders/orders-1850.ord", lines);

    lines = UFuzzSupport::ScenarioLines("1855");
    if (!game.UnSerialize(&lines)) return 1;
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) {
        lines.clear();
        game.Factions()->Get(i)->Serialize(&lines);
        WriteSeed(corpus + "/faction/faction-1855-" + std::to_string(i) + ".txt", lines);
    }

    TGameEventStruc record;
    UGameEvent::InitGameEventStruc(record);
    record.UID = 1000001;
    record.SubType = 12;
    record.RegionUID = 3;
    record.FactionUID = 0;
    record.OtherFactionUID = 1;
    record.Title = "$strBattle";
    record.Body = "A text with \xA4 values|and fields";
    record.Name = "Highmoor";
    lines.clear();
    TGameEvent::Create(record)->Serialize(&lines);
    WriteSeed(corpus + "/event/event-default.txt", lines);
    record.Category = 1;
    record.DisplayKind = 2;
    record.Sub1 = "5|7|";
    lines.clear();
    TGameEvent::Create(record)->Serialize(&lines);
    WriteSeed(corpus + "/event/event-window.txt", lines);

    const std::string member = UFuzzSupport::Folder() + "/Game.tmp";
    const std::string text = "{Gamesim}\r\n1000001\r\n1\r\n{/Gamesim}\r\n";
    UZulZip::SaveTextToZip(member, text, corpus + "/zip/plain.zip", "", false);
    UZulZip::SaveTextToZip(member, text, corpus + "/zip/password.zip", UZulZip::ArchivePassword(), false);

    std::filesystem::create_directories(corpus + "/caches");
    WriteCacheSeeds(corpus);
    return 0;
}
