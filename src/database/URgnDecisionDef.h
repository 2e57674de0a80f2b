// Region decision definitions: the actions a faction plays on one region of
// the map for a number of turns (settle, explore, prospect, build a trading
// post, raise taxes, suppress a revolt ...). A definition states when the
// decision may be played (requirements on the region, its owner, the
// faction's units and attributes, the colonial status), what it costs when it
// starts, what it yields and does, how long it lasts and how it may decay,
// and the texts of its player messages. The faction rules test the
// requirements, the turn host plays the decisions, the AI chooses among them,
// and the map view and the windows show them with the texts, pictures and
// sounds given here. One "rgd" file per definition; the world root creates
// the database and is its owner.
//
// The trigger that runs a decision's event script (Effect_ScriptFileName,
// Effect_ScriptName) for a faction in a region comes with the event script
// engine; what it hands the engine besides the event is given here
// (GetScriptTags, GetScriptReportName).
#pragma once

#include "core/UGlobTypes.h"
#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TFaction;
class TGameSim;

class TRgnDecisionDef : public TUIDObject {
public:
    // Kind (inherited): decisions are listed and grouped by kind; -1 when
    // not given. Name and ShortName inherited.
    TRgnDecisionDef() { Kind = -1; }

    int32_t BaseSuccess = 100; // percent chance to succeed on the turn it starts
    int32_t Duration = 1;      // turns, at least 1
    std::string ImageMap, ImagePanel;
    int32_t SubType = INT32_MIN; // the no-value marker when not given
    std::string Text;
    std::string Attributes;   // tags such as "*Prospector*", tested case-sensitively
    std::string SoundsPlayed; // "|"-separated sound names

    // ---- Requirements ----------------------------------------------------------
    std::string MustHaveInThisSUAttrib;  // units with this attribute in the region
    std::string MustHaveAdjThisSUAttrib; // ... in an adjacent region
    std::string MustHaveInThisSUFamily;  // "|"-list of unit families in the region
    std::string MustHaveAdjThisSUFamily; // ... in an adjacent region
    int32_t MustHaveNumQualify = 1;      // qualifying units those four need, at least 1
    bool MustBeHeadOfMidHierarchy = false; // also picks the mid area of the "OnArea" costs and gains
    bool MustBeHeadOfHighHierarchy = false;
    bool MustBeCapital = false;
    bool MustBeColCapital = false;
    bool MustBeOwnedRegion = false;
    bool MustNotBeOwnedRegion = false;
    bool MustBeLand = true;
    bool MustBeWater = false;
    int32_t MinControl = 0, MaxControl = 100; // each tested when above 0
    int32_t MinLoyalty = 0, MaxLoyalty = 100; // each tested when above 0
    int32_t MinCP = 0, MaxCP = 101;           // the faction's colonial penetration of the region
    int32_t DevLevelMin = 0;
    int32_t DevLevelCap = 100; // the development change does not pass it
    int32_t TrsptLevelMin = 0, TrsptLevelMax = 4;
    bool MustNotBePillaged = false;
    int32_t CityMaxLevel = 999; // tested when below 999
    int32_t CityMinLevel = 0;   // tested when above 0
    int32_t AvgCPColonialArea = 0;
    int32_t OwnerMustBeThisKind = -1; // faction kind of the region's owner; -1 any
    bool MustBeUnderRevolt = false;
    std::string NeedThisAttribSelf;     // the faction's own decisions in the region must hold it
    std::string NeedThisAttribOther;    // another faction's decisions there must hold it
    std::string ExcludeThisAttribSelf;  // the faction's own decisions there must not hold it
    std::string ExcludeThisAttribOther; // no other faction's decision there may hold it
    std::string NeedThisStrucAttribAny; // a structure of the region must carry it
    int32_t MinMustHaveThisColAreaSelf = -6;    // tested when -5 or more
    int32_t MaxMustHaveThisColAreaSelf = 7;     // tested when below 7
    int32_t ExcludeThisColAreaStatusOther = 7;  // tested when below 7
    int32_t MustBeThisRgnUID = -1;  // the only region allowed; -1 any
    int32_t MustBeThisAreaUID = -1; // the only area allowed; -1 any
    int32_t MustBeThisTerrain = -1; // terrain UID the region must have; -1 any

    // ---- Costs on initiation ---------------------------------------------------
    TAssetRec InputAbs; // paid when the decision starts
    TAssetRec InputRel; // percent of the relative base, added to InputAbs
    int32_t SpecialInputCost_Loyalty = 0;
    int32_t SpecialInputCost_Control = 0;
    bool SpecialInputCost_OnArea = false; // the two costs fall on the area's regions
    int32_t SpecialInputCost_OwnKind = 0; // 0 own and friends', 1 enemies', 2 everyone's regions

    // ---- Course ------------------------------------------------------------------
    int32_t BaseDecay = 0; // percent per turn that a running one-shot decision decays
    bool CanAbortPostRequest = false;
    bool Effect_IsOneShot = true;
    bool Effect_PostponeEnd = false;
    bool Effect_RemoveFromFP = false;

    // ---- Effects -------------------------------------------------------------------
    int32_t Effect_CPChange = 0;
    int32_t Effect_CPCap = 100;
    bool Effect_RevealUnknownRgn = false;
    int32_t Effect_ResDiscoverChance = 0;   // percent, at most 100
    int32_t Effect_RevoltTriggerChance = 0; // percent, at most 100
    int32_t Effect_RevoltRiskMod = 0;
    int32_t Effect_RevoltRiskModMin = 0;
    int32_t Effect_DevLevelMod = 0;
    int32_t Effect_TrsptLevelMod = 0;
    int32_t Effect_TrsptLevelCap = 4;
    int32_t Effect_ChangeLocalPop = 0;
    int32_t Effect_ChangePopAsNat = 0;
    int32_t Effect_StartStructure = -1;      // structure definition UID; -1 none
    int32_t Effect_RiseOwnColStatusTo = -1;  // colonial status -3 to 6; -1 none
    int32_t Effect_LowerOthColStatusTo = -1; // -1 none
    int32_t Effect_Crisis = 0;               // 0 none
    int32_t Effect_EduMod = 0;
    int32_t Effect_EduCap = 100;
    bool Effect_Pillage = false;
    std::string Effect_ScriptFileName; // event file of the decision's script
    std::string Effect_ScriptName;     // the event run from it (both needed)

    // ---- Player messages -----------------------------------------------------------
    std::string Effect_Str_CPChange, Effect_Str_RevealUnknown, Effect_Str_RevoltTrigger, Effect_Str_ResDiscover,
        Effect_Str_DevLevelChg, Effect_Str_TrsptLevelChg, Effect_Str_LocalPopChg, Effect_Str_PopAsNatChg,
        Effect_Str_StartStructure, Effect_Str_RiseOwnStatus, Effect_Str_LowerOthStatus, Effect_Str_Crisis;
    std::string Effect_Str_Initiate;
    std::string Effect_Str_Success;
    std::string Effect_Str_Ongoing;

    // ---- Gains ------------------------------------------------------------------------
    TAssetRec OutputAbs;
    TAssetRec OutputRel; // percent of the relative base, added to OutputAbs
    int32_t RelBaseFlatValue = 0;
    bool RelBaseOwnRgnCityLevel = false;
    bool RelBaseOwnAreaCityLevel = false;
    bool RelBaseUseLoyCoeff = false;
    int32_t SpecialOutputGain_Loyalty = 0;
    int32_t SpecialOutputGain_Control = 0;
    bool SpecialOutputGain_OnArea = false;
    int32_t SpecialOutputGain_OwnKind = 0;

    // ---- Operations ----------------------------------------------------------------

    // True when the text occurs in Attributes, case counting; an empty text
    // never does.
    bool HasAttribute(const std::string& text) const;
    // BaseSuccess, and Duration; 100 and 1 while a tutorial is played.
    int32_t GetBaseSuccess() const;
    int32_t GetDuration() const;
    const std::string& GetImagePanel() const { return ImagePanel; }
    const std::string& GetImageMap() const { return ImageMap; }
    // "LG_" and ImagePanel without its extension; "NothingBitmap" when the
    // picture library knows no such picture (or there is no library).
    std::string GetLargeImagePanel() const;
    // One of the SoundsPlayed names, rolled with the dice when there are
    // several; the sound is left as it is when there is none.
    void GetRandomSound(std::string& sound) const;
    // The long description of the decision panel and the map's region
    // indicators: costs, effects, gains and constraints, each a localised
    // text filled with its values.
    std::string GetDescription() const;

    // What the script trigger hands the event script engine: the tags
    // "*FacTag*" and "XXX", both replaced by the faction's tag (the lists are
    // emptied first) ...
    // Runs the decision's event (Effect_ScriptFileName, Effect_ScriptName)
    // for the faction in the region (its record of it) through a temporary
    // script engine; an exception is logged here.
    void TriggerScript(TFaction& faction, int32_t regionUID, TGameSim* world) const;
    static void GetScriptTags(const TFaction& faction, TStringList& tags, TStringList& values);
    // ... and the report name: the script report file, "/", the faction's
    // tag, "_" and the decision's name (that part without folder steps).
    std::string GetScriptReportName(const TFaction& faction) const;
};

class TRgnDecisionDefs : public TDefDatabaseOf<TRgnDecisionDef> {
public:
    // Keeps the owner, logs one that is not a world root (critical), and
    // loads all the same: every "rgd" file of the folder and its sub-folders.
    TRgnDecisionDefs(const std::string& folder, TObject* owner);

    TObject* Owner() const { return FOwner; }

    // When the list exists: empties it and adds, in index order, the index of
    // every definition of the kind.
    void GetListByKind(int32_t kind, TIntList* list) const;
    // The lowest index whose definition has the attribute; -1 when none.
    int32_t GetFirstByAttribute(const std::string& text) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    TObject* FOwner;
};

namespace URgnDecisionDef {

// The frame values of the region decision database.
const TDefDatabaseInfo& RgnDecisionDefsInfo();

} // namespace URgnDecisionDef
