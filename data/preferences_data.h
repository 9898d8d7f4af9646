#pragma once
// The table of local preference values: which keys exist, their value types and their values
// as text. Loaded from its asset, filled from the storage files at start, written key by key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/record.h"

namespace Quinterra {

class PreferencesData {
public:
    class PreferenceValue {
    public:
        static constexpr std::int32_t STRING = 0;
        static constexpr std::int32_t INT = 1;
        static constexpr std::int32_t FLOAT = 2;
        static constexpr std::int32_t BOOL = 3;

        std::string Id;
        std::string Value;
        std::int32_t ValueType = STRING;
        bool Editor = false;

        PreferenceValue() = default;
        PreferenceValue(std::string id, std::string value, std::int32_t valueType, bool editor = false);
        // A copy takes the key, the value and its type; Editor belongs to the entry an asset
        // edit made and is not carried over (a copy's is false). Moves keep everything.
        PreferenceValue(const PreferenceValue& other)
            : Id(other.Id), Value(other.Value), ValueType(other.ValueType) {}
        PreferenceValue& operator=(const PreferenceValue& other) {
            if (this != &other) {
                Id = other.Id;
                Value = other.Value;
                ValueType = other.ValueType;
                Editor = false;
            }
            return *this;
        }
        PreferenceValue(PreferenceValue&&) noexcept = default;
        PreferenceValue& operator=(PreferenceValue&&) noexcept = default;

        // Logs the entry; the values of secret and personal keys are written as "***".
        void PrintPreferenceValue() const;
        static bool IsMaskedKey(std::string_view id);
    };

    std::vector<PreferenceValue> PreferencesItems;
    // Id -> position in PreferencesItems; rebuilt from the list, the first entry of an id wins.
    std::map<std::string, std::size_t, std::less<>> PreferencesDictionary;
    bool Editor = false;

    // Text forms of the four value types.
    static std::string ToText(std::int32_t value);
    static std::string ToText(float value);
    static std::string ToText(bool value);
    // Parsing of those forms; text that does not parse gives 0, 0.0 or false.
    static std::int32_t ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);
    static bool ParseBool(std::string_view text);

    void SetString(std::string_view id, std::string_view value);
    void SetInt(std::string_view id, std::int32_t value);
    void SetFloat(std::string_view id, float value);
    void SetBool(std::string_view id, bool value);
    // Appends an unknown key; replaces the value of a key of the same type; ignores a key of
    // another type.
    void SetValue(std::string_view id, std::string_view value, std::int32_t valueType);

    std::string GetValue(std::string_view id, std::string_view defaultValue) const;
    std::string GetString(std::string_view id) const;
    std::string GetString(std::string_view id, std::string_view defaultValue) const;
    std::int32_t GetInt(std::string_view id) const;
    std::int32_t GetInt(std::string_view id, std::int32_t defaultValue) const;
    float GetFloat(std::string_view id) const;
    float GetFloat(std::string_view id, float defaultValue) const;
    bool GetBool(std::string_view id) const;
    bool GetBool(std::string_view id, bool defaultValue) const;

    bool HasKey(std::string_view id) const;
    // The entry of a key, or nullptr; valid until the list changes.
    PreferenceValue* Find(std::string_view id);
    const PreferenceValue* Find(std::string_view id) const;

    void FillPreferencesDictionary();

    // Writes every item to its storage file under that sub-path of the data folder (the empty
    // path: the folder itself); true when every file was written. The app saves key by key
    // through the storage manager instead.
    bool SaveDataPreferences(std::string_view storagePath) const;
    bool SaveInDefaultPath() const { return SaveDataPreferences(""); }
};

using PreferenceValue = PreferencesData::PreferenceValue;

// Not an aggregate: its copy drops Editor.
ORVEL_RECORD_UNCOUNTED(PreferencesData::PreferenceValue, Id, Value, ValueType, Editor)
// PreferencesDictionary is rebuilt from the list, never stored.
ORVEL_RECORD_UNCOUNTED(PreferencesData, PreferencesItems, Editor)

}  // namespace Quinterra

// The table's dictionary is rebuilt whenever its asset is read.
template <>
struct engine::AssetParser<Quinterra::PreferencesData> {
    static bool Parse(const engine::AssetJson& json, Quinterra::PreferencesData& out) {
        auto table = engine::ReadRecord<Quinterra::PreferencesData>(json);
        if (!table) return false;
        out = std::move(*table);
        out.FillPreferencesDictionary();
        return true;
    }
};
