#include "data/storage_format.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/base/encoding.h"

namespace Quinterra::StorageFormat {

std::int32_t StringHash(std::u16string_view text) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    auto unitAt = [&](std::size_t i) -> std::uint32_t { return i < text.size() ? text[i] : 0u; };
    for (std::size_t i = 0;; i += 2) {
        const std::uint32_t even = unitAt(i);
        if (even == 0) break;
        h1 = ((h1 << 5) + h1) ^ even;
        const std::uint32_t odd = unitAt(i + 1);
        if (odd == 0) break;
        h2 = ((h2 << 5) + h2) ^ odd;
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::int32_t StringHash(std::string_view utf8) { return StringHash(base::Utf8ToUtf16(utf8)); }

std::string FileName(std::string_view id) { return std::to_string(StringHash(id)) + ".ORVELF"; }

std::string ByteArrayToString(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 4);
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) text.push_back(',');
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, unsigned{bytes[i]});
        text.append(digits, end);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> StringToByteArray(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (text.empty()) return bytes;
    bytes.reserve(text.size() / 3 + 1);
    std::size_t pos = 0;
    while (true) {
        unsigned value = 0;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 3) return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
        if (pos == text.size()) return bytes;
        if (text[pos] != ',') return std::nullopt;
        ++pos;
    }
}

namespace {

constexpr std::uint8_t kHeaderRecord = 0;
constexpr std::uint8_t kArraySinglePrimitive = 15;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kPrimitiveByte = 2;
constexpr std::int32_t kRootId = 1;

// Header record: type, root id 1, header id -1, version 1.0.
constexpr std::array<std::uint8_t, 17> kHeader = {
    kHeaderRecord, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};

void PutInt32(std::uint8_t* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(u);
}

}  // namespace

std::vector<std::uint8_t> WrapByteArray(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(bytes.size() + kWrapperOverhead);
    std::uint8_t* at = std::copy(kHeader.begin(), kHeader.end(), out.data());
    *at++ = kArraySinglePrimitive;
    PutInt32(at, kRootId);
    PutInt32(at + 4, static_cast<std::int32_t>(bytes.size()));
    at[8] = kPrimitiveByte;
    at = std::copy(bytes.begin(), bytes.end(), at + 9);
    *at = kMessageEnd;
    return out;
}

std::optional<std::vector<std::uint8_t>> UnwrapByteArray(std::span<const std::uint8_t> stream) {
    if (stream.size() < kWrapperOverhead) return std::nullopt;
    if (!std::equal(kHeader.begin(), kHeader.end(), stream.begin())) return std::nullopt;
    std::size_t at = kHeader.size();
    if (stream[at] != kArraySinglePrimitive) return std::nullopt;
    if (GetInt32(stream, at + 1) != kRootId) return std::nullopt;
    const std::int32_t length = GetInt32(stream, at + 5);
    if (length < 0 || static_cast<std::size_t>(length) != stream.size() - kWrapperOverhead) {
        return std::nullopt;
    }
    if (stream[at + 9] != kPrimitiveByte) return std::nullopt;
    at += 10;
    const auto body = stream.subspan(at, static_cast<std::size_t>(length));
    if (stream.back() != kMessageEnd) return std::nullopt;
    return std::vector<std::uint8_t>(body.begin(), body.end());
}

}  // namespace Quinterra::StorageFormat
