#pragma once
// The engine's rich-text subset: <color=#RRGGBBAA>, <color=#RRGGBB>, <color=name> ...
// </color>, <b> ... </b>, <i> ... </i> and <size=N> ... </size>. Anything else that looks like
// a tag is ordinary text. Malformed rich text (a tag left open, a closing tag that does not
// match, a colour or size that does not parse) is shown as plain text, the whole string
// literally.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/color.h"

namespace uikit {

struct TextRun {
    std::string text;            // UTF-8, tags removed
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;  // recorded; drawn upright
    int size = 0;         // 0: the label's own size

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Fills runs and returns true for well-formed rich text; otherwise runs is the whole text as
// one plain run and the result is false.
bool ParseRichText(std::string_view text, std::vector<TextRun>& runs);

// The runs a label shows: parsed when richText is on, else the text as it stands.
std::vector<TextRun> TextRuns(std::string_view text, bool richText);

}  // namespace uikit
