/*
 * Turns bytes into lower-case hexadecimal text and back. ToHex goes through AppendHex, which
 * handles blocks of sixteen bytes with SSE2 where it is available and the rest by table; both
 * routes must give the same digits. FromHex accepts either case and rejects the whole text at the
 * first bad digit.
 */
#include "platform/crypto/bytes.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace crypto {

namespace {

// Both digits of each byte value, so that a byte is one two-byte copy.
constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (std::size_t b = 0; b < 256; ++b) {
        pairs[2 * b] = kDigits[b >> 4];
        pairs[2 * b + 1] = kDigits[b & 0x0f];
    }
    return pairs;
}();

}  // namespace

void AppendHex(std::string& out, ByteView bytes) {
    const std::size_t at = out.size();
    out.resize(at + bytes.size() * 2);
    // Taken after the resize, which may move the string's buffer.
    char* p = out.data() + at;
    const std::uint8_t* data = bytes.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time (a digest is two such steps): each nibble plus '0', plus the gap
    // to 'a' where it is above nine.
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    // The gap is 39: nibble 11 gives 11 + 48 + 39 = 98, which is 'b'.
    const __m128i toLetter = _mm_set1_epi8('a' - '0' - 10);
    auto digits = [&](__m128i nibbles) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), toLetter);
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), letters);
    };
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // The shift works on 16-bit lanes and drags bits in from the neighbouring byte; the mask
        // removes them.
        const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(v, 4), low4));
        const __m128i low = digits(_mm_and_si128(v, low4));
        // Interleaving puts each high digit before its low one: the first eight bytes here, the
        // last eight below.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * i), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * i + 16), _mm_unpackhi_epi8(high, low));
    }
#endif
    for (; i < bytes.size(); ++i) std::memcpy(p + 2 * i, &kHexPairs[2 * data[i]], 2);
}

std::string ToHex(ByteView bytes) {
    std::string out;
    AppendHex(out, bytes);
    return out;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Bytes> FromHex(std::string_view hex) {
    // Empty text passes and gives an empty buffer, not an empty optional.
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int hi = HexValue(hex[2 * i]);
        int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

}  // namespace crypto
