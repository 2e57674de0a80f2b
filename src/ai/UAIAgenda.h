// AI agendas: the candidate missions of one stack of a computer-played
// faction. Every stack owns one list of them; they are saved inside the
// stack's block as one line.
//
// Text of one agenda, 27 fields joined by "|":
//   OwnerUID|Reserved1|Kind|Value|RegionUID|Fitness|Lock|StartTurn|EndTurn|
//   TargetFactionUID|TargetUnitUID|DEPREC|Reserved2|Posture|SpecOrder1|
//   SpecOrder2|SpecOrder3|PH0|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|PH9
// The owner and the literal fields are not read back. A list is the text of
// each agenda followed by "&"; the empty list is the empty text.
#pragma once

#include "core/UGlobClasses.h"
#include "database/UDefDatabase.h"

#include <bitset>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TGroup;

// The creation record of an agenda: the sixteen fields of TAIAgenda, in
// their order. AI steps clear one (ClearAIADesc) or fill it from a definition
// (TAgendaDefs::InitAIADesc), set what they need and hand it to
// TAIAgendas::AddFromDesc.
struct TAIADesc {
    int32_t OwnerUID = -1;
    int32_t Reserved1 = -1;
    int32_t Kind = 0;
    int32_t Value = INT32_MIN;
    int32_t RegionUID = -1;
    int32_t Fitness = 0;
    int32_t Lock = 0;
    int32_t StartTurn = -1;
    int32_t EndTurn = -1;
    int32_t TargetFactionUID = -1;
    int32_t TargetUnitUID = -1;
    int32_t Reserved2 = -1;
    int32_t Posture = -1;
    int32_t SpecOrder1 = -1;
    int32_t SpecOrder2 = -1;
    int32_t SpecOrder3 = -1;
};

// Every field of the record to its reset value.
void ClearAIADesc(TAIADesc& desc);

class TAIAgenda : public TUIDObject {
public:
    // An agenda of the stack with every other field at its reset value; an
    // owner of -1 is logged as an error with FullDebug on.
    explicit TAIAgenda(int32_t ownerUID);

    // Kind (inherited): the agenda kind code; 0 no mission.
    int32_t OwnerUID = -1;
    int32_t Reserved1 = -1;
    int32_t Value = INT32_MIN; // unset
    int32_t RegionUID = -1;
    int32_t Fitness = 0;       // percent
    int32_t Lock = 0;
    int32_t StartTurn = -1;
    int32_t EndTurn = -1;
    int32_t TargetFactionUID = -1;
    int32_t TargetUnitUID = -1;
    int32_t Reserved2 = -1;
    int32_t Posture = -1;
    int32_t SpecOrder1 = -1;
    int32_t SpecOrder2 = -1;
    int32_t SpecOrder3 = -1;

    // Sets the owner and the first spare value, every other field to its reset value.
    void Reset(int32_t ownerUID, int32_t reserved1);
    // Copies the sixteen fields of the other agenda.
    void Assign(const TAIAgenda& other);
    // Copies the sixteen fields of the creation record.
    void AssignDesc(const TAIADesc& desc);
    void SetKind(int32_t kind) { Kind = kind; }
    // Value x Fitness x Lock / 100, worked out in 64 bits and held within
    // the 32-bit range: a large product never wraps to a negative value.
    int32_t GoalValue() const;
    // The name of a kind code ("Unknown objective" for a code without one).
    static std::string KindName(int32_t kind);
    // "Agenda: <kind>, Value: <goal value>" and, with a region,
    // ", Region: <UID> <name>".
    std::string Describe() const;
    std::string Serialize() const;
    // Resets the agenda (owner -1), then reads a text of exactly 27 fields
    // (a non-numeric field reads 0); any other text leaves the reset values.
    void UnSerialize(const std::string& text);
};

// A set of agenda kinds; a code outside 0..255 is in no set.
class TAgendaKinds {
public:
    static constexpr int32_t Size = 256;
    TAgendaKinds() = default;
    TAgendaKinds(std::initializer_list<int32_t> kinds) {
        for (const int32_t kind : kinds) Add(kind);
    }
    // A code outside the range is not added.
    void Add(int32_t kind) {
        if (kind >= 0 && kind < Size) Bits.set(size_t(kind));
    }
    bool Has(int32_t kind) const { return kind >= 0 && kind < Size && Bits.test(size_t(kind)); }
    bool Empty() const { return Bits.none(); }
    // The set holds the kind and no other.
    bool IsOnly(int32_t kind) const { return Has(kind) && Bits.count() == 1; }

private:
    std::bitset<Size> Bits;
};

class TAIAgendas : public TUIDObjectList {
public:
    int32_t Add(std::unique_ptr<TAIAgenda> agenda) { return TUIDObjectList::Add(std::move(agenda)); }
    TAIAgenda* Get(int32_t index) const { return static_cast<TAIAgenda*>(TUIDObjectList::Get(index)); }
    // The highest Lock of the list; 0 for an empty list or when all are
    // negative.
    int32_t GetMaxLock() const;
    // The agendas whose Lock is at least the value.
    int32_t CountLockAtLeast(int32_t lock) const;
    // Some agenda's kind is in the set, whatever its value.
    bool HasKindIn(const TAgendaKinds& kinds) const;
    // A new agenda of the record's owner with the record's fields, appended.
    TAIAgenda* AddFromDesc(const TAIADesc& desc);
    // Of the agendas of the kind (-1: all), the one of the highest goal
    // value, the earlier on ties; a goal value below 0 never qualifies.
    TAIAgenda* GetBestOfKind(int32_t kind) const;
    // Of the agendas whose kind is in the set, the one of the highest goal
    // value above 0, the earlier on ties.
    TAIAgenda* GetBestInKinds(const TAgendaKinds& kinds) const;
    // The list emptied, then the agendas whose kind is in the set, in order
    // (not owned by the list).
    void ListKinds(const TAgendaKinds& kinds, std::vector<TAIAgenda*>& list) const;
    void DeleteKinds(const TAgendaKinds& kinds);
    // Deletes the agendas whose kind is not in the set; with bestOnly, then
    // keeps of each kind only its best (GetBestOfKind).
    void KeepKinds(const TAgendaKinds& kinds, bool bestOnly);
    // Deletes, last first, the agendas that ended before the turn, that
    // reached their region when their kind clears on arrival, and whose
    // region is besieged for the stack's faction when their kind clears
    // then; true when one went.
    bool PurgeObsolete(TGroup& stack, int32_t turn);
    // One agenda drawn at random, weighted by the goal values rescaled to
    // 100 (each at least one copy); nothing for an empty list.
    TAIAgenda* PickRandom() const;
    std::string Serialize() const;
    // Empties the list and reads the agendas of the text for the stack.
    void UnSerialize(int32_t ownerUID, const std::string& text);
};

class TGameSim;

// The definition of one agenda kind (UID = the kind code): the default lock
// and duration of its agendas and when the purge drops them. Lock_F and
// Duration_F of -1 mean that Lock_P and Duration_P (texts holding integers)
// apply.
class TAgendaDef : public TUIDObject {
public:
    // Kind and Name (inherited) are read from the file.
    std::string Description;
    std::string TypeInfoString; // the name AI steps select the definition by
    int32_t Lock_F = 0;
    std::string Lock_P;
    int32_t Duration_F = 0;
    std::string Duration_P;
    bool ClearIfHostile = false;
    bool ClearOnArrival = false;
};

// The agenda definitions: one file ".zul" per kind in the module's AI folder
// and its sub-folders, sorted by UID and looked up by index (= UID). Made and
// freed by the world root, whose current turn dates the agendas they start.
class TAgendaDefs : public TDefDatabaseOf<TAgendaDef> {
public:
    // Loads the definitions of UGlobVar::AgendasFolder. An owner that is not
    // the world root is logged as critical and loading goes on.
    explicit TAgendaDefs(TGameSim* gameSim);
    ~TAgendaDefs() override;
    TAgendaDefs(const TAgendaDefs&) = delete;
    TAgendaDefs& operator=(const TAgendaDefs&) = delete;

    // The first definition whose TypeInfoString is the name, case ignored;
    // nothing when none (logged as an error unless silent).
    TAgendaDef* TypeInfoToDef(const std::string& name, bool silent) const;
    // The record reset, then filled from the definition selected by name:
    // its kind, lock and dates. A name without definition is logged and
    // leaves the record reset (kind 0).
    void InitAIADesc(const std::string& name, TAIADesc& desc) const;
    // The same from the definition at the index; a bad index is logged as
    // critical and leaves the record reset.
    void InitAIADesc(int32_t index, TAIADesc& desc) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;

private:
    TGameSim* FGameSim;
};
