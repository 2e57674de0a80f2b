#include "core/UGlobClasses.h"

#include "core/ZUProcUtils.h"
#include "platform/UPlatSystem.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// Narrows to 32 bits the way 32-bit integer arithmetic wraps.
int32_t Wrap32(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// The text without blanks and control characters at either end.
std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20)
        --last;
    return text.substr(first, last - first);
}

bool IsBlankOnly(std::string_view field) {
    for (const char c : field)
        if (static_cast<unsigned char>(c) > 0x20) return false;
    return true;
}

// The fields of a text with runs of separators counting as one (leading ones
// skipped), in one pass: field n of the merging mode is element n - 1, and
// every field past the end is empty.
std::vector<std::string_view> MergedFields(const std::string& text, char separator) {
    std::vector<std::string_view> fields;
    const std::string_view s(text);
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == separator)
            ++i;
        if (i == s.size()) break;
        const size_t start = i;
        while (i < s.size() && s[i] != separator)
            ++i;
        fields.push_back(s.substr(start, i - start));
    }
    return fields;
}

std::string MergedField(const std::vector<std::string_view>& fields, int32_t n) {
    if (n < 1 || size_t(n) > fields.size()) return std::string();
    return std::string(fields[size_t(n) - 1]);
}

// Field n read as ZUProcUtils::GetIntField reads it in the merging mode.
int32_t MergedIntField(const std::vector<std::string_view>& fields, int32_t n, char separator, int32_t def) {
    return ZUProcUtils::GetIntField(MergedField(fields, n), 1, separator, def, 1);
}

// A field of an optional "-" and one to nine digits, as lists are written:
// its value, and whether the field is the text IntToString gives for it (no
// leading zero, no "-0").
bool PlainIntField(std::string_view field, int32_t& value, bool& canonical) {
    const bool negative = !field.empty() && field[0] == '-';
    const std::string_view digits = field.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 9) return false;
    int32_t acc = 0;
    for (const char c : digits) {
        const unsigned digit = unsigned(static_cast<unsigned char>(c)) - unsigned('0');
        if (digit > 9) return false;
        acc = acc * 10 + int32_t(digit);
    }
    value = negative ? -acc : acc;
    canonical = digits[0] != '0' || (digits.size() == 1 && !negative);
    return true;
}

// The top bit of each byte of `values` that is no digit's value: a byte of
// 10 or more (its low seven bits plus 0x76 carry into the top bit, never
// further) or of 128 or more.
template <typename TWord> constexpr TWord NonDigitBytes(TWord values) {
    constexpr TWord low7 = TWord(0x7F7F7F7F7F7F7F7Full), carry = TWord(0x7676767676767676ull),
                    top = TWord(0x8080808080808080ull);
    return (((values & low7) + carry) | values) & top;
}

// A line of one to eight bytes that is an optional "-" and at least one
// digit: its value, as PlainIntField reads it. The bytes are gathered into
// one word (two overlapping loads, or three bytes; four bytes or fewer in a
// 32-bit word) and their digits found and summed together rather than one by
// one. False, with value untouched, for any other line.
[[gnu::always_inline]] inline bool ShortIntLine(const char* p, size_t size, int32_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (size - 1 >= 8) return false; // empty, or longer than eight bytes
    if (size <= 4) {
        // Byte i of the word is p[i]; the bytes past the line are 0.
        uint32_t word;
        if (size == 4)
            std::memcpy(&word, p, 4);
        else
            word = uint32_t(static_cast<unsigned char>(p[0])) |
                   (uint32_t(static_cast<unsigned char>(p[size / 2])) << (8 * (size / 2))) |
                   (uint32_t(static_cast<unsigned char>(p[size - 1])) << (8 * (size - 1)));
        const bool negative = (word & 0xFF) == '-';
        const size_t digits = negative ? size - 1 : size;
        if (digits == 0) return false;
        if (negative) word >>= 8;
        // The bytes before the digits once they are moved to the top.
        const unsigned empty = unsigned(8 * (4 - digits));
        // The digits' values 0 to 9 in the low `digits` bytes, the rest 0.
        const uint32_t values = (word ^ 0x30303030u) & (~uint32_t(0) >> empty);
        if (NonDigitBytes(values) != 0) return false;
        // The digits moved to the top with zeros before them, the first byte
        // the highest place: pairs, then the four summed with their place
        // values (what overflows 32 bits is no part of the sum).
        uint32_t number = values << empty;
        number = ((number & 0x0F0F0F0Fu) * 2561u) >> 8;
        number = ((number & 0x00FF00FFu) * 6553601u) >> 16;
        value = negative ? -int32_t(number) : int32_t(number);
        return true;
    }
    // Five to eight bytes: byte i of the word is p[i], the bytes past the
    // line 0.
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + size - 4, 4);
    uint64_t word = uint64_t(head) | (uint64_t(tail) << (8 * (size - 4)));
    const bool negative = (word & 0xFF) == '-';
    const size_t digits = negative ? size - 1 : size;
    if (negative) word >>= 8;
    const unsigned empty = unsigned(8 * (8 - digits));
    const uint64_t values = (word ^ 0x3030303030303030ull) & (~uint64_t(0) >> empty);
    if (NonDigitBytes(values) != 0) return false;
    // Pairs, then fours, then the eight summed with their place values.
    uint64_t number = values << empty;
    number = ((number & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    number = ((number & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    number = ((number & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    value = negative ? -int32_t(number) : int32_t(number);
    return true;
}

// TIntList::GetValue of a line that ShortIntLine leaves: kept out of line,
// so that the usual short lines are read without the frame of the raise.
[[gnu::noinline]] int32_t LongIntLine(const std::string& line) {
    int32_t value = 0;
    bool canonical = false;
    if (PlainIntField(line, value, canonical)) return value;
    if (!ZUProcUtils::TryStrToIntDef(line, value, ZUProcUtils::NoValue))
        throw std::invalid_argument("'" + line + "' is not a valid integer value");
    return value;
}

// Reads the fields of a separated text (merging mode, up to the split limit)
// as tolerant integers and hands each to `add`. Returns false at the first
// field of "-" and digits that is no 32-bit integer, or of blanks only.
// The fields are the ones ZUProcUtils::SplitToList gives, walked in place;
// add(value, field, canonical) takes each value with its field and whether
// the field is the value's own text. A plain field reads as SafeStrToInt
// reads it.
template <typename Add> bool ReadIntFields(const std::string& text, char separator, Add add) {
    const std::string_view s(text);
    size_t at = 0;
    for (int32_t count = 0; count < ZUProcUtils::MaxSplitFields; ++count) {
        while (at < s.size() && s[at] == separator) ++at;
        if (at >= s.size()) break;
        const size_t start = at;
        while (at < s.size() && s[at] != separator) ++at;
        const std::string_view field = s.substr(start, at - start);
        int32_t value = 0;
        bool canonical = false;
        if (!PlainIntField(field, value, canonical)) {
            if (IsBlankOnly(field)) return false;
            try {
                value = ZUProcUtils::SafeStrToInt(field, false, 0);
            } catch (const std::logic_error&) {
                return false;
            }
        }
        add(value, field, canonical);
    }
    return true;
}

// The number of fields ReadIntFields walks at most.
size_t CountIntFields(const std::string& text, char separator) {
    size_t count = 0;
    bool inField = false;
    for (const char c : text) {
        const bool field = c != separator;
        if (field && !inField) ++count;
        inField = field;
    }
    return std::min(count, size_t(ZUProcUtils::MaxSplitFields));
}

} // namespace

// ---- Base types ----------------------------------------------------------------

EListError::EListError(int32_t index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")") {}

void TStringList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
}

int32_t TStringList::Add(const std::string& text) {
    return AddObject(text, nullptr);
}

int32_t TStringList::AddObject(const std::string& text, TObject* object) {
    FItems.push_back(TItem{text, object});
    ++FEdits.N;
    return Count() - 1;
}

void TStringList::Insert(int32_t index, const std::string& text) {
    if (index != Count()) CheckIndex(index);
    FItems.insert(FItems.begin() + index, TItem{text, nullptr});
    ++FEdits.N;
}

const std::string& TStringList::Get(int32_t index) const {
    CheckIndex(index);
    return FItems[size_t(index)].Text;
}

void TStringList::Put(int32_t index, const std::string& text) {
    CheckIndex(index);
    FItems[size_t(index)].Text = text;
    ++FEdits.N;
}

TObject* TStringList::GetObject(int32_t index) const {
    CheckIndex(index);
    return FItems[size_t(index)].Object;
}

void TStringList::PutObject(int32_t index, TObject* object) {
    CheckIndex(index);
    FItems[size_t(index)].Object = object;
}

void TStringList::Delete(int32_t index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    ++FEdits.N;
}

void TStringList::Clear() {
    FItems.clear();
    ++FEdits.N;
}

int32_t TStringList::IndexOf(const std::string& text) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
        const std::string& line = FItems[i].Text;
        if (CaseSensitive ? line == text : SameTextAscii(line, text)) return int32_t(i);
    }
    return -1;
}

// ---- Identified objects and generic holders ------------------------------------

bool TUIDObjectList::IsRedundant(int32_t uid) const {
    for (const auto& item : FItems) {
        if (item->UID != uid) continue;
        UProfiler::WriteLog({"TUIDObjectList.IsRedundant on UID", uid}, UPlatSystem::DebuggerAttached() ? 2 : 0);
        return true;
    }
    return false;
}

int32_t TRegionLinks::AddLink(int32_t regionId) {
    // Room first, so that both lists grow or neither does.
    if (FRegionIDs.size() == FRegionIDs.capacity()) FRegionIDs.reserve(std::max<size_t>(8, FRegionIDs.size() * 2));
    const int32_t index = Add(std::make_unique<TRegionLink>(regionId));
    FRegionIDs.push_back(regionId);
    return index;
}

TRegionLink* TRegionLinks::FindLink(int32_t regionId) const {
    const auto found = std::find(FRegionIDs.begin(), FRegionIDs.end(), regionId);
    return found == FRegionIDs.end() ? nullptr : FItems[size_t(found - FRegionIDs.begin())].get();
}

void TRegionLinks::Clear() {
    TObjectList<TRegionLink>::Clear();
    FRegionIDs.clear();
}

TClassGen::TClassGen(int32_t textCount, int32_t integerCount, int32_t int64Count, int32_t objectCount)
    : Objects(size_t(std::max(objectCount, 0)), nullptr), Int64s(size_t(std::max(int64Count, 0)), 0),
      Integers(size_t(std::max(integerCount, 0)), 0), Texts(size_t(std::max(textCount, 0))) {}

int32_t TListGen::AddItem(int32_t textCount, int32_t integerCount, int32_t int64Count, int32_t objectCount) {
    return Add(std::make_unique<TClassGen>(textCount, integerCount, int64Count, objectCount));
}

// ---- TIntList ------------------------------------------------------------------------

int32_t TIntList::AddValue(int32_t value) {
    FItems.push_back(TItem{ZUProcUtils::IntToString(value), nullptr}); // Add, without copying the text
    ++FEdits.N;
    return Count() - 1;
}

int32_t TIntList::GetValue(int32_t index) const {
    // Get(index), its test inline: an index outside the list raises there.
    if (uint32_t(index) >= FItems.size()) CheckIndex(index);
    const std::string& line = FItems[size_t(index)].Text;
    // Lines of up to eight bytes (the values AddValue writes, but for the
    // longest) are read at once; every other line by the plain and the full
    // readers, which give the short ones the same values.
    int32_t value = 0;
    if (ShortIntLine(line.data(), line.size(), value)) return value;
    return LongIntLine(line);
}

void TIntList::SetValue(int32_t index, int32_t value) {
    Put(index, ZUProcUtils::IntToString(value));
}

bool TIntList::ContainsByScan(int32_t value, bool sorted) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t v = GetValue(i);
        if (v == value) return true;
        if (sorted && v > value) return false;
    }
    return false;
}

const TIntList::TValueIndex* TIntList::CurrentIndex() const {
    TIndexHolder& holder = FIndex;
    if (holder.Index && holder.Edits == FEdits.N) return holder.Index.get();
    if (!holder.Asked || holder.Edits != FEdits.N) {
        holder.Index.reset();
        holder.Asked = true;
        holder.Edits = FEdits.N;
        return nullptr;
    }
    auto index = std::make_unique<TValueIndex>();
    index->Values.reserve(FItems.size());
    for (size_t i = 0; i < FItems.size(); ++i) {
        int32_t v = 0;
        if (!ZUProcUtils::TryStrToIntDef(FItems[i].Text, v, ZUProcUtils::NoValue)) {
            index->FirstBad = int32_t(i);
            break;
        }
        index->Values.push_back(v);
    }
    index->Sorted = index->Values;
    std::sort(index->Sorted.begin(), index->Sorted.end());
    holder.Index = std::move(index);
    return holder.Index.get();
}

// A kept index searched as the scan reads the lines: 1 when the value is
// found, 0 when a greater one decides first (sorted), -1 when every value
// was passed without deciding.
template <typename TIndex> int SearchIndex(const TIndex& index, int32_t value, bool sorted) {
    if (!sorted) return std::binary_search(index.Sorted.begin(), index.Sorted.end(), value) ? 1 : -1;
    for (const int32_t v : index.Values) {
        if (v == value) return 1;
        if (v > value) return 0;
    }
    return -1;
}

bool TIntList::Contains(int32_t value, bool sorted) const {
    // Any list but one with a kept index read from every line goes the full
    // way, out of line: the usual look-up keeps nothing on the stack.
    const auto fullWay = [](const TIntList& list, int32_t value, bool sorted) __attribute__((noinline)) {
        const TValueIndex* index = list.CurrentIndex();
        if (!index) return list.ContainsByScan(value, sorted);
        // Undecided, the scan would go on to the first line that is no
        // integer and raise there.
        const int found = SearchIndex(*index, value, sorted);
        if (found >= 0) return found == 1;
        if (index->FirstBad >= 0) list.GetValue(index->FirstBad);
        return false;
    };
    const TIndexHolder& holder = FIndex;
    if (!holder.Index || holder.Edits != FEdits.N || holder.Index->FirstBad >= 0) return fullWay(*this, value, sorted);
    // The index is kept for the lines as they are, every one an integer.
    return SearchIndex(*holder.Index, value, sorted) == 1;
}

bool TIntList::RemoveValue(int32_t value) {
    const int32_t index = IndexOf(ZUProcUtils::IntToString(value));
    if (index < 0) return false;
    Delete(index);
    return true;
}

std::string TIntList::ToText(char separator) const {
    std::string text;
    for (const TItem& item : FItems) {
        text += item.Text;
        text += separator;
    }
    return text;
}

void TIntList::ReadFrmStr(const std::string& text, bool clearFirst) {
    if (clearFirst) Clear();
    if (text.empty()) return;
    // A list read afresh gets its room at once.
    if (FItems.empty()) FItems.reserve(CountIntFields(text, '|'));
    const auto add = [this](int32_t value, std::string_view field, bool canonical) {
        if (!canonical) {
            AddValue(value);
            return;
        }
        // The field is the text AddValue would write.
        FItems.push_back(TItem{std::string(field), nullptr});
        ++FEdits.N;
    };
    if (!ReadIntFields(text, '|', add))
        UProfiler::WriteLog({"TIntList.ReadFrmStr", "Unable to convert", text, "in a numeric"}, 1);
}

void TIntList::SetFromText(const std::string& text) {
    Clear();
    const int32_t n = ZUProcUtils::CountFields(text, '|');
    const std::vector<std::string_view> fields = MergedFields(text, '|');
    for (int32_t i = 1; i <= n; ++i)
        AddValue(MergedIntField(fields, i, '|', 0));
}

void TIntList::SortValues(bool descending) {
    if (Count() == 0) return;
    std::vector<int32_t> values;
    values.reserve(FItems.size());
    for (int32_t i = 0; i < Count(); ++i)
        values.push_back(GetValue(i));
    if (descending)
        std::stable_sort(values.begin(), values.end(), [](int32_t a, int32_t b) { return a > b; });
    else
        std::stable_sort(values.begin(), values.end());
    Clear();
    for (int32_t v : values)
        AddValue(v);
}

void TIntList::SortPaired(TIntList& other, bool descending, bool byOther) {
    if (&other == this) {
        SortValues(descending);
        return;
    }
    if (Count() != other.Count() || Count() == 0) return;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(FItems.size());
    for (int32_t i = 0; i < Count(); ++i)
        pairs.emplace_back(GetValue(i), other.GetValue(i));
    std::stable_sort(pairs.begin(), pairs.end(), [descending, byOther](const auto& a, const auto& b) {
        const auto ka = byOther ? std::make_pair(a.second, a.first) : a;
        const auto kb = byOther ? std::make_pair(b.second, b.first) : b;
        return descending ? kb < ka : ka < kb;
    });
    Clear();
    other.Clear();
    for (const auto& p : pairs) {
        AddValue(p.first);
        other.AddValue(p.second);
    }
}

void TIntList::ScaleToMax(int32_t scale) {
    if (Count() == 0) return;
    int32_t top = GetValue(0);
    for (int32_t i = 1; i < Count(); ++i)
        top = std::max(top, GetValue(i));
    if (top == 0) top = 1;
    for (int32_t i = 0; i < Count(); ++i)
        SetValue(i, Wrap32(int64_t(GetValue(i)) * scale / top));
}

void TIntList::CopyFrom(const TIntList& source) {
    if (&source == this) return;
    Clear();
    FItems.reserve(source.FItems.size());
    for (const TItem& item : source.FItems)
        FItems.push_back(TItem{item.Text, nullptr});
    ++FEdits.N;
}

// ---- TIntegerList ------------------------------------------------------------------

int32_t TIntegerList::Add(int32_t value) {
    if (NoDuplicates && IndexOf(value) >= 0) return Count();
    Items.push_back(value);
    return Count() - 1;
}

int32_t TIntegerList::Get(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return Items[size_t(index)];
}

void TIntegerList::Put(int32_t index, int32_t value) {
    if (index < 0 || index >= Count()) throw EListError(index);
    Items[size_t(index)] = value;
}

int32_t TIntegerList::IndexOf(int32_t value) const {
    const auto it = std::find(Items.begin(), Items.end(), value);
    return it == Items.end() ? -1 : int32_t(it - Items.begin());
}

void TIntegerList::SetCapacity(int32_t capacity) {
    if (capacity > 0) Items.reserve(size_t(capacity));
}

std::string TIntegerList::ToText(char separator) const {
    std::string text;
    for (int32_t v : Items) {
        text += ZUProcUtils::IntToString(v);
        text += separator;
    }
    return text;
}

void TIntegerList::Unserialize(const std::string& text, bool clearFirst, char separator) {
    if (clearFirst) Clear();
    if (text.empty()) return;
    if (!ReadIntFields(text, separator, [this](int32_t value, std::string_view, bool) { Add(value); }))
        UProfiler::WriteLog({"TIntegerList.Unserialize", "Unable to convert", text, "in a numeric"}, 1);
}

void TIntegerList::AddList(const TIntegerList& other) {
    // Read the other list's values first: it may be this list.
    const std::vector<int32_t> values = other.Items;
    SetCapacity(Count() + int32_t(values.size()));
    for (int32_t v : values)
        Add(v);
}

void TIntegerList::Assign(const TIntegerList& other) {
    if (&other == this) return;
    Clear();
    AddList(other);
}

void TIntegerList::Clear() {
    Items.clear();
}

void TIntegerList::Delete(int32_t index) {
    if (index < 0 || index >= Count()) throw EListError(index);
    Items.erase(Items.begin() + index);
}

int32_t TIntegerList::Last() const {
    return Get(Count() - 1);
}

// ---- TIntListArray ------------------------------------------------------------------

TIntListArray::TIntListArray(int32_t count) : Lists(size_t(std::max(count, 0))) {}

void TIntListArray::ClearAll() {
    for (TIntList& list : Lists)
        list.Clear();
}

void TIntListArray::AddValue(int32_t listIndex, int32_t value) {
    if (listIndex < 0 || listIndex >= Count()) return;
    Lists[size_t(listIndex)].AddValue(value);
}

int32_t TIntListArray::GetValue(int32_t listIndex, int32_t valueIndex) const {
    if (listIndex < 0 || listIndex >= Count()) return ZUProcUtils::NoValue;
    const TIntList& list = Lists[size_t(listIndex)];
    if (valueIndex < 0 || valueIndex >= list.Count()) return ZUProcUtils::NoValue;
    return list.GetValue(valueIndex);
}

// ---- TDoubleList -------------------------------------------------------------------------

int32_t TDoubleList::Add(int32_t key, int32_t value) {
    Values.AddValue(value);
    return Keys.AddValue(key);
}

void TDoubleList::Clear() {
    Keys.Clear();
    Values.Clear();
}

void TDoubleList::Delete(int32_t index) {
    if (index < 0 || index >= GetCount() || index >= Values.Count()) return;
    Keys.Delete(index);
    Values.Delete(index);
}

void TDoubleList::DeleteLast() {
    Delete(GetCount() - 1);
}

int32_t TDoubleList::IndexOfKey(int32_t key) const {
    // Many of the lists asked are empty: no key text to make then.
    if (Keys.Count() == 0) return -1;
    return Keys.IndexOf(ZUProcUtils::IntToString(key));
}

int32_t TDoubleList::GetValue(int32_t key) const {
    const int32_t index = IndexOfKey(key);
    return index < 0 ? 0 : Values.GetValue(index);
}

bool TDoubleList::TryGetValue(int32_t key, int32_t& value, int32_t def) const {
    value = def;
    const int32_t index = IndexOfKey(key);
    if (index < 0) return false;
    value = Values.GetValue(index);
    return true;
}

void TDoubleList::IncValue(int32_t key, int32_t amount) {
    const int32_t index = IndexOfKey(key);
    if (index >= 0) Values.SetValue(index, Wrap32(int64_t(Values.GetValue(index)) + amount));
}

void TDoubleList::UpdateValue(int32_t key, int32_t value, bool accumulate, bool removeBelowOne) {
    const int32_t index = IndexOfKey(key);
    if (index < 0) {
        if (!(removeBelowOne && value < 1)) Add(key, value);
        return;
    }
    const int32_t updated = accumulate ? Wrap32(int64_t(value) + Values.GetValue(index)) : value;
    if (removeBelowOne && updated < 1)
        Delete(index);
    else
        Values.SetValue(index, updated);
}

void TDoubleList::Sort(bool descending, bool byValue) {
    if (GetCount() == 0) return;
    Keys.SortPaired(Values, descending, byValue);
}

void TDoubleList::Assign(const TDoubleList& source, bool clearFirst) {
    if (&source == this) {
        if (clearFirst) return; // clearing first would lose the source
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i)
            Add(Keys.GetValue(i), Values.GetValue(i));
        return;
    }
    if (clearFirst) Clear();
    for (int32_t i = 0; i < source.GetCount(); ++i)
        Add(source.Keys.GetValue(i), source.Values.GetValue(i));
}

std::string TDoubleList::Serialize() const {
    if (GetCount() == 0) return "NULL";
    std::string text;
    for (int32_t i = 0; i < GetCount(); ++i) {
        text += Keys.Get(i);
        text += '|';
        text += Values.Get(i);
        text += '|';
    }
    return text;
}

void TDoubleList::UnSerialize(const std::string& text, bool check) {
    Clear();
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed == "NULL" || trimmed == "0" || trimmed == "-1") return;
    const int32_t n = ZUProcUtils::CountFields(text, '|');
    if (n % 2 != 0 && check) {
        UProfiler::WriteLog({"TDoubleList.UnSerialize", "lists are not paired, Keys count", Keys.Count(),
                             "Values count", Values.Count()},
                            2);
        return;
    }
    if (n < 2) return;
    const std::vector<std::string_view> fields = MergedFields(text, '|');
    for (int32_t i = 1; i <= n; i += 2) {
        const int32_t key = MergedIntField(fields, i, '|', ZUProcUtils::NoValue);
        const int32_t value = MergedIntField(fields, i + 1, '|', ZUProcUtils::NoValue);
        if (check && (key == ZUProcUtils::NoValue || value == ZUProcUtils::NoValue)) {
            UProfiler::WriteLog({"TDoubleList.UnSerialize", "Invalid string", text}, 2);
            return;
        }
        Add(key, value);
    }
}

void TDoubleList::AddEltFromString(const std::string& text, bool check, const std::string& context) {
    const std::vector<std::string_view> fields = MergedFields(text, '|');
    const int32_t key = MergedIntField(fields, 1, '|', ZUProcUtils::NoValue);
    const int32_t value = MergedIntField(fields, 2, '|', ZUProcUtils::NoValue);
    if (check && (key == ZUProcUtils::NoValue || value == ZUProcUtils::NoValue)) {
        UProfiler::WriteLog({"TDoubleList.AddEltFromString", "Invalid string", text, context}, 2);
        return;
    }
    Add(key, value);
    if (Keys.Count() != Values.Count())
        UProfiler::WriteLog({"TDoubleList.AddEltFromString", "lists are not paired, Keys count", Keys.Count(),
                             "Values count", Values.Count(), text, context},
                            2);
}

// ---- TMixedDoubleList -----------------------------------------------------------------

int32_t TMixedDoubleList::Add(int32_t key, const std::string& text) {
    Texts.Add(text);
    return Keys.AddValue(key);
}

void TMixedDoubleList::Clear() {
    Keys.Clear();
    Texts.Clear();
}

void TMixedDoubleList::Delete(int32_t index) {
    if (index < 0 || index >= GetCount() || index >= Texts.Count()) return;
    Keys.Delete(index);
    Texts.Delete(index);
}

bool TMixedDoubleList::HasKey(int32_t key) const {
    if (Keys.Count() == 0) return false; // no key text to build for an empty list
    return Keys.IndexOf(ZUProcUtils::IntToString(key)) >= 0;
}

int32_t TMixedDoubleList::IndexOfText(const std::string& text, bool caseSensitive) {
    Texts.CaseSensitive = caseSensitive;
    return Texts.IndexOf(text);
}

int32_t TMixedDoubleList::GetIntValue(int32_t index) const {
    if (index >= Texts.Count()) return 0;
    return ZUProcUtils::SafeStrToInt(Texts.Get(index), true, 0);
}

void TMixedDoubleList::AddToIntValue(int32_t index, int32_t amount) {
    if (index >= Texts.Count()) return;
    Texts.Put(index, ZUProcUtils::IntToString(Wrap32(int64_t(GetIntValue(index)) + amount)));
}

std::string TMixedDoubleList::Serialize(bool escapeAmpersands) {
    std::string result;
    for (int32_t i = 0; i < GetCount() && i < Texts.Count(); ++i) {
        if (escapeAmpersands) {
            std::string text = Texts.Get(i);
            ZUProcUtils::ReplaceChar(text, '&', '/');
            Texts.Put(i, text);
        }
        result += Keys.Get(i);
        result += '|';
        result += Texts.Get(i);
        result += '|';
    }
    return result;
}

void TMixedDoubleList::UnSerialize(const std::string& text, bool check) {
    Clear();
    if (text.empty() || text == "NULL") return;
    const int32_t n = ZUProcUtils::CountFields(text, '|');
    if (n % 2 != 0 && check) {
        UProfiler::WriteLog({"TMixedDoubleList.UnSerialize", "lists are not paired, Keys count", Keys.Count(),
                             "Values count", Texts.Count()},
                            2);
        return;
    }
    if (n < 2) return;
    const std::vector<std::string_view> fields = MergedFields(text, '|');
    for (int32_t i = 1; i <= n; i += 2) {
        const int32_t key = MergedIntField(fields, i, '|', ZUProcUtils::NoValue);
        if (check && key == ZUProcUtils::NoValue) {
            UProfiler::WriteLog({"TMixedDoubleList.UnSerialize", "Invalid string", "This value",
                                 MergedField(fields, i), "should be a string but is not",
                                 "Index of this value", i, "In string: ", text},
                                2);
            return;
        }
        Add(key, MergedField(fields, i + 1));
    }
}

// ---- TZULStringList ---------------------------------------------------------------------

int32_t TZULStringList::GetIndexOfKey(const std::string& key) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (ZUProcUtils::GetField(FItems[size_t(i)].Text, 1, '|', 1) == key) return i;
    return -1;
}

int32_t TZULStringList::GetIntValue(const std::string& key, int32_t n, int32_t def) const {
    const int32_t index = GetIndexOfKey(key);
    if (index < 0) return def;
    return ZUProcUtils::GetIntField(Get(index), n + 2, '|', 0, 1);
}

std::string TZULStringList::GetStrValue(const std::string& key, int32_t n, const std::string& def) const {
    const int32_t index = GetIndexOfKey(key);
    if (index < 0) return def;
    return ZUProcUtils::GetField(Get(index), n + 2, '|', 1);
}

std::string TZULStringList::GetStrValues(const std::string& key) const {
    const int32_t index = GetIndexOfKey(key);
    if (index < 0) return std::string();
    const std::string& line = Get(index);
    // The key is the first run of non-bar characters; skip it and one bar.
    size_t pos = line.find_first_not_of('|');
    if (pos == std::string::npos) return std::string();
    pos += key.size() + 1;
    if (pos >= line.size()) return std::string();
    return line.substr(pos, line.size() - pos - 1);
}

std::string TZULStringList::GetValuesByIndex(int32_t index) const {
    const std::string& line = Get(index);
    const size_t bar = line.find('|');
    return bar == std::string::npos ? line : line.substr(bar + 1);
}

std::string TZULStringList::GetKeyFromIndex(int32_t index) const {
    if (index < 0 || index >= Count()) return std::string();
    return ZUProcUtils::GetField(FItems[size_t(index)].Text, 1, '|', 1);
}

void TZULStringList::AddIntValues(const std::string& key, const std::vector<int32_t>& values,
                                  bool dropNonPositive) {
    std::vector<int32_t> sums = values;
    const int32_t index = GetIndexOfKey(key);
    if (index >= 0) {
        const std::string oldValues = GetValuesByIndex(index);
        const std::vector<std::string_view> old = MergedFields(oldValues, '|');
        for (size_t j = 0; j < sums.size(); ++j)
            sums[j] = Wrap32(int64_t(sums[j]) + MergedIntField(old, int32_t(j) + 1, '|', 0));
        Delete(index);
        if (dropNonPositive && !sums.empty() && sums[0] <= 0) return;
    }
    std::string line = key + "|";
    for (int32_t v : sums)
        line += ZUProcUtils::IntToString(v) + "|";
    Add(line);
}

void TZULStringList::Unserialize(const std::string& text) {
    Clear();
    if (text.size() < 2) return;
    const int32_t n = ZUProcUtils::CountFields(text, '&');
    const std::vector<std::string_view> fields = MergedFields(text, '&');
    for (int32_t i = 1; i <= n; ++i)
        Add(MergedField(fields, i));
}

std::string TZULStringList::Serialize() const {
    std::string text;
    for (const TItem& item : FItems) {
        text += item.Text;
        text += '&';
    }
    return text;
}

void TZULStringList::AddVariants(const TLogValues& values) {
    std::string line;
    for (const TLogValue& v : values)
        line += "  " + v.Text;
    Add(line);
}

// ---- Parallel-list holders --------------------------------------------------------------

void TStr3IntList::Add(const std::string& text, int32_t first, int32_t second, int32_t third) {
    Strings.Add(text);
    Ints1.AddValue(first);
    Ints2.AddValue(second);
    Ints3.AddValue(third);
}

void TStringLists::Add(const std::string& t1, const std::string& t2, const std::string& t3,
                       const std::string& t4) {
    List1.Add(t1);
    List2.Add(t2);
    List3.Add(t3);
    List4.Add(t4);
}

void TStringLists::Clear() {
    List1.Clear();
    List2.Clear();
    List3.Clear();
    List4.Clear();
}
