/*
 * Checks the preference table in memory: text forms and parsing, writes that respect an entry's
 * type, fallbacks, duplicate ids, copying and the masking of logged values. Tests that need ready
 * entries start from Table(), which returns a new table each time, so no test sees another's
 * writes. The storage files are not touched.
 */
#include "data/preferences_data.h"

#include <gtest/gtest.h>

#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

PreferencesData Table() {
    PreferencesData table;
    table.PreferencesItems = {
        {"name", "", PreferenceValue::STRING},
        {"count", "0", PreferenceValue::INT},
        {"flag", "False", PreferenceValue::BOOL},
        {"ratio", "0", PreferenceValue::FLOAT},
    };
    // The list was assigned directly, so without this call the lookups would find none of the four
    // entries.
    table.FillPreferencesDictionary();
    return table;
}

TEST(PreferencesData, TextForms) {
    EXPECT_EQ(PreferencesData::ToText(-12), "-12");
    EXPECT_EQ(PreferencesData::ToText(true), "True");
    EXPECT_EQ(PreferencesData::ToText(false), "False");
    // 25.1 has no exact binary form; the expected text shows that the shortest form is written,
    // not a fixed number of decimals.
    EXPECT_EQ(PreferencesData::ToText(25.1f), "25.1");
}

TEST(PreferencesData, ParsingGivesZeroForForeignText) {
    struct Case {
        const char* text;
        std::int32_t asInt;
        float asFloat;
        bool asBool;
    };
    // Each row goes through all three parsers. "99999999999" is too large for an int yet fine as a
    // float, and "2.5" is no int at all. The list type is spelled out because nested braces alone
    // give the loop no type to deduce.
    for (const Case& c : std::initializer_list<Case>{
             {"42", 42, 42.0f, false},
             {" -7 ", -7, -7.0f, false},
             {"+3", 3, 3.0f, false},
             {"abc", 0, 0.0f, false},
             {"", 0, 0.0f, false},
             {"2.5", 0, 2.5f, false},
             {"99999999999", 0, 99999999999.0f, false},
             {"+-1", 0, 0.0f, false},
             {"true", 0, 0.0f, true},
             {"TRUE", 0, 0.0f, true},
             {"False", 0, 0.0f, false},
             {"yes", 0, 0.0f, false},
         }) {
        EXPECT_EQ(PreferencesData::ParseInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(PreferencesData::ParseFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(PreferencesData::ParseBool(c.text), c.asBool) << c.text;
    }
}

TEST(PreferencesData, SetValueFollowsTheTypeOfTheEntry) {
    PreferencesData table = Table();
    table.SetInt("count", 5);
    EXPECT_EQ(table.GetInt("count"), 5);

    table.SetInt("flag", 1);  // the entry is a bool: ignored
    EXPECT_EQ(table.GetString("flag"), "False");
    table.SetString("count", "9");  // the entry is an int: ignored
    EXPECT_EQ(table.GetInt("count"), 5);

    // Set after the entries were made, so only those appended from here on take the flag.
    table.Editor = true;
    table.SetBool("fresh", true);  // unknown keys are appended with the table's editor flag
    // An assertion, not an expectation, because the next lines dereference the pointer.
    ASSERT_NE(table.Find("fresh"), nullptr);
    EXPECT_EQ(table.Find("fresh")->ValueType, PreferenceValue::BOOL);
    EXPECT_TRUE(table.Find("fresh")->Editor);
    EXPECT_TRUE(table.GetBool("fresh"));
    EXPECT_EQ(table.PreferencesItems.back().Id, "fresh");
}

TEST(PreferencesData, CopyTakesKeyValueAndTypeButNotTheEditorFlag) {
    const PreferenceValue original("count", "5", PreferenceValue::INT, true);
    const PreferenceValue copy(original);
    EXPECT_EQ(copy.Id, "count");
    EXPECT_EQ(copy.Value, "5");
    EXPECT_EQ(copy.ValueType, PreferenceValue::INT);
    EXPECT_FALSE(copy.Editor);

    // Starts with the flag set, so the dump below shows that assignment clears it and does not
    // merely leave it alone.
    PreferenceValue assigned("other", "x", PreferenceValue::STRING, true);
    assigned = original;
    EXPECT_EQ(engine::DumpRecord(assigned), R"({"Id":"count","Value":"5","ValueType":1,"Editor":false})");

    // Entries moved as the list grows keep their flag.
    PreferencesData table;
    table.Editor = true;
    // Twenty appends without a reserve make the vector reallocate. It moves its entries because
    // their move constructor is noexcept; if it copied them, the flag would be lost.
    for (int i = 0; i < 20; ++i) table.SetInt("key" + std::to_string(i), i);
    for (const PreferenceValue& entry : table.PreferencesItems) EXPECT_TRUE(entry.Editor) << entry.Id;
}

TEST(PreferencesData, GettersParseAndFallBack) {
    PreferencesData table = Table();
    table.SetString("name", "abc");
    EXPECT_EQ(table.GetString("name"), "abc");
    EXPECT_EQ(table.GetInt("name", 7), 0);  // present but not a number: 0, not the default
    EXPECT_EQ(table.GetInt("missing", 7), 7);
    EXPECT_EQ(table.GetInt("missing"), 0);
    EXPECT_EQ(table.GetString("missing"), "");
    EXPECT_EQ(table.GetString("missing", "x"), "x");
    EXPECT_FALSE(table.GetBool("missing"));
    // The default passes through the text "True" and back.
    EXPECT_TRUE(table.GetBool("missing", true));
    EXPECT_EQ(table.GetFloat("missing", 1.5f), 1.5f);
    table.SetFloat("ratio", 0.25f);
    EXPECT_EQ(table.GetFloat("ratio"), 0.25f);
}

TEST(PreferencesData, DictionaryKeepsTheFirstEntryOfAnId) {
    PreferencesData table;
    table.PreferencesItems = {{"a", "1", PreferenceValue::INT}, {"a", "2", PreferenceValue::INT}};
    table.FillPreferencesDictionary();
    EXPECT_EQ(table.GetInt("a"), 1);
    // Writes use the same dictionary as reads, so the first entry changes and the second keeps
    // "2".
    table.SetInt("a", 3);
    EXPECT_EQ(table.PreferencesItems[0].Value, "3");
    EXPECT_EQ(table.PreferencesItems[1].Value, "2");
}

TEST(PreferencesData, PrintMasksSecretAndPersonalValues) {
    // Must exist before the first print, since the checks read what it captured.
    engine::LogCapture log;
    // The same keys as in IsMaskedKey; a key added there needs a place here to be covered.
    for (const char* key : {"accessToken", "refreshToken", "identityProvider", "playerID",
                            "lastCardUsed", "waitingVideo", "instanceId"}) {
        PreferenceValue(key, "secret-value", PreferenceValue::STRING).PrintPreferenceValue();
        EXPECT_TRUE(log.Contains(std::string("id: ") + key + ", value: ***")) << key;
    }
    // Covers the output of all the keys together, so a value leaked anywhere in a line fails.
    EXPECT_FALSE(log.Contains("secret-value"));
    // A key outside the list keeps its value readable.
    PreferenceValue("TutorialStep", "DONE", PreferenceValue::STRING).PrintPreferenceValue();
    EXPECT_TRUE(log.Contains(
        "I'm an element of the preferences list, my values are: id: TutorialStep, value: DONE"));
}

}  // namespace
}  // namespace Quinterra
