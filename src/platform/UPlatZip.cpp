#include "platform/UPlatZip.h"

#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <strings.h>
#include <zip.h>

namespace UPlatZip {

namespace {

// The deflate level of added members (1 fastest .. 9 smallest).
constexpr zip_uint32_t FastDeflateLevel = 2;

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ErrorText(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

// The last component of a member's name: members are unpacked without their
// folders, so no name can reach outside the target folder.
std::string FlatName(const std::string& name) {
    const size_t sep = name.find_last_of("/\\");
    std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
    if (base == "." || base == "..") base.clear();
    return base;
}

// The whole data of one member; false when it cannot be opened or read (a
// wrong password or a damaged member fails here, at the latest on the
// checksum at its end).
bool ReadMember(zip_t* archive, zip_uint64_t index, const char* password, std::string& data,
                std::string& error) {
    data.clear();
    zip_file_t* member = zip_fopen_index_encrypted(archive, index, 0, password);
    if (!member) {
        error = ErrorText(archive);
        return false;
    }
    // Read straight into the text, sized by the member's recorded size
    // (grown when the data runs past it).
    zip_stat_t stat;
    zip_stat_init(&stat);
    size_t room = 65536;
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size < (1ull << 32))
        room = size_t(stat.size) + 1;
    bool ok = true;
    size_t used = 0;
    data.reserve(room);
    UPlatSystem::AdviseLargeBuffer(data.data(), room);
    data.resize(room);
    for (;;) {
        if (used == data.size()) data.resize(data.size() * 2);
        const zip_int64_t got = zip_fread(member, data.data() + used, data.size() - used);
        if (got < 0) {
            error = zip_error_strerror(zip_file_get_error(member));
            ok = false;
            break;
        }
        if (got == 0) break;
        used += size_t(got);
    }
    data.resize(ok ? used : 0);
    const int closed = zip_fclose(member);
    if (ok && closed != 0) {
        error = ErrorText(closed);
        ok = false;
    }
    return ok;
}

} // namespace

bool AddFile(const std::string& archive, const std::string& file, const std::string& memberName,
             const std::string& password, std::string& error) {
    error.clear();
    if (!UPlatFiles::FileExists(file)) {
        error = "file not found";
        return false;
    }
    int code = 0;
    zip_t* zip = zip_open(UPlatFiles::ResolvePath(archive).c_str(), ZIP_CREATE, &code);
    if (!zip) {
        error = ErrorText(code);
        return false;
    }
    zip_source_t* source = zip_source_file(zip, UPlatFiles::ResolvePath(file).c_str(), 0, -1);
    if (!source) {
        error = ErrorText(zip);
        zip_discard(zip);
        return false;
    }
    const zip_int64_t index = zip_file_add(zip, memberName.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
        error = ErrorText(zip);
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    // Game texts are large and very repetitive: a fast deflate level packs
    // them nearly as well as the default one in less than half the time.
    if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, FastDeflateLevel) != 0) {
        error = ErrorText(zip);
        zip_discard(zip);
        return false;
    }
    if (!password.empty() &&
        zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) {
        error = ErrorText(zip);
        zip_discard(zip);
        return false;
    }
    // libzip writes a new archive beside the old one and renames it only when
    // everything went well.
    if (zip_close(zip) != 0) {
        error = ErrorText(zip);
        zip_discard(zip);
        return false;
    }
    return true;
}

int ExtractFiles(const std::string& archive, const std::string& password, const std::string& folder,
                 std::string& error) {
    std::vector<std::pair<std::string, std::string>> files;
    if (ReadFiles(archive, password, "*", files, error) < 0) return -1;
    int written = 0;
    for (const auto& [name, data] : files) {
        const std::string target = folder + "/" + name;
        if (UPlatFiles::PathExists(target)) continue;
        if (UPlatFiles::WriteFile(target, data))
            ++written;
        else
            UPlatFiles::DeleteFile(target);
    }
    return written;
}

int ReadFiles(const std::string& archive, const std::string& password, const std::string& mask,
              std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
    error.clear();
    files.clear();
    int code = 0;
    zip_t* zip = zip_open(UPlatFiles::ResolvePath(archive).c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        error = ErrorText(code);
        return -1;
    }
    const char* pass = password.empty() ? nullptr : password.c_str();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) continue;
        const std::string name = raw;
        if (name.empty() || name.back() == '/' || name.back() == '\\') continue; // a folder entry
        const std::string base = FlatName(name);
        if (base.empty() || !UPlatFiles::MatchMask(base, mask)) continue;
        // A file of that name would already be there.
        bool taken = false;
        for (const auto& file : files) taken = taken || ::strcasecmp(file.first.c_str(), base.c_str()) == 0;
        if (taken) continue;
        std::string data;
        if (ReadMember(zip, zip_uint64_t(i), pass, data, error)) files.emplace_back(base, std::move(data));
    }
    zip_discard(zip);
    return int(files.size());
}

} // namespace UPlatZip
