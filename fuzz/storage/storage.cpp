// The storage file decoder on any bytes, and the encoder's output read back.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/storage_format.h"
#include "fuzz/fuzz_check.h"

namespace format = Quinterra::StorageFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Raw input goes straight to both decoders. A refusal is a normal outcome here, so the results
    // are dropped.
    format::UnwrapByteArray(bytes);
    format::StringToByteArray(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto unwrapped = format::UnwrapByteArray(format::WrapByteArray(bytes));
    // The form of std::equal with both ends also compares lengths, so a result cut short fails.
    // Testing the optional first keeps an empty one from being dereferenced.
    FUZZ_CHECK(unwrapped && std::equal(unwrapped->begin(), unwrapped->end(), bytes.begin(), bytes.end()));
    const auto fromText = format::StringToByteArray(format::ByteArrayToString(bytes));
    FUZZ_CHECK(fromText && std::equal(fromText->begin(), fromText->end(), bytes.begin(), bytes.end()));
    return 0;
}
