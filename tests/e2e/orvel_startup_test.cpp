// orvel's start-up, run whole in-process the way the command runs it: the real frame loop, the
// first scene, the launcher, the platform manager, the data hub and the scene launcher, against
// the sandbox orvel starts itself or one the test starts and switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/screen.h"
#include "platform/engine/system_info.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/tls.h"
#include "sandbox/sandbox.h"

namespace Quinterra {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSubsetOf;
using sandbox::HostKind;

constexpr const char* kConfigPath = "games/zb21/conf/sand_box/config.json";

void ResetApp() {
    ORVELManager::ResetForTests();
    ::OrvelEvents::ResetForTests();
    EventsManager::ResetForTests();
    UIEvents::ResetForTests();
    engine::Assets::ResetForTests();
    engine::Application::ResetForTests();
    engine::SystemInfo::ResetForTests();
    engine::Screen::ResetForTests();
    net::SetCaFile("");
}

class OrvelStartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetApp(); }
    void TearDown() override {
        ResetApp();
        engine::Debug::SetEnabled(true);  // a PRODUCTION start switches logging off
    }

    // orvel with a fresh data folder and the given arguments; its printed lines.
    int Run(std::vector<std::string> arguments) {
        engine::testing::TempDir folder;
        if (std::none_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a.starts_with("--data.folder="); }))
            arguments.push_back("--data.folder=" + folder.path().string());
        std::ostringstream out;
        err.str("");
        const int code = RunOrvel(arguments, out, err);
        lines.clear();
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        ResetApp();
        return code;
    }

    // orvel against the test's sandbox instead of its own.
    int RunAgainst(sandbox::Sandbox& backend) {
        return Run({"--no-sandbox", "--hosts.sand_box.api=" + backend.Authority(HostKind::Api),
                    "--hosts.sand_box.bucket=" + backend.Authority(HostKind::ObjectStore),
                    "--hosts.content=" + backend.Authority(HostKind::ContentHost), "--tls.ca-file=" + backend.caFile()});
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
                         "platform open; loaded scenes: \"ZB21\", \"orVelUI\""}));
    EXPECT_EQ(lines.back(), "platform open; loaded scenes: \"ZB21\", \"orVelUI\"");
    EXPECT_EQ(With("manager initialised").size(), 1u);
    EXPECT_EQ(With("launch action").size(), 1u);
}

TEST_F(OrvelStartUpTest, TheReportNeedsNoLogging) {
    ASSERT_EQ(Run({"--quinterra.Environment=PRODUCTION"}), 0) << err.str();
    ASSERT_FALSE(engine::Debug::IsEnabled());
    EXPECT_TRUE(InOrder({"configuration downloaded for \"production\"", "manager initialised",
                         "launch action EnterOrvel", "scene \"Launcher\" loaded", "scene \"Launcher\" unloaded",
                         "platform open; loaded scenes: \"ZB21\", \"orVelUI\""}));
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
                             "launch action EnterOrvel", "platform open; loaded scenes: \"ZB21\", \"orVelUI\""}));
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
    ASSERT_EQ(RunAgainst(backend), 0) << err.str();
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
            ORVELManager::Instance()->dataManager->configSource = [](DataManager::ConfigCallback answer) {
                answer(false, DataManager::DOWNLOAD_ERROR);
            };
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

TEST_F(OrvelStartUpTest, UnusableSettingsStopOrvelWithOneLine) {
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    engine::testing::TempDir tmp;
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

}  // namespace
}  // namespace Quinterra
