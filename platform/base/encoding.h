#pragma once
// Text encodings shared by every caller: one RFC 3986 percent-encoder (path segments and query
// values, also used by the request signer), form encoding, Base64 and UTF-8 / UTF-16.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// RFC 3986: the unreserved characters A-Z a-z 0-9 - . _ ~ stay, every other byte of the UTF-8
// text becomes %XX with upper-case hex.
std::string PercentEncode(std::string_view s);
// The same, but '/' stays, so a whole path can be encoded at once.
std::string PercentEncodePath(std::string_view s);
// The same two, appended to out: callers that build a larger text encode into it in place.
void AppendPercentEncoded(std::string& out, std::string_view s);
void AppendPercentEncodedPath(std::string& out, std::string_view s);
// How many bytes at the start of s PercentEncode leaves as they are.
std::size_t PercentEncodingKeeps(std::string_view s);
// Turns %XX back into bytes; '+' stays '+'. A '%' not followed by two hex digits is kept.
std::string PercentDecode(std::string_view s);

// Form encoding of a value: a space becomes '+'; bytes below 32 or above 126 and the characters
// @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` become %xx with lower-case hex; all other
// bytes stay.
std::string FormUrlEncode(std::string_view s);

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// White space is skipped; anything else outside the alphabet, a wrong length or misplaced
// padding gives an empty optional.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// Invalid UTF-8 becomes U+FFFD (one per maximal ill-formed subsequence).
std::u16string Utf8ToUtf16(std::string_view s);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace base
