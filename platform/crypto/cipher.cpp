/*
 * Encrypts and decrypts whole buffers with AES-256 or Triple DES in CBC mode through OpenSSL's EVP
 * interface. The four public functions only choose an algorithm and a direction; Run checks the
 * sizes, sets up a fresh context, processes the input in one pass and trims the result. Failures
 * come back as an empty optional, with a message if the caller passed a string for it.
 */
#include "platform/crypto/cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace crypto {
namespace {

using CipherPtr = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

struct Algorithm {
    const char* name;        // for messages
    const char* fetchName;   // OpenSSL's name
    std::size_t keySize;
    std::size_t blockSize;
};

constexpr Algorithm kAes256Cbc{"AES-256-CBC", "AES-256-CBC", kAes256KeySize, kAesBlockSize};
constexpr Algorithm kTripleDesCbc{"TripleDES-CBC", "DES-EDE-CBC", kTripleDesKeySize,
                                  kTripleDesBlockSize};

// Each cipher is fetched on first use and kept for the rest of the process, so later calls skip
// the lookup. The result is null if the fetch failed, which Run checks.
const EVP_CIPHER* Fetch(const Algorithm& algorithm) {
    // The choice goes by address, so callers must pass the constants themselves; a copy of
    // kAes256Cbc would select Triple DES.
    if (&algorithm == &kAes256Cbc) {
        static const CipherPtr aes(EVP_CIPHER_fetch(nullptr, kAes256Cbc.fetchName, nullptr),
                                   &EVP_CIPHER_free);
        return aes.get();
    }
    static const CipherPtr des(EVP_CIPHER_fetch(nullptr, kTripleDesCbc.fetchName, nullptr),
                               &EVP_CIPHER_free);
    return des.get();
}

std::string Sized(const char* what, std::size_t expected, std::size_t got) {
    return std::string(what) + " must be " + std::to_string(expected) + " bytes, got " +
           std::to_string(got);
}

std::optional<Bytes> Run(const Algorithm& algorithm, bool encrypt, ByteView key, ByteView iv,
                         ByteView input, Padding padding, std::string* error) {
    // The error string is optional and is written only on failure; after a success it keeps
    // whatever it held.
    auto fail = [&](const std::string& why) -> std::optional<Bytes> {
        if (error) {
            *error = std::string(algorithm.name) + (encrypt ? " encrypt: " : " decrypt: ") + why;
        }
        return std::nullopt;
    };
    // OpenSSL receives the key and IV as bare pointers and reads as many bytes as the cipher
    // needs, so their sizes must be checked before the call.
    if (key.size() != algorithm.keySize) {
        return fail(Sized("key", algorithm.keySize, key.size()));
    }
    if (iv.size() != algorithm.blockSize) {
        return fail(Sized("IV", algorithm.blockSize, iv.size()));
    }
    // EVP counts lengths in int. The margin of two blocks keeps both the input size and the padded
    // output size within that range.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 2 * algorithm.blockSize) {
        return fail("input too large");
    }
    const bool whole = input.size() % algorithm.blockSize == 0;
    // PKCS#7 adds at least one byte, so even an empty plaintext encrypts to a full block and an
    // empty ciphertext can't be valid. Without padding, empty input is accepted and gives empty
    // output.
    if (!encrypt && (!whole || (padding == Padding::Pkcs7 && input.empty()))) {
        return fail("ciphertext of " + std::to_string(input.size()) +
                    " bytes is not a whole number of " + std::to_string(algorithm.blockSize) +
                    "-byte blocks");
    }
    if (encrypt && padding == Padding::None && !whole) {
        return fail("unpadded input must be whole blocks");
    }

    const EVP_CIPHER* cipher = Fetch(algorithm);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx ||
        EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::Pkcs7 ? 1 : 0) != 1) {
        return fail("cipher unavailable");
    }

    // Padding can add up to one block: 16 bytes of AES plaintext become 32.
    Bytes out(input.size() + algorithm.blockSize);
    int written = 0;
    int last = 0;
    // An empty view may hold a null pointer. This byte provides a valid address instead; it isn't
    // read, since the length is 0.
    static const unsigned char kNothing = 0;
    const bool ok =
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data() ? input.data() : &kNothing,
                         static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
    if (!ok) {
        // Partly decrypted text of a bad input is not handed out, nor left in memory.
        OPENSSL_cleanse(out.data(), out.size());
        return fail(encrypt ? "cipher failed" : "bad padding (wrong key or corrupt data)");
    }
    // Keeps only what the two calls wrote. Decrypting 32 bytes of AES that hold 20 of text, the
    // update writes 16, the final call 4, and the other 28 of the 48 are cut off.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::optional<Bytes> Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain, Padding padding,
                                      std::string* error) {
    return Run(kAes256Cbc, true, key, iv, plain, padding, error);
}

std::optional<Bytes> Aes256CbcDecrypt(ByteView key, ByteView iv, ByteView cipher, Padding padding,
                                      std::string* error) {
    return Run(kAes256Cbc, false, key, iv, cipher, padding, error);
}

std::optional<Bytes> TripleDesCbcEncrypt(ByteView key, ByteView iv, ByteView plain, Padding padding,
                                         std::string* error) {
    return Run(kTripleDesCbc, true, key, iv, plain, padding, error);
}

std::optional<Bytes> TripleDesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher, Padding padding,
                                         std::string* error) {
    return Run(kTripleDesCbc, false, key, iv, cipher, padding, error);
}

}  // namespace crypto
