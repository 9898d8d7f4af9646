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
#include <memory>
#include <optional>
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
#include "core/launch_action.h"
#include "core/orvel_states.h"
#include "sandbox/accounts.h"
#include "sandbox/journal.h"
#include "sandbox/matches.h"
#include "sandbox/realtime.h"
#include "sandbox/sandbox.h"
#include "sandbox/social.h"
#include "sandbox/wallet.h"
#include "ui/loading.h"
#include "ui/ui_manager.h"
#include <nlohmann/json.hpp>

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
        // The second run's sign-in brings the shell up over the play page; both then walk the
        // versus road from its first practice cell back to the play page.
        if (row.open == kFreshOpen) EXPECT_TRUE(InOrder({"signed-in event UserLogged", "gate answered ALL_OK"}));
        else EXPECT_TRUE(InOrder({"signed-in event UserLogged", "shell shown", "gate answered ALL_OK"}));
        EXPECT_EQ(lines.back(), "back on the play page");
        EXPECT_TRUE(With(seeded.password).empty());
        EXPECT_TRUE(With(seeded.email).empty());
    }
}

// After the sign-in the play page as the default world fills it, pictured, then its first
// practice cell's play button pressed: through the gate into matching, pictured.
TEST_F(OrvelStartUpTest, TheSignedInRunPrintsTheLobbyAndPlaysTheFirstPracticeBet) {
    orvel::testing::TempDir folder;
    orvel::testing::TempDir screens;
    ASSERT_EQ(Run({"--data.folder=" + folder.path().string(), "--sandbox.seed=e2e-seed-2", "--screens",
                   screens.path().string()}),
              0)
        << err.str();
    EXPECT_TRUE(InOrder({"signed-in event UserLogged", "page section Events expanded, 1 cells",
                         "page section Tournaments expanded, 10 cells", "page section OneVsOne expanded, 2 cells",
                         "  cell bet-eur-50: \"CASH 50\", \"1 vs 1\", pot \"90€\", prizes \"Prizes 90€ + 90º\", "
                         "players \"2 Players\", fee \"ENTRY 50€\", open",
                         "page section Training expanded, 2 cells",
                         "  cell bet-zb-100: \"PRACTICE 100\", \"1 vs 1\", pot \"180 @\", prizes \"Prizes 180 @ + 180ª\", "
                         "players \"2 Players\", fee \"ENTRY 100 @\", open",
                         "playing practice bet \"PRACTICE 100\"", "gate answered ALL_OK",
                         "opened view MATCHING for bet \"bet-zb-100\"", "countdown 10"}));
    // The tournaments' kinds: a special prize shows no pot, free entry, no player limit, a bracket
    // never counts down.
    for (const char* cell : {"  cell lobby-special: \"BIKE CUP\"", "pot \"1500 @\", prizes \"Prizes 1.5K @ + 1.5Kª\", players \"50 Players\", fee \"FREE\", open",
                             "  cell lobby-bracket-zb: \"KNOCK-OUT PRACTICE\", \"Best score wins\", pot \"350 @\"",
                             "players \"~ Players\", fee \"ENTRY 1€\""})
        EXPECT_FALSE(With(cell).empty()) << cell;
    EXPECT_TRUE(With("sandbox world.json").empty());
    std::vector<std::string> pictured;
    for (const auto& entry : std::filesystem::directory_iterator(screens.path())) {
        const std::string name = entry.path().filename().string();
        pictured.push_back(name.substr(name.find('-') + 1));
    }
    for (const char* screen : {"page.png", "MATCHING.png", "versus.png", "board.png", "end-panel.png", "MATCH_RESULT.png"})
        EXPECT_THAT(pictured, Contains(screen));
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

// The versus road whole, against a sandbox set up as orvel's own (its configuration and default
// world, the seeded account), so the test reads its journal and sets the bot's score.
class VersusRoadTest : public OrvelStartUpTest {
protected:
    static constexpr const char* kSeed = "e2e-road";

    void SetUp() override {
        sandbox::SandboxOptions options;
        options.seed = kSeed;
        backend = std::make_unique<sandbox::Sandbox>(options);
        ASSERT_TRUE(backend->Start());
        sandbox::SeedConfiguration(backend->Content(), "zb21",
                                   engine::Files::Read(engine::Assets::Resolve("sandbox/config.json")).value_or(""));
        ASSERT_TRUE(backend->LoadWorld(sandbox::DefaultWorld()).empty());
        backend->Realtime().RequireSession(true);
    }

    // What the platform looked like along the road, read from frame ticks and scene events.
    struct Seen {
        std::string stateAtLauncherUnload;  // after the game
        std::optional<LaunchAction> actionAtLauncherUnload;
        bool isOrvelGame = true;
        int loading = -1;
    };

    // One road on the world's fixed seed, the bot scoring `botScore`.
    int Road(double botScore, Seen& seen) {
        backend->Matches().SetNextMatchSeed("orvel-road-token", "2026-12-01T10:00:00.000Z");
        backend->Matches().SetNextBotScore(botScore);
        bool gameGone = false;
        const engine::DelegateToken unloaded = engine::SceneManager::sceneUnloaded += [&](engine::Scene scene) {
            if (scene.name() == "ZB21Game") gameGone = true;
            ORVELManager* manager = ORVELManager::Instance();
            if (scene.name() != "Launcher" || !gameGone || !manager || seen.actionAtLauncherUnload) return;
            OrvelBaseState* state = manager->GetCurrentState();
            seen.stateAtLauncherUnload = state ? state->GetID() : "none";
            seen.actionAtLauncherUnload = manager->Settings().GetValue().action;
        };
        // Read every frame while the platform's UI is up, so the last reading is the road's end.
        auto drive = [&seen](engine::Runtime&) {
            engine::Runtime::AddTick([&seen] {
                ORVELManager* manager = ORVELManager::Instance();
                UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
                if (!root || !root->loadingLayer() || engine::Application::isQuitting()) return;
                seen.isOrvelGame = manager->isOrvelGame;
                seen.loading = root->loadingLayer()->queue();
            });
        };
        const int code = RunAgainst(*backend, drive, {std::string("--sandbox.seed=") + kSeed});
        engine::SceneManager::sceneUnloaded -= unloaded;
        return code;
    }

    // The number after `prefix` on the first line that has it.
    double NumberAfter(const std::string& prefix) const {
        for (const auto& line : lines)
            if (const auto at = line.find(prefix); at != std::string::npos) return std::stod(line.substr(at + prefix.size()));
        ADD_FAILURE() << "no line with " << prefix;
        return -1;
    }

    std::unique_ptr<sandbox::Sandbox> backend;
};

TEST_F(VersusRoadTest, TheRoadSendsTheMatchInOrderAndEndsOnThePlayPage) {
    Seen seen;
    ASSERT_EQ(Road(0, seen), 0) << err.str();
    EXPECT_TRUE(InOrder({"signed-in event UserLogged", "playing practice bet \"PRACTICE 100\"", "gate answered ALL_OK",
                         "countdown 10", "view MATCH_RESULT shown", "view LAYOUT_PLAY shown"}));
    EXPECT_EQ(lines.back(), "back on the play page");
    const double total = NumberAfter(", total ");
    const double seed = NumberAfter("game seed ");
    EXPECT_GT(total, 0);

    // The journal, in order: the bet request, SCORE 0, the partial scores; then in any order the
    // profile read, the score file and END with the end panel's total and the game's seed.
    std::vector<std::string> road;
    std::size_t betAt = 0, firstScore = 0, lastScore = 0, end = 0, profile = 0, file = 0;
    std::vector<double> scores;
    const std::vector<sandbox::JournalEntry> journal = backend->Journal().Snapshot();
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const sandbox::JournalEntry& entry = journal[i];
        if (entry.method == "GET" && entry.target.find("/player/matches/bet/bet-zb-100") != std::string::npos) {
            EXPECT_THAT(entry.target, HasSubstr("tutorial=False"));
            betAt = betAt ? betAt : i + 1;
        } else if (entry.method == "POST" && entry.target.find("/event") != std::string::npos) {
            const nlohmann::json body = nlohmann::json::parse(entry.body, nullptr, false);
            if (body.value("type", "") == "SCORE") {
                scores.push_back(body.value("score", -1.0));
                firstScore = firstScore ? firstScore : i + 1;
                lastScore = i + 1;
            } else if (body.value("type", "") == "END") {
                EXPECT_EQ(body.value("score", -1.0), total);
                EXPECT_EQ(body.value("seed", -1.0), seed);
                end = i + 1;
            }
        } else if (entry.method == "PUT" && entry.host == HostKind::ObjectStore) {
            file = i + 1;
        } else if (entry.method == "GET" && entry.target.find("/player/info/") != std::string::npos) {
            profile = i + 1;
        }
    }
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front(), 0);
    EXPECT_GT(scores.size(), 2u);
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
    EXPECT_TRUE(betAt && betAt < firstScore);
    for (const std::size_t after : {end, profile, file}) EXPECT_GT(after, lastScore);

    EXPECT_EQ(seen.stateAtLauncherUnload, OrvelStateless::ID);
    EXPECT_EQ(seen.actionAtLauncherUnload, LaunchAction::None);
    EXPECT_FALSE(seen.isOrvelGame);
    EXPECT_EQ(seen.loading, 0);
}

// The same deal each time, so the bot's score sets the outcome against a known total; the
// balance shown is the one the sandbox settled.
TEST_F(VersusRoadTest, TheBotsScoreAgainstTheKnownTotalGivesWinDrawOrLoss) {
    Seen first;
    ASSERT_EQ(Road(0, first), 0) << err.str();
    const double total = NumberAfter(", total ");
    const std::string player = backend->Accounts().FindByEmail(sandbox::DeriveSeededAccount(kSeed).email)->playerId;
    struct Row {
        double bot;
        const char* outcome;
    };
    for (const Row& row : {Row{total - 1, "W"}, Row{total, "D"}, Row{total + 1, "L"}}) {
        SCOPED_TRACE(row.outcome);
        Seen seen;
        ASSERT_EQ(Road(row.bot, seen), 0) << err.str();
        EXPECT_EQ(NumberAfter(", total "), total);
        EXPECT_FALSE(With("outcome " + std::string(row.outcome)).empty()) << With("match result").front();
        EXPECT_EQ(NumberAfter("balance "), backend->Wallets().Balance(player).fake);
    }
}

// A road that cannot go on says where it stopped and ends orvel with 1, never with 0.
TEST_F(VersusRoadTest, ARefusedMatchStopsTheRoadWithExitCodeOne) {
    struct Row {
        const char* method;
        const char* route;
        const char* stop;
    };
    for (const Row& row : {Row{"GET", "player/matches/bet/{bet}", "road stopped: no versus in time"},
                           Row{"POST", "player/matches/{id}/event", "road stopped: no match result in time"}}) {
        SCOPED_TRACE(row.route);
        backend->SetFault(HostKind::Api, row.method, row.route, sandbox::Fault::Status(500, R"({"code":"Broken"})"));
        Seen seen;
        EXPECT_EQ(Road(0, seen), 1);
        EXPECT_EQ(With("road stopped").size(), 1u);
        EXPECT_THAT(lines, Contains(row.stop));
        EXPECT_TRUE(With("back on the play page").empty());
        ASSERT_TRUE(backend->ClearFault(HostKind::Api, row.method, row.route));
    }
}

// A won match that reaches the next level: the level-up over the result is closed, then next.
TEST_F(VersusRoadTest, APromptOverTheResultIsClosedBeforeNext) {
    nlohmann::json configuration = nlohmann::json::parse(
        engine::Files::Read(engine::Assets::Resolve("sandbox/config.json")).value_or("{}"));
    configuration["setup"]["levels"] = nlohmann::json::parse(R"([{"LevelId": 1, "MatchesWin": 0}, {"LevelId": 2, "MatchesWin": 1}])");
    sandbox::SeedConfiguration(backend->Content(), "zb21", configuration.dump());
    Seen seen;
    ASSERT_EQ(Road(0, seen), 0) << err.str();
    EXPECT_TRUE(InOrder({"view MATCH_RESULT shown", "closing popup LEVELUP", "view LAYOUT_PLAY shown"}));
    EXPECT_FALSE(With("outcome W").empty());
    EXPECT_EQ(lines.back(), "back on the play page");
    EXPECT_EQ(seen.loading, 0);
}

}  // namespace
}  // namespace Quinterra
