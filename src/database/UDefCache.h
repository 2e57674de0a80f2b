// The definition text caches. With the setting sysCachedModels on, the model
// database and the unit type database each keep all their definitions in one
// text file of their folder, "Models.Cached" and "Units.Cached", one line per
// definition: the first start parses the definition files and writes the
// cache, later starts read the cache instead of the files.
//
// A line is a row of fields, each followed by "&", read back by number with
// runs of "&" counting as one; so no field is ever empty: an empty text is
// written "NULL". In texts, "%" and "&" are written "%25" and "%26", so that
// no text can split its line. Integers are decimal, flags "1" or "0", lists
// in their one-line forms; the custom names' form ("key|name|" per pair) has
// its names escaped the same way, "|" as "%7C" and an empty name as "%00".
// What each field holds and how it is read back is the column table of its
// line in UDefCache.cpp: writer and reader run over the same table.
//
// What does not come back as the files gave it: models keep their texts Name,
// ShortName, Title and Text as alias names, resolved at every start in the
// language of that start, and a Text of 15 characters or fewer reads back as
// "(..)"; their abilities take their definitions' level, uses and rate; their
// cost keeps only the fields that have a merchandise and a value of 1 or
// more; empty texts come back as "NULL" where the column says so. Unit types
// keep their texts as resolved when the cache was written, an "&" of Text as
// "_". No check or correction of the loaders runs on a cached definition:
// the values they produced when the cache was written are kept.
//
// The file ends with a seal line after the definition lines:
// "#Sealed&<format>&<lines>&<digest of the lines>&<digest of the sources>&".
// A cache is read only when its seal is there and right: a file cut short,
// damaged or edited is refused, and so is one made from other sources. The
// sources are the definition files of the folder (the name, size and
// modification time of each), the alias files and the localised text files,
// and what each database takes from elsewhere: the merchandise that keys the
// models' cost lists; the interface language and the number of areas for
// the unit types, whose texts and areas are kept as resolved and corrected.
// A refused cache is logged and the definition files are read; that load
// then writes the cache anew. A cache is written whole into a temporary file
// beside it, then moved in place, so that no reader ever meets half a cache.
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

    // With the setting sysCachedModels on: true when the cache file is whole
    // and made from the present sources, its definition lines then in
    // `lines`. A cache cut short or damaged is logged as a warning, one made
    // from other sources as a report, and neither is read. False with the
    // setting off or without cache file.
    bool Read(TStringList& lines);

    // True when the load from the files is to write the cache: the setting
    // is on and Read found no cache to use.
    bool WriteDue() const { return FActive && !FUsed; }

    // Writes the lines with CR LF and the seal, stamped with the sources as
    // Read found them (as they are now when Read did not look). False, with
    // a warning, when the file could not be written: there is then no cache.
    bool Write(const TStringList& lines);

private:
    TDefCache(const std::string& folder, const std::string& fileName, const std::string& extension,
              const std::string& logName, const std::string& sources);
    std::string SourceDigest() const;

    std::string FFolder;    // the definition folder
    std::string FFile;      // the cache file
    std::string FExtension; // of the definition files
    std::string FLogName;   // opens the cache's log lines
    std::string FSources;   // what the database takes from elsewhere
    std::string FDigest;    // of the sources, once taken
    bool FActive = false;   // the setting was on
    bool FUsed = false;     // Read gave the cache
};
