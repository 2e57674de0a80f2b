// Symmetric matrices indexed by pairs of identifiers (factions, mostly), kept
// as a lower triangle because cell (a, b) and cell (b, a) are the same cell.
// Positions are 0-based indexes into UIDs; cell (i, j) is stored in row
// max(i, j) at column min(i, j), and row i holds i + 1 cells.
//
// Both are written into saved games as one line each; the forms are in the
// comments of Serialize.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

// One integer per pair of identifiers.
class TIntSymMatrix : public TObject {
public:
    // When false, AddColumn refuses a UID that is already a column.
    bool AllowDuplicates = false;
    // A refused duplicate is logged.
    bool ReportDuplicates = true;
    TObjectList<TIntegerList> Rows;
    TIntegerList UIDs;

    void Clear();
    // Adds a row for the UID, every cell of it holding `def`.
    void AddColumn(int32_t uid, int32_t def);
    // The cell of two positions; an invalid position is logged as critical
    // and gives ZUProcUtils::NoValue.
    int32_t GetValue(int32_t i, int32_t j) const;
    // The cell of two UIDs; def when either UID is not in the matrix.
    int32_t GetValueByUID(int32_t a, int32_t b, int32_t def) const;
    // Stores the value in the cell of two positions; an invalid position
    // raises EListError.
    void SetValue(int32_t value, int32_t i, int32_t j);
    // Stores the value in the cell of two UIDs and gives true; false, with
    // nothing stored, when either UID is not in the matrix.
    bool SetValueByUID(int32_t value, int32_t a, int32_t b);
    // True with no row at all, or with one row per UID and i + 1 cells in row i.
    bool CheckShape() const;
    // Empty for a matrix without UIDs; else the UIDs, each followed by "|",
    // then "&", then every row's cells, each followed by "|", and "&":
    // UIDs 4 and 9 with cells 1; 2, 3 give "4|9|&1|&2|3|&".
    std::string Serialize() const;
    // Clears and reads that form. A badly shaped result is logged as
    // critical; what was read stays.
    void Unserialize(const std::string& text);
};

// A list of integers per pair of identifiers. Other code reaches the cells
// through Rows directly: Rows.Get(max(i, j))->Get(min(i, j)).
class TIntListSymMatrix : public TObject {
public:
    using TRow = TObjectList<TIntegerList>;

    bool AllowDuplicates = false;
    bool ReportDuplicates = true;
    TObjectList<TRow> Rows;
    TIntegerList UIDs;

    void Clear();
    // Adds the UID and a row of empty cells; duplicates are not checked.
    void AddColumn(int32_t uid);
    bool CheckShape() const;
    // Empty for a matrix without UIDs; else the UIDs, each followed by "|",
    // then the section sign (byte A7); then for every row, every cell's
    // integers each followed by "|" and then "&" (an empty cell is a lone
    // "&"), and the section sign after the row.
    std::string Serialize() const;
    // Clears and reads that form; empty cells survive it. A badly shaped
    // result is logged as critical; what was read stays.
    void Unserialize(const std::string& text);
};
