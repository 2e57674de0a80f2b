// Diplomatic objects: one use of a diplomatic option between two factions (a
// proposal, a request waiting for its answer, a treaty or war in effect, a
// crisis or a crisis plan), the lists that hold them and their one-line form.
//
// One-line form of an object ("#DO#" record): "#DO#", the sixteen integers of
// the creation record and its four texts ("NULL" for an empty text), each
// followed by "|", then "#DO#". A list is its objects' records joined
// without separator (empty for no object).
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>
#include <string>

class TDiploObjectList;

// The creation record of an object: its sixteen integers and four texts, at
// the values InitDiploObjectStruc gives.
struct TDiploObjectStruc {
    int32_t SenderUID = -1, ReceiverUID = -1, StartTurn = -1, EndTurn = -1, DefUID = -1, State = -1,
            Reserved1 = -1;
    int32_t SendMargin = 0, ReplyMargin = 0, Warscore = 0, StakeKind = 0, StakeValue = 0, SubItem = 0,
            Reserved2 = 0, Reserved3 = 0, Reserved4 = 0;
    std::string Parties, Rounds, Params, Outcome;
};

namespace UDiplomacy {

// The first seven integers -1, the other nine 0, the texts empty.
void InitDiploObjectStruc(TDiploObjectStruc& struc);

} // namespace UDiplomacy

class TDiploObject : public TObject {
public:
    // The states an object goes through.
    static constexpr int32_t StateUnset = -1, StateNew = 0, StateYes = 4, StateNo = 5, StateInEffect = 6,
                             StateSent = 7, StateCrisisPlan = 8, StateCrisisOver = 9;

    explicit TDiploObject(TDiploObjectList* owner);

    TDiploObjectList* Owner; // the list that holds it
    int32_t SenderUID = -1;
    int32_t ReceiverUID = -1;
    int32_t StartTurn = -1;
    int32_t EndTurn = -1;
    int32_t DefUID = -1; // the diplomatic option
    int32_t State = StateUnset;
    int32_t Reserved1 = 0;
    int32_t SendMargin = 0;
    int32_t ReplyMargin = 0;
    int32_t Warscore = 0; // counted for the sender
    int32_t StakeKind = 0;
    int32_t StakeValue = 0;
    int32_t SubItem = 0;
    int32_t Reserved2 = 0, Reserved3 = 0, Reserved4 = 0;
    std::string Parties;
    std::string Rounds;
    std::string Params;
    std::string Outcome;
    std::string Name = "Unknown";

    void FromStruc(const TDiploObjectStruc& struc);
    void ToStruc(TDiploObjectStruc& struc) const;
    // The "#DO#" record.
    std::string Serialize() const;
    // Reads the text between the two tags of a record: exactly twenty "|"
    // fields, else logged as critical and nothing changed (false).
    bool UnSerialize(const std::string& text);
};

class TDiploObjectList : public TObject {
public:
    // owner: the faction or the world root; lookup is set only for the
    // game-wide list.
    TDiploObjectList(TObject* owner, bool lookup);

    TObject* Owner;
    bool Lookup;

    int32_t GetCount() const { return Items.Count(); }
    // Nothing outside 0..count-1.
    TDiploObject* Get(int32_t index) const;
    int32_t IndexOf(const TDiploObject* object) const { return Items.IndexOf(object); }
    // Appends the object; its index.
    int32_t Add(std::unique_ptr<TDiploObject> object);
    // A new object of this list set from the record, added.
    TDiploObject* AddFromStruc(const TDiploObjectStruc& struc);
    // Frees the object at the index (nothing when out of range).
    void Delete(int32_t index);
    // Frees the object when the list holds it.
    void Remove(const TDiploObject* object);
    void Clear() { Items.Clear(); }

    std::string Serialize() const;
    // Clears, then adds one object per record, a record that does not read
    // leaving its object at its creation values. False after a caught
    // exception (logged as critical).
    bool UnSerialize(const std::string& text);

private:
    TObjectList<TDiploObject> Items;
};

class TGameSim;

// The diplomacy engine: one per game, made and freed by the world root. The
// crises it starts and settles come with the diplomacy rules.
class TDiplomacy : public TObject {
public:
    explicit TDiplomacy(TGameSim* gameSim);
    ~TDiplomacy() override;
    TDiplomacy(const TDiplomacy&) = delete;
    TDiplomacy& operator=(const TDiplomacy&) = delete;
};
