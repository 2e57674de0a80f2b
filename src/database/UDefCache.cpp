#include "database/UDefCache.h"

#include "core/UFileParser.h"
#include "core/UGlobClasses.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UEconomy.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// ---- Fields -------------------------------------------------------------------------

// The fields of a line or a list, runs of separators counting as one.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A decimal integer field; 0 when it is none.
int32_t IntOf(std::string_view field) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() ? value : 0;
}

// A text with "%", "&" and, inside a list, "|" escaped ("%25", "%26",
// "%7C"), so that it cannot split its line or its list.
std::string Escaped(const std::string& text, bool inList) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '%')
            escaped += "%25";
        else if (c == '&')
            escaped += "%26";
        else if (c == '|' && inList)
            escaped += "%7C";
        else
            escaped += c;
    }
    return escaped;
}

// A text as a field: "NULL" when empty.
std::string TextField(const std::string& text) {
    return text.empty() ? "NULL" : Escaped(text, false);
}

// The text of a field or of a list entry, its escapes undone; "%00" is an
// empty entry of a list.
std::string PlainText(std::string_view field) {
    if (field == "%00") return std::string();
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const std::string_view code = field[i] == '%' ? field.substr(i + 1, 2) : std::string_view();
        if (code == "25" || code == "26" || code == "7C") {
            text += code == "25" ? '%' : code == "26" ? '&' : '|';
            i += 2;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Custom names in the one-line form of their list, "key|name|" per pair,
// the names escaped (an empty one "%00"); "NULL" for none.
std::string NamesField(const TMixedDoubleList& names) {
    if (names.GetCount() == 0) return "NULL";
    std::string field;
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        const std::string& name = names.Texts.Get(i);
        field.append(names.Keys.Get(i))
            .append("|")
            .append(name.empty() ? "%00" : Escaped(name, true))
            .append("|");
    }
    return field;
}

void ReadNames(std::string_view field, TMixedDoubleList& names) {
    names.Clear();
    if (field.empty() || field == "NULL") return;
    const std::vector<std::string_view> entries = SplitFields(field, '|');
    for (size_t i = 0; i + 1 < entries.size(); i += 2)
        names.Add(IntOf(entries[i]), PlainText(entries[i + 1]));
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

// Field 95: the ability UIDs up to the first negative one, each with its
// definition's level, uses and rate.
void ReadAbilities(std::string_view field, TModel& model) {
    for (std::string_view entry : SplitFields(field, '|')) {
        const int32_t uid = IntOf(entry);
        if (uid < 0) return;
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
        ReadNames(field, model.CustomNames);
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
        ReadNames(field, def.CustomNames);
        break;
    default:
        break;
    }
}

// ---- Lines ----------------------------------------------------------------------------

template <typename T> std::string WriteLine(const T& def, const std::vector<TCol<T>>& cols) {
    std::string line;
    for (const TCol<T>& col : cols) {
        if (const auto* i = std::get_if<TIntCol<T>>(&col)) {
            line += std::to_string(def.*(i->Field));
        } else if (const auto* f = std::get_if<TFlagCol<T>>(&col)) {
            line += def.*(f->Field) ? '1' : '0';
        } else if (const auto* s = std::get_if<TTextCol<T>>(&col)) {
            std::string text = def.*(s->Field);
            if (s->Rule == TTextRule::Underscored) ZUProcUtils::ReplaceChar(text, '&', '_');
            line += TextField(text);
        } else if (const auto* c = std::get_if<TColorCol>(&col)) {
            line += std::to_string((def.Color >> c->Shift) & 0xFFu);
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
    std::string text = PlainText(field);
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
    const std::vector<std::string_view> fields = SplitFields(line, '&');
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

constexpr const char* SealTag = "#Sealed";
constexpr int32_t CacheFormat = 1;
constexpr const char* LineEnd = "\r\n";

uint64_t Digest(uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
constexpr uint64_t DigestStart = 14695981039346656037ull;

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Adds the name (from `nameFrom` on), size and modification time of every
// file of the listing to the digest.
uint64_t DigestListing(uint64_t hash, const std::string& pathWithMask, bool searchSubFolders,
                       size_t nameFrom) {
    for (const std::string& file :
         UPlatFiles::SplitLines(ZUProcUtils::ListFiles(pathWithMask, searchSubFolders))) {
        int64_t size, modified;
        UPlatFiles::FileStamp(file, size, modified);
        hash = Digest(hash, file.substr(std::min(nameFrom, file.size())));
        char stamp[48];
        std::snprintf(stamp, sizeof stamp, "\n%lld\n%lld\n", static_cast<long long>(size),
                      static_cast<long long>(modified));
        hash = Digest(hash, stamp);
    }
    return hash;
}

// Position of the name in a path: after its last folder separator.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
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
}

// ---- TDefCache ------------------------------------------------------------------------------

TDefCache::TDefCache(const std::string& folder, const std::string& fileName, const std::string& extension,
                     const std::string& logName, const std::string& sources)
    : FFolder(folder), FExtension(extension), FLogName(logName), FSources(sources),
      FActive(USettings::sysCachedModels) {
    ZUProcUtils::IncludeTrailingBackslash(FFolder);
    FFile = FFolder + fileName;
}

TDefCache TDefCache::ForModels(const std::string& folder) {
    // The cost lists are keyed by merchandise.
    std::string sources = "merchandise";
    for (int32_t index : UMerchandise::AssetMercIndex)
        sources.append(" ").append(std::to_string(index));
    return TDefCache(folder, UDefCache::ModelsCacheName, UModels::ModelsInfo().Extension, "TModels.Create",
                     sources);
}

TDefCache TDefCache::ForUnitDefs(const std::string& folder) {
    // The texts are kept in the language they were read in, the areas as
    // corrected against the areas of the program.
    std::string sources = "language ";
    sources.append(std::to_string(USettings::Language))
        .append(" areas ")
        .append(std::to_string(UArea::Areas ? UArea::Areas->Count() : -1));
    return TDefCache(folder, UDefCache::UnitsCacheName, UUnitDef::ListUnitDefsInfo().Extension,
                     "TListUnitDefs.Create", sources);
}

std::string TDefCache::SourceDigest() const {
    uint64_t hash = Digest(DigestStart, "definitions\n");
    hash = DigestListing(hash, FFolder + "*." + FExtension, true, FFolder.size());
    if (!UGlobVar::AliasesFolder.empty()) {
        std::string aliases = UGlobVar::AliasesFolder;
        ZUProcUtils::IncludeTrailingBackslash(aliases);
        hash = Digest(hash, "aliases\n");
        hash = DigestListing(hash, aliases + "*.ini", false, aliases.size());
    }
    if (!UGlobVar::LocalStringsMask.empty()) {
        hash = Digest(hash, "texts\n");
        hash = DigestListing(hash, UGlobVar::LocalStringsMask, false, NameStart(UGlobVar::LocalStringsMask));
    }
    return Hex(Digest(hash, "sources\n" + FSources));
}

bool TDefCache::Read(TStringList& lines) {
    lines.Clear();
    if (!FActive) return false;
    FDigest = SourceDigest();
    if (!UPlatFiles::FileExists(FFile)) return false;

    // The seal is the last line; the digest of the lines covers every byte
    // before it.
    std::string data;
    bool whole = UPlatFiles::ReadFile(FFile, data) && data.size() >= 2 &&
                 data.compare(data.size() - 2, 2, LineEnd) == 0;
    std::vector<std::string_view> seal;
    std::vector<std::string> content;
    if (whole) {
        const std::string_view body = std::string_view(data).substr(0, data.size() - 2);
        const size_t previous = body.rfind(LineEnd);
        const size_t sealStart = previous == std::string_view::npos ? 0 : previous + 2;
        seal = SplitFields(body.substr(sealStart), '&');
        whole = seal.size() == 5 && seal[0] == SealTag &&
                seal[3] == Hex(Digest(DigestStart, body.substr(0, sealStart)));
        if (whole) content = UPlatFiles::SplitLines(data.substr(0, sealStart));
        whole = whole && seal[2] == std::to_string(content.size());
    }
    if (!whole) {
        UProfiler::WriteLog(
            {FLogName, "The cache", FFile,
             "is incomplete or damaged: the definition files are read and the cache written anew"},
            1);
        return false;
    }
    if (seal[1] != std::to_string(CacheFormat) || seal[4] != FDigest) {
        UProfiler::WriteLog({FLogName, "The cache", FFile,
                             "is out of date: the definition files are read and the cache written anew"},
                            0);
        return false;
    }
    for (const std::string& line : content)
        lines.Add(line);
    FUsed = true;
    return true;
}

bool TDefCache::Write(const TStringList& lines) {
    if (FDigest.empty()) FDigest = SourceDigest();
    std::string data;
    for (int32_t i = 0; i < lines.Count(); ++i)
        data.append(lines.Get(i)).append(LineEnd);
    const std::string digest = Hex(Digest(DigestStart, data));
    data.append(SealTag)
        .append("&")
        .append(std::to_string(CacheFormat))
        .append("&")
        .append(std::to_string(lines.Count()))
        .append("&")
        .append(digest)
        .append("&")
        .append(FDigest)
        .append("&")
        .append(LineEnd);
    const std::string temporary = FFile + ".tmp";
    if (UPlatFiles::WriteFile(temporary, data) && UPlatFiles::RenamePath(temporary, FFile)) return true;
    UPlatFiles::DeleteFile(temporary);
    UProfiler::WriteLog({FLogName, "Could not write the cache", FFile}, 1);
    return false;
}
