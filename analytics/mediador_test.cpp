/*
 * Tests the video relay together with AdRelayProvider, a scripted ad service and a real
 * connectivity checker. Each test starts a provider on the relay, or leaves it out, then calls
 * WatchVideoAd and runs frames so the scripted reply can arrive. The checks read the relay's
 * flags, the count of outcomes heard and the calls the ad service received.
 */
#include "analytics/mediador.h"

#include <gtest/gtest.h>

#include "analytics/ad_relay_provider.h"
#include "app/testing/hub_fixture.h"
#include "data/network_controller.h"
#include "platform/engine/application.h"
#include "platform/services/ad_service.h"

namespace orvel::testing {
namespace {

class RelayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        checker = engine::GameObject::Create("NetworkController")->AddComponent<Quinterra::NetworkController>();
        checker->Initialize();
        checker->InjectDependencies(manager.get());
        // WatchVideoAd finds the checker through the platform manager, so without this line it
        // would stop at its warning and ask for no video.
        manager->NetworkController = checker;
        finished.Add(relay.FinishedVideo, [this] { ++outcomes; });
    }
    void TearDown() override {
        // Goes before the base teardown, because the checker was given the manager the base
        // fixture holds.
        engine::Object::DestroyImmediate(checker->gameObject());
        HubTest::TearDown();
    }

    Mediador relay;
    services::AdServiceStand ads;
    Quinterra::NetworkController* checker = nullptr;
    // Declared after relay, so it is destroyed before the event it is subscribed to.
    engine::Subscriptions finished;
    int outcomes = 0;
};

TEST_F(RelayTest, WithoutAProviderNothingHappens) {
    EXPECT_FALSE(relay.HasAds());
    relay.WatchVideoAd();
    EXPECT_FALSE(relay.IsShowingAd());
    runtime.RunFrames(3);
    EXPECT_EQ(outcomes, 0);
}

TEST_F(RelayTest, OneVideoEndToEndAndItsOutcomes) {
    AdRelayProvider provider(relay, ads);
    provider.Start("game-1", true);
    EXPECT_TRUE(relay.HasAds());
    runtime.RunFrames(2);
    ASSERT_TRUE(provider.initialized());
    // Two listeners both hear one outcome.
    int second = 0;
    finished.Add(relay.FinishedVideo, [&] { ++second; });
    for (const auto& [script, result] : std::vector<std::pair<std::string, ShowAdResult>>{
             {"finished", ShowAdResult::Finished}, {"skipped", ShowAdResult::Skipped},
             {"failed", ShowAdResult::Failed}, {"error", ShowAdResult::Failed}}) {
        SCOPED_TRACE(script);
        ads.Script("Show", services::Reply::Outcome(script));
        relay.WatchVideoAd();
        // The reply comes only with the frames run below, so the request is still open here.
        EXPECT_TRUE(relay.IsShowingAd());
        runtime.RunFrames(2);
        EXPECT_FALSE(relay.IsShowingAd());
        EXPECT_EQ(relay.GetShowAdResult(), result);
    }
    // Four scripts with one outcome each; a listener called twice for one video would push this
    // past 4.
    EXPECT_EQ(outcomes, 4);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(ads.LastCall("Show")->args, std::vector<std::string>{"zbVideos"});
    // A second start registers no second listener.
    provider.Start("game-1", true);
    EXPECT_EQ(ads.listenerCount(), 1u);
}

TEST_F(RelayTest, OfflineUnsubscribedOrSilent) {
    AdRelayProvider provider(relay, ads);
    provider.Start("game-1", true);
    runtime.RunFrames(2);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    runtime.RunFor(1);
    relay.WatchVideoAd();
    // Offline the check answers 0, and WatchVideoAd returns before it sets the flag or asks the
    // provider.
    EXPECT_FALSE(relay.IsShowingAd());
    EXPECT_EQ(ads.CallCount("Show"), 0u);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    runtime.RunFor(1);
    ads.Script("Show", services::Reply::NoAnswer());
    relay.WatchVideoAd();
    runtime.RunFrames(5);
    // The relay has no timeout of its own: without an outcome the request stays marked.
    EXPECT_TRUE(relay.IsShowingAd());
    EXPECT_EQ(outcomes, 0);

    relay.UnSubscribeVideoAd();
    EXPECT_TRUE(relay.HasAds());
    relay.WatchVideoAd();
    // The one call is the unanswered request above; the ask after unsubscribing adds none.
    EXPECT_EQ(ads.CallCount("Show"), 1u);
}

TEST_F(RelayTest, AGoneProviderShowsNothing) {
    {
        // The inner scope destroys the provider while the relay and the ad service live on.
        AdRelayProvider provider(relay, ads);
        provider.Start("game-1", true);
        runtime.RunFrames(2);
    }
    EXPECT_EQ(ads.listenerCount(), 0u);
    relay.WatchVideoAd();
    runtime.RunFrames(2);
    EXPECT_EQ(ads.CallCount("Show"), 0u);
}

}  // namespace
}  // namespace orvel::testing
