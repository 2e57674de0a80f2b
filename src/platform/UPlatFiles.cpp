#include "platform/UPlatFiles.h"

#include "platform/UPlatBuffers.h"
#include "platform/UPlatSystem.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <type_traits>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

bool NotThere(int error) { return error == ENOENT || error == ENOTDIR; }

int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
}

// The names of a folder ("." and ".." left out); false when it cannot be read.
bool ReadFolderNames(const std::string& folder, std::vector<TDirEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        TDirEntry entry;
        entry.Name = name;
        if (e->d_type == DT_DIR) {
            entry.IsDir = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            entry.IsDir = ::stat((prefix + entry.Name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            struct stat own {};
            entry.IsLink = e->d_type == DT_LNK ||
                           (::lstat((prefix + entry.Name).c_str(), &own) == 0 && S_ISLNK(own.st_mode));
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return true;
}

// The names of the folders in which a name had to be looked up whatever its
// case, each kept with the folder's modification time: resolving many names
// of one folder reads its listing once.
class TFolderNameCache {
public:
    // The name of the entry of `folder` that equals `name` with case ignored;
    // empty when there is none.
    std::string Find(const std::string& folder, const std::string& name) {
        struct stat st {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
        const std::lock_guard<std::mutex> hold(FLock);
        TFolder& f = FFolders[folder];
        bool fresh = false;
        if (!f.Valid || f.Stamp != ModifiedNs(st)) {
            if (!Reload(folder, f, st)) return "";
            fresh = true;
        }
        std::string found = Search(f, name);
        // A folder changed within the resolution of its time stamp: look again.
        if (found.empty() && !fresh && Reload(folder, f, st)) found = Search(f, name);
        return found;
    }

private:
    struct TFolder {
        bool Valid = false;
        int64_t Stamp = 0;
        std::vector<TDirEntry> Names;
    };

    static bool Reload(const std::string& folder, TFolder& f, const struct stat& st) {
        f.Valid = ReadFolderNames(folder, f.Names);
        f.Stamp = ModifiedNs(st);
        return f.Valid;
    }

    static std::string Search(const TFolder& f, const std::string& name) {
        for (const auto& e : f.Names)
            if (EqualNoCase(e.Name, name)) return e.Name;
        return "";
    }

    std::mutex FLock;
    std::unordered_map<std::string, TFolder> FFolders;
};

TFolderNameCache& FolderNames() {
    static TFolderNameCache cache;
    return cache;
}

// The existing path matching a normalised path that does not exist as
// written, with case ignored per component; the path with its matched
// prefix fixed when nothing matches.
std::string ResolveMissing(const std::string& p) {
    // The longest folder part that exists as written stays as it is (most
    // often the whole folder of a missing file): only what follows is looked
    // up.
    struct stat st {};
    size_t slash = p.rfind('/');
    while (slash != std::string::npos && slash > 0 && ::stat(p.substr(0, slash).c_str(), &st) != 0)
        slash = p.rfind('/', slash - 1);
    const size_t kept = slash == std::string::npos ? 0 : slash + 1;
    std::string result = p.substr(0, kept);
    size_t pos = kept;
    bool lost = false;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        const std::string comp = p.substr(pos, next - pos);
        std::string candidate = result + comp;
        if (!comp.empty() && comp != "." && comp != ".." && !lost && ::stat(candidate.c_str(), &st) != 0) {
            const std::string name = FolderNames().Find(result, comp);
            if (name.empty())
                lost = true;
            else
                candidate = result + name;
        }
        result = candidate;
        if (next < p.size()) result += '/';
        pos = next + 1;
    }
    return result;
}

// stat() of the path, found whatever its case.
bool StatResolved(const std::string& path, struct stat& st) {
    const std::string p = NormalizePath(path);
    if (p.empty()) return false;
    if (::stat(p.c_str(), &st) == 0) return true;
    if (!NotThere(errno)) return false;
    const std::string resolved = ResolveMissing(p);
    return resolved != p && ::stat(resolved.c_str(), &st) == 0;
}

// Opens a file for reading, found whatever its case; -1 with errno set when
// it cannot be opened. Never blocks on a pipe: the caller tests the kind.
int OpenResolved(const std::string& path) {
    const std::string p = NormalizePath(path);
    if (p.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(p.c_str(), flags);
    if (fd >= 0 || !NotThere(errno)) return fd;
    const std::string resolved = ResolveMissing(p);
    if (resolved == p) {
        errno = ENOENT;
        return -1;
    }
    return ::open(resolved.c_str(), flags);
}

// Reads up to `count` bytes from the start of an open file into `data`.
bool ReadAll(int fd, size_t count, std::string& data) {
    UPlatBuffers::ReserveText(data, count);
    UPlatSystem::AdviseLargeBuffer(data.data(), count);
    data.resize(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, data.data() + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            data.clear();
            return false;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    data.resize(got);
    return true;
}

} // namespace

std::string RealPath(const std::string& path) {
    std::error_code error;
    const fs::path real = fs::canonical(ResolvePath(path), error);
    return error ? std::string() : real.generic_string();
}

std::string ResolvePath(const std::string& path) {
    const std::string p = NormalizePath(path);
    if (p.empty()) return p;
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) return p;
    return ResolveMissing(p);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return StatResolved(path, st) && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
    struct stat st {};
    return StatResolved(path, st) && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return StatResolved(path, st);
}

std::vector<TDirEntry> ListDir(const std::string& folder) {
    std::vector<TDirEntry> out;
    const std::string p = NormalizePath(folder);
    if (!ReadFolderNames(p, out) && !p.empty() && NotThere(errno)) {
        const std::string resolved = ResolveMissing(p);
        if (resolved != p) ReadFolderNames(resolved, out);
    }
    std::sort(out.begin(), out.end(), [](const TDirEntry& a, const TDirEntry& b) { return LessNoCase(a.Name, b.Name); });
    return out;
}

bool MatchMask(const std::string& name, const std::string& mask) {
    // "*.*" matches names without a point too, as on the systems the modules come from.
    if (mask == "*.*" || mask == "*") return true;
    return MatchFrom(name, 0, mask, 0);
}

TReadResult ReadWhole(const std::string& path, std::string& data) {
    data.clear();
    const int fd = OpenResolved(path);
    if (fd < 0) return NotThere(errno) ? TReadResult::Missing : TReadResult::Failed;
    struct stat st {};
    TReadResult result = TReadResult::Read;
    if (::fstat(fd, &st) != 0) {
        result = TReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = TReadResult::Missing;
    } else if (!ReadAll(fd, size_t(st.st_size), data)) {
        result = TReadResult::Failed;
    } else if (st.st_size == 0) {
        // Files that give no size (those of /proc) are read to their end.
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = TReadResult::Failed;
            if (n <= 0) break;
            data.append(chunk, size_t(n));
        }
    }
    ::close(fd);
    if (result != TReadResult::Read) data.clear();
    return result;
}

bool ReadFile(const std::string& path, std::string& data) {
    return ReadWhole(path, data) == TReadResult::Read;
}

bool ReadFileHead(const std::string& path, size_t count, std::string& data) {
    data.clear();
    const int fd = OpenResolved(path);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, count, data);
    ::close(fd);
    return ok;
}

bool FileHolds(const std::string& path, std::string_view text) {
    const int fd = OpenResolved(path);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file with a size is read up to it; one without (those of /proc) to
    // its end.
    const size_t limit = same && st.st_size > 0 ? size_t(st.st_size) : SIZE_MAX;
    if (same && limit != SIZE_MAX && limit != text.size()) same = false;
    if (same) {
        constexpr size_t Piece = size_t(1) << 18;
        const std::unique_ptr<char[]> buffer(new char[Piece]);
        size_t at = 0;
        while (at < limit) {
            const ssize_t n = ::read(fd, buffer.get(), std::min(Piece, limit - at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) same = false;
            if (n <= 0) break;
            if (size_t(n) > text.size() - at || std::memcmp(buffer.get(), text.data() + at, size_t(n)) != 0) {
                same = false;
                break;
            }
            at += size_t(n);
        }
        same = same && at == text.size();
    }
    ::close(fd);
    return same;
}

namespace {

// The bytes of a text looked at 64 at a time: bit i of `cr` (`lf`) is set
// when byte i of the block is a CR (an LF), and with Visible bit i of
// `visible` when it is no blank or control character (a byte above 32).
constexpr size_t EndBlock = 64;

template <bool Visible>
[[gnu::always_inline]] inline void ReadBlock(const char* p, uint64_t& cr, uint64_t& lf, uint64_t& visible) {
    cr = lf = visible = 0;
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i blanks = _mm_set1_epi8(0x20);
    for (size_t k = 0; k < EndBlock / 16; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        cr |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs)))) << (16 * k);
        lf |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs)))) << (16 * k);
        // The comparison is signed: the bytes from 128 on, negative there,
        // are taken by their top bit.
        if constexpr (Visible)
            visible |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, blanks)) | _mm_movemask_epi8(bytes)))
                       << (16 * k);
    }
#else
    for (size_t i = 0; i < EndBlock; ++i) {
        cr |= uint64_t(p[i] == '\r') << i;
        lf |= uint64_t(p[i] == '\n') << i;
        if constexpr (Visible) visible |= uint64_t(static_cast<unsigned char>(p[i]) > 0x20) << i;
    }
#endif
}

// The line ends of the blocks of a text, one block after the other from the
// first: Step(at, nextLF) calls block(offset, ends, pairs, visible) for the
// block read at `at`, where bit i of `ends` is set when byte i ends a line
// (a CR, an LF, or the CR of a CR LF), bit i of `pairs` when that end is a
// CR LF, and `visible` is as ReadBlock gives it; nextLF tells whether the
// byte after the block is an LF.
template <bool Visible> struct TBlockEnds {
    uint64_t Cr = 0, Lf = 0, Shown = 0;
    // The LF at the start of a block that ends a CR LF of the block before.
    uint64_t Carried = 0;

    template <typename TBlock>
    [[gnu::always_inline]] void Step(const char* bytes, size_t at, bool nextLF, TBlock& block) {
        ReadBlock<Visible>(bytes, Cr, Lf, Shown);
        const uint64_t pairs = Cr & ((Lf >> 1) | (uint64_t(nextLF) << 63));
        block(at, (Cr | Lf) & ~((pairs << 1) | Carried), pairs, Shown);
        Carried = pairs >> 63;
    }
    // The last block, shorter, read as if blanks followed it.
    template <typename TBlock> void Last(const char* base, size_t at, size_t size, TBlock& block) {
        char last[EndBlock];
        std::memset(last, ' ', EndBlock);
        std::memcpy(last, base + at, size - at);
        Step(last, at, false, block);
    }
};

// Calls block(offset, ends, pairs, visible) for each block of the text,
// from the first, as TBlockEnds gives them. The last block, when shorter,
// is read as if blanks followed it.
template <bool Visible, typename TBlock> void ForEachBlock(std::string_view text, TBlock block) {
    const char* const base = text.data();
    const size_t size = text.size();
    TBlockEnds<Visible> ends;
    size_t at = 0;
    for (; size - at >= EndBlock; at += EndBlock)
        ends.Step(base + at, at, at + EndBlock < size && base[at + EndBlock] == '\n', block);
    if (at < size) ends.Last(base, at, size, block);
}

// The number of lines of the text: one for each CR, LF or CR LF, and one
// for text after the last of them. A line ends at each LF and at each CR
// that no LF follows: sixteen bytes are looked at together, with the
// sixteen after each, and their ends counted in bytes up to 255 blocks at
// a time, then summed.
size_t CountLines(std::string_view text) {
    const char* const p = text.data();
    const size_t size = text.size();
    size_t ends = 0, at = 0;
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // Each block reads the byte after it too.
    while (size - at > 16) {
        const size_t blocks = std::min((size - at - 1) / 16, size_t(255));
        __m128i counts = zero;
        for (size_t k = 0; k < blocks; ++k, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1));
            const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(next, lfs), _mm_cmpeq_epi8(bytes, crs));
            // A byte that ends a line is all ones: subtracting it adds one.
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(bytes, lfs), loneCr));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        ends += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; at < size; ++at)
        if (p[at] == '\n' || (p[at] == '\r' && (at + 1 == size || p[at + 1] != '\n'))) ++ends;
    if (size > 0 && p[size - 1] != '\r' && p[size - 1] != '\n') ++ends;
    return ends;
}

// The lines of a text from the line ends of its blocks, one block after the
// other: Block calls take(start, length, first) for each line the block
// ends, End for the text after the last end. With Visible, `first` is
// VisibleStart of the line (else 0).
template <bool Visible> struct TLineEnds {
    const char* Base;
    size_t Start = 0;
    // The visible bytes of the block before.
    uint64_t Before = 0;

    template <typename Take>
    [[gnu::always_inline]] void Block(size_t at, uint64_t ends, uint64_t pairs, uint64_t visible,
                                      Take& take) {
        for (; ends != 0; ends &= ends - 1) {
            const unsigned bit = unsigned(std::countr_zero(ends));
            const size_t end = at + bit;
            const size_t length = end - Start;
            size_t first = 0;
            if constexpr (Visible) {
                // The first visible byte from the line's start on, in this
                // block or the one before (else looked for bytewise); the
                // line holds none when it comes at or after the line's end.
                size_t found = end;
                if (Start >= at) {
                    const uint64_t after = visible & (~uint64_t(0) << (Start - at));
                    if (after != 0) found = at + size_t(std::countr_zero(after));
                } else if (at - Start <= EndBlock) {
                    const uint64_t after = Before & (~uint64_t(0) << (Start + EndBlock - at));
                    if (after != 0)
                        found = at - EndBlock + size_t(std::countr_zero(after));
                    else if (visible != 0)
                        found = at + size_t(std::countr_zero(visible));
                } else {
                    found = Start + VisibleStart(Base + Start, length);
                }
                first = found < end ? found - Start : length;
            }
            take(Base + Start, length, first);
            Start = end + 1 + size_t((pairs >> bit) & 1);
        }
        Before = visible;
    }
    template <typename Take> void End(size_t size, Take& take) {
        if (Start < size)
            take(Base + Start, size - Start, Visible ? VisibleStart(Base + Start, size - Start) : 0);
    }
};

// Calls take(start, length, first) for each line of the text: lines end at
// CR LF, CR or LF, and text after the last end is a line too. With Visible,
// `first` is VisibleStart of the line (else 0).
template <bool Visible, typename Take> void ForEachLine(std::string_view text, Take take) {
    TLineEnds<Visible> lines{text.data()};
    ForEachBlock<Visible>(text, [&](size_t at, uint64_t ends, uint64_t pairs, uint64_t visible) {
        lines.Block(at, ends, pairs, visible, take);
    });
    lines.End(text.size(), take);
}

// The lines of the text, counted first: a list of a million lines that
// grows moves them all several times. Each line is shown to the hook with
// its index (and with Visible its VisibleStart) before it is copied (or
// viewed, for a list of views).
template <bool Visible, typename TLine, typename THook>
std::vector<TLine> SplitCounted(std::string_view text, THook&& hook) {
    const size_t count = CountLines(text);
    std::vector<TLine> lines;
    if constexpr (std::is_same_v<TLine, std::string_view>)
        UPlatBuffers::ReserveLines(lines, count);
    else
        lines.reserve(count);
    UPlatSystem::AdviseLargeBuffer(lines.data(), count * sizeof(TLine));
    ForEachLine<Visible>(text, [&](const char* start, size_t length, size_t first) {
        hook(start, length, first, lines.size());
        lines.emplace_back(start, length);
    });
    return lines;
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    return SplitCounted<false, std::string>(text, [](const char*, size_t, size_t, size_t) {});
}

size_t VisibleStart(const char* text, size_t size) {
    size_t first = 0;
    // Saved lines are indented with blanks: eight bytes are looked at
    // together, up to the first that is no blank; the bytewise test then
    // takes any control characters.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t blanks = 0x2020202020202020ull;
        while (size - first >= 8) {
            uint64_t word;
            std::memcpy(&word, text + first, 8);
            if (word != blanks) {
                first += size_t(std::countr_zero(word ^ blanks)) / 8;
                break;
            }
            first += 8;
        }
    }
    while (first < size && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    return first;
}

namespace {

// SplitLines with the marked lines, into a list of strings or of views.
template <typename TLine> std::vector<TLine> SplitMarked(std::string_view text, char mark, std::vector<uint32_t>& marked) {
    marked.clear();
    const unsigned char wanted = static_cast<unsigned char>(mark);
    return SplitCounted<true, TLine>(text, [&](const char* start, size_t length, size_t first, size_t index) {
        if (first < length && static_cast<unsigned char>(start[first]) == wanted) marked.push_back(uint32_t(index));
    });
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text, char mark, std::vector<uint32_t>& marked) {
    return SplitMarked<std::string>(text, mark, marked);
}

std::vector<std::string_view> SplitLineViews(std::string_view text, char mark, std::vector<uint32_t>& marked) {
    return SplitMarked<std::string_view>(text, mark, marked);
}

struct TLineViewSplitter::TState {
    const char* Base;
    unsigned char Mark;
    // Where the next block starts.
    size_t At = 0;
    TBlockEnds<true> Blocks;
    TLineEnds<true> LineEnds;

    template <typename Take> auto BlockTaker(Take& take) {
        return [this, &take](size_t at, uint64_t ends, uint64_t pairs, uint64_t visible) {
            LineEnds.Block(at, ends, pairs, visible, take);
        };
    }
};

TLineViewSplitter::TLineViewSplitter(const char* text, char mark, size_t lines)
    : FState(new TState{text, static_cast<unsigned char>(mark), 0, {}, {text}}) {
    UPlatBuffers::ReserveLines(Lines, lines);
    UPlatSystem::AdviseLargeBuffer(Lines.data(), lines * sizeof(std::string_view));
}

TLineViewSplitter::~TLineViewSplitter() = default;

namespace {

// The line taken as SplitLineViews takes it, with its mark.
struct TViewTaker {
    std::vector<std::string_view>& Lines;
    std::vector<uint32_t>& Marked;
    const unsigned char Mark;
    [[gnu::always_inline]] void operator()(const char* start, size_t length, size_t first) {
        if (first < length && static_cast<unsigned char>(start[first]) == Mark)
            Marked.push_back(uint32_t(Lines.size()));
        Lines.emplace_back(start, length);
    }
};

} // namespace

void TLineViewSplitter::Feed(size_t available) {
    TState& state = *FState;
    TViewTaker take{Lines, Marked, state.Mark};
    auto block = state.BlockTaker(take);
    // A block is read once the byte after it is in place too: a CR at its
    // end may begin a CR LF.
    for (; available > EndBlock && state.At < available - EndBlock; state.At += EndBlock)
        state.Blocks.Step(state.Base + state.At, state.At, state.Base[state.At + EndBlock] == '\n', block);
}

void TLineViewSplitter::Finish(size_t size) {
    TState& state = *FState;
    TViewTaker take{Lines, Marked, state.Mark};
    auto block = state.BlockTaker(take);
    const char* const base = state.Base;
    size_t& at = state.At;
    for (; size - at >= EndBlock; at += EndBlock)
        state.Blocks.Step(base + at, at, at + EndBlock < size && base[at + EndBlock] == '\n', block);
    if (at < size) {
        state.Blocks.Last(base, at, size, block);
        at = size;
    }
    state.LineEnds.End(size, take);
}

void SplitLinesInto(std::string_view text, std::vector<std::string>& lines, std::vector<std::string>& spare) {
    size_t count = 0;
    ForEachLine<false>(text, [&](const char* start, size_t length, size_t) {
        if (count == lines.size()) {
            if (spare.empty()) {
                lines.emplace_back();
            } else {
                lines.push_back(std::move(spare.back()));
                spare.pop_back();
            }
        }
        lines[count++].assign(start, length);
    });
    while (lines.size() > count) {
        spare.push_back(std::move(lines.back()));
        lines.pop_back();
    }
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

bool WriteFile(const std::string& path, const std::vector<std::string_view>& pieces) {
    std::ofstream out(ResolvePath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string_view piece : pieces) out.write(piece.data(), std::streamsize(piece.size()));
    out.close();
    return !out.fail();
}

namespace {

// The whole text written to the open file.
bool WriteAll(int fd, std::string_view data) {
    for (size_t at = 0; at < data.size();) {
        const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += size_t(n);
    }
    return true;
}

} // namespace

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU form hands back its own text or the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : "error " + std::to_string(error);
}

namespace {

bool SyncedFailure(std::string* reason, int error) {
    if (reason) *reason = ErrorText(error);
    return false;
}

} // namespace

bool WriteFileSynced(const std::string& path, const std::vector<std::string_view>& pieces, std::string* reason) {
    if (SyncedWriteFault)
        if (const int fault = SyncedWriteFault(path)) return SyncedFailure(reason, fault);
    const int fd = ::open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return SyncedFailure(reason, errno);
    for (const std::string_view piece : pieces)
        if (!WriteAll(fd, piece)) {
            // A write that took nothing without an error: the disk is full.
            const int error = errno != 0 ? errno : ENOSPC;
            ::close(fd);
            return SyncedFailure(reason, error);
        }
    if (::fdatasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return SyncedFailure(reason, error);
    }
    if (::close(fd) != 0) return SyncedFailure(reason, errno);
    return true;
}

bool CopyFileSynced(const std::string& from, const std::string& to, std::string* reason) {
    std::string data;
    errno = 0;
    if (!ReadFile(from, data)) return SyncedFailure(reason, errno != 0 ? errno : EIO);
    const std::vector<std::string_view> pieces{data};
    if (WriteFileSynced(to, pieces, reason) && FileSize(to) == int64_t(data.size())) return true;
    if (reason && reason->empty()) *reason = ErrorText(EIO);
    DeleteFile(to);
    return false;
}

bool LinkFile(const std::string& from, const std::string& to, std::string* reason) {
    if (SyncedWriteFault)
        if (const int fault = SyncedWriteFault(to)) return SyncedFailure(reason, fault);
    if (::link(ResolvePath(from).c_str(), ResolvePath(to).c_str()) != 0) return SyncedFailure(reason, errno);
    return true;
}

bool SyncPath(const std::string& path, std::string* reason) {
    if (SyncedWriteFault)
        if (const int fault = SyncedWriteFault(path)) return SyncedFailure(reason, fault);
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SyncedFailure(reason, errno);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced || SyncedFailure(reason, error);
}

bool IsImmutable(const std::string& path) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return read && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

bool IsLink(const std::string& path) {
    std::string p = NormalizePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat st {};
    return !p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TFileLock::TFileLock(const std::string& path) {
    FFile = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (FFile < 0) {
        FReason = ErrorText(errno);
        return;
    }
    while (!(FHeld = ::flock(FFile, LOCK_EX | LOCK_NB) == 0) && errno == EINTR) {
    }
    if (!FHeld) FReason = errno == EWOULDBLOCK ? "held by another process" : ErrorText(errno);
}

TFileLock::~TFileLock() {
    // Closing the file lets the lock go.
    if (FFile >= 0) ::close(FFile);
}

bool AppendFile(const std::string& path, const std::string& data) {
    // Opened, written and closed without a stream around it: the logger
    // appends every line as it comes (its default batch is one line), and a
    // stream's set-up costs as much again as the append.
    const int fd = ::open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data);
    return ::close(fd) == 0 && written;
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

bool RenamePath(const std::string& from, const std::string& to, std::string* reason) {
    std::error_code ec;
    fs::rename(fs::path(ResolvePath(from)), fs::path(ResolvePath(to)), ec);
    if (ec && reason) *reason = ec.message();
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
    struct stat st {};
    return StatResolved(path, st) && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
}

bool FileStamp(const std::string& path, int64_t& size, int64_t& modified) {
    struct stat st {};
    if (!StatResolved(path, st)) {
        size = modified = -1;
        return false;
    }
    size = int64_t(st.st_size);
    modified = ModifiedNs(st);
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
