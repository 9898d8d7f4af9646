#include "platform/crypto/hash.h"

// The plain SHA-256 calls: OpenSSL 3's EVP digests and MACs set up a provider context on each
// init, which costs more than hashing a short text (a request's body, a signing key's step).
// They run the same code for the blocks themselves.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>

namespace crypto {
namespace {

// SHA-256 of no bytes needs a real pointer all the same.
const std::uint8_t* NonNull(const std::uint8_t* p) {
    static const std::uint8_t kNothing = 0;
    return p ? p : &kNothing;
}

}  // namespace

Sha256Digest Sha256(ByteView data) {
    Sha256Digest out{};
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, NonNull(data.data()), data.size());
    SHA256_Final(out.data(), &ctx);
    return out;
}

std::string Sha256Hex(ByteView data) {
    return ToHex(Sha256(data));
}

// RFC 2104: a key longer than a block is hashed first, a shorter one padded with zeros.
Sha256Digest HmacSha256(ByteView key, ByteView data) {
    std::uint8_t block[SHA256_CBLOCK] = {};
    if (key.size() > sizeof block) {
        const Sha256Digest hashed = Sha256(key);
        std::copy(hashed.begin(), hashed.end(), block);
    } else if (!key.empty()) {
        std::copy(key.begin(), key.end(), block);
    }
    std::uint8_t pad[SHA256_CBLOCK];
    Sha256Digest out{};
    SHA256_CTX ctx;
    for (std::size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x36;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, pad, sizeof pad);
    SHA256_Update(&ctx, NonNull(data.data()), data.size());
    SHA256_Final(out.data(), &ctx);
    for (std::size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x5c;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, pad, sizeof pad);
    SHA256_Update(&ctx, out.data(), out.size());
    SHA256_Final(out.data(), &ctx);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(&ctx, sizeof ctx);
    return out;
}

std::string HmacSha256Hex(ByteView key, ByteView data) {
    return ToHex(HmacSha256(key, data));
}

}  // namespace crypto
