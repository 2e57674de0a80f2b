// The element model database: every model of the module's models folder
// ("mdl" files, one model per file), read by model UID for the whole run.
//
// A model may name a template ("TemplateUID"): every key its file leaves out
// takes the template's value. So the files are read in two passes over the
// one listing: first the files without template, then the others; a
// template is a model of the first pass or a templated model read earlier in
// the second. The UIDs must run 0, 1, 2 ... : a model at a position that is
// not its UID ends the program (orderly, through the application's
// termination request).
//
// With the setting sysCachedModels on, the models come from the text cache
// "Models.Cached" of the folder whenever that file exists (UDefCache):
// nothing is then sorted or checked. Otherwise
// the files are parsed and, when the models pass their check, the cache is
// written. With the setting on, the texts that the cache keeps as alias
// names (Name, ShortName, Title, Text, DateIn, DateOut, ProvLeaderTag) are
// read as the files write them; once the cache is written, Name, ShortName,
// Title and Text are resolved.
#pragma once

#include "database/UDefDatabase.h"
#include "database/UModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

class TModels : public TDefDatabaseOf<TModel> {
public:
    // Loads the models of the folder and its sub-folders.
    explicit TModels(const std::string& folder);

    // The cached start: the models of the cache, with a summary line of
    // their own. Otherwise the two-pass loading (this hides the frame's
    // one-pass loading): the UID of each file (not an integer: logged as
    // critical, the file skipped; a UID already loaded: the file skipped),
    // its keys, the model's check; then the summary line with the loading
    // time, the sort by UID, the position check with its termination request
    // and, with the cache setting on and the check passed, the cache written.
    void LoadFromFile(const std::string& folder);

    // The text cache: Serialize clears the lines and adds one line per
    // model in database order (each empty text of a model becomes "NULL" in
    // the model itself, each "&" of its custom names "/"); Unserialize
    // empties the database and adds one model per non-empty line, unchecked
    // (a Family below 0 is logged and becomes 1).
    void Serialize(TStringList& lines);
    void Unserialize(const TStringList& lines);

    // The counts of the last load (n and m of the summary line).
    int32_t LoadedCount() const { return FLoaded; }
    int32_t FileCount() const { return FFiles; }

    // Set once the models are sorted by UID; from then on Get checks the UID
    // of the model it returns.
    bool SortedByUID = false;

    // The model of the UID (= index). Above the last index logged as
    // critical ("too high"): nothing; once SortedByUID, a model at the index
    // that carries another UID (a gap in the files) is logged as critical:
    // nothing. A negative UID raises EListError: callers that may hold one
    // test it first.
    TUIDObject* GetDefinition(int32_t uid) const override;

    // The last model of the model's technology-upgrade chain (TechUpg after
    // TechUpg). A model upgrading to itself, or a chain that comes back to a
    // model it passed, is logged once (an error with FullDebug on, else a
    // report) and the walk stops there; a TechUpg naming no model of the
    // database ends the walk at the model that names it. Nothing for nothing.
    TModel* GetLastTechModel(TModel* model) const;

    // True when every model carries the UID of its position; each one that
    // does not is logged as critical. Walks every model's upgrade chain too
    // (which only logs).
    bool CheckDatas() const;

    // The model that stands for the template of a file: the first model
    // loaded so far with the template UID, else the first model loaded; when
    // none is loaded yet, logged as critical with the file: nothing (the
    // file then takes the key defaults).
    const TModel* FindTemplate(int32_t templateUID, const std::string& file) const;

protected:
    // One model from its file, read and checked (the template looked up when
    // the file names one). When the parser loads files without their aliases
    // replaced, the texts that the cache keeps are read as written.
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    void ReadModelFile(const std::string& file);
    void ResolveAliasTexts();

    int32_t FLoaded = 0;
    int32_t FFiles = 0;
    int32_t FAIRoles = 0; // models with an AI role, counted while loading
    std::unordered_set<int32_t> FUIDs; // the UIDs loaded, while loading
};

namespace UModels {

// The frame values of the model database.
const TDefDatabaseInfo& ModelsInfo();

// The model database of the world, set while the world root owns one;
// nothing otherwise.
extern TModels* Models;

} // namespace UModels
