// Password digests: PBKDF2-HMAC-SHA256 and random salts.
#pragma once

#include <cstdint>
#include <string>

namespace UPlatCrypto {

// The PBKDF2-HMAC-SHA256 digest (32 bytes) of the password with the salt
// over the iterations, as lower-case hex; empty when the library fails.
std::string Pbkdf2Sha256Hex(const std::string& password, const std::string& salt, int32_t iterations);
// Bytes from the system's secure random source, as lower-case hex.
std::string RandomHex(int32_t bytes);
// Compares two texts in a time that does not depend on where they differ.
bool SameText(const std::string& a, const std::string& b);

} // namespace UPlatCrypto
