#pragma once
#include <cstddef>

#include "platform/crypto/bytes.h"

namespace crypto {

// Bytes from OpenSSL's seeded generator (keys, IVs, nonces).
Result<Bytes> RandomBytes(std::size_t count);

}  // namespace crypto
