#include "database/UDefCache.h"

#include "core/UFileParser.h"
#include "core/UGlobClasses.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UEconomy.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// ---- Fields -------------------------------------------------------------------------

// The fields of a line or a list, runs of separators counting as one, into
// `fields` (emptied first; its memory serves line after line).
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// An integer field as the field routines read it; 0 when it is none.
int32_t IntOf(std::string_view field) {
    return ZUProcUtils::GetIntField(std::string(field), 1, '&', 0, 1);
}

// A text as a field: "NULL" when empty.
std::string_view TextField(const std::string& text) {
    return text.empty() ? std::string_view("NULL") : std::string_view(text);
}

// Custom names in their list's one-line form, "key|name|" per pair; "NULL"
// for none.
std::string NamesField(const TMixedDoubleList& names) {
    if (names.GetCount() == 0) return "NULL";
    TMixedDoubleList form = names; // the list itself stays as it is
    return form.Serialize(false);
}

// A text holding the alias marker, replaced as a whole by its alias.
void Resolve(std::string& text) {
    if (text.find(UFileParser::AliasMarker) != std::string::npos)
        TFileParser::ResolveParseVar(std::string(text), false, text);
}

// ---- Column tables --------------------------------------------------------------------

// How a text comes back from its field.
enum class TTextRule {
    AsIs,              // unchanged: a "NULL" stays
    Resolved,          // unchanged, then resolved when it holds the alias marker
    Description,       // resolved, then 15 characters or fewer become "(..)"
    NullEmpty,         // "NULL" becomes empty
    NullEmptyResolved, // "NULL" becomes empty; resolved
    NullIs100,         // "NULL" becomes "100"
    Underscored,       // written with every "&" as "_"; read resolved
};

template <typename T> struct TIntCol { int32_t T::*Field; };
template <typename T> struct TFlagCol { bool T::*Field; };
template <typename T> struct TTextCol {
    std::string T::*Field;
    TTextRule Rule;
};
struct TColorCol {
    int Shift; // of the colour's byte: red 0, green 8, blue 16, alpha 24
};
struct TZeroCol {}; // a reserved "0", ignored when read
// The reserved integers of field 96, each "0|".
constexpr int32_t ReservedIntCount = 32;
enum class TListCol { Cost, Abilities, ReservedInts, ModelNames, Composition, Families, UnitNames };

template <typename T>
using TCol = std::variant<TIntCol<T>, TFlagCol<T>, TTextCol<T>, TColorCol, TZeroCol, TListCol>;

// Short makers for the tables (the inherited UID and names convert to
// members of T).
template <typename T> struct TCols {
    static TCol<T> I(int32_t T::*field) { return TIntCol<T>{field}; }
    static TCol<T> F(bool T::*field) { return TFlagCol<T>{field}; }
    static TCol<T> S(std::string T::*field, TTextRule rule) { return TTextCol<T>{field, rule}; }
    static void Ints(std::vector<TCol<T>>& cols, std::initializer_list<int32_t T::*> fields) {
        for (int32_t T::*field : fields)
            cols.push_back(I(field));
    }
    static void Color(std::vector<TCol<T>>& cols) {
        for (int shift : {0, 8, 16, 24})
            cols.push_back(TColorCol{shift});
    }
};

// The model line, fields 1 to 120.
const std::vector<TCol<TModel>>& ModelCols() {
    static const std::vector<TCol<TModel>> cols = [] {
        using M = TModel;
        using C = TCols<M>;
        using R = TTextRule;
        std::vector<TCol<M>> c;
        // 1 to 8
        c.push_back(C::I(&M::UID));
        c.push_back(C::I(&M::ModelKind));
        c.push_back(C::S(&M::Name, R::Resolved));
        c.push_back(C::S(&M::Text, R::Description));
        c.push_back(C::I(&M::ModelSubKind));
        c.push_back(C::S(&M::ImageID, R::AsIs));
        c.push_back(C::S(&M::Portrait, R::AsIs));
        c.push_back(C::S(&M::ShortName, R::Resolved));
        // 9 to 15
        C::Color(c);
        c.push_back(C::S(&M::NationTag, R::AsIs));
        c.push_back(C::S(&M::Sound_FactionTag, R::NullEmpty));
        c.push_back(C::S(&M::Attributes, R::NullEmpty));
        // 16 to 47
        C::Ints(c, {&M::OffFire, &M::DefFire, &M::Initiative, &M::Range, &M::ROF, &M::Protection, &M::TQ,
                    &M::Assault, &M::Police, &M::Patrol, &M::Evasion, &M::Hits, &M::MenPerHit, &M::GunsPerHit,
                    &M::HorsesPerHit, &M::PlanesPerHit});
        C::Ints(c, {&M::ArmouredPerHit, &M::VehiclesPerHit, &M::HitsPerShip, &M::Cohesion, &M::CohMove,
                    &M::AtrMove, &M::DmgDone, &M::AsltDmgDone, &M::CohDone, &M::AsltCohDone, &M::TargetType,
                    &M::Blockade, &M::HomeArea, &M::CbtSignature, &M::BaseCohLoss, &M::BaseAttrition});
        // 48 to 57
        c.push_back(C::F(&M::HasWindGauge));
        C::Ints(c, {&M::MoveType, &M::MoveRatio, &M::DetectLand, &M::DetectSea, &M::HideValue});
        c.push_back(C::F(&M::IsSupport));
        C::Ints(c, {&M::Weight, &M::ProgRate});
        c.push_back(TZeroCol{});
        // 58 to 70
        C::Ints(c, {&M::TechUpg, &M::TrainUpg, &M::ModelSubType, &M::Family, &M::VPValue, &M::POLValue,
                    &M::CapturePerc, &M::LeaderRank, &M::Seniority, &M::CombatDeathChance, &M::DeathChance,
                    &M::DeathChanceInc, &M::DeathBySicknessThresold});
        // 71 to 80
        c.push_back(C::F(&M::LandLeader));
        c.push_back(C::F(&M::NavalLeader));
        c.push_back(TZeroCol{});
        C::Ints(c, {&M::Strategic, &M::Offensive, &M::Defensive});
        c.push_back(C::S(&M::Title, R::NullEmptyResolved));
        c.push_back(C::I(&M::GenPromotable));
        c.push_back(C::F(&M::CanBeGHQStack));
        c.push_back(C::F(&M::CanBeHQStack));
        // 81 to 93
        C::Ints(c, {&M::SupplyUsage, &M::PowerUsage, &M::AmmoUsage, &M::SupplyStore, &M::PowerStore,
                    &M::AmmoStore});
        c.push_back(C::F(&M::ShareSupply));
        C::Ints(c, {&M::SupHitPen, &M::SupMovePen, &M::SupCbtPen, &M::AIRole_Raider, &M::AIRole_Skirmisher});
        c.push_back(TZeroCol{});
        // 94 to 97
        c.push_back(TListCol::Cost);
        c.push_back(TListCol::Abilities);
        c.push_back(TListCol::ReservedInts);
        c.push_back(TListCol::ModelNames);
        // 98 to 108
        c.push_back(C::S(&M::Generation, R::NullEmpty));
        c.push_back(C::S(&M::TechUpgCost, R::NullIs100));
        C::Ints(c, {&M::TechLevel, &M::AirCombat, &M::AirRecon, &M::AirSpotting, &M::AirBombing,
                    &M::AirTacRange, &M::AirStratRange, &M::AirMissionNb, &M::AIAffinity});
        // 109 to 120
        c.push_back(C::S(&M::DateIn, R::AsIs));
        c.push_back(C::S(&M::DateOut, R::AsIs));
        c.push_back(C::I(&M::natoSize));
        c.push_back(C::S(&M::ProvLeaderTag, R::AsIs));
        C::Ints(c, {&M::SoundRangedRare, &M::SoundRangedCmn, &M::SoundCloseRare, &M::SoundCloseCmn,
                    &M::SoundDamaged, &M::SoundDestroyed, &M::FirstShockCoeff, &M::UpkeepCoeff});
        return c;
    }();
    return cols;
}

// The unit type line, fields 1 to 34.
const std::vector<TCol<TUnitDef>>& UnitDefCols() {
    static const std::vector<TCol<TUnitDef>> cols = [] {
        using U = TUnitDef;
        using C = TCols<U>;
        using R = TTextRule;
        std::vector<TCol<U>> c;
        // 1 to 12
        c.push_back(C::I(&U::UID));
        c.push_back(C::S(&U::Name, R::Resolved));
        c.push_back(C::S(&U::Text, R::Underscored));
        c.push_back(C::S(&U::Bitmap, R::NullEmpty));
        c.push_back(C::S(&U::ShortName, R::Resolved));
        c.push_back(C::S(&U::NationTag, R::AsIs));
        for (std::string U::*text : {&U::OverrideTag, &U::ArmyNames, &U::SymbolID, &U::PoolGeneration,
                                     &U::Attributes, &U::BuildAttributes})
            c.push_back(C::S(text, R::NullEmpty));
        // 13 to 21
        C::Ints(c, {&U::MaxElements, &U::ForcePool, &U::AutoRaise, &U::Area, &U::AltArea});
        C::Color(c);
        // 22 to 29
        C::Ints(
            c, {&U::CmdCost, &U::Pillage, &U::TechAutoUpg, &U::TrainAutoUpg, &U::RaiseRule, &U::BuildWeight});
        c.push_back(C::F(&U::DoubleLength));
        c.push_back(C::I(&U::TechUpgAlt));
        // 30 to 34
        c.push_back(TListCol::Composition);
        c.push_back(TListCol::Families);
        c.push_back(TListCol::UnitNames);
        C::Ints(c, {&U::AIColAffinity, &U::HomeArea});
        return c;
    }();
    return cols;
}

// ---- Lists ----------------------------------------------------------------------------

void WriteList(std::string& line, const TModel& model, TListCol col) {
    switch (col) {
    case TListCol::Cost:
        line += model.CostList.Serialize();
        break;
    case TListCol::Abilities: {
        int32_t slots = 0;
        for (; slots < model.Abilities.Count(); ++slots)
            line.append(std::to_string(model.Abilities.Get(slots)->AbilityUID)).append("|");
        for (; slots < UDefCache::AbilitySlots; ++slots)
            line += "-1|";
        // The levels, rates and uses the model gives its abilities, when one
        // is not its definition's: after the end mark, where a reader that
        // stops at the first negative UID does not look.
        bool own = false;
        for (int32_t i = 0; i < model.Abilities.Count(); ++i) {
            const TAbiModel& ability = *model.Abilities.Get(i);
            own = own || !ability.Def || ability.Level != ability.Def->Level ||
                  ability.ProgRate != ability.Def->ProgRate || ability.MaxUse != ability.Def->MaxUse;
        }
        if (!own) break;
        if (model.Abilities.Count() >= UDefCache::AbilitySlots) line += "-1|";
        for (int32_t i = 0; i < model.Abilities.Count(); ++i) {
            const TAbiModel& ability = *model.Abilities.Get(i);
            for (const int32_t value : {ability.Level, ability.ProgRate, ability.MaxUse})
                line.append(std::to_string(value)).append("|");
        }
        break;
    }
    case TListCol::ReservedInts:
        for (int32_t i = 0; i < ReservedIntCount; ++i)
            line += "0|";
        break;
    case TListCol::ModelNames:
        line += NamesField(model.CustomNames);
        break;
    default:
        break;
    }
}

void WriteList(std::string& line, const TUnitDef& def, TListCol col) {
    switch (col) {
    case TListCol::Composition:
        line += def.Composition.Serialize();
        break;
    case TListCol::Families:
        line += def.Families.Serialize();
        break;
    case TListCol::UnitNames:
        line += NamesField(def.CustomNames);
        break;
    default:
        break;
    }
}

// Field 95: the ability UIDs up to the first negative one (a field of the
// count that is empty or no number is UID 0), each with its definition's
// level, uses and rate; or with the model's own, when the field holds a
// level, a rate and a use for every ability after the padding (or after the
// end mark of more abilities than slots).
void ReadAbilities(std::string_view field, TModel& model) {
    const std::string text(field);
    thread_local std::vector<std::string_view> entries;
    SplitFields(field, '|', entries);
    const int32_t count = ZUProcUtils::CountFields(text, '|');
    const auto ownValues = [&] {
        const size_t abilities = size_t(model.Abilities.Count());
        const size_t start = std::max(size_t(UDefCache::AbilitySlots), abilities + 1);
        if (entries.size() != start + 3 * abilities) return;
        for (size_t i = 0; i < abilities; ++i) {
            TAbiModel& ability = *model.Abilities.Get(int32_t(i));
            ability.Level = IntOf(entries[start + 3 * i]);
            ability.ProgRate = IntOf(entries[start + 3 * i + 1]);
            ability.MaxUse = IntOf(entries[start + 3 * i + 2]);
        }
    };
    for (int32_t j = 0; j < count; ++j) {
        const int32_t uid = size_t(j) < entries.size() ? IntOf(entries[size_t(j)]) : 0;
        if (uid < 0) {
            ownValues();
            return;
        }
        TAbiDef* def = UAbiDef::AbiDefs ? UAbiDef::AbiDefs->Get(uid) : nullptr;
        if (!def) {
            UProfiler::WriteLog(
                {"TListModels.Create ", "Wrong abilities definition for model", model.UID, model.Name}, 3);
            return;
        }
        auto ability = std::make_unique<TAbiModel>();
        ability->AbilityUID = uid;
        ability->Def = def;
        ability->Level = def->Level;
        ability->MaxUse = def->MaxUse;
        ability->ProgRate = def->ProgRate;
        model.Abilities.Add(std::move(ability));
    }
}

void ReadList(std::string_view field, TModel& model, TListCol col) {
    switch (col) {
    case TListCol::Cost:
        model.CostList.UnSerialize(std::string(field), true);
        UEconomy::ListToAssets(model.CostList, model.Cost);
        break;
    case TListCol::Abilities:
        ReadAbilities(field, model);
        break;
    case TListCol::ModelNames:
        model.CustomNames.UnSerialize(std::string(field), true);
        break;
    default:
        break;
    }
}

void ReadList(std::string_view field, TUnitDef& def, TListCol col) {
    if (field.empty() || field == "NULL") return;
    switch (col) {
    case TListCol::Composition:
        def.Composition.UnSerialize(std::string(field), true);
        break;
    case TListCol::Families:
        def.Families.UnSerialize(std::string(field), true);
        break;
    case TListCol::UnitNames:
        def.CustomNames.UnSerialize(std::string(field), false);
        break;
    default:
        break;
    }
}

// ---- Lines ----------------------------------------------------------------------------

// Appends the decimal digits of the number.
[[gnu::always_inline]] inline void AppendNumber(std::string& line, int64_t number) {
    if (number >= 0 && number < 10) { // most values of a definition
        line += char('0' + number);
        return;
    }
    // Character by character: the line has room for them mostly, and that
    // costs less than a call to append.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    for (const char* p = digits; p != end; ++p)
        line += *p;
}

template <typename T> std::string WriteLine(const T& def, const std::vector<TCol<T>>& cols) {
    std::string line;
    line.reserve(1024);
    for (const TCol<T>& col : cols) {
        if (const auto* i = std::get_if<TIntCol<T>>(&col)) {
            AppendNumber(line, def.*(i->Field));
        } else if (const auto* f = std::get_if<TFlagCol<T>>(&col)) {
            line += def.*(f->Field) ? '1' : '0';
        } else if (const auto* s = std::get_if<TTextCol<T>>(&col)) {
            const std::string& text = def.*(s->Field);
            const size_t start = line.size();
            line += TextField(text);
            if (s->Rule == TTextRule::Underscored)
                std::replace(line.begin() + std::ptrdiff_t(start), line.end(), '&', '_');
        } else if (const auto* c = std::get_if<TColorCol>(&col)) {
            AppendNumber(line, (def.Color >> c->Shift) & 0xFFu);
        } else if (std::holds_alternative<TZeroCol>(col)) {
            line += '0';
        } else {
            WriteList(line, def, std::get<TListCol>(col));
        }
        line += '&';
    }
    return line;
}

std::string ReadText(std::string_view field, TTextRule rule) {
    std::string text(field);
    switch (rule) {
    case TTextRule::AsIs:
        break;
    case TTextRule::Resolved:
    case TTextRule::Underscored:
        Resolve(text);
        break;
    case TTextRule::Description:
        Resolve(text);
        if (text.size() <= 15) text = "(..)";
        break;
    case TTextRule::NullEmpty:
        if (text == "NULL") text.clear();
        break;
    case TTextRule::NullEmptyResolved:
        if (text == "NULL") text.clear();
        Resolve(text);
        break;
    case TTextRule::NullIs100:
        if (text == "NULL") text = "100";
        break;
    }
    return text;
}

template <typename T> void ReadLine(std::string_view line, T& def, const std::vector<TCol<T>>& cols) {
    // A line of every definition of a cache: the list of its fields is
    // reused from line to line.
    thread_local std::vector<std::string_view> fields;
    SplitFields(line, '&', fields);
    for (size_t n = 0; n < cols.size(); ++n) {
        const std::string_view field = n < fields.size() ? fields[n] : std::string_view();
        const TCol<T>& col = cols[n];
        if (const auto* i = std::get_if<TIntCol<T>>(&col)) {
            def.*(i->Field) = IntOf(field);
        } else if (const auto* f = std::get_if<TFlagCol<T>>(&col)) {
            def.*(f->Field) = IntOf(field) == 1;
        } else if (const auto* s = std::get_if<TTextCol<T>>(&col)) {
            def.*(s->Field) = ReadText(field, s->Rule);
        } else if (const auto* c = std::get_if<TColorCol>(&col)) {
            const uint32_t mask = 0xFFu << c->Shift;
            def.Color = (def.Color & ~mask) | ((uint32_t(IntOf(field)) & 0xFFu) << c->Shift);
        } else if (const auto* list = std::get_if<TListCol>(&col)) {
            ReadList(field, def, *list);
        }
    }
}

// ---- Cache files ----------------------------------------------------------------------

constexpr std::string_view LineEnd = "\r\n";

// The number of fields of a line, runs of "&" counting as one.
int32_t CountLineFields(std::string_view line) {
    int32_t count = 0;
    bool inField = false;
    for (char c : line) {
        if (c == '&') {
            inField = false;
        } else if (!inField) {
            inField = true;
            ++count;
        }
    }
    return count;
}

// Why the cache's text is no cache the writer made: empty, cut short (the
// writer ends every line, the last too, with CR LF, and every field with
// "&"; a cache edited by hand may end its lines with CR or LF alone), or a
// line with another number of fields than its table; empty when it is
// whole. `line` is the number of the line at fault (from 1).
std::string CacheFault(const std::string& data, const std::vector<std::string>& lines, int32_t fields,
                       int32_t& line) {
    line = 0;
    if (data.empty()) return "it is empty";
    if (data.back() != '\n' && data.back() != '\r') {
        line = int32_t(lines.size());
        return "its last line is cut short";
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        line = int32_t(i) + 1;
        if (lines[i].back() != '&') return "a line is cut short";
        const int32_t count = CountLineFields(lines[i]);
        if (count != fields)
            return "a line holds " + std::to_string(count) + " fields instead of " + std::to_string(fields);
    }
    line = 0;
    return "";
}

} // namespace

// ---- UDefCache --------------------------------------------------------------------------

namespace UDefCache {

std::string ModelLine(TModel& model) {
    for (const TCol<TModel>& col : ModelCols())
        if (const auto* s = std::get_if<TTextCol<TModel>>(&col))
            if ((model.*(s->Field)).empty()) model.*(s->Field) = "NULL";
    model.CustomNames.Serialize(true); // its "&" become "/" in the model
    return WriteLine(model, ModelCols());
}

void ReadModelLine(const std::string& line, TModel& model) {
    ReadLine(line, model, ModelCols());
}

std::string UnitDefLine(const TUnitDef& def) {
    return WriteLine(def, UnitDefCols());
}

void ReadUnitDefLine(const std::string& line, TUnitDef& def) {
    ReadLine(line, def, UnitDefCols());
}

} // namespace UDefCache

// ---- The databases' cache operations ------------------------------------------------------

void TModels::Serialize(TStringList& lines) {
    lines.Clear();
    for (int32_t i = 0; i < Count(); ++i)
        lines.Add(UDefCache::ModelLine(*Item(i)));
}

void TModels::Unserialize(const TStringList& lines) {
    Clear();
    for (int32_t i = 0; i < lines.Count(); ++i) {
        if (lines.Get(i).empty()) continue;
        auto model = std::make_unique<TModel>();
        TModel& m = *model;
        UDefCache::ReadModelLine(lines.Get(i), m);
        Add(std::move(model));
        if (m.Family < 0) {
            UProfiler::WriteLog({"TModels.Unserialize", m.UID, m.Name, "Erroneous Family"}, 2);
            m.Family = 1;
        }
    }
}

void TListUnitDefs::Serialize(TStringList& lines) const {
    lines.Clear();
    for (int32_t i = 0; i < Count(); ++i)
        lines.Add(UDefCache::UnitDefLine(*Item(i)));
}

void TListUnitDefs::Unserialize(const TStringList& lines) {
    Clear();
    for (int32_t i = 0; i < lines.Count(); ++i) {
        if (lines.Get(i).empty()) continue;
        auto def = std::make_unique<TUnitDef>();
        UDefCache::ReadUnitDefLine(lines.Get(i), *def);
        Add(std::move(def));
    }
    Sort(UGlobProc::CompareUID);
    IndexSingleModelDefs();
}

// ---- TDefCache ------------------------------------------------------------------------------

TDefCache::TDefCache(const std::string& folder, const std::string& fileName, const std::string& logName,
                     int32_t fieldCount)
    : FLogName(logName), FFieldCount(fieldCount), FActive(USettings::sysCachedModels) {
    FFile = folder;
    ZUProcUtils::IncludeTrailingBackslash(FFile);
    FFile += fileName;
}

TDefCache TDefCache::ForModels(const std::string& folder) {
    return TDefCache(folder, UDefCache::ModelsCacheName, "TModels.Create", UDefCache::ModelFieldCount);
}

TDefCache TDefCache::ForUnitDefs(const std::string& folder) {
    return TDefCache(folder, UDefCache::UnitsCacheName, "TListUnitDefs.Create", UDefCache::UnitDefFieldCount);
}

bool TDefCache::Read(TStringList& lines) {
    lines.Clear();
    if (!FActive) return false;
    // One read of the one file: its absence is learnt from the read itself.
    std::string data;
    const UPlatFiles::TReadResult read = UPlatFiles::ReadWhole(FFile, data);
    FFound = read != UPlatFiles::TReadResult::Missing;
    if (!FFound) return false;
    if (read != UPlatFiles::TReadResult::Read) {
        UProfiler::WriteLog({FLogName, "The cache", FFile,
                             "cannot be read: it is left as it is and the definition files are read"},
                            1);
        return false;
    }
    std::vector<std::string> split = UPlatFiles::SplitLines(data);
    int32_t at = 0;
    const std::string fault = CacheFault(data, split, FFieldCount, at);
    if (!fault.empty()) {
        // A damaged cache would start the game on definitions that no load
        // made: the files are read instead, and the cache written anew.
        FFound = false;
        UProfiler::WriteLog({FLogName, "The cache", FFile, "is refused:",
                             at > 0 ? fault + " (line " + std::to_string(at) + ")" : fault,
                             "- the definition files are read and the cache is written anew"},
                            1);
        return false;
    }
    for (std::string& line : split)
        lines.Add(std::move(line));
    return true;
}

bool TDefCache::Write(const TStringList& lines) {
    size_t size = 0;
    for (int32_t i = 0; i < lines.Count(); ++i)
        size += lines.Get(i).size() + LineEnd.size();
    std::string data;
    data.reserve(size);
    for (int32_t i = 0; i < lines.Count(); ++i)
        data.append(lines.Get(i)).append(LineEnd);
    const std::string temporary = FFile + ".tmp";
    if (UPlatFiles::WriteFile(temporary, data) && UPlatFiles::RenamePath(temporary, FFile)) return true;
    UPlatFiles::DeleteFile(temporary);
    UProfiler::WriteLog({FLogName, "Could not write the cache", FFile}, 1);
    return false;
}
