// Faction definitions: one per nation that the module knows, with its names
// and adjectives, tags, kind, the naming of its forces and leaders, its
// flags, banners, ledger and event pictures, colours, general headquarters
// list and a few national values. One "fac" file per faction. The main window
// creates the one faction database at start-up; the factions of a game take
// their definition by index, the rest of the game above all by tag.
#pragma once

#include "core/UGeometry.h"
#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

// What the loader reads from one file, handed to TFactionDef's constructor.
struct TFactionDefStruc {
    int32_t UID = 0;
    int32_t Kind = 0;
    int32_t GroupNumbering = 0, UnitNumbering = 0;
    int32_t FactionType = 0;
    std::string Name, ShortName, AdjectiveF, AdjectiveM, Text, PopName;
    std::string BackgroundBmp, MiniFlagImg, CSFlagImg;
    int32_t CSFlagNb = 0;
    std::string FactionPickFlag, FactionPickFlagHL, RightFlagImg, LeftFlagImg;
    std::string ForceName, DetachName, LeaderForce, HQStackName, FleetName, LeaderFleetName;
    std::string Leader3Force, Leader2Force, Leader1Force, Leader3ColoForce, Leader2ColoForce,
        Leader1ColoForce;
    std::string ColoName;
    std::string InspectorBmp, ArmyBullet, FleetBullet, LedgerImage, LedgerSigImg, LedgerSigImgSmall;
    std::string LedgerFinancialsImg, LedgerDraftsImg, LedgerPoliticsImg, EventBackImg;
    std::string LargeCombiName, MedCombiName, SmallCombiName, LeaderRank1, LeaderRank2, LeaderRank3;
    std::string FactionTag, FactionFileID, NativeTag, CoopTag, DisplayTag;
    uint32_t Color = 0, SecondaryColor = 0, MinimapColor = 0;
    std::string Cursor;
    std::string GHQInfos;
    std::string HQStackBadge;
    int32_t HQStackBadNb = 0;
    bool LdrNameInHQ = false;
    std::string BlockadeCoo;
    int32_t RecoverRate = 100, MaxCapitalNb = 1, ForeignEntryKind = 0, NationResilience = 1, WarWeariness = 0;
    std::string CapitalSymbol;
    bool IsMajor = true;
    int32_t AreaUIFilter = 0;
    std::string InterfElt1, InterfElt2, InterfElt3;
    int32_t StateEthnic = -1;
};

class TFactionDef : public TUIDObject {
public:
    // Copies the record, builds the GHQ list from its GHQInfos (logging a
    // field count that is not a multiple of 4) and the blockade coordinates.
    explicit TFactionDef(const TFactionDefStruc& rec);

    // UID, Kind, Name and ShortName inherited.
    TListGen GHQList; // entries of three texts and one integer
    std::string MiniFlagImg;
    int32_t GroupNumbering = 0, UnitNumbering = 0;
    // The faction's kind for the battle rules (key FactionType, default 0):
    // 1 doubles the victory points its destroyed irregulars give the enemy.
    int32_t FactionType = 0;
    std::string FactionTag;    // the tag by which the game refers to the faction
    std::string FactionFileID; // FactionTag when not given
    std::string NativeTag;
    std::string DisplayTag; // suffix of the pictures named after the faction; FactionTag when not given
    std::string CoopTag;    // FactionTag when not given
    std::string AdjectiveF, AdjectiveM;
    std::string Text;
    std::string PopName;
    std::string BackgroundBmp, CSFlagImg;
    int32_t CSFlagNb = 0;
    std::string FactionPickFlag, FactionPickFlagHL;
    std::string LeftFlagImg, RightFlagImg;
    std::string LedgerImage, LedgerSigImg, LedgerSigImgSmall, LedgerFinancialsImg, LedgerDraftsImg;
    std::string EventBackImg, LedgerPoliticsImg, InspectorBmp;
    std::string HQStackName, ForceName, DetachName, LeaderForce, FleetName, LeaderFleetName;
    std::string Leader3Force, Leader2Force, Leader1Force, Leader3ColoForce, Leader2ColoForce,
        Leader1ColoForce;
    std::string ColoName;
    std::string SmallCombiName, MedCombiName, LargeCombiName;
    std::string LeaderRank1, LeaderRank2, LeaderRank3;
    uint32_t Color = 0, SecondaryColor = 0, MinimapColor = 0;
    std::string Cursor;
    TListCoo BlockadeCoo; // map coordinates of the blockade marker
    std::string HQStackBadge;
    int32_t HQStackBadNb = 0;
    bool LdrNameInHQ = false;
    int32_t MaxCapitalNb = 1, ForeignEntryKind = 0, NationResilience = 1, WarWeariness = 0;
    std::string CapitalSymbol;
    bool IsMajor = true;
    int32_t AreaUIFilter = 0;
    std::string InterfElt1, InterfElt2, InterfElt3; // InterfElt2: the bottom-left banner
    int32_t RecoverRate = 100;
    int32_t StateEthnic = -1; // UID of the state's ethnic group; -1 none

    const std::string& GetArmyBullet() const { return FArmyBullet; }
    const std::string& GetFleetBullet() const { return FFleetBullet; }
    // Store the text when it differs from the one held.
    void SetArmyBullet(const std::string& value);
    void SetFleetBullet(const std::string& value);

    // The number of GHQ entries.
    int32_t GetGHQCount() const;
    // The number of GHQ entries whose first text equals the name exactly.
    int32_t GetGHQCount(const std::string& name) const;
    // The three texts and the integer of the entry at index; the texts are
    // emptied first. An index outside the list is logged as an error and
    // leaves the texts empty and the integer untouched.
    void GetGHQ(int32_t index, std::string& first, std::string& second, std::string& third,
                int32_t& value) const;
    // The index of the first entry whose second text equals the name, both
    // folded to plain ASCII and upper-cased; -1 when none.
    int32_t FindGHQ(const std::string& name) const;

    // "MiniFlag_" + DisplayTag when inoFactionAutocalcImgName is on, else
    // MiniFlagImg.
    std::string GetMiniFlagImage() const;
    // "Counter_" + DisplayTag.
    std::string GetCounterImage() const;
    // "BottomLeft_Banner_" + DisplayTag when inoFactionAutocalcImgName is on,
    // else InterfElt2.
    std::string GetBottomLeftBannerImage() const;

private:
    std::string FArmyBullet, FFleetBullet;
};

class TFactionDefs : public TDefDatabaseOf<TFactionDef> {
public:
    // Loads every "fac" file of the folder and its sub-folders.
    explicit TFactionDefs(const std::string& folder);

    // The definition tagged "CMN", set by a load whose UIDs run in sequence;
    // nothing otherwise.
    TFactionDef* CommonFactionDef = nullptr;

    // The definition with the lowest index whose FactionTag equals the text
    // exactly (case counts); nothing when none.
    TFactionDef* GetByTag(const std::string& tag) const;
    // The definition with the highest index whose FactionFileID equals the
    // text; with ownTagOnly only one whose FactionFileID is also its
    // FactionTag counts. Nothing when none.
    TFactionDef* GetByFileID(const std::string& fileID, bool ownTagOnly) const;
    // The definition with the UID (linear search); nothing when none, logged
    // as critical when logIt.
    TFactionDef* GetFactionByUID(int32_t uid, bool logIt) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    void AfterLoad() override;
};

namespace UFactionDef {

// The frame values of the faction database.
const TDefDatabaseInfo& FactionDefsInfo();

// The faction database of the program, made and freed by the start-up; none
// outside that.
extern TFactionDefs* FactionDefs;

} // namespace UFactionDef
