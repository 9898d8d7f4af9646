// The error translator: a table read from the first part of the input, a server error text from
// the rest (split at the first NUL).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/error_translator.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view table = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);
    std::string error;
    const auto translator = engine::ParseRecord<Quinterra::ErrorTranslator>(table, error);
    const std::string source = Quinterra::ErrorTranslator::ReadSource(text);
    if (translator) translator->GetErrorCode(source);
    FUZZ_CHECK(Quinterra::ErrorTranslator{}.GetErrorCode(source) == "999");
    return 0;
}
