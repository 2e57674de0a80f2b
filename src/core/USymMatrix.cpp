/*
 * Two lower-triangle matrices that grow by one row per identifier and turn themselves into one
 * line of text and back. Rows and UIDs run in parallel: the position of an identifier in UIDs is
 * its row number, so both lists have to change together. AddColumn and Unserialize end with
 * CheckShape, which only leads to a log entry and undoes nothing. Lookups by identifier first turn
 * both identifiers into positions and then use the positional access.
 */
#include "core/USymMatrix.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

#include <algorithm>
#include <memory>

namespace {

// The section sign that ends the parts of a list matrix's one-line form.
constexpr char SectionSign = '\xA7';

} // namespace

// ---- TIntSymMatrix -------------------------------------------------------------------

void TIntSymMatrix::Clear() {
    Rows.Clear();
    UIDs.Clear();
}

void TIntSymMatrix::AddColumn(int32_t uid, int32_t def) {
    UProfiler::GuardedCall("TIntSymMatrix.AddColumn", [&] {
        // With AllowDuplicates set the search is skipped and a repeated UID gets a row of its own.
        if (AllowDuplicates || UIDs.IndexOf(uid) < 0) {
            auto row = std::make_unique<TIntegerList>();
            // The count is taken before the row joins the matrix: with two rows present the new
            // one gets three cells, the last being the UID's cell with itself.
            row->Items.assign(size_t(Rows.Count()) + 1, def);
            Rows.Add(std::move(row));
            UIDs.Add(uid);
            if (!CheckShape()) UProfiler::WriteLog({"TIntSymMatrix.AddColumn", "Invalid matrix shape."}, 3);
        } else if (ReportDuplicates) {
            UProfiler::WriteLog({"TIntSymMatrix.AddColumn", "Unexpected duplicate of UID."}, 3);
        }
    });
}

int32_t TIntSymMatrix::GetValue(int32_t i, int32_t j) const {
    // Set beforehand, so that this is the answer when a position is invalid and the guarded read
    // stores nothing.
    int32_t value = ZUProcUtils::NoValue;
    UProfiler::GuardedCall("TIntSymMatrix.GetValue",
                           [&] { value = Rows.Get(std::max(i, j))->Get(std::min(i, j)); });
    return value;
}

int32_t TIntSymMatrix::GetValueByUID(int32_t a, int32_t b, int32_t def) const {
    const int32_t i = UIDs.IndexOf(a), j = UIDs.IndexOf(b);
    if (i < 0 || j < 0) return def;
    return GetValue(i, j);
}

void TIntSymMatrix::SetValue(int32_t value, int32_t i, int32_t j) {
    // Positions (0, 2) and (2, 0) both lead to row 2, column 0, so one store serves both orders.
    // There is no guard here as in GetValue: the error of an invalid position reaches the caller.
    Rows.Get(std::max(i, j))->Put(std::min(i, j), value);
}

bool TIntSymMatrix::SetValueByUID(int32_t value, int32_t a, int32_t b) {
    const int32_t i = UIDs.IndexOf(a), j = UIDs.IndexOf(b);
    if (i < 0 || j < 0) return false;
    SetValue(value, i, j);
    return true;
}

bool TIntSymMatrix::CheckShape() const {
    // A matrix without rows passes whatever UIDs holds; the counts are compared only once there is
    // a row.
    if (Rows.Count() == 0) return true;
    if (Rows.Count() != UIDs.Count()) return false;
    for (int32_t i = 0; i < Rows.Count(); ++i)
        if (Rows.Get(i)->Count() != i + 1) return false;
    return true;
}

std::string TIntSymMatrix::Serialize() const {
    if (UIDs.Count() == 0) return "";
    std::string text = UIDs.ToText('|') + "&";
    for (int32_t i = 0; i < Rows.Count(); ++i)
        text += Rows.Get(i)->ToText('|') + "&";
    return text;
}

void TIntSymMatrix::Unserialize(const std::string& text) {
    UProfiler::GuardedCall("TIntSymMatrix.Unserialize", [&] {
        Clear();
        if (text.empty()) return;
        UIDs.Unserialize(ZUProcUtils::GetField(text, 1, '&', 1), true, '|');
        const int32_t n = ZUProcUtils::CountFields(text, '&');
        // Field 1 holds the UIDs, so row 0 comes from field 2: in "4|9|&1|&2|3|&" field 3 is row 1
        // with cells 2 and 3.
        for (int32_t k = 2; k <= n; ++k) {
            auto row = std::make_unique<TIntegerList>();
            row->Unserialize(ZUProcUtils::GetField(text, k, '&', 1), true, '|');
            Rows.Add(std::move(row));
        }
        if (!CheckShape()) UProfiler::WriteLog({"TIntSymMatrix.Unserialize", "Invalid matrix shape."}, 3);
    });
}

// ---- TIntListSymMatrix ---------------------------------------------------------------

void TIntListSymMatrix::Clear() {
    Rows.Clear();
    UIDs.Clear();
}

void TIntListSymMatrix::AddColumn(int32_t uid) {
    UProfiler::GuardedCall("TIntListSymMatrix.AddColumn", [&] {
        auto row = std::make_unique<TRow>();
        // The bound includes Rows.Count() because the new row is not yet counted: the third column
        // gets three cells. Each cell is a separate list, so filling one leaves the others empty.
        for (int32_t c = 0; c <= Rows.Count(); ++c)
            row->Add(std::make_unique<TIntegerList>());
        Rows.Add(std::move(row));
        UIDs.Add(uid);
        if (!CheckShape()) UProfiler::WriteLog({"TIntListSymMatrix.AddColumn", "Invalid matrix shape."}, 3);
    });
}

bool TIntListSymMatrix::CheckShape() const {
    if (Rows.Count() == 0) return true;
    if (Rows.Count() != UIDs.Count()) return false;
    for (int32_t i = 0; i < Rows.Count(); ++i)
        if (Rows.Get(i)->Count() != i + 1) return false;
    return true;
}

std::string TIntListSymMatrix::Serialize() const {
    if (UIDs.Count() == 0) return "";
    std::string text = UIDs.ToText('|') + SectionSign;
    for (int32_t i = 0; i < Rows.Count(); ++i) {
        const TRow& row = *Rows.Get(i);
        // The "&" is written for an empty cell too, which keeps the later cells in their columns:
        // a row with an empty cell and then 7 and 8 becomes "&7|8|&".
        for (int32_t c = 0; c < row.Count(); ++c)
            text += row.Get(c)->ToText('|') + "&";
        text += SectionSign;
    }
    return text;
}

void TIntListSymMatrix::Unserialize(const std::string& text) {
    UProfiler::GuardedCall("TIntListSymMatrix.Unserialize", [&] {
        Clear();
        if (text.empty()) return;
        UIDs.Unserialize(ZUProcUtils::GetField(text, 1, SectionSign, 1), true, '|');
        const int32_t n = ZUProcUtils::CountFields(text, SectionSign);
        for (int32_t k = 2; k <= n; ++k) {
            // The row joins the matrix before its cells are read, so the cells already read stay
            // if a later one fails.
            TRow* row = Rows.Get(Rows.Add(std::make_unique<TRow>()));
            // Rows and cells keep their empty fields: an empty cell is a lone "&".
            const std::string rowText = ZUProcUtils::GetField(text, k, SectionSign, 0);
            const int32_t m = ZUProcUtils::CountFields(rowText, '&');
            for (int32_t c = 1; c <= m; ++c) {
                auto cell = std::make_unique<TIntegerList>();
                cell->Unserialize(ZUProcUtils::GetField(rowText, c, '&', 0), true, '|');
                row->Add(std::move(cell));
            }
        }
        if (!CheckShape()) UProfiler::WriteLog({"TIntListSymMatrix.Unserialize", "Invalid matrix shape."}, 3);
    });
}
