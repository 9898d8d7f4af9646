/*
 * Checks the static events of EventsManager, UIEvents and OrvelEvents, largely by running the same
 * rule over a table of events and their raises. Handlers append to a shared Trace, so a test
 * compares the exact order of calls. Static events outlive a test, which makes the reset between
 * tests part of the setup: many handlers here refer to locals and are left subscribed. Further
 * tests cover the platform game flag, the order inside GameStart, views that unsubscribe or forget
 * to, posting from other threads, Subscriptions, and the event recorder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/orvel_crypto.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "app/testing/manager_fixture.h"
#include "core/ui_events.h"
#include "platform/engine/component.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/testing/event_recorder.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trace = std::vector<std::string>;

// The hubs pass the records of other subsystems through without looking inside, so a stand-in
// address is all a raise needs.
template <class Record>
const Record& StandIn() {
    // One static byte per Record type, aligned for ordinary types. The reference stays valid after
    // the return, but it may only be passed on: a handler that read or copied the record would
    // reach beyond the byte.
    alignas(std::max_align_t) static const unsigned char storage[1] = {};
    return *reinterpret_cast<const Record*>(storage);
}

// A subscriber; `during` runs inside its handler.
struct Probe : engine::Object {
    Probe(std::string n, Trace& t) : name(std::move(n)), trace(&t) {}
    // Takes the parameters of whatever event it is bound to and ignores them, so one probe type
    // fits events of different signatures.
    template <class... Args>
    void Hit(Args...) {
        // The name goes in before during runs, so a probe that throws is still seen in the trace.
        trace->push_back(name);
        if (during) during();
    }
    std::string name;
    Trace* trace;
    // Empty by default; when it captures locals, it has to be cleared before they go.
    std::function<void()> during;
};

// One event of a hub: subscribe or unsubscribe a probe, and raise through the hub's operation.
struct HubRow {
    std::string name;
    std::function<void(Probe&)> add;
    std::function<void(Probe&)> remove;
    std::function<void()> raise;
    // Subscribes a lambda bound to nothing, which only a reset or -= can take out.
    std::function<void(std::function<void()>)> addUnbound;
};

// The lambdas keep a reference to event, so it has to outlive the row; the hubs' events are
// static. add and remove build separate delegates, and removal works because two made from the
// same method and the same probe compare equal.
template <class... Args>
HubRow Row(std::string name, engine::Event<Args...>& event, std::function<void()> raise) {
    using Handler = engine::Delegate<void(Args...)>;
    return {std::move(name),
            [&event](Probe& p) { event += Handler::template From<&Probe::Hit<Args...>>(&p); },
            [&event](Probe& p) { event -= Handler::template From<&Probe::Hit<Args...>>(&p); }, std::move(raise),
            [&event](std::function<void()> f) { event += [f](Args...) { f(); }; }};
}

// Every event with a raise operation, across the three hubs. GameStart does more than raise;
// it has tests of its own.
std::vector<HubRow> AllRows() {
    using E = EventsManager;
    using U = UIEvents;
    using O = ::OrvelEvents;
    // friends refers to static storage, so the rows that capture it can be raised after this
    // function has returned.
    const auto& friends = StandIn<FriendsDataList>();
    return {
        Row("OnPlayerDataLoaded", E::OnPlayerDataLoaded, [] { E::PlayerDataLoaded(); }),
        Row("OnUserLoggedOut", E::OnUserLoggedOut, [] { E::UserLoggedOut(); }),
        Row("OnUserLogged", E::OnUserLogged, [] { E::UserLogged(); }),
        Row("OnUserRegistered", E::OnUserRegistered, [] { E::UserRegistered(); }),
        Row("OnAvailableNickname", E::OnAvailableNickname, [] { E::NicknameIsAvailable(); }),
        Row("OnPassChanged", E::OnPassChanged, [] { E::PassHasChanged(); }),
        Row("OnForgotPassSent", E::OnForgotPassSent, [] { E::ForgotPassSent(); }),
        Row("OnPackedUserLoaded", E::OnPackedUserLoaded, [] { E::Trigger_PackedUserLoaded(StandIn<PackedUserData>()); }),
        Row("OnConfirmationSent", E::OnConfirmationSent, [] { E::Trigger_ConfirmationSent(); }),
        Row("OnWalletDataLoaded", E::OnWalletDataLoaded, [] { E::WalletDataLoaded(); }),
        Row("OnDailyRewardAvailable", E::OnDailyRewardAvailable, [] { E::DailyRewardAvailable(); }),
        Row("OnBankDataLoaded", E::OnBankDataLoaded, [] { E::BankDataLoaded(); }),
        Row("OnBalanceLoaded", E::OnBalanceLoaded, [] { E::BalanceUpdated(); }),
        Row("OnBuyTransactionCompleted", E::OnBuyTransactionCompleted, [] { E::BuyTransactionCompleted("<p>", {}); }),
        Row("OnBuyTransactionCompletedWithCreditCard", E::OnBuyTransactionCompletedWithCreditCard,
            [] { E::BuyTransactionCompletedWithCreditCard("<p>"); }),
        Row("OnTrasactionsLoaded", E::OnTrasactionsLoaded, [] { E::TransactionsLoaded(); }),
        Row("OnCards", E::OnCards, [] { E::CardLoaded(StandIn<std::vector<DepositPaymentCard>>()); }),
        Row("OnDeletedCard", E::OnDeletedCard, [] { E::Trigger_DeletedCard(); }),
        Row("OnDeletePayout", E::OnDeletePayout, [] { E::Trigger_DeletePayout(); }),
        Row("OnWithdrawDataLoaded", E::OnWithdrawDataLoaded, [] { E::Trigger_WithdrawData(StandIn<WithdrawData>()); }),
        Row("OnWithdrawDone", E::OnWithdrawDone, [] { E::Trigger_WithdrawDone(); }),
        Row("OnWithdrawCreditCardDone", E::OnWithdrawCreditCardDone, [] { E::Trigger_WithdrawCreditCardDone("ok"); }),
        Row("OnStartMatching", E::OnStartMatching, [] { E::StartMatching("bet-1"); }),
        Row("OnMatchFinished", E::OnMatchFinished, [] { E::MatchEnd(&StandIn<MatchEndData>()); }),
        Row("OnStartChallenge", E::OnStartChallenge, [] { E::StartChallenge("bet-2"); }),
        Row("OnChallengeResponseSent", E::OnChallengeResponseSent, [] { E::Trigger_ChallengeResponseSent(true); }),
        Row("OnVideoSent", E::OnVideoSent, [] { E::VideoSentToServer(); }),
        Row("OnTournamentLoaded", E::OnTournamentLoaded,
            [] { E::Trigger_TournamentLoaded(StandIn<TournamentModeData>()); }),
        Row("OnTournamentRegistered", E::OnTournamentRegistered,
            [] { E::Trigger_TournamentRegistered(StandIn<TournamentEndData>()); }),
        Row("OnTournamentScore", E::OnTournamentScore,
            [] { E::Trigger_TournamentScore(StandIn<TournamentScoreData>()); }),
        Row("OnTournamentTurnBegin", E::OnTournamentTurnBegin, [] { E::Trigger_TournamentTurnBegin(); }),
        Row("OnTournamentTurnFinished", E::OnTournamentTurnFinished, [] { E::Trigger_TournamentTurnFinished(); }),
        Row("OnFriendsLoaded", E::OnFriendsLoaded, [&friends] { E::Trigger_FriendListLoaded(friends); }),
        Row("OnFriendsRequestLoaded", E::OnFriendsRequestLoaded, [&friends] { E::Trigger_FriendRequest(friends); }),
        Row("OnFriendsRequestSentLoaded", E::OnFriendsRequestSentLoaded,
            [&friends] { E::Trigger_FriendRequestSent(friends); }),
        Row("OnFriendRequestSent", E::OnFriendRequestSent, [] { E::Trigger_FriendRequestSent(true, "f"); }),
        Row("OnFriendResponseSent", E::OnFriendResponseSent, [] { E::Trigger_FriendResponseSent(true, "f", "a"); }),
        Row("OnFriendDeleted", E::OnFriendDeleted, [] { E::Trigger_FriendDeleted(false, "f"); }),
        Row("OnFriendSearchResultLoaded", E::OnFriendSearchResultLoaded,
            [&friends] { E::Trigger_FriendSearchResult(friends); }),
        Row("OnShopDataLoaded", E::OnShopDataLoaded, [] { E::ShopDataLoaded(); }),
        Row("OnShopItemBought", E::OnShopItemBought, [] { E::ShopItemBoughtEnds(); }),
        Row("OnNoNetwork", E::OnNoNetwork, [] { E::Trigger_NoNetwork(); }),
        Row("OnNetwork", E::OnNetwork, [] { E::Trigger_OnNetwork(); }),
        Row("OnGeoLocated", E::OnGeoLocated, [] { E::GeoLocated(); }),
        Row("OnURLCheck", E::OnURLCheck, [] { E::ResultCheckUrl("https://v", false); }),
        Row("OnMessageSent", E::OnMessageSent, [] { E::SupportMessageSent(); }),
        Row("OnMaskDrawn", E::OnMaskDrawn, [] { E::MaskIsDrawn(); }),
        Row("OnUnSubscribe", E::OnUnSubscribe, [] { E::Trigger_Unsuscribe(); }),
        Row("OnImageLoaded", E::OnImageLoaded, [] { E::Trigger_OnImageLoaded("https://i", nullptr); }),
        Row("OnVideoPlaylist", E::OnVideoPlaylist, [] { E::Trigger_VideoPlaylist(StandIn<PromoVideosPlaylist>()); }),
        Row("OnVideoWatched", E::OnVideoWatched, [] { E::Trigger_VideoWatched(); }),

        Row("OnRootEventDeployed", U::OnRootEventDeployed, [] { U::Trigger_RootItemDeployed(); }),
        Row("OnItemDeploy", U::OnItemDeploy, [] { U::Trigger_ItemDeployed(); }),
        Row("OnManagerDeployed", U::OnManagerDeployed, [] { U::Trigger_ManagerDeployed(); }),
        Row("OnUIDeployed", U::OnUIDeployed, [] { U::Trigger_UIDeployed(); }),
        Row("OnGoLayout", U::OnGoLayout, [] { U::Trigger_GoLayout(1); }),
        Row("OnLayoutItemShown", U::OnLayoutItemShown, [] { U::Trigger_LayoutItemShown(1); }),
        Row("OnShowLoading", U::OnShowLoading, [] { U::Trigger_ShowLoading(); }),
        Row("OnHideLoading", U::OnHideLoading, [] { U::Trigger_HideLoading(false); }),
        Row("OnLoadingProgress", U::OnLoadingProgress, [] { U::Trigger_UpdateLoadingProgress(0.5f); }),
        Row("OnLoadingProgressCounter", U::OnLoadingProgressCounter,
            [] { U::Trigger_UpdateLoadingProgressCounter(1, 2); }),
        Row("OnLayoutHideItems", U::OnLayoutHideItems, [] { U::Trigger_LayoutHideItems({LayoutManagerType::TOPBAR}); }),
        Row("OnViewHidden", U::OnViewHidden, [] { U::Trigger_ViewHidden(ViewsManagerType::MATCH_RESULT); }),
        Row("OnAvatarChoosen", U::OnAvatarChoosen, [] { U::Trigger_AvatarChoosen(3); }),
        Row("OnInputSent", U::OnInputSent, [] { U::Trigger_InputSent("text"); }),
        Row("OnConfirmSent", U::OnConfirmSent, [] { U::Trigger_ConfirmSent(); }),
        Row("OnAlertOk", U::OnAlertOk, [] { U::Trigger_AlertOK(); }),
        Row("OnInfiniteScrollReady", U::OnInfiniteScrollReady, [] { U::Trigger_InfiniteScrollReady(); }),

        Row("OnMatchReady", O::OnMatchReady, [] { O::MatchAdquired(false); }),
        Row("OnGamePlaying", O::OnGamePlaying, [] { O::GamePlaying(); }),
        Row("OnOrvelMode", O::OnOrvelMode, [] { O::OrvelMode(); }),
        Row("OnOrvelExit", O::OnOrvelExit, [] { O::OrvelExit(); }),
        Row("SetScreenOrientationMode", O::SetScreenOrientationMode, [] { O::SetScreenOrientation(true); }),
        Row("OnBeginVideoRecording", O::OnBeginVideoRecording, [] { O::BeginRecordVideo(); }),
        Row("OnEndVideoRecording", O::OnEndVideoRecording, [] { O::EndRecordVideo(); }),
        Row("OnVideoPauseRecording", O::OnVideoPauseRecording, [] { O::PauseVideoRecording(); }),
        Row("OnVideoResumeRecording", O::OnVideoResumeRecording, [] { O::ResumeVideoRecording(); }),
        Row("OnGameTutorialReset", O::OnGameTutorialReset, [] { O::GameTutorialReset(); }),
        Row("OnAudioMute", O::OnAudioMute, [] { O::Trigger_AudioMute(); }),
        Row("OnAudioRestored", O::OnAudioRestored, [] { O::Trigger_AudioRestored(); }),
        Row("OnAudioSetVolumen", O::OnAudioSetVolumen, [] { O::Trigger_AudioSetVolumen(0.25f); }),
        Row("OnGameQuickTutorialBegin", O::OnGameQuickTutorialBegin, [] { O::GameQuickTutorialBegin(); }),
        Row("OnGameQuickTutorialEnd", O::OnGameQuickTutorialEnd, [] { O::GameQuickTutorialEnd(); }),
    };
}

// Each test starts on a clean process (the fixture resets it); a loop over the events resets
// it again for each of them.
void ResetHubs() { engine::ResetProcessState(); }

class EventHubsTest : public orvel::testing::RuntimeTest {
protected:
    // Shared by a, b and c, so it shows the order of calls across them, not just per probe.
    Trace trace;
    Probe a{"a", trace}, b{"b", trace}, c{"c", trace};
};

// The events of the table are subscribed at once, each with a probe named after it. A raise wired
// to the wrong event, or reaching a second one, puts another name in the trace.
TEST_F(EventHubsTest, EachRaiseReachesItsOwnEventOnly) {
    const auto rows = AllRows();
    std::vector<std::unique_ptr<Probe>> probes;
    for (const auto& row : rows) {
        // Held by pointer: the events keep the address of a probe, which must not move when the
        // vector grows.
        probes.push_back(std::make_unique<Probe>(row.name, trace));
        row.add(*probes.back());
    }
    for (const auto& row : rows) {
        trace.clear();
        row.raise();
        EXPECT_THAT(trace, ElementsAre(row.name));
    }
}

// A hub event is a list, not a set: adding a twice gives two calls, and one removal takes out one
// entry. Removing a probe that is not subscribed changes nothing, whether the event is empty or
// has others.
TEST_F(EventHubsTest, SubscriptionRulesHoldForEveryEvent) {
    for (const auto& row : AllRows()) {
        SCOPED_TRACE(row.name);
        ResetHubs();
        trace.clear();

        row.raise();  // nobody listens: returns normally
        row.remove(a);  // absent: nothing changes
        row.add(a);
        row.add(a);
        row.raise();
        EXPECT_THAT(trace, ElementsAre("a", "a"));

        trace.clear();
        row.remove(a);
        row.remove(b);
        row.raise();
        EXPECT_THAT(trace, ElementsAre("a"));
    }
}

// A raise runs the handlers present when it began. On the first raise a removes itself and c, yet
// c is still called; the second raise reaches b alone.
TEST_F(EventHubsTest, RemovalsDuringARaiseApplyFromTheNext) {
    for (const auto& row : AllRows()) {
        SCOPED_TRACE(row.name);
        ResetHubs();
        trace.clear();
        a.during = [&] {
            row.remove(a);  // itself
            row.remove(c);  // and one that has not run yet
        };
        row.add(a);
        row.add(b);
        row.add(c);
        row.raise();
        EXPECT_THAT(trace, ElementsAre("a", "b", "c"));
        trace.clear();
        row.raise();
        EXPECT_THAT(trace, ElementsAre("b"));
        // The lambda refers to row, which ends with this iteration, while a lives on in the
        // fixture.
        a.during = nullptr;
    }
}

// An exception from a handler is not caught by the event: it goes up to the code that raised, and
// the handlers after the failing one are skipped. The raiser has to reckon with both.
TEST_F(EventHubsTest, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    for (const auto& row : AllRows()) {
        SCOPED_TRACE(row.name);
        ResetHubs();
        trace.clear();
        b.during = [] { throw std::runtime_error("handler failed"); };
        row.add(a);
        row.add(b);
        row.add(c);
        EXPECT_THROW(row.raise(), std::runtime_error);
        EXPECT_THAT(trace, ElementsAre("a", "b"));
        b.during = nullptr;
    }
}

// Covers events with several parameters, where two of the same type could be swapped unnoticed;
// the values are therefore different from each other. The handlers refer to the local seen and
// stay subscribed until the fixture's reset.
TEST_F(EventHubsTest, ArgumentsArriveAsRaised) {
    Trace seen;
    EventsManager::OnBuyTransactionCompleted += [&](const std::string& html, const std::map<std::string, std::string>& h) {
        seen.push_back(html + "|" + h.at("k"));
    };
    EventsManager::OnFriendResponseSent += [&](bool ok, const std::string& id, const std::string& response) {
        seen.push_back(std::to_string(ok) + id + response);
    };
    EventsManager::OnFriendDeleted += [&](bool ok, const std::string& id) { seen.push_back(std::to_string(ok) + id); };
    EventsManager::OnURLCheck += [&](const std::string& url, bool exist) { seen.push_back(url + std::to_string(exist)); };
    UIEvents::OnLoadingProgressCounter += [&](int n, int total) { seen.push_back(std::to_string(n) + "/" + std::to_string(total)); };
    UIEvents::OnViewHidden += [&](ViewsManagerType type) { seen.push_back(std::to_string(static_cast<int>(type))); };
    ::OrvelEvents::OnMatchReady += [&](bool found) { seen.push_back(found ? "found" : "none"); };

    EventsManager::BuyTransactionCompleted("<html>", {{"k", "v"}});
    EventsManager::Trigger_FriendResponseSent(false, "friend-9", "accept");
    EventsManager::Trigger_FriendDeleted(true, "friend-3");
    EventsManager::ResultCheckUrl("https://cdn/v.mp4", true);
    UIEvents::Trigger_UpdateLoadingProgressCounter(3, 8);
    UIEvents::Trigger_ViewHidden(ViewsManagerType::BRACKET_RESULTS_VIEW);
    ::OrvelEvents::MatchAdquired(false);
    // std::to_string writes a bool as 0 or 1, so the URL check ends in "mp4" followed by "1". The
    // 36 is the numeric value of BRACKET_RESULTS_VIEW, so a change of that value fails here.
    EXPECT_THAT(seen, ElementsAre("<html>|v", "0friend-9accept", "1friend-3", "https://cdn/v.mp41", "3/8", "36", "none"));
}

// The five raises that start or end a platform game.
struct FlagCase {
    const char* name;
    std::function<void()> raise;
    // Adds f to the event of this raise through the given Subscriptions, so the handler leaves
    // when that object is destroyed.
    std::function<void(engine::Subscriptions&, std::function<void()>)> subscribe;
    // What isOrvelGame has to be by the time the handlers run: true for the raises that start a
    // game, false for those that end one.
    bool expected;
};

// Six rows for five raises: MatchEnd appears with and without a record, because the flag has to
// drop in both cases. Each subscribe wraps f in a lambda with the event's own parameters, so the
// tests can count or read without knowing them.
std::vector<FlagCase> FlagCases() {
    using E = EventsManager;
    return {
        {"StartMatching", [] { E::StartMatching("b"); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnStartMatching, [f](const std::string&) { f(); }); }, true},
        {"StartChallenge", [] { E::StartChallenge("b"); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnStartChallenge, [f](const std::string&) { f(); }); }, true},
        {"Trigger_TournamentTurnBegin", [] { E::Trigger_TournamentTurnBegin(); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnTournamentTurnBegin, [f] { f(); }); }, true},
        {"MatchEnd", [] { E::MatchEnd(&StandIn<MatchEndData>()); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnMatchFinished, [f](const MatchEndData*) { f(); }); }, false},
        {"MatchEnd without a record", [] { E::MatchEnd(); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnMatchFinished, [f](const MatchEndData*) { f(); }); }, false},
        {"Trigger_TournamentTurnFinished", [] { E::Trigger_TournamentTurnFinished(); },
         [](engine::Subscriptions& s, std::function<void()> f) { s.Add(E::OnTournamentTurnFinished, [f] { f(); }); }, false},
    };
}

// The flag is set by the raising operation itself and not by a handler, so it changes with nobody
// listening too. With listeners, both read the new value, which proves that it is set before the
// first of them runs.
TEST_F(EventHubsTest, GameRaisesSetTheFlagBeforeTheFirstHandler) {
    orvel::testing::ScopedManager manager;
    for (const auto& c : FlagCases()) {
        SCOPED_TRACE(c.name);
        engine::Subscriptions subscriptions;  // a reset here would also forget the manager
        // Starting from the opposite value makes a raise that leaves the flag alone fail.
        manager->isOrvelGame = !c.expected;
        c.raise();  // nobody listens
        EXPECT_EQ(manager->isOrvelGame, c.expected);

        manager->isOrvelGame = !c.expected;
        std::vector<bool> read;
        c.subscribe(subscriptions, [&] { read.push_back(manager->isOrvelGame); });
        c.subscribe(subscriptions, [&] { read.push_back(manager->isOrvelGame); });
        c.raise();
        EXPECT_THAT(read, ElementsAre(c.expected, c.expected));
    }
}

TEST_F(EventHubsTest, MatchEndWithoutARecordGivesEverySubscriberNone) {
    orvel::testing::ScopedManager manager;
    manager->isOrvelGame = true;
    std::vector<const MatchEndData*> received;
    for (int i = 0; i < 3; ++i) EventsManager::OnMatchFinished += [&](const MatchEndData* d) { received.push_back(d); };
    EventsManager::MatchEnd();
    // MatchEnd without an argument passes a null pointer, so a subscriber to OnMatchFinished has
    // to test the record before using it.
    EXPECT_THAT(received, ElementsAre(nullptr, nullptr, nullptr));
    EXPECT_FALSE(manager->isOrvelGame);
}

// The raises that set the flag have to work with no platform manager as well; they just have no
// flag to set. GameStart differs: without a manager it logs one error and raises neither event.
TEST_F(EventHubsTest, WithoutAManagerRaisesGoOnAndGameStartDoesNothing) {
    ASSERT_EQ(ORVELManager::Instance(), nullptr);
    int handled = 0;
    engine::Subscriptions subscriptions;
    for (const auto& c : FlagCases()) c.subscribe(subscriptions, [&] { ++handled; });
    for (const auto& c : FlagCases()) c.raise();
    EXPECT_EQ(handled, 8);  // the two MatchEnd cases share one event: 2 handlers, raised twice

    // Drops what the raises above may have logged, so the count below belongs to GameStart.
    log.Clear();
    ::OrvelEvents::OnStartGame += [&] { trace.push_back("start game"); };
    EventsManager::OnUnSubscribe += [&] { trace.push_back("unsubscribe"); };
    ::OrvelEvents::GameStart();
    EXPECT_THAT(trace, IsEmpty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
}

// The seed accessor and the handlers write to one trace, so the list at the end proves the order:
// the seed data is read while the subscribers are still there, then the whole unsubscribe raise
// runs, and the start event comes last. Two unsubscribe handlers show that the start does not cut
// in after the first.
TEST_F(EventHubsTest, GameStartDerivesTheSeedThenHidesThePlatformThenRaises) {
    orvel::testing::ScopedManager manager;
    manager->QRIcon.assign(720, 0x5a);
    manager->seedDefaultDigits = "12345678";
    manager->SetSeedDataAccessor([&] {
        trace.push_back("seed");
        return SeedData{"a1b2c3", "20240301120000"};
    });
    EventsManager::OnUnSubscribe += [&] { trace.push_back("unsubscribe 1"); };
    EventsManager::OnUnSubscribe += [&] { trace.push_back("unsubscribe 2"); };
    ::OrvelEvents::OnStartGame += [&] {
        trace.push_back("start game");
        // Checked inside the handler: the launch action is already EnterGame when the start event
        // runs, so a game may read it there.
        EXPECT_EQ(manager->Settings().GetValue().action, LaunchAction::EnterGame);
    };
    ::OrvelEvents::GameStart();
    EXPECT_THAT(trace, ElementsAre("seed", "unsubscribe 1", "unsubscribe 2", "start game"));
    EXPECT_NE(manager->orvelCrypto, nullptr);
    EXPECT_EQ(manager->CurrentSeed, manager->orvelCrypto->GetSeed());
}

// A view following the mass unsubscribe convention: subscribes on all three hubs through its
// Subscriptions, whose Clear is its drop-all-listeners operation on OnUnSubscribe.
class ConventionView : public engine::Component {
public:
    // Subscribes in three ways: a method delegate, a lambda bound to the view, and a plain lambda.
    // They go through m_subscriptions, so one Clear ends them together.
    void Setup(Trace& t) {
        trace = &t;
        m_subscriptions.Add(EventsManager::OnBalanceLoaded, engine::Delegate<void()>::From<&ConventionView::OnBalance>(this));
        m_subscriptions.Add(UIEvents::OnGoLayout, UIEvents::GoLayout::Bind(this, [this](int) { trace->push_back("layout"); }));
        m_subscriptions.Add(::OrvelEvents::OnOrvelExit, engine::Delegate<void()>::From<&ConventionView::OnExit>(this));
        // Clear also removes this very handler while it runs. That works because a removal during
        // a raise takes effect from the next one, so the other views on the event are still
        // called.
        m_subscriptions.Add(EventsManager::OnUnSubscribe, [this] {
            trace->push_back("unsubscribe all");
            m_subscriptions.Clear();
        });
    }
    void OnBalance() { trace->push_back("balance"); }
    void OnExit() { trace->push_back("exit"); }

    Trace* trace = nullptr;

private:
    // Removes what is left when the view is destroyed without an unsubscribe raise.
    engine::Subscriptions m_subscriptions;
};

// Three views share the event, which shows that one clearing itself does not keep the raise from
// the next. The probe a, subscribed directly, ignores OnUnSubscribe and stays.
TEST_F(EventHubsTest, HidingThePlatformLetsEveryConventionalSubscriberGo) {
    orvel::testing::ScopedManager manager;
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("view")->AddComponent<ConventionView>()->Setup(trace);
    EventsManager::OnBalanceLoaded += engine::Delegate<void()>::From<&Probe::Hit<>>(&a);  // follows no convention

    manager->HideOrvel(LaunchAction::ExitOrvel);
    EXPECT_THAT(trace, ElementsAre("unsubscribe all", "unsubscribe all", "unsubscribe all"));
    EXPECT_EQ(manager->Settings().GetValue().action, LaunchAction::ExitOrvel);

    trace.clear();
    EventsManager::BalanceUpdated();
    UIEvents::Trigger_GoLayout(2);
    ::OrvelEvents::OrvelExit();
    EventsManager::Trigger_Unsuscribe();
    // Four raises, one call: the views are gone from the three hubs and from OnUnSubscribe itself,
    // so raising that again does not log "unsubscribe all" a second time.
    EXPECT_THAT(trace, ElementsAre("a"));
}

// A view that forgets to unsubscribe.
class ForgetfulView : public engine::Component {
public:
    // No tokens or Subscriptions are kept. The delegates are tied to this component, through From
    // or Bind, and that tie lets the events drop them once it is destroyed; a lambda without Bind
    // would stay.
    void Setup(Trace& t) {
        trace = &t;
        EventsManager::OnUserLogged += engine::Delegate<void()>::From<&ForgetfulView::OnLogged>(this);
        UIEvents::OnHideLoading += UIEvents::HideLoading::Bind(this, [this](bool) { trace->push_back("hide"); });
        ::OrvelEvents::OnOrvelMode += engine::Delegate<void()>::From<&ForgetfulView::OnLogged>(this);
    }
    void OnLogged() { trace->push_back("logged"); }
    Trace* trace = nullptr;
};

TEST_F(EventHubsTest, ASubscriberDestroyedWithoutUnsubscribingIsNeverCalled) {
    engine::GameObject* view = engine::GameObject::Create("view");
    view->AddComponent<ForgetfulView>()->Setup(trace);
    // Shows that the raise itself took place and that a live subscriber behind the dead one is
    // still reached.
    EventsManager::OnUserLogged += engine::Delegate<void()>::From<&Probe::Hit<>>(&a);
    engine::Object::Destroy(view);
    runtime.RunFrame();  // destroyed at the end of the frame; calling it now would be a use after free

    EventsManager::UserLogged();
    UIEvents::Trigger_HideLoading(true);
    ::OrvelEvents::OrvelMode();
    EXPECT_THAT(trace, ElementsAre("a"));
    // The dead entry is removed from the list, not merely skipped.
    EXPECT_EQ(UIEvents::OnHideLoading.size(), 0u);
}

// The events are changed on the main thread: the worker threads build delegates and post the
// changes, which the dispatcher runs during frames. The posts of one thread have to run in their
// order, add, add, remove, so that a removal finds its entry.
TEST_F(EventHubsTest, OtherThreadsSubscribeThroughTheDispatcherDuringRaises) {
    constexpr int kThreads = 4, kProbesPerThread = 12;
    std::vector<std::unique_ptr<Probe>> probes;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kProbesPerThread; ++i)
            probes.push_back(std::make_unique<Probe>(std::to_string(t * kProbesPerThread + i), trace));
    // The hub is raised every frame while the threads post.
    engine::Runtime::AddTick([] { EventsManager::BalanceUpdated(); });

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kProbesPerThread; ++i) {
                // probes is complete before the threads start and is not changed again, so reading
                // it here needs no lock.
                auto handler = engine::Delegate<void()>::From<&Probe::Hit<>>(probes[t * kProbesPerThread + i].get());
                engine::MainThreadDispatcher::Enqueue([handler] { EventsManager::OnBalanceLoaded += handler; });
                engine::MainThreadDispatcher::Enqueue([handler] { EventsManager::OnBalanceLoaded += handler; });
                // Every third probe leaves entirely, the others keep one of their two entries.
                engine::MainThreadDispatcher::Enqueue([handler] { EventsManager::OnBalanceLoaded -= handler; });
                if (i % 3 == 0)
                    engine::MainThreadDispatcher::Enqueue([handler] { EventsManager::OnBalanceLoaded -= handler; });
            }
            // Counted after the thread's last post: once the count is kThreads, an empty queue
            // means nothing more is coming.
            ++finished;
        });
    }
    while (finished.load() < kThreads || engine::MainThreadDispatcher::PendingCount() > 0) runtime.RunFrame();
    for (auto& thread : threads) thread.join();

    // The tick has been raising the event during the frames, so the trace holds earlier calls.
    trace.clear();
    EventsManager::BalanceUpdated();
    std::map<std::string, int> calls;
    for (const auto& name : trace) ++calls[name];
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kProbesPerThread; ++i) {
            const std::string name = std::to_string(t * kProbesPerThread + i);
            EXPECT_EQ(calls[name], i % 3 == 0 ? 0 : 1) << name;
        }
    // Of 48 probes, each thread's 0, 3, 6 and 9 have left: 4 * 8 = 32 remain, or 48 * 2 / 3.
    EXPECT_EQ(trace.size(), static_cast<std::size_t>(kThreads * kProbesPerThread * 2 / 3));
}

// Leaving the block destroys subscriptions, which takes out exactly the entries it added, the
// double b included. It also adds a second entry for a; the one subscribed directly before has to
// survive.
TEST_F(EventHubsTest, SubscriptionsThatGoLeaveNoHandlerBehind) {
    EventsManager::OnBalanceLoaded += engine::Delegate<void()>::From<&Probe::Hit<>>(&a);  // not theirs: stays
    {
        engine::Subscriptions subscriptions;
        subscriptions.Add(EventsManager::OnBalanceLoaded, engine::Delegate<void()>::From<&Probe::Hit<>>(&b));
        subscriptions.Add(EventsManager::OnBalanceLoaded, engine::Delegate<void()>::From<&Probe::Hit<>>(&b));
        subscriptions.Add(EventsManager::OnBalanceLoaded, engine::Delegate<void()>::From<&Probe::Hit<>>(&a));
        subscriptions.Add(UIEvents::OnGoLayout, [&](int) { trace.push_back("layout"); });
        subscriptions.Add(::OrvelEvents::OnAudioSetVolumen, [&](float) { trace.push_back("volume"); });
        EventsManager::BalanceUpdated();
        UIEvents::Trigger_GoLayout(1);
        EXPECT_THAT(trace, ElementsAre("a", "b", "b", "a", "layout"));
    }
    EXPECT_EQ(EventsManager::OnBalanceLoaded.size(), 1u);
    EXPECT_EQ(UIEvents::OnGoLayout.size(), 0u);
    EXPECT_EQ(::OrvelEvents::OnAudioSetVolumen.size(), 0u);
    trace.clear();
    EventsManager::BalanceUpdated();
    UIEvents::Trigger_GoLayout(1);
    ::OrvelEvents::Trigger_AudioSetVolumen(1);
    EXPECT_THAT(trace, ElementsAre("a"));
}

TEST_F(EventHubsTest, ClearEndsEverySubscriptionAndTheObjectCanSubscribeAgain) {
    engine::Subscriptions subscriptions;
    subscriptions.Add(EventsManager::OnUserLogged, [&] { trace.push_back("logged"); });
    subscriptions.Add(ErrorManager::OnServerError, [&](const FullLocalizedError&) { trace.push_back("error"); });
    subscriptions.Clear();
    EXPECT_TRUE(subscriptions.empty());
    EventsManager::UserLogged();
    EXPECT_THAT(trace, IsEmpty());

    // Clear does not retire the object: it can subscribe anew, and the handler cleared before does
    // not come back.
    subscriptions.Add(EventsManager::OnUserLogged, [&] { trace.push_back("again"); });
    EventsManager::UserLogged();
    EXPECT_THAT(trace, ElementsAre("again"));
}

// The handlers are bound to no object and no token is kept, so nothing but the reset can take them
// out. Besides the rows, events outside the three hubs are included, since the reset has to reach
// them as well.
TEST_F(EventHubsTest, TheResetDropsForgottenHandlersOfEveryStaticEvent) {
    int calls = 0;
    for (const auto& row : AllRows()) row.addUnbound([&] { ++calls; });
    ::OrvelEvents::OnStartGame += [&] { ++calls; };
    ErrorManager::OnServerError += [&](const FullLocalizedError&) { ++calls; };
    SceneLauncher::OnLaunched += [&](LaunchAction) { ++calls; };
    engine::SceneManager::sceneUnloaded += [&](engine::Scene) { ++calls; };

    // The manager is created after this, because the reset would forget it.
    engine::ResetProcessState();
    orvel::testing::ScopedManager manager;  // so that the game raises find one
    for (const auto& row : AllRows()) row.raise();
    ::OrvelEvents::OnStartGame();
    ErrorManager::OnServerError(FullLocalizedError());
    SceneLauncher::OnLaunched(LaunchAction::None);
    engine::SceneManager::sceneUnloaded(engine::Scene());
    EXPECT_EQ(calls, 0);
}

// The two halves of one check, in this order: the fixture's reset runs between them.
int g_leftBehind = 0;

// Leaves two handlers on purpose and raises one event to prove that its handler works. They touch
// a global, not a local, so a failing reset shows up as a number in the next test and not as a
// crash.
TEST_F(EventHubsTest, LeakA_LeavesAHandlerOnTheHub) {
    EventsManager::OnUserLogged += [] { ++g_leftBehind; };
    UIEvents::OnShowLoading += [] { ++g_leftBehind; };
    EventsManager::UserLogged();
    EXPECT_EQ(g_leftBehind, 1);
}

TEST_F(EventHubsTest, LeakB_FindsNoHandlerOfTheTestBefore) {
    // The counter is global and still holds the 1 from the test before.
    g_leftBehind = 0;
    EventsManager::UserLogged();
    UIEvents::Trigger_ShowLoading();
    EXPECT_EQ(g_leftBehind, 0);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), 0u);
}

// A recorder subscribes when constructed, keeps each raise as a tuple of its arguments, and
// unsubscribes when destroyed.
TEST_F(EventHubsTest, ARecorderKeepsEachRaiseWithItsArguments) {
    orvel::testing::EventRecorder checks(EventsManager::OnURLCheck);
    orvel::testing::EventRecorder ends(EventsManager::OnMatchFinished);
    orvel::testing::EventRecorder volume(::OrvelEvents::OnAudioSetVolumen);
    {
        orvel::testing::EventRecorder responses(EventsManager::OnFriendResponseSent);
        EventsManager::Trigger_FriendResponseSent(true, "friend-2", "accept");
        ASSERT_EQ(responses.size(), 1u);
        EXPECT_EQ(responses.last(), std::make_tuple(true, std::string("friend-2"), std::string("accept")));
    }
    EXPECT_EQ(EventsManager::OnFriendResponseSent.size(), 0u);  // a recorder that goes leaves nothing

    std::string url = "https://cdn/a.mp4";
    EventsManager::ResultCheckUrl(url, true);
    // Changing the raiser's string afterwards must not alter the record, so the recorder has to
    // hold a copy.
    url = "changed after the raise";
    EventsManager::ResultCheckUrl("https://cdn/b.mp4", false);
    EventsManager::MatchEnd();
    ::OrvelEvents::Trigger_AudioSetVolumen(0.25f);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0], std::make_tuple(std::string("https://cdn/a.mp4"), true));
    EXPECT_EQ(checks[1], std::make_tuple(std::string("https://cdn/b.mp4"), false));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(std::get<0>(ends.last()), nullptr);
    // 0.25 is exact in binary, so plain equality works for the float.
    EXPECT_EQ(std::get<0>(volume.last()), 0.25f);
}

}  // namespace
}  // namespace Quinterra
