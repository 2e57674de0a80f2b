/*
 * Turns each "res" file into one research definition and answers lookups over the loaded set. The
 * constructor starts the load; ReadDefinition creates a definition, hands it to the database
 * through Enter, and lets a short-lived TFileReader fill it key by key. Bad data is logged and
 * skipped or replaced by a marker, so one wrong key does not cost the rest of the file.
 * GetDependents and Fetch search the loaded list, so their answers are complete only after the
 * load has ended. The attribute table decides both how ModByFacAttribute rows are parsed and which
 * levels can be stored or read.
 */
#include "affairs/UResearchDef.h"

#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "settings/USettings.h"

#include <algorithm>
#include <functional>

namespace UResearchDef {

const TDefDatabaseInfo& ResearchDefsInfo() {
    // Built once, on the first call, so the constructor can bind the base class to it whatever the
    // order of static initialisation; the returned reference stays valid until program exit.
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TResearchDefs";
        i.LogName = "TResearchDefs.LoadFromFile";
        i.Extension = "res";
        i.SummaryPrefix = "TResearchDefs.LoadFromFile ";
        i.SummaryLoaded = " Research loaded from ";
        i.SummaryFiles = " Research files, in";
        i.SummaryTime = true;
        i.UIDRule = TUIDRule::NoValueWithUIDWord;
        i.IndexLabel = "Index";
        i.SequenceMessage =
            "Research definitions structure has some discrepancies, make sure that 1 - the UID are "
            "numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Research Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Catches = true;
        i.Caption = "Research Definitions";
        return i;
    }();
    return info;
}

} // namespace UResearchDef

// ---- TResearchFacAttMod ------------------------------------------------------------------

namespace {

struct TResearchAttribInfo {
    const char* Name;
    int32_t Levels;
};
// Row order is the contract here: row i belongs to code (i + 1) * 10 and to the getModFat and
// setModFat accessors that pass i. Levels may not exceed 4, the width of FValues, because GetAt
// and SetAt check a level against this table only.
const TResearchAttribInfo ResearchAttribInfos[TResearchFacAttMod::AttributeCount] = {
    {"Tech", 4},      {"Trade", 3},      {"Government", 4}, {"Social", 4},
    {"Religion", 4},  {"Economy", 4},    {"Military", 3},   {"Projection", 4},
    {"Education", 3}, {"NationIdent", 4}, {"Bureaucracy", 4}, {"Organization", 4},
};

} // namespace

// The position is not checked: it must be 0 to 11. A result of AttributeOfCode has to be tested
// for -1 before it comes here or to LevelsAt.
const char* TResearchFacAttMod::NameAt(int32_t attribute) {
    return ResearchAttribInfos[attribute].Name;
}

int32_t TResearchFacAttMod::LevelsAt(int32_t attribute) {
    return ResearchAttribInfos[attribute].Levels;
}

// Only whole tens from 10 to 120 are codes. Code 20 gives 20 / 10 - 1 = 1 (Trade) and 120 gives
// 11, while 25 fails the remainder test and 130 the range test, so both give -1.
int32_t TResearchFacAttMod::AttributeOfCode(int32_t code) {
    if (code < 10 || code > 120 || code % 10 != 0) return -1;
    return code / 10 - 1;
}

int32_t TResearchFacAttMod::GetAt(int32_t attribute, int32_t level) const {
    // Tested before the range check, so that -1 passes as an ordinary "no level" and leaves no log
    // line even with FullDebug.
    if (level == -1) return 0;
    // The limit is the attribute's own count, not the array width: Trade level 3 is refused
    // although the array has a slot for it.
    if (level < 0 || level >= LevelsAt(attribute)) {
        if (USettings::FullDebug)
            UProfiler::WriteLog({std::string("TResearchFacAttMod.getModFat") + NameAt(attribute) + ":",
                                 "Index out of bounds,", level},
                                2);
        return 0;
    }
    return FValues[size_t(attribute)][size_t(level)];
}

// A level outside the attribute's count is dropped without a log line, unlike in GetAt. This keeps
// the fourth slot of the three-level attributes at 0.
void TResearchFacAttMod::SetAt(int32_t attribute, int32_t level, int32_t value) {
    if (level >= 0 && level < LevelsAt(attribute)) FValues[size_t(attribute)][size_t(level)] = value;
}

// Scans the whole array, including the slots that three-level attributes do not use; those cannot
// give a false true, since SetAt is the only writer and refuses them.
bool TResearchFacAttMod::Any() const {
    for (const auto& levels : FValues)
        for (int32_t value : levels)
            if (value != 0) return true;
    return false;
}

// ---- TResearchDef ----------------------------------------------------------------------

std::unique_ptr<TIntList> TResearchDef::GetPrerequisites() const {
    // The caller owns the returned list and may change it without touching the definition.
    auto list = std::make_unique<TIntList>();
    list->CopyFrom(RIMustMaster);
    return list;
}

// Dependents are not stored; each call walks every definition and its whole prerequisite list. If
// definition 7 lists 3 twice in RIMustMaster, the call on definition 3 returns 7 twice, so callers
// needing distinct UIDs must filter.
std::unique_ptr<TIntList> TResearchDef::GetDependents() const {
    auto list = std::make_unique<TIntList>();
    // A definition made without a database gets an empty list rather than a null pointer.
    if (!Defs) return list;
    for (int32_t i = 0; i < Defs->Count(); ++i) {
        const TResearchDef* other = Defs->Item(i);
        for (int32_t k = 0; k < other->RIMustMaster.Count(); ++k)
            if (other->RIMustMaster.GetValue(k) == UID) list->AddValue(other->UID);
    }
    return list;
}

// ---- TResearchDefs ---------------------------------------------------------------------

TResearchDefs::TResearchDefs(TGameSim* gameSim, const std::string& folder)
    : TDefDatabaseOf(UResearchDef::ResearchDefsInfo()), GameSim(gameSim) {
    // Called in the constructor body, when the base is complete and the object already counts as a
    // TResearchDefs, so virtual calls made during the load reach ReadDefinition and SequenceLine
    // of this class. From the base constructor they would not.
    if (USettings::rulResearches) Load(folder);
}

TResearchDefs::~TResearchDefs() = default;

TResearchDef* TResearchDefs::Fetch(int32_t uid) const {
    // In a well-numbered database this answers at once. The UID must still be compared, because
    // with gaps or disorder index 5 may hold another definition; if UID 5 sits at index 8, the
    // scan below finds it there.
    if (TResearchDef* def = Get(uid); def && def->UID == uid) return def;
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID == uid) return Item(i);
    return nullptr;
}

TLogValues TResearchDefs::SequenceLine(int32_t index, int32_t /*foundUID*/) const {
    // Only the index is reported; the UID actually found there is left out of the line.
    return {Info().LogName, Info().SequenceMessage, Info().IndexLabel, index};
}

// Reads the keys of one research file into its definition; every fault of
// data is logged with the key's own text and the reading goes on.
class TResearchDefs::TFileReader {
public:
    // Keeps references, not copies: the file name and the definition must both outlive the reader.
    // The methods can be const and still write to the definition, since constness does not extend
    // through the reference.
    TFileReader(const std::string& file, TResearchDef& def) : File(file), Def(def) {}

    void Complain(const std::string& message) const {
        // Faults of data carry level 2 under FullDebug and level 0 otherwise; Date repeats the
        // same choice for its own message.
        UProfiler::WriteLog({"TResearchDefs.LoadFromFile", message, File}, USettings::FullDebug ? 2 : 0);
    }
    std::string Text(const char* key, const std::string& def) const {
        return TResearchDefs::ReadText(File, key, def);
    }

    // An integer that must be there: the no-value marker and the message
    // when it is absent or no integer.
    int32_t Required(const char* key, const std::string& label) const {
        int32_t value;
        if (!ZUProcUtils::TryStrToIntDef(Text(key, ""), value, ZUProcUtils::NoValue))
            Complain("Incorrect Value for database object (" + label + ") in file");
        return value;
    }
    int32_t Int(const char* key, int32_t def) const { return TResearchDefs::ReadInt(File, key, def); }

    // A date of exactly 10 characters; an absent or empty value gives the
    // default, another length the message and an empty field.
    std::string Date(const char* key, const std::string& def) const {
        const std::string value = Text(key, "");
        if (value.empty()) return def;
        // Length is the only test, so the ten characters are stored as they stand, without a look
        // at digits or separators.
        if (value.size() == 10) return value;
        UProfiler::WriteLog({"TResearchDefs.LoadFromFile", std::string(key) + ": Wrong date length (expected 10)",
                             value, File},
                            USettings::FullDebug ? 2 : 0);
        return std::string();
    }

    // Every field converted (a bad one as the no-value marker, logged once),
    // then every -1 dropped.
    void IntList(const char* key, TIntList& list) const {
        // The "-1" default makes an absent key a list of one dropped entry, which ends as an empty
        // list without a complaint. A value of "3|-1|5" gives 3 and 5.
        const std::string value = Text(key, "-1");
        const int32_t fields = ZUProcUtils::CountFields(value, '|');
        bool bad = false;
        list.Clear();
        for (int32_t k = 1; k <= fields; ++k) {
            int32_t entry;
            if (!ZUProcUtils::TryStrToIntDef(ZUProcUtils::GetField(value, k, '|', 1), entry, ZUProcUtils::NoValue))
                bad = true;
            if (entry != -1) list.AddValue(entry);
        }
        // Reported once after the loop, so a row with several bad fields gives a single line.
        if (bad) Complain(std::string(key) + ": non-numerical parameter found (Alias correct?). File");
    }

    // Appends without clearing, unlike IntList, so it relies on receiving the empty list of a new
    // definition. Tags are text and undergo no check.
    void TagList(const char* key, TStringList& list) const {
        const std::string value = Text(key, "");
        const int32_t fields = ZUProcUtils::CountFields(value, '|');
        for (int32_t k = 1; k <= fields; ++k) list.Add(ZUProcUtils::GetField(value, k, '|', 1));
    }

    void FacMod(const char* key, TResearchFacMod& mod) const {
        const std::string value = Text(key, "");
        // Anything but two fields leaves the modifier at its initial 0 and 0. An absent key reads
        // as empty text and takes this path too, so a file is expected to carry each of these
        // keys. "5|50" gives Value 5 and MaxValue 50.
        if (ZUProcUtils::CountFields(value, '|') != 2) {
            Complain(std::string("Incorrect number of parameters (") + key + ") in file");
            return;
        }
        mod.Value = ZUProcUtils::GetIntField(value, 1, '|', 0, 1);
        mod.MaxValue = ZUProcUtils::GetIntField(value, 2, '|', 0, 1);
    }

    // Calls read with the value of key1, key2 ... up to the first absent or
    // empty one.
    void Numbered(const std::string& key, const std::function<void(const std::string&)>& read) const {
        // Numbering starts at 1 and must have no gap: with keys 1, 2 and 4 present, the missing 3
        // ends the loop and 4 is not read. A malformed row is not empty, so it is reported by the
        // callback and the loop goes on to the next number.
        for (int32_t n = 1;; ++n) {
            const std::string value = TResearchDefs::ReadText(File, key + ZUProcUtils::IntToString(n), "");
            if (value.empty()) return;
            read(value);
        }
    }

    // Field k of a row as an integer; false when it is none.
    static bool Field(const std::string& value, int32_t k, int32_t& out) {
        return ZUProcUtils::TryStrToIntDef(ZUProcUtils::GetField(value, k, '|', 1), out, ZUProcUtils::NoValue);
    }

    // A row is stored whole or not at all. The count is tested first, and both numbers must
    // convert before Add is reached, so "12|30" adds (12, 30) while "12|x" only logs.
    void Pairs(const std::string& key, const std::string& countMessage, TDoubleList& list) const {
        Numbered(key, [&](const std::string& value) {
            int32_t uid, amount;
            if (ZUProcUtils::CountFields(value, '|') != 2)
                Complain(countMessage);
            else if (!Field(value, 1, uid) || !Field(value, 2, amount))
                Complain(key + ": non-numerical parameter in file");
            else
                list.Add(uid, amount);
        });
    }

    // The order turns round between file and list: the row is text then amount, the list takes
    // amount then text. "Abc|5" becomes Add(5, "Abc"). Readers of the list must expect the amount
    // first.
    void TextRows(const std::string& key, const std::string& countMessage, const std::string& numberMessage,
                  TMixedDoubleList& list) const {
        Numbered(key, [&](const std::string& value) {
            int32_t amount;
            if (ZUProcUtils::CountFields(value, '|') != 2)
                Complain(countMessage);
            else if (!Field(value, 2, amount))
                Complain(numberMessage);
            else
                list.Add(amount, ZUProcUtils::GetField(value, 1, '|', 1));
        });
    }

    // Writes straight into the bound definition. The first of the four fields is kept as text and
    // the other three must all be integers, or the whole row is left out.
    void StrucLevels() const {
        Numbered("ModByStrucLevel", [&](const std::string& value) {
            int32_t x, y, z;
            if (ZUProcUtils::CountFields(value, '|') != 4)
                Complain("ModByStrucLevel: Incorrect number of parameters (ModByReligion1 = Attrib|x|y|z)");
            else if (!Field(value, 2, x) || !Field(value, 3, y) || !Field(value, 4, z))
                Complain("ModByStrucLevel: non-numerical parameter in file");
            else
                Def.ModByStrucLevel.Add(ZUProcUtils::GetField(value, 1, '|', 1), x, y, z);
        });
    }

    void FacAttributes() const {
        // The first field selects the attribute, and the attribute decides how many fields must
        // follow. For "20|5|0|-5", code 20 is position 1, Trade, with 3 levels, so 4 fields are
        // required; levels 0, 1 and 2 receive 5, 0 and -5. A later row with the same code
        // overwrites the earlier one.
        Numbered("ModByFacAttribute", [&](const std::string& value) {
            int32_t code;
            if (!Field(value, 1, code)) return;
            const int32_t attribute = TResearchFacAttMod::AttributeOfCode(code);
            // Must come before LevelsAt, which would index the table with -1. A row with an
            // unreadable or unknown code is passed over without a message.
            if (attribute < 0) return;
            const int32_t levels = TResearchFacAttMod::LevelsAt(attribute);
            if (ZUProcUtils::CountFields(value, '|') != levels + 1) {
                Complain(std::string("Incorrect number of parameters for ModByFacAttribute (fat") +
                         TResearchFacAttMod::NameAt(attribute) + ") in file");
                return;
            }
            for (int32_t level = 0; level < levels; ++level) {
                int32_t amount;
                // Level 0 sits in field 2, since fields count from 1 and the first is the code.
                // One bad amount costs only its own level, which keeps the value it had; the other
                // levels are still stored.
                if (Field(value, level + 2, amount))
                    Def.ModByFacAttribute.SetAt(attribute, level, amount);
                else
                    Complain("ModByFacAttribute contains non-numerical parameter in file");
            }
        });
    }

    // Entries "merchandise amount": the money and capital merchandises fill
    // their fields, any other is ignored.
    void BoostCost() const {
        // Starts from a fresh record, so assets the key does not name do not keep an earlier
        // amount.
        Def.BoostCost = TAssetRec();
        const std::string value = Text("BoostCost", "");
        const int32_t entries = ZUProcUtils::CountFields(value, '|');
        for (int32_t k = 1; k <= entries; ++k) {
            const std::string entry = ZUProcUtils::GetField(value, k, '|', 1);
            // Entries are split twice, by "|" and then by a space. A wrong pair is logged and
            // skipped, and the entries after it are still read.
            if (ZUProcUtils::CountFields(entry, ' ') != 2) {
                Complain("BoostCost: Incorrect number of parameters, must be paired: Asset Value ");
                continue;
            }
            const int32_t merc = ZUProcUtils::GetIntField(entry, 1, ' ', -1, 1);
            const int32_t amount = ZUProcUtils::GetIntField(entry, 2, ' ', 0, 1);
            // An unreadable merchandise falls back to -1 and must stop here, so that it cannot
            // match an asset whose own index happens to be negative.
            if (merc < 0) continue;
            // Amounts are assigned, not summed: if money appears twice in the key, the later entry
            // wins.
            if (merc == UMerchandise::AssetMercIndex[UMerchandise::mercMoney])
                Def.BoostCost[astMoney] = amount;
            else if (merc == UMerchandise::AssetMercIndex[UMerchandise::mercCapital])
                Def.BoostCost[astCapital] = amount;
        }
    }

    const std::string& File;
    TResearchDef& Def;
};

TUIDObject* TResearchDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // Ownership goes to Enter before any key is read; the definition is then filled in place
    // through the returned pointer. Each debug step is set ahead of the reads it marks, so a new
    // key belongs after its step.
    auto* def = Enter(std::make_unique<TResearchDef>(this), uid);
    const TFileReader r(file, *def);
    SetDebugStep(20);
    def->Kind = r.Required("Kind", "Kind");
    SetDebugStep(30);
    def->Name = r.Text("Name", "");
    if (def->Name.size() <= 3) r.Complain("Incorrect entry for database object (Name): Length < 3");
    SetDebugStep(40);
    def->ShortName = r.Text("ShortName", "");
    SetDebugStep(50);
    def->Text = r.Text("Text", "");
    SetDebugStep(60);
    def->IconImage = r.Text("IconImage", "");
    def->ImageRI = r.Text("ImageRI", "");
    def->ImageLarge = r.Text("ImageLarge", "");
    SetDebugStep(65);
    def->Category = r.Int("Category", 0);
    SetDebugStep(70);
    // An absent key takes a date at the far end of the four-digit years, so it sets no practical
    // limit. Both defaults have the ten characters that Date demands of values from the file.
    def->MinDate = r.Date("MinDate", "0000/00/00");
    SetDebugStep(80);
    def->MaxDate = r.Date("MaxDate", "9999/00/00");
    SetDebugStep(90);
    r.IntList("FactionKindMustBe", def->FactionKindMustBe);
    SetDebugStep(100);
    r.IntList("FactionKindMustNotBe", def->FactionKindMustNotBe);
    SetDebugStep(110);
    r.TagList("FactionTagMustBe", def->FactionTagMustBe);
    SetDebugStep(120);
    r.TagList("FactionTagMustNotBe", def->FactionTagMustNotBe);
    SetDebugStep(130);
    // GetDependents searches this list in every definition, so an entry here creates the link in
    // both directions.
    r.IntList("RIMustMaster", def->RIMustMaster);
    SetDebugStep(135);
    r.IntList("RIMustNotMaster", def->RIMustNotMaster);
    SetDebugStep(140);
    r.IntList("RIMustNotKnow", def->RIMustNotKnow);
    SetDebugStep(150);
    def->BasePerc = r.Int("BasePerc", 0);
    SetDebugStep(160);
    // Any positive number switches it on; 0, a negative number or an absent key leaves it off.
    def->Progressive = r.Int("Progressive", 0) > 0;
    SetDebugStep(170);
    def->MinPerc = r.Int("MinPerc", 0);
    SetDebugStep(180);
    def->MaxPerc = r.Int("MaxPerc", 100);
    SetDebugStep(190);
    def->BaseProg = r.Int("BaseProg", 0);
    SetDebugStep(200);
    def->MinProg = r.Int("MinProg", 0);
    SetDebugStep(210);
    r.FacMod("ModByFriendlyFaction", def->ModByFriendlyFaction);
    SetDebugStep(220);
    r.FacMod("ModByCooperativeFaction", def->ModByCooperativeFaction);
    SetDebugStep(230);
    r.FacMod("ModByFriendlyMonopol", def->ModByFriendlyMonopol);
    SetDebugStep(240);
    r.FacMod("ModByHostileFactionOnly", def->ModByHostileFactionOnly);
    SetDebugStep(250);
    r.FacMod("ModByHostileMonopol", def->ModByHostileMonopol);
    r.FacMod("ModByNeutralMonopol", def->ModByNeutralMonopol);
    SetDebugStep(240);
    r.FacMod("ModByNeutralFaction", def->ModByNeutralFaction);
    SetDebugStep(260);
    r.FacAttributes();
    SetDebugStep(270);
    // Negative values are raised to 0 here, so -5 is stored as 0. The row-based modifiers below
    // are stored without such a floor.
    def->ModByEducation = std::max(r.Int("ModByEducation", 0), 0);
    SetDebugStep(280);
    r.Pairs("ModBySocialClass", "ModBySocialClass: Incorrect number of parameters (ModBySocialClass1 = SocialClassUID|x)",
            def->ModBySocialClass);
    SetDebugStep(290);
    r.Pairs("ModByEthnic", "ModByEthnic: Incorrect number of parameters (ModByEthnic1 = EthnicUID|x)",
            def->ModByEthnic);
    SetDebugStep(300);
    r.Pairs("ModByReligion", "ModByReligion: Incorrect number of parameters (ModByReligion1 = ReligionUID|x)",
            def->ModByReligion);
    SetDebugStep(310);
    r.StrucLevels();
    SetDebugStep(320);
    r.TextRows("ModByMaxStruc", "ModByMaxStruc: Incorrect number of parameters ModByMaxStruc1 = StructureAttribute|x)",
               "ModByMaxStruc: non-numerical for x: ModByMaxStruc1 = StructureAttribute|x", def->ModByMaxStruc);
    SetDebugStep(330);
    r.Pairs("ModBySUFamilyNb", "ModBySUFamilyNb: Incorrect number of parameters (ModBySUFamilyNb1 = SUFamilyNbUID|x)",
            def->ModBySUFamilyNb);
    SetDebugStep(340);
    r.TextRows("ModBySUAttrNb", "ModBySUAttrNb: Incorrect number of parameters ModBySUAttrNb1 = Attribute|x)",
               "ModBySUAttrNb: non-numerical parameter for x: ModBySUAttrNb1 = Attribute|x", def->ModBySUAttrNb);
    SetDebugStep(350);
    r.TextRows("ModBySUAttribCbt", "ModBySUAttribCbt: Incorrect number of parameters ModBySUAttribCbt1 = Attribute|x)",
               "ModBySUAttribCbt: non-numerical parameter for x: ModBySUAttribCbt1 = Attribute|x",
               def->ModBySUAttribCbt);
    SetDebugStep(360);
    r.Pairs("ModBySUFamilyCbt", "ModBySUFamilyCbt: Incorrect number of parameters (ModBySUFamilyCbt1 = FamilyAlias|x)",
            def->ModBySUFamilyCbt);
    SetDebugStep(365);
    // Without the key the date lies in year 9999, which in practice means no automatic date.
    def->AutoGiveDate = r.Date("AutoGiveDate", "9999/01/01");
    SetDebugStep(370);
    def->BoostBonus = r.Int("BoostBonus", 0);
    SetDebugStep(380);
    r.BoostCost();
    SetDebugStep(390);
    def->Triggers = r.Text("Triggers", "");
    SetDebugStep(400);
    def->TemplateFile = r.Text("TemplateFile", "");
    SetDebugStep(410);
    r.IntList("FacModAdd", def->FacModAdd);
    SetDebugStep(420);
    r.IntList("FacModRem", def->FacModRem);
    return def;
}
