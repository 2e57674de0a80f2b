// The map hazards placed in the game: each is one hazard definition laid on
// one map area, active or not in the current turn. The world root owns the
// list; scripts add and remove hazards; the game file keeps the list as one
// text value.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>

class TGameSim;
class TGroup;
class TMapAleaDef;
class TMapAleas;

class TMapAlea : public TUIDObject {
public:
    // Name (inherited) is the definition's name, taken whenever the type is set.
    TMapAlea(TMapAleas* owner, bool active, int32_t areaUID, int32_t typeUID);

    TMapAleas* Owner;
    int32_t TypeUID = -1; // the definition; -1 not set (not saved)
    bool Active = false;  // strikes this turn
    int32_t AreaUID = -1; // negative: every region; -1 is not saved

    // Appends the ten "|"-terminated fields (area, type, 1 or 0 for active,
    // "MAPlaceholder1" to "MAPlaceholder7") and nothing when the area or the
    // type is not set (logged).
    void Serialize(std::string& text) const;
    // Reads the ten fields; false (logged) for another count of fields.
    bool UnSerialize(const std::string& text);
    void SetActive(bool active);
    // The definition of its type; nothing without definitions or for a type
    // outside them (such a hazard never strikes).
    TMapAleaDef* GetDef() const;

    // Strikes the stack (nothing: every stack there) in the region, or with
    // region -1 in every region of the hazard's area (a negative area: every
    // region); true when an element changed. A region or area outside the
    // map is logged: false.
    bool ApplyEffects(int32_t regionUID, TGroup* group);
    // One region: the weather bounds, the trigger count, then per stack,
    // last to first, the strike roll and the losses of its elements; units
    // left without elements are deleted and an emptied stack other than the
    // given one is removed by its faction.
    bool ApplyEffectsSingle(int32_t regionUID, TGroup* group);

private:
    void TakeDefName();
};

class TMapAleas : public TUIDObjectList {
public:
    // An empty list; an owner that is not the world root is logged as critical.
    explicit TMapAleas(TObject* owner);

    // The world root; nothing when the owner was of another class.
    TGameSim* Owner;

    // Each hazard's text followed by the section sign; "NULL" for an empty list.
    void Serialize(std::string& text) const;
    // Clears the list and reads that value; pieces that do not read are dropped.
    void UnSerialize(const std::string& text);
    bool Exists(int32_t areaUID, int32_t typeUID) const;
    // The first hazard of the pair; nothing when none.
    TMapAlea* Find(int32_t areaUID, int32_t typeUID) const;
    // Frees the first hazard of the pair; false when none.
    bool Remove(int32_t areaUID, int32_t typeUID);
    // The hazard at the index; out of range: logged as critical, then the
    // first hazard, or nothing for an empty list.
    TMapAlea* Get(int32_t index) const;
    int32_t Add(std::unique_ptr<TMapAlea> hazard);
};
