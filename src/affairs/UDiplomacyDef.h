// The diplomatic options database: one definition per option (treaties,
// wars, casus belli, crises and crisis moves), one ".dpl" file each, read by
// the world root only when rulDiplomacyMode is above 1 and unchanged
// afterwards. Otherwise it stays empty and no diplomatic object can exist.
//
// Attribute texts (Attributes, AddByAttribs, RemByAttribs, MustHaveAttribs,
// MustNotHaveAttribs, SubProposals) are items joined by "|", each a tag and
// an optional blank-separated integer level; tags compare with case ignored.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TGameSim;

class TDiplomacyDef : public TUIDObject {
public:
    // UID, Kind, Name and ShortName inherited.
    std::string Text, ImageSmall, ImageMedium, ImageLarge;
    bool Unilateral = false;
    int32_t IsAbortedBy = -1;
    int32_t DIDuration = 0;
    int32_t MinWarscore = -1000, MaxWarscore = 1000;
    std::string SubProposals, Attributes, AddByAttribs, RemByAttribs, MustHaveAttribs, MustNotHaveAttribs;
    bool Bidirectional = false, Reciprocal = false, HasMargin = false;
    int32_t RelChangeInitial = 0, RelChangeRecurring = 0;
    int32_t MinImperialism = 0, MinDiplomacy = 0, MinAdministration = 0;
    int32_t PrestigeCost = 0, DiplomatCost = 0, PrestigePercCostEnd = 0, PrestigeChgSuccess = 0;
    int32_t SuccessImperialism = 100, SuccessDiplomacy = 100, SuccessAdministration = 100;
    std::string MessageSelfSucceed, MessageSelfFail, MessageOtherSucceed, MessageOtherFail;
    int32_t CrisisType = 0, CrisisControl = 0, CrisisControlOth = 0, CrisisIntensity = 0, CrisisDominance = 0,
            CrisisPrestige = 0, CrisisPrestigeOth = 0, CrisisJustCause = 0, CrisisJustCauseProt = 0,
            CrisisDominanceProt = 0, CrisisInstantOOC = 0;
    bool CrisisJCifDom = false, CrisisDomifJC = false, CrisisDOWOnOOC = false, CrisisBreakMilitary = false,
         CrisisBreakCommercial = false, CrisisMustHaveTroops = false, CrisisMustHaveShips = false,
         CrisisMobilize = false;
    int32_t Crisis3PSide = -2, CrisisRelChange = 0, CrisisRelChangeAll = 0;
    int32_t AIAcceptMod = 0, AIProposeMod = 0, AIRange = 0;

    // An item of Attributes has the tag of the asked item (its first word)
    // at a level of at least the asked one (1 when none is asked).
    bool HasAttrib(const std::string& item) const;
    // HasAttrib holds for any item of the "|" list.
    bool HasAnyAttrib(const std::string& items) const;
    // 0 without the tag; 1 for an item without level; else its level (0
    // when that is not an integer).
    int32_t GetAttribValue(const std::string& tag) const;
    // The first of "*Peace*", "*War*", "*Military*", "*Commerce*",
    // "*State*", "*CB*", "*Supply*", "*Passage*", "*Loan*",
    // "*InvestmentRight*" the option holds; empty when none.
    void GetMainAttrib(std::string& text) const;

    int32_t GetMustHaveCount() const;
    int32_t GetMustNotHaveCount() const;
    // The tag of the item (0-based), upper-cased; empty outside the list.
    void GetMustHaveAttrib(int32_t index, std::string& text) const;
    void GetMustNotHaveAttrib(int32_t index, std::string& text) const;
    // The item's level: 1 without one, 0 when it is not an integer.
    int32_t GetMustHaveLevel(int32_t index) const;
    int32_t GetMustNotHaveLevel(int32_t index) const;

    int32_t GetSubProposalCount() const;
    // The whole item (0-based), upper-cased.
    void GetSubProposal(int32_t index, std::string& text) const;
    bool HasSubProposal(const std::string& tag) const;
    int32_t IndexOfSubProposal(const std::string& tag) const;
    // The localisation key naming the item; the upper-cased item when no
    // key matches it.
    void GetSubProposalTextKey(int32_t index, std::string& text) const;

    // The faction's victory points reach PrestigeCost and its diplomats
    // DiplomatCost.
    bool CanAfford(TFaction& faction) const;
    // Localised cost and crisis-move descriptions.
    void GetCostText(std::string& text) const;
    void GetCrisisText(std::string& text) const;

    // One item of an attribute text: its tag (upper-cased), the level the
    // attribute tests compare (1 without one or for a non-integer) and the
    // value it reads as (1 without one, 0 for a non-integer).
    struct TAttribItem {
        std::string Tag;
        int32_t Level = 1;
        int32_t Value = 1;
    };
    static std::vector<TAttribItem> ParseAttribs(const std::string& text);
    static TAttribItem ParseAttribItem(const std::string& item);
    // HasAttrib for any of the parsed items.
    bool HasAnyParsedAttrib(const std::vector<TAttribItem>& items) const;

    // Re-reads the parsed items from the attribute texts; the loader calls
    // it once the keys are read (tests that set the texts call it too).
    void ParseAttribTexts();

private:
    std::vector<TAttribItem> FAttribs, FMustHave, FMustNotHave, FSubProposals;
    std::vector<std::string> FSubProposalItems; // the whole items
};

class TDiplomacyDefList : public TDefDatabaseOf<TDiplomacyDef> {
public:
    // Reads every ".dpl" file of the folder and its sub-folders when
    // rulDiplomacyMode is above 1; otherwise stays empty.
    TDiplomacyDefList(const std::string& folder, TGameSim* gameSim);
    ~TDiplomacyDefList() override;
    TDiplomacyDefList(const TDiplomacyDefList&) = delete;
    TDiplomacyDefList& operator=(const TDiplomacyDefList&) = delete;

    TGameSim* GameSim;
    const std::string NameText = "Diplomatic Options Definitions";

    // The first definition in index order holding the attribute item;
    // nothing when none.
    TDiplomacyDef* FetchByAttrib(const std::string& item) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};
