// orvel's start-up, run whole in-process the way the command runs it: its frame loop (on a virtual
// clock: a frame still waits on the sandbox's sockets while a transfer is outstanding), the first
// scene, the launcher, the platform manager, the data hub and the scene launcher, against the
// sandbox orvel starts itself or one the test starts and switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "account/maintenance_popup.h"
#include "app/app_main.h"
#include "backend/testing/scripted_transport.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"
#include "platform/engine/screen.h"
#include "platform/engine/system_info.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/tls.h"
#include "platform/uikit/image_codec.h"
#include "platform/uikit/ui_driver.h"
#include "sandbox/sandbox.h"

namespace Quinterra {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSubsetOf;
using sandbox::HostKind;

constexpr const char* kConfigPath = "games/zb21/conf/sand_box/config.json";
// A fresh data folder has not been through the onboarding: the start choice loads its scene.
constexpr const char* kFreshOpen = "platform open; loaded scenes: \"ZB21\", \"orVelUI\", \"Tutorial\"";

class OrvelStartUpTest : public ::testing::Test {
protected:
    void TearDown() override { engine::ResetProcessState(); }

    // orvel on a virtual clock with a fresh data folder and the given arguments; its printed
    // lines. `drive`, when given, steps the first frames itself. The process is put back
    // afterwards, all but the logging switch (a PRODUCTION start turns it off), which stays to
    // be looked at.
    int Run(std::vector<std::string> arguments, std::function<void(engine::Runtime&)> drive = {}) {
        orvel::testing::TempDir folder;
        if (std::none_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a.starts_with("--data.folder="); }))
            arguments.push_back("--data.folder=" + folder.path().string());
        std::ostringstream out;
        err.str("");
        OrvelRun run;
        run.clock = std::make_unique<engine::VirtualClock>();
        run.out = &out;
        run.err = &err;
        run.drive = std::move(drive);
        const int code = RunOrvel(arguments, std::move(run));
        lines.clear();
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        const bool logging = engine::Debug::IsEnabled();
        engine::ResetProcessState();
        engine::Debug::SetEnabled(logging);
        return code;
    }

    // orvel against the test's sandbox instead of its own.
    int RunAgainst(sandbox::Sandbox& backend, std::function<void(engine::Runtime&)> drive = {},
                   std::vector<std::string> arguments = {}) {
        for (std::string host : {std::string("--no-sandbox"), "--hosts.sand_box.api=" + backend.Authority(HostKind::Api),
                                 "--hosts.sand_box.bucket=" + backend.Authority(HostKind::ObjectStore),
                                 "--hosts.content=" + backend.Authority(HostKind::ContentHost),
                                 "--tls.ca-file=" + backend.caFile()})
            arguments.push_back(std::move(host));
        return Run(std::move(arguments), std::move(drive));
    }

    // The lines holding `fragment`, in order.
    std::vector<std::string> With(const std::string& fragment) const {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) found.push_back(line);
        return found;
    }

    // `expected` appear in `lines` in this order (others may come between).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& expected) const {
        auto at = lines.begin();
        for (const auto& line : expected) {
            at = std::find(at, lines.end(), line);
            if (at == lines.end()) return ::testing::AssertionFailure() << "missing or out of order: " << line;
            ++at;
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> lines;
    std::ostringstream err;
};

TEST_F(OrvelStartUpTest, WithItsOwnSandboxThePlatformOpens) {
    ASSERT_EQ(Run({}), 0) << err.str();
    EXPECT_TRUE(InOrder({"configuration downloaded for \"sand_box\"", "manager initialised", "launch action EnterOrvel",
                         "scene \"Launcher\" loaded", "scene \"orVelUI\" loaded", "scene \"Launcher\" unloaded",
                         kFreshOpen}));
    EXPECT_EQ(lines.back(), kFreshOpen);
    EXPECT_EQ(With("manager initialised").size(), 1u);
    EXPECT_EQ(With("launch action").size(), 1u);
}

TEST_F(OrvelStartUpTest, TheReportNeedsNoLogging) {
    ASSERT_EQ(Run({"--quinterra.Environment=PRODUCTION"}), 0) << err.str();
    ASSERT_FALSE(engine::Debug::IsEnabled());
    EXPECT_TRUE(InOrder({"configuration downloaded for \"production\"", "manager initialised",
                         "launch action EnterOrvel", "scene \"Launcher\" loaded", "scene \"Launcher\" unloaded",
                         kFreshOpen}));
    EXPECT_EQ(With("launch action").size(), 1u);
}

TEST_F(OrvelStartUpTest, AConfigurationThatDoesNotArriveGivesTheDefault) {
    struct Row {
        const char* name;
        sandbox::Fault fault;
    };
    for (const Row& row : {Row{"404", {}}, Row{"malformed", sandbox::Fault::Malformed()},
                           Row{"dropped", sandbox::Fault::Drop()}}) {
        SCOPED_TRACE(row.name);
        // A backend of its own per row, as a new process would meet it (no kept connection).
        sandbox::Sandbox backend;
        ASSERT_TRUE(backend.Start());
        if (row.fault.kind != sandbox::FaultKind::None) {
            sandbox::SeedConfiguration(backend.Content(), "zb21");
            backend.SetFault(HostKind::ContentHost, row.fault);
        }
        ASSERT_EQ(RunAgainst(backend), 0) << err.str();
        EXPECT_TRUE(InOrder({"configuration not downloaded: the built-in default is used", "manager initialised",
                             "launch action EnterOrvel", kFreshOpen}));
        EXPECT_EQ(With("manager initialised").size(), 1u);
        EXPECT_EQ(With("configuration").size(), 1u);
        EXPECT_EQ(backend.Journal().Snapshot(HostKind::ContentHost).size(), 1u);
    }
}

TEST_F(OrvelStartUpTest, MaintenanceShowsTheNoticeAndAsksAgain) {
    sandbox::Sandbox backend;
    ASSERT_TRUE(backend.Start());
    sandbox::SeedConfiguration(backend.Content(), "zb21",
                               R"({"marketsURL":{"android":"a","ios":"i"},"setup":{"maintenance":true,)"
                               R"("maintenanceMessage":[{"lang":"en","name":"Back at <b>noon</b>"}]}})");
    // The player closes the notice with its button, as a finger would.
    bool closed = false;
    auto drive = [&closed](engine::Runtime& runtime) {
        auto notice = [] { return ORVELManager::Instance() ? ORVELManager::Instance()->maintenancePopup() : nullptr; };
        ASSERT_TRUE(runtime.RunUntil([&] { return notice() != nullptr; }, 30));
        engine::Ref<MaintenancePopup> popup = notice();
        uikit::UiDriver finger(runtime);
        EXPECT_TRUE(finger.Press(popup->gameObject()->name() + "/Accept"));
        finger.RunFrames(1);
        closed = !popup;
    };
    ASSERT_EQ(RunAgainst(backend, drive), 0) << err.str();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(InOrder({"configuration downloaded for \"sand_box\"", "manager initialised"}));
    // The server's text shows as sent: its tags take no effect.
    EXPECT_THAT(lines, Contains("maintenance notice \"#MAINTENANCE\": Back at <b>noon</b>"));
    EXPECT_EQ(With("configuration downloaded").size(), 2u);
    EXPECT_EQ(With("manager initialised").size(), 1u);
    EXPECT_TRUE(With("launch action").empty());
    EXPECT_TRUE(With("scene \"Launcher\"").empty());
    const auto requests = backend.Journal().Snapshot(HostKind::ContentHost);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, std::string("/") + kConfigPath);
}

// The second answer can be in before the road sees the notice; the road still ends at once.
TEST_F(OrvelStartUpTest, MaintenanceAnsweredBeforeTheNoticeIsSeen) {
    sandbox::Sandbox backend;
    ASSERT_TRUE(backend.Start());
    sandbox::SeedConfiguration(backend.Content(), "zb21",
                               R"({"marketsURL":{"android":"a","ios":"i"},"setup":{"maintenance":true}})");
    int answers = 0;
    const engine::DelegateToken token = DataManager::OnConfigAnswered += [&answers](bool, std::string) {
        // From the second ask on, the hub is answered inside the call that asks.
        if (++answers == 1)
            orvel::testing::UseScripted(*ORVELManager::Instance()->dataManager->ServerManager())
                .Fail("GET", "config.json");
    };
    const int code = RunAgainst(backend);
    DataManager::OnConfigAnswered -= token;
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(InOrder({"configuration downloaded for \"sand_box\"", "manager initialised",
                         "configuration not downloaded: the built-in default is used"}));
    EXPECT_EQ(With("maintenance notice").size(), 1u);
    EXPECT_TRUE(With("did not finish").empty());
}

// Each scene and popup that opens leaves a picture of the whole screen, named by order and view.
TEST_F(OrvelStartUpTest, ScreensLeavesAPictureOfEachScreenOfTheStartUp) {
    auto pictures = [](const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
            const std::string text = engine::Files::Read(entry.path()).value_or("");
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            uikit::DecodedImage picture;
            std::string error;
            EXPECT_TRUE(uikit::DecodeImage(bytes, picture, &error)) << names.back() << ": " << error;
            EXPECT_EQ(picture.width, engine::Screen::width()) << names.back();
            EXPECT_EQ(picture.height, engine::Screen::height()) << names.back();
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        orvel::testing::TempDir screens;
        ASSERT_EQ(Run({"--screens", screens.path().string()}), 0) << err.str();
        EXPECT_EQ(lines.back(), kFreshOpen);
        EXPECT_THAT(pictures(screens.path()), ::testing::ElementsAre("01-ZB21.png", "02-Launcher.png", "03-orVelUI.png",
                                                                     "04-LAYOUT_PLAY.png", "05-Tutorial.png"));
    }
    {
        sandbox::Sandbox backend;
        ASSERT_TRUE(backend.Start());
        sandbox::SeedConfiguration(backend.Content(), "zb21",
                                   R"({"marketsURL":{"android":"a","ios":"i"},"setup":{"maintenance":true,)"
                                   R"("maintenanceMessage":[{"lang":"en","name":"We are back at noon"}]}})");
        orvel::testing::TempDir screens;
        ASSERT_EQ(RunAgainst(backend, {}, {"--screens=" + screens.path().string()}), 0) << err.str();
        EXPECT_THAT(pictures(screens.path()), ::testing::ElementsAre("01-ZB21.png", "02-MaintenancePopup.png"));
    }
}

TEST_F(OrvelStartUpTest, UnusableSettingsStopOrvelWithOneLine) {
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    orvel::testing::TempDir tmp;
    const std::string file = tmp / "a-file";
    std::ofstream(file) << "not a folder";
    const Row rows[] = {
        {{"--data.folder=" + file}, "the data folder cannot be used: " + file + " is not a folder"},
        {{"--data.folder=" + file + "/data"}, "the data folder cannot be used: cannot create " + file + "/data"},
        {{"--no-sandbox", "--tls.ca-file=" + tmp / "missing.pem"}, "the CA file " + tmp / "missing.pem"},
        {{"--net.max-reply-bytes=0"}, "net.max-reply-bytes must be a positive"},
        {{"--storage.keyd=00112233445566770011223344556677"}, "halves"},
        {{"--storage.keyd=00112233445566770110233245546776"}, "halves"},  // parity bits only
        {{"--storage.key=00112233"}, "storage.key"},
        {{"--quinterra.Environment=MOON"}, "quinterra.Environment"},
        {{"--screens=/dev/null/screens"}, "cannot make the screens folder /dev/null/screens"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(Run(row.arguments), 1);
        const std::string text = err.str();
        EXPECT_THAT(text, HasSubstr(row.message));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_TRUE(With("scene").empty());
    }
}

// The scripted player: the seeded account the first time, then what that run stored, in a fresh
// sandbox that knows the account again from the same seed.
TEST_F(OrvelStartUpTest, ASeededPlayerSignsInAndTheNextRunSignsInFromTheStoredFiles) {
    orvel::testing::TempDir folder;
    const std::vector<std::string> arguments = {"--data.folder=" + folder.path().string(), "--sandbox.seed=e2e-seed-1"};
    const sandbox::SeededAccount seeded = sandbox::DeriveSeededAccount("e2e-seed-1");
    // The seeded player counts as past the onboarding: the second run's start choice signs in
    // from the stored session, without the onboarding's scene.
    struct Row {
        const char* route;
        const char* open;
    };
    for (const Row& row : {Row{"sign-in route: e-mail, the seeded account", kFreshOpen},
                           Row{"sign-in route: LoginAuto, stored refresh token",
                               "platform open; loaded scenes: \"ZB21\", \"orVelUI\""}}) {
        const char* route = row.route;
        SCOPED_TRACE(route);
        ASSERT_EQ(Run(arguments), 0) << err.str();
        EXPECT_TRUE(InOrder({row.open, route, "gate part \"auth\" in",
                             "sign-in answered true", "signed-in event UserLogged"}));
        for (const char* part : {"gate part \"auth\" in", "gate part \"withDrawInfo\" in", "gate part \"playData\" in"})
            EXPECT_EQ(With(part).size(), 1u) << part;
        // The second run's sign-in brings the shell up over the play page; both then play the
        // first practice bet.
        if (row.open == kFreshOpen) EXPECT_TRUE(InOrder({"signed-in event UserLogged", "gate answered ALL_OK"}));
        else EXPECT_TRUE(InOrder({"signed-in event UserLogged", "shell shown", "gate answered ALL_OK"}));
        EXPECT_EQ(lines.back(), "view MATCHING shown");
        EXPECT_TRUE(With(seeded.password).empty());
        EXPECT_TRUE(With(seeded.email).empty());
    }
}

// After the sign-in the lobby as filed from the default world, then its first practice bet
// through the gate into matching, pictured.
TEST_F(OrvelStartUpTest, TheSignedInRunPrintsTheLobbyAndPlaysTheFirstPracticeBet) {
    orvel::testing::TempDir folder;
    orvel::testing::TempDir screens;
    ASSERT_EQ(Run({"--data.folder=" + folder.path().string(), "--sandbox.seed=e2e-seed-2", "--screens",
                   screens.path().string()}),
              0)
        << err.str();
    EXPECT_TRUE(InOrder({"signed-in event UserLogged", "lobby section Events: 1 modes",
                         "  \"Friday Live\" pot 100€, prizes 100€, players 50, entry 2€",
                         "lobby section OneVsOne: 2 modes",
                         "  \"Cash 50\" pot 90€, prizes 90€, players 2, entry 50€",
                         "lobby section Training: 2 modes",
                         "  \"Practice 100\" pot 180 @, prizes 180 @, players 2, entry 100 @",
                         "playing practice bet \"Practice 100\"", "gate answered ALL_OK",
                         "opened view MATCHING for bet \"bet-zb-100\"",
                         "view MATCHING shown"}));
    // Every pot kind of the world's tournaments, free entry and no player limit among them.
    for (const char* cell : {"  \"Bike Cup\" pot bike.png, prizes A bike, players 50, entry 2€",
                             "  \"Bonus Cup\" pot 20€, prizes 20€ Bonus, players ~, entry 1€",
                             "  \"Free Practice Cup\" pot 1500 @, prizes 1.5K @, players 50, entry Free",
                             "  \"Knock-out Practice\" pot 350 @, prizes 350 @, players ~, entry 100 @"})
        EXPECT_EQ(With(cell).size(), 1u) << cell;
    EXPECT_TRUE(With("sandbox world.json").empty());
    bool matchingPictured = false;
    for (const auto& entry : std::filesystem::directory_iterator(screens.path()))
        matchingPictured |= entry.path().filename().string().ends_with("-MATCHING.png");
    EXPECT_TRUE(matchingPictured);
}

// The app's seed names an account the sandbox does not hold: refused, and the app ends with 1.
TEST_F(OrvelStartUpTest, ARefusedSignInEndsTheAppWithTheReason) {
    sandbox::SandboxOptions options;
    options.seed = "e2e-seed-2";
    sandbox::Sandbox backend(options);
    ASSERT_TRUE(backend.Start());
    ASSERT_EQ(RunAgainst(backend, {}, {"--sandbox.seed=e2e-seed-other"}), 1);
    EXPECT_TRUE(InOrder({"sign-in route: e-mail, the seeded account", "sign-in answered false (REFUSED)"}));
    EXPECT_TRUE(With("signed-in event").empty());
}

}  // namespace
}  // namespace Quinterra
