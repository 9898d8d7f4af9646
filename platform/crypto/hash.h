#pragma once
// SHA-256 and HMAC-SHA256 over OpenSSL's plain SHA-256 calls, so a call costs the hashing and
// little else.
#include <array>
#include <cstdint>
#include <string>

#include "platform/crypto/bytes.h"

namespace crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(ByteView data);
// Lower-case hexadecimal.
std::string Sha256Hex(ByteView data);

Sha256Digest HmacSha256(ByteView key, ByteView data);
std::string HmacSha256Hex(ByteView key, ByteView data);

}  // namespace crypto
