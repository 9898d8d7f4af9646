#include "platform/base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace base {

namespace {

// A decimal number: value = 0.d1d2d3... x 10^scale. No leading or trailing zeros in digits;
// zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;
    int roundTripPrecision = 15;  // digits a plain "G" shows before switching to an exponent
    bool integer = false;
    std::uint64_t magnitude = 0;  // integers only
};

void Trim(Decimal& d) {
    std::size_t end = d.digits.size();
    while (end > 0 && d.digits[end - 1] == '0') --end;
    d.digits.resize(end);
    std::size_t start = 0;
    while (start < d.digits.size() && d.digits[start] == '0') ++start;
    d.digits.erase(0, start);
    d.scale -= static_cast<int>(start);
    if (d.digits.empty()) d.scale = 0;
}

// Digits from the scientific text of std::to_chars ("-1.2345e+03").
Decimal FromScientific(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int beforePoint = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        d.digits += text[i];
        if (!point) ++beforePoint;
    }
    int exponent = 0;
    if (i < text.size()) {
        ++i;
        if (i < text.size() && text[i] == '+') ++i;
        std::from_chars(text.data() + i, text.data() + text.size(), exponent);
    }
    d.scale = exponent + beforePoint;
    Trim(d);
    return d;
}

template <class F>
Decimal FromFloating(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Decimal d = FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    d.negative = std::signbit(value);
    d.roundTripPrecision = std::is_same_v<F, float> ? 7 : 15;
    return d;
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal d;
    d.negative = negative;
    d.integer = true;
    d.magnitude = magnitude;
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Keeps the first `position` digits, rounding by the digits dropped.
void RoundAt(Decimal& d, int position, MidpointRounding mode) {
    const int count = static_cast<int>(d.digits.size());
    if (position >= count) return;
    if (position < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const char next = d.digits[static_cast<std::size_t>(position)];
    bool up = false;
    if (mode == MidpointRounding::AwayFromZero) {
        up = next >= '5';
    } else if (next > '5') {
        up = true;
    } else if (next == '5') {
        const bool beyond = position + 1 < count;  // trimmed digits: anything after is non-zero
        const bool odd = position > 0 && (d.digits[static_cast<std::size_t>(position - 1)] - '0') % 2 == 1;
        up = beyond || odd;
    }
    d.digits.resize(static_cast<std::size_t>(position));
    if (up) {
        int i = position - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    Trim(d);
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// Inserts group separators into a run of integer digits.
std::string Group(const std::string& integer, const NumberFormatInfo& info) {
    if (info.groupSizes.empty() || info.groupSizes[0] <= 0) return integer;
    std::vector<std::size_t> cuts;  // positions counted from the right
    std::size_t total = 0;
    std::size_t sizeIndex = 0;
    while (true) {
        const int size = info.groupSizes[sizeIndex];
        if (size <= 0) break;
        total += static_cast<std::size_t>(size);
        if (total >= integer.size()) break;
        cuts.push_back(total);
        if (sizeIndex + 1 < info.groupSizes.size()) ++sizeIndex;
    }
    std::string out;
    out.reserve(integer.size() + cuts.size() * info.groupSeparator.size());
    for (std::size_t i = 0; i < integer.size(); ++i) {
        const std::size_t fromRight = integer.size() - i;
        if (i > 0) {
            for (std::size_t cut : cuts) {
                if (cut == fromRight) out += info.groupSeparator;
            }
        }
        out += integer[i];
    }
    return out;
}

// Fixed-point digits: integer part (grouped or not) and exactly `decimals` fraction digits.
std::string Fixed(const Decimal& d, int decimals, const NumberFormatInfo& info, bool grouped) {
    std::string integer;
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) integer += DigitAt(d, i);
    } else {
        integer = "0";
    }
    std::string out = grouped ? Group(integer, info) : integer;
    if (decimals > 0) {
        out += info.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.scale + i);
    }
    return out;
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign,
                    const NumberFormatInfo& info) {
    out += letter;
    if (exponent < 0) {
        out += info.negativeSign;
        exponent = -exponent;
    } else if (positiveSign) {
        out += '+';
    }
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

std::string General(const Decimal& d, int maxDigits, char exponentLetter, const NumberFormatInfo& info) {
    int position = d.scale;
    bool scientific = false;
    if (position > maxDigits || position < -3) {
        position = 1;
        scientific = true;
    }
    std::string out;
    int next = 0;
    if (position > 0) {
        for (; next < position; ++next) out += DigitAt(d, next);
    } else {
        out += '0';
    }
    const int count = static_cast<int>(d.digits.size());
    if (next < count || position < 0) {
        out += info.decimalSeparator;
        for (int k = position; k < 0; ++k) out += '0';
        for (; next < count; ++next) out += d.digits[static_cast<std::size_t>(next)];
    }
    if (scientific) AppendExponent(out, d.scale - 1, exponentLetter, 2, true, info);
    return out;
}

std::string Scientific(const Decimal& d, int decimals, char exponentLetter, const NumberFormatInfo& info) {
    std::string out(1, DigitAt(d, 0));
    if (decimals > 0) {
        out += info.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) out += DigitAt(d, i);
    }
    AppendExponent(out, IsZero(d) ? 0 : d.scale - 1, exponentLetter, 3, true, info);
    return out;
}

std::string Signed(const Decimal& d, std::string text, const NumberFormatInfo& info) {
    return d.negative && !IsZero(d) ? info.negativeSign + text : text;
}

// ---- custom patterns ----------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Start of a section (0 positive, 1 negative, 2 zero); a missing or empty section is the first.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i++];
        if (c == '\'' || c == '"') {
            while (i < format.size() && format[i++] != c) {
            }
        } else if (c == '\\') {
            if (i < format.size()) ++i;
        } else if (c == ';') {
            if (--section != 0) continue;
            if (i < format.size() && format[i] != ';') return i;
            return 0;
        }
    }
    return 0;
}

std::string Custom(Decimal d, std::string_view format, const NumberFormatInfo& info, MidpointRounding rounding) {
    std::size_t section = FindSection(format, IsZero(d) ? 2 : (d.negative ? 1 : 0));
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT32_MAX;
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT32_MAX;
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        for (std::size_t i = section; i < format.size() && format[i] != ';';) {
            const char c = format[i++];
            switch (c) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == INT32_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (i < format.size() && format[i++] != c) {
                    }
                    break;
                case '\\':
                    if (i < format.size()) ++i;
                    break;
                case 'E':
                case 'e':
                    if ((i < format.size() && format[i] == '0') ||
                        (i + 1 < format.size() && (format[i] == '+' || format[i] == '-') && format[i + 1] == '0')) {
                        while (++i < format.size() && format[i] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    if (format.substr(i - 1, kPerMille.size()) == kPerMille) {
                        scaleAdjust += 3;
                        i += kPerMille.size() - 1;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand
            } else {
                thousandSeps = true;
            }
        }
        if (!IsZero(d)) {
            d.scale += scaleAdjust;
            RoundAt(d, scientific ? digitCount : d.scale + digitCount - decimalPos, rounding);
            if (IsZero(d)) {
                const std::size_t zero = FindSection(format, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            d.scale = 0;
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        digPos = d.scale > decimalPos ? d.scale : decimalPos;
        adjust = d.scale - decimalPos;
    }

    // Where group separators go, counted in digits left of the decimal point.
    std::vector<int> groupAt;
    if (thousandSeps && !info.groupSizes.empty()) {
        std::size_t sizeIndex = 0;
        int total = info.groupSizes[0];
        int size = total;
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int digits = firstDigit > totalDigits ? firstDigit : totalDigits;
        while (digits > total && size > 0) {
            groupAt.push_back(total);
            if (sizeIndex + 1 < info.groupSizes.size()) size = info.groupSizes[++sizeIndex];
            total += size;
        }
    }
    int groupIndex = static_cast<int>(groupAt.size()) - 1;
    auto maybeGroup = [&](std::string& out) {
        if (groupIndex >= 0 && digPos > 1 && digPos == groupAt[static_cast<std::size_t>(groupIndex)] + 1) {
            out += info.groupSeparator;
            --groupIndex;
        }
    };

    std::string out;
    std::size_t cur = 0;  // next digit of d
    auto nextDigit = [&]() -> char { return cur < d.digits.size() ? d.digits[cur++] : '\0'; };
    auto digitsLeft = [&] { return cur < d.digits.size(); };
    bool decimalWritten = false;
    for (std::size_t i = section; i < format.size() && format[i] != ';';) {
        const char c = format[i++];
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // More integer digits than placeholders: the first placeholder takes them all.
            while (adjust > 0) {
                const char digit = nextDigit();
                out += digit != '\0' ? digit : '0';
                maybeGroup(out);
                --digPos;
                --adjust;
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = '\0';
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    digit = nextDigit();
                    if (digit == '\0' && digPos > lastDigit) digit = '0';
                }
                if (digit != '\0') {
                    out += digit;
                    maybeGroup(out);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (decimalPos < digitCount && digitsLeft())) {
                    out += info.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += info.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i] != c) out += format[i++];
                if (i < format.size()) ++i;
                break;
            case '\\':
                if (i < format.size()) out += format[i++];
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += c;
                    if (i < format.size() && (format[i] == '+' || format[i] == '-')) out += format[i++];
                    while (i < format.size() && format[i] == '0') out += format[i++];
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (i < format.size() && format[i] == '0') {
                    ++minDigits;
                } else if (i + 1 < format.size() && format[i] == '+' && format[i + 1] == '0') {
                    positiveSign = true;
                } else if (!(i + 1 < format.size() && format[i] == '-' && format[i + 1] == '0')) {
                    out += c;
                    break;
                }
                while (++i < format.size() && format[i] == '0') ++minDigits;
                if (minDigits > 10) minDigits = 10;
                AppendExponent(out, IsZero(d) ? 0 : d.scale - decimalPos, c, minDigits, positiveSign, info);
                scientific = false;
                break;
            }
            default:
                if (format.substr(i - 1, kPerMille.size()) == kPerMille) {
                    out += info.perMilleSymbol;
                    i += kPerMille.size() - 1;
                } else {
                    out += c;
                }
                break;
        }
    }
    const bool firstSection = section == 0;
    if (d.negative && firstSection && !IsZero(d)) out.insert(0, info.negativeSign);
    return out;
}

// ---- standard formats ---------------------------------------------------------------------

bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        if (format.size() > 4) return false;
        int value = 0;
        for (std::size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9') return false;
            value = value * 10 + (format[i] - '0');
        }
        precision = value;
    }
    letter = c;
    return true;
}

std::string Hex(std::uint64_t bits, int precision, bool upper) {
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), (upper ? kUpper : kLower)[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < precision) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    return out;
}

std::string FormatDecimal(Decimal d, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    const NumberFormatInfo& info = culture.NumberFormat();
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) return Custom(std::move(d), format, info, rounding);
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    switch (upper) {
        case 'C': {
            const int decimals = precision >= 0 ? precision : info.currencyDecimalDigits;
            RoundAt(d, d.scale + decimals, rounding);
            const std::string body = Fixed(d, decimals, info, true);
            if (d.negative && !IsZero(d)) return info.currencyNegativePrefix + body + info.currencyNegativeSuffix;
            return info.currencyPositivePrefix + body + info.currencyPositiveSuffix;
        }
        case 'D': {
            RoundAt(d, d.scale, rounding);
            std::string digits = Fixed(d, 0, info, false);
            if (static_cast<int>(digits.size()) < precision) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return Signed(d, digits, info);
        }
        case 'E': {
            const int decimals = precision >= 0 ? precision : 6;
            RoundAt(d, decimals + 1, rounding);
            return Signed(d, Scientific(d, decimals, letter, info), info);
        }
        case 'F':
        case 'N': {
            const int decimals = precision >= 0 ? precision : info.numberDecimalDigits;
            RoundAt(d, d.scale + decimals, rounding);
            return Signed(d, Fixed(d, decimals, info, upper == 'N'), info);
        }
        case 'P': {
            const int decimals = precision >= 0 ? precision : info.numberDecimalDigits;
            if (!IsZero(d)) d.scale += 2;
            RoundAt(d, d.scale + decimals, rounding);
            const std::string body = Fixed(d, decimals, info, true);
            if (d.negative && !IsZero(d)) return info.percentNegativePrefix + body + info.percentNegativeSuffix;
            return info.percentPositivePrefix + body + info.percentPositiveSuffix;
        }
        case 'X':
            if (d.integer) {
                return Hex(d.negative ? ~d.magnitude + 1 : d.magnitude, precision, letter == 'X');
            }
            [[fallthrough]];
        case 'G':
        case 'R':
        default: {
            const char exponent = letter == 'g' || letter == 'r' ? 'e' : 'E';
            int maxDigits = 0;
            if (upper == 'G' && precision > 0) {
                RoundAt(d, precision, rounding);
                maxDigits = precision;
            } else if (d.integer) {
                maxDigits = d.scale > 0 ? d.scale : 1;
            } else {
                maxDigits = std::max(static_cast<int>(d.digits.size()), d.roundTripPrecision);
            }
            return Signed(d, General(d, maxDigits, exponent, info), info);
        }
    }
}

template <class F>
std::string FormatFloating(F value, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    const NumberFormatInfo& info = culture.NumberFormat();
    if (std::isnan(value)) return info.nanSymbol;
    if (std::isinf(value)) return value > 0 ? info.positiveInfinitySymbol : info.negativeInfinitySymbol;
    return FormatDecimal(FromFloating(value), format, culture, rounding);
}

template <class F>
std::string InvariantText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return FormatFloating(value, "R", Culture::Invariant(), MidpointRounding::ToEven);
    return std::string(buffer, result.ptr);
}

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    return FormatFloating(value, format, culture, rounding);
}

std::string FormatNumber(float value, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    return FormatFloating(value, format, culture, rounding);
}

std::string FormatInt64(std::int64_t value, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FormatDecimal(FromInteger(value < 0, magnitude), format, culture, rounding);
}

std::string FormatUInt64(std::uint64_t value, std::string_view format, const Culture& culture, MidpointRounding rounding) {
    return FormatDecimal(FromInteger(false, value), format, culture, rounding);
}

std::string ToStringInvariant(double value) { return InvariantText(value); }
std::string ToStringInvariant(float value) { return InvariantText(value); }

double Math::Round(double value, int digits, MidpointRounding mode) {
    if (digits < 0) digits = 0;
    if (digits > 15) digits = 15;
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    Decimal d = FromFloating(value);
    RoundAt(d, d.scale + digits, mode);
    if (IsZero(d)) return std::copysign(0.0, value);
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.scale);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::string FormatArg::ToString(std::string_view format, const Culture& culture) const {
    struct Visitor {
        std::string_view format;
        const Culture& culture;
        std::string operator()(double v) const { return FormatNumber(v, format, culture); }
        std::string operator()(float v) const { return FormatNumber(v, format, culture); }
        std::string operator()(std::int64_t v) const { return FormatInt64(v, format, culture); }
        std::string operator()(std::uint64_t v) const { return FormatUInt64(v, format, culture); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(Char v) const { return std::string(1, v.c); }
        std::string operator()(std::string_view v) const { return std::string(v); }
        std::string operator()(const DateTime& v) const { return v.ToString(format, culture); }
        std::string operator()(TimeSpan v) const { return v.ToString(format, culture); }
    };
    return std::visit(Visitor{format, culture}, m_value);
}

std::string FormatComposite(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            out += '}';
            i += i + 1 < format.size() && format[i + 1] == '}' ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        const std::size_t start = i;
        std::size_t j = i + 1;
        auto skipSpaces = [&] {
            while (j < format.size() && format[j] == ' ') ++j;
        };
        skipSpaces();
        std::size_t index = 0;
        bool hasIndex = false;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 1'000'000) {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            hasIndex = true;
            ++j;
        }
        skipSpaces();
        int alignment = 0;
        bool ok = hasIndex;
        if (ok && j < format.size() && format[j] == ',') {
            ++j;
            skipSpaces();
            const bool left = j < format.size() && format[j] == '-';
            if (left) ++j;
            bool hasWidth = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && alignment < 100'000) {
                alignment = alignment * 10 + (format[j] - '0');
                hasWidth = true;
                ++j;
            }
            if (left) alignment = -alignment;
            ok = hasWidth;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (ok && j < format.size() && format[j] == ':') {
            const std::size_t formatStart = ++j;
            while (j < format.size() && format[j] != '}' && format[j] != '{') ++j;
            itemFormat = format.substr(formatStart, j - formatStart);
        }
        ok = ok && j < format.size() && format[j] == '}' && index < args.size();
        if (!ok) {
            // Not an item: copy the text up to where reading stopped.
            const std::size_t end = j < format.size() && format[j] == '}' ? j + 1 : j;
            out.append(format.substr(start, (end > start + 1 ? end : start + 1) - start));
            i = end > start + 1 ? end : start + 1;
            continue;
        }
        std::string text = args[index].ToString(itemFormat, culture);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodePoints(text);
        if (length < width) {
            if (alignment > 0) {
                out.append(width - length, ' ');
                out += text;
            } else {
                out += text;
                out.append(width - length, ' ');
            }
        } else {
            out += text;
        }
        i = j + 1;
    }
    return out;
}

}  // namespace base
