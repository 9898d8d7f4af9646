/*
 * Drives Log::Show while a LogCapture is in scope and compares what was captured with the expected
 * type and text. The tests cover the three named levels, the cases that must stay silent, and the
 * conversion of values that are not plain strings.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

struct Point {
    int x, y;
    std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

struct Streamed {
    int value;
    friend std::ostream& operator<<(std::ostream& os, const Streamed& s) { return os << "S" << s.value; }
};

TEST(LogTest, WritesTheMessageUnchangedAtEachLevel) {
    const struct {
        Log::LogType type;
        engine::LogType engineType;
    } cases[] = {
        {Log::LogType::MESSAGE, engine::LogType::Log},
        {Log::LogType::ERROR, engine::LogType::Error},
        {Log::LogType::WARNING, engine::LogType::Warning},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the expected count stays 1 instead of growing with the loop.
        engine::LogCapture capture;
        Log::Show("ERROR READING NOTIFICATIONS  \t{x}", c.type);
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, c.engineType);
        EXPECT_EQ(lines[0].text, "ERROR READING NOTIFICATIONS  \t{x}");
    }
}

TEST(LogTest, WritesNothingForAnotherValueOrWithTheLogOff) {
    engine::LogCapture capture;
    Log::Show("a", static_cast<Log::LogType>(3));
    Log::Show("b", static_cast<Log::LogType>(-1));
    Log::Show(42, static_cast<Log::LogType>(7));
    // The switch is static and so shared with other tests in the process; it has to be back on
    // before this one ends.
    engine::Debug::SetEnabled(false);
    Log::Show("c", Log::LogType::MESSAGE);
    Log::Show("d", Log::LogType::ERROR);
    Log::Show(1.5, Log::LogType::WARNING);
    engine::Debug::SetEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogTest, WritesTheTextFormOfOtherValues) {
    engine::LogCapture capture;
    Log::Show(42, Log::LogType::MESSAGE);
    // The float keeps its short form; widened to double it would be nearer 25.1000004.
    Log::Show(25.1f, Log::LogType::MESSAGE);
    Log::Show(-0.5, Log::LogType::MESSAGE);
    Log::Show(true, Log::LogType::MESSAGE);
    // Point offers only ToString and Streamed only operator<<, so these two calls need different
    // routes to their text.
    Log::Show(Point{3, -4}, Log::LogType::MESSAGE);
    Log::Show(Streamed{7}, Log::LogType::MESSAGE);
    Log::Show(std::string("text"), Log::LogType::MESSAGE);
    std::vector<std::string> texts;
    for (auto& line : capture.Lines()) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"42", "25.1", "-0.5", "True", "(3, -4)", "S7", "text"}));
}

}  // namespace
}  // namespace Quinterra
