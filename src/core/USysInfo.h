// User and computer names of the machine.
#pragma once

#include <string>

namespace USysInfo {

std::string UserName();
std::string ComputerName();

} // namespace USysInfo
