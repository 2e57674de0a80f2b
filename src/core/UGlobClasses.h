// The generic classes of the core library: the object root, the owning object
// list, the string list, the base of identified objects and their list, the
// integer lists, the paired value lists and the key/value string lists with
// their one-line text forms, and a few small holders.
//
// The one-line forms written here go into every saved game, turn and host
// file: writers and readers must stay exactly as they are.
//
// Index errors: every Get/Put/Delete by index that finds the index outside
// 0..Count-1 raises EListError unless its comment says otherwise; the
// caller's method frame catches it.
#pragma once

#include "core/UProfiler.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// ---- Base types ----------------------------------------------------------------

// An index outside a list: "List index out of bounds (<index>)".
class EListError : public std::runtime_error {
public:
    explicit EListError(int32_t index);
};

// The plain object root: anything hung on a string-list line or owned through
// a base pointer derives from it.
class TObject {
public:
    virtual ~TObject() = default;
};

// An ordered list that owns its items: deleting an item, clearing the list or
// destroying it frees the items. Items are never empty pointers.
template <typename T> class TObjectList : public TObject {
public:
    TObjectList() = default;
    // Defined out of the class: an owner that declares T only forward (a
    // stack of units) then instantiates it only where it is destroyed, where
    // T is complete.
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) = default;
    TObjectList& operator=(TObjectList&&) = default;

    int32_t Count() const { return int32_t(FItems.size()); }
    T* Get(int32_t index) const {
        CheckIndex(index);
        return FItems[size_t(index)].get();
    }
    // Appends the item, which the list now owns; its index, or -1 (nothing
    // added) for an empty pointer.
    int32_t Add(std::unique_ptr<T> item) {
        if (!item) return -1;
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    // Inserts before index (0..Count); an empty pointer is refused.
    void Insert(int32_t index, std::unique_ptr<T> item) {
        if (index != Count()) CheckIndex(index);
        if (item) FItems.insert(FItems.begin() + index, std::move(item));
    }
    // Frees the item at index and closes the gap.
    void Delete(int32_t index) {
        CheckIndex(index);
        FItems.erase(FItems.begin() + index);
    }
    // Takes the item at index out of the list without freeing it.
    std::unique_ptr<T> Extract(int32_t index) {
        CheckIndex(index);
        std::unique_ptr<T> item = std::move(FItems[size_t(index)]);
        FItems.erase(FItems.begin() + index);
        return item;
    }
    void Exchange(int32_t a, int32_t b) {
        CheckIndex(a);
        CheckIndex(b);
        std::swap(FItems[size_t(a)], FItems[size_t(b)]);
    }
    // Index of the item, -1 when it is not in the list.
    int32_t IndexOf(const T* item) const {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item) return int32_t(i);
        return -1;
    }
    virtual void Clear() { FItems.clear(); }
    // Stable sort; compare(a, b) is below 0 when a goes before b.
    template <typename Compare> void Sort(Compare compare) {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&compare](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                             return compare(*a, *b) < 0;
                         });
    }

protected:
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
    }

    std::vector<std::unique_ptr<T>> FItems;
};

template <typename T> TObjectList<T>::~TObjectList() = default;

// An ordered list of references to objects owned elsewhere: clearing or
// destroying the list frees nothing. The same object may be listed twice.
template <typename T> class TList : public TObject {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    T* Get(int32_t index) const {
        CheckIndex(index);
        return FItems[size_t(index)];
    }
    // Appends the reference; its index.
    int32_t Add(T* item) {
        FItems.push_back(item);
        return Count() - 1;
    }
    void Delete(int32_t index) {
        CheckIndex(index);
        FItems.erase(FItems.begin() + index);
    }
    // Index of the first such reference, -1 when none.
    int32_t IndexOf(const T* item) const {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item) return int32_t(i);
        return -1;
    }
    // Deletes the first such reference; its former index, -1 when none.
    int32_t Remove(const T* item) {
        const int32_t index = IndexOf(item);
        if (index >= 0) Delete(index);
        return index;
    }
    void Clear() { FItems.clear(); }

protected:
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
    }

    std::vector<T*> FItems;
};

// An ordered list of byte strings, each line with an optional reference to an
// object owned elsewhere. Unsorted; IndexOf compares with ASCII letters
// folded unless CaseSensitive is set.
class TStringList : public TObject {
public:
    bool CaseSensitive = false;

    int32_t Count() const { return int32_t(FItems.size()); }
    // Appends a line; its index.
    int32_t Add(const std::string& text);
    int32_t AddObject(const std::string& text, TObject* object);
    // Inserts before index (0..Count).
    void Insert(int32_t index, const std::string& text);
    const std::string& Get(int32_t index) const;
    void Put(int32_t index, const std::string& text);
    TObject* GetObject(int32_t index) const;
    void PutObject(int32_t index, TObject* object);
    virtual void Delete(int32_t index);
    virtual void Clear();
    // Index of the first equal line, -1 when none.
    int32_t IndexOf(const std::string& text) const;

protected:
    void CheckIndex(int32_t index) const;

    // Counts the edits of the lines, so that a value kept from them can tell
    // whether it is still good. A copy starts a count of its own and an
    // assignment counts as an edit: a count seen on one list never vouches
    // for lines copied in from another.
    struct TEditCount {
        uint32_t N = 0;
        TEditCount() = default;
        TEditCount(const TEditCount&) noexcept {}
        TEditCount& operator=(const TEditCount&) noexcept {
            ++N;
            return *this;
        }
    };

    struct TItem {
        std::string Text;
        TObject* Object = nullptr;
    };
    std::vector<TItem> FItems;
    TEditCount FEdits; // every change of FItems' texts counts one
};

// ---- Identified objects and generic holders ------------------------------------

// The base of every object with an integer identity. Everything is zero or
// empty at creation; descendants give Kind, ShortName and Tag their meaning.
class TUIDObject : public TObject {
public:
    int32_t UID = 0;
    int32_t Kind = 0;
    std::string Name;
    std::string ShortName;
    int32_t Tag = 0;
};

// The owning list of identified objects that the definition databases and
// many world lists build on. Look-up by UID in a list sorted by UID:
// UGlobProc::FastFind.
class TUIDObjectList : public TObjectList<TUIDObject> {
public:
    // True when an object with the UID is already in the list; the first such
    // object is reported in the log.
    bool IsRedundant(int32_t uid) const;
};

// An integer pair, hung on string-list lines or used as a sort item.
class TIntObject : public TObject {
public:
    int32_t Key = 0;
    int32_t Value = 0;
};

// A text payload for string-list lines.
class TStrObject : public TObject {
public:
    std::string Text;
};

// One link of a region to another region of the map.
class TRegionLink : public TObject {
public:
    explicit TRegionLink(int32_t regionId) : RegionID(regionId) {}

    TStringList Data;
    const int32_t RegionID; // fixed: the list of links indexes it
    int32_t LinkTerrain = -1; // terrain UID of the link, -1 none
};

// The links of a region. Besides the links it keeps their regions in order
// in one array, so that a link is found without visiting every link object:
// links are only added or all cleared, and a link's region never changes.
class TRegionLinks : public TObjectList<TRegionLink> {
public:
    // Appends a new link to the region (LinkTerrain -1); its index. Adding
    // the same region twice gives two links.
    int32_t AddLink(int32_t regionId);
    // The first link to the region, or none.
    TRegionLink* FindLink(int32_t regionId) const;
    void Clear() override;
    // The region of each link, in list order.
    const std::vector<int32_t>& RegionIDs() const { return FRegionIDs; }
    // Asks the memory for the regions of the links ahead of a FindLink.
    void Prefetch() const {
        if (!FRegionIDs.empty()) __builtin_prefetch(FRegionIDs.data());
    }

private:
    // Links come from AddLink only and keep their places.
    using TObjectList<TRegionLink>::Add;
    using TObjectList<TRegionLink>::Insert;
    using TObjectList<TRegionLink>::Delete;
    using TObjectList<TRegionLink>::Extract;
    using TObjectList<TRegionLink>::Exchange;
    using TObjectList<TRegionLink>::Sort;

    std::vector<int32_t> FRegionIDs; // RegionID of each link, in list order
};

// A general record of four arrays, sized once at creation (negative counts
// give empty arrays). Objects refers to objects owned elsewhere.
class TClassGen : public TObject {
public:
    TClassGen(int32_t textCount, int32_t integerCount, int32_t int64Count, int32_t objectCount);

    std::vector<TObject*> Objects;
    std::vector<int64_t> Int64s;
    std::vector<int32_t> Integers;
    std::vector<std::string> Texts;
};

class TListGen : public TObjectList<TClassGen> {
public:
    // Appends a new record with arrays of those lengths; its index.
    int32_t AddItem(int32_t textCount, int32_t integerCount, int32_t int64Count, int32_t objectCount);
};

// ---- Integer lists ---------------------------------------------------------------

// A list of integers kept as their decimal texts (no blanks, no leading
// zeros), so that a value is found with IndexOf on its decimal text. The
// inherited string-list operations may be used on it directly.
class TIntList : public TStringList {
public:
    // Appends the value; its index.
    int32_t AddValue(int32_t value);
    // The integer of line index; a line that is not an integer raises
    // std::invalid_argument.
    int32_t GetValue(int32_t index) const;
    void SetValue(int32_t index, int32_t value);
    // True when some line holds the value. With `sorted` the list must be
    // ascending: the scan gives up at the first greater value.
    bool Contains(int32_t value, bool sorted) const;
    // Deletes the first line holding the value; false when there is none.
    bool RemoveValue(int32_t value);
    // Every line followed by the separator: 5, -3, 0 give "5|-3|0|"; empty
    // for an empty list.
    std::string ToText(char separator) const;
    std::string ToFieldText() const { return ToText('|'); }
    // Appends the values of a "|"-separated text (runs of "|" count as one).
    // A field with other characters than "-" and digits reads as 0; a field
    // of "-" and digits that is no 32-bit integer, or of blanks only, stops
    // the reading with a warning in the log (values read before it stay).
    void ReadFrmStr(const std::string& text, bool clearFirst);
    // Clears, then reads one value per "|" field as counted with empty
    // fields included, the values from the non-empty fields: "1||2|" gives
    // 1, 2, 0. Bad fields read as 0, silently.
    void SetFromText(const std::string& text);
    // Numeric sort.
    void SortValues(bool descending);
    // Sorts this list and `other` (same count, not 0; else nothing happens)
    // as pairs: by this list's values, ties by other's, or with byOther the
    // reverse; both columns in the same direction.
    void SortPaired(TIntList& other, bool descending, bool byOther);
    // Every value v becomes v * scale / m (64-bit product, truncated), m the
    // largest value or 1 when that is 0.
    void ScaleToMax(int32_t scale);
    // Clears, then appends every value of the source in order.
    virtual void CopyFrom(const TIntList& source);

private:
    // The values of the lines for Contains, kept while no line changes: an
    // area's region list is asked for membership many times per step cost.
    // Built on the second question asked of unchanged lines, so that a list
    // edited between questions keeps the plain scan. Not for concurrent
    // readers of the same list.
    struct TValueIndex {
        std::vector<int32_t> Values; // the lines up to the first that is no integer
        std::vector<int32_t> Sorted; // the same, ascending
        int32_t FirstBad = -1;       // index of that line, -1 when every line is an integer
    };
    struct TIndexHolder {
        uint32_t Edits = 0;  // the list's edit count when Asked or Index was taken
        bool Asked = false;  // asked once at that count
        std::unique_ptr<TValueIndex> Index;
        TIndexHolder() = default;
        TIndexHolder(const TIndexHolder&) noexcept {}
        TIndexHolder& operator=(const TIndexHolder&) noexcept {
            Asked = false;
            Index.reset();
            return *this;
        }
    };
    mutable TIndexHolder FIndex;

    // The index for the lines as they are now, or null when the plain scan
    // should answer.
    const TValueIndex* CurrentIndex() const;
    bool ContainsByScan(int32_t value, bool sorted) const;
};

// A list of plain 32-bit integers, optionally refusing duplicates.
class TIntegerList : public TObject {
public:
    std::vector<int32_t> Items;
    bool NoDuplicates = false;

    // Appends the value; its index. With NoDuplicates and the value present,
    // nothing is added and the count is returned.
    int32_t Add(int32_t value);
    int32_t Get(int32_t index) const;
    void Put(int32_t index, int32_t value);
    int32_t Count() const { return int32_t(Items.size()); }
    int32_t IndexOf(int32_t value) const;
    void SetCapacity(int32_t capacity);
    // Every value followed by the separator.
    std::string ToText(char separator) const;
    // Appends (through Add) the values of a separated text, read as by
    // TIntList::ReadFrmStr.
    void Unserialize(const std::string& text, bool clearFirst, char separator);

    virtual void AddList(const TIntegerList& other);
    virtual void Assign(const TIntegerList& other);
    virtual void Clear();
    virtual void Delete(int32_t index);
    // The last value; an empty list raises EListError.
    virtual int32_t Last() const;
};

// A fixed number of integer lists (a faction keeps one per theater).
class TIntListArray : public TObject {
public:
    explicit TIntListArray(int32_t count);

    std::vector<TIntList> Lists;

    int32_t Count() const { return int32_t(Lists.size()); }
    void ClearAll();
    // Appends to list listIndex; an index outside the array is ignored.
    void AddValue(int32_t listIndex, int32_t value);
    // The value, or ZUProcUtils::NoValue when either index is outside.
    int32_t GetValue(int32_t listIndex, int32_t valueIndex) const;
};

// ---- Paired value lists ------------------------------------------------------------

// Integer keys with integer values as two parallel lists of equal count. Keys
// are not unique: look-ups act on the first pair with the key. Other code may
// fill Keys and Values directly and must keep them paired.
// One-line form: "key|value|" per pair, "NULL" for an empty list.
class TDoubleList : public TObject {
public:
    TIntList Keys;
    TIntList Values;

    int32_t Add(int32_t key, int32_t value);
    int32_t GetCount() const { return Keys.Count(); }
    void Clear();
    // An index outside the list is ignored.
    void Delete(int32_t index);
    void DeleteLast();
    int32_t IndexOfKey(int32_t key) const;
    bool HasKey(int32_t key) const { return IndexOfKey(key) >= 0; }
    // 0 when the key is absent.
    int32_t GetValue(int32_t key) const;
    // value := def, then the pair's value when present; true when present.
    bool TryGetValue(int32_t key, int32_t& value, int32_t def) const;
    // Adds amount to the key's value; nothing when absent.
    void IncValue(int32_t key, int32_t amount);
    // Sets (or, with accumulate, adds to) the key's value, appending the pair
    // when absent; with removeBelowOne a resulting value below 1 removes the
    // pair or is not added.
    void UpdateValue(int32_t key, int32_t value, bool accumulate, bool removeBelowOne);
    void Sort(bool descending, bool byValue);
    void Assign(const TDoubleList& source, bool clearFirst);
    std::string Serialize() const;
    // Clears and reads the one-line form; with check, malformed forms are
    // logged as errors (pairs read before the fault stay).
    void UnSerialize(const std::string& text, bool check);
    // Appends the pair of the text "key|value"; with check a missing or bad
    // field adds nothing and is logged with the caller's context label.
    void AddEltFromString(const std::string& text, bool check, const std::string& context);
};

// Integer keys with text values. One-line form: "key|text|" per pair, empty
// for an empty list. A text must be non-empty and free of "|" to survive the
// form (empty fields are skipped when reading); such texts are stored as
// given all the same.
class TMixedDoubleList : public TObject {
public:
    TIntList Keys;
    TStringList Texts;

    int32_t Add(int32_t key, const std::string& text);
    int32_t GetCount() const { return Keys.Count(); }
    void Clear();
    // An index outside the list is ignored.
    void Delete(int32_t index);
    bool HasKey(int32_t key) const;
    // Sets the case sensitivity of Texts (it stays set) and searches it.
    int32_t IndexOfText(const std::string& text, bool caseSensitive);
    // The text of pair index read as an integer (silent, 0 when it is none);
    // 0 past the end; a negative index raises EListError.
    int32_t GetIntValue(int32_t index) const;
    // Adds amount to that integer, written back as text; ignored past the
    // end; a negative index raises EListError.
    void AddToIntValue(int32_t index, int32_t amount);
    // With escapeAmpersands every "&" of the stored texts becomes "/" first
    // (in the list itself), so the form can go into "&"-joined records.
    std::string Serialize(bool escapeAmpersands);
    void UnSerialize(const std::string& text, bool check);
};

// ---- Key/value string lists ------------------------------------------------------

// Lines that are records: a key, then values numbered from 0, every field
// followed by "|" ("k|4|9|"). Fields are read with runs of "|" counting as
// one; keys are compared exactly. One-line form: every line followed by "&".
// A line holding "&" cannot pass through that form; callers keep "&" out.
class TZULStringList : public TStringList {
public:
    // Value n of the key's line (0 when that field is missing or not an
    // integer); def when no line has the key.
    int32_t GetIntValue(const std::string& key, int32_t n, int32_t def) const;
    // Value n as text (empty when missing); def when no line has the key.
    std::string GetStrValue(const std::string& key, int32_t n, const std::string& def) const;
    // The line after its key and the key's "|", without the final "|":
    // "k|4|9|" gives "4|9". Empty when no line has the key.
    std::string GetStrValues(const std::string& key) const;
    // Line index after its first "|" ("4|9|"); the whole line when it has none.
    std::string GetValuesByIndex(int32_t index) const;
    // The key of line index; empty when the index is outside the list.
    std::string GetKeyFromIndex(int32_t index) const;
    int32_t GetIndexOfKey(const std::string& key) const;
    // Adds the values to the key's record, which then moves to the end of the
    // list (a missing old value counts 0, old values beyond the given ones
    // are dropped); a new key is appended. With dropNonPositive an existing
    // record whose new value 0 is 0 or less is removed instead.
    void AddIntValues(const std::string& key, const std::vector<int32_t>& values, bool dropNonPositive);
    void Unserialize(const std::string& text);
    std::string Serialize() const;
    // Appends one line: two blanks and the value's text, for every value.
    void AddVariants(const TLogValues& values);
};

// Entries of one text and three integers, in parallel lists.
class TStr3IntList : public TObject {
public:
    TStringList Strings;
    TIntList Ints1, Ints2, Ints3;

    void Add(const std::string& text, int32_t first, int32_t second, int32_t third);
    int32_t Count() const { return Strings.Count(); }
};

// Four string lists filled together.
class TStringLists : public TObject {
public:
    TStringList List1, List2, List3, List4;

    void Add(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4);
    void Clear();
};
