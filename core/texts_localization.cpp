/*
 * Turns a tab-separated sheet into the texts table and builds the key lookup. For authoring,
 * ConvertSheet splits the sheet with ReadTSV, imports the rows and dumps the record as JSON. At
 * run time LoadAsset parses such JSON into Data, and OnLoaded derives KeyValues from it. Both
 * paths add rows through AddKey, so the first row of a key wins in each.
 */
#include "core/texts_localization.h"

#include "core/log.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"

namespace Quinterra {

TextsLocalization& TextsLocalization::LoadAsset(const std::string& name) {
    return engine::Assets::Load<TextsLocalization>(name, [](const engine::AssetJson& json, TextsLocalization& table) {
        if (!engine::AssetParser<TextsLocalization>::Parse(json, table)) return false;
        table.OnLoaded();
        return true;
    });
}

// An empty row is refused silently, a repeated key with an error in the log. A row may have fewer
// texts than there are languages, even none, so check the size before indexing by column.
bool TextsLocalization::AddKey(const std::vector<std::string>& row) {
    if (row.empty()) return false;
    const std::string& key = row.front();
    if (KeyValues.count(key)) {
        engine::Debug::LogError("Duplicated key: " + key + " ignoring...");
        return false;
    }
    // The key is left out, so text i here belongs to LanguageCodes[i], while in the Data row it
    // sits at i + 1.
    KeyValues.emplace(key, std::vector<std::string>(row.begin() + 1, row.end()));
    return true;
}

void TextsLocalization::OnLoaded() {
    // A filled lookup means the work is done; going on would log every row as a duplicate.
    if (Data.empty() || !KeyValues.empty()) return;
    for (const auto& row : Data) AddKey(row.Data);
}

void TextsLocalization::ImportFromTSV(const std::vector<std::string>& _headers,
                                      const std::vector<std::vector<std::string>>& _content) {
    if (_headers.size() < 2) return;
    LanguageCodes.assign(_headers.begin() + 1, _headers.end());
    // Old keys must go first, or AddKey would refuse new rows that reuse them.
    KeyValues.clear();
    Data.clear();
    for (const auto& row : _content) {
        if (AddKey(row)) Data.push_back({row});
    }
}

// Compares only the first language column, exactly and with case. Three rows sharing a text give
// six log lines, two for each row.
void TextsLocalization::FindDuplicatedContent() const {
    for (std::size_t i = 0; i < Data.size(); ++i) {
        const auto& row = Data[i].Data;
        if (row.size() < 2 || row[1].empty()) continue;
        for (std::size_t j = 0; j < Data.size(); ++j) {
            const auto& other = Data[j].Data;
            if (i != j && other.size() >= 2 && other[1] == row[1])
                Log::Show(row[0] + "   " + row[1], Log::LogType::ERROR);
        }
    }
}

std::string TextsLocalization::ConvertSheet(std::string_view tsv) {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> content;
    ReadTSV(tsv, headers, content);
    TextsLocalization table;
    table.ImportFromTSV(headers, content);
    return engine::DumpRecord(table);
}

void TextsLocalization::ReadTSV(std::string_view text, std::vector<std::string>& headers,
                                std::vector<std::vector<std::string>>& content) {
    headers.clear();
    content.clear();
    bool first = true;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Dropping the '\r' before the blank check makes a bare "\r\n" count as blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        // Empty cells are kept: "#A\t" gives "#A" and "", so later columns stay in place.
        while (true) {
            const std::size_t tab = line.find('\t', start);
            cells.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        if (first) headers = std::move(cells);
        else content.push_back(std::move(cells));
        first = false;
    }
}

}  // namespace Quinterra
