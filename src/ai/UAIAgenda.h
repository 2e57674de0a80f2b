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

#include <bitset>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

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
    std::string Serialize() const;
    // Empties the list and reads the agendas of the text for the stack.
    void UnSerialize(int32_t ownerUID, const std::string& text);
};

class TGameSim;

// The agenda definitions: one per agenda kind, made and freed by the world
// root. The definitions are read with the computer opponent's agendas;
// until then the list stays empty.
class TAgendaDefs : public TUIDObjectList {
public:
    explicit TAgendaDefs(TGameSim* gameSim);
    ~TAgendaDefs() override;
    TAgendaDefs(const TAgendaDefs&) = delete;
    TAgendaDefs& operator=(const TAgendaDefs&) = delete;
};
