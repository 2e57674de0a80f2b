// The settings globals: every option of the ".opt" files is one global value
// with its built-in default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace USettings {

// System and program settings.
extern bool FullDebug;

// Indexed tables filled by key index.
constexpr int32_t AIAffinityRows = 64;
constexpr int32_t AIAffinityColumns = 201;
extern int32_t AIAffinity[AIAffinityRows][AIAffinityColumns]; // -1: no affinity given
extern std::vector<int32_t> SpecOrder;                         // special-order table

} // namespace USettings
