// AES-128-CBC decryption of whole segments with OpenSSL's EVP calls,
// libcrypto opened when the first encrypted segment comes (as libcurl is,
// so that a process that never plays one does not map it).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tla {

using AesKey = std::array<std::uint8_t, 16>;

// Decrypts in place and takes the PKCS#7 padding off; false when libcrypto
// is missing or the bytes are no such cipher text (wrong key, cut short).
bool decryptAes128Cbc(std::vector<std::uint8_t>& bytes, const AesKey& key, const AesKey& iv);

} // namespace tla
