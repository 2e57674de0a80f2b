// Structure definitions: one per kind of building that a faction can own in
// a region (cities, harbours, forts, depots, production sites and various
// others), with its kind, build conditions, building cost, what one such
// structure adds to and takes from its owner's stocks each turn, supply,
// recovery and garrison values, colonial effects, pictures and script. One
// "str" file per definition; the main window creates the one structure
// database at start-up, built structures look their definition up by UID.
#pragma once

#include "core/UGlobTypes.h"
#include "database/UDefDatabase.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace UStrucDef {

// A number that moves on at every write of something that the attribute
// answers of structures read besides the structure lists: a definition's
// attribute text, a structure's definition UID, and which structure database
// is in use and how many definitions it holds. Answers kept with the number
// stand while it has not moved.
uint64_t AttributeStamp();
// Moves the number on.
void ChangeAttributeStamp();

} // namespace UStrucDef

// The attribute text of a structure definition: it reads as a text, and
// every write of it (a copy made, an assignment) moves the attribute stamp
// on. Nothing else can change it.
class TStrucAttributeText {
public:
    TStrucAttributeText() = default;
    TStrucAttributeText(const TStrucAttributeText& other) : FText(other.FText) {
        UStrucDef::ChangeAttributeStamp();
    }
    TStrucAttributeText& operator=(const TStrucAttributeText& other) { return *this = other.FText; }
    TStrucAttributeText& operator=(std::string text) {
        FText = std::move(text);
        UStrucDef::ChangeAttributeStamp();
        return *this;
    }
    ~TStrucAttributeText() = default;

    operator const std::string&() const { return FText; }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

// The values of a definition that its constructor takes over unchanged from
// the loader's record.
struct TStrucDefValues {
    int32_t Layer = 1; // "z": the display layer
    std::string Text;
    std::string Bitmap; // picture name template (city style and level placeholders)
    std::string Sprite, SpriteAlone, PanelImage;
    TAssetRec Cost; // building cost; astDays holds the build time in days
    std::array<int32_t, 3> UnitCategory{-1, -1,
                                        -1}; // element sub-types a stack gives up to build it; -1 none
    std::array<int32_t, 3> UnitCount{999, 999, 999}; // units of each category
    int32_t MinControl = 0, LoseControl = 100, Supply = 0;
    int32_t RecoverRate = 0; // times the level when RecovUseLevel is set
    int32_t RecovKind = 0;   // 0, 1 or 2
    bool FillAmmo = false, FillPower = false;
    int32_t RplMinLevel = 99; // level from which replacements use the recovery kind; 99 never
    int32_t NoRazeLevel = 0;  // razing is possible below this level
    bool PillagerCanCapture = false;
    int32_t MaxLevel = 10;
    std::string Generation; // a name of the faction's generation list
    int32_t BuildLevel = 1;
    int32_t MinCityLvl = 0;
    int32_t MinCP = 0, MaxCP = 101;
    int32_t MinDev = 0, MaxDev = 100;
    TStrucAttributeText Attributes; // "|"-separated entries: a name and blank-separated parameters
    int32_t ResourceNeed = -1;
    // Per population class: serviles, peasants, workers, middle class, upper
    // class, aristocrats.
    std::array<int32_t, 6> PopNeed{};
    std::array<int32_t, 6> PopRepl{50, 50, 50, 50, 50, 50};
    int32_t Family = 0;
    int32_t UpgradeTo1 = -1, UpgradeTo2 = -1;
    bool AllowEnemyPresence = false;
    int32_t BuildWeightLand = 0, BuildWeightAir = 0, BuildWeightNaval = 0, AIBuildCoeff = 100;
    std::string ScriptFileName, ScriptName;
    bool ColonialStructure = false, ColonialCapitalOnly = false;
    int32_t ColCPChgTurn = 0, ColCPChgCap = 100, ColRRChgTurn = 0, ColRRChgTurnMin = 0, ColRRChange = 0;
    int32_t OnBuildColCPChgSelf = 0, OnBuildColCPChgOther = 0, OnBuildColCPChgSelfArea = 0,
            OnBuildColCPChgOtherArea = 0;
    bool AllowUnorganized = false;
    int32_t MinAvgCPColArea = 0, ColTradePost = 0, ExcludeColAreaStatusOther = -1,
            ColonialProductionChange = 0, ColonialProductionChangeArea = 0, CPLossOnStcLost = 0;
    int32_t Garrison = 0;
    int32_t GarrisonLossChance = 0;       // percentage chance of losing a level when a tied unit goes
    int32_t ChanceLoseLvlModPerLevel = 0; // added per level above 1
    bool DestroyedNoFP = false;
    std::string RequireOtherAttribs, ExcludeOtherAttribs;
    std::string OnBuildRemTheseAttribsSelf, OnBuildRemTheseAttribsOther, OnBuildRemTheseAttribsSelfArea,
        OnBuildRemTheseAttribsOtherArea;
    int32_t VPGainOnStcBuilt = 0, VPLossOnStcLost = 0;
    int32_t OnBuildChangeColStatusTo = -1;
    int32_t CostChangeCoastal = 0, CostChangeInland = 0, CostIncreaseTerrainPerc = 0;
    int32_t SupplyProd = 0, AmmoProd = 0, PowerProd = 0, SupplyWant = 0, AmmoWant = 0, PowerWant = 0;
    int32_t MinLevelSend = 1, MinLevelWant = 1;
    bool AltPlateNameOffs = false;
};

// What the loader reads from one file, handed to TStrucDef's constructor:
// the values taken over, and the raw integers from which it derives the kind
// and the flags.
struct TStrucDefStruc : TStrucDefValues {
    int32_t UID = 0;
    int32_t Kind = -1; // -1: the kind comes from the six kind integers
    std::string Name;
    int32_t SubKind = -1;
    int32_t IsCityScape = 0, InCountrySide = 0, IsExclusive = 1, CanDuplicate = 0;
    int32_t IsHarbor = 0, IsProdSite = 0, IsFort = 0, IsDepot = 0, IsCity = 0, IsVarious = 0;
    int32_t RecovUseLevel = 0;
};

// Normalised kinds.
enum : int32_t {
    skHarbor = 0,
    skFort = 1,
    skCity = 2,
    skDepot = 3,
    skProdSite = 4,
    skVarious = 5,
};

class TStrucDef : public TUIDObject, public TStrucDefValues {
public:
    // Derives the kind and flags from the record (logging an ambiguous kind
    // and an incomplete definition) and collects the "*ChangeOutput1*" to
    // "*ChangeOutput6*" attributes.
    explicit TStrucDef(const TStrucDefStruc& rec);

    // Kind (inherited): the normalised kind, skHarbor ... skVarious.
    TDoubleList ChangeOutputPairs; // parameters 1 and 2 of each "*ChangeOutputN*" attribute
    TIntList ChangeOutputThirds;   // their parameter 3, in the same order
    int32_t SubKind = -1;
    bool IsHarbor = false, IsCity = false, IsFort = false, IsDepot = false, IsProdSite = false,
         IsVarious = false;
    // IsSubKindN: the definition's SubKind is N.
    bool IsSubKind3 = false, IsSubKind1 = false, IsSubKind2 = false, IsSubKind7 = false, IsSubKind4 = false,
         IsSubKind5 = false, IsSubKind6 = false;
    bool IsExclusive = true; // always for harbours, forts, cities and depots
    bool IsCityScape = false;
    bool InCountrySide = false;
    bool CanDuplicate = false; // never for exclusive structures
    bool RecovUseLevel = false;
    TAssetRec Production;        // what one structure adds to its owner's stocks
    TAssetRec Wants;             // what one structure takes from them
    TDoubleList ProductionGoods; // further production: merchandise UID, amount
    TDoubleList WantGoods;       // further wants: merchandise UID, amount

    // True when an entry of Attributes has the name as its first word, case
    // ignored.
    bool HasAttribute(const std::string& name) const;
    // Word n + 1 of the first entry named so (case ignored); empty when none
    // is, or the entry has a single word or fewer than n + 1 words.
    std::string GetAttributeText(const std::string& name, int32_t n) const;
    // The same word as an integer; 0 when it is none or there is no word.
    int32_t GetAttributeParam(const std::string& name, int32_t n) const;
    bool IsECC() const { return HasAttribute("*ECC*"); }
    // True when a unit category slot is 0 or more.
    bool RequiresUnits() const;
    // The units over the slots that have a category.
    int32_t GetRequiredUnitCount() const;
    // Harbours, cities and forts; otherwise anything but a depot that wants
    // nothing.
    bool IsAlwaysActive() const;
    // The list cleared, the Production assets that have a merchandise as
    // (merchandise, amount) pairs, then every pair of ProductionGoods.
    void GetProductionList(TDoubleList& list) const;
    // The same from Wants and WantGoods.
    void GetWantList(TDoubleList& list) const;
    // Name cut to the width in the font (UGlobProc::FitTextToWidth), computed
    // once per font and width.
    std::string GetFittedName(const std::string& font, int32_t width) const;

private:
    mutable std::map<std::pair<std::string, int32_t>, std::string> FFittedNames;
};

class TStrucDefs : public TDefDatabaseOf<TStrucDef> {
public:
    // Loads every "str" file of the folder and its sub-folders, with a blank
    // ending a "$" alias name while it reads.
    explicit TStrucDefs(const std::string& folder);

    // The city definition: the one with the lowest index. With rulSocialMode
    // above 0, a count of cities other than 1 is logged.
    TStrucDef* GetCity() const;
    // The definition that a special order builds: 3 the first fort, 4 the
    // first depot that requires units. Another order, or none found, is
    // logged: nothing.
    TStrucDef* GetSpecOpStruc(int32_t order) const;
    // The depot with the lowest index; nothing when none.
    TStrucDef* GetFirstDepot() const;
    // The definition with the lowest index that has the attribute; nothing
    // when none.
    TStrucDef* GetByAttribute(const std::string& name) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    TLogValues SequenceLine(int32_t index, int32_t foundUID) const override;
    void AfterLoad() override;
};

namespace UStrucDef {

// The frame values of the structure database.
const TDefDatabaseInfo& StrucDefsInfo();

// The structure database of the program, made and freed by the start-up;
// none outside that.
extern TStrucDefs* StrucDefs;

} // namespace UStrucDef
