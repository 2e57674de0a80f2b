#include "database/UStrucDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UDefAttributes.h"
#include "factions/UEconomy.h"
#include "settings/USettings.h"

#include <atomic>

namespace UStrucDef {

TStrucDefs* StrucDefs = nullptr;

namespace {

// Moved on from any thread (structures read on helper threads).
std::atomic<uint64_t> AttributeWrites{0};
const TStrucDefs* StampedDefs = nullptr;
int32_t StampedCount = 0;

} // namespace

uint64_t AttributeStamp() {
    // Another database, or definitions added to or taken from this one,
    // count as a write too.
    const int32_t count = StrucDefs ? StrucDefs->Count() : 0;
    if (StrucDefs != StampedDefs || count != StampedCount) {
        StampedDefs = StrucDefs;
        StampedCount = count;
        ++AttributeWrites;
    }
    return AttributeWrites.load(std::memory_order_relaxed);
}

void ChangeAttributeStamp() {
    ++AttributeWrites;
}

const TDefDatabaseInfo& StrucDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TStrucDefs";
        i.LogName = "TStrucDefs.LoadFromFile";
        i.Extension = "str";
        i.SummaryPrefix = "TStrucDefs.LoadFromFile ";
        i.SummaryLoaded = " StrucDef loaded, out of ";
        i.SummaryFiles = " StrucDef files.";
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "StrucDef UID is not a numeric in file";
        i.SequenceMessage =
            "StrucDef definitions have some discrepancies, make sure that 1 - the structures UID are "
            "numbered in sequence, 2 - Start from zero\n\rItem";
        i.OutOfRangeText = "StrucDefs Index out of range (Index/MaxIndex):";
        return i;
    }();
    return info;
}

} // namespace UStrucDef

namespace {

// The six "*ChangeOutputN*" attributes, in the order they are collected.
const char* const ChangeOutputNames[] = {"*ChangeOutput1*", "*ChangeOutput2*", "*ChangeOutput3*",
                                         "*ChangeOutput4*", "*ChangeOutput5*", "*ChangeOutput6*"};

// The asset fields of the "Inp_" and "Out_" keys, by key suffix.
const std::pair<const char*, int32_t> AssetKeys[] = {
    {"Money", astMoney},
    {"Capital", astCapital},
    {"Steel", astSteel},
    {"Coal", astCoal},
    {"Mfg", astGoods},
    {"Minerals", astMinerals},
    {"Rare", astRare},
    {"Oil", astOil},
    {"Inflation", astPriceVar},
    {"Diplomat", astDiplomats},
    {"Morale", astMorale},
    {"Prestige", astVP},
    {"Conscript", astConscripts},
    {"Officer", astOfficers},
    {"WarSupply", astWSU},
    {"EngagementPts", astEngagementPts},
    {"PHAsset1", astSpare1},
    {"PHAsset2", astSpare2},
    {"PHAsset3", astSpare3},
    {"PHAsset4", astSpare4},
    {"ForeignEntry", astForeignEntry},
};

} // namespace

// ---- TStrucDef -----------------------------------------------------------------

TStrucDef::TStrucDef(const TStrucDefStruc& rec) : TStrucDefValues(rec) {
    // A kind given by the six integers must name exactly one.
    if (rec.Kind == -1 &&
        int64_t(rec.IsHarbor) + rec.IsFort + rec.IsDepot + rec.IsCity + rec.IsProdSite + rec.IsVarious != 1)
        UProfiler::WriteLog(
            {"TStrucDef.Create", "StrucDef kind definition is erroneous for: (UID/Name):", rec.UID, rec.Name},
            2);

    UID = rec.UID;
    Name = rec.Name;
    SubKind = rec.SubKind;
    IsSubKind1 = SubKind == 1;
    IsSubKind2 = SubKind == 2;
    IsSubKind3 = SubKind == 3;
    IsSubKind4 = SubKind == 4;
    IsSubKind5 = SubKind == 5;
    IsSubKind6 = SubKind == 6;
    IsSubKind7 = SubKind == 7;

    IsCityScape = rec.IsCityScape == 1;
    InCountrySide = rec.InCountrySide == 1;
    IsExclusive = rec.IsExclusive == 1;
    CanDuplicate = rec.CanDuplicate == 1;

    if (rec.Kind == -1) {
        IsHarbor = rec.IsHarbor == 1;
        IsProdSite = rec.IsProdSite == 1;
        IsFort = rec.IsFort == 1;
        IsDepot = rec.IsDepot == 1;
        IsCity = rec.IsCity == 1;
        IsVarious = rec.IsVarious == 1;
    } else {
        switch (rec.Kind) {
        case skHarbor:
            IsHarbor = true;
            break;
        case skFort:
            IsFort = true;
            break;
        case skCity:
            IsCity = true;
            break;
        case skDepot:
            IsDepot = true;
            break;
        case skProdSite:
            IsProdSite = true;
            break;
        default:
            IsVarious = true;
            break;
        }
    }
    if (IsFort || IsDepot || IsCity || IsHarbor) IsExclusive = true;
    if (IsExclusive) CanDuplicate = false;

    RecovUseLevel = rec.RecovUseLevel == 1;
    if (!IsExclusive) PillagerCanCapture = true;

    Kind = IsHarbor     ? skHarbor
           : IsFort     ? skFort
           : IsCity     ? skCity
           : IsDepot    ? skDepot
           : IsProdSite ? skProdSite
                        : skVarious;

    for (const char* name : ChangeOutputNames) {
        if (!HasAttribute(name)) continue;
        ChangeOutputPairs.Add(GetAttributeParam(name, 1), GetAttributeParam(name, 2));
        ChangeOutputThirds.AddValue(GetAttributeParam(name, 3));
    }

    if (Name.empty())
        UProfiler::WriteLog(
            {"TStrucDef.Create", "StrucDef definition is not complete, (UID/Name):", UID, Name}, 2);
    if (Bitmap == "NothingBitmap.bmp")
        UProfiler::WriteLog(
            {"TStrucDef.Create", "StrucDef definition is not complete, (UID/Bitmap):", UID, Bitmap}, 2);
}

bool TStrucDef::HasAttribute(const std::string& name) const {
    return UDefAttributes::HasEntry(Attributes, name);
}

std::string TStrucDef::GetAttributeText(const std::string& name, int32_t n) const {
    const std::vector<std::string> words = UDefAttributes::FindEntry(Attributes, name);
    if (words.size() <= 1 || n < 0 || size_t(n) >= words.size()) return "";
    return words[size_t(n)];
}

int32_t TStrucDef::GetAttributeParam(const std::string& name, int32_t n) const {
    int32_t value;
    ZUProcUtils::TryStrToIntDef(GetAttributeText(name, n), value, 0);
    return value;
}

bool TStrucDef::RequiresUnits() const {
    for (int32_t category : UnitCategory)
        if (category >= 0) return true;
    return false;
}

int32_t TStrucDef::GetRequiredUnitCount() const {
    int64_t count = 0;
    for (size_t slot = 0; slot < UnitCategory.size(); ++slot)
        if (UnitCategory[slot] >= 0) count += UnitCount[slot];
    return int32_t(count);
}

bool TStrucDef::IsAlwaysActive() const {
    if (Kind == skHarbor || Kind == skCity || Kind == skFort) return true;
    return Kind != skDepot && Wants == TAssetRec{} && WantGoods.GetCount() == 0;
}

void TStrucDef::GetProductionList(TDoubleList& list) const {
    list.Clear();
    UEconomy::AssetsToList(Production, list, false);
    for (int32_t i = 0; i < ProductionGoods.GetCount(); ++i)
        list.Add(ProductionGoods.Keys.GetValue(i), ProductionGoods.Values.GetValue(i));
}

void TStrucDef::GetWantList(TDoubleList& list) const {
    list.Clear();
    UEconomy::AssetsToList(Wants, list, false);
    for (int32_t i = 0; i < WantGoods.GetCount(); ++i)
        list.Add(WantGoods.Keys.GetValue(i), WantGoods.Values.GetValue(i));
}

std::string TStrucDef::GetFittedName(const std::string& font, int32_t width) const {
    const auto key = std::make_pair(font, width);
    auto found = FFittedNames.find(key);
    if (found == FFittedNames.end())
        found = FFittedNames.emplace(key, UGlobProc::FitTextToWidth(Name, font, width)).first;
    return found->second;
}

// ---- TStrucDefs ----------------------------------------------------------------

TStrucDefs::TStrucDefs(const std::string& folder) : TDefDatabaseOf(UStrucDef::StrucDefsInfo()) {
    // A blank ends a "$" alias name in the structure files; the switch is on
    // again for every later reader, also when the loading fails.
    struct TBlankEndsAlias {
        TBlankEndsAlias() { UFileParser::AliasNameHoldsBlanks = false; }
        ~TBlankEndsAlias() { UFileParser::AliasNameHoldsBlanks = true; }
    } blankEndsAlias;
    Load(folder);
}

TUIDObject* TStrucDefs::ReadDefinition(const std::string& file, int32_t uid) {
    auto integer = [&file](const std::string& key, int32_t def) { return ReadInt(file, key, def); };
    auto flag = [&file](const std::string& key, bool def) { return ReadFlag(file, key, def); };
    auto text = [&file](const std::string& key, const std::string& def = "") {
        return ReadText(file, key, def);
    };
    // A key that may be missing keeps the value it would replace.
    auto ifPresent = [&file](const std::string& key, int32_t& value) {
        if (TFileParser::HasKey(file, key)) value = ReadInt(file, key, value);
    };

    TStrucDefStruc rec;
    rec.UID = uid;
    ifPresent("Kind", rec.Kind);
    ifPresent("SubKind", rec.SubKind);
    ifPresent("InCityScape", rec.IsCityScape);
    ifPresent("IsCityScape", rec.IsCityScape);
    rec.CanDuplicate = integer("CanDuplicate", 0);
    rec.InCountrySide = integer("InCountrySide", 0);
    ifPresent("IsExclusive", rec.IsExclusive);
    rec.IsHarbor = integer("IsHarbor", 0);
    rec.IsProdSite = integer("IsProdSite", 0);
    rec.IsFort = integer("IsFort", 0);
    rec.IsDepot = integer("IsDepot", 0);
    rec.IsCity = integer("IsCity", 0);
    rec.IsVarious = integer("IsVarious", 0);
    rec.Attributes = text("Attributes");
    rec.Family = integer("Family", 0);
    rec.UpgradeTo1 = integer("UpgradeTo1", -1);
    rec.UpgradeTo2 = integer("UpgradeTo2", -1);
    rec.AllowEnemyPresence = flag("AllowEnemyPresence", false);
    rec.ResourceNeed = integer("ResourceNeed", -1);
    rec.AltPlateNameOffs = flag("AltPlateNameOffs", false);
    rec.NoRazeLevel = integer("NoRazeLevel", 0);
    rec.PillagerCanCapture = flag("PillagerCanCapture", false);
    rec.MaxLevel = integer("MaxLevel", 10);
    rec.Generation = text("Generation");
    rec.ScriptFileName = text("ScriptFileName");
    rec.ScriptName = text("ScriptName");
    int32_t layer;
    if (!ZUProcUtils::TryStrToIntDef(text("z"), layer, ZUProcUtils::NoValue)) {
        UProfiler::WriteLog({"TStrucDefs.LoadFromFile", "StrucDef layer is not a numeric in file", file}, 2);
        layer = 1;
    }
    rec.Layer = layer;
    const char* const popNeeds[] = {"Serviles",    "Peasants",   "Workers",
                                    "MiddleClass", "UpperClass", "Aristocrats"};
    const char* const popRepls[] = {"ReplServiles",      "ReplPeasants",   "ReplWorkers",
                                    "MinEffMiddleClass", "ReplUpperClass", "ReplAristocrats"};
    for (size_t c = 0; c < 6; ++c)
        rec.PopNeed[c] = integer(popNeeds[c], 0);
    for (size_t c = 0; c < 6; ++c)
        rec.PopRepl[c] = integer(popRepls[c], 50);
    rec.Cost[astMoney] = integer("MoneyCost", 0);
    rec.Cost[astCapital] = integer("CapitalFunds", 0);
    rec.Cost[astSteel] = integer("Steel", 0);
    rec.Cost[astWSU] = integer("WSUCost", 0);
    rec.Cost[astCoal] = integer("Coal", 0);
    rec.Cost[astGoods] = integer("Goods", 0);
    rec.Cost[astDays] = integer("DayCost", 15);
    for (size_t slot = 0; slot < 3; ++slot) {
        const std::string n = std::to_string(slot);
        ifPresent("ModelType" + n, rec.UnitCategory[slot]);
        ifPresent("EltSubType" + n, rec.UnitCategory[slot]);
        ifPresent("UnitCost" + n, rec.UnitCount[slot]);
        ifPresent("EltAmount" + n, rec.UnitCount[slot]);
    }
    rec.MinControl = integer("MinControl", 0);
    rec.LoseControl = integer("LoseControl", 100);
    rec.Supply = integer("Supply", 0);
    rec.FillAmmo = flag("FillAmmo", false);
    rec.FillPower = flag("FillPower", false);
    rec.RecoverRate = integer("RecoverRate", 0);
    rec.RecovUseLevel = integer("RecovUseLevel", 0);
    rec.RecovKind = integer("RecovKind", 0);
    rec.RplMinLevel = integer("RplMinLevel", 99);
    rec.BuildLevel = integer("BuildLevel", 1);
    rec.MinCityLvl = integer("MinCityLvl", 0);
    rec.MinCP = integer("MinCP", 0);
    rec.MaxCP = integer("MaxCP", 101);
    rec.MinDev = integer("MinDev", 0);
    rec.MaxDev = integer("MaxDev", 100);
    rec.BuildWeightLand = integer("BuildWeightLand", 0);
    rec.BuildWeightAir = integer("BuildWeightAir", 0);
    rec.BuildWeightNaval = integer("BuildWeightNaval", 0);
    rec.AIBuildCoeff = integer("AIBuildCoeff", 100);
    rec.SupplyProd = integer("SupplyProd", 0);
    rec.AmmoProd = integer("AmmoProd", 0);
    rec.PowerProd = integer("PowerProd", 0);
    rec.MinLevelSend = integer("MinLevelSend", 1);
    rec.SupplyWant = integer("SupplyWant", 0);
    rec.AmmoWant = integer("AmmoWant", 0);
    rec.PowerWant = integer("PowerWant", 0);
    rec.MinLevelWant = integer("MinLevelWant", 1);
    rec.ColonialStructure = flag("ColonialStructure", false);
    rec.ColonialCapitalOnly = flag("ColonialCapitalOnly", false);
    rec.ColCPChgTurn = integer("ColCPChgTurn", 0);
    rec.ColCPChgCap = integer("ColCPChgCap", 100);
    rec.ColRRChgTurn = integer("ColRRChgTurn", 0);
    rec.ColRRChgTurnMin = integer("ColRRChgTurnMin", 0);
    rec.ColRRChange = integer("ColRRChange", 0);
    rec.OnBuildColCPChgSelf = integer("OnBuildColCPChgSelf", 0);
    rec.OnBuildColCPChgOther = integer("OnBuildColCPChgOther", 0);
    rec.OnBuildColCPChgSelfArea = integer("OnBuildColCPChgSelfArea", 0);
    rec.OnBuildColCPChgOtherArea = integer("OnBuildColCPChgOtherArea", 0);
    rec.AllowUnorganized = flag("AllowUnorganized", false);
    rec.MinAvgCPColArea = integer("MinAvgCPColArea", 0);
    rec.ColTradePost = integer("ColTradePost", 0);
    rec.ExcludeColAreaStatusOther = integer("ExcludeColAreaStatusOther", -1);
    rec.ColonialProductionChange = integer("ColonialProductionChange", 0);
    rec.ColonialProductionChangeArea = integer("ColonialProductionChangeArea", 0);
    rec.CPLossOnStcLost = integer("CPLossOnStcLost", 0);
    rec.Garrison = integer("Garrison", 0);
    rec.GarrisonLossChance = integer("GarrisonLossChanceDestroy", 0);
    rec.ChanceLoseLvlModPerLevel = integer("ChanceLoseLvlModPerLevel", 0);
    rec.DestroyedNoFP = flag("DestroyedNoFP", false);
    rec.RequireOtherAttribs = text("RequireOtherAttribs");
    rec.ExcludeOtherAttribs = text("ExcludeOtherAttribs");
    rec.OnBuildRemTheseAttribsSelf = text("OnBuildRemTheseAttribsSelf");
    rec.OnBuildRemTheseAttribsOther = text("OnBuildRemTheseAttribsOther");
    rec.OnBuildRemTheseAttribsSelfArea = text("OnBuildRemTheseAttribsSelfArea");
    rec.OnBuildRemTheseAttribsOtherArea = text("OnBuildRemTheseAttribsOtherArea");
    rec.VPGainOnStcBuilt = integer("VPGainOnStcBuilt", 0);
    rec.VPLossOnStcLost = integer("VPLossOnStcLost", 0);
    rec.CostChangeCoastal = integer("CostChangeCoastal", 0);
    rec.CostChangeInland = integer("CostChangeInland", 0);
    rec.CostIncreaseTerrainPerc = integer("CostIncreaseTerrainPerc", 0);
    rec.OnBuildChangeColStatusTo = integer("OnBuildChangeColStatusTo", -1);
    rec.Name = text("Name");
    rec.Text = text("Text");
    rec.Bitmap = text("Bitmap", "NothingBitmap.bmp");
    rec.PanelImage = text("PanelImage", "NothingBitmap.bmp");
    rec.Sprite = text("Sprite", "NothingBitmap.bmp");
    rec.SpriteAlone = text("SpriteAlone", "NothingBitmap.bmp");

    auto* def = Enter(std::make_unique<TStrucDef>(rec), uid);

    for (const auto& [suffix, field] : AssetKeys) {
        def->Production[field] = integer(std::string("Inp_") + suffix, 0);
        def->Wants[field] = integer(std::string("Out_") + suffix, 0);
    }
    // "Inp_Goods0", "Inp_Goods1" ... up to the first missing or empty one:
    // merchandise UID and amount; a bad entry is logged and skipped.
    auto readGoods = [&](const std::string& key, const std::string& side, TDoubleList& goods) {
        for (int32_t n = 0;; ++n) {
            const std::string entry = text(key + std::to_string(n));
            if (entry.empty()) break;
            const int32_t merc = ZUProcUtils::GetIntField(entry, 1, '|', -1, 1);
            const int32_t amount = ZUProcUtils::GetIntField(entry, 2, '|', -1, 1);
            if (merc == -1)
                UProfiler::WriteLog(
                    {"TStrucDefs.LoadFromFile", uid, def->Name,
                     "a merchandise (" + side + ") has an improper UID, check the alias used."},
                    2);
            else if (amount < 0)
                UProfiler::WriteLog(
                    {"TStrucDefs.LoadFromFile", uid, def->Name,
                     "a merchandise (" + side + ") has an improper amount, check the value used."},
                    2);
            else
                goods.Add(merc, amount);
        }
    };
    readGoods("Inp_Goods", "Input", def->ProductionGoods);
    readGoods("Out_Goods", "Output", def->WantGoods);
    return def;
}

TLogValues TStrucDefs::SequenceLine(int32_t index, int32_t foundUID) const {
    return {Info().LogName, Info().SequenceMessage, index, "UID:", foundUID};
}

void TStrucDefs::AfterLoad() {
    // Only a database whose UIDs run 0, 1, 2 ... checks its special-order and
    // city structures (for the messages).
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID != i) return;
    GetSpecOpStruc(3);
    GetSpecOpStruc(4);
    GetCity();
}

TStrucDef* TStrucDefs::GetCity() const {
    int32_t count = 0;
    TStrucDef* city = nullptr;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if (!Item(i)->IsCity) continue;
        ++count;
        city = Item(i);
    }
    if (USettings::rulSocialMode > 0 && count != 1)
        UProfiler::WriteLog({"TStrucDefs.GetCity",
                             "There must be one and only one structure defined as a city. Nb found:", count},
                            2);
    return city;
}

TStrucDef* TStrucDefs::GetSpecOpStruc(int32_t order) const {
    if (order == 3 || order == 4)
        for (int32_t i = 0; i < Count(); ++i) {
            TStrucDef* def = Item(i);
            if ((order == 3 ? def->IsFort : def->IsDepot) && def->RequiresUnits()) return def;
        }
    UProfiler::WriteLog({"TStrucDefs.GetSpecOpStruc", "Spec Order", order, "has no related structure"}, 2);
    return nullptr;
}

TStrucDef* TStrucDefs::GetFirstDepot() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->IsDepot) return Item(i);
    return nullptr;
}

TStrucDef* TStrucDefs::GetByAttribute(const std::string& name) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->HasAttribute(name)) return Item(i);
    return nullptr;
}
