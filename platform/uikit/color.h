#pragma once
// Colours as the engine keeps them: float channels (usually 0..1, not clamped), an 8-bit
// variant, HSV conversion and HTML colour text.
#include <cstdint>
#include <string>
#include <string_view>

namespace uikit {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // t is clamped to 0..1.
    static Color Lerp(Color from, Color to, float t);
    static Color LerpUnclamped(Color from, Color to, float t);

    // Hue, saturation and value, each 0..1 (hue 1 is a full turn).
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // With hdr false the result is clamped to 0..1. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;

    float& operator[](int index);
    float operator[](int index) const;

    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator*(Color x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
    friend Color operator*(float f, Color x) { return x * f; }
    friend Color operator/(Color x, float f) { return {x.r / f, x.g / f, x.b / f, x.a / f}; }
    // Equal when every channel is within a tiny distance, like the engine's comparison.
    friend bool operator==(Color x, Color y);
    friend bool operator!=(Color x, Color y) { return !(x == y); }
};

// 8-bit channels; converts to and from Color (clamped, rounded).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c);
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static Color32 Lerp(Color32 from, Color32 to, float t);

    friend bool operator==(Color32 x, Color32 y) = default;
};

class ColorUtility {
public:
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour name
    // ("red", "lightblue" ...). Anything else gives false and a fully transparent colour.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // Eight upper-case hex digits, "FF0000FF"; no '#'.
    static std::string ToHtmlStringRGBA(Color color);
    // Six upper-case hex digits, "FF0000".
    static std::string ToHtmlStringRGB(Color color);
};

}  // namespace uikit
