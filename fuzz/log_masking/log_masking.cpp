// The masking property on generated documents driven by the input's bytes (no secret marker in
// the output, every plain marker kept), and the masking of the raw input itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log_masking.h"
#include "core/testing/masking_documents.h"
#include "fuzz/fuzz_check.h"

namespace {

struct ByteChoices {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::size_t operator()(std::size_t n) { return at < size ? data[at++] % n : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quinterra::MaskSecrets(std::string_view(reinterpret_cast<const char*>(data), size));
    ByteChoices choose{data, size};
    const orvel::testing::MaskingDocument doc = orvel::testing::GenerateMaskingDocument(choose);
    const std::string masked = Quinterra::MaskSecrets(doc.text);
    for (const std::string& secret : doc.secrets) FUZZ_CHECK(masked.find(secret) == std::string::npos);
    for (const std::string& kept : doc.kept) FUZZ_CHECK(masked.find(kept) != std::string::npos);
    return 0;
}
