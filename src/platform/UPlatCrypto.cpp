/*
 * Turns passwords and random bytes into lower-case hex through OpenSSL, and compares texts. Both
 * producers pass raw bytes to one hex helper and answer an empty text on failure.
 */
#include "platform/UPlatCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace {

std::string Hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half goes first: byte 0xAF gives "af", so n bytes make 2n characters.
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

} // namespace

std::string UPlatCrypto::Pbkdf2Sha256Hex(const std::string& password, const std::string& salt, int32_t iterations) {
    unsigned char digest[32];
    if (iterations < 1 ||
        PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), int(sizeof digest), digest) != 1)
        return std::string();
    return Hex(digest, sizeof digest);
}

std::string UPlatCrypto::RandomHex(int32_t bytes) {
    std::vector<unsigned char> data(size_t(bytes > 0 ? bytes : 0));
    if (data.empty() || RAND_bytes(data.data(), int(data.size())) != 1) return std::string();
    return Hex(data.data(), data.size());
}

bool UPlatCrypto::SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // OR keeps a difference found at any position, and the loop runs to the end without an early
    // exit.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
