/*
 * Converts colours between float channels, bytes, HSV and HTML text. Text is parsed into bytes,
 * either from hex digits or by a search through a fixed name table, and becomes a Color through
 * Color32; writing goes back the same way, so both directions work at 8-bit precision. Float
 * arithmetic leaves channels unclamped, and Clamp01 is applied where a result must fit a byte or
 * the 0 to 1 range. The functions keep no state between calls.
 */
#include "platform/uikit/color.h"

#include "platform/base/strings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace uikit {


namespace {

float Clamp01(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }  // NaN gives 0

// Clamping comes first because converting NaN or an out-of-range float to a byte is undefined. In
// the default rounding mode halves go to the even neighbour: 0.5 gives 127.5, then 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::nearbyint(Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// The names the engine's HTML colour parser knows.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},
    {"darkblue", 0x0000A0FF},  {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
    {"yellow", 0xFFFF00FF},    {"lime", 0x00FF00FF},   {"fuchsia", 0xFF00FFFF},
    {"white", 0xFFFFFFFF},     {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"black", 0x000000FF},     {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},
    {"navy", 0x000080FF},      {"teal", 0x008080FF},   {"aqua", 0x00FFFFFF},
    {"magenta", 0xFF00FFFF},
}};

// Red sits in the top byte and alpha in the lowest; each cast keeps the low 8 bits. 0xADD8E6FF
// gives 173, 216, 230, 255.
Color FromRgba(std::uint32_t v) {
    return Color32(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

// Takes the digits without the '#'. On failure color is left untouched.
bool ParseHex(std::string_view digits, Color& color) {
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    std::array<int, 8> v{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        v[i] = HexDigit(digits[i]);
        if (v[i] < 0) return false;
    }
    // Alpha starts at 255, so the 3 and 6 digit forms, which never write it, come out opaque.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    switch (digits.size()) {
        case 3:
        case 4:  // one digit per channel, doubled: "F80" is "FF8800"
            // Times 17 repeats the digit, since 17 is 0x11: 8 becomes 136, which is 0x88.
            for (std::size_t i = 0; i < digits.size(); ++i) bytes[i] = static_cast<std::uint8_t>(v[i] * 17);
            break;
        default:
            for (std::size_t i = 0; i < digits.size() / 2; ++i)
                bytes[i] = static_cast<std::uint8_t>(v[2 * i] * 16 + v[2 * i + 1]);
            break;
    }
    color = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Hex(std::initializer_list<std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

Color Color::LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float maxC = std::max({rgb.r, rgb.g, rgb.b});
    float minC = std::min({rgb.r, rgb.g, rgb.b});
    float delta = maxC - minC;
    v = maxC;
    // Black and greys have no hue, and returning here keeps the divisions below from dividing by
    // zero.
    if (maxC <= 0.0f || delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float sector;
    // The largest channel picks the third of the colour wheel, and the other two give the offset
    // within it, from -1 to 1 in sixths of a turn. With red largest and blue above green the
    // result is negative and is wrapped below: (1, 0, 0.5) gives -0.5, then -0.083, then about
    // 0.917.
    if (rgb.r == maxC)
        sector = (rgb.g - rgb.b) / delta;
    else if (rgb.g == maxC)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    h = sector / 6.0f;
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out{v, v, v, 1.0f};
    if (s > 0.0f) {
        // Dropping the whole turns lets any finite hue in: -0.25 becomes 0.75, so hue is 4.5,
        // sector 4 and f 0.5. A tiny negative h can round up to a full 6, which the remainder
        // sends back to sector 0.
        float hue = (h - std::floor(h)) * 6.0f;
        int sector = static_cast<int>(std::floor(hue)) % 6;
        float f = hue - std::floor(hue);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0: out = {v, t, p, 1.0f}; break;
            case 1: out = {q, v, p, 1.0f}; break;
            case 2: out = {p, v, t, 1.0f}; break;
            case 3: out = {p, q, v, 1.0f}; break;
            case 4: out = {t, p, v, 1.0f}; break;
            default: out = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        out.r = Clamp01(out.r);
        out.g = Clamp01(out.g);
        out.b = Clamp01(out.b);
    }
    return out;
}

float Color::maxColorComponent() const { return std::max({r, g, b}); }

// Any index other than 0, 1 or 2, negative ones included, reaches alpha.
float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        default: return a;
    }
}

float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

// Compares the squared distance over all four channels with about 1e-10, so colours closer than
// about 0.00001 are equal. A NaN channel makes a colour unequal even to itself.
bool operator==(Color x, Color y) {
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    t = Clamp01(t);
    // The cast drops the fraction, unlike ToByte: halfway from 0 to 255 is 127, not 128.
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(x + (static_cast<float>(y) - x) * t);
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

// The output is cleared first, so every failing path leaves it transparent. Names must match as a
// whole, with no trimming of spaces.
bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    color = Color::clear();
    if (text.empty()) return false;
    if (text.front() == '#') {
        Color parsed;
        if (!ParseHex(text.substr(1), parsed)) return false;
        color = parsed;
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (base::AsciiEqualsIgnoreCase(text, named.name)) {
            color = FromRgba(named.rgba);
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c(color);
    return Hex({c.r, c.g, c.b, c.a});
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    Color32 c(color);
    return Hex({c.r, c.g, c.b});
}

}  // namespace uikit
