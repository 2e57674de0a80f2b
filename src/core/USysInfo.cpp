#include "core/USysInfo.h"

#include "platform/UPlatSystem.h"

namespace USysInfo {

// Room for 1024 characters, as the system call allows.
std::string UserName() { return UPlatSystem::UserName().substr(0, 1024); }

// The computer name keeps at most 15 characters (room for 16 with the end mark).
std::string ComputerName() { return UPlatSystem::ComputerName().substr(0, 15); }

std::string FileVersionText(const std::string& file) {
    (void)file;
    return "";
}

} // namespace USysInfo
