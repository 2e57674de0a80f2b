// User and computer names of the machine, and version texts of files.
#pragma once

#include <string>

namespace USysInfo {

std::string UserName();
std::string ComputerName();

// The version texts of a file: one line per version key of the file's
// version block ("Key : value"). The program's executables and drivers on
// this system (ELF files) carry no such block, so the text is always empty
// and the file is not read.
std::string FileVersionText(const std::string& file);

} // namespace USysInfo
