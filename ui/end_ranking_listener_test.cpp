/*
 * Drives the season-end listener with a popup manager that writes each request as a line into
 * Shown(), which the tests compare. Most tests hand a message straight to OnRankingEnd through
 * Receive and vary the screen or the current popup; the last one sends its records over a live
 * channel to a local sandbox. A waiting routine moves on only while the runtime runs frames, so
 * its popups are expected after RunFrames.
 */
#include "ui/end_ranking_listener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "backend/realtime/testing/channel_wait.h"
#include "core/app_settings.h"
#include "core/orvel_manager.h"
#include "platform/engine/debug.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/net/tls.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "sandbox/sandbox.h"
#include "ui/ui_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;
using namespace ::Quinterra::WebSockets;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Static, so the lines can still be read after the popup manager that wrote them is gone; SetUp
// and TearDown clear them.
std::vector<std::string>& Shown() {
    static std::vector<std::string> lines;
    return lines;
}

// A popup manager without popups, telling each opening and each populate ("23 r 7.5"); the
// no-network screen refuses openings.
class TellingPops : public PopsManager {
public:
    bool OpenPopup(Type type, bool isNew) override {
        // Written before the refusal, so a blocked opening leaves its line too.
        Shown().push_back("open " + std::to_string(static_cast<int>(type)) + (isNew ? " new" : ""));
        if (noNetworkScreenShown) return false;
        current = type;
        return true;
    }
    std::optional<Type> currentType() const override { return current; }
    void Populate(std::vector<std::any> args) override {
        // The pointer form of any_cast gives null for another type, so a wrong argument shows as
        // "?" instead of throwing.
        const auto* data = args.size() == 1 ? std::any_cast<RankingResultsData>(&args[0]) : nullptr;
        std::string amount = data ? std::to_string(data->amount) : "?";
        // to_string writes six decimals: 7.500000 is cut to "7.5", and 8.000000 to "8.", whose
        // point the next line removes.
        amount.erase(amount.find_last_not_of('0') + 1);
        if (!amount.empty() && amount.back() == '.') amount.pop_back();
        // currentType() must hold a value here; an OpenPopup that returned true has set it.
        Shown().push_back("populate " + std::to_string(static_cast<int>(*currentType())) + " " +
                          (data ? data->type : "?") + " " + amount);
    }

    std::optional<Type> current;
    bool noNetworkScreenShown = false;
};

class TellingUIManager : public UIManager {
public:
    PopsManager* popsManager() override { return &pops; }
    TellingPops pops;
};

// A bare platform manager with its wrapper and a UI root in "orVelUI" whose Init made the
// listener; the screen in portrait, higher than wide.
class EndRankingListenerTest : public UiTest {
protected:
    void SetUp() override {
        Shown().clear();
        engine::Debug::SetConsole(false);
        engine::SceneRegistry::Register(ORVELManager::UI_SCENE, [](engine::Scene) {
            engine::GameObject::Create("UIRoot")->AddComponent<TellingUIManager>();
        });
        manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
        // The listener takes the wrapper by reference, so the wrapper has to exist before Init
        // makes the listener.
        manager->websocketsWrapper = std::make_unique<WebsocketsWrapper>();
        engine::SceneManager::LoadSceneAsync(ORVELManager::UI_SCENE, engine::LoadSceneMode::Additive);
        // The scene loads asynchronously; these frames let UIRoot come into being before SetUI
        // needs it.
        runtime.RunFrames(2);
        manager->SetUI();
        ui = manager->uIManager<TellingUIManager>();
        ASSERT_NE(ui, nullptr);
        ui->Init();
        engine::Screen::SetRotationDelayFrames(0);
        Portrait(1080, 1920);
    }
    void TearDown() override {
        // The scene registration, the screen and the console setting are process-wide and would
        // reach later tests.
        engine::SceneRegistry::Unregister(ORVELManager::UI_SCENE);
        engine::Screen::ResetForTests();
        engine::Debug::SetConsole(true);
        Shown().clear();
    }

    static void Portrait(int width, int height) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        engine::Screen::SetResolution(width, height);
    }
    static void Landscape() {
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        engine::Screen::SetResolution(1920, 1080);
    }
    static EndRankingMessage SeasonEnd(const std::string& type, float amount) {
        EndRankingMessage message;
        message.data = RankingResultsData{type, 1, 10, amount, "EUR"};
        return message;
    }
    void Receive(const std::string& type, float amount) {
        EndRankingMessage message = SeasonEnd(type, amount);
        ui->endRankingListener()->OnRankingEnd(message);
    }

    ORVELManager* manager = nullptr;
    TellingUIManager* ui = nullptr;
};

TEST_F(EndRankingListenerTest, TheTypeAndAmountPickThePopupOrNothing) {
    struct Row {
        const char* type;
        float amount;
        std::vector<std::string> shown;
    };
    // "r" in either case opens popup 23, and the other types, the empty one included, open 24.
    // Amounts of zero or less open nothing.
    const Row rows[] = {{"r", 7.5f, {"open 23 new", "populate 23 r 7.5"}},
                        {"R", 7.5f, {"open 23 new", "populate 23 R 7.5"}},
                        {"F", 7.5f, {"open 24 new", "populate 24 F 7.5"}},
                        {"", 7.5f, {"open 24 new", "populate 24  7.5"}},
                        {"r", 0, {}},
                        {"F", -3, {}}};
    for (const Row& row : rows) {
        Shown().clear();
        // Without the reset the "R" row would be dropped, as popup 23 is still current from the
        // row before.
        ui->pops.current.reset();
        Receive(row.type, row.amount);
        EXPECT_EQ(Shown(), row.shown) << row.type << " " << row.amount;
    }
    // A record without data shows nothing; the line is written all the same.
    Shown().clear();
    EndRankingMessage empty;
    ui->endRankingListener()->OnRankingEnd(empty);
    EXPECT_THAT(Shown(), IsEmpty());
    // Six rows and the empty record make seven, because the line is written before any check.
    EXPECT_EQ(log.Count("OnRankingEnd Show Popup"), 7u);
}

TEST_F(EndRankingListenerTest, TheSamePopupCurrentIsIgnoredAndABlockedOpeningPopulatesNothing) {
    Receive("r", 5);
    Shown().clear();
    // Popup 23 is current since the first record, so the new amount does not reach it.
    Receive("r", 6);
    EXPECT_THAT(Shown(), IsEmpty());

    // Under the no-network screen the opening does nothing: the data is not handed on.
    ui->pops.current.reset();
    ui->pops.noNetworkScreenShown = true;
    Receive("f", 6);
    EXPECT_THAT(Shown(), ElementsAre("open 24 new"));
    EXPECT_TRUE(log.Contains("did not open; its data is not handed on"));

    // Without a UI root nothing opens.
    Shown().clear();
    // A local object, so it outlives the UI root and the listener made by it. After Clean `ui` is
    // no longer used, hence the direct call below.
    EndRankingListener alone(*manager->WebsocketsWrapper());
    manager->Clean();
    runtime.RunFrame();
    EndRankingMessage message = SeasonEnd("r", 4);
    alone.OnRankingEnd(message);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_TRUE(log.Contains("no UI root or popup manager"));
}

TEST_F(EndRankingListenerTest, InLandscapeThePopupWaitsForAPortraitScreenHigherThanWide) {
    Landscape();
    Receive("r", 5);
    Receive("r", 8);  // replaces the first
    // The other kind waits in its own slot and leaves the real-money routine alone.
    Receive("f", 2);
    runtime.RunFrames(3);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_TRUE(ui->endRankingListener()->realCoroutine().isRunning());
    EXPECT_TRUE(ui->endRankingListener()->zbCoroutine().isRunning());

    Portrait(1000, 1000);  // square: still waiting
    runtime.RunFrames(3);
    EXPECT_THAT(Shown(), IsEmpty());

    Portrait(1000, 1600);
    runtime.RunFrames(3);
    // The amount is 8, not 5: the stopped routine opened nothing. Both slots are empty again once
    // their routines have finished.
    EXPECT_THAT(Shown(), ElementsAre("open 23 new", "populate 23 r 8", "open 24 new", "populate 24 f 2"));
    EXPECT_FALSE(ui->endRankingListener()->realCoroutine());
    EXPECT_FALSE(ui->endRankingListener()->zbCoroutine());
}

TEST_F(EndRankingListenerTest, AReplacedListenerNoLongerReactsAndADestroyedOneOpensNothing) {
    WebsocketsWrapper& wrapper = *manager->WebsocketsWrapper();
    const std::size_t connected = wrapper.SocketConnected.size();
    const std::size_t reconnected = wrapper.SocketReconnected.size();
    Landscape();
    Receive("r", 5);
    ui->Init();  // a new listener; the old one's routine stops with it
    // Equal counts mean that the old listener took its handlers off while the new one added its
    // own.
    EXPECT_EQ(wrapper.SocketConnected.size(), connected);
    EXPECT_EQ(wrapper.SocketReconnected.size(), reconnected);
    Portrait(1000, 1600);
    runtime.RunFrames(3);
    EXPECT_THAT(Shown(), IsEmpty());
}

// The listener hears rankEnd on a live channel from its connection on, again after a
// reconnection, and not after the channel closed.
TEST_F(EndRankingListenerTest, ItListensToTheChannelWhileItIsConnected) {
    sandbox::Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    net::SetCaFile(sandbox.caFile());
    sandbox.SetClock([] { return engine::Runtime::UtcTicksNow(); });
    // The address and the certificate authority must be in place before Connect, which opens the
    // channel to the sandbox.
    AppSettings::Shared().Set("hosts.sand_box.realtime", sandbox.Authority(sandbox::HostKind::Realtime));
    WebsocketsWrapper& wrapper = *manager->WebsocketsWrapper();
    auto until = [&](const std::function<bool()>& done) { return RunFramesUntil(runtime, done); };
    auto open = [&] { return ChannelOpen(wrapper); };
    wrapper.Connect({{"Auth", "rt"}});
    ASSERT_TRUE(until(open));
    sandbox.Realtime().PushAll(R"({"action":"rankEnd","data":{"type":"r","amount":3}})");
    // A shown record makes two lines, one for the opening and one for the data.
    ASSERT_TRUE(until([] { return Shown().size() == 2; }));

    ui->pops.current.reset();
    sandbox.Realtime().CloseAll(1001);
    // Waits for a second connection and for the client's channel to be open, so that the next push
    // tests the handler added after the reconnection.
    ASSERT_TRUE(until([&] { return sandbox.Realtime().Connections().size() == 2 && open(); }));
    sandbox.Realtime().PushAll(R"({"action":"rankEnd","data":{"type":"f","amount":4}})");
    ASSERT_TRUE(until([] { return Shown().size() == 4; }));
    EXPECT_THAT(Shown(), ElementsAre("open 23 new", "populate 23 r 3", "open 24 new", "populate 24 f 4"));
    // Disconnects while the sandbox is still running and gives the closing some frames before the
    // sandbox is destroyed.
    wrapper.Disconnect();
    runtime.RunFrames(5);
    net::SetCaFile("");
}

}  // namespace orvel::testing
