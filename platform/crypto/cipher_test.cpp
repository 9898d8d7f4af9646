/*
 * Puts AES-256-CBC and TripleDES-CBC through the same checks: a table joins each cipher's two
 * functions to a key, an IV, a plaintext and its published ciphertext, and the table-driven tests
 * loop over it. Known answers pin the exact bytes; the padding, length and bad-input tests then
 * build on the same constants. Those constants are initialised from top to bottom, so one cut from
 * another must stand below it. A separate test at the end covers the random generator.
 */
#include "platform/crypto/cipher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/crypto/random.h"

namespace {

using crypto::Bytes;
using crypto::Padding;

// Dereferences the parsed result unchecked, so only well-formed literals may go in: an odd digit
// count or a non-hex character parses to an empty result.
Bytes Hex(std::string_view hex) {
    return *crypto::FromHex(hex);
}

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256).
const Bytes kAesKey = Hex("603e01f07fb708a8cd9928c3910cfcdb4f14896a908d0f7920f142acd9071d5f");
const Bytes kAesIv = Hex("000102030405060708090a0b0c0d0e0f");
// 64 bytes, four AES blocks. The round-trip test cuts prefixes of up to 3 * 16 + 1 = 49 bytes from
// it.
const Bytes kNistPlain = Hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kAesCipher = Hex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

// NIST TDES example values, CBC with keying option 2 (K1 = K3).
const Bytes kDesKey = Hex("0123456789abcdef23456789abcdef01");
const Bytes kDesIv = Hex("f69f2445df4f9b17");
const Bytes kDesPlain(kNistPlain.begin(), kNistPlain.begin() + 32);
const Bytes kDesCipher = Hex("7401ce1eab6d003caff84bf47b36cc2154f0238f9ffecd8f6acf118392b45581");

// Keeps references, so what it points at must outlive the table. Calls through the pointers have
// no default arguments, so padding and error are passed explicitly.
struct Suite {
    const char* name;
    using Call = std::optional<Bytes> (*)(crypto::ByteView, crypto::ByteView, crypto::ByteView,
                                          Padding, std::string*);
    Call encrypt;
    Call decrypt;
    const Bytes& key;
    const Bytes& iv;
    const Bytes& plain;
    const Bytes& cipher;
    std::size_t block;
};

const Suite kSuites[] = {
    {"AES-256-CBC", &crypto::Aes256CbcEncrypt, &crypto::Aes256CbcDecrypt, kAesKey, kAesIv,
     kNistPlain, kAesCipher, crypto::kAesBlockSize},
    {"TripleDES-CBC", &crypto::TripleDesCbcEncrypt, &crypto::TripleDesCbcDecrypt, kDesKey, kDesIv,
     kDesPlain, kDesCipher, crypto::kTripleDesBlockSize},
};

TEST(Cipher, KnownAnswersWithoutPadding) {
    for (const Suite& s : kSuites) {
        SCOPED_TRACE(s.name);
        std::string error;
        auto encrypted = s.encrypt(s.key, s.iv, s.plain, Padding::None, &error);
        ASSERT_TRUE(encrypted) << error;
        EXPECT_EQ(crypto::ToHex(*encrypted), crypto::ToHex(s.cipher));
        // Decrypts the published ciphertext, not the output above, so matching mistakes in the two
        // directions cannot cancel out.
        auto decrypted = s.decrypt(s.key, s.iv, s.cipher, Padding::None, &error);
        ASSERT_TRUE(decrypted) << error;
        EXPECT_EQ(*decrypted, s.plain);
    }
}

// With PKCS#7 the published blocks come first, then one whole block of padding bytes.
TEST(Cipher, Pkcs7AddsAFullBlockToWholeBlocks) {
    for (const Suite& s : kSuites) {
        SCOPED_TRACE(s.name);
        std::string error;
        auto encrypted = s.encrypt(s.key, s.iv, s.plain, Padding::Pkcs7, &error);
        ASSERT_TRUE(encrypted) << error;
        ASSERT_EQ(encrypted->size(), s.cipher.size() + s.block);
        // In CBC a block depends only on itself and the ones before it, so the added padding block
        // leaves the published ones unchanged.
        EXPECT_TRUE(std::equal(s.cipher.begin(), s.cipher.end(), encrypted->begin()));
        // Decrypting with no padding mode keeps the padding in the output: 16 bytes of 0x10 for
        // AES, 8 bytes of 0x08 for TripleDES.
        auto raw = s.decrypt(s.key, s.iv, *encrypted, Padding::None, nullptr);
        ASSERT_TRUE(raw);
        EXPECT_EQ(Bytes(raw->end() - s.block, raw->end()), Bytes(s.block, std::uint8_t(s.block)));
        auto decrypted = s.decrypt(s.key, s.iv, *encrypted, Padding::Pkcs7, &error);
        ASSERT_TRUE(decrypted) << error;
        EXPECT_EQ(*decrypted, s.plain);
    }
}

TEST(Cipher, RoundTripsEveryLengthAroundTheBlocks) {
    for (const Suite& s : kSuites) {
        SCOPED_TRACE(s.name);
        for (std::size_t length = 0; length <= 3 * s.block + 1; ++length) {
            SCOPED_TRACE(length);
            const Bytes plain(kNistPlain.begin(), kNistPlain.begin() + length);
            auto encrypted = s.encrypt(s.key, s.iv, plain, Padding::Pkcs7, nullptr);
            ASSERT_TRUE(encrypted);
            // PKCS#7 adds at least one byte, so with 16-byte blocks 15 bytes give 16, and 16 give
            // 32.
            EXPECT_EQ(encrypted->size(), (length / s.block + 1) * s.block);
            std::string error;
            auto decrypted = s.decrypt(s.key, s.iv, *encrypted, Padding::Pkcs7, &error);
            ASSERT_TRUE(decrypted) << error;
            EXPECT_EQ(*decrypted, plain);
        }
    }
}

// The one test that goes through the default arguments, PKCS#7 and no error string; the non-ASCII
// characters check that multi-byte text survives.
TEST(Cipher, TextInAndOut) {
    const std::string text = "{\"refreshToken\":\"ñ€\"}";
    auto encrypted = crypto::Aes256CbcEncrypt(kAesKey, kAesIv, text);
    ASSERT_TRUE(encrypted);
    auto decrypted = crypto::Aes256CbcDecrypt(kAesKey, kAesIv, *encrypted);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(crypto::ToText(*decrypted), text);
}

TEST(Cipher, BadInputIsAnErrorValue) {
    for (const Suite& s : kSuites) {
        SCOPED_TRACE(s.name);
        const Bytes good = *s.encrypt(s.key, s.iv, s.plain, Padding::Pkcs7, nullptr);

        Bytes truncated(good.begin(), good.end() - 1);
        // What is left ends in plaintext, which must not pass for padding. The AES text ends in
        // 0x10, a possible count of 16, but the 15 bytes before it do not match; the TripleDES
        // text ends in 0x51, more than a block.
        Bytes lastBlockMissing(good.begin(), good.end() - s.block);
        // Flipping the last byte of the next-to-last block flips the final padding byte.
        Bytes padFlipped = good;
        // Decryption XORs each block with the ciphertext block before it. For AES this is byte 80
        // - 16 - 1 = 63, and it turns the final 0x10 into 0x11, a count larger than the block.
        padFlipped[good.size() - s.block - 1] ^= 0x01;
        Bytes wrongKey = s.key;
        // The top bit matters for TripleDES: DES ignores the lowest bit of each key byte, so
        // flipping that one would leave the key equivalent.
        wrongKey[0] ^= 0x80;
        Bytes shortKey(s.key.begin(), s.key.end() - 1);
        Bytes longIv = s.iv;
        longIv.push_back(0);

        struct Outcome {
            std::optional<Bytes> bytes;
            std::string error;
        };
        auto run = [](Suite::Call call, const Bytes& key, const Bytes& iv, const Bytes& input,
                      Padding padding) {
            Outcome outcome;
            outcome.bytes = call(key, iv, input, padding, &outcome.error);
            return outcome;
        };
        struct Case {
            const char* name;
            Outcome result;
            const char* message;
        };
        const Case cases[] = {
            {"truncated", run(s.decrypt, s.key, s.iv, truncated, Padding::Pkcs7), "whole number"},
            {"empty", run(s.decrypt, s.key, s.iv, Bytes{}, Padding::Pkcs7), "whole number"},
            {"padding block lost", run(s.decrypt, s.key, s.iv, lastBlockMissing, Padding::Pkcs7),
             "bad padding"},
            {"padding flipped", run(s.decrypt, s.key, s.iv, padFlipped, Padding::Pkcs7), "bad padding"},
            {"wrong key", run(s.decrypt, wrongKey, s.iv, good, Padding::Pkcs7), "bad padding"},
            {"short key", run(s.decrypt, shortKey, s.iv, good, Padding::Pkcs7), "key must be"},
            {"short key encrypt", run(s.encrypt, shortKey, s.iv, s.plain, Padding::Pkcs7),
             "key must be"},
            {"long IV", run(s.encrypt, s.key, longIv, s.plain, Padding::Pkcs7), "IV must be"},
            {"unpadded partial block", run(s.encrypt, s.key, s.iv, truncated, Padding::None),
             "whole blocks"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(c.result.bytes);
            EXPECT_NE(c.result.error.find(c.message), std::string::npos) << c.result.error;
            // The message must also name the cipher, so the names in the table are part of what is
            // checked.
            EXPECT_NE(c.result.error.find(s.name), std::string::npos);
        }
    }
}

// Two equal draws of 32 bytes are too unlikely to matter. Asking for zero bytes succeeds with an
// empty buffer.
TEST(Random, FreshBytesOfTheAskedLength) {
    auto a = crypto::RandomBytes(32);
    auto b = crypto::RandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(crypto::RandomBytes(0)->empty());
}

}  // namespace
