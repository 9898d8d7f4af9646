// Rich text parsed and laid out, wrapped to a width the first byte picks: every character lands
// in exactly one line, in order, at a pen position inside the text's width.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/uikit/rich_text.h"
#include "platform/uikit/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    uikit::TextSettings settings;
    settings.fontSize = 8 + data[0] % 24;
    settings.richText = (data[0] & 0x80) != 0;
    settings.wrapWidth = static_cast<float>(data[0] % 7) * 30.0f;
    std::vector<uikit::TextRun> runs;
    uikit::ParseRichText(text, runs);
    const uikit::TextLayout layout = uikit::LayoutText(text, settings);
    std::size_t next = 0;
    for (const uikit::TextLine& line : layout.lines) {
        FUZZ_CHECK(line.firstGlyph == next);
        next = line.firstGlyph + line.glyphCount;
        FUZZ_CHECK(next <= layout.glyphs.size());
        FUZZ_CHECK(std::isfinite(line.width) && line.width <= layout.width);
    }
    FUZZ_CHECK(next == layout.glyphs.size());
    for (const uikit::LaidGlyph& glyph : layout.glyphs) FUZZ_CHECK(std::isfinite(glyph.x) && glyph.x >= 0.0f);
    return 0;
}
