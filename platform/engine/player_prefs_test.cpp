/*
 * Checks the preferences against real files in a temporary folder: round trips, mismatched types,
 * file modes, damaged content, failed saves, a saver killed at work and the save at quit. The
 * fixture points the process-wide store at its own file before each test. Getters answer from
 * memory once the store is loaded, so a test that wants to see the disk first calls Reload or
 * ResetForTests. Log checks start their LogCapture before the call that triggers the message.
 */
#include "platform/engine/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/temp_dir.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::ResetForTests(m_file); }
    // The store outlives the fixture, so values left in memory would otherwise reach the next
    // test.
    void TearDown() override { PlayerPrefs::ResetForTests(""); }

    // Needs the prefs folder to exist, since directory_iterator throws on a missing one; call it
    // after a save.
    std::size_t Temporaries() const {
        std::size_t n = 0;
        for (auto& entry : std::filesystem::directory_iterator(m_tmp / "prefs"))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++n;
        return n;
    }

    orvel::testing::TempDir m_tmp;
    // Built from m_tmp, so it must stay declared after it.
    std::string m_file = m_tmp / "prefs/playerprefs.json";
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReload) {
    PlayerPrefs::SetString("name", "Zoë \"quoted\"\n");
    PlayerPrefs::SetString("empty", "");
    // The smallest int, the lower edge of what loading accepts. It is spelled as a subtraction
    // because 2147483648 does not fit an int.
    PlayerPrefs::SetInt("coins", -2147483647 - 1);
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 25.1f);
    PlayerPrefs::SetFloat("whole", 1.0f);
    PlayerPrefs::SetFloat("tiny", 1e-30f);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"quoted\"\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 25.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-30f);
    // A whole float stays a float, and single precision is written in its short form.
    std::string text = Files::Read(m_file).value_or("");
    // The comma right after 25.1 rules out the longer 25.100000381469727. It is there because
    // another key was stored after this one.
    EXPECT_NE(text.find("\"volume\": 25.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"whole\": 1.0"), std::string::npos) << text;
}

TEST_F(PlayerPrefsTest, DefaultsForAbsentKeysAndOtherTypes) {
    PlayerPrefs::SetInt("n", 3);
    PlayerPrefs::SetString("s", "x");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    // The key holds the int 3, yet the default 9.5 comes back: numbers are not converted between
    // types.
    EXPECT_EQ(PlayerPrefs::GetFloat("n", 9.5f), 9.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");

    PlayerPrefs::DeleteKey("n");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The key was saved just before, so its absence after the reload shows that the deletion
    // reached the file.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));

    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::Reload();  // drops what was not saved
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, FileIsOwnerOnlyInAnOwnerOnlyFolder) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    struct stat st {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    // The mask strips the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((m_tmp / "prefs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Temporaries(), 0u);

    // A file loosened by someone else is tightened by the next save.
    ASSERT_EQ(::chmod(m_file.c_str(), 0644), 0);
    // A change is needed here: without one, Save returns true and writes nothing, and the mode
    // would stay 0644.
    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlayerPrefsTest, DefaultFileLivesInThePersistentDataFolder) {
    Application::SetPersistentDataPath(m_tmp / "data");
    PlayerPrefs::ResetForTests("");
    EXPECT_EQ(PlayerPrefs::filePath(), m_tmp / "data/playerprefs.json");
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(m_tmp / "data/playerprefs.json"));
    // The fixture resets only the preferences, so the Application state changed here has to be
    // reset by the test.
    Application::ResetForTests();
}

TEST_F(PlayerPrefsTest, UndecodableFileReadsAsEmptyAndIsLogged) {
    // The array is valid JSON and fails only the check for an object; the truncated text already
    // fails in the parser.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "{\n  \"a\": \"b\",\n  \"c\": 1"},
        {"garbage", "\x01\x02not json at all"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"bad utf-8", "{\"a\": \"\xff\xfe\"}"},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(Files::WriteAtomic(m_file, content));
        // Makes the store forget the value the previous case left in memory, so HasKey below reads
        // the new content.
        PlayerPrefs::ResetForTests(m_file);
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(log.Contains("cannot be decoded"));
        // The next save replaces the bad file with a good one.
        PlayerPrefs::SetInt("a", 5);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    }
}

TEST_F(PlayerPrefsTest, ValuesOfUnknownShapeAreDroppedOthersKept) {
    // Nothing has been read since SetUp, so the first getter loads this content. 99999999999 is a
    // valid JSON integer but exceeds 2147483647, so it is dropped like the list, the null and the
    // object.
    ASSERT_TRUE(Files::WriteAtomic(
        m_file, R"({"ok": "yes", "list": [1], "nothing": null, "huge": 99999999999, "f": 2.5, "obj": {}})"));
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("ok"), "yes");
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    for (const char* key : {"list", "nothing", "huge", "obj"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(key)) << key;
    }
}

TEST_F(PlayerPrefsTest, FailedSaveIsLoggedAndKeepsTheValues) {
    ASSERT_TRUE(Files::WriteAtomic(m_tmp / "blocker", "a file, not a folder"));
    // The parent of this path is a regular file, so no folder can be made there and the write must
    // fail.
    PlayerPrefs::ResetForTests(m_tmp / "blocker/playerprefs.json");
    PlayerPrefs::SetInt("kept", 4);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("cannot save"));
    // Answered from memory, which the failed save left alone.
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 4);
}

// The file a killed saver leaves behind is always a whole generation: the old one or the new.
TEST_F(PlayerPrefsTest, KillDuringSaveLeavesTheOldOrTheNewFile) {
    // Length and letter both follow from the generation: number 27 gives 65563 times 'b'. A file
    // mixed from two generations would not match its own number.
    auto payload = [](int generation) { return std::string(64 * 1024 + generation % 977, 'a' + generation % 26); };
    auto write = [&](int generation) {
        PlayerPrefs::SetInt("generation", generation);
        PlayerPrefs::SetString("payload", payload(generation));
        PlayerPrefs::SetFloat("check", static_cast<float>(generation) * 0.5f);
    };
    // Gives the first round a whole file to fall back on if the child dies before its first save.
    write(0);
    ASSERT_TRUE(PlayerPrefs::Save());

    // A fixed seed repeats the delays from run to run; where in a save the kill lands still
    // varies.
    std::mt19937 rng(20240611);
    int lastGeneration = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child saves one generation after another until it is killed. It leaves by itself
            // only when a save fails, through _exit, which skips the exit handlers and destructors
            // copied from the parent.
            Debug::SetEnabled(false);
            PlayerPrefs::ResetForTests(m_file);
            for (int generation = lastGeneration + 1;; ++generation) {
                write(generation);
                if (!PlayerPrefs::Save()) ::_exit(2);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 30000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before its file is read, and tells a kill from the
        // exit with status 2.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";

        PlayerPrefs::ResetForTests(m_file);
        LogCapture log;
        int generation = PlayerPrefs::GetInt("generation", -1);
        // The child starts one above the last generation seen, so the file may stay the same or
        // move on but not go back. A missing file would give -1 and fail here.
        ASSERT_GE(generation, lastGeneration);
        EXPECT_EQ(PlayerPrefs::GetString("payload"), payload(generation));
        EXPECT_EQ(PlayerPrefs::GetFloat("check"), static_cast<float>(generation) * 0.5f);
        EXPECT_FALSE(log.Contains("cannot be decoded"));
        EXPECT_EQ(Temporaries(), 0u);  // loading clears what an interrupted save left
        lastGeneration = generation;
    }
}

// Stores a value during the quit itself, so it reaches the file only if the save comes after the
// quit hooks.
struct QuitNote : Behaviour {
    void OnApplicationQuit() override { PlayerPrefs::SetInt("quit", 1); }
};

TEST_F(PlayerPrefsTest, QuitSavesWhatTheQuitHooksStoredAndAnUntouchedStoreWritesNothing) {
    {
        Runtime runtime;
        Runtime::AddTick([] { Application::Quit(); });
        runtime.Run();
    }
    // Clears the quit request of the first run before a second Runtime is started.
    Application::ResetForTests();
    EXPECT_FALSE(std::filesystem::exists(m_tmp / "prefs"));  // nothing read, nothing written

    {
        Runtime runtime;
        GameObject::Create("note")->AddComponent<QuitNote>();
        Runtime::AddTick([] { Application::Quit(); });
        runtime.Run();
    }
    Application::ResetForTests();
    // Forgets the value in memory, so the check below proves that it was on disk.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("quit"), 1);
}

}  // namespace
}  // namespace engine
