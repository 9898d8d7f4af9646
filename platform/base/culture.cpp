/*
 * Turns a culture name into the number and date conventions that go with it, taken from ICU.
 * LocaleOf canonicalises the name, and DataFor finds the result in a shared cache or has MakeData
 * build it: the dates start as a copy of the invariant set, then FillDates and FillNumbers
 * overwrite what ICU supplies. ICU date patterns pass through FromIcuPattern, since their letters
 * differ from the specifiers used here. A Culture holds a shared pointer to finished, constant
 * data. One mutex guards both the cache and the process-wide current culture.
 */
#include "platform/base/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <map>
#include <mutex>
#include <optional>

namespace base {

// For the invariant culture name and icuId stay empty; MakeData fills both and clears the
// invariant flag.
struct Culture::Data {
    std::string name;
    std::string icuId;
    std::string language;
    bool invariant = true;
    NumberFormatInfo numbers;
    DateTimeFormatInfo dates;
};

namespace {

std::string ToUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// ICU's date patterns use narrow no-break spaces before the day period; the app's texts use a
// plain space there.
std::string PlainSpaces(std::string s) {
    static const std::string kNarrow = "\xE2\x80\xAF";
    for (std::size_t at; (at = s.find(kNarrow)) != std::string::npos;) s.replace(at, kNarrow.size(), " ");
    return s;
}

// ICU reserves the ASCII letters for pattern fields, so a letter outside quotes is a field and
// other characters are text. The range test does not depend on the C locale.
bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendLiteral(std::string& out, const std::string& literal) {
    if (literal.empty()) return;
    out += '\'';
    out += literal;
    out += '\'';
}

// Rewrites an ICU date pattern with the custom date specifiers this library formats with.
std::string FromIcuPattern(const icu::UnicodeString& pattern) {
    // The index moves on by whole runs: a quoted section, a stretch of one repeated letter, or a
    // single other character. "EEEE, MMM d, y" comes out as "dddd, MMM d, yyyy".
    std::string out;
    const std::int32_t n = pattern.length();
    for (std::int32_t i = 0; i < n;) {
        const char16_t c = pattern.charAt(i);
        if (c == '\'') {
            // A quoted run; '' is one quote, inside or outside the run.
            if (i + 1 < n && pattern.charAt(i + 1) == '\'') {
                out += "\\'";
                i += 2;
                continue;
            }
            std::string literal;
            ++i;
            while (i < n) {
                if (pattern.charAt(i) == '\'') {
                    if (i + 1 < n && pattern.charAt(i + 1) == '\'') {
                        // A doubled quote inside a run ends the literal so far, and the quote is
                        // written escaped between two quoted pieces: h 'o''clock' becomes h
                        // 'o'\''clock'.
                        AppendLiteral(out, literal);
                        literal.clear();
                        out += "\\'";
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Copying the stretch in one piece keeps surrogate pairs together for the UTF-8
                // conversion.
                const std::int32_t start = i;
                while (i < n && pattern.charAt(i) != '\'') ++i;
                literal += ToUtf8(icu::UnicodeString(pattern, start, i - start));
            }
            AppendLiteral(out, literal);
            continue;
        }
        if (IsAsciiLetter(c)) {
            std::int32_t count = 1;
            while (i + count < n && pattern.charAt(i + count) == c) ++count;
            i += count;
            switch (c) {
                case 'y':
                case 'u':
                case 'Y':
                    // In ICU a lone y means the full year, so just the two-letter form stays
                    // short: y gives yyyy and yy gives yy.
                    out += count == 2 ? "yy" : "yyyy";
                    break;
                case 'M':
                case 'L':
                    // Five letters ask ICU for the narrow month name. They become the abbreviated
                    // name, so MMMMM gives MMM while MMMM stays as it is.
                    out += std::string(static_cast<std::size_t>(count > 4 ? 3 : count), 'M');
                    break;
                case 'd':
                    out += std::string(static_cast<std::size_t>(count > 2 ? 2 : count), 'd');
                    break;
                case 'E':
                case 'c':
                case 'e':
                    // Lengths up to three give the short day name and longer ones the full name:
                    // EEE becomes ddd, EEEE becomes dddd.
                    out += count >= 4 ? "dddd" : "ddd";
                    break;
                case 'a':
                case 'b':
                case 'B':
                    out += "tt";
                    break;
                case 'h':
                case 'H':
                case 'm':
                case 's':
                    out += std::string(static_cast<std::size_t>(count > 2 ? 2 : count), static_cast<char>(c));
                    break;
                case 'k':
                    // k also belongs to the 24-hour clock, and K below to the 12-hour clock, so
                    // they share H and h.
                    out += std::string(static_cast<std::size_t>(count > 2 ? 2 : count), 'H');
                    break;
                case 'K':
                    out += std::string(static_cast<std::size_t>(count > 2 ? 2 : count), 'h');
                    break;
                case 'S':
                    // The fraction is cut at seven digits: nine S give seven f.
                    out += std::string(static_cast<std::size_t>(count > 7 ? 7 : count), 'f');
                    break;
                case 'G':
                    out += "g";
                    break;
                case 'z':
                case 'Z':
                case 'v':
                case 'V':
                case 'O':
                case 'x':
                case 'X':
                    out += "zzz";
                    break;
                default:
                    break;  // fields with no custom specifier are left out
            }
            continue;
        }
        std::string text = ToUtf8(icu::UnicodeString(c));
        // Escaped so that these characters are read as text in the finished pattern.
        if (c == '%' || c == '\\' || c == '"' || IsAsciiLetter(c)) out += '\\';
        out += text;
        ++i;
    }
    return PlainSpaces(out);
}

std::string PatternOf(icu::DateFormat* format) {
    // The cast gives null for a null format as well as for another kind of DateFormat, so a failed
    // ICU create ends as an empty pattern.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (simple == nullptr) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return FromIcuPattern(pattern);
}

std::string DatePattern(icu::DateFormat::EStyle style, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    return PatternOf(format.get());
}

std::string TimePattern(icu::DateFormat::EStyle style, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(style, locale));
    return PatternOf(format.get());
}

std::string SkeletonPattern(icu::DateTimePatternGenerator* generator, const char* skeleton) {
    if (generator == nullptr) return {};
    UErrorCode status = U_ZERO_ERROR;
    // A skeleton names the wanted fields but not their order; the generator returns the locale's
    // own arrangement. MMMMd yields "MMMM d" in US English and "d 'de' MMMM" in Spanish.
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    return U_SUCCESS(status) ? FromIcuPattern(pattern) : std::string();
}

// The first run of non-field characters after the first field of a pattern.
std::string SeparatorOf(const std::string& pattern, std::string_view fields, const std::string& fallback) {
    // For "M/d/yyyy" and the fields "dMy" the scan finds M, steps over it and collects "/" until
    // it reaches d.
    std::size_t i = pattern.find_first_of(fields);
    if (i == std::string::npos) return fallback;
    while (i < pattern.size() && fields.find(pattern[i]) != std::string_view::npos) ++i;
    std::string separator;
    for (; i < pattern.size() && fields.find(pattern[i]) == std::string_view::npos; ++i) {
        // Quotes and backslashes are pattern syntax and not part of the visible separator.
        if (pattern[i] != '\'' && pattern[i] != '\\') separator += pattern[i];
    }
    // Text that runs to the end of the pattern has no field after it and separates nothing, so the
    // fallback is used, as it is when no characters were collected.
    return separator.empty() || i == pattern.size() ? fallback : separator;
}

template <std::size_t N>
void CopyNames(std::array<std::string, N>& names, const icu::UnicodeString* source, std::int32_t count,
               std::int32_t first) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::int32_t at = first + static_cast<std::int32_t>(i);
        // Entries ICU does not supply keep the value already in the array, which is the invariant
        // English one. With first at 1, slot 0 takes source[1] and slot 6 takes source[7].
        if (source != nullptr && at < count) names[i] = ToUtf8(source[at]);
    }
}

void FillDates(DateTimeFormatInfo& dates, const icu::Locale& locale) {
    dates.shortDatePattern = DatePattern(icu::DateFormat::kShort, locale);
    // A culture's short date shows the whole year.
    if (dates.shortDatePattern.find("yyyy") == std::string::npos) {
        // US English gives M/d/yy, which becomes M/d/yyyy. The four-letter form is ruled out
        // first, as yy would also match inside it.
        const std::size_t at = dates.shortDatePattern.find("yy");
        if (at != std::string::npos) dates.shortDatePattern.replace(at, 2, "yyyy");
    }
    // The full style is the one that includes the weekday.
    dates.longDatePattern = DatePattern(icu::DateFormat::kFull, locale);
    dates.shortTimePattern = TimePattern(icu::DateFormat::kShort, locale);
    // ICU's medium time already shows seconds; its long style would add a time zone.
    dates.longTimePattern = TimePattern(icu::DateFormat::kMedium, locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) generator.reset();
    dates.monthDayPattern = SkeletonPattern(generator.get(), "MMMMd");
    dates.yearMonthPattern = SkeletonPattern(generator.get(), "yMMMM");
    // Both separators are read from the converted patterns, so these two lines have to come after
    // the patterns are set.
    dates.dateSeparator = SeparatorOf(dates.shortDatePattern, "dMy", "/");
    dates.timeSeparator = SeparatorOf(dates.longTimePattern, "Hhms", ":");

    // ICU functions return at once when the status they are given already holds an error, so it is
    // cleared before the next, unrelated call.
    status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return;
    using S = icu::DateFormatSymbols;
    std::int32_t count = 0;
    const icu::UnicodeString* names = symbols.getWeekdays(count, S::FORMAT, S::WIDE);
    // ICU's weekday array leaves index 0 unused and has Sunday at 1; the month arrays below start
    // at 0.
    CopyNames(dates.dayNames, names, count, 1);
    names = symbols.getWeekdays(count, S::FORMAT, S::ABBREVIATED);
    CopyNames(dates.abbreviatedDayNames, names, count, 1);
    // Standalone names are for a month on its own, format names for one inside a date. They differ
    // in some languages: Polish has maj alone but maja beside a day.
    names = symbols.getMonths(count, S::STANDALONE, S::WIDE);
    CopyNames(dates.monthNames, names, count, 0);
    names = symbols.getMonths(count, S::STANDALONE, S::ABBREVIATED);
    CopyNames(dates.abbreviatedMonthNames, names, count, 0);
    names = symbols.getMonths(count, S::FORMAT, S::WIDE);
    CopyNames(dates.monthGenitiveNames, names, count, 0);
    names = symbols.getMonths(count, S::FORMAT, S::ABBREVIATED);
    CopyNames(dates.abbreviatedMonthGenitiveNames, names, count, 0);
    names = symbols.getAmPmStrings(count);
    if (count >= 2) {
        dates.amDesignator = PlainSpaces(ToUtf8(names[0]));
        dates.pmDesignator = PlainSpaces(ToUtf8(names[1]));
    }
    names = symbols.getEras(count);
    // Index 0 is the era before year 1, so the current era is at index 1.
    if (count >= 2) dates.eraName = ToUtf8(names[1]);
}

struct Affixes {
    std::string positivePrefix, positiveSuffix, negativePrefix, negativeSuffix;
    int fractionDigits = 2;
};

std::optional<Affixes> AffixesOf(icu::NumberFormat* format) {
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format);
    // Without a DecimalFormat there are no affixes to read; the empty result makes FillNumbers
    // leave its existing values alone.
    if (decimal == nullptr) return std::nullopt;
    Affixes a;
    icu::UnicodeString s;
    a.positivePrefix = ToUtf8(decimal->getPositivePrefix(s));
    a.positiveSuffix = ToUtf8(decimal->getPositiveSuffix(s));
    a.negativePrefix = ToUtf8(decimal->getNegativePrefix(s));
    a.negativeSuffix = ToUtf8(decimal->getNegativeSuffix(s));
    a.fractionDigits = decimal->getMaximumFractionDigits();
    return a;
}

void FillNumbers(NumberFormatInfo& numbers, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        using S = icu::DecimalFormatSymbols;
        numbers.decimalSeparator = ToUtf8(symbols.getSymbol(S::kDecimalSeparatorSymbol));
        numbers.groupSeparator = ToUtf8(symbols.getSymbol(S::kGroupingSeparatorSymbol));
        numbers.negativeSign = ToUtf8(symbols.getSymbol(S::kMinusSignSymbol));
        numbers.percentSymbol = ToUtf8(symbols.getSymbol(S::kPercentSymbol));
        numbers.perMilleSymbol = ToUtf8(symbols.getSymbol(S::kPerMillSymbol));
        numbers.nanSymbol = ToUtf8(symbols.getSymbol(S::kNaNSymbol));
        numbers.positiveInfinitySymbol = ToUtf8(symbols.getSymbol(S::kInfinitySymbol));
        // Joined from the two symbols set above, so it has to follow them.
        numbers.negativeInfinitySymbol = numbers.negativeSign + numbers.positiveInfinitySymbol;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> plain(icu::NumberFormat::createInstance(locale, status));
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(plain.get()); U_SUCCESS(status) && decimal) {
        const int primary = decimal->getGroupingSize();
        const int secondary = decimal->getSecondaryGroupingSize();
        if (primary > 0) {
            // Sizes are listed from the decimal separator outwards. {3} gives 1,234,567; Indian
            // English has a primary size of 3 and a secondary of 2, so {3, 2} gives 12,34,567.
            numbers.groupSizes = {primary};
            if (secondary > 0 && secondary != primary) numbers.groupSizes.push_back(secondary);
        }
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> currency(icu::NumberFormat::createCurrencyInstance(locale, status));
    if (auto a = U_SUCCESS(status) ? AffixesOf(currency.get()) : std::nullopt) {
        numbers.currencyPositivePrefix = a->positivePrefix;
        numbers.currencyPositiveSuffix = a->positiveSuffix;
        numbers.currencyNegativePrefix = a->negativePrefix;
        numbers.currencyNegativeSuffix = a->negativeSuffix;
        numbers.currencyDecimalDigits = a->fractionDigits;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(locale, status));
    if (auto a = U_SUCCESS(status) ? AffixesOf(percent.get()) : std::nullopt) {
        numbers.percentPositivePrefix = a->positivePrefix;
        numbers.percentPositiveSuffix = a->positiveSuffix;
        numbers.percentNegativePrefix = a->negativePrefix;
        numbers.percentNegativeSuffix = a->negativeSuffix;
    }
}

std::shared_ptr<const Culture::Data> MakeInvariant() {
    // The numbers keep the defaults of NumberFormatInfo; just the language and the dates are set
    // here.
    auto data = std::make_shared<Culture::Data>();
    data->invariant = true;
    data->language = "iv";
    DateTimeFormatInfo& d = data->dates;
    d.shortDatePattern = "MM/dd/yyyy";
    d.longDatePattern = "dddd, dd MMMM yyyy";
    d.shortTimePattern = "HH:mm";
    d.longTimePattern = "HH:mm:ss";
    d.monthDayPattern = "MMMM dd";
    d.yearMonthPattern = "yyyy MMMM";
    d.dateSeparator = "/";
    d.timeSeparator = ":";
    d.amDesignator = "AM";
    d.pmDesignator = "PM";
    d.eraName = "A.D.";
    d.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    d.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    d.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    d.monthGenitiveNames = d.monthNames;
    d.abbreviatedMonthGenitiveNames = d.abbreviatedMonthNames;
    return data;
}

const std::shared_ptr<const Culture::Data>& InvariantData() {
    static const std::shared_ptr<const Culture::Data> data = MakeInvariant();
    return data;
}

// "es_es", "es-ES" -> ICU's canonical locale; empty when the name is the invariant culture or
// cannot be read.
std::optional<icu::Locale> LocaleOf(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    std::string id(name);
    for (char& c : id) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '-') c = '_';
        // Letters, digits, dashes and underscores pass. A dot is refused, so "es_ES.UTF-8" ends up
        // as the invariant culture.
        if (!letterOrDigit && c != '_') return std::nullopt;
    }
    icu::Locale locale = icu::Locale::createCanonical(id.c_str());
    // An id such as "_ES" has a country but no language and counts as unreadable.
    if (locale.isBogus() || locale.getLanguage()[0] == '\0') return std::nullopt;
    return locale;
}

std::string DisplayName(const icu::Locale& locale) {
    // The id zh_Hant_TW becomes "zh-Hant-TW"; a missing script or country is left out along with
    // its dash.
    std::string name = locale.getLanguage();
    if (locale.getScript()[0] != '\0') name += std::string("-") + locale.getScript();
    if (locale.getCountry()[0] != '\0') name += std::string("-") + locale.getCountry();
    return name;
}

std::shared_ptr<const Culture::Data> MakeData(const icu::Locale& locale) {
    auto data = std::make_shared<Culture::Data>();
    data->invariant = false;
    data->name = DisplayName(locale);
    data->icuId = locale.getName();
    data->language = locale.getLanguage();
    // The copy comes first, so names that ICU cannot supply stay in English.
    data->dates = InvariantData()->dates;
    FillDates(data->dates, locale);
    FillNumbers(data->numbers, locale);
    return data;
}

std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Culture::Data> DataFor(std::string_view name) {
    std::optional<icu::Locale> locale = LocaleOf(name);
    if (!locale) return InvariantData();
    // Keyed by the canonical name, so "es_es" and "es-ES" share one entry.
    std::string key = DisplayName(*locale);
    // Held while MakeData builds, so two threads asking for the same culture do not both build it.
    // MakeData must not take this mutex, because it is not recursive.
    std::lock_guard lock(CacheMutex());
    static std::map<std::string, std::shared_ptr<const Culture::Data>> cache;
    auto& slot = cache[key];
    // A null slot was either created just now or left by a build that threw; both are built here.
    if (!slot) slot = MakeData(*locale);
    return slot;
}

std::shared_ptr<const Culture::Data>& CurrentData() {
    static std::shared_ptr<const Culture::Data> current = InvariantData();
    return current;
}

}  // namespace

Culture::Culture() : m_data(InvariantData()) {}

// A name that cannot be read yields the invariant culture and no error.
Culture::Culture(std::string_view name) : m_data(DataFor(name)) {}

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

Culture Culture::Current() {
    // The pointer is read under the lock, so SetCurrent cannot replace it halfway through.
    std::lock_guard lock(CacheMutex());
    return Culture(CurrentData());
}

void Culture::SetCurrent(const Culture& culture) {
    std::lock_guard lock(CacheMutex());
    CurrentData() = culture.m_data;
}

const std::string& Culture::Name() const { return m_data->name; }
const std::string& Culture::IcuLocaleId() const { return m_data->icuId; }
bool Culture::IsInvariant() const { return m_data->invariant; }
// This can be longer than two letters, as ICU gives "fil" for Filipino; the invariant culture
// answers "iv".
const std::string& Culture::TwoLetterLanguageName() const { return m_data->language; }
const NumberFormatInfo& Culture::NumberFormat() const { return m_data->numbers; }
const DateTimeFormatInfo& Culture::DateTimeFormat() const { return m_data->dates; }

}  // namespace base
