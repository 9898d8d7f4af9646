/*
 * Exercises the application's settable facts, its recorded requests and its data folder, the last
 * against real directories in a temporary folder. Each test works on process-wide state through
 * static calls, so the shared fixture carries a reset member. Log captures show what was reported
 * and how often, while stat calls show which permissions the folders really ended up with.
 */
#include "platform/engine/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/base/culture.h"
#include "platform/base/number_format.h"
#include "platform/engine/debug.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"

namespace engine {
namespace {

// Several tests assert defaults before they change anything, LinuxPlayer and the English language
// among them, so values left behind by an earlier test would break them.
class ApplicationTest : public ::testing::Test {
protected:
    orvel::testing::ProcessStateReset reset;
};

TEST_F(ApplicationTest, PlatformFlagsAndNames) {
    struct Case {
        RuntimePlatform platform;
        const char* name;
        bool mobile, editor;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "Android", true, false},
        {RuntimePlatform::IPhonePlayer, "IPhonePlayer", true, false},
        {RuntimePlatform::LinuxEditor, "LinuxEditor", false, true},
        {RuntimePlatform::WindowsEditor, "WindowsEditor", false, true},
        {RuntimePlatform::OSXEditor, "OSXEditor", false, true},
        {RuntimePlatform::LinuxPlayer, "LinuxPlayer", false, false},
    };
    // The default has to be checked before the loop, which overwrites the platform with each case.
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::SetPlatform(c.platform);
        EXPECT_EQ(ToString(Application::platform()), c.name);
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile);
        EXPECT_EQ(Application::isEditor(), c.editor);
    }
}

TEST_F(ApplicationTest, ReachabilityIsASettableValueWithThePlatformsNames) {
    EXPECT_NE(Application::internetReachability(), NetworkReachability::NotReachable);
    const std::pair<NetworkReachability, const char*> cases[] = {
        {NetworkReachability::NotReachable, "NotReachable"},
        {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
        {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
    };
    for (auto [value, name] : cases) {
        Application::SetInternetReachability(value);
        EXPECT_EQ(Application::internetReachability(), value);
        EXPECT_EQ(ToString(value), name);
    }
}

TEST_F(ApplicationTest, OpenUrlAndQuitAreRecorded) {
    LogCapture log;
    Application::OpenURL("https://example.com/a?b=1");
    Application::OpenURL("market://details?id=x");
    // Both addresses are kept word for word and in call order, whatever their scheme.
    EXPECT_EQ(Application::openedURLs(),
              (std::vector<std::string>{"https://example.com/a?b=1", "market://details?id=x"}));
    EXPECT_TRUE(log.Contains("https://example.com/a?b=1"));

    EXPECT_FALSE(Application::quitRequested());
    // Quit only records the request, so the test carries on and can read the code and the count.
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitExitCode(), 3);
    EXPECT_EQ(Application::quitCount(), 1);
    EXPECT_FALSE(Application::isQuitting());  // only while the Runtime runs the quit hooks
}

TEST_F(ApplicationTest, IdentityAndLanguageDefaultsCanBeReplaced) {
    EXPECT_EQ(Application::version(), ORVEL_VERSION);
    EXPECT_EQ(Application::dataPath(), ORVEL_ASSETS_DIR);
    // Nothing sets the streaming folder itself: it is read through dataPath, so both give the same
    // default.
    EXPECT_EQ(Application::streamingAssetsPath(), ORVEL_ASSETS_DIR);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    Application::SetSystemLanguage(SystemLanguage::Spanish);
    Application::SetVersion("9.8.7");
    EXPECT_EQ(ToString(Application::systemLanguage()), "Spanish");
    EXPECT_EQ(Application::version(), "9.8.7");
}

TEST_F(ApplicationTest, DeviceCultureIsTheCultureFormatsFollow) {
    EXPECT_EQ(Application::deviceCulture(), "");
    EXPECT_EQ(base::FormatNumber(1234.5, "n2"), "1,234.50");
    // The underscore form is accepted and comes back with a hyphen. Number formatting follows at
    // once: 1234.5 changes from 1,234.50 to 1.234,50.
    Application::SetDeviceCulture("es_ES");
    EXPECT_EQ(Application::deviceCulture(), "es-ES");
    EXPECT_EQ(base::Culture::Current().Name(), "es-ES");
    EXPECT_EQ(base::FormatNumber(1234.5, "n2"), "1.234,50");
    // The culture lives outside the application's own record, so this checks that the reset
    // restores it as well.
    Application::ResetForTests();
    EXPECT_EQ(base::FormatNumber(1234.5, "n2"), "1,234.50");

    LogCapture log;
    Application::SetDeviceCulture("not a culture");
    EXPECT_EQ(Application::deviceCulture(), "");
    // The culture was already invariant after the reset above, so the name alone would not show
    // that the bad one was rejected; the warning does.
    EXPECT_TRUE(log.Contains("unknown culture"));
}

TEST_F(ApplicationTest, PersistentDataFolderIsMadeOwnerOnly) {
    orvel::testing::TempDir tmp;
    std::string fresh = tmp / "new/data";
    std::string loose = tmp / "loose";
    ASSERT_EQ(::mkdir(loose.c_str(), 0755), 0);
    // One path is missing along with its parent; the other exists with wider permissions and has
    // to be tightened to 0700.
    for (const std::string& path : {fresh, loose}) {
        SCOPED_TRACE(path);
        Application::SetPersistentDataPath(path);
        // Reading the path is what creates or tightens the folder, so the stat has to come after
        // it.
        EXPECT_EQ(Application::persistentDataPath(), path);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(ApplicationTest, MissingParentsOfTheDefaultDataFolderAreOwnerOnly) {
    orvel::testing::TempDir tmp;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::string xdg = tmp / "home/.local/share";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const std::string path = Application::persistentDataPath();
    // Put back before the first assertion, so a failure below cannot leave the changed variable to
    // later tests.
    if (previous) ::setenv("XDG_DATA_HOME", previous->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, xdg + "/Orvel");
    // Checks each level that had to be created, not just the last: a parent made with the usual
    // permissions would be open to other users.
    for (const std::string& folder : std::vector<std::string>{tmp / "home", tmp / "home/.local", xdg, xdg + "/Orvel"}) {
        SCOPED_TRACE(folder);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(ApplicationTest, UnusableDataFolderIsReportedOnce) {
    orvel::testing::TempDir tmp;
    const std::string file = tmp / "a-file";
    std::ofstream(file) << "not a folder";
    const std::string theirs = tmp / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0755), 0);
    // Giving a folder away normally takes root, so the ownership case is added only when chown
    // succeeds; otherwise the other two cases still run.
    const bool canGiveAway = ::geteuid() == 0 && ::chown(theirs.c_str(), 65534, 65534) == 0;
    struct Case {
        std::string path;
        const char* why;
    };
    // The second path lies beneath a regular file, so the folder cannot be created there even by
    // root.
    std::vector<Case> cases = {{file, "is not a folder"}, {file + "/under", "cannot create"}};
    if (canGiveAway) cases.push_back({theirs, "belongs to another user"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Application::SetPersistentDataPath(c.path);
        LogCapture log;
        // The path comes back on every read although it is unusable; only the first of the 27
        // reads may log.
        for (int i = 0; i < 27; ++i) EXPECT_EQ(Application::persistentDataPath(), c.path);
        EXPECT_EQ(log.Count("data folder"), 1u);
        std::string error;
        // The quiet form still fills in the reason on each call, even for a fault already logged,
        // and adds nothing to the log.
        EXPECT_EQ(Application::PreparePersistentDataPath(error), c.path);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(log.Count("data folder"), 1u);
    }
    if (canGiveAway) {
        struct stat st {};
        ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0755u);  // another user's folder is left as it is
    }
}

}  // namespace
}  // namespace engine
