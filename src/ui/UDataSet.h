// The data set: a table of texts that window code fills and that widgets
// follow while they draw (a widget's "datasetidx" names its slot; 0 is no
// slot).
#pragma once

#include <array>
#include <string>

namespace UDataSet {

constexpr int SlotCount = 2048;

// Slots 0 to 2047, empty when the program starts.
extern std::array<std::string, SlotCount> DataSet;

// Empties every slot (at the program's exit).
void Clear();

} // namespace UDataSet
