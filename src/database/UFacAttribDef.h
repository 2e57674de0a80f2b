// Faction attributes and their overrides. A faction's national attributes
// (the kinds 10, 20 ... 110 that a ruler brings, and 120, the faction's own
// kind) each have a level; an attribute definition gives, for one kind and
// level, the texts and pictures of the national summary, whether that level
// holds elections and the faction modifiers a faction receives while it has
// it. An override is a fixed level that events or scripts impose on a
// faction, with a priority against the ruler's own level. Both databases are
// created by the world root, which they keep as their owner.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TGameSim;

class TFacAttribDef : public TUIDObject {
public:
    // Kind (inherited): the attribute kind.
    int32_t SubType = 0; // the level this definition describes
    std::string Text;
    std::string ImageSmall, ImageMedium, ImageLarge;
    int32_t ElectionRuler = 0;   // above 0: this level elects the ruler
    int32_t ElectionCabinet = 0; // above 0: this level elects the cabinet
    TIntList Modifiers;          // faction modifier UIDs, in key order
};

class TFacAttribsOverride : public TUIDObject {
public:
    // Kind (inherited): the attribute kind that the override sets.
    int32_t Value = 0;    // the level imposed
    int32_t Priority = 0; // at most 10
    std::string Text;
};

class TFacAttribDefs : public TDefDatabaseOf<TFacAttribDef> {
public:
    // Keeps the owner, loads every "att" file of the folder and its
    // sub-folders and sets the caption.
    TFacAttribDefs(const std::string& folder, TGameSim* owner);

    TGameSim* Owner() const { return FOwner; }

    // The first definition in index order with the kind and level; nothing
    // when none.
    TFacAttribDef* GetByKindAndSubType(int32_t kind, int32_t subType) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    TGameSim* FOwner;
};

class TFacAttribsOverrides : public TDefDatabaseOf<TFacAttribsOverride> {
public:
    // Keeps the owner, loads every "fao" file of the folder and its
    // sub-folders and sets the caption.
    TFacAttribsOverrides(const std::string& folder, TGameSim* owner);

    TGameSim* Owner() const { return FOwner; }

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    // The loader's messages go under the singular name; the sequence check
    // logs under the plural one.
    TLogValues SequenceLine(int32_t index, int32_t foundUID) const override;

private:
    TGameSim* FOwner;
};

namespace UFacAttribDef {

// The frame values of the two databases.
const TDefDatabaseInfo& FacAttribDefsInfo();
const TDefDatabaseInfo& FacAttribsOverridesInfo();

} // namespace UFacAttribDef
