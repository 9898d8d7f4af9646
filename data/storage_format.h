#pragma once
// The byte-level pieces of the storage file format: the file-name hash, the decimal text of the
// middle layer and the binary wrapper around the outer ciphertext. Pure functions, no I/O.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quinterra::StorageFormat {

// The 32-bit string hash that names storage files; the same value on every device and run.
std::int32_t StringHash(std::u16string_view text);
// The same over the UTF-16 code units of a UTF-8 text.
std::int32_t StringHash(std::string_view utf8);

// "<hash>.ORVELF": the name of the file that holds the record of an id.
std::string FileName(std::string_view id);

// "12,0,255": each byte in decimal, joined by "," with no spaces; empty for no bytes.
std::string ByteArrayToString(std::span<const std::uint8_t> bytes);

// Strict inverse of ByteArrayToString: every piece is 1 to 3 digits with a value up to 255.
// Anything else (spaces, signs, empty pieces, values above 255) is not this format.
std::optional<std::vector<std::uint8_t>> StringToByteArray(std::string_view text);

// Size of the wrapper around the byte array: header, array record head and message end.
inline constexpr std::size_t kWrapperOverhead = 28;

// The binary stream whose only object is one byte array.
std::vector<std::uint8_t> WrapByteArray(std::span<const std::uint8_t> bytes);

// Reads exactly: the serialization header, one byte array, the message end, nothing after.
std::optional<std::vector<std::uint8_t>> UnwrapByteArray(std::span<const std::uint8_t> stream);

}  // namespace Quinterra::StorageFormat
