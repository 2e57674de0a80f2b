// The definition loaders: the input is one definition file of the database
// its first line names ("abi", "mdl", "Areas.ini", ...; see Readers), put
// alone in a folder that the database is then loaded from as the start-up
// loads it, over the bundled module's other definitions, with the checks
// the database runs after loading. "Areas.ini" is the areas file and
// "AreasExtInfos.ini" (the lines after a line "%%") and the theaters are
// then collected; "fte" is a screen-layout file of the interface buttons.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "affairs/UDiplomacyDef.h"
#include "affairs/UResearchDef.h"
#include "database/UAIAgentDef.h"
#include "database/UButtonDefs.h"
#include "database/UEthnicReligion.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "database/UMapAleaDef.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/URgnDecisionDef.h"
#include "database/URulerDef.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TDefReader {
    std::string_view Name; // the input's first line; the file's extension
    std::function<void(const std::string& folder)> Load;
};

template <typename T> std::function<void(const std::string&)> Plain() {
    return [](const std::string& folder) { T defs(folder); };
}

template <typename T> std::function<void(const std::string&)> Owned() {
    return [](const std::string& folder) { T defs(folder, UFuzzSupport::BundledWorld().Game.get()); };
}

const std::vector<TDefReader>& Readers() {
    static const std::vector<TDefReader> readers = {
        {"abi", Plain<TAbiDefs>()},
        {"str", Plain<TStrucDefs>()},
        {"ter", Plain<TTerrainDefs>()},
        {"fac", Plain<TFactionDefs>()},
        {"dod", Plain<TDoodadDefs>()},
        {"mdl", Plain<TModels>()},
        {"mer", Plain<TMerchandises>()},
        {"eth", Plain<TEthnics>()},
        {"rel", Plain<TReligions>()},
        {"res", [](const std::string& folder) { TResearchDefs defs(UFuzzSupport::BundledWorld().Game.get(), folder); }},
        {"dpl", Owned<TDiplomacyDefList>()},
        {"rul", Owned<TRulerDefList>()},
        {"rgd", Owned<TRgnDecisionDefs>()},
        {"fmd", Owned<TFactionMods>()},
        {"att", Owned<TFacAttribDefs>()},
        {"fao", Owned<TFacAttribsOverrides>()},
        {"ale", Plain<TMapAleaDefs>()},
        {"aia", Plain<TAIAgentDefs>()},
        {"fte", [](const std::string& folder) { TListButtons buttons(folder, 1280, 1024); }},
        {"Areas.ini", [](const std::string& folder) {
             TAreas areas(folder + "/Areas.ini", folder + "/AreasExtInfos.ini");
             TTheaters theaters;
             UArea::CollectTheaters(theaters, areas);
         }},
    };
    return readers;
}

std::vector<std::string_view> ReaderNames() {
    std::vector<std::string_view> names;
    for (const TDefReader& reader : Readers()) names.push_back(reader.Name);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    static const std::vector<std::string_view> names = ReaderNames();
    std::string_view text;
    const TDefReader& reader = Readers()[UFuzzSupport::PickReader(data, size, names, text)];
    const std::string folder = UFuzzSupport::FreshFolder("Defs");
    if (reader.Name == "Areas.ini") {
        std::string_view areas, ext;
        UFuzzSupport::SplitAtMark(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ext, areas);
        // The areas come first: the lines before the mark are the areas
        // file when there is one.
        if (!ext.empty()) std::swap(ext, areas);
        UFuzzSupport::WriteText("Defs/Areas.ini", areas);
        UFuzzSupport::WriteText("Defs/AreasExtInfos.ini", ext);
    } else {
        UFuzzSupport::WriteText("Defs/Input." + std::string(reader.Name), text);
    }
    reader.Load(folder);
    TFileParser::Release();
    return 0;
}
