#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/crypto/bytes.h"

namespace crypto {

// Bytes from OpenSSL's seeded generator (keys, IVs, nonces).
std::optional<Bytes> RandomBytes(std::size_t count, std::string* error = nullptr);

}  // namespace crypto
