/*
 * Turns marked-up text into styled runs in one left-to-right pass. ParseRichText finds a '<...>'
 * pair, ApplyTag decides whether it is a tag and updates the current style, and Append emits the
 * text that stood before it. An opening tag pushes the style it replaces on a stack; a closing tag
 * must match the top entry and restores it. A malformed tag, or one still open at the end,
 * discards the runs built so far.
 */
#include "platform/uikit/rich_text.h"

#include <charconv>

namespace uikit {

namespace {

enum class Tag { Bold, Italic, Color, Size };

struct Style {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

struct Open {
    Tag tag;
    Style before;  // restored by the closing tag
};

// Strips one matching pair of quotes. The length check stops a lone quote from serving as both
// ends.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// True for an empty string, which lets "12." pass with an empty fraction, so the caller tests the
// whole part for emptiness itself.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number of pixels; a fractional size is accepted and its whole part used.
bool ParseSize(std::string_view value, int& size) {
    value = Unquote(value);
    std::size_t dot = value.find('.');
    std::string_view whole = value.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
    int parsed = 0;
    auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), parsed);
    // from_chars stops at the first non-digit and accepts a minus sign, so "12px" would read as 12
    // without the digit check; ec catches a number too large for int. "12.9" gives 12, while ".5"
    // and "0.5" fail.
    if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction) || ec != std::errc() || parsed <= 0)
        return false;
    size = parsed;
    return true;
}

TextRun PlainRun(std::string_view text) {
    TextRun run;
    run.text = std::string(text);
    return run;
}

// Extends the last run when the style is unchanged, so "<b>a</b><b>b</b>" yields a single bold
// "ab".
void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
            last.size == style.size) {
            last.text += text;
            return;
        }
    }
    runs.push_back({std::string(text), style.color, style.bold, style.italic, style.size});
}

enum class TagResult { NotATag, Applied, Malformed };

// tag is the text between '<' and '>'.
TagResult ApplyTag(std::string_view tag, Style& style, std::vector<Open>& open) {
    // Must run before the caller changes style, because it saves the value that the closing tag
    // brings back.
    auto openTag = [&](Tag kind) {
        open.push_back({kind, style});
        return TagResult::Applied;
    };
    auto closeTag = [&](Tag kind) {
        if (open.empty() || open.back().tag != kind) return TagResult::Malformed;
        style = open.back().before;
        open.pop_back();
        return TagResult::Applied;
    };
    // Tag names match exactly, including case and spaces: "<B>" and "<b >" fall through to
    // NotATag.
    if (tag == "b") {
        openTag(Tag::Bold);
        style.bold = true;
        return TagResult::Applied;
    }
    if (tag == "i") {
        openTag(Tag::Italic);
        style.italic = true;
        return TagResult::Applied;
    }
    if (tag == "/b") return closeTag(Tag::Bold);
    if (tag == "/i") return closeTag(Tag::Italic);
    if (tag == "/color") return closeTag(Tag::Color);
    if (tag == "/size") return closeTag(Tag::Size);
    if (tag.starts_with("color=")) {
        Color color;
        if (!ColorUtility::TryParseHtmlString(Unquote(tag.substr(6)), color)) return TagResult::Malformed;
        openTag(Tag::Color);
        style.color = color;
        return TagResult::Applied;
    }
    if (tag.starts_with("size=")) {
        int size = 0;
        if (!ParseSize(tag.substr(5), size)) return TagResult::Malformed;
        openTag(Tag::Size);
        style.size = size;
        return TagResult::Applied;
    }
    return TagResult::NotATag;
}

}  // namespace

bool ParseRichText(std::string_view text, std::vector<TextRun>& runs) {
    runs.clear();
    Style style;
    std::vector<Open> open;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = text.find('>', i + 1);
        std::size_t nextOpen = text.find('<', i + 1);
        if (close == std::string_view::npos) break;
        if (nextOpen < close) {  // "a < b <b>": the first '<' is text
            i = nextOpen;
            continue;
        }
        // The text before the tag belongs to the old style, and ApplyTag is about to overwrite it.
        Style before = style;
        TagResult result = ApplyTag(text.substr(i + 1, close - i - 1), style, open);
        if (result == TagResult::Malformed) {
            runs.assign(1, PlainRun(text));
            return false;
        }
        // plainStart stays where it is, so the bracketed text is emitted later as part of the
        // surrounding run.
        if (result == TagResult::NotATag) {
            i = close + 1;
            continue;
        }
        Append(runs, text.substr(plainStart, i - plainStart), before);
        i = close + 1;
        plainStart = i;
    }
    if (!open.empty()) {
        runs.assign(1, PlainRun(text));
        return false;
    }
    Append(runs, text.substr(plainStart), style);
    return true;
}

std::vector<TextRun> TextRuns(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (richText) {
        // The result can be ignored because a failed parse has already left the plain run in runs.
        ParseRichText(text, runs);
    } else if (!text.empty()) {
        runs.push_back(PlainRun(text));
    }
    return runs;
}

}  // namespace uikit
