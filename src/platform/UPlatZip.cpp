#include "platform/UPlatZip.h"

#include "platform/UPlatBuffers.h"
#include "platform/UPlatCrc.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <strings.h>
#include <system_error>
#include <thread>
#include <zip.h>
#include <zlib.h>

namespace UPlatZip {

namespace {

// The deflate level of added members (1 fastest .. 9 smallest).
constexpr zip_uint32_t FastDeflateLevel = 2;
// The general-purpose flag bits that tell the deflate level of a member:
// "fast", as libzip marks the members it packs at FastDeflateLevel.
constexpr zip_uint16_t DeflateSpeedMask = 0x0006, DeflateFastFlag = 0x0004;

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

// The size of the packed data handed to zlib at a time when a member is
// unpacked here.
constexpr size_t InflateInputSize = size_t(128) << 10;
// The unpacked bytes at most between two reports of how far a member is.
constexpr size_t UnpackedPieceSize = size_t(256) << 10;
// The bytes before the data of a member under the traditional encryption.
constexpr size_t PkwareHeaderSize = 12;

// The keys of the traditional zip encryption, decrypting a member's data
// here: libzip decrypts them a byte at a time through calls of zlib's crc32,
// several times slower.
class TPkwareKeys {
public:
    explicit TPkwareKeys(const char* password) {
        for (const char* at = password; *at; ++at) Update(FKeys, uint8_t(*at), FTable);
    }

    void Decrypt(Bytef* data, size_t length) {
        // The keys in locals: the stores to the data could alias the members.
        uint32_t keys[3] = {FKeys[0], FKeys[1], FKeys[2]};
        const z_crc_t* const table = FTable;
        for (size_t i = 0; i < length; ++i) {
            const uint32_t mix = (keys[2] | 2) & 0xFFFF;
            const uint8_t plain = uint8_t(data[i] ^ uint8_t((mix * (mix ^ 1)) >> 8));
            data[i] = plain;
            Update(keys, plain, table);
        }
        std::copy(keys, keys + 3, FKeys);
    }

private:
    static void Update(uint32_t (&keys)[3], uint8_t byte, const z_crc_t* table) {
        keys[0] = table[(keys[0] ^ byte) & 0xFF] ^ (keys[0] >> 8);
        keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
        keys[2] = table[(keys[2] ^ (keys[1] >> 24)) & 0xFF] ^ (keys[2] >> 8);
    }

    const z_crc_t* FTable = get_crc_table();
    uint32_t FKeys[3] = {305419896u, 591751049u, 878082192u};
};

// Closes what TryInflateMember opened, however it returns.
struct TInflateState {
    zip_file_t* Member = nullptr;
    z_stream Stream{};
    bool Inflating = false;
    ~TInflateState() {
        if (Inflating) inflateEnd(&Stream);
        if (Member) zip_fclose(Member);
    }
};

// The most bytes a member's packed data can unpack to: deflate gives at
// most 1032 bytes for each packed one, and the packed data lie within the
// archive's bytes. A recorded size beyond it comes from a damaged or forged
// archive and is not worth setting memory aside for.
zip_uint64_t MostUnpackedSize(const zip_stat_t& stat, zip_uint64_t archiveBytes) {
    constexpr zip_uint64_t DeflateMostRatio = 1032;
    if (!(stat.valid & ZIP_STAT_COMP_SIZE)) return 0;
    return std::min<zip_uint64_t>({stat.comp_size, archiveBytes, zip_uint64_t(1) << 40}) * DeflateMostRatio;
}

// The whole data of a deflated member, unpacked here rather than by libzip:
// libzip reads the packed data, they are decrypted here (when the member is
// encrypted and libzip accepts the password), zlib unpacks them straight
// into `data` and UPlatCrc takes their checksum. libzip would decrypt them
// the same way, unpack them with the same raw zlib stream and check the same
// recorded checksum, so where this returns true its own reading gives the
// same bytes. It returns true only for data that unpack in full, to exactly
// the recorded size and checksum, with nothing after the end of the packed
// stream; on false (another method, a wrong password, damaged or short data,
// a size other than recorded) `data` is left empty and the caller reads the
// member through libzip, for its own answer and error text.
// With `unpacked`, the data are unpacked a piece at a time, and it is told
// how far they are after each piece, and when they are dropped.
bool TryInflateMember(zip_t* archive, zip_uint64_t index, const char* password, const zip_stat_t& stat,
                      zip_uint64_t archiveBytes, std::string& data, const TUnpacked* unpacked) {
    constexpr zip_uint64_t needed =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & needed) != needed || stat.comp_method != ZIP_CM_DEFLATE || stat.size >= (1ull << 32) ||
        stat.size > MostUnpackedSize(stat, archiveBytes))
        return false;
    TInflateState state;
    std::unique_ptr<TPkwareKeys> keys;
    if (stat.encryption_method == ZIP_EM_TRAD_PKWARE) {
        if (!password) return false;
        // libzip checks the password when it opens the member decrypting: the
        // check is its own, the data are then read as stored.
        zip_file_t* checked = zip_fopen_index_encrypted(archive, index, ZIP_FL_COMPRESSED, password);
        if (!checked) return false;
        if (zip_fclose(checked) != 0) return false;
        keys = std::make_unique<TPkwareKeys>(password);
        state.Member = zip_fopen_index_encrypted(archive, index, ZIP_FL_ENCRYPTED, nullptr);
    } else if (stat.encryption_method == ZIP_EM_NONE)
        state.Member = zip_fopen_index_encrypted(archive, index, ZIP_FL_COMPRESSED, password);
    if (!state.Member || inflateInit2(&state.Stream, -MAX_WBITS) != Z_OK) return false;
    state.Inflating = true;
    // One byte of room past the recorded size, so that longer data show.
    const size_t room = size_t(stat.size) + 1;
    UPlatBuffers::ReserveText(data, room);
    UPlatSystem::AdviseLargeBuffer(data.data(), room);
    data.resize(room);
    z_stream& stream = state.Stream;
    Bytef* const start = reinterpret_cast<Bytef*>(data.data());
    Bytef* const end = start + room;
    stream.next_out = start;
    stream.avail_out = uInt(room);
    const std::unique_ptr<Bytef[]> input(new Bytef[InflateInputSize]);
    size_t header = keys ? PkwareHeaderSize : 0;
    uint32_t crc = 0;
    bool ended = false, ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(state.Member, input.get(), InflateInputSize);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        size_t skip = 0;
        if (keys) {
            keys->Decrypt(input.get(), size_t(got));
            skip = std::min(header, size_t(got));
            header -= skip;
        }
        stream.next_in = input.get() + skip;
        stream.avail_in = uInt(size_t(got) - skip);
        while (stream.avail_in > 0 && !ended) {
            Bytef* const from = stream.next_out;
            if (unpacked) stream.avail_out = uInt(std::min(size_t(end - from), UnpackedPieceSize));
            const int result = inflate(&stream, Z_NO_FLUSH);
            crc = UPlatCrc::Crc32(crc, from, size_t(stream.next_out - from));
            // The byte of room past the recorded size is never told.
            if (unpacked && stream.next_out > from)
                (*unpacked)(data.data(), std::min(size_t(stream.next_out - start), size_t(stat.size)),
                            size_t(stat.size));
            if (result == Z_STREAM_END)
                ended = true;
            else if (result != Z_OK) {
                ok = false;
                break;
            }
        }
        // Packed data after the end of the stream are left to libzip.
        if (!ok || stream.avail_in > 0) {
            ok = false;
            break;
        }
    }
    ok = ok && ended && header == 0 && stream.total_out == stat.size && crc == stat.crc;
    const int closed = zip_fclose(state.Member);
    state.Member = nullptr;
    if (!ok || closed != 0) {
        if (unpacked) (*unpacked)(nullptr, 0, 0);
        data.clear();
        return false;
    }
    data.resize(size_t(stat.size));
    return true;
}

// The whole data of one member; false when it cannot be opened or read (a
// wrong password or a damaged member fails here, at the latest on the
// checksum at its end).
bool ReadMember(zip_t* archive, zip_uint64_t index, const char* password, zip_uint64_t archiveBytes,
                std::string& data, std::string& error, const TUnpacked* unpacked) {
    data.clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool stated = zip_stat_index(archive, index, 0, &stat) == 0;
    if (stated && TryInflateMember(archive, index, password, stat, archiveBytes, data, unpacked)) return true;
    // libzip keeps the sources it layered for a member it then fails to
    // open (an unknown method, a missing password): such a member is
    // refused here without being opened.
    if (stated && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
        (!password || !zip_encryption_method_supported(stat.encryption_method, 0))) {
        error = ErrorText(password ? ZIP_ER_ENCRNOTSUPP : ZIP_ER_NOPASSWD);
        return false;
    }
    if (stated && (stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
        error = ErrorText(ZIP_ER_COMPNOTSUPP);
        return false;
    }
    zip_file_t* member = zip_fopen_index_encrypted(archive, index, 0, password);
    if (!member) {
        error = ErrorText(archive);
        return false;
    }
    // Read straight into the text, sized by the member's recorded size
    // (grown when the data runs past it).
    // A recorded size that the packed data cannot give sizes nothing.
    size_t room = 65536;
    if (stated && (stat.valid & ZIP_STAT_SIZE) && stat.size < (1ull << 32) && stat.size <= MostUnpackedSize(stat, archiveBytes))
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

// ---- Texts packed in pieces ---------------------------------------------------
//
// A text is packed as one raw deflate stream made of pieces of PackPieceSize
// bytes, each packed on its own so that several threads share the work. Each
// piece starts from the 32 KB before it as its dictionary (what an unpacker
// holds at that point) and ends with a sync flush, on a byte boundary; the
// last one ends the stream. Joined in order the pieces are one valid stream,
// the same whatever the number of threads.
constexpr size_t PackPieceSize = size_t(1) << 20;
constexpr int PackWindowBits = 15;
// A smaller hash table than libzip's own deflate (memory level 9): faster on
// long game texts, which it packs as small.
constexpr int PackMemLevel = 7;
// The threads that pack one text, the calling one included.
constexpr unsigned MaxPackThreads = 4;
// Room for the packed data of one call to deflate.
constexpr size_t PackOutputSize = size_t(128) << 10;

struct TPackedText {
    std::vector<std::string> Pieces;
    uint64_t Size = 0, PackedSize = 0;
    uint32_t Crc = 0;
};

// One thread's deflate stream, reset for each piece it packs.
class TPieceDeflater {
public:
    TPieceDeflater() : FOutput(new unsigned char[PackOutputSize]) {
        FReady = deflateInit2(&FStream, int(FastDeflateLevel), Z_DEFLATED, -PackWindowBits, PackMemLevel,
                              Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TPieceDeflater() {
        if (FReady) deflateEnd(&FStream);
    }
    TPieceDeflater(const TPieceDeflater&) = delete;
    TPieceDeflater& operator=(const TPieceDeflater&) = delete;

    // The piece of the text that starts at `from`, packed into `out`, and
    // the checksum of its bytes.
    bool Pack(std::string_view text, size_t from, std::string& out, uint32_t& crc) {
        if (!FReady || deflateReset(&FStream) != Z_OK) return false;
        const auto* data = reinterpret_cast<const Bytef*>(text.data());
        const size_t to = std::min(text.size(), from + PackPieceSize);
        const size_t window = std::min(from, size_t(1) << PackWindowBits);
        if (window > 0 && deflateSetDictionary(&FStream, data + from - window, uInt(window)) != Z_OK) return false;
        const bool last = to == text.size();
        FStream.next_in = const_cast<Bytef*>(data + from);
        FStream.avail_in = uInt(to - from);
        out.clear();
        // Until the stream is ended, or the flush left room to spare (then
        // every byte of the piece is out).
        for (;;) {
            FStream.next_out = FOutput.get();
            FStream.avail_out = uInt(PackOutputSize);
            const int result = deflate(&FStream, last ? Z_FINISH : Z_SYNC_FLUSH);
            if (result == Z_STREAM_ERROR) return false;
            out.append(reinterpret_cast<const char*>(FOutput.get()), PackOutputSize - FStream.avail_out);
            if (last ? result == Z_STREAM_END : FStream.avail_out > 0) break;
        }
        crc = UPlatCrc::Crc32(0, data + from, to - from);
        return true;
    }

private:
    z_stream FStream{};
    bool FReady = false;
    std::unique_ptr<unsigned char[]> FOutput;
};

// The text packed; false when a piece could not be packed or `meanwhile`,
// which runs on the calling thread while the others start on the pieces,
// returned false.
bool PackText(std::string_view text, TPackedText& packed, const std::function<bool()>& meanwhile) {
    const size_t count = std::max<size_t>(1, (text.size() + PackPieceSize - 1) / PackPieceSize);
    packed.Pieces.assign(count, std::string());
    std::vector<uint32_t> crcs(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        try {
            TPieceDeflater deflater;
            for (size_t i = next++; i < count && !failed; i = next++)
                if (!deflater.Pack(text, i * PackPieceSize, packed.Pieces[i], crcs[i])) failed = true;
        } catch (...) {
            failed = true;
        }
    };
    const size_t threads =
        std::min<size_t>({count, size_t(std::max(1u, std::thread::hardware_concurrency())), MaxPackThreads});
    std::vector<std::thread> helpers;
    try {
        for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers: the threads that started share the pieces.
    }
    try {
        if (!meanwhile()) failed = true;
    } catch (...) {
        failed = true;
        for (std::thread& helper : helpers) helper.join();
        throw;
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failed) return false;
    packed.Size = text.size();
    packed.Crc = crcs[0];
    packed.PackedSize = packed.Pieces[0].size();
    for (size_t i = 1; i < count; ++i) {
        const size_t length = std::min(text.size(), (i + 1) * PackPieceSize) - i * PackPieceSize;
        packed.Crc = uint32_t(crc32_combine(packed.Crc, crcs[i], z_off_t(length)));
        packed.PackedSize += packed.Pieces[i].size();
    }
    return true;
}

// A libzip source of already packed data: libzip stores them as they are
// (encrypting them when asked), with the sizes, checksum, time and
// permissions given here.
struct TPackedSource {
    const TPackedText& Packed;
    time_t ModTime;
    uint32_t Mode;
    size_t Piece = 0, Offset = 0;
    zip_error_t Error;
};

zip_int64_t PackedSourceCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    TPackedSource& source = *static_cast<TPackedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source.Piece = source.Offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* out = static_cast<char*>(data);
        zip_uint64_t done = 0;
        while (done < length && source.Piece < source.Packed.Pieces.size()) {
            const std::string& piece = source.Packed.Pieces[source.Piece];
            const size_t take = size_t(std::min<zip_uint64_t>(length - done, piece.size() - source.Offset));
            std::memcpy(out + done, piece.data() + source.Offset, take);
            done += take;
            source.Offset += take;
            if (source.Offset == piece.size()) {
                ++source.Piece;
                source.Offset = 0;
            }
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                      ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = source.Packed.Size;
        stat->comp_size = source.Packed.PackedSize;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->crc = source.Packed.Crc;
        stat->mtime = source.ModTime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // What libzip records for a file of ours that it packs itself.
        auto* attributes = static_cast<zip_file_attributes_t*>(data);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                             ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->host_system = ZIP_OPSYS_UNIX;
        attributes->external_file_attributes = (source.Mode & 0xFFFFu) << 16;
        attributes->general_purpose_bit_flags = DeflateFastFlag;
        attributes->general_purpose_bit_mask = DeflateSpeedMask;
        return 0;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.Error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                              zip_source_cmd_t(-1));
    default:
        zip_error_set(&source.Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Adds the source that `makeSource` makes for the open archive as
// `memberName` (see AddFile); `packAt` is the deflate level to pack it at,
// or 0 for data the source gives packed.
template <class TMakeSource>
bool AddSource(const std::string& archive, const std::string& memberName, TMakeSource&& makeSource,
               zip_uint32_t packAt, const std::string& password, std::string& error) {
    int code = 0;
    zip_t* zip = zip_open(UPlatFiles::ResolvePath(archive).c_str(), ZIP_CREATE, &code);
    if (!zip) {
        error = ErrorText(code);
        return false;
    }
    zip_source_t* source = makeSource(zip);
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
    if (packAt != 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, packAt) != 0) {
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

} // namespace

bool AddFile(const std::string& archive, const std::string& file, const std::string& memberName,
             const std::string& password, std::string& error) {
    error.clear();
    if (!UPlatFiles::FileExists(file)) {
        error = "file not found";
        return false;
    }
    const std::string path = UPlatFiles::ResolvePath(file);
    return AddSource(
        archive, memberName, [&](zip_t* zip) { return zip_source_file(zip, path.c_str(), 0, -1); },
        FastDeflateLevel, password, error);
}

bool WriteAndAddText(const std::string& archive, const std::string& file, std::string_view text,
                     const std::string& memberName, const std::string& password,
                     const std::function<bool()>& writeFile, std::string& error) {
    error.clear();
    // An empty file is stored, not packed.
    if (text.empty()) {
        if (!writeFile()) {
            error = "file not written";
            return false;
        }
        return AddFile(archive, file, memberName, password, error);
    }
    bool written = false;
    TPackedText packed;
    const bool wasPacked = PackText(text, packed, [&] { return written = writeFile(); });
    if (!written) {
        error = "file not written";
        return false;
    }
    // Should a piece fail to pack, libzip packs the file itself.
    if (!wasPacked) return AddFile(archive, file, memberName, password, error);
    struct stat info;
    if (!UPlatFiles::FileExists(file) || ::stat(UPlatFiles::ResolvePath(file).c_str(), &info) != 0) {
        error = "file not found";
        return false;
    }
    TPackedSource source{packed, info.st_mtime, uint32_t(info.st_mode), 0, 0, {}};
    zip_error_init(&source.Error);
    const bool added = AddSource(
        archive, memberName, [&](zip_t* zip) { return zip_source_function(zip, PackedSourceCall, &source); }, 0,
        password, error);
    zip_error_fini(&source.Error);
    return added;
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
    return ReadFiles(archive, password, mask, files, error, nullptr);
}

bool CountMembers(const std::string& archive, int& members, int& encrypted, std::string& error) {
    members = encrypted = 0;
    error.clear();
    int code = 0;
    zip_t* zip = zip_open(UPlatFiles::ResolvePath(archive).c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        error = ErrorText(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0) {
            ++members;
            continue;
        }
        const std::string name = (stat.valid & ZIP_STAT_NAME) && stat.name ? stat.name : "";
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) continue; // a folder entry
        ++members;
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) ++encrypted;
    }
    zip_discard(zip);
    return true;
}

int ReadFiles(const std::string& archive, const std::string& password, const std::string& mask,
              std::vector<std::pair<std::string, std::string>>& files, std::string& error,
              const TUnpacked& unpacked) {
    error.clear();
    files.clear();
    int code = 0;
    const std::string path = UPlatFiles::ResolvePath(archive);
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        error = ErrorText(code);
        return -1;
    }
    const zip_uint64_t archiveBytes = zip_uint64_t(std::max<int64_t>(UPlatFiles::FileSize(path), 0));
    const char* pass = password.empty() ? nullptr : password.c_str();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    bool toldOne = false;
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
        const TUnpacked* told = unpacked && !toldOne ? &unpacked : nullptr;
        toldOne = toldOne || told;
        if (ReadMember(zip, zip_uint64_t(i), pass, archiveBytes, data, error, told))
            files.emplace_back(base, std::move(data));
    }
    zip_discard(zip);
    return int(files.size());
}

} // namespace UPlatZip
