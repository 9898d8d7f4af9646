/*
 * Runs RunOrvel inside the test process and checks its exit code, its two output streams and how
 * its frame loop ends. Run passes the arguments, string streams and often a small road made by the
 * test, so the platform start-up is left out. Two witnesses show what the loop did: QuitProbe
 * notes the frame in which the quit hook ran, and lastFrame holds the last frame the Endless road
 * saw. The application state and the settings are shared by the whole process, so the fixture
 * resets the former around each test.
 */
#include "app/app_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"

namespace Quinterra {
namespace {

using ::testing::HasSubstr;

// A component that writes one note when the app quits. The engine creates it, so it reaches the
// running test's list through a static pointer; the fixture must set that pointer before a road
// adds a probe.
struct QuitProbe : engine::Behaviour {
    static inline std::vector<std::string>* notes = nullptr;
    void OnApplicationQuit() override {
        notes->push_back(std::string(engine::Application::isQuitting() ? "quitting" : "not quitting") + " in frame " +
                         std::to_string(engine::Time::frameCount()));
    }
};

class RunOrvelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        QuitProbe::notes = &notes;
    }
    void TearDown() override {
        // The list belongs to this fixture object, so the static pointer must not outlive it.
        QuitProbe::notes = nullptr;
        engine::Application::ResetForTests();
    }

    // One whole run of the app. The clock is left null, which means the real clock, and the
    // streams are emptied first so each check sees the latest run alone.
    int Run(std::vector<std::string> arguments, OrvelRoad road = {}) {
        out.str("");
        err.str("");
        OrvelRun run;
        run.road = std::move(road);
        run.out = &out;
        run.err = &err;
        return RunOrvel(arguments, std::move(run));
    }

    // A road that notes each frame it sees and never ends.
    OrvelRoad Endless() {
        return [this]() -> engine::Routine {
            // Created inside the road, since objects can only be made once the runtime exists.
            engine::GameObject::Create("probe")->AddComponent<QuitProbe>();
            for (;;) {
                lastFrame = engine::Time::frameCount();
                co_await engine::NextFrame();
            }
        };
    }

    std::ostringstream out, err;
    std::vector<std::string> notes;
    // Stays -1 when the road was never entered, which is how tests prove that no frame loop
    // started.
    int lastFrame = -1;
};

const std::string kVersionLine = std::string("orvel ") + ORVEL_VERSION + "\n";

TEST_F(RunOrvelTest, HelpListsEveryOptionAndEverySettingWithoutValues) {
    EXPECT_EQ(Run({"--help"}), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind(kVersionLine, 0), 0u);
    for (const char* option : {"--help", "--version", "--frames N", "--stay", "--screens DIR", "--settings FILE"})
        EXPECT_THAT(text, HasSubstr(option));
    const AppSettings& settings = AppSettings::Shared();
    ASSERT_FALSE(settings.Keys().empty());
    // A value that is also part of a setting's name ("SAND_BOX") cannot be told apart.
    std::string names;
    for (const std::string& key : settings.Keys()) names += key + " " + AppSettings::EnvironmentName(key) + "\n";
    for (const std::string& key : settings.Keys()) {
        EXPECT_THAT(text, HasSubstr("--" + key + " VALUE"));
        const std::string value = settings.GetString(key);
        // Very short values are skipped because they can occur by chance: a value of "1" would be
        // found in the usage text's own "c1..c4".
        if (value.size() > 3 && names.find(value) == std::string::npos) {
            EXPECT_THAT(text, ::testing::Not(HasSubstr(value))) << key;
        }
    }
}

TEST_F(RunOrvelTest, VersionPrintsItAndRunsNoFrame) {
    // The road would never end by itself, so returning at all already shows that --version leaves
    // before the loop.
    EXPECT_EQ(Run({"--version"}, Endless()), 0);
    EXPECT_EQ(out.str(), kVersionLine);
    EXPECT_EQ(lastFrame, -1);
}

TEST_F(RunOrvelTest, FramesRunsExactlyThatManyThenQuitsCleanlyAndSettingsTakeTheirOptions) {
    // Both ways of giving a value, in both orders. The second case adds --stay, which must not
    // keep the app running past its frame limit.
    const std::vector<std::string> cases[] = {
        {"--frames", "3", "--seed.default-digits", "12345678"},
        {"--seed.default-digits=12345678", "--frames=3", "--stay"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[0]);
        notes.clear();
        // The run before ended in a quit, and its request must not carry over into this one.
        engine::Application::ResetForTests();
        EXPECT_EQ(Run(arguments, Endless()), 0) << err.str();
        EXPECT_EQ(out.str(), kVersionLine);
        EXPECT_EQ(lastFrame, 3);
        EXPECT_THAT(notes, ::testing::ElementsAre("quitting in frame 3"));
        // The option went to the shared settings rather than to ParseOrvelOptions, which would
        // have refused it as unknown.
        EXPECT_EQ(AppSettings::Shared().GetString("seed.default-digits"), "12345678");
    }
}

// The app's own road (the platform's start-up) is run whole by the e2e tests.
TEST_F(RunOrvelTest, TheAppEndsWhenItsRoadEnds) {
    auto twoFrames = []() -> engine::Routine {
        engine::GameObject::Create("probe")->AddComponent<QuitProbe>();
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    };
    EXPECT_EQ(Run({}, twoFrames), 0);
    // The road waits for two frames and returns in the second, and Walk asks for the quit in that
    // same frame.
    EXPECT_THAT(notes, ::testing::ElementsAre("quitting in frame 2"));
}

// A value given with a mistyped option may be a secret ("s3cr3t" below): no line shows it. A
// setting left without its value is named as an option, not as a fault of the settings file.
TEST_F(RunOrvelTest, PracticePlaysTheGameAloneAndPrintsItsFigures) {
    // No road is needed: practice returns from RunOrvel before the frame loop and the platform
    // start-up.
    ASSERT_EQ(Run({"--practice", "--seed", "7"}), 0) << err.str();
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("practice: seed 7, automatic player\n"));
    EXPECT_THAT(text, HasSubstr("\nscore "));
    EXPECT_THAT(text, ::testing::ContainsRegex("end: points [0-9]+, time bonus [0-9]+, total [0-9]+, cards used"));
    const std::string first = text;
    ASSERT_EQ(Run({"--practice", "--seed", "7"}), 0);
    EXPECT_EQ(out.str(), first);  // the seed decides it all

    ASSERT_EQ(Run({"--practice", "--seed", "7", "--script", "c1,c2,c3,c4,pause,leave,end"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("practice: seed 7, script\n"));
    EXPECT_THAT(out.str(), HasSubstr("end: points "));
    // Option parsing only asks that the script is not empty, so this 2 comes from RunPractice
    // reading the actions.
    EXPECT_EQ(Run({"--practice", "--seed", "7", "--script", "c9"}), 2);
    EXPECT_THAT(err.str(), HasSubstr("not an action: c9"));
}

TEST_F(RunOrvelTest, BadOptionsAreRefusedBeforeAnyFrame) {
    // Two kinds of refusal are mixed here: orvel's own options, checked by ParseOrvelOptions, and
    // settings left without a value, which already fail while the settings load. Both must end
    // with code 2 and the same hint about --help.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a positive whole number"},
        {{"--frames", "0"}, "--frames needs a positive whole number"},
        {{"--frames", "-2"}, "--frames needs a positive whole number"},
        {{"--frames", "3x"}, "--frames needs a positive whole number"},
        {{"--frames", "--stay"}, "--frames needs a positive whole number"},
        {{"--stay=yes"}, "--stay takes no value"},
        {{"--screens"}, "--screens needs a folder"},
        {{"--screens", "--stay"}, "--screens needs a folder"},
        {{"--bogus", "--frames", "1"}, "unknown option --bogus"},
        {{"--seed.key-fle=s3cr3t"}, "orvel: unknown option --seed.key-fle (orvel --help"},
        {{"--seed.key-fle", "s3cr3t", "--frames", "1"}, "orvel: unknown option --seed.key-fle (orvel --help"},
        {{"-k=s3cr3t"}, "orvel: unknown option -k (orvel --help"},
        {{"s3cr3t", "--stay"}, "orvel: a value that no option takes (orvel --help"},
        {{"--stay", "s3cr3t"}, "orvel: option --stay takes no value (orvel --help"},
        {{"--quinterra.Environment"}, "orvel: option --quinterra.Environment needs a value (orvel --help"},
        {{"--quinterra.Environment", "--no-sandbox"}, "orvel: option --quinterra.Environment needs a value ("},
        {{"--frames", "1", "--seed.default-digits"}, "orvel: option --seed.default-digits needs a value ("},
        {{"--settings"}, "orvel: option --settings needs a file (orvel --help"},
        {{"--settings="}, "orvel: option --settings needs a file (orvel --help"},
        {{"--practice"}, "orvel: option --practice needs --seed N (orvel --help"},
        {{"--practice", "--seed", "-1"}, "option --seed needs a whole number from 0 to 4294967295"},
        {{"--practice", "--seed", "4294967296"}, "option --seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "7"}, "options --seed, --script and --pictures go with --practice"},
        {{"--practice=yes", "--seed", "7"}, "option --practice takes no value"},
        {{"--practice", "--seed", "7", "--script"}, "option --script needs actions"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        // Endless would move lastFrame off -1 if a refused command line still reached the loop.
        EXPECT_EQ(Run(arguments, Endless()), 2);
        const std::string text = err.str();
        EXPECT_THAT(text, HasSubstr(message));
        EXPECT_THAT(text, HasSubstr("--help"));
        // One newline means one problem is reported, even where several arguments are wrong.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_THAT(text, ::testing::Not(HasSubstr("s3cr3t")));
        EXPECT_THAT(text, ::testing::Not(HasSubstr("settings file")));
        EXPECT_EQ(lastFrame, -1);
    }
    // A settings file that cannot be read is not a usage error, so the code is 1 rather than 2.
    EXPECT_EQ(Run({"--settings", "no/such/settings.json"}), 1);
    EXPECT_THAT(err.str(), HasSubstr("cannot read the settings file"));
}

TEST_F(RunOrvelTest, AMalformedSettingsFileStopsOrvelWithOneLine) {
    orvel::testing::TempDir folder;
    const std::string file = (folder.path() / "settings.json").string();
    // The text breaks off after a comma with both braces open, so no parser can accept it.
    std::ofstream(file) << R"({"quinterra": {"GameID": "zb21",)";
    EXPECT_EQ(Run({"--settings", file}, Endless()), 1);
    const std::string text = err.str();
    EXPECT_THAT(text, HasSubstr("orvel: settings file " + file + ": malformed JSON"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // The version line is printed before the settings are loaded, so it appears even when loading
    // fails.
    EXPECT_EQ(out.str(), kVersionLine);
    EXPECT_EQ(lastFrame, -1);
}

TEST_F(RunOrvelTest, ASignalEndsAStayingAppCleanly) {
    // The second pass also shows that the signal count starts afresh: if SIGINT were still
    // counted, SIGTERM would be taken as a second signal and kill the test process.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        notes.clear();
        engine::Application::ResetForTests();
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        auto signalled = [signal]() -> engine::Routine {
            engine::GameObject::Create("probe")->AddComponent<QuitProbe>();
            // Waits one frame so that the signal arrives while the loop is running, with the app's
            // handlers installed.
            co_await engine::NextFrame();
            ::raise(signal);
            // This road never returns and --stay is set, so only the signal's quit request can end
            // the run.
            for (;;) co_await engine::NextFrame();
        };
        EXPECT_EQ(Run({"--stay"}, signalled), 0);
        EXPECT_THAT(notes, ::testing::ElementsAre("quitting in frame 1"));
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);  // the app's handlers are gone again
    }
}

}  // namespace
}  // namespace Quinterra
