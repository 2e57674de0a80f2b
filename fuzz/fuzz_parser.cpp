// The tagged data-file reader: a module data file with key lines, records,
// "$" aliases and include lines. An input holding a line "%%" is an alias
// file (the lines before it) and a data file (the lines after it); the data
// file is also the one include file its include lines can name.
#include "FuzzSupport.h"

#include "core/UFileParser.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BeforeInput();
    std::string_view aliases, text;
    UFuzzSupport::SplitAtMark(data, size, aliases, text);
    const std::string folder = UFuzzSupport::Folder();
    UFuzzSupport::WriteText("Aliases/a.ini", aliases);
    TFileParser::MakeAliases(folder + "/Aliases", UFileParser::AliasMarker);
    const std::string file = UFuzzSupport::WriteText("Data/x.inc", text);
    UFileParser::ParserForceReload = true;
    TFileParser::PreLoad(file);
    UFileParser::ParserForceReload = false;
    std::string value;
    for (const char* key : {"UID", "Name", "Kind", "Model"}) TFileParser::GetValue(file, key, "", true, value);
    TFileParser::HasKey(file, "Picture");
    TFileParser::ReadParseVar(file, "Name", value, true);

    // Every record of the first tag the file opens.
    std::vector<std::string> lines = TFileParser::GetLines();
    for (const std::string& line : lines) {
        if (line.size() < 3 || line[0] != '{' || line[1] == '/') continue;
        const size_t close = line.find('}');
        if (close == std::string::npos) continue;
        const std::string tag = line.substr(0, close + 1);
        const std::string closeTag = "{/" + tag.substr(1);
        std::vector<std::string> record;
        int32_t index = 0;
        while (index < int32_t(lines.size()) &&
               TFileParser::ReadNextRecord(lines, tag, closeTag, index, record, false)) {
            std::string inner;
            TFileParser::GetValueFromList(record, "UID", "", inner);
            ++index;
        }
        break;
    }
    TFileParser::ParseForIncludes(lines, folder + "/Data", false, ".inc");
    TFileParser::SubstituteAliasesInList(lines, UFileParser::AliasMarker);
    TFileParser::Release();
    return 0;
}
