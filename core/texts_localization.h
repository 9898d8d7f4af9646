#pragma once
// The texts table: one row per key ("#OPS"), one text column per language code. Rows are kept as
// imported; KeyValues is the lookup built from them when the table is loaded.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

class TextsLocalization {
public:
    struct LocalizationTextData {
        // The key first, then one text per language column.
        std::vector<std::string> Data;
    };

    // Lets KeyValues be searched with a string_view.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };

    std::vector<std::string> LanguageCodes;
    std::vector<LocalizationTextData> Data;
    // Key to its texts, one per column; built from Data, never stored.
    std::unordered_map<std::string, std::vector<std::string>, KeyHash, std::equal_to<>> KeyValues;

    // The asset of that name, with KeyValues built.
    static TextsLocalization& LoadAsset(const std::string& name);

    // Builds KeyValues from Data when it has not been built; the first row of a key wins and a
    // later one is logged as a duplicate.
    void OnLoaded();

    // Replaces the table with a sheet: the header row (key column title, then language codes)
    // and the rows. A header of fewer than two cells leaves the table unchanged.
    void ImportFromTSV(const std::vector<std::string>& _headers, const std::vector<std::vector<std::string>>& _content);
    // Logs the pairs of rows whose first text is the same (each pair from both sides).
    void FindDuplicatedContent() const;

    // Splits a tab-separated sheet into its header row and rows (authoring; "\r\n" or "\n" lines,
    // blank lines skipped).
    static void ReadTSV(std::string_view text, std::vector<std::string>& headers,
                        std::vector<std::vector<std::string>>& content);
    // The asset JSON of a sheet: how an exported TSV sheet becomes the table that ships.
    static std::string ConvertSheet(std::string_view tsv);

private:
    // Adds a row's texts under its key; false (and logged) when the key is already present.
    bool AddKey(const std::vector<std::string>& row);
};
ORVEL_RECORD(TextsLocalization::LocalizationTextData, Data)
// KeyValues is built from Data on load, never stored.
ORVEL_RECORD_UNCOUNTED(TextsLocalization, LanguageCodes, Data)

}  // namespace Quinterra
