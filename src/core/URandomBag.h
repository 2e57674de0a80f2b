// Weighted random choice: candidates go into a bag with a weight, held once
// per unit of weight, and a draw picks one copy uniformly, optionally taking
// it (or every copy of it) out so the next draw picks among the rest. Every
// draw comes from the run-time generator of UGlobProc, the one the dice use,
// so a seeded game draws the same.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>
#include <vector>

// The most copies one addition puts into a bag unless it is unlimited.
constexpr int32_t RandomBagMaxCopies = 256;
// The most copies one addition puts into a bag of object references, limited or not.
constexpr int32_t RandomPntBagMaxCopies = 4096;

// A bag of integers (identifiers, indexes, codes).
class TRandomBag : public TObject {
public:
    std::vector<int32_t> Items; // one entry per copy, in the order of addition
    // While not empty, Add and Remove rewrite this file with the bag's
    // content (one copy's decimal text per line) after each change.
    std::string DumpFile;

    // Appends the value as many times as the weight rounded to the nearest
    // integer (halves to the even neighbour); nothing for 0 or less. Without
    // unlimited, at most RandomBagMaxCopies copies (an excess is logged as an
    // error with FullDebug on).
    void Add(int32_t value, double weight, bool unlimited);
    // Takes out the first copy of the value, or every copy with all.
    void Remove(int32_t value, bool all);
    // A uniformly drawn copy's value, then, with remove, Remove(value, all);
    // ZUProcUtils::NoValue for an empty bag, which leaves the generator alone.
    int32_t Draw(bool remove, bool all);
    void Clear();
    // The number of copies, not of distinct values.
    int32_t Count() const { return int32_t(Items.size()); }
    int32_t CountOf(int32_t value) const;
    // Clears the list and adds every copy's decimal text, in order.
    void DumpToList(TStringList& list) const;

private:
    void Dump() const;
};

// A bag of integers that draws exactly as TRandomBag given the same
// additions and removals, but keeps the copies of one addition as one run
// (value and count): for bags of a few values with large weights, whose
// removal of every copy of a value would otherwise move them all.
class TRandomRunBag : public TObject {
public:
    struct TRun {
        int32_t Value = 0;
        int32_t Copies = 0;
    };
    std::vector<TRun> Runs; // in the order of addition

    void Add(int32_t value, double weight, bool unlimited);
    void Remove(int32_t value, bool all);
    int32_t Draw(bool remove, bool all);
    void Clear() {
        Runs.clear();
        FCount = 0;
    }
    int32_t Count() const { return FCount; }

private:
    int32_t FCount = 0;
};

// A bag of references to objects owned elsewhere; as TRandomBag, except that
// one addition never puts more than RandomPntBagMaxCopies copies in, and that
// an empty bag draws none.
class TRandomPntBag : public TObject {
public:
    std::vector<TObject*> Items;

    void Add(TObject* object, double weight, bool unlimited);
    void Remove(const TObject* object, bool all);
    TObject* Draw(bool remove, bool all);
    void Clear() { Items.clear(); }
    int32_t Count() const { return int32_t(Items.size()); }
};
