/*
 * Builds the unit types from the "uni" files or from a saved cache, and answers questions about
 * their models, costs, names and picture. The constructor tries the cache first; failing that,
 * Load runs and ReadDefinition turns one file into a TUnitDefStruc, then into a TUnitDef, whose
 * lists it fills afterwards. AfterLoad checks the result, writes the cache, resolves texts with
 * aliases and builds the single-model index. FCache and FFileOrder carry state between those steps
 * for the length of one load. The model questions resolve the UIDs in Composition through
 * UModels::Models at the time of the call, so they give useful answers only once the models exist.
 */
#include "database/UUnitDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UDefCache.h"
#include "database/UModels.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace UUnitDef {

TListUnitDefs* ListUnitDefs = nullptr;

// The record is filled on the first call and the same one is returned after that, so a reference
// to it stays good until the program ends.
const TDefDatabaseInfo& ListUnitDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TListUnitDefs";
        i.LogName = "TListUnitDefs.Create";
        i.Extension = "uni";
        i.SummaryPrefix = "TListUnitDefs.Create ";
        i.SummaryLoaded = " UnitDef loaded, out of ";
        i.SummaryFiles = " UnitDef files in";
        i.SummaryTime = true;
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "UnitDef UID is not a numeric in file";
        i.OutOfRangeText = "ListUnitDefs Index out of range (Index/MaxIndex):";
        i.Catches = true;
        i.CatchName = "TListUnitDefs.LoadFromFile";
        return i;
    }();
    return info;
}

} // namespace UUnitDef

namespace {

using ZUProcUtils::NoValue;

// The section sign that parts the groups of a custom-names value.
constexpr char GroupSeparator = '\xA7';

// Cuts every character up to the space from both ends, control characters included. The unsigned
// cast matters: with a signed char, accented letters above 127 would compare as negative and be
// cut as well.
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Keeps the low 32 bits, so sums made in 64 bits wrap round instead of overflowing a signed
// integer: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// An integer key whose absent and bad values give the same default.
// The text of the numbered key "ModelType0", "ModelType1" ... made once for
// the run: the key readers then hash it once (they know a key by the address
// of its text, which a deque keeps in place).
const char* NumberedKey(std::deque<std::string>& keys, const char* stem, int32_t k) {
    // Adds the missing keys up to k, the size of the list giving the next number: on an empty
    // list, k = 2 adds the numbers 0, 1 and 2. A position stands for a number only, so one list
    // must serve one stem.
    while (keys.size() <= size_t(k))
        keys.push_back(stem + std::to_string(keys.size()));
    return keys[size_t(k)].c_str();
}

// The key is read with an empty text as its default, so that an absent key and an unreadable
// number both end in the conversion's default.
int32_t IntOrDefault(const std::string& file, const std::string& key, int32_t def) {
    std::string text;
    TFileParser::GetValue(file, key, "", false, text);
    int32_t value;
    ZUProcUtils::TryStrToIntDef(text, value, def);
    return value;
}

// Names of a "CustomNames" value: "Name|Name|..." under the key -1, or
// groups "key|Name|Name..." parted by the section sign.
void ReadCustomNames(const std::string& value, int32_t uid, TMixedDoubleList& names) {
    // The section sign alone decides the form. Without one, each field is a name under -1, even a
    // number in front: "12|Guard" gives the names "12" and "Guard". With one, the first field of
    // each group is the key of the names after it.
    std::vector<std::string> fields;
    if (ZUProcUtils::CountFields(value, GroupSeparator) <= 1) {
        ZUProcUtils::SplitToList(ZUProcUtils::GetField(value, 1, GroupSeparator, 0), fields, '|', true);
        for (const std::string& name : fields) names.Add(-1, Trimmed(name));
        return;
    }
    std::vector<std::string> groups;
    ZUProcUtils::SplitToList(value, groups, GroupSeparator, true);
    for (const std::string& group : groups) {
        ZUProcUtils::SplitToList(group, fields, '|', true);
        const int32_t key = ZUProcUtils::GetIntField(group, 1, '|', -1, 1);
        // A group with no name after its key is logged and adds nothing, as the loop below starts
        // at the second field; the other groups are still read.
        if (fields.size() < 2)
            UProfiler::WriteLog(
                {"While loading unit definition: ", uid, "Error when reading CustomNames string, check format"}, 2);
        for (size_t i = 1; i < fields.size(); ++i) names.Add(key, Trimmed(fields[i]));
    }
}

} // namespace

// ---- TUnitDef ---------------------------------------------------------------------

std::unique_ptr<TUnitDef> TUnitDef::CreateFromStruc(const TUnitDefStruc& struc) {
    // Copies the plain values only. Composition, Families and CustomNames start without the file's
    // entries, which ReadDefinition adds once the unit type is in the database.
    auto def = std::make_unique<TUnitDef>();
    def->UID = struc.UID;
    def->SymbolID = struc.SymbolID;
    def->Bitmap = struc.Bitmap;
    def->Name = struc.Name;
    def->ShortName = struc.ShortName;
    def->Text = struc.Text;
    def->ForcePool = struc.ForcePool;
    def->AutoRaise = struc.AutoRaise;
    def->Area = struc.Area;
    def->AltArea = struc.AltArea;
    def->HomeArea = struc.HomeArea;
    def->NationTag = struc.NationTag;
    def->OverrideTag = struc.OverrideTag;
    def->Color = struc.Color;
    def->ArmyNames = struc.ArmyNames;
    def->CmdCost = struc.CmdCost;
    def->Pillage = struc.Pillage;
    def->TechAutoUpg = struc.TechAutoUpg;
    def->TrainAutoUpg = struc.TrainAutoUpg;
    def->RaiseRule = struc.RaiseRule;
    def->BuildWeight = struc.BuildWeight;
    def->DoubleLength = struc.DoubleLength;
    def->PoolGeneration = struc.PoolGeneration;
    def->TechUpgAlt = struc.TechUpgAlt;
    def->Attributes = struc.Attributes;
    def->BuildAttributes = struc.BuildAttributes;
    def->AIColAffinity = struc.AIColAffinity;
    def->MaxElements = -1;
    // A single given area serves for both: Area -1 with AltArea 12 ends as 12 and 12. If both are
    // -1 they stay so, and if both are given neither changes. HomeArea takes no part.
    if (def->AltArea == -1 && def->Area != -1) def->AltArea = def->Area;
    if (def->Area == -1 && def->AltArea != -1) def->Area = def->AltArea;
    return def;
}

std::string TUnitDef::Context() const { return "UD: " + std::to_string(UID) + " " + Name; }

void TUnitDef::AddModelType(const std::string& text) { Composition.AddEltFromString(text, true, Context()); }

void TUnitDef::AddFamilyType(const std::string& text) { Families.AddEltFromString(text, true, Context()); }

// Gives nothing for a negative UID or while there is no model database, so callers must test the
// result.
TModel* TUnitDef::ModelOf(int32_t modelUID) const {
    if (modelUID < 0 || !UModels::Models) return nullptr;
    return UModels::Models->Get(modelUID);
}

// The first entry of Composition stands for the whole unit type in the kind, sub-kind and class
// questions. An empty composition is logged; a UID that finds no model also gives nothing, so the
// result can be null in both cases.
TModel* TUnitDef::GetFirstModel() const {
    if (Composition.GetCount() == 0) {
        UProfiler::WriteLog({"TUnitDef.GetFirstModel", UID, Name,
                             "has no models registered, check if alias parsing was done correctly for the models of "
                             "this unit."},
                            2);
        return nullptr;
    }
    return ModelOf(Composition.Keys.GetValue(0));
}

// A unit type with one entry gives its first model again, so a result here does not prove that
// there are two different models.
TModel* TUnitDef::GetSecondModel() const {
    if (Composition.GetCount() == 0) {
        UProfiler::WriteLog({"TUnitDef.GetSecondModel", UID, Name,
                             "has no models registered, check if alias parsing was done correctly for the models of "
                             "this unit."},
                            2);
        return nullptr;
    }
    return ModelOf(Composition.Keys.GetValue(Composition.GetCount() > 1 ? 1 : 0));
}

// A unit type without a usable first model reports 0, the same value as a model of kind 0; callers
// cannot tell the two apart.
int32_t TUnitDef::GetModelKind() const {
    const TModel* model = GetFirstModel();
    return model ? model->ModelKind : 0;
}

int32_t TUnitDef::GetModelSubKind() const {
    const TModel* model = GetFirstModel();
    return model ? model->ModelSubKind : 0;
}

// How many of n elements are still lacking after those the unit type brings: n = 5 with 3 present
// gives 2, and n is returned whole when the model is not listed. A surplus gives a negative value,
// as n = 2 with 5 present gives -3.
int32_t TUnitDef::GetModelShortfall(int32_t modelUID, int32_t n) const {
    const int32_t index = Composition.IndexOfKey(modelUID);
    return index < 0 ? n : Wrap32(int64_t(n) - Composition.Values.GetValue(index));
}

int32_t TUnitDef::GetElementCount() const {
    int64_t total = 0;
    for (int32_t i = 0; i < Composition.GetCount(); ++i) total += Composition.Values.GetValue(i);
    return Wrap32(total);
}

// One model that is not support is enough. Entries whose model is not found are passed over, so
// without a model database the answer is false.
bool TUnitDef::HasCombatModel() const {
    for (int32_t i = 0; i < Composition.GetCount(); ++i) {
        const TModel* model = ModelOf(Composition.Keys.GetValue(i));
        if (model && !model->IsSupport) return true;
    }
    return false;
}

int32_t TUnitDef::CalcCombatValue() const {
    int64_t total = 0;
    for (int32_t i = 0; i < Composition.GetCount(); ++i) {
        const TModel* model = ModelOf(Composition.Keys.GetValue(i));
        // Each entry is rounded before it is added, halves to even in the default rounding mode:
        // two entries worth 2.5 each give 2 + 2 = 4, not 5. Rounding the final sum instead would
        // change the values.
        if (model) total += int64_t(std::nearbyint(Composition.Values.GetValue(i) * model->CalcCombatValue()));
    }
    return Wrap32(total);
}

// Clears the caller's record first, so an empty composition costs nothing and old contents never
// leak in. Each asset is summed as model cost times count, leaving out entries without a model or
// with a count of 0 or less.
int32_t TUnitDef::GetCost(int32_t percent, TAssetRec& cost) const {
    cost = TAssetRec{};
    for (int32_t i = 0; i < Composition.GetCount(); ++i) {
        const TModel* model = ModelOf(Composition.Keys.GetValue(i));
        const int32_t count = Composition.Values.GetValue(i);
        if (!model || count <= 0) continue;
        for (int32_t field = 0; field < AssetCount; ++field)
            cost[field] = Wrap32(cost[field] + int64_t(model->Cost[field]) * count);
    }
    // The percentage is applied once, to the money sum; the other assets keep their full sums
    // whatever the percentage.
    cost[astMoney] = UGlobProc::ApplyPercent(cost[astMoney], percent);
    return cost[astMoney];
}

// Adds up every entry with the code, so a family listed twice with 2 and 3 counts 5; a family that
// is not listed gives 0.
int32_t TUnitDef::GetFamilyCount(int32_t code) const {
    int64_t total = 0;
    for (int32_t i = 0; i < Families.GetCount(); ++i)
        if (Families.Keys.GetValue(i) == code) total += Families.Values.GetValue(i);
    return Wrap32(total);
}

int32_t TUnitDef::GetFamilyTotal() const {
    int64_t total = 0;
    for (int32_t i = 0; i < Families.GetCount(); ++i) total += Families.Values.GetValue(i);
    return Wrap32(total);
}

// A plain, case-sensitive search for the text anywhere in the attribute string, so a text that is
// part of a longer word is found too.
bool TUnitDef::HasAttribute(const std::string& text) const { return Attributes.find(text) != std::string::npos; }

// Worked out on the first call that finds a model and kept in PictureSuffix; later changes of the
// composition do not alter it. While the composition or the models are missing the result stays
// empty and the next call tries again, so an early call does no lasting harm.
const std::string& TUnitDef::GetPictureSuffix() {
    if (!PictureSuffix.empty() || Composition.GetCount() == 0 || !UModels::Models || UModels::Models->Count() == 0)
        return PictureSuffix;
    const TModel* first = GetFirstModel();
    if (!first) return PictureSuffix;

    const TModel* source = nullptr;
    // The first model gives the picture if its family is 0, or if its family is 11 or 12 and the
    // whole composition is support. Otherwise the most numerous model gives it. One entry without
    // a model is enough to make the support test fail.
    if (first->Family == 0) source = first;
    if (first->Family == 11 || first->Family == 12) {
        bool allSupport = true;
        for (int32_t i = 0; i < Composition.GetCount(); ++i) {
            const TModel* model = ModelOf(Composition.Keys.GetValue(i));
            allSupport = allSupport && model && model->IsSupport;
        }
        if (allSupport) source = first;
    }
    if (!source) {
        // The model with the most elements (a model listed twice counts its
        // sum), the smallest UID among equals.
        std::vector<std::pair<int32_t, int64_t>> totals;
        for (int32_t i = 0; i < Composition.GetCount(); ++i) {
            const int32_t uid = Composition.Keys.GetValue(i);
            auto it = totals.begin();
            while (it != totals.end() && it->first != uid) ++it;
            if (it == totals.end()) it = totals.insert(it, {uid, 0});
            it->second += Composition.Values.GetValue(i);
        }
        // The composition is known to hold an entry here, so the list has a front. Example: UID 12
        // listed with 3 and 2 totals 5, UID 7 has 5 as well, and 7 is taken as the smaller UID.
        // The result therefore does not depend on the order of the entries.
        std::pair<int32_t, int64_t> best = totals.front();
        for (const auto& total : totals)
            if (total.second > best.second || (total.second == best.second && total.first < best.first)) best = total;
        source = ModelOf(best.first);
    }
    if (!source) return PictureSuffix;
    const size_t underscore = source->Portrait.find('_');
    // The underscore stays in the suffix: a portrait "Inf_Guard" gives "_Guard", and GetUnitName
    // then "Unit_Guard". A portrait without an underscore is used whole.
    PictureSuffix = underscore == std::string::npos ? source->Portrait : source->Portrait.substr(underscore, 255);
    return PictureSuffix;
}

std::string TUnitDef::GetUnitName() { return "Unit" + GetPictureSuffix(); }

// Because GetModelKind gives 0 when there is no model, such a unit type is named as an army.
std::string TUnitDef::GetTypeName() {
    std::string name = GetModelKind() == 0 ? "Army" : "Fleet";
    return name.append(GetPictureSuffix());
}

int32_t TUnitDef::GetUnitClass() const {
    const TModel* model = GetFirstModel();
    return model ? UUnitDef::ModelClass(*model) : -1;
}

// The listed families decide first, whatever the sub-type or movement type. For the rest, a
// sub-type other than 6 gives 5, except family 199, which gives -1. Sub-type 6 is split by
// movement: family 35 with sub-type 6 gives 6 for movement type 8 or 10, else 7. The order of the
// tests matters, as the last lines would also accept the listed families.
int32_t UUnitDef::ModelClass(const TModel& model) {
    const int32_t f = model.Family;
    if (f == 0 || f == 11 || f == 12 || (f >= 71 && f <= 76)) return 5;
    if (f >= 21 && f <= 23) return 0;
    if (f >= 31 && f <= 34) return 1;
    if (f == 41 || f == 42) return 2;
    if (f >= 51 && f <= 53) return 3;
    if (f >= 61 && f <= 64) return 4;
    if (f == 91) return 7;
    if (model.ModelSubType != 6) return f == 199 ? -1 : 5;
    return model.MoveType == 8 || model.MoveType == 10 ? 6 : 7;
}

// ---- TListUnitDefs -----------------------------------------------------------------

TListUnitDefs::TListUnitDefs(const std::string& folder) : TDefDatabaseOf(UUnitDef::ListUnitDefsInfo()) {
    UProfiler::ProfilerStart(450);
    TDefCache cache = TDefCache::ForUnitDefs(folder);
    TStringList lines;
    // A cache that can be read replaces the whole reading of files, ReadDefinition with its
    // corrections included.
    if (cache.Read(lines)) {
        Unserialize(lines);
        UProfiler::WriteLog({"TListUnitDefs.Create ", lines.Count(), " (Cached) Units loaded in",
                             UProfiler::ProfilerElapsed(450, "", false) / 1000, "ms"},
                            0);
        return;
    }
    // The cache object lives only as long as this constructor, so the pointer is set just for the
    // load and reset after it. Load is called here and not in the base constructor, from where the
    // virtual calls would not reach the overrides of this class.
    FCache = &cache;
    Load(folder);
    FCache = nullptr;
    FFileOrder.clear();
}

TUIDObject* TListUnitDefs::ReadDefinition(const std::string& file, int32_t uid) {
    TUnitDefStruc s;
    s.UID = uid;
    SetDebugStep(23);
    s.Bitmap = ReadText(file, "Bitmap", "");
    SetDebugStep(24);
    s.SymbolID = ReadText(file, "SymbolID", "");
    SetDebugStep(26);
    s.Name = ReadText(file, "Name", "");
    s.ShortName = ReadText(file, "ShortName", "");
    s.Text = ReadText(file, "Text", "");
    SetDebugStep(29);
    s.ForcePool = ReadInt(file, "ForcePool", -1);
    s.PoolGeneration = ReadText(file, "PoolGeneration", "");
    s.AutoRaise = ReadInt(file, "AutoRaise", -1);
    s.Area = ReadInt(file, "Area", -1);
    s.AltArea = ReadInt(file, "AltArea", -1);
    s.HomeArea = ReadInt(file, "HomeArea", -1);
    SetDebugStep(33);
    s.NationTag = Trimmed(ReadText(file, "NationTag", ""));
    // NationTag is the default of OverrideTag and must be read before it.
    s.OverrideTag = Trimmed(ReadText(file, "OverrideTag", s.NationTag));
    s.Color = UGlobProc::StrToColor(Trimmed(ReadText(file, "Color", "255|255|255|255")));
    SetDebugStep(36);
    s.Attributes = ReadText(file, "Attributes", "");
    s.BuildAttributes = ReadText(file, "BuildAttributes", "");
    s.ArmyNames = ReadText(file, "ArmyNames", "");
    s.CmdCost = IntOrDefault(file, "CmdCost", 1);
    s.Pillage = IntOrDefault(file, "Pillage", 0);
    s.TechAutoUpg = ReadInt(file, "TechAutoUpg", -1);
    s.TrainAutoUpg = ReadInt(file, "TrainAutoUpg", -1);
    s.TechUpgAlt = ReadInt(file, "TechUpgAlt", -1);
    // "BuildRule" is a second name of "RaiseRule"; it wins when both are given.
    if (TFileParser::HasKey(file, "RaiseRule")) s.RaiseRule = ReadInt(file, "RaiseRule", 0);
    if (TFileParser::HasKey(file, "BuildRule")) s.RaiseRule = ReadInt(file, "BuildRule", 0);
    s.BuildWeight = ReadInt(file, "BuildWeight", 0);
    // Two defaults on purpose: without the key the value is 100, but a key with an unreadable
    // number gives 0.
    s.AIColAffinity = TFileParser::HasKey(file, "AIColAffinity") ? IntOrDefault(file, "AIColAffinity", 0) : 100;
    s.DoubleLength = ReadFlag(file, "DoubleLength", false);
    if (USettings::Language == 4 || USettings::Language == 6) {
        s.Name = ZUProcUtils::ToPlainAscii(s.Name);
        s.ShortName = ZUProcUtils::ToPlainAscii(s.ShortName);
        s.Text = ZUProcUtils::ToPlainAscii(s.Text);
    }
    // The test for the key keeps files that simply leave TrainAutoUpg out from being reported.
    if (s.TrainAutoUpg == NoValue && TFileParser::HasKey(file, "TrainAutoUpg"))
        UProfiler::WriteLog({"Unit Definitions", uid, s.Name, "TrainAutoUpg alias is incorrect"}, 2);

    SetDebugStep(50);
    // An area in either field is enough, since CreateFromStruc copies it to the other; the
    // correction applies only when both are -1.
    if (s.AutoRaise != -1 && s.Area == -1 && s.AltArea == -1) {
        UProfiler::WriteLog({"TListUnitDefs.Create", "This unit", uid, s.Name,
                             "has an autoraise rule but no area defined. Corrected to Area 0"},
                            2);
        s.Area = 0;
    }
    // Must come before the range check below, which reads the count of the areas.
    if (!UArea::Areas) {
        // Without the areas of the program nothing can be checked: the
        // program ends at once.
        UProfiler::LogStopOnCritical = true;
        UProfiler::WriteLog({"While loading unit definition: ", uid, "an exception was raised."}, 3);
        UPlatApp::Halt(1);
    }
    // -1 is allowed and means no area. With 50 areas, 0 to 49 pass and 50 becomes 0. The
    // correction comes before CreateFromStruc, so a missing AltArea takes over the corrected
    // value.
    if (s.Area < -1 || s.Area > UArea::Areas->Count() - 1) {
        UProfiler::WriteLog(
            {"TListUnitDefs.Create", "This unit", uid, s.Name, "This unit has an invalid area. Corrected to Area 0"},
            2);
        s.Area = 0;
    }

    // From here on the unit type is in the database, also when one of its
    // lists fails to read.
    TUnitDef* def = Enter(TUnitDef::CreateFromStruc(s), uid);
    // Remembers the unit types in the order they are read, for AfterLoad to write. The pointers do
    // not own anything, and the list is filled only when a cache is to be written.
    if (FCache && FCache->WriteDue()) FFileOrder.push_back(def);
    static std::deque<std::string> modelTypeKeys, familyTypeKeys;
    std::string value;
    // The numbering must have no gap: the first absent or empty number ends the list, so with
    // ModelType0 and ModelType2 only the first is read.
    for (int32_t k = 0;; ++k) {
        value = ReadText(file, NumberedKey(modelTypeKeys, "ModelType", k), "");
        if (value.empty()) break;
        // An entry without a count is logged but still added; the log entry does not stop it.
        if (ZUProcUtils::CountFields(value, '|') == 1)
            UProfiler::WriteLog({"While loading unit definition: ", uid, "No Specified number of models"}, 2);
        def->AddModelType(value);
    }
    SetDebugStep(60);
    value = ReadText(file, "CustomNames", "");
    if (!value.empty()) ReadCustomNames(value, uid, def->CustomNames);
    SetDebugStep(70);
    for (int32_t k = 0;; ++k) {
        value = ReadText(file, NumberedKey(familyTypeKeys, "FamilyType", k), "");
        if (value.empty()) break;
        if (ZUProcUtils::CountFields(value, '|') == 1)
            UProfiler::WriteLog({"While loading unit definition: ", uid, "No Specified number of families"}, 2);
        def->AddFamilyType(value);
    }
    SetDebugStep(80);
    return def;
}

void TListUnitDefs::AfterLoad() {
    // The cache keeps the order of the files; the texts that still hold an
    // alias are then resolved. Unit types that fail the check are not
    // cached: a cached start checks nothing, and would start on them.
    const bool checked = CheckDatas();
    if (FCache && FCache->WriteDue() && checked) {
        TStringList lines;
        for (const TUnitDef* def : FFileOrder) lines.Add(UDefCache::UnitDefLine(*def));
        FCache->Write(lines);
    }
    if (USettings::sysCachedModels)
        for (int32_t i = 0; i < Count(); ++i) {
            TUnitDef& def = *Item(i);
            // The text is both source and target of the resolving, so a copy is passed as the
            // source; otherwise it could be overwritten while still being read.
            for (std::string* text : {&def.Name, &def.ShortName, &def.Text})
                if (text->find(UFileParser::AliasMarker) != std::string::npos)
                    TFileParser::ResolveParseVar(std::string(*text), false, *text);
        }
    IndexSingleModelDefs();
    if (!checked) {
        UProfiler::WriteLog({"UnitDefs.LoadFromFile", "Error(s) while checking datas, the application will now terminate."},
                            3);
        UPlatApp::RequestTerminate();
    }
}

// The UID must equal the index, because unit types are looked up by position. All entries are
// checked without stopping at the first mismatch, so one run logs each of them.
bool TListUnitDefs::CheckDatas() const {
    bool result = true;
    for (int32_t i = 0; i < Count(); ++i) {
        const TUnitDef& def = *Item(i);
        if (def.UID == i) continue;
        UProfiler::WriteLog({"UnitDefs.CheckDatas", "The entry", def.UID, def.Name, "has an erroneous UID"}, 3);
        result = false;
    }
    return result;
}

namespace {

// The text is an integer written in its one plain decimal form ("0", "17",
// "-3": no sign but a minus, no leading zero, no spaces, no overflow).
bool IsPlainDecimal(const std::string& text) {
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t digits = text.size() - first;
    // Nine digits at most keep the value under 1000000000, well inside 32 bits, so std::stoi
    // cannot overflow on an accepted text. A valid longer number is refused as well and is then
    // read the slower way. "-0" and "007" are refused, since std::to_string would never write
    // them.
    if (digits == 0 || digits > 9 || (text[first] == '0' && (digits > 1 || first == 1))) return false;
    return std::all_of(text.begin() + std::ptrdiff_t(first), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Must give just what ScanSingleModelDef would, including the exception that scan raises on a key
// that cannot be read as a number. The index is used only where that is certain; a changed count
// or any doubt leads to the scan.
TUnitDef* TListUnitDefs::FindSingleModelDef(int32_t modelUID) const {
    if (FSingleModelIndexed && Count() == FSingleModelCount) {
        const auto found = FSingleModelIndex.find(modelUID);
        if (found == FSingleModelIndex.end()) {
            // With every key readable, a model missing from the index has no unit type. If some
            // key was unreadable, the scan has to run, as it would meet that key.
            if (FSingleModelUnreadable < 0) return nullptr;
        } else {
            // The entry is checked against the present state, since a composition may have changed
            // after indexing. The last unreadable key must also lie before the entry: with one at
            // 5, an entry at 8 is reached first by the scan and is good, but for an entry at 3 the
            // scan would meet 5 first.
            const TSingleModelEntry& entry = found->second;
            TUnitDef* def = Item(entry.Index);
            // The match rests on the one key's text alone.
            if (def == entry.Def && def->Composition.GetCount() == 1 && def->Composition.Keys.Get(0) == entry.Key &&
                FSingleModelUnreadable < entry.Index)
                return def;
        }
    }
    return ScanSingleModelDef(modelUID);
}

TUnitDef* TListUnitDefs::ScanSingleModelDef(int32_t modelUID) const {
    // A key in plain decimal form holds the model UID exactly when it is the
    // UID's own text; only other forms are read as numbers.
    const std::string uidText = std::to_string(modelUID);
    // Runs from the last to the first, so of several unit types made of only this model the one
    // with the highest index is given. Unit types with two or more entries, or none, do not count.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TUnitDef* def = Item(i);
        if (def->Composition.GetCount() != 1) continue;
        const std::string& key = def->Composition.Keys.Get(0);
        if (IsPlainDecimal(key) ? key == uidText : def->Composition.Keys.GetValue(0) == modelUID) return def;
    }
    return nullptr;
}

void TListUnitDefs::IndexSingleModelDefs() {
    FSingleModelIndex.clear();
    FSingleModelUnreadable = -1;
    // From the first to the last: a later unit type of the same model takes
    // the entry over, as the search from the last finds it first.
    for (int32_t i = 0; i < Count(); ++i) {
        TUnitDef* def = Item(i);
        if (def->Composition.GetCount() != 1) continue;
        const std::string& key = def->Composition.Keys.Get(0);
        int32_t model = 0;
        if (IsPlainDecimal(key)) {
            model = std::stoi(key);
        } else {
            try {
                model = def->Composition.Keys.GetValue(0);
            } catch (const std::invalid_argument&) {
                // Keeps the highest index with an unreadable key, as later ones overwrite it; -1
                // means there is none.
                FSingleModelUnreadable = i;
                continue;
            }
        }
        // The key's text is stored with the entry, so that a lookup can notice a changed
        // composition by comparing texts, without reading the number again.
        FSingleModelIndex[model] = TSingleModelEntry{i, def, key};
    }
    FSingleModelCount = Count();
    FSingleModelIndexed = true;
}

// The index holds plain pointers to the unit types, so it is dropped before the base class clears
// them. Lookups fall back to the scan until it is built again.
void TListUnitDefs::Clear() {
    FSingleModelIndexed = false;
    FSingleModelIndex.clear();
    TDefDatabaseOf::Clear();
}

// Counts how many entries, from start on, fit into the places in list order; a double-length type
// takes two places and any other entry one, also a key without a unit type. It stops at the first
// that does not fit and does not look for a smaller one behind it.
int32_t TListUnitDefs::CountFitting(const TDoubleList& list, int32_t start, int32_t places) const {
    if (list.GetCount() == 0 || start > list.GetCount() - 1) return 0;
    int32_t count = 0;
    for (int32_t i = start; i < list.GetCount(); ++i) {
        const TUnitDef* def = Get(list.Keys.GetValue(i)); // a key that is no unit type is logged there
        places -= def && def->DoubleLength ? 2 : 1;
        ++count;
        // With 3 places and two double-length types, the first leaves 1 and the second -1, so the
        // second is taken back and the result is 1. A remainder of exactly 0 means the last one
        // just fitted and stays counted.
        if (places == -1) --count; // the double-length type did not fit
        if (places <= 0) break;
    }
    return count;
}
