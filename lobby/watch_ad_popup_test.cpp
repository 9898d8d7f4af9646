/*
 * Drives the rewarded-video offer end to end against the sandbox backend and a scripted ad
 * service. Offer empties the hub's balance and lets the validator open the popup, Press taps the
 * confirm button, and the tests then run frames until the outcome arrives. They check the calls
 * the ad service received, the reports that reached the sandbox, the wallet there, and whether a
 * handler is left on the relay.
 */
#include "lobby/watch_ad_popup.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "analytics/ad_relay_provider.h"
#include "analytics/analytics_connector.h"
#include "analytics/mediador.h"
#include "app/manager_parts.h"
#include "app/testing/hub_fixture.h"
#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websockets_wrapper.h"
#include "data/data_manager.h"
#include "lobby/validator.h"
#include "lobby/video_ad_settings.h"
#include "core/app_settings.h"
#include "platform/engine/application.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "sandbox/misc_calls.h"
#include "sandbox/wallet.h"
#include "ui/common_popups.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using PType = PopupOpener::Type;
constexpr const char* kWatch = "UIRoot/DeployArea/Popups/WatchAdPopUp/Panel/ConfirmButton";
constexpr const char* kClose = "UIRoot/DeployArea/Popups/WatchAdPopUp/Panel/CloseButton";

class WatchAdTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // Set before the hub starts, because the tests compare the English texts.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        // The account uses the seeded player's id, so its wallet is the one the tests read. The
        // null ad record makes the default reward of 5 apply.
        sandbox.Accounts().AddEmailAccount({.email = "ads@example.com",
                                            .password = "secret-1",
                                            .playerId = seeded.playerId,
                                            .userGame = R"({"ad":null})"});
        SignIn();
        // As the app's checker does: every check tells the manager its status.
        checker->InjectDependencies(manager.get());
        manager->MakeMediador();
        relay = manager->mediador();
        ads = &static_cast<App::AppManagerParts*>(manager->parts())->adService();
        runtime.RunFrames(2);  // the service reports the placement ready
        frontObject = engine::GameObject::Create("Analytics");
        // The popup copies the manager's analytics reference in Init, so the connector has to be
        // in place before an offer opens.
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        manager->validator = std::make_unique<Validator>(manager.get());
    }

    // The gate's own opening of the offer: a practice fee above the balance.
    WatchAdPopUp* Offer() {
        // Just the hub's copy of the balance is emptied, so a fee of 10 is above 0 and the
        // validator opens the popup. The sandbox wallet is left alone, which is why the tests
        // measure the credit from an amount read there.
        hub->GetBalance()->fake = 0;
        EXPECT_EQ(manager->validator->ValidatePlay(Validator::CurrencyType::FAKE, 10, {}, {}),
                  Validator::ValidationResponse::FAIL_BALANCE);
        // Null when something other than the offer is on top, which the tests assert against.
        return dynamic_cast<WatchAdPopUp*>(pops->current());
    }
    int Posts() { return sandbox.Misc().AdWatchedCount(); }
    std::size_t ButtonEvents() {
        std::size_t n = 0;
        for (const std::string& e : manager->analytics->sentEvents()) n += e == "2_Reward_ZB_Ad_Button";
        return n;
    }
    // Waits for at least count reports and gives up at the limit of 30; an exact count needs its
    // own check afterwards.
    bool UntilPosts(int count) {
        return runtime.RunUntil([&] { return Posts() >= count; }, 30);
    }

    Mediador* relay = nullptr;
    services::AdServiceStand* ads = nullptr;
    engine::GameObject* frontObject = nullptr;
};

TEST_F(WatchAdTest, AFinishedVideoIsReportedOnceAndCreditsTheReward) {
    const double before = sandbox.Wallets().Balance(seeded.playerId).fake;
    WatchAdPopUp* popup = Offer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardText->text(), "5 @");
    EXPECT_EQ(popup->headerTitleText->text(), "Oops!");
    ASSERT_TRUE(driver.Press(kWatch));
    EXPECT_EQ(pops->current(), nullptr);  // left at once; the result comes later
    EXPECT_EQ(ButtonEvents(), 1u);
    ASSERT_TRUE(UntilPosts(1));
    // Extra frames give a second report time to show up before the count is checked for exactly
    // one.
    runtime.RunFrames(20);
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(ads->CallCount("Show"), 1u);
    EXPECT_EQ(relay->GetShowAdResult(), ShowAdResult::Finished);
    EXPECT_EQ(relay->FinishedVideo.size(), 0u);
    // The sandbox credits the default 5 ZB to a player without ad settings.
    EXPECT_EQ(sandbox.Wallets().Balance(seeded.playerId).fake, before + 5.0);
    EXPECT_EQ(sandbox.Wallets().Transactions(seeded.playerId).front()["name"], "video_ad");
}

TEST_F(WatchAdTest, TheRealtimeBalanceRaisesTheHubsPracticeCoins) {
    ASSERT_TRUE(UntilInitialized());
    sandbox.Realtime().RequireSession(true);
    WebSockets::WebsocketsWrapper* wrapper = manager->WebsocketsWrapper();
    wrapper->Connect({{"Auth", seeded.realtimeToken}});
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return ChannelOpen(*wrapper); }));
    const double before = sandbox.Wallets().Balance(seeded.playerId).fake;
    ASSERT_NE(Offer(), nullptr);
    // The hub starts from 0 here, so a later value above 0 shows that an update arrived.
    ASSERT_EQ(hub->GetBalance()->fake, 0);
    ASSERT_TRUE(driver.Press(kWatch));
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return hub->GetBalance()->fake > 0; }));
    // The update brings the whole balance and not the increase, so the hub goes from 0 to the
    // wallet's earlier amount plus 5. The sum is a double, narrowed for the comparison with the
    // hub's value.
    EXPECT_EQ(hub->GetBalance()->fake, static_cast<float>(before + 5));
    EXPECT_EQ(Posts(), 1);
}

TEST_F(WatchAdTest, ThePlayersOwnRewardIsOfferedAndCredited) {
    // The reward is set on both sides: the sandbox account decides what is credited, the hub's
    // record what the offer says.
    ASSERT_TRUE(sandbox.Accounts().MergeUserGame(seeded.playerId, R"({"ad":{"rewardAmount":7}})"));
    hub->GetPlayerData().ad = PlayerData::Ad{};
    hub->GetPlayerData().ad->rewardAmount = 7;
    const double before = sandbox.Wallets().Balance(seeded.playerId).fake;
    WatchAdPopUp* popup = Offer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardText->text(), "7 @");
    ASSERT_TRUE(driver.Press(kWatch));
    ASSERT_TRUE(UntilPosts(1));
    runtime.RunFrames(20);
    EXPECT_EQ(sandbox.Wallets().Balance(seeded.playerId).fake, before + 7.0);
}

TEST_F(WatchAdTest, ARefusedReportCreditsNothingAndEndsOnce) {
    const std::vector<std::pair<const char*, sandbox::Fault>> faults = {
        {"server error", sandbox::Fault::Status(500, R"({"message":"down"})")},
        {"malformed", sandbox::Fault::Malformed()},
        {"dropped", sandbox::Fault::Drop()},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/videos/ads/watched", fault);
        const double before = sandbox.Wallets().Balance(seeded.playerId).fake;
        // Counted anew in each round, so the wait below needs a fresh request and is not met by
        // one from the previous fault.
        const std::size_t requests = sandbox.Journal().Snapshot(sandbox::HostKind::Api).size();
        pops->ForceClose();
        ASSERT_NE(Offer(), nullptr);
        ASSERT_TRUE(driver.Press(kWatch));
        ASSERT_TRUE(runtime.RunUntil(
            [&] { return sandbox.Journal().Snapshot(sandbox::HostKind::Api).size() > requests; }, 30));
        // Nothing should be credited, so the test allows 30 frames for a late credit before
        // comparing.
        runtime.RunFrames(30);
        EXPECT_EQ(sandbox.Wallets().Balance(seeded.playerId).fake, before);
        EXPECT_EQ(relay->FinishedVideo.size(), 0u);
    }
}

TEST_F(WatchAdTest, SkippedAndFailedVideos) {
    ads->Script("Show", services::Reply::Outcome("skipped"));
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    runtime.RunFrames(10);
    EXPECT_EQ(relay->GetShowAdResult(), ShowAdResult::Skipped);
    // A skip leaves no popup behind, not even an alert.
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(Posts(), 0);

    ads->Script("Show", services::Reply::Outcome("error", {"no fill"}));
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    runtime.RunFrames(10);
    EXPECT_EQ(relay->GetShowAdResult(), ShowAdResult::Failed);
    // The offer was left on the tap, so this alert was opened by the outcome that came later.
    ASSERT_EQ(pops->currentType(), PType::ALERT);
    auto* alert = dynamic_cast<AlertPopup*>(pops->current());
    EXPECT_EQ(alert->header->text(), "OOPS!");
    EXPECT_EQ(alert->message->text(), "No video is available right now. Please try again later.");
    EXPECT_TRUE(alert->useForceClose);
    EXPECT_EQ(Posts(), 0);
    EXPECT_EQ(relay->FinishedVideo.size(), 0u);
}

TEST_F(WatchAdTest, NoRequestMeansNoHandlerLeft) {
    // No provider: the popup closes and asks nothing.
    relay->UnSubscribeVideoAd();
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(relay->FinishedVideo.size(), 0u);
    EXPECT_EQ(ads->CallCount("Show"), 0u);
    // The button event goes whatever the onboarding step.
    EXPECT_EQ(ButtonEvents(), 1u);

    // Offline: nothing sent, no handler left.
    manager->MakeMediador();
    // The fixture's pointer is read again, because MakeMediador has just set up the manager's
    // relay anew.
    relay = manager->mediador();
    runtime.RunFrames(2);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Gives the connectivity check time to run, since WatchVideo goes by the manager's stored
    // status and not by the reachability itself.
    runtime.RunFor(1);
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    runtime.RunFrames(10);
    EXPECT_EQ(relay->FinishedVideo.size(), 0u);
    EXPECT_EQ(ads->CallCount("Show"), 0u);
    EXPECT_EQ(Posts(), 0);
}

TEST_F(WatchAdTest, ASilentTapThenAnOfflineTapThenAFinishedOnePostsOnce) {
    ads->Script("Show", services::Reply::NoAnswer());
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    runtime.RunFrames(5);
    EXPECT_TRUE(relay->IsShowingAd());
    EXPECT_EQ(relay->FinishedVideo.size(), 1u);

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    runtime.RunFor(1);
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    // Both results are accepted. If the relay reports no ads, WatchVideo skips its branch and the
    // first handler stays, giving 1; if it reports ads while the status is 0, the handler is
    // removed, giving 0.
    EXPECT_LE(relay->FinishedVideo.size(), 1u);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    runtime.RunFor(1);
    ASSERT_NE(Offer(), nullptr);
    ASSERT_TRUE(driver.Press(kWatch));
    // WatchVideo removes its handler before adding it, so one left by the first tap is not
    // doubled. Two handlers would report one video twice.
    EXPECT_EQ(relay->FinishedVideo.size(), 1u);
    ASSERT_TRUE(UntilPosts(1));
    runtime.RunFrames(20);
    EXPECT_EQ(Posts(), 1);
}

TEST_F(WatchAdTest, FiveArgumentsThenFourKeepTheCloseButtonHidden) {
    WatchAdPopUp* popup = Offer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->closeButton->gameObject()->activeSelf());
    pops->Populate({std::string("T"), std::string("D"), std::string("B"), std::string("R"), true});
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
    pops->Populate({std::string("T2"), std::string("D2"), std::string("B2"), std::string("R2")});
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(popup->rewardText->text(), "R2");
    int backs = 0;
    // Declared after backs, so it is destroyed first and the lambda does not outlive the counter
    // it refers to.
    engine::Subscriptions waits;
    waits.Add(popup->backEvent, [&] { ++backs; });
    // The close button is hidden, so the test calls GoBack directly.
    popup->GoBack();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(WatchAdTest, TheAdServiceIsStartedWithTheShippedSettings) {
    const VideoAdSettings settings = VideoAdSettings::FromSettings(AppSettings::Shared());
    EXPECT_EQ(settings.myPlacementId, "zbVideos");
    EXPECT_TRUE(settings.testMode);
    EXPECT_FALSE(settings.gameIdAndroid.empty());
    const std::optional<services::Call> init = ads->LastCall("Initialize");
    ASSERT_TRUE(init);
    // testMode is true, and it reaches the service as the word "test" beside the Android app id.
    EXPECT_EQ(init->args, (std::vector<std::string>{settings.gameIdAndroid, "test"}));
    EXPECT_TRUE(relay->HasAds());
    EXPECT_EQ(VideoAdSettings{}.myPlacementId, "zbVideos");
    EXPECT_TRUE(VideoAdSettings{}.testMode);
}

TEST_F(WatchAdTest, Picture) {
    ASSERT_NE(Offer(), nullptr);
    runtime.RunFrames(1);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "watch_ad.png"));
    hub->GetPlayerData().language = "es";
    // The texts are filled in as the offer opens, so the popup is closed and offered again for the
    // new language to appear.
    pops->ForceClose();
    WatchAdPopUp* popup = Offer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textButton->text(), "VER VÍDEO");
    runtime.RunFrames(1);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "watch_ad_es.png"));
}

}  // namespace
}  // namespace orvel::testing
