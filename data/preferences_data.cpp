/*
 * Keeps preference values as text in a list, with a dictionary from id to list position for
 * lookup. Typed setters turn their value into text and pass through SetValue, which checks the
 * entry's type; typed getters fetch the text through GetValue and parse it. Code that changes the
 * list directly must call FillPreferencesDictionary afterwards, or lookups work with old
 * positions.
 */
#include "data/preferences_data.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "core/log.h"
#include "data/storage_utilities.h"
#include "platform/base/strings.h"

namespace Quinterra {

PreferencesData::PreferenceValue::PreferenceValue(std::string id, std::string value,
                                                  std::int32_t valueType, bool editor)
    : Id(std::move(id)), Value(std::move(value)), ValueType(valueType), Editor(editor) {}

// The match is exact and case-sensitive. A new key whose value must stay out of the log has to be
// added to this list.
bool PreferencesData::PreferenceValue::IsMaskedKey(std::string_view id) {
    static constexpr std::string_view kMasked[] = {"accessToken", "refreshToken", "identityProvider",
                                                   "playerID",    "lastCardUsed", "waitingVideo",
                                                   "instanceId"};
    for (std::string_view key : kMasked) {
        if (key == id) return true;
    }
    return false;
}

void PreferencesData::PreferenceValue::PrintPreferenceValue() const {
    Log::Show("I'm an element of the preferences list, my values are: id: " + Id +
                  ", value: " + (IsMaskedKey(Id) ? std::string("***") : Value),
              Log::LogType::MESSAGE);
}

namespace {

std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for negative values, which a plain char can hold, hence the cast.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A leading "+" is allowed once; the number parser takes only "-".
std::string_view StripPlus(std::string_view text) {
    // "+3" becomes "3". "+-1" stays whole so that the parser rejects it instead of reading -1, and
    // a lone "+" is rejected too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string PreferencesData::ToText(std::int32_t value) { return std::to_string(value); }

std::string PreferencesData::ToText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 25.1f gives "25.1". It adds no terminator, so the string is built from
    // the range.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string PreferencesData::ToText(bool value) { return value ? "True" : "False"; }

std::int32_t PreferencesData::ParseInt(std::string_view text) {
    text = StripPlus(Trim(text));
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "99999999999" fails by range, while "2.5" parses as 2 and is caught
    // only because the parser stopped at the point.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

float PreferencesData::ParseFloat(std::string_view text) {
    text = StripPlus(Trim(text));
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0.0f;
    return value;
}

bool PreferencesData::ParseBool(std::string_view text) {
    // Only the word counts, in any case: "TRUE" is true, but "1" is false.
    return base::AsciiEqualsIgnoreCase(Trim(text), "True");
}

void PreferencesData::SetString(std::string_view id, std::string_view value) {
    SetValue(id, value, PreferenceValue::STRING);
}
void PreferencesData::SetInt(std::string_view id, std::int32_t value) {
    SetValue(id, ToText(value), PreferenceValue::INT);
}
void PreferencesData::SetFloat(std::string_view id, float value) {
    SetValue(id, ToText(value), PreferenceValue::FLOAT);
}
void PreferencesData::SetBool(std::string_view id, bool value) {
    SetValue(id, ToText(value), PreferenceValue::BOOL);
}

void PreferencesData::SetValue(std::string_view id, std::string_view value, std::int32_t valueType) {
    if (PreferenceValue* entry = Find(id)) {
        // A write of another type is dropped without a log entry or a result, so the caller is not
        // told.
        if (entry->ValueType == valueType) entry->Value = std::string(value);
        return;
    }
    PreferencesItems.emplace_back(std::string(id), std::string(value), valueType, Editor);
    // The position is taken after the append: with four entries before, the new one is at 4. Doing
    // this first would store a wrong position.
    PreferencesDictionary.emplace(std::string(id), PreferencesItems.size() - 1);
}

std::string PreferencesData::GetValue(std::string_view id, std::string_view defaultValue) const {
    const PreferenceValue* entry = Find(id);
    // The default serves only a missing key; a stored empty text is returned as it is.
    return entry ? entry->Value : std::string(defaultValue);
}

std::string PreferencesData::GetString(std::string_view id) const { return GetValue(id, ""); }
std::string PreferencesData::GetString(std::string_view id, std::string_view defaultValue) const {
    return GetValue(id, defaultValue);
}
std::int32_t PreferencesData::GetInt(std::string_view id) const { return ParseInt(GetValue(id, "0")); }
std::int32_t PreferencesData::GetInt(std::string_view id, std::int32_t defaultValue) const {
    // The default makes the round trip through text, so a missing key with default 7 gives "7" and
    // then 7. A stored "abc" gives 0, not the default.
    return ParseInt(GetValue(id, ToText(defaultValue)));
}
float PreferencesData::GetFloat(std::string_view id) const { return ParseFloat(GetValue(id, "0")); }
float PreferencesData::GetFloat(std::string_view id, float defaultValue) const {
    return ParseFloat(GetValue(id, ToText(defaultValue)));
}
bool PreferencesData::GetBool(std::string_view id) const { return ParseBool(GetValue(id, "False")); }
bool PreferencesData::GetBool(std::string_view id, bool defaultValue) const {
    return ParseBool(GetValue(id, ToText(defaultValue)));
}

bool PreferencesData::HasKey(std::string_view id) const { return Find(id) != nullptr; }

PreferencesData::PreferenceValue* PreferencesData::Find(std::string_view id) {
    const auto it = PreferencesDictionary.find(id);
    // The range check treats a position left over from a longer list as an unknown key instead of
    // reading past the end.
    if (it == PreferencesDictionary.end() || it->second >= PreferencesItems.size()) return nullptr;
    return &PreferencesItems[it->second];
}

const PreferencesData::PreferenceValue* PreferencesData::Find(std::string_view id) const {
    // Casting const away is sound because the other overload modifies nothing, and the result is
    // const again.
    return const_cast<PreferencesData*>(this)->Find(id);
}

void PreferencesData::FillPreferencesDictionary() {
    PreferencesDictionary.clear();
    for (std::size_t i = 0; i < PreferencesItems.size(); ++i) {
        // emplace leaves an existing key alone, which is what makes the first entry of a repeated
        // id win.
        PreferencesDictionary.emplace(PreferencesItems[i].Id, i);
    }
}

bool PreferencesData::SaveDataPreferences(std::string_view storagePath) const {
    const StorageUtilities::StoragePath path{std::string(storagePath)};
    bool all = true;
    // The save stands before "&& all" so that it runs for every item; the other way round, the
    // first failure would skip all later files.
    for (const PreferenceValue& item : PreferencesItems) all = StorageUtilities::SaveCacheFile(item, item.Id, path) && all;
    return all;
}

}  // namespace Quinterra
