// The national attributes of a faction: the levels of its eleven attributes
// (codes 10 to 110) and its organization (code 120), which is also the
// faction's kind (3: tribal). A level is the identifier of an attribute
// definition level; -1 means none. The faction block carries the record as
// one line: the eleven levels in code order, the organization, then "PH1".
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

class TFaction;

class TFactionAtt : public TObject {
public:
    // Every level and the organization -1.
    explicit TFactionAtt(TFaction* faction) : Faction(faction) {}

    TFaction* Faction; // the owning faction, not saved

    int32_t GetOrganization() const { return FOrganization; }
    int32_t GetTech() const { return FTech; }
    int32_t GetTrade() const { return FTrade; }
    int32_t GetGovernment() const { return FGovernment; }
    int32_t GetSocial() const { return FSocial; }
    int32_t GetReligion() const { return FReligion; }
    int32_t GetEconomy() const { return FEconomy; }
    int32_t GetMilitary() const { return FMilitary; }
    int32_t GetProjection() const { return FProjection; }
    int32_t GetEducation() const { return FEducation; }
    int32_t GetNationIdent() const { return FNationIdent; }
    int32_t GetBureaucracy() const { return FBureaucracy; }

    // Stored only when it differs from the current value.
    void SetOrganization(int32_t value);
    void SetTech(int32_t value) { FTech = value; }
    void SetTrade(int32_t value) { FTrade = value; }
    void SetGovernment(int32_t value) { FGovernment = value; }
    void SetSocial(int32_t value) { FSocial = value; }
    void SetReligion(int32_t value) { FReligion = value; }
    void SetEconomy(int32_t value) { FEconomy = value; }
    void SetMilitary(int32_t value) { FMilitary = value; }
    void SetProjection(int32_t value) { FProjection = value; }
    void SetEducation(int32_t value) { FEducation = value; }
    void SetNationIdent(int32_t value) { FNationIdent = value; }
    void SetBureaucracy(int32_t value) { FBureaucracy = value; }

    // The level of an attribute code (10, 20 ... 110, 120 the organization);
    // -1 for any other code.
    int32_t GetAttribute(int32_t code) const;
    // Sets the level of an attribute code through its setter; false (and
    // nothing changed) for any other code.
    bool SetAttribute(int32_t code, int32_t value);

    // The one-line form: thirteen fields joined by "|".
    std::string Serialize() const;
    // An empty text changes nothing; a text of other than thirteen fields is
    // logged as critical and changes nothing (false); otherwise the fields
    // become the levels and the organization (a field that is no number
    // gives 0), the closing field is not read.
    bool UnSerialize(const std::string& text);

private:
    int32_t FOrganization = -1;
    int32_t FTech = -1, FTrade = -1, FGovernment = -1, FSocial = -1, FReligion = -1, FEconomy = -1;
    int32_t FMilitary = -1, FProjection = -1, FEducation = -1, FNationIdent = -1, FBureaucracy = -1;
};
