// Reading zip members gives what libzip's own reading of them gives: the
// same data, or the same failure with the same error text, for the members
// our writer packs (with and without password) and for damaged ones.
#include "platform/UPlatFiles.h"
#include "platform/UPlatZip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A member read: the count ReadFiles returns, the data and the error text.
struct TMemberRead {
    int Count = 0;
    std::string Data, Error;
};

bool operator==(const TMemberRead& a, const TMemberRead& b) {
    return a.Count == b.Count && a.Data == b.Data && a.Error == b.Error;
}

std::ostream& operator<<(std::ostream& out, const TMemberRead& read) {
    return out << "{count " << read.Count << ", " << read.Data.size() << " bytes, error \"" << read.Error
               << "\"}";
}

std::string LibzipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The only member of the archive as libzip unpacks and checks it itself:
// read to its end and closed, or the text of the error met on the way.
TMemberRead LibzipRead(const std::string& archive, const std::string& password) {
    TMemberRead read;
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        read.Error = LibzipErrorText(code);
        return read;
    }
    zip_file_t* member = zip_fopen_index_encrypted(zip, 0, 0, password.empty() ? nullptr : password.c_str());
    if (!member) {
        read.Error = zip_error_strerror(zip_get_error(zip));
        zip_discard(zip);
        return read;
    }
    std::string data;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(member, buffer, sizeof buffer);
        if (got < 0) {
            read.Error = zip_error_strerror(zip_file_get_error(member));
            ok = false;
            break;
        }
        if (got == 0) break;
        data.append(buffer, size_t(got));
    }
    const int closed = zip_fclose(member);
    if (ok && closed != 0) {
        read.Error = LibzipErrorText(closed);
        ok = false;
    }
    zip_discard(zip);
    if (ok) {
        read.Count = 1;
        read.Data = std::move(data);
    }
    return read;
}

uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The places in a one-member archive that the damages below change.
struct TLayout {
    size_t Central = 0, Data = 0;
    uint32_t PackedSize = 0;
};

TLayout LayoutOf(const std::string& bytes) {
    TLayout layout;
    layout.Central = bytes.find("PK\x01\x02");
    const auto u16 = [&](size_t at) {
        return size_t(uint8_t(bytes[at])) | size_t(uint8_t(bytes[at + 1])) << 8;
    };
    layout.Data = 30 + u16(26) + u16(28);
    layout.PackedSize = Get32(bytes, layout.Central + 20);
    return layout;
}

// A change to the bytes of a one-member archive.
using TDamage = std::function<void(std::string&, const TLayout&)>;

// A byte of the packed data (after the 12 bytes of a password header),
// `eighths` of the way through them.
TDamage PackedByteAt(size_t eighths) {
    return [eighths](std::string& bytes, const TLayout& layout) {
        const size_t first = 12, span = layout.PackedSize - first;
        bytes[layout.Data + first + std::min(span - 1, span * eighths / 8)] ^= 0x5A;
    };
}

// Offsets in the central directory entry: checksum, packed and full size.
constexpr size_t CentralCrc = 16, CentralPackedSize = 20, CentralSize = 24, LocalCrc = 14;

TDamage AddTo(size_t field, int32_t change, bool central = true) {
    return [=](std::string& bytes, const TLayout& layout) {
        const size_t at = (central ? layout.Central : 0) + field;
        Put32(bytes, at, Get32(bytes, at) + uint32_t(change));
    };
}

class PlatZipReadTest : public ::testing::Test {
protected:
    // A game-like text: numbered lines of keys and values, partly random, so
    // that it packs well but not into a single read.
    static std::string GameText(size_t lines) {
        std::string text;
        uint32_t seed = 3;
        for (size_t i = 0; i < lines; ++i) {
            seed = seed * 1664525u + 1013904223u;
            text += "Key" + std::to_string(i % 97) + "=" + std::to_string(seed >> 20) + "\r\n";
        }
        return text;
    }

    // An archive holding `text` as its only member, written by our writer:
    // packed here in pieces, or by libzip from the file.
    std::string Write(const std::string& name, const std::string& text, const std::string& password,
                      bool packedHere) {
        const std::string archive = Dir.File(name + ".zip"), file = Dir.Write(name + ".tmp", text);
        std::string error;
        const bool added = packedHere ? UPlatZip::WriteAndAddText(
                                            archive, file, text, "Game.tmp", password,
                                            [&] { return UPlatFiles::WriteFile(file, text); }, error)
                                      : UPlatZip::AddFile(archive, file, "Game.tmp", password, error);
        EXPECT_TRUE(added) << error;
        return archive;
    }

    static TMemberRead ReadFilesRead(const std::string& archive, const std::string& password) {
        TMemberRead read;
        std::vector<std::pair<std::string, std::string>> files;
        read.Count = UPlatZip::ReadFiles(archive, password, "*", files, read.Error);
        if (!files.empty()) read.Data = files[0].second;
        return read;
    }

    TestSupport::TTempDir Dir;
};

} // namespace

TEST_F(PlatZipReadTest, MembersOfOurWriterReadAsLibzipReadsThem) {
    const std::string big = GameText(200000), small = "Game\r\n";
    struct TCase {
        const char* Name;
        const std::string& Text;
        const char* Password;
        bool PackedHere;
    };
    const TCase cases[] = {
        {"big_pieces_password", big, "secret", true},      {"big_pieces_open", big, "", true},
        {"big_libzip_password", big, "secret", false},     {"big_libzip_open", big, "", false},
        {"small_pieces_password", small, "secret", true},  {"small_libzip_open", small, "", false},
        {"empty_password", std::string(), "secret", true}, {"empty_open", std::string(), "", false},
    };
    for (const TCase& c : cases) {
        const std::string archive = Write(c.Name, c.Text, c.Password, c.PackedHere);
        const TMemberRead read = ReadFilesRead(archive, c.Password);
        EXPECT_EQ(read, (TMemberRead{1, c.Text, ""})) << c.Name;
        EXPECT_EQ(read, LibzipRead(archive, c.Password)) << c.Name;
    }
}

TEST_F(PlatZipReadTest, DamagedMembersFailAsLibzipFailsOrReadAsItReads) {
    const std::string text = GameText(60000);
    const std::string crcError = LibzipErrorText(ZIP_ER_CRC);
    struct TCase {
        const char* Name;
        TDamage Damage;
        // The error text when the case must end in it; empty when only the
        // agreement with libzip is checked.
        std::string Error;
    };
    const TCase cases[] = {
        {"recorded_checksum", AddTo(CentralCrc, 1), crcError},
        {"local_checksum", AddTo(LocalCrc, 1, false), ""},
        {"packed_byte_start", PackedByteAt(0), ""},
        {"packed_byte_middle", PackedByteAt(4), ""},
        {"packed_byte_last", PackedByteAt(8), ""},
        {"recorded_size_longer", AddTo(CentralSize, 1), ""},
        {"recorded_size_shorter", AddTo(CentralSize, -1), ""},
        {"recorded_size_much_shorter", AddTo(CentralSize, -4096), ""},
        {"packed_size_shorter", AddTo(CentralPackedSize, -1), ""},
        {"packed_size_much_shorter", AddTo(CentralPackedSize, -1000), ""},
        {"packed_size_longer", AddTo(CentralPackedSize, 1), ""},
    };
    for (const char* password : {"secret", ""})
        for (const bool packedHere : {true, false})
            for (const TCase& c : cases) {
                const std::string what = std::string(c.Name) +
                                         (*password ? " with password" : " without password") +
                                         (packedHere ? ", packed in pieces" : ", packed by libzip");
                const std::string archive = Write(std::string(c.Name) + (*password ? "_password" : "_open") +
                                                      (packedHere ? "_pieces" : "_libzip"),
                                                  text, password, packedHere);
                std::string bytes;
                ASSERT_TRUE(UPlatFiles::ReadFile(archive, bytes));
                c.Damage(bytes, LayoutOf(bytes));
                ASSERT_TRUE(UPlatFiles::WriteFile(archive, bytes));
                const TMemberRead expected = LibzipRead(archive, password);
                EXPECT_EQ(ReadFilesRead(archive, password), expected) << what;
                if (!c.Error.empty()) {
                    EXPECT_EQ(expected, (TMemberRead{0, "", c.Error})) << what;
                }
            }
}

TEST_F(PlatZipReadTest, AWrongOrMissingPasswordFailsAsLibzipFails) {
    const std::string text = GameText(20000);
    for (const bool packedHere : {true, false}) {
        const std::string archive = Write(packedHere ? "pieces" : "libzip", text, "secret", packedHere);
        for (const char* password : {"Secret", "secret2", ""}) {
            const TMemberRead expected = LibzipRead(archive, password);
            EXPECT_EQ(expected.Count, 0) << password;
            EXPECT_FALSE(expected.Error.empty()) << password;
            EXPECT_EQ(ReadFilesRead(archive, password), expected) << password;
        }
    }
}

TEST_F(PlatZipReadTest, AStoredMemberReadsAsLibzipReadsIt) {
    const std::string text = GameText(5000), archive = Dir.File("stored.zip");
    for (const char* password : {"secret", ""}) {
        int code = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(zip, nullptr);
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(zip, "Game.tmp", source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
        if (*password) {
            ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
        EXPECT_EQ(ReadFilesRead(archive, password), (TMemberRead{1, text, ""})) << password;
        // A damaged stored member fails on its checksum.
        std::string bytes;
        ASSERT_TRUE(UPlatFiles::ReadFile(archive, bytes));
        PackedByteAt(4)(bytes, LayoutOf(bytes));
        ASSERT_TRUE(UPlatFiles::WriteFile(archive, bytes));
        const TMemberRead expected = LibzipRead(archive, password);
        EXPECT_EQ(expected, (TMemberRead{0, "", LibzipErrorText(ZIP_ER_CRC)})) << password;
        EXPECT_EQ(ReadFilesRead(archive, password), expected) << password;
    }
}
