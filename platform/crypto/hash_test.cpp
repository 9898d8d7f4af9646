/*
 * Checks SHA-256, HMAC-SHA256 and the hex helpers against published vectors, comparing digests as
 * lower-case hex so that a failure prints readable text. The HMAC table covers keys shorter and
 * longer than the 64-byte block, which take different paths in the code.
 */
#include "platform/crypto/hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using crypto::Bytes;
using crypto::FromHex;
using crypto::HmacSha256Hex;
using crypto::Sha256Hex;

// The byte comes first and the count second, the reverse of the constructor it calls.
Bytes Repeat(std::uint8_t byte, std::size_t count) {
    return Bytes(count, byte);
}

TEST(Sha256, Fips180Vectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes of text: with the 0x80 marker and the 8-byte length that makes 65, so the padding
    // spills into a second block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, BytesTextAndHexAgree) {
    const std::string text = "abc";
    const Bytes bytes(text.begin(), text.end());
    const crypto::Sha256Digest digest = crypto::Sha256(bytes);
    EXPECT_EQ(crypto::ToHex(digest), Sha256Hex(text));
    EXPECT_EQ(digest, crypto::Sha256(std::string_view("abc")));
    // Pins the byte order: the first digest byte supplies the first two hex digits, the last byte
    // the final two.
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
}

struct HmacCase {
    const char* name;
    Bytes key;
    Bytes data;
    std::string expected;  // hex; case 5 is truncated to 128 bits
};

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Cases 6 and 7 have 131-byte keys, over the 64-byte block, so the key is hashed first; the others
// are padded with zeros.
TEST(HmacSha256, Rfc4231TestCases) {
    const HmacCase cases[] = {
        {"1", Repeat(0x0b, 20), Text("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", Text("Jefe"), Text("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", Repeat(0xaa, 20), Repeat(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", *FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeat(0xcd, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"5", Repeat(0x0c, 20), Text("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
        {"6", Repeat(0xaa, 131), Text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", Repeat(0xaa, 131),
         Text("This is a test using a larger than block-size key and a larger than block-size "
              "data. The key needs to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacCase& c : cases) {
        SCOPED_TRACE(std::string("test case ") + c.name);
        // Case 5 lists 32 digits, so only the first 16 bytes are compared; the other cases list
        // all 64.
        EXPECT_EQ(HmacSha256Hex(c.key, c.data).substr(0, c.expected.size()), c.expected);
    }
}

// The per-thread context is re-keyed on every call; an empty key must not fall back to the
// previous call's key.
TEST(HmacSha256, EmptyKeyAfterAnotherKey) {
    HmacSha256Hex("Jefe", "data");
    // An empty buffer may have a null data pointer, so this call also covers the null handling for
    // the message.
    EXPECT_EQ(HmacSha256Hex(Bytes{}, Bytes{}),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Hex, RoundTripAndRejects) {
    EXPECT_EQ(crypto::ToHex(*FromHex("00ff10AB")), "00ff10ab");
    EXPECT_FALSE(FromHex("abc"));
    EXPECT_FALSE(FromHex("zz"));
    EXPECT_TRUE(FromHex("")->empty());
}

}  // namespace
