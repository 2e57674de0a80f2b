// Ruler definitions: the historical rulers and heads of government that a
// faction can have, with their faction tag, names, title, government and
// party, three ratings, attributes and election attributes, the dates of
// their term, seniority and position, twelve political orientation values and
// the faction modifiers they bring. One "rul" file per ruler. The world root
// creates the database; it is read only when rulDiplomacyMode is 2 or more
// and stays empty otherwise.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TGameSim;

class TRulerDef : public TUIDObject {
public:
    // Name and ShortName inherited.
    std::string FactionTag; // tag of the faction definition of the ruler
    std::string Text;
    std::string Title;
    std::string Government;
    std::string PoliticalParty;
    std::string ImageSmall, ImageMedium, ImageLarge;
    std::string Attributes;         // "|"-separated entries: a name and blank-separated parameters
    std::string ElectionAttributes; // entries of the same form, each with an optional value
    std::string StartDate, EndDate; // yyyy/mm/dd, stored as read
    std::string AbsEndDate;
    int32_t Seniority = 0;
    int32_t Position = 0;
    int32_t IsActive = 0;
    std::string FactionSwitch;
    // Political orientation values; -1 = not given.
    int32_t FactionOrganization = -1, TechnologicalApproach = -1, TradeAttitude = -1, GovernmentType = -1,
            SocialOverture = -1, ReligiousAttitude = -1, EconomicModel = -1, MilitarySystem = -1,
            PowerProjection = -1, EducationLevel = -1, Nationalidentity = -1, Bureaucracy = -1;
    TIntList FacModAdd; // faction modifier UIDs

    int32_t GetImperialism() const { return FImperialism; }
    int32_t GetDiplomacy() const { return FDiplomacy; }
    int32_t GetAdministration() const { return FAdministration; }
    int32_t GetRemChanceEndDate() const { return FRemChanceEndDate; }
    // The ratings store the smaller of the value and 9 (no lower bound).
    void SetImperialism(int32_t value);
    void SetDiplomacy(int32_t value);
    void SetAdministration(int32_t value);
    // Stores the value limited to 0..100.
    void SetRemChanceEndDate(int32_t value);

    // True when an entry of Attributes has the name as its first word, case
    // ignored.
    bool HasAttribute(const std::string& name) const;
    // The same test on ElectionAttributes.
    bool HasElectionAttribute(const std::string& name) const;
    // For the first entry of ElectionAttributes named so (case ignored): 1
    // when the entry is its name alone, else its second word as an integer
    // (0 when it is none, 0 for a negative value); 0 when no entry is named so.
    int32_t GetElectionAttributeValue(const std::string& name) const;

private:
    int32_t FImperialism = 0;
    int32_t FDiplomacy = 0;
    int32_t FAdministration = 0;
    int32_t FRemChanceEndDate = 0;
};

class TRulerDefList : public TDefDatabaseOf<TRulerDef> {
public:
    // When rulDiplomacyMode is 2 or more: keeps the owner, loads every "rul"
    // file of the folder and its sub-folders and sets the caption. Otherwise
    // the database stays empty, without owner, caption or summary line.
    TRulerDefList(const std::string& folder, TGameSim* owner);

    TGameSim* Owner() const { return FOwner; }

    // True when a definition has the UID (linear search in index order).
    bool HasUID(int32_t uid) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    TGameSim* FOwner = nullptr;
};

namespace URulerDef {

// The frame values of the ruler database.
const TDefDatabaseInfo& RulerDefListInfo();

} // namespace URulerDef
