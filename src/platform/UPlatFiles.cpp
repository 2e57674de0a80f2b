#include "platform/UPlatFiles.h"

#include "platform/UPlatSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace UPlatFiles {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = (unsigned char)UpperAscii(a[i]), cb = (unsigned char)UpperAscii(b[i]);
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b; // stable order for names differing only in case
}

bool MatchFrom(const std::string& s, size_t si, const std::string& m, size_t mi) {
    while (mi < m.size()) {
        char mc = m[mi];
        if (mc == '*') {
            while (mi < m.size() && m[mi] == '*') ++mi;
            if (mi == m.size()) return true;
            for (size_t k = si; k <= s.size(); ++k)
                if (MatchFrom(s, k, m, mi)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (mc == '?') {
            ++si;
            ++mi;
            continue;
        }
        if (mc == '[') {
            size_t close = m.find(']', mi + 1);
            if (close != std::string::npos) {
                size_t p = mi + 1;
                bool negate = false;
                if (p < close && (m[p] == '!' || m[p] == '^')) {
                    negate = true;
                    ++p;
                }
                bool hit = false;
                char c = UpperAscii(s[si]);
                while (p < close) {
                    char lo = UpperAscii(m[p]);
                    if (p + 2 < close && m[p + 1] == '-') {
                        char hi = UpperAscii(m[p + 2]);
                        if ((unsigned char)c >= (unsigned char)lo && (unsigned char)c <= (unsigned char)hi) hit = true;
                        p += 3;
                    } else {
                        if (c == lo) hit = true;
                        ++p;
                    }
                }
                if (hit == negate) return false;
                ++si;
                mi = close + 1;
                continue;
            }
        }
        if (UpperAscii(mc) != UpperAscii(s[si])) return false;
        ++si;
        ++mi;
    }
    return si == s.size();
}

} // namespace

std::string NormalizePath(const std::string& path) {
    std::string r = path;
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

std::string ResolvePath(const std::string& path) {
    std::string p = NormalizePath(path);
    if (p.empty()) return p;
    std::error_code ec;
    if (fs::exists(fs::path(p), ec)) return p;
    // Walk the components, fixing the case of each one that exists otherwise.
    std::string result;
    size_t pos = 0;
    if (p[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool lost = false;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        std::string base = result.empty() ? std::string(".") : result;
        std::string candidate = result + comp;
        if (!comp.empty() && comp != "." && comp != ".." && !lost && !fs::exists(fs::path(candidate), ec)) {
            bool found = false;
            for (fs::directory_iterator it(fs::path(base), ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (EqualNoCase(name, comp)) {
                    candidate = result + name;
                    found = true;
                    break;
                }
            }
            if (!found) lost = true;
        }
        result = candidate;
        if (next < p.size()) result += '/';
        pos = next + 1;
    }
    return result;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(ResolvePath(path)), ec);
}

bool DirExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(ResolvePath(path)), ec);
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(ResolvePath(path)), ec);
}

std::vector<TDirEntry> ListDir(const std::string& folder) {
    std::vector<TDirEntry> out;
    std::error_code ec;
    const std::string resolved = ResolvePath(folder);
    const fs::path dir = resolved.empty() ? fs::path(".") : fs::path(resolved);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        TDirEntry e;
        e.Name = it->path().filename().string();
        std::error_code ec2;
        e.IsDir = it->is_directory(ec2);
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const TDirEntry& a, const TDirEntry& b) { return LessNoCase(a.Name, b.Name); });
    return out;
}

bool MatchMask(const std::string& name, const std::string& mask) {
    // "*.*" matches names without a point too, as on the systems the modules come from.
    if (mask == "*.*" || mask == "*") return true;
    return MatchFrom(name, 0, mask, 0);
}

bool ReadFile(const std::string& path, std::string& data) {
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool ReadFileHead(const std::string& path, size_t count, std::string& data) {
    data.clear();
    std::error_code ec;
    const std::string p = ResolvePath(path);
    if (!fs::is_regular_file(fs::path(p), ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    data.resize(count);
    in.read(data.data(), std::streamsize(count));
    data.resize(size_t(in.gcount()));
    return !in.bad();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string data;
    if (!ReadFile(path, data)) return false;
    lines = SplitLines(data);
    return true;
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(ResolvePath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    return !out.fail();
}

bool AppendFile(const std::string& path, const std::string& data) {
    std::ofstream out(ResolvePath(path), std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    return !out.fail();
}

bool DeleteFile(const std::string& path) {
    std::error_code ec;
    std::string p = ResolvePath(path);
    if (!fs::is_regular_file(fs::symlink_status(fs::path(p), ec)) && !fs::is_symlink(fs::symlink_status(fs::path(p), ec)))
        return false;
    return fs::remove(fs::path(p), ec) && !ec;
}

bool CreateDirs(const std::string& path) {
    std::error_code ec;
    std::string p = ResolvePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (fs::is_directory(fs::path(p), ec)) return true;
    fs::create_directories(fs::path(p), ec);
    return fs::is_directory(fs::path(p), ec);
}

bool RemoveDir(const std::string& path) {
    std::error_code ec;
    std::string p = ResolvePath(path);
    if (!fs::is_directory(fs::path(p), ec)) return false;
    return fs::remove(fs::path(p), ec) && !ec;
}

bool RemoveTree(const std::string& path) {
    std::error_code ec;
    std::string p = ResolvePath(path);
    fs::remove_all(fs::path(p), ec);
    return !ec;
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    std::error_code ec;
    auto opt = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(fs::path(ResolvePath(from)), fs::path(ResolvePath(to)), opt, ec) && !ec;
}

bool RenamePath(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(fs::path(ResolvePath(from)), fs::path(ResolvePath(to)), ec);
    return !ec;
}

bool MoveToTrash(const std::string& path) {
    std::error_code ec;
    fs::path src(ResolvePath(path));
    if (!fs::exists(src, ec)) return false;
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        return false;
    fs::path trash = fs::path(base) / "Trash";
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    std::string name = src.filename().string();
    std::string unique = name;
    for (int i = 2; fs::exists(trash / "files" / unique, ec) || fs::exists(trash / "info" / (unique + ".trashinfo"), ec); ++i)
        unique = name + "." + std::to_string(i);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    std::string info = "[Trash Info]\nPath=" + fs::absolute(src, ec).string() + "\nDeletionDate=" + stamp + "\n";
    {
        std::ofstream out(trash / "info" / (unique + ".trashinfo"), std::ios::binary);
        if (!out) return false;
        out << info;
    }
    fs::rename(src, trash / "files" / unique, ec);
    if (ec) {
        // Another file system: copy then delete.
        ec.clear();
        fs::copy(src, trash / "files" / unique, fs::copy_options::recursive, ec);
        if (ec) return false;
        fs::remove_all(src, ec);
    }
    return !ec;
}

int64_t FileSize(const std::string& path) {
    std::error_code ec;
    auto s = fs::file_size(fs::path(ResolvePath(path)), ec);
    return ec ? -1 : int64_t(s);
}

bool FileStamp(const std::string& path, int64_t& size, int64_t& modified) {
    struct stat st {};
    // A path as listed needs no look-up of its case: one call for it.
    if (::stat(NormalizePath(path).c_str(), &st) != 0 && ::stat(ResolvePath(path).c_str(), &st) != 0) {
        size = modified = -1;
        return false;
    }
    size = int64_t(st.st_size);
    modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    return true;
}

std::string CreateTempDir() {
    std::string pattern = UPlatSystem::TempFolder() + "/zul_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return "";
    return std::string(buffer.data());
}

} // namespace UPlatFiles
