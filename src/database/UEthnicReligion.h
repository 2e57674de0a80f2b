// Ethnic groups and religions of a module's population: two small
// definition databases of one design, differing only in their folder, file
// extension and log texts. The world root creates both; the population model,
// the population window and the map's ethnic overlay read them by index.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

// What an ethnic group and a religion hold.
class TPopGroupDef : public TUIDObject {
public:
    std::string Text;
    uint32_t Color = 0; // red, green, blue, alpha from the low byte up; all 0 when not given
    std::string ImageSmall;
    std::string ImageMedium;
    std::string Attributes;
};

class TEthnic : public TPopGroupDef {};
class TReligion : public TPopGroupDef {};

// A database of T (TEthnic or TReligion) read with the keys "Name", "Text",
// "Color", "ImageSmall", "ImageMedium" and "Attributes".
template <typename T> class TPopGroupDefs : public TDefDatabaseOf<T> {
public:
    using TDefDatabaseOf<T>::TDefDatabaseOf;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};

class TEthnics : public TPopGroupDefs<TEthnic> {
public:
    // Loads every "eth" file of the folder and its sub-folders.
    explicit TEthnics(const std::string& folder);
};

class TReligions : public TPopGroupDefs<TReligion> {
public:
    // Loads every "rel" file of the folder and its sub-folders.
    explicit TReligions(const std::string& folder);
};

namespace UEthnicReligion {

// The frame values of the two databases.
const TDefDatabaseInfo& EthnicsInfo();
const TDefDatabaseInfo& ReligionsInfo();

} // namespace UEthnicReligion
