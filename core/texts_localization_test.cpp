/*
 * Checks the texts table from sheet to lookup, using small tables built in memory instead of a
 * shipped asset. Import, loading, the search for repeated texts, sheet splitting and the full
 * conversion to JSON are each covered. Most cases capture the log, because refused keys and
 * repeated texts are reported there and not through a return value.
 */
#include "core/texts_localization.h"

#include <gtest/gtest.h>

#include "platform/engine/debug.h"
#include "platform/engine/record.h"

namespace Quinterra {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Four rows go in and two stay. The empty row leaves no log line, so the single captured error
// belongs to the second "#OPS".
TEST(TextsLocalizationTest, ImportKeepsTheFirstRowOfAKey) {
    TextsLocalization table;
    engine::LogCapture capture;
    table.ImportFromTSV({"KEY", "en", "es"}, Rows{{"#OPS", "Oops!", "¡Ups!"},
                                                  {"#ACCEPT", "Accept"},
                                                  {},
                                                  {"#OPS", "Again", "Otra"}});
    EXPECT_EQ(table.LanguageCodes, (std::vector<std::string>{"en", "es"}));
    ASSERT_EQ(table.Data.size(), 2u);
    EXPECT_EQ(table.Data[1].Data, (std::vector<std::string>{"#ACCEPT", "Accept"}));
    EXPECT_EQ(table.KeyValues.at("#OPS"), (std::vector<std::string>{"Oops!", "¡Ups!"}));
    EXPECT_EQ(table.KeyValues.at("#ACCEPT"), (std::vector<std::string>{"Accept"}));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(capture.Lines()[0].text, "Duplicated key: #OPS ignoring...");

    table.ImportFromTSV({"KEY"}, Rows{{"#X", "x"}});  // header too short: unchanged
    EXPECT_EQ(table.Data.size(), 2u);
    EXPECT_EQ(table.LanguageCodes.size(), 2u);
}

// Filling Data directly bypasses the import's filtering, so OnLoaded itself meets the repeated
// "#A". A rebuild on the second call would add more log lines, which the final count rules out.
TEST(TextsLocalizationTest, LoadingBuildsTheLookupOnce) {
    TextsLocalization table;
    table.LanguageCodes = {"en"};
    table.Data = {{{"#A", "first"}}, {{"#B", "b"}}, {{"#A", "second"}}};
    engine::LogCapture capture;
    table.OnLoaded();
    EXPECT_EQ(table.KeyValues.at("#A"), std::vector<std::string>{"first"});
    EXPECT_EQ(capture.Count("Duplicated key: #A ignoring..."), 1u);
    table.OnLoaded();  // already built
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// "#D" and "#E" share an empty text and are skipped, and "same" differs from "Same" by case. That
// leaves one matching pair, logged once from each row.
TEST(TextsLocalizationTest, FindsDuplicatedContentFromBothSides) {
    TextsLocalization table;
    table.ImportFromTSV({"KEY", "en"}, Rows{{"#A", "Same"}, {"#B", "Other"}, {"#C", "Same"}, {"#D", ""}, {"#E", ""},
                                            {"#F", "same"}});
    engine::LogCapture capture;
    table.FindDuplicatedContent();
    std::vector<std::string> lines;
    for (auto& line : capture.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"#A   Same", "#C   Same"}));
}

TEST(TextsLocalizationTest, ReadsATabSeparatedSheet) {
    std::vector<std::string> headers;
    Rows rows;
    // The tab before "\r\n" must yield an empty third cell. "\\n" is a backslash and an n, which
    // stay as two characters instead of splitting the line, and the short last row is not padded.
    TextsLocalization::ReadTSV("KEY\ten\tes\r\n#OPS\tOops!\t\r\n\n#LINE\tOne\\nTwo\tUna\\nDos\n#SHORT\tS", headers, rows);
    EXPECT_EQ(headers, (std::vector<std::string>{"KEY", "en", "es"}));
    EXPECT_EQ(rows, (Rows{{"#OPS", "Oops!", ""}, {"#LINE", "One\\nTwo", "Una\\nDos"}, {"#SHORT", "S"}}));
}

// A round trip: the repeated key is dropped and logged during conversion, so the JSON holds only
// two rows.
TEST(TextsLocalizationTest, ConvertsASheetIntoTheShippedForm) {
    engine::LogCapture capture;
    const std::string json = TextsLocalization::ConvertSheet("KEY\ten\tes\n#OPS\tOops!\t¡Ups!\n#OPS\tx\ty\n#A\t\"q\"\\n\t\n");
    EXPECT_EQ(capture.Count("Duplicated key: #OPS ignoring..."), 1u);
    auto table = engine::ParseRecord<TextsLocalization>(json);
    ASSERT_TRUE(table);
    // Parsing the record restores only the stored fields, so the lookup has to be built before
    // KeyValues is read.
    table->OnLoaded();
    EXPECT_EQ(table->LanguageCodes, (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(table->KeyValues.at("#OPS"), (std::vector<std::string>{"Oops!", "¡Ups!"}));
    EXPECT_EQ(table->KeyValues.at("#A"), (std::vector<std::string>{"\"q\"\\n", ""}));
    EXPECT_EQ(table->KeyValues.size(), 2u);
}

}  // namespace
}  // namespace Quinterra
