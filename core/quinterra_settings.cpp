/*
 * Turns settings text into a typed record, and enumeration values into their names.
 * ReadQuinterraSettings works on a copy of the caller's record and passes one field after another
 * to a Reader, which looks up the key, parses the text and writes the field. The first value that
 * does not parse stops further lookups, and the copy then never replaces the record. ReadEnum
 * matches names against the ToString overloads, so the same tables serve reading and writing.
 * SetValue guards the shared asset and uses the action alone to decide whether anything changed.
 */
#include "core/quinterra_settings.h"

#include <charconv>
#include <optional>

#include "core/app_settings.h"
#include "platform/base/strings.h"
#include "platform/uikit/sprites.h"

namespace Quinterra {

std::string_view ToString(ENVIRONMENT environment) {
    switch (environment) {
        case ENVIRONMENT::SAND_BOX: return "SAND_BOX";
        case ENVIRONMENT::PRODUCTION: return "PRODUCTION";
        case ENVIRONMENT::BETA: return "BETA";
        case ENVIRONMENT::DEVELOPMENT: return "DEVELOPMENT";
    }
    // Reached by a value cast from outside the enumeration. Leaving out a default case lets a
    // compiler warn when a new enumerator has no name here.
    return {};
}

std::string LowerCaseName(ENVIRONMENT environment) {
    return base::AsciiLower(ToString(environment));
}

std::string_view ToString(BUILD_TYPE buildType) {
    switch (buildType) {
        case BUILD_TYPE::Full: return "Full";
        case BUILD_TYPE::NoPayments: return "NoPayments";
    }
    return {};
}

std::string_view ToString(ORIENTATION orientation) {
    switch (orientation) {
        case ORIENTATION::PORTRAIT: return "PORTRAIT";
        case ORIENTATION::LANDSCAPE: return "LANDSCAPE";
    }
    return {};
}

std::string_view ToString(LaunchAction action) {
    switch (action) {
        case LaunchAction::None: return "None";
        case LaunchAction::ExitOrvel: return "ExitOrvel";
        case LaunchAction::EnterOrvel: return "EnterOrvel";
        case LaunchAction::EnterGame: return "EnterGame";
        case LaunchAction::ExitGame: return "ExitGame";
        case LaunchAction::OpenQT: return "OpenQT";
        case LaunchAction::CloseQT: return "CloseQT";
    }
    return {};
}

namespace {

constexpr std::string_view kGroup = "quinterra.";

// An enumeration value by its name or its number; none outside [0, count).
template <class E>
std::optional<E> ReadEnum(std::string_view text, int count) {
    // Walks the values from 0 up, so the enumerators must be contiguous from zero: "BETA" matches
    // at i = 2. The comparison is case sensitive.
    for (int i = 0; i < count; ++i)
        if (ToString(static_cast<E>(i)) == text) return static_cast<E>(i);
    int number = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits and in range. With count 4, "3" is accepted, "4" and "-1"
    // parse but fall outside the range, and "2x" stops before its end.
    if (ec == std::errc() && end == text.data() + text.size() && number >= 0 && number < count)
        return static_cast<E>(number);
    return std::nullopt;
}

class Reader {
public:
    Reader(const AppSettings& settings, std::string& error) : m_settings(settings), m_error(error) {}

    bool ok() const { return m_ok; }

    void Text(const char* field, std::string& out) {
        if (auto value = Find(field)) out = *value;
    }

    void Flag(const char* field, bool& out) {
        auto value = Find(field);
        if (!value) return;
        if (*value == "true") out = true;
        else if (*value == "false") out = false;
        else Fail(field, "is not true or false");
    }

    void Number(const char* field, std::int32_t& out) {
        auto value = Find(field);
        if (!value) return;
        std::int32_t number = 0;
        const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), number);
        // "12fps" parses as 12 but stops at the "f", and a number too large for 32 bits sets ec;
        // both fail before the field is touched.
        if (ec != std::errc() || end != value->data() + value->size()) Fail(field, "is not a whole number");
        else out = number;
    }

    template <class E>
    void Enum(const char* field, E& out, int count) {
        auto value = Find(field);
        if (!value) return;
        if (auto read = ReadEnum<E>(*value, count)) out = *read;
        else Fail(field, "names no value");
    }

    void Picture(const char* field, std::shared_ptr<uikit::Sprite>& out) {
        // An empty value clears the picture, while a missing key keeps the one already there.
        if (auto value = Find(field)) out = value->empty() ? nullptr : uikit::Sprites::Load(*value);
    }

private:
    std::optional<std::string> Find(const char* field) const {
        // After a failure each lookup acts like a missing key, so later calls change nothing and
        // the first error message stays.
        if (!m_ok) return std::nullopt;
        return m_settings.Find(std::string(kGroup) + field);
    }

    void Fail(const char* field, const char* what) {
        // Say which setting; its value may be a secret of someone's deployment, so it is left out.
        m_error = "setting " + std::string(kGroup) + field + " " + what;
        m_ok = false;
    }

    const AppSettings& m_settings;
    std::string& m_error;
    bool m_ok = true;
};

}  // namespace

bool ReadQuinterraSettings(const AppSettings& settings, QuinterraSettings& record, std::string& error) {
    QuinterraSettings read = record;
    Reader reader(settings, error);
    // The count is one past the highest action, CloseQT = 6, and has to grow with the enumeration
    // or a new action will not read.
    reader.Enum("action", read.action, 7);
    reader.Enum("Environment", read.Environment, QuinterraSettings::ENVIRONMENT_COUNT);
    reader.Enum("BuildType", read.BuildType, 2);
    reader.Text("InitialScene", read.InitialScene);
    reader.Text("GameScene", read.GameScene);
    reader.Text("GameRulesScene", read.GameRulesScene);
    reader.Flag("EnterOrvelAutomatically", read.EnterOrvelAutomatically);
    reader.Enum("GameOrientation", read.GameOrientation, 2);
    reader.Text("GameID", read.GameID);
    reader.Number("VideoFrameRate", read.VideoFrameRate);
    reader.Text("ApplePayMerchantId", read.ApplePayMerchantId);
    reader.Flag("InGameZBBanner", read.InGameZBBanner);
    // Pictures last, so a bad value elsewhere loads none.
    reader.Picture("GameIcon", read.GameIcon);
    reader.Picture("LayoutBackground", read.LayoutBackground);
    if (!reader.ok()) return false;
    record = std::move(read);
    return true;
}

namespace SO {

void SO_QuinterraSettings::SetValue(const QuinterraSettings& value) {
    if (Value.action == value.action) return;
    // Stored before the announcement, because a listener such as SceneLauncher::Launch reads the
    // action back from the asset.
    Value = value;
    OnValueChanged.Invoke();
}

}  // namespace SO

}  // namespace Quinterra
