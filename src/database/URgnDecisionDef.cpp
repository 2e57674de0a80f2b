/*
 * Loads the region decisions from their rgd files and answers questions about them: the localised
 * description, the values a tutorial game overrides, and the script a decision triggers. The
 * database's constructor loads the folder, and ReadDefinition turns the keys of one file into a
 * definition, with defaults that mostly mean no requirement or no effect. GetDescription tests for
 * those same defaults to leave lines out, so a default changed in one place must be changed in the
 * other. Definitions store other definitions as UIDs, which are turned into names through the
 * global databases only when a description is built.
 */
#include "database/URgnDecisionDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UMediaCatalog.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>

namespace URgnDecisionDef {

// The lambda fills the record on the first call and it is kept for the rest of the run, so the
// returned reference stays valid. The constructor of TRgnDecisionDefs hands it to its base class.
const TDefDatabaseInfo& RgnDecisionDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TRgnDecisionDefs";
        i.LogName = "TRgnDecisionDefs.LoadFromFile";
        i.Extension = "rgd";
        i.SummaryPrefix = "TRgnDecisionDefs.LoadFromFile ";
        i.SummaryLoaded = " Region Decisions loaded, from ";
        i.SummaryFiles = " Decisions files.";
        i.UIDRule = TUIDRule::NoValue;
        i.IndexLabel = "Index:";
        i.SequenceMessage = "Region Decisions definitions structure has some discrepancies, make sure that 1 - the "
                            "UID are numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Region Decisions Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Caption = "Region Decisions Definitions";
        return i;
    }();
    return info;
}

} // namespace URgnDecisionDef

namespace {

// A single byte written as an escape, so the encoding of this source file cannot change it. It
// closes each asset block and opens the effects and constraints parts of a description.
const std::string SectionSign = "\xA7";

// The asset names of the cost and gain keys ("Inp_Abs_Money" ...) with the
// asset each fills. Victory points are also read under their older name.
struct TAssetKey {
    const char* Name;
    int32_t Asset;
};
// A full key is the family followed by the name: Inp_Abs_Mfg fills astGoods, Out_Rel_Inflation
// fills astPriceVar. The names are the spelling used in the files, so renaming one here makes the
// amounts stored under it read as 0 without a log line.
const TAssetKey AssetKeys[] = {
    {"Money", astMoney},         {"Capital", astCapital},     {"Steel", astSteel},
    {"Coal", astCoal},           {"Mfg", astGoods},           {"Minerals", astMinerals},
    {"Rare", astRare},           {"Oil", astOil},             {"Inflation", astPriceVar},
    {"Diplomat", astDiplomats},  {"Morale", astMorale},       {"VP", astVP},
    {"Conscript", astConscripts}, {"Officer", astOfficers},   {"WarSupply", astWSU},
    {"EngagementPts", astEngagementPts}, {"ForeignEntry", astForeignEntry}};

// Negative amounts count too, and nothing is summed: a record with +5 and -5 is still non-zero.
// One such entry is enough for a description to show the record.
bool HasNonZero(const TAssetRec& assets) {
    return std::any_of(assets.Values.begin(), assets.Values.end(), [](int32_t v) { return v != 0; });
}

// False when no game exists, so definitions then answer with the values of their files. It is
// asked anew on each call, and the stored fields are not changed by it.
bool TutorialPlayed() {
    return UGameSim::GameSim && UGameSim::GameSim->TutorialScenario;
}

// The names of the definitions a decision refers to by UID. A UID that names
// nothing is logged by the database's look-up; the line shows the unknown
// text then.
std::string StructureName(int32_t uid) {
    // A missing database and a failed look-up both end in the unknown text, so the description
    // line still gets a value. RegionName and AreaName work the same way.
    const TStrucDef* def = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Get(uid) : nullptr;
    return def ? def->Name : ULocalTexts::strUnknown;
}

std::string RegionName(int32_t uid) {
    const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(uid) : nullptr;
    return def ? def->Name : ULocalTexts::strUnknown;
}

std::string AreaName(int32_t uid) {
    const TArea* area = UArea::Areas ? UArea::Areas->Get(uid) : nullptr;
    return area ? area->Name : ULocalTexts::strUnknown;
}

// Builds a description: localised texts filled with their values.
class TDescription {
public:
    // Appends the localised text as it stands, without passing it through FormatLoc; a text that
    // expects values needs one of the overloads below.
    void Add(const std::string& key) { FText += ULocalize::Localize(key); }
    void Add(const std::string& key, const std::vector<std::string>& values) {
        FText += ULocalize::FormatLoc(ULocalize::Localize(key), values);
    }
    void Add(const std::string& key, int32_t value) { Add(key, {std::to_string(value)}); }
    // The order of the values matters: callers give the change before its cap, and the minimum
    // before the maximum.
    void Add(const std::string& key, int32_t a, int32_t b) { Add(key, {std::to_string(a), std::to_string(b)}); }
    void AddText(const std::string& text) { FText += text; }
    // A header and the amounts of the record.
    void AddAssets(const std::string& key, const TAssetRec& assets) {
        Add(key);
        // The closing sign is part of the block, so callers add no separator of their own after an
        // asset record.
        FText += ULocalize::AssetRecToText(assets, true) + SectionSign;
    }
    // Whose regions a special cost or gain concerns.
    void AddOwnerKind(int32_t kind) {
        // A missing key is read as 0 and so gives the first text. A kind other than 0, 1 or 2 adds
        // nothing, which leaves the amount before it without an owner text.
        if (kind == 0)
            Add("strRGDSpecialChangeOwn");
        else if (kind == 1)
            Add("strRGDSpecialChangeEnemy");
        else if (kind == 2)
            Add("strRGDSpecialChangeEveryone");
    }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

} // namespace

// ---- TRgnDecisionDef -------------------------------------------------------------

bool TRgnDecisionDef::HasAttribute(const std::string& text) const {
    // A case-sensitive substring search. The asterisks are part of the text and mark the ends of
    // an attribute: "*Prospector*" is not found in "*ProspectorElite*", while a bare "Prospector"
    // would be. The empty text is refused first because find would report it at position 0 of any
    // string.
    return !text.empty() && Attributes.find(text) != std::string::npos;
}

// In a tutorial game the answer is 100 whatever the file says. Code that reads BaseSuccess
// directly bypasses this.
int32_t TRgnDecisionDef::GetBaseSuccess() const {
    return TutorialPlayed() ? 100 : BaseSuccess;
}

// A Duration of 6 is answered as 1 in a tutorial game and as 6 otherwise. GetDescription asks here
// too, so the text agrees with this answer.
int32_t TRgnDecisionDef::GetDuration() const {
    return TutorialPlayed() ? 1 : Duration;
}

// The large picture is found by naming convention: the panel image "Mine.png" gives "LG_Mine",
// without extension. The name is returned only if the media catalog knows it; without a catalog,
// or for an unknown picture, the placeholder name is returned.
std::string TRgnDecisionDef::GetLargeImagePanel() const {
    const std::string name = "LG_" + ZUProcUtils::CutLastExtension(ImagePanel);
    TMediaCatalog* catalog = UMediaCatalog::Catalog;
    return catalog && catalog->KnowsPicture(name) ? name : "NothingBitmap";
}

// Picks one entry of the list separated by '|' by a die roll over the number of entries. With no
// entries the caller's string is left untouched, so a default put there beforehand survives.
void TRgnDecisionDef::GetRandomSound(std::string& sound) const {
    const int32_t n = ZUProcUtils::CountFields(SoundsPlayed, '|');
    if (n == 0) return;
    // A single entry is taken whole, without rolling a die.
    if (n == 1)
        sound = SoundsPlayed;
    else
        sound = ZUProcUtils::GetField(SoundsPlayed, UGlobProc::Dice(n), '|', 1);
}

// Builds the text in a fixed order: costs, effects, gains, constraints. The effects and
// constraints headers are added even when no line follows them, while the asset headers appear
// only for a record with a non-zero amount.
std::string TRgnDecisionDef::GetDescription() const {
    TDescription d;
    // Costs.
    if (HasNonZero(InputAbs)) d.AddAssets("strRGDAssetsCostHeader", InputAbs);
    if (HasNonZero(InputRel)) d.AddAssets("strRGDAssetsCostRelative", InputRel);

    // Effects.
    d.AddText(SectionSign);
    d.Add("strRGDEffectsHeader");
    // The loyalty and control costs share one OnArea flag and one OwnKind, so a decision with both
    // costs states the same scope for each. The gains further down have their own pair.
    if (SpecialInputCost_Loyalty > 0) {
        d.Add(SpecialInputCost_OnArea ? "strRGDLoyAreaCost" : "strRGDLoyRegionCost", SpecialInputCost_Loyalty);
        d.AddOwnerKind(SpecialInputCost_OwnKind);
    }
    if (SpecialInputCost_Control > 0) {
        d.Add(SpecialInputCost_OnArea ? "strRGDMCAreaCost" : "strRGDMCRegionCost", SpecialInputCost_Control);
        d.AddOwnerKind(SpecialInputCost_OwnKind);
    }
    // The test is against -1 because 0 is a usable UID.
    if (Effect_StartStructure != -1) d.Add("strRGDStructure", {StructureName(Effect_StartStructure)});
    if (Effect_RevealUnknownRgn) d.Add("strRGDExplore");
    if (Effect_Pillage) d.Add("strRGDPillage");
    // Chances are tested with > 0 because ReadDefinition caps them at 100 but lets negative
    // numbers through. The signed changes, such as the CP change, are tested against 0 so that a
    // loss is described as well.
    if (Effect_ResDiscoverChance > 0) d.Add("strRGDProspect", Effect_ResDiscoverChance);
    if (Effect_CPChange != 0) d.Add("strRGDCPChange", Effect_CPChange, Effect_CPCap);
    if (Effect_RevoltTriggerChance > 0) d.Add("strRGDRevolt", Effect_RevoltTriggerChance);
    if (Effect_RevoltRiskMod != 0) d.Add("strRGDRevoltBaseChange", Effect_RevoltRiskMod, Effect_RevoltRiskModMin);
    if (Effect_DevLevelMod != 0) d.Add("strRGDDevChange", Effect_DevLevelMod);
    if (Effect_TrsptLevelMod != 0) d.Add("strRGDTransportChange", Effect_TrsptLevelMod);
    if (Effect_ChangeLocalPop != 0) d.Add("strRGDPopSameRepartitionChange", Effect_ChangeLocalPop);
    if (Effect_ChangePopAsNat != 0) d.Add("strRGDPopAlterRepartitionChange", Effect_ChangePopAsNat);
    // Only -1 means no status change; any other number, 0 included, gets a line.
    if (Effect_RiseOwnColStatusTo != -1)
        d.Add("strRGDColStatusChange", {ULocalize::GetColonialTypeName(Effect_RiseOwnColStatusTo)});
    if (Effect_LowerOthColStatusTo != -1)
        d.Add("strRGDColStatusOtherChange", {ULocalize::GetColonialTypeName(Effect_LowerOthColStatusTo)});
    if (Effect_Crisis != 0) d.Add("strRGDCrisisTrigger", Effect_Crisis);
    // A script needs both its file and its event name, so a definition with only one of them shows
    // no line. The name is localised for display here, while TriggerScript passes it on as stored.
    if (!Effect_ScriptFileName.empty() && !Effect_ScriptName.empty())
        d.Add("strRGDTriggerScript", {ULocalize::Localize(Effect_ScriptName)});

    // Gains.
    if (HasNonZero(OutputAbs)) d.AddAssets("strRGDAssetsHeader", OutputAbs);
    if (HasNonZero(OutputRel)) d.AddAssets("strRGDAssetsRelative", OutputRel);
    if (SpecialOutputGain_Control > 0) {
        d.Add(SpecialOutputGain_OnArea ? "strRGDMCAreaChange" : "strRGDMCRegionChange", SpecialOutputGain_Control);
        d.AddOwnerKind(SpecialOutputGain_OwnKind);
    }
    if (SpecialOutputGain_Loyalty > 0) {
        d.Add(SpecialOutputGain_OnArea ? "strRGDLoyAreaChange" : "strRGDLoyRegionChange", SpecialOutputGain_Loyalty);
        d.AddOwnerKind(SpecialOutputGain_OwnKind);
    }

    // Constraints.
    d.AddText(SectionSign);
    d.Add("strRGDConstraintsHeader");
    // Taken from GetDuration and not from the field, so that the text shows 1 in a tutorial game.
    const int32_t duration = GetDuration();
    // Effect_PostponeEnd plays a part here only for a one-shot decision; otherwise its value is
    // ignored.
    if (!Effect_IsOneShot)
        d.Add("strRGDDuration", duration);
    else
        d.Add(Effect_PostponeEnd ? "strRGDPostponed" : "strRGDContinuous", duration);
    if (BaseDecay > 0) d.Add("strRGDDecayRate", BaseDecay);
    if (CanAbortPostRequest) d.Add("strRGDAbortable");
    if (Effect_RemoveFromFP) d.Add("strRGDRemoveFP");
    if (OwnerMustBeThisKind != -1) d.Add("strRGDOwnerKind", {ULocalize::GetOwnerKindName(OwnerMustBeThisKind)});
    // The family lines give only the required number, the attribute lines the number and the
    // attribute. ReadDefinition raises that number to at least 1, so a file that names a family
    // without a count asks for one.
    if (!MustHaveInThisSUFamily.empty()) d.Add("strRGDConstraintFamily", MustHaveNumQualify);
    if (!MustHaveAdjThisSUFamily.empty()) d.Add("strRGDConstraintFamilyAdj", MustHaveNumQualify);
    if (!MustHaveInThisSUAttrib.empty())
        d.Add("strRGDConstraintAttrib", {std::to_string(MustHaveNumQualify), MustHaveInThisSUAttrib});
    if (!MustHaveAdjThisSUAttrib.empty())
        d.Add("strRGDConstraintAttribAdj", {std::to_string(MustHaveNumQualify), MustHaveAdjThisSUAttrib});
    // Both flags share one text, so it is added once even when both are set.
    if (MustBeHeadOfMidHierarchy || MustBeHeadOfHighHierarchy) d.Add("strRGDConstraintHeadRegion");
    if (MustBeCapital) d.Add("strRGDConstraintCapital");
    if (MustBeColCapital) d.Add("strRGDConstraintColonialCapital");
    if (MustBeOwnedRegion) d.Add("strRGDConstraintOwnRegion");
    if (MustNotBeOwnedRegion) d.Add("strRGDConstraintNotOwnRegion");
    if (MustBeUnderRevolt) d.Add("strRGDConstraintRevolt");
    // Land is required by default, so this line announces the exception: it appears when the file
    // turns the requirement off.
    if (!MustBeLand) d.Add("strRGDAllowNotLand");
    if (MustBeWater) d.Add("strRGDConstraintWater");
    if (MustNotBePillaged) d.Add("strRGDConstraintNotPillage");
    if (!NeedThisAttribSelf.empty()) d.Add("strRGDConstraintOwnRGDAttrib", {NeedThisAttribSelf});
    if (!NeedThisAttribOther.empty()) d.Add("strRGDConstraintOtherRGDAttrib", {NeedThisAttribOther});
    if (!ExcludeThisAttribSelf.empty()) d.Add("strRGDConstraintOwnNotRGDAttrib", {ExcludeThisAttribSelf});
    if (!ExcludeThisAttribOther.empty()) d.Add("strRGDConstraintOtherNotRGDAttrib", {ExcludeThisAttribOther});
    if (!NeedThisStrucAttribAny.empty()) d.Add("strRGDConstraintNeedThisStrucAttribAny", {NeedThisStrucAttribAny});
    // The defaults -6 and 7 lie just outside the tested range and mean no limit. One changed bound
    // is enough for the line, and both are then passed: a minimum of 2 with the default maximum
    // gives the names for 2 and 7.
    if (MinMustHaveThisColAreaSelf >= -5 || MaxMustHaveThisColAreaSelf < 7)
        d.Add("strRGDConstraintColStatus", {ULocalize::GetColonialTypeName(MinMustHaveThisColAreaSelf),
                                            ULocalize::GetColonialTypeName(MaxMustHaveThisColAreaSelf)});
    // The default 7 means that no status is excluded.
    if (ExcludeThisColAreaStatusOther < 7)
        d.Add("strRGDConstraintOthColStatus", {ULocalize::GetColonialTypeName(ExcludeThisColAreaStatusOther)});
    if (MustBeThisRgnUID != -1) d.Add("strRGDConstraintSpecificRegion", {RegionName(MustBeThisRgnUID)});
    if (MustBeThisAreaUID != -1) d.Add("strRGDConstraintSpecificArea", {AreaName(MustBeThisAreaUID)});
    // The full range 0 to 100 gives no line. A minimum of 30 with the default maximum gives one
    // with 30 and 100. Loyalty, CP and development follow the same pattern.
    if (MinControl > 0 || MaxControl < 100) d.Add("strRGDConstraintMC", MinControl, MaxControl);
    if (MinLoyalty > 0 || MaxLoyalty < 100) d.Add("strRGDConstraintLoyalty", MinLoyalty, MaxLoyalty);
    if (MinCP > 0 || MaxCP < 100) d.Add("strRGDConstraintCP", MinCP, MaxCP);
    if (DevLevelMin > 0 || DevLevelCap < 100) d.Add("strRGDConstraintDev", DevLevelMin, DevLevelCap);
    // The default range 0 to 4 counts as no requirement. The levels are shown by name, not as
    // numbers.
    if (TrsptLevelMin > 0 || TrsptLevelMax < 4)
        d.Add("strRGDConstraintTransport",
              {ULocalize::GetNetworkName(TrsptLevelMin), ULocalize::GetNetworkName(TrsptLevelMax)});
    if (CityMinLevel > 0) d.Add("strRGDConstraintMinCity", CityMinLevel);
    // 999 is the default and works as no upper limit: a maximum of 5 gives a line, 999 gives none.
    if (CityMaxLevel < 999) d.Add("strRGDConstraintMaxCity", CityMaxLevel);
    if (AvgCPColonialArea > 0) d.Add("strRGDConstraintAvgCP", AvgCPColonialArea);
    if (MustBeThisTerrain != -1) d.Add("strRGDConstraintTerrain");
    if (HasAttribute("*Prospector*")) {
        // The line names the region definition whose index is the terrain
        // requirement; without a requirement, or when that index is no
        // region, it names none.
        const TRegionDefs* regions = URegionDefs::RegionDefs;
        // IsRegion is asked first because Get logs an unknown index as critical, and the
        // requirement is -1 by default.
        const bool named = regions && regions->IsRegion(MustBeThisTerrain);
        d.Add("strRGDConstraintNoUnknownRes", {named ? regions->Get(MustBeThisTerrain)->Name : std::string()});
    }
    return d.Text();
}

// Tags and values are paired by position, so every tag added needs a value added in the same
// order. Both tags stand for the faction's tag. What the lists held before is lost.
void TRgnDecisionDef::GetScriptTags(const TFaction& faction, TStringList& tags, TStringList& values) {
    tags.Clear();
    values.Clear();
    tags.Add("*FacTag*");
    tags.Add("XXX");
    values.Add(faction.GetFactionTag());
    values.Add(faction.GetFactionTag());
}

// Only the last part of the path goes through SafeReportName, so the separating slash is kept. A
// faction tag "ABC" and a decision "Survey" give the safe form of "ABC_Survey". Two decisions of
// the same name share one report path per faction.
std::string TRgnDecisionDef::GetScriptReportName(const TFaction& faction) const {
    return UGlobVar::ResSctReportFile + "/" + UScriptEngine::SafeReportName(faction.GetFactionTag() + "_" + Name);
}

// The region is searched among the faction's own regions, not on the map, and the result of that
// search is passed on unchecked. The script's file and event name go to the engine as the
// definition holds them.
void TRgnDecisionDef::TriggerScript(TFaction& faction, int32_t regionUID, TGameSim* world) const {
    UScriptEngine::RunTriggeredEvent("TRgnDecisionDef.TriggerScript", world, faction,
                                     faction.GetRegions().Find(regionUID), Effect_ScriptFileName, Effect_ScriptName,
                                     GetScriptReportName(faction));
}

// ---- TRgnDecisionDefs ------------------------------------------------------------

TRgnDecisionDefs::TRgnDecisionDefs(const std::string& folder, TObject* owner)
    : TDefDatabaseOf(URgnDecisionDef::RgnDecisionDefsInfo()), FOwner(owner) {
    // An owner of another type, or none at all, is only logged: the database is still built and
    // loaded.
    if (!dynamic_cast<TGameSim*>(owner))
        UProfiler::WriteLog({"TRgnDecisionDefs.Create", "Parent is not the GameSim"}, 3);
    // Loading comes last, once the base class holds the info record.
    Load(folder);
}

// Gives indexes, not definitions, in ascending order, and replaces what the list held. Without a
// list nothing happens. Definitions whose file has no valid Kind carry -1, so asking for -1 finds
// them.
void TRgnDecisionDefs::GetListByKind(int32_t kind, TIntList* list) const {
    if (!list) return;
    list->Clear();
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->Kind == kind) list->AddValue(i);
}

// The lowest index wins when several definitions carry the attribute. The empty text matches none,
// since HasAttribute refuses it, and so gives -1 like an unknown attribute.
int32_t TRgnDecisionDefs::GetFirstByAttribute(const std::string& text) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->HasAttribute(text)) return i;
    return -1;
}

// Reads one file into a new definition. Apart from the limits applied here, values are stored as
// the file gives them: a minimum above its maximum, or a UID that names nothing, is kept.
TUIDObject* TRgnDecisionDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // The conversions: an integer with a default takes it when the key is
    // missing or not an integer; a flag is that integer being 1; an asset
    // value is 0 when the key is missing and the no-value marker when it is
    // not an integer. None of them logs.
    auto text = [&file](const std::string& key) { return ReadText(file, key, ""); };
    auto integer = [&file](const std::string& key, int32_t def) {
        int32_t value;
        ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, def);
        return value;
    };
    // Numbers other than 1 switch a flag off whatever its default: MustBeLand=2 gives false. A
    // word such as "yes" is not an integer, so the default decides, which for MustBeLand gives
    // true.
    auto flag = [&integer](const std::string& key, int32_t def) { return integer(key, def) == 1; };
    auto asset = [&file](const std::string& key) { return ReadInt(file, key, 0); };
    auto assets = [&file, &asset](const std::string& family, TAssetRec& record) {
        for (const TAssetKey& entry : AssetKeys) {
            std::string key = family + entry.Name;
            // The older name is tried only when the VP key is absent. A VP key with a malformed
            // value still wins over a valid Prestige key.
            if (entry.Asset == astVP && !TFileParser::HasKey(file, key)) key = family + "Prestige";
            record[entry.Asset] = asset(key);
        }
    };

    // Ownership passes to the database here, before a single field is read; def is a plain pointer
    // for filling in the entry and must not be deleted.
    auto* def = Enter(std::make_unique<TRgnDecisionDef>(), uid);
    def->Name = text("Name");
    def->ShortName = text("ShortName");
    def->Text = text("Text");
    def->Kind = integer("Kind", -1);
    // A missing SubType takes the general no-value marker, unlike Kind, which takes -1.
    def->SubType = integer("SubType", ZUProcUtils::NoValue);
    def->ImageMap = text("ImageMap");
    def->ImagePanel = text("ImagePanel");
    def->Attributes = text("Attributes");
    def->SoundsPlayed = text("SoundsPlayed");
    def->MustHaveInThisSUAttrib = text("MustHaveInThisSUAttrib");
    def->MustHaveAdjThisSUAttrib = text("MustHaveAdjThisSUAttrib");
    def->MustHaveInThisSUFamily = text("MustHaveInThisSUFamily");
    def->MustHaveAdjThisSUFamily = text("MustHaveAdjThisSUFamily");
    // A missing, zero or negative count becomes 1, so a family or attribute requirement asks for
    // at least one match.
    def->MustHaveNumQualify = std::max(integer("MustHaveNumQualify", 0), 1);
    def->BaseSuccess = integer("BaseSuccess", 100);
    def->BaseDecay = integer("BaseDecay", 0);
    def->MustBeThisTerrain = integer("MustBeThisTerrain", -1);
    // Zero and negative durations become 1.
    def->Duration = std::max(integer("Duration", 1), 1);

    def->MustBeHeadOfMidHierarchy = flag("MustBeHeadOfMidHierarchy", 0);
    def->MustBeHeadOfHighHierarchy = flag("MustBeHeadOfHighHierarchy", 0);
    def->MustBeCapital = flag("MustBeCapital", 0);
    def->MustBeColCapital = flag("MustBeColCapital", 0);
    def->MustBeOwnedRegion = flag("MustBeOwnedRegion", 0);
    def->MustNotBeOwnedRegion = flag("MustNotBeOwnedRegion", 0);
    // On by default, unlike the other region requirements: a decision for water regions has to set
    // this to 0 explicitly.
    def->MustBeLand = flag("MustBeLand", 1);
    def->MustBeWater = flag("MustBeWater", 0);
    def->MustNotBePillaged = flag("MustNotBePillaged", 0);
    def->MustBeUnderRevolt = flag("MustBeUnderRevolt", 0);
    def->CanAbortPostRequest = flag("CanAbortPostRequest", 0);
    def->Effect_IsOneShot = flag("Effect_IsOneShot", 1);
    def->Effect_PostponeEnd = flag("Effect_PostponeEnd", 0);
    def->Effect_RemoveFromFP = flag("Effect_RemoveFromFP", 0);

    def->MinControl = integer("MinControl", 0);
    def->MaxControl = integer("MaxControl", 100);
    def->MinLoyalty = integer("MinLoyalty", 0);
    def->MaxLoyalty = integer("MaxLoyalty", 100);
    def->MinCP = integer("MinCP", 0);
    // The default lies above the 100 that GetDescription tests for, so neither 100 nor 101
    // produces a line.
    def->MaxCP = integer("MaxCP", 101);
    def->DevLevelMin = integer("DevLevelMin", 0);
    def->DevLevelCap = integer("DevLevelCap", 100);
    def->TrsptLevelMin = integer("TrsptLevelMin", 0);
    def->TrsptLevelMax = integer("TrsptLevelMax", 4);
    def->CityMaxLevel = integer("CityMaxLevel", 999);
    def->CityMinLevel = integer("CityMinLevel", 0);
    def->AvgCPColonialArea = integer("AvgCPColonialArea", 0);
    def->OwnerMustBeThisKind = integer("OwnerMustBeThisKind", -1);

    def->NeedThisAttribSelf = text("NeedThisAttribSelf");
    def->NeedThisAttribOther = text("NeedThisAttribOther");
    def->ExcludeThisAttribSelf = text("ExcludeThisAttribSelf");
    def->ExcludeThisAttribOther = text("ExcludeThisAttribOther");
    def->NeedThisStrucAttribAny = text("NeedThisStrucAttribAny");
    // These defaults are the no-limit values GetDescription compares with: -6 fails its test for
    // -5 or more, and 7 fails its test for less than 7.
    def->MinMustHaveThisColAreaSelf = integer("MinMustHaveThisColAreaSelf", -6);
    def->MaxMustHaveThisColAreaSelf = integer("MaxMustHaveThisColAreaSelf", 7);
    def->ExcludeThisColAreaStatusOther = integer("ExcludeThisColAreaStatusOther", 7);
    def->MustBeThisRgnUID = integer("MustBeThisRgnUID", -1);
    def->MustBeThisAreaUID = integer("MustBeThisAreaUID", -1);

    assets("Inp_Abs_", def->InputAbs);
    assets("Inp_Rel_", def->InputRel);
    def->SpecialInputCost_Loyalty = asset("SpecialInputCost_Loyalty");
    // The special costs and gains are read like assets: 0 when the key is missing, but the
    // no-value marker when it is not an integer.
    def->SpecialInputCost_Control = asset("SpecialInputCost_Control");
    def->SpecialInputCost_OnArea = flag("SpecialInputCost_OnArea", 0);
    def->SpecialInputCost_OwnKind = asset("SpecialInputCost_OwnKind");

    assets("Out_Abs_", def->OutputAbs);
    assets("Out_Rel_", def->OutputRel);
    def->RelBaseFlatValue = asset("RelBaseFlatValue");
    def->RelBaseOwnRgnCityLevel = flag("RelBaseOwnRgnCityLevel", 0);
    def->RelBaseOwnAreaCityLevel = flag("RelBaseOwnAreaCityLevel", 0);
    def->RelBaseUseLoyCoeff = flag("RelBaseUseLoyCoeff", 0);
    def->SpecialOutputGain_Loyalty = asset("SpecialOutputGain_Loyalty");
    def->SpecialOutputGain_Control = asset("SpecialOutputGain_Control");
    def->SpecialOutputGain_OnArea = flag("SpecialOutputGain_OnArea", 0);
    def->SpecialOutputGain_OwnKind = asset("SpecialOutputGain_OwnKind");

    def->Effect_CPChange = integer("Effect_CPChange", 0);
    def->Effect_CPCap = integer("Effect_CPCap", 100);
    def->Effect_RevealUnknownRgn = flag("Effect_RevealUnknownRgn", 0);
    // Both chances are capped at 100 only from above: 150 becomes 100, while -10 stays -10 and
    // counts as no chance in the description.
    def->Effect_ResDiscoverChance = std::min(integer("Effect_ResDiscoverChance", 0), 100);
    def->Effect_RevoltTriggerChance = std::min(integer("Effect_RevoltTriggerChance", 0), 100);
    def->Effect_RevoltRiskMod = integer("Effect_RevoltRiskMod", 0);
    def->Effect_RevoltRiskModMin = integer("Effect_RevoltRiskModMin", 0);
    def->Effect_DevLevelMod = integer("Effect_DevLevelMod", 0);
    def->Effect_TrsptLevelMod = integer("Effect_TrsptLevelMod", 0);
    def->Effect_TrsptLevelCap = integer("Effect_TrsptLevelCap", 4);
    def->Effect_ChangeLocalPop = integer("Effect_ChangeLocalPop", 0);
    def->Effect_ChangePopAsNat = integer("Effect_ChangePopAsNat", 0);
    // The UID and the two statuses below default to -1 and not 0, because GetDescription treats 0
    // as a real value for them.
    def->Effect_StartStructure = integer("Effect_StartStructure", -1);
    def->Effect_RiseOwnColStatusTo = integer("Effect_RiseOwnColStatusTo", -1);
    def->Effect_LowerOthColStatusTo = integer("Effect_LowerOthColStatusTo", -1);
    def->Effect_Crisis = integer("Effect_Crisis", 0);
    def->Effect_EduMod = integer("Effect_EduMod", 0);
    def->Effect_EduCap = integer("Effect_EduCap", 100);
    def->Effect_Pillage = flag("Effect_Pillage", 0);
    def->Effect_ScriptFileName = text("Effect_ScriptFileName");
    def->Effect_ScriptName = text("Effect_ScriptName");

    // These texts are stored as the file holds them and are empty when the key is missing; nothing
    // is localised while loading.
    def->Effect_Str_CPChange = text("Effect_Str_CPChange");
    def->Effect_Str_RevealUnknown = text("Effect_Str_RevealUnknown");
    def->Effect_Str_RevoltTrigger = text("Effect_Str_RevoltTrigger");
    def->Effect_Str_ResDiscover = text("Effect_Str_ResDiscover");
    def->Effect_Str_DevLevelChg = text("Effect_Str_DevLevelChg");
    def->Effect_Str_TrsptLevelChg = text("Effect_Str_TrsptLevelChg");
    def->Effect_Str_LocalPopChg = text("Effect_Str_LocalPopChg");
    def->Effect_Str_PopAsNatChg = text("Effect_Str_PopAsNatChg");
    def->Effect_Str_StartStructure = text("Effect_Str_StartStructure");
    def->Effect_Str_RiseOwnStatus = text("Effect_Str_RiseOwnStatus");
    def->Effect_Str_LowerOthStatus = text("Effect_Str_LowerOthStatus");
    def->Effect_Str_Crisis = text("Effect_Str_Crisis");
    def->Effect_Str_Initiate = text("Effect_Str_Initiate");
    def->Effect_Str_Success = text("Effect_Str_Success");
    def->Effect_Str_Ongoing = text("Effect_Str_Ongoing");
    // The caller gets a pointer to the entry the database already owns.
    return def;
}
