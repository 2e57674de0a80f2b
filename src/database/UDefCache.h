// The definition text caches. With the setting sysCachedModels on, the model
// database and the unit type database each keep all their definitions in one
// text file of their folder, "Models.Cached" and "Units.Cached", one line per
// definition: the first start parses the definition files and writes the
// cache, later starts read the cache instead of the files.
//
// A line is a row of fields, each followed by "&", read back by number with
// runs of "&" counting as one; so no field is ever empty: an empty text is
// written "NULL". Texts are written as they are, but for two replacements:
// the "&" of a model's custom names become "/" (in the model too) and the
// "&" of a unit type's Text "_". Any other "&" in a text splits its line,
// and the fields after it are read from the wrong places. Integers are
// decimal, flags "1" or "0", lists in their one-line forms. The abilities'
// field lists their UIDs, padded with -1 to 25; when a model gives one of
// its abilities a level, rate or uses of its own, the field goes on after
// the padding (after one -1 for 25 abilities or more) with the level, rate
// and uses of every ability, so that a cached start plays the abilities as
// the files give them. What each field holds and how it is read back is the
// column table of its line in UDefCache.cpp: writer and reader run over the
// same table.
//
// What does not come back as the files gave it: models keep their texts Name,
// ShortName, Title and Text as alias names, resolved at every start in the
// language of that start, and a Text of 15 characters or fewer reads back as
// "(..)"; their cost keeps only the fields that have a merchandise and a
// value of 1 or more; empty texts come back as "NULL" where the column says
// so. Unit types keep their texts as resolved when the cache was written, an
// "&" of Text as "_". No check or correction of the loaders runs on a cached
// definition: the values they produced when the cache was written are kept.
//
// Nothing refreshes or deletes a cache: while the file exists it is read,
// whatever changed in the definition files, the aliases, the language or
// the settings since it was written; deleting it makes the next start parse
// the files and write it anew. A cache file that cannot be read is logged
// and left as it is: the definition files are read and no cache is written
// over it. A cache that the writer cannot have made (empty, its last line
// without its line end, a line not ending with "&" or with another number
// of fields than its table) is refused with one warning line: the
// definition files are read and the cache is written anew from them. A cache is written whole into "<cache>.tmp" beside it,
// then moved in place, so that no reader ever meets half a cache; and it is
// not written when the definitions fail their UID check, since a cached
// start checks nothing.
#pragma once

#include <cstdint>
#include <string>

class TModel;
class TStringList;
class TUnitDef;

namespace UDefCache {

// The cache files, in the models folder and in the units folder.
inline const std::string ModelsCacheName = "Models.Cached";
inline const std::string UnitsCacheName = "Units.Cached";

// Fields of a model line and of a unit type line.
constexpr int32_t ModelFieldCount = 120;
constexpr int32_t UnitDefFieldCount = 34;
// A model line lists at least this many ability UIDs, padded with -1.
constexpr int32_t AbilitySlots = 25;

// The model's line as the cache writer makes it. Before the line is made,
// each empty text of the model becomes "NULL" in the model itself, and each
// "&" of its custom names "/": the model in memory and the cache agree.
std::string ModelLine(TModel& model);
// Fills a model created empty from its line (the abilities from the ability
// database of the program; an ability UID that has none is logged as
// critical and ends the model's abilities).
void ReadModelLine(const std::string& line, TModel& model);

// The unit type's line; the unit type is not changed.
std::string UnitDefLine(const TUnitDef& def);
// Fills a unit type created empty from its line.
void ReadUnitDefLine(const std::string& line, TUnitDef& def);

} // namespace UDefCache

// The cache file of one database, for one load. The loader asks Read first;
// when it gives nothing the loader parses the definition files and, when
// WriteDue, writes the cache from what it loaded.
class TDefCache {
public:
    // The model database's cache in the models folder; the unit type
    // database's in the units folder.
    static TDefCache ForModels(const std::string& folder);
    static TDefCache ForUnitDefs(const std::string& folder);

    const std::string& FileName() const { return FFile; }

    // With the setting sysCachedModels on and the cache file there: true,
    // its lines in `lines`. A cache file that cannot be read is logged as a
    // warning and left as it is: false. A damaged cache (see above) is
    // logged as a warning and refused: false, and WriteDue. False with the
    // setting off or without cache file.
    bool Read(TStringList& lines);

    // True when the load from the files is to write the cache: the setting
    // is on and Read found no cache file, or refused a damaged one.
    bool WriteDue() const { return FActive && !FFound; }

    // Writes the lines with CR LF. False, with a warning, when the file
    // could not be written: there is then no cache.
    bool Write(const TStringList& lines);

private:
    TDefCache(const std::string& folder, const std::string& fileName, const std::string& logName,
              int32_t fieldCount);

    std::string FFile;    // the cache file
    std::string FLogName; // opens the cache's log lines
    int32_t FFieldCount;  // the fields of each line
    bool FActive = false; // the setting was on
    bool FFound = false;  // Read found the cache file
};
