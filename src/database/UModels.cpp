#include "database/UModels.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UDefCache.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <algorithm>
#include <vector>

namespace UModels {

TModels* Models = nullptr;

const TDefDatabaseInfo& ModelsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TListModels";
        i.LogName = "TListModels.Create";
        i.Extension = "mdl";
        i.SummaryPrefix = "TListModels.Create ";
        i.SummaryLoaded = " models loaded, out of ";
        i.SummaryFiles = " models files in";
        i.SummaryTime = true;
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "Model UID is not a numeric in file";
        return i;
    }();
    return info;
}

} // namespace UModels

namespace {

// The parser's switches for the load: files loaded with or without their
// aliases replaced, never again from the parser's cache once read; put back
// to their usual state however the load ends.
class TParserSwitches {
public:
    explicit TParserSwitches(bool aliasesOnLoad) {
        UFileParser::ParserAliasesOnLoad = aliasesOnLoad;
        UFileParser::ParserForceReload = false;
    }
    ~TParserSwitches() {
        UFileParser::ParserAliasesOnLoad = true;
        UFileParser::ParserForceReload = false;
    }
};

// Loads the file into the parser's cache from the disk, even when the cache
// holds it already (perhaps with its aliases replaced otherwise).
void LoadFresh(const std::string& file) {
    UFileParser::ParserForceReload = true;
    TFileParser::PreLoad(file);
    UFileParser::ParserForceReload = false;
}

// The value of a key of the cached file, its aliases replaced whether or not
// the file was loaded with them replaced.
std::string SubstitutedValue(const std::string& file, const std::string& key, const std::string& def) {
    std::string value;
    TFileParser::GetValue(file, key, def, false, value);
    if (!UFileParser::ParserAliasesOnLoad) TFileParser::SubstituteAliases(value, UFileParser::AliasMarker);
    return value;
}

int32_t TemplateUIDOf(const std::string& file) {
    int32_t templateUID;
    ZUProcUtils::TryStrToIntDef(SubstitutedValue(file, "TemplateUID", "-1"), templateUID, -1);
    return templateUID;
}

} // namespace

TModels::TModels(const std::string& folder) : TDefDatabaseOf(UModels::ModelsInfo()) { LoadFromFile(folder); }

void TModels::LoadFromFile(const std::string& folder) {
    const TDefDatabaseInfo& info = Info();
    UProfiler::ProfilerStart(450);
    TDefCache cache = TDefCache::ForModels(folder);
    TStringList lines;
    if (cache.Read(lines)) {
        Unserialize(lines);
        FLoaded = Count();
        FFiles = 0;
        SortedByUID = false;
        UProfiler::WriteLog({"TModels.Create ", lines.Count(), " (Cached) Models loaded in",
                             UProfiler::ProfilerElapsed(450, "", false) / 1000, "ms"},
                            0);
        return;
    }
    FLoaded = 0;
    FAIRoles = 0;
    FUIDs.clear();
    for (int32_t i = 0; i < Count(); ++i) FUIDs.insert(Item(i)->UID);
    std::string pattern = folder;
    ZUProcUtils::IncludeTrailingBackslash(pattern);
    pattern += "*." + info.Extension;
    const std::vector<std::string> files = UPlatFiles::SplitLines(ZUProcUtils::ListFiles(pattern, true));
    FFiles = int32_t(files.size());
    FUIDs.reserve(files.size());
    SortedByUID = false;

    {
        // With the text cache setting on, the texts that the cache keeps are
        // read as the files write them (an alias name stays, so that the
        // cache does not depend on the language): the files are loaded
        // without their aliases replaced, which each model then replaces
        // for its other keys.
        TParserSwitches switches(!USettings::sysCachedModels);
        // Pass 1: the files without template (a "TemplateUID" that is no
        // integer counts as none); pass 2: the others, in listing order.
        // A templated file is read from the disk once: its text is kept for
        // the second pass, which loads it afresh from that text.
        std::vector<std::pair<const std::string*, std::string>> templated;
        for (const std::string& file : files) {
            LoadFresh(file);
            if (TemplateUIDOf(file) == -1)
                ReadModelFile(file);
            else
                templated.emplace_back(&file, TFileParser::LoadedText());
        }
        for (auto& [file, text] : templated) {
            TFileParser::PreLoadText(*file, text);
            std::string().swap(text);
            ReadModelFile(*file);
        }
    }

    UProfiler::WriteLog({info.SummaryPrefix, FLoaded, info.SummaryLoaded, FFiles, info.SummaryFiles,
                         UProfiler::ProfilerElapsed(450, "", false) / 1000, "ms"},
                        0);
    if (FAIRoles == 0 && USettings::FullDebug)
        UProfiler::WriteLog({"TListModels.Create",
                             "No models have an AIRole Raider or Skirmisher, this sounds suspicious! (used to check if a "
                             "leader allows structure burning & Help the AI for some missions)"},
                            0);
    Sort(UGlobProc::CompareUID);
    SortedByUID = true;
    const bool checked = CheckDatas();
    if (!checked) {
        UProfiler::WriteLog({"Models.LoadFromFile", "Error(s) while checking datas, the application will now terminate."},
                            3);
        UPlatApp::RequestTerminate();
    }
    // The cache holds the texts as written; the models in memory then have
    // them resolved. Models that failed the check are not cached: a cached
    // start checks nothing, and would start on them.
    if (cache.WriteDue() && checked) {
        Serialize(lines);
        cache.Write(lines);
    }
    if (USettings::sysCachedModels) ResolveAliasTexts();
}

void TModels::ReadModelFile(const std::string& file) {
    int32_t uid;
    if (!ZUProcUtils::TryStrToIntDef(SubstitutedValue(file, "UID", ""), uid, ZUProcUtils::NoValue)) {
        UProfiler::WriteLog({Info().LogName, Info().SkipMessage, file}, 3);
        return;
    }
    // The first file in listing order keeps the UID.
    if (!FUIDs.insert(uid).second && IsRedundant(uid)) return;
    ReadDefinition(file, uid);
    ++FLoaded;
}

TUIDObject* TModels::ReadDefinition(const std::string& file, int32_t uid) {
    const int32_t templateUID = TemplateUIDOf(file);
    const TModel* templ = templateUID == -1 ? nullptr : FindTemplate(templateUID, file);

    auto* model = Enter(std::make_unique<TModel>(), uid);
    model->ReadFromFile(file, templ, !UFileParser::ParserAliasesOnLoad);
    if (model->AIRole_Raider != 0 || model->AIRole_Skirmisher != 0 || model->AIAffinity != -1) ++FAIRoles;
    model->CheckValues();
    return model;
}

const TModel* TModels::FindTemplate(int32_t templateUID, const std::string& file) const {
    if (Count() == 0) {
        UProfiler::WriteLog({"TListModels.Create", "Template not found in the database, as indicated in file", file}, 3);
        return nullptr;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID == templateUID) return Item(i);
    return Item(0);
}

void TModels::ResolveAliasTexts() {
    for (int32_t i = 0; i < Count(); ++i) {
        TModel& model = *Item(i);
        for (std::string* text : {&model.Name, &model.ShortName, &model.Text, &model.Title})
            if (text->find(UFileParser::AliasMarker) != std::string::npos)
                TFileParser::ResolveParseVar(std::string(*text), false, *text);
    }
}

TUIDObject* TModels::GetDefinition(int32_t uid) const {
    if (uid > Count() - 1) {
        UProfiler::WriteLog({"TListModels.Get", "Model UID", uid, "too high"}, 3);
        return nullptr;
    }
    TUIDObject* model = TUIDObjectList::Get(uid); // a negative UID raises EListError
    if (SortedByUID && model->UID != uid) {
        UProfiler::WriteLog(
            {"TListModels.Get", "Data container for models definitions has some discrepancies, for UID", uid}, 3);
        return nullptr;
    }
    return model;
}

TModel* TModels::GetLastTechModel(TModel* model) const {
    if (!model) return nullptr;
    const int32_t severity = USettings::FullDebug ? 2 : 0;
    std::vector<int32_t> passed{model->UID};
    TModel* m = model;
    while (m->TechUpg != -1) {
        if (m->TechUpg == m->UID) {
            UProfiler::WriteLog(
                {"TListModels.GetLastTechModel", "Model UID", model->UID, "Self Referencing in the TechUpg data"},
                severity);
            break;
        }
        if (m->TechUpg < 0 || m->TechUpg >= Count()) break; // names no model of the database
        TModel* next = Get(m->TechUpg);
        if (!next) break;
        if (next->TechUpg == m->UID || std::find(passed.begin(), passed.end(), next->UID) != passed.end()) {
            UProfiler::WriteLog(
                {"TListModels.GetLastTechModel", "Model UID", model->UID, "Circular Reference in the TechUpg data"},
                severity);
            break;
        }
        passed.push_back(next->UID);
        m = next;
    }
    return m;
}

bool TModels::CheckDatas() const {
    bool result = true;
    for (int32_t i = 0; i < Count(); ++i) {
        TModel* model = Item(i);
        if (model->UID != i) {
            UProfiler::WriteLog({"Models.CheckDatas", "The entry", model->UID, model->Name, "has an erroneous UID"}, 3);
            result = false;
        }
        GetLastTechModel(model);
    }
    return result;
}
