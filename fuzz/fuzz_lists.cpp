// The module's lists and path files, the reader named by the input's first
// line, each read where the program reads it and then used:
// - "WeatherAreas.ini": the weather areas (the lines before a line "%%") and
//   one weather pattern file (the lines after it); the weather model built
//   and the weather of the first turn rolled.
// - "TradeAreas.ini", "ColonialAreas.ini": the economy's trade areas and the
//   colonial areas, built over the bundled world.
// - "Fonts.ini": the font list.
// - "ModPath.ini": the module folder it names, checked as the start-up
//   checks it.
// - "scriptbatch.ini": the creation scripts' batch list over the bundled
//   module's scripts folder, each listed script loaded.
// - "Picture.ini": the companion file of a picture, read when the pictures
//   are listed, then the picture's tile size asked for.
// - "Cursors.ini": the cursor list over the bundled module's cursor files.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "affairs/UColonialModule.h"
#include "core/UFontHandler.h"
#include "factions/UEcoModule.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "shell/UMain.h"
#include "shell/UMediaLibrarian.h"
#include "world/UWeather.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum TListReader { WeatherAreas, TradeAreas, ColonialAreas, Fonts, ModPath, ScriptBatch, Picture, Cursors };

const std::vector<std::string_view>& ReaderNames() {
    static const std::vector<std::string_view> names = {"WeatherAreas.ini", "TradeAreas.ini",  "ColonialAreas.ini",
                                                        "Fonts.ini",        "ModPath.ini",     "scriptbatch.ini",
                                                        "Picture.ini",      "Cursors.ini"};
    return names;
}

// The graphics folder of the picture and cursor readers: a picture of the
// bundled module as "picture.png" and its cursor files, copied once.
std::string GraphicsFolder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    folder = UFuzzSupport::FreshFolder("Graphics");
    const std::string bundled = UFuzzSupport::BundledModule() + "/Graphics";
    std::filesystem::copy_file(bundled + "/Flag.png", folder + "/picture.png");
    std::filesystem::create_directories(folder + "/Cursors");
    for (const auto& entry : std::filesystem::directory_iterator(bundled + "/Cursors"))
        if (entry.path().extension() == ".cur")
            std::filesystem::copy_file(entry.path(), folder + "/Cursors/" + entry.path().filename().string());
    return folder;
}

void ReadWeather(std::string_view text) {
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    std::string_view areas, pattern;
    UFuzzSupport::SplitAtMark(reinterpret_cast<const uint8_t*>(text.data()), text.size(), areas, pattern);
    if (areas.empty()) std::swap(areas, pattern);
    const std::string folder = UFuzzSupport::FreshFolder("Weathers");
    UFuzzSupport::WriteText("Weathers/WeatherAreas.ini", areas);
    UFuzzSupport::WriteText("Weathers/Pattern.ini", pattern);
    const UFuzzSupport::TRedirect weathers(UGlobVar::WeathersFolder, folder);
    TWeather weather(&game, 1);
    weather.CalcWeathers(1);
    weather.CalcWeathersAlt(1);
}

void ReadModPath(const std::string& file) {
    const UFuzzSupport::TRedirect module(UGlobVar::ModuleFolder, UGlobVar::ModuleFolderOfModPath(file));
    if (UGlobVar::ModuleFolder.empty()) UGlobVar::ModuleFolder = "MOX/";
    UGlobVar::ModuleFolder = UPlatFiles::NormalizePath(UGlobVar::ModuleFolder);
    UGlobVar::ModuleFolderProblem();
    UGlobVar::ModuleRoot();
    UGlobVar::UserRoot();
}

void ReadScriptBatch(const std::string& file) {
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    const std::string scripts = UFuzzSupport::BundledModule() + "/Scripts";
    const UFuzzSupport::TRedirect folder(UGlobVar::ScriptsFolder, scripts);
    const UFuzzSupport::TRedirect ini(UGlobVar::ScriptIniFile, scripts + "/Script.ini");
    const UFuzzSupport::TRedirect batch(UGlobVar::ScriptBatchFile, file);
    for (const std::string& script : UGameSim::CreationScripts()) game.ScriptEngine()->LoadScript(script);
}

void ReadPicture(std::string_view text) {
    const std::string folder = GraphicsFolder();
    UPlatFiles::WriteFile(folder + "/picture.ini", std::string(text));
    TMediaLibrarian pictures(folder);
    pictures.GetTileWidth("picture");
    pictures.GetTileHeight("picture");
}

void ReadCursors(std::string_view text) {
    const std::string folder = GraphicsFolder();
    UPlatFiles::WriteFile(folder + "/Cursors/Cursors.ini", std::string(text));
    const UFuzzSupport::TRedirect graphics(UGlobVar::GraphicsFolder, folder);
    TMain main;
    main.LoadCursors();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    UFuzzSupport::BeforeInput();
    std::string_view text;
    const size_t reader = UFuzzSupport::PickReader(data, size, ReaderNames(), text);
    const std::string folder = UFuzzSupport::FreshFolder("Lists");
    const std::string file = UFuzzSupport::WriteText("Lists/" + std::string(ReaderNames()[reader]), text);
    switch (TListReader(reader)) {
    case WeatherAreas:
        ReadWeather(text);
        break;
    case TradeAreas: {
        const UFuzzSupport::TRedirect economy(UGlobVar::EconomyDataFolder, folder);
        TEcoModule eco(&game);
        break;
    }
    case ColonialAreas: {
        const UFuzzSupport::TRedirect colonial(UGlobVar::ColonialDataFolder, folder);
        TColonialModule module(&game);
        break;
    }
    case Fonts: {
        TZUFonts fonts(file);
        for (int32_t i = 0; i < fonts.Count(); ++i) fonts.Get(i)->GetTextWidth("Fuzz");
        break;
    }
    case ModPath:
        ReadModPath(file);
        break;
    case ScriptBatch:
        ReadScriptBatch(file);
        break;
    case Picture:
        ReadPicture(text);
        break;
    case Cursors:
        ReadCursors(text);
        break;
    }
    TFileParser::Release();
    return 0;
}
