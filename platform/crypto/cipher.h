#pragma once
// Block ciphers in CBC mode over OpenSSL EVP. Every failure (a key or IV of the wrong length,
// a ciphertext that is not whole blocks, bad padding after decryption — the usual sign of a
// wrong key or a corrupt file) answers an empty optional and says why through `error`.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/crypto/bytes.h"

namespace crypto {

enum class Padding { Pkcs7, None };

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;
// Two-key TripleDES (K1, K2, then K1 again): 16 bytes.
inline constexpr std::size_t kTripleDesKeySize = 16;
inline constexpr std::size_t kTripleDesBlockSize = 8;

// The IV is one block: 16 bytes for AES, 8 for TripleDES.
std::optional<Bytes> Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain,
                                      Padding padding = Padding::Pkcs7,
                                      std::string* error = nullptr);
std::optional<Bytes> Aes256CbcDecrypt(ByteView key, ByteView iv, ByteView cipher,
                                      Padding padding = Padding::Pkcs7,
                                      std::string* error = nullptr);

std::optional<Bytes> TripleDesCbcEncrypt(ByteView key, ByteView iv, ByteView plain,
                                         Padding padding = Padding::Pkcs7,
                                         std::string* error = nullptr);
std::optional<Bytes> TripleDesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher,
                                         Padding padding = Padding::Pkcs7,
                                         std::string* error = nullptr);

}  // namespace crypto
