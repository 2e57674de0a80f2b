// Faction modifier definitions: bundles of numeric modifiers that a faction
// receives from a researched technology, a national attribute level or a
// script. Each pair names a modifier kind (1 to 225 in the data) and a value;
// the bundle applies to the whole faction, or only to a scope of unit
// families (Kind 0), structure families (Kind 1) or merchandises (Kind 2).
// The faction rules add the bundles a faction holds into its table of
// modifier values by kind and scope; the research windows show a bundle's
// description. One "fmd" file per bundle; the world root creates the
// database.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFactionMod : public TUIDObject {
public:
    // Kind (inherited): the scope family: 0 unit families, 1 structure
    // families, 2 merchandises; -1 when the file has no "Kind", the no-value
    // marker when it is not an integer.
    TFactionMod() { Kind = -1; }

    std::string Text;
    std::string ImageSmall, ImageMedium;
    std::string Attributes;
    // The scope codes, in file order; empty: the whole faction. The codes
    // 10000, 11000 and 12000 (every land, naval, air unit family) are stored
    // expanded; a field that is no integer is kept as -1.
    TIntList Scope;
    // Kind to value, in key order ("Modifier0", "Modifier1" ...).
    TDoubleList Modifiers;

    // The description shown for the bundle: the text of
    // "strFMEffectNoModifiers" without pairs; otherwise one localised line
    // "strFMText<kind>" per pair, filled with the value and the scope (label
    // and names), each line closed by a section sign.
    void GetDescription(std::string& text) const;
};

class TFactionMods : public TDefDatabaseOf<TFactionMod> {
public:
    // Logs an owner that is not a world root (critical) and loads all the
    // same: every "fmd" file of the folder and its sub-folders. The owner is
    // not kept.
    TFactionMods(const std::string& folder, TObject* owner);

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};

namespace UFactionMod {

// The unit families that the scope codes 10000 (land), 11000 (naval) and
// 12000 (air) stand for, in the order they are expanded; other codes give
// nothing.
const std::vector<int32_t>& ScopeFamilies(int32_t code);

// The frame values of the faction modifier database.
const TDefDatabaseInfo& FactionModsInfo();

} // namespace UFactionMod
