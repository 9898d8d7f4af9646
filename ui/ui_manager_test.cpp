/*
 * Runs the UI root as part of a whole app: a hub on the sandbox backend, the UI scene loaded over
 * it, and frames stepped by the test, with results read from the root, the views, the popups and
 * the sandbox's journal. A test first arranges what the start choice will find (stored ids,
 * faults, reachability, the logged flag), then calls OpenPlatform, which fills the root, views and
 * pops pointers that the helpers use without checking. Setting userIsLogged by hand replaces a
 * sign-in where the test is about something else, while StoreSession prepares a real automatic
 * one. Sign-ins, popups and screen turns take frames, so most outcomes are awaited with a time
 * limit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/placeholders.h"
#include "app/shell_templates.h"
#include "app/testing/hub_fixture.h"
#include "core/localization_manager.h"
#include "core/orvel_events.h"
#include "core/scene_launcher.h"
#include "core/ui_events.h"
#include "data/local_data_manager.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text.h"
#include "ui/common_popups.h"
#include "ui/layout_manager.h"
#include "ui/loading.h"
#include "ui/no_network_view.h"
#include "ui/ui_manager.h"

namespace orvel::testing {
namespace {

using VType = ViewsManagerType;
using PType = PopupOpener::Type;

// StoreSession creates the sandbox account and signs in with this same pair, so the two must stay
// in step for the login to be accepted.
constexpr const char* kEmail = "ana@example.com";
constexpr const char* kPassword = "Secret-1";

// The app's own UI scene over a hub on the sandbox, launched as the scene launcher does.
class UiRootTest : public SandboxHubTest {
protected:
    void SetUp() override {
        SandboxHubTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the setup would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        // Orientation and rotation delay are static state that some tests change, so they are
        // reset before the next test reads them.
        engine::Screen::ResetForTests();
        if (!uikit::EventSystem::current())
            engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        Restart();
    }

    // Looked up through the hub on each call, because Restart starts a new hub and a reference
    // kept from before it could point into the old one.
    LocalDataManager& stored() { return *hub->localDataManager; }

    // A new hub over the same data folder, as after a restart, with the onboarding done.
    void Restart(bool tutorialDone = true) {
        StartHub();
        // A failure here ends Restart but not its caller, which goes on with the hub as it is.
        ASSERT_TRUE(UntilInitialized());
        stored().SetTutorialStep(tutorialDone ? "DONE" : "", true);
    }

    // The sandbox's e-mail account signed in once, so its refresh token and player id are
    // stored; then a restart.
    std::string StoreSession() {
        const std::string id = sandbox.Accounts().AddEmailAccount({.email = kEmail, .password = kPassword});
        // Left empty until the callback runs, so that "not answered yet" and "answered with a
        // refusal" stay apart.
        std::optional<bool> answer;
        hub->Login(kEmail, kPassword, [&](bool ok) { answer = ok; });
        // These checks are EXPECT because a fatal assertion cannot be used in a function that
        // returns a value. If the wait runs out, value_or(false) reports a failed login instead of
        // reading an empty optional.
        EXPECT_TRUE(runtime.RunUntil([&] { return answer.has_value(); }, 30));
        EXPECT_TRUE(answer.value_or(false));
        // The new hub starts from the data folder, so a test that later finds the player logged in
        // has seen the automatic sign-in work, not this login.
        Restart();
        return id;
    }

    // The path spells out object names from the scene's root object down, so renaming one of them
    // breaks each test that answers an alert through here.
    void PressAlertOk() { driver.Press("orVelUI/DeployArea/Popups/AlertPopup/Panel/OkButton"); }

    // Exits raised before this call are not counted, so it has to come before the step that may
    // raise one.
    void CountExits() {
        exitsHeard.Add(::OrvelEvents::OnOrvelExit, [this] { ++exits; });
    }

    void OpenPlatform() {
        engine::SceneManager::LoadSceneAsync(SceneLauncher::UI_SCENE, engine::LoadSceneMode::Additive);
        // The scene loads asynchronously, so frames must pass before SetUI and the root lookup
        // have anything to find.
        runtime.RunFrames(2);
        manager->SetUI();
        root = manager->uIManager<UIManager>();
        ASSERT_NE(root, nullptr);
        manager->LaunchUI();
        // Fetched after the launch because the root's accessors return null until its manager
        // properties are set.
        views = root->viewManager();
        pops = root->popsManager();
        ASSERT_NE(views, nullptr);
    }

    // Names come in sibling order, so comparing with an expected list checks the order and any
    // duplicates as well as the set.
    std::vector<std::string> Children(engine::Transform* parent) const {
        std::vector<std::string> names;
        for (int i = 0; i < parent->childCount(); ++i) names.push_back(parent->GetChild(i)->gameObject()->name());
        return names;
    }

    // Running out of time only returns false and fails nothing by itself, so callers wrap it in an
    // assertion.
    bool Until(const std::function<bool()>& done, double seconds = 30) { return runtime.RunUntil(done, seconds); }
    // Both halves matter, because the layout shell has a state of its own: after a first deploy it
    // is hidden although its navigator already points at the play page.
    bool ShowsPage() const {
        return views->currentType() == VType::LAYOUT_PLAY &&
               root->layoutManager()->LayoutsState() == LayoutManager::LayoutState::Visible;
    }
    // The popup type alone would not do, since the two-hour warning uses the same ALERT popup. The
    // root's flag tells the two apart.
    bool AlertUp() const { return pops->currentType() == PType::ALERT && root->NoNetworkShown(); }
    // Gives an empty string when there is no alert or it has no message object, so a comparison
    // fails with a readable difference instead of a crash.
    std::string AlertMessage() {
        auto* alert = dynamic_cast<AlertPopup*>(pops->GetPopup(PType::ALERT));
        return alert && alert->message ? alert->message->text() : std::string();
    }
    // Goes through the app's own localization, so expectations follow whichever language is
    // active.
    std::string Text(const char* key) { return manager->localizationManager()->GetLocalizedText(key); }
    bool TutorialLoaded() const { return engine::SceneManager::GetSceneByName(SceneLauncher::TUTORIAL_SCENE).isLoaded(); }

    engine::Subscriptions exitsHeard;
    int exits = 0;
    // Null until OpenPlatform. The fixture owns none of the three: the root owns both managers, so
    // views and pops must not be used once it is gone.
    UIManager* root = nullptr;
    ViewsManager* views = nullptr;
    PopsManager* pops = nullptr;
};

TEST_F(UiRootTest, TheFirstPlatformEventDeploysEverythingOnceBehindTheLoadingLayer) {
    // Stands in for a finished sign-in, so the test needs neither a stored account nor an answer
    // from the backend.
    hub->userIsLogged = true;
    OpenPlatform();
    EXPECT_TRUE(root->allDeployed());
    EXPECT_EQ(Children(root->deployArea.Get()),
              (std::vector<std::string>{"Views", "Layout", "SideMenu", "Popups", "Loading"}));
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), App::LayoutBackgroundTemplate.name);
    EXPECT_EQ(root->layoutManager()->LayoutsState(), LayoutManager::LayoutState::Hidden);
    EXPECT_EQ(root->layoutManager()->GetNavigator()->GetItemShown(), LayoutManager::LAYOUT_PLAY);
    ASSERT_NE(root->loadingLayer(), nullptr);
    EXPECT_FALSE(root->loadingLayer()->isActive());
    // A zero count shows that the shows and hides of the deploy balanced out. A leftover show
    // would keep the layer up after the next ordinary hide.
    EXPECT_EQ(root->loadingLayer()->queue(), 0);
    EXPECT_FALSE(TutorialLoaded());

    // Kept for comparison after a second platform-mode event. That event goes to the start choice
    // instead of the deploy chain, so neither the five children nor the item count may grow.
    const int deployed = root->deployItemCount();
    ::OrvelEvents::OrvelMode();
    EXPECT_EQ(Children(root->deployArea.Get()).size(), 5u);
    EXPECT_EQ(root->deployItemCount(), deployed);
}

TEST_F(UiRootTest, LoadingCountsItsShowsAndAForcedHideClearsThem) {
    hub->userIsLogged = true;
    OpenPlatform();
    Loading* loading = root->loadingLayer();
    ASSERT_NE(loading, nullptr);
    UIEvents::Trigger_ShowLoading();
    UIEvents::Trigger_ShowLoading();
    // Two shows make the count 2 and this unforced hide takes it to 1, so the layer must stay up.
    UIEvents::Trigger_HideLoading(false);
    EXPECT_TRUE(loading->isActive());
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    UIEvents::Trigger_HideLoading(true);
    EXPECT_FALSE(loading->isActive());
    EXPECT_EQ(loading->queue(), 0);
    // One hide too many leaves the count at 0. If it fell to -1, the next show would only bring it
    // back to 0.
    UIEvents::Trigger_HideLoading(false);
    EXPECT_EQ(loading->queue(), 0);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
}

TEST_F(UiRootTest, AStoredSessionSignsInToThePlayPageWithTheShell) {
    StoreSession();
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return ShowsPage(); }));
    EXPECT_TRUE(hub->userIsLogged);
    EXPECT_TRUE(manager->isOrvelOpen());
    // The play page's loading beat of its first build ends half a second later.
    EXPECT_TRUE(Until([&] { return !root->loadingLayer()->isActive(); }));
}

TEST_F(UiRootTest, ASpanishProfileWrittenAsEsIsMendedAndSentOnce) {
    StoreSession();
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return ShowsPage(); }));
    // Counts over the whole journal on each call, so expecting a total of 1 also shows that the
    // sign-in before it sent no such request.
    auto puts = [&] {
        std::size_t count = 0;
        for (const auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (entry.method == "PUT" && entry.path.ends_with("/player")) ++count;
        return count;
    };
    PlayerData profile = hub->GetPlayerData();
    profile.language = "ES";
    hub->SetPlayerData(profile);
    ::OrvelEvents::OrvelMode();
    // The local profile is mended within the event itself, while the request goes out afterwards
    // and has to be awaited.
    EXPECT_EQ(hub->GetPlayerData().language, "es_ES");
    ASSERT_TRUE(Until([&] { return puts() == 1; }, 10));
    ::OrvelEvents::OrvelMode();
    // The second event finds es_ES, which needs no mending. The thirty frames give a repeated
    // request time to reach the journal.
    runtime.RunFrames(30);
    EXPECT_EQ(puts(), 1u);
}

TEST_F(UiRootTest, ARegistrationCoveredByTheNoNetworkScreenComesBackWithoutASignIn) {
    hub->userIsLogged = true;
    OpenPlatform();
    views->OpenView(VType::REGISTER, true, true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The root learns of the loss through this call, while the no-network screen goes by the
    // reachability set above, so the test has to do both.
    root->OnNetworkConnectionTurnedOff();
    ASSERT_TRUE(Until([&] { return AlertUp(); }, 5));
    PressAlertOk();
    ASSERT_EQ(views->currentType(), VType::NO_NETWORK);
    View* screen = views->current();
    // Cleared before the connection returns, so that the empty check at the end covers the resume
    // and not the launch.
    sandbox.Journal().Clear();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Until([&] { return views->currentType() == VType::REGISTER; }, 5));
    // The registration now has the no-network screen as its owner, and the screen must have none.
    // If the screen still had the registration as owner, each would own the other.
    EXPECT_EQ(views->current()->owner(), screen);
    EXPECT_EQ(screen->owner(), nullptr);
    runtime.RunFrames(10);
    EXPECT_TRUE(sandbox.Journal().Snapshot(sandbox::HostKind::Api).empty());
}

TEST_F(UiRootTest, ARefusedRefreshSignsOutAndLeavesThePlatform) {
    StoreSession();
    // A 401 is an answer, and it means the session is refused. A dropped or stalled refresh is no
    // answer, and there the token and player id are kept.
    sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/refresh", sandbox::Fault::Status(401));
    CountExits();
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return exits > 0; }));
    // The wait ends at the first exit, and the exact count catches a second one raised along with
    // it.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(hub->hasRefreshToken());
    EXPECT_FALSE(hub->hasPlayerId());
    EXPECT_NE(root->layoutManager()->LayoutsState(), LayoutManager::LayoutState::Visible);
}

// Offline, the refresh dropped or the refresh never answered: the session stays, the alert
// shows, and its OK opens the no-network screen, whose resume signs in to the page once the
// connection is there, with as many loading hides as shows.
enum class Unanswered { Offline, RefreshDropped, RefreshStalled };

class UnansweredSignInTest : public UiRootTest, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(UnansweredSignInTest, KeepsTheSessionAndResumesFromTheNoNetworkScreen) {
    const Unanswered cause = GetParam();
    StoreSession();
    // The cause is set after StoreSession, whose login needs a working backend, and before
    // OpenPlatform, where the automatic sign-in begins.
    switch (cause) {
        case Unanswered::Offline:
            engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
            break;
        case Unanswered::RefreshDropped:
            sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/refresh", sandbox::Fault::Drop());
            break;
        case Unanswered::RefreshStalled:
            sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/refresh", sandbox::Fault::Stall());
            break;
    }
    int shows = 0;
    int hides = 0;
    // Declared after the counters its handlers capture by reference, so it is destroyed before
    // them.
    engine::Subscriptions loadingHeard;
    loadingHeard.Add(UIEvents::OnShowLoading, [&] { ++shows; });
    // A forced hide counts as one even when it clears several shows, so the totals can be compared
    // only from a point where the layer is known to be clear.
    loadingHeard.Add(UIEvents::OnHideLoading, [&](bool) { ++hides; });
    CountExits();
    OpenPlatform();
    if (cause == Unanswered::RefreshStalled) {
        // The refresh waits out its 20 s limit (engine time) before the alert.
        RunFor(19, 0.5);
        // Nothing may show at 19 s, and the wait that follows reaches about 22 s, so the two
        // checks bracket the 20 s limit.
        EXPECT_FALSE(AlertUp());
        ASSERT_TRUE(Until([&] { return AlertUp(); }, 3));
    } else {
        ASSERT_TRUE(Until([&] { return AlertUp(); }));
    }
    EXPECT_EQ(AlertMessage(), Text("#NOT_NETWORK"));
    EXPECT_TRUE(hub->hasRefreshToken());
    EXPECT_TRUE(hub->hasPlayerId());
    EXPECT_TRUE(manager->isOrvelOpen());
    EXPECT_EQ(exits, 0);

    // The alert cleared the layer; from here every show of the resume is hidden again.
    shows = hides = 0;
    PressAlertOk();
    EXPECT_EQ(views->currentType(), VType::NO_NETWORK);
    EXPECT_NE(root->layoutManager()->LayoutsState(), LayoutManager::LayoutState::Visible);
    // Offline, the screen must hold until reachability changes, which the ten frames check. In the
    // other two cases the device counts as connected throughout, so what the resume needs is a
    // backend that answers.
    if (cause == Unanswered::Offline) {
        runtime.RunFrames(10);
        EXPECT_EQ(views->currentType(), VType::NO_NETWORK);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    } else {
        // Half a second is shorter than the one-second first back-off, so the faults are gone
        // before the retry goes out.
        runtime.RunFor(0.5);
        sandbox.ClearFaults();
    }
    ASSERT_TRUE(Until([&] { return ShowsPage(); }));
    runtime.RunFrames(3);
    EXPECT_TRUE(hub->userIsLogged);
    // A successful sign-in resets the wait, so a later failure starts again from one second
    // instead of carrying on the doubling.
    EXPECT_EQ(root->reLoginWait(), 0);
    EXPECT_FALSE(root->loadingLayer()->isActive());
    EXPECT_EQ(root->loadingLayer()->queue(), 0);
    // Without this check the equality below would also hold for 0 and 0, with the layer never
    // shown.
    EXPECT_GT(shows, 0);
    EXPECT_EQ(hides, shows);
}

INSTANTIATE_TEST_SUITE_P(Causes, UnansweredSignInTest,
                         ::testing::Values(Unanswered::Offline, Unanswered::RefreshDropped, Unanswered::RefreshStalled),
                         [](const auto& info) {
                             // The returned text becomes the end of the test's name, as in
                             // Causes/UnansweredSignInTest.KeepsTheSessionAndResumesFromTheNoNetworkScreen/Offline.
                             // GoogleTest requires it to be unique within the suite and made of
                             // letters, digits and underscores.
                             switch (info.param) {
                                 case Unanswered::Offline: return "Offline";
                                 case Unanswered::RefreshDropped: return "RefreshDropped";
                                 case Unanswered::RefreshStalled: return "RefreshStalled";
                             }
                             return "Unknown";
                         });

// The push-permission prompt follows an automatic sign-in on an iPhone that has not asked yet.
struct PushPromptCase {
    const char* name;
    engine::RuntimePlatform platform;
    bool asked;
    // The expected outcome, while platform and asked are the setup.
    bool prompt;
};

class PushPromptTest : public UiRootTest, public ::testing::WithParamInterface<PushPromptCase> {};

TEST_P(PushPromptTest, OpensAfterTheSignInOnlyOnAnIPhoneThatHasNotAsked) {
    const PushPromptCase& c = GetParam();
    StoreSession();
    engine::Application::SetPlatform(c.platform);
    stored().SetNotificationPermissionAsked(c.asked, true);
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return ShowsPage(); }));
    // The prompt comes after the page, so it gets two more frames to open. In the cases that
    // expect none, the same frames give a wrong one the chance to appear.
    runtime.RunFrames(2);
    EXPECT_EQ(pops->currentType() == PType::PRE_PUSH_NOTIFICATIONS, c.prompt);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, PushPromptTest,
    ::testing::Values(PushPromptCase{"AndroidNotAsked", engine::RuntimePlatform::Android, false, false},
                      PushPromptCase{"IPhoneAsked", engine::RuntimePlatform::IPhonePlayer, true, false},
                      PushPromptCase{"IPhoneNotAsked", engine::RuntimePlatform::IPhonePlayer, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The back key, held, leaves the app on iPhone and the desktops, never on Android (it stays
// behind the home screen) and never during a platform match.
TEST_F(UiRootTest, TheHeldBackKeyQuitsOnlyWhereTheAppQuitsAndNeverInAMatch) {
    struct Case {
        engine::RuntimePlatform platform;
        bool inMatch;
        bool quits;
    };
    hub->userIsLogged = true;
    OpenPlatform();
    // The two Linux rows differ only in the match flag, so together they show that the match is
    // what holds the quit back.
    for (const Case& c : {Case{engine::RuntimePlatform::Android, false, false},
                          Case{engine::RuntimePlatform::LinuxPlayer, true, false},
                          Case{engine::RuntimePlatform::LinuxPlayer, false, true},
                          Case{engine::RuntimePlatform::IPhonePlayer, false, true},
                          Case{engine::RuntimePlatform::WindowsPlayer, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "platform " << static_cast<int>(c.platform) << ", in match " << c.inMatch);
        engine::Application::SetPlatform(c.platform);
        manager->isOrvelGame = c.inMatch;
        // The quit count adds up across the cases, so each compares with its own start. Any
        // increase passes, since the key is held for several frames.
        const int before = engine::Application::quitCount();
        // Held over frames, not only pressed in one.
        engine::Input::SimulateKeyDown(engine::KeyCode::Escape);
        runtime.RunFrames(3);
        // The release and the frame after it let the next case begin with the key up.
        engine::Input::SimulateKeyUp(engine::KeyCode::Escape);
        runtime.RunFrames(1);
        EXPECT_EQ(engine::Application::quitCount() > before, c.quits);
    }
    // The platform is static state, so it is put back to Android along with the match flag instead
    // of staying at the last case's Windows.
    manager->isOrvelGame = false;
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
}

TEST_F(UiRootTest, ALastingDropRetriesOneSecondThenTwoSecondsApart) {
    StoreSession();
    sandbox.SetFault(sandbox::HostKind::Api, "POST", "auth/quinterra/refresh", sandbox::Fault::Drop());
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return AlertUp(); }));
    // The value is the wait before the next retry. The first failure sets 1, the retry one second
    // later fails and sets 2, and the one two seconds after that sets 4. Powers of two are exact
    // in a float, so comparing with == works.
    EXPECT_EQ(root->reLoginWait(), 1.0f);
    PressAlertOk();
    ASSERT_TRUE(Until([&] { return root->reLoginWait() == 2.0f; }));
    const double firstRetry = engine::Time::timeAsDouble();
    ASSERT_TRUE(Until([&] { return root->reLoginWait() == 4.0f; }));
    const double secondRetry = engine::Time::timeAsDouble();
    // Both times are taken when a retry has just failed, so their difference is the two-second
    // wait plus the time the request and the frames take, which the tolerance absorbs.
    EXPECT_NEAR(secondRetry - firstRetry, 2.0, 0.5);
    EXPECT_EQ(views->currentType(), VType::NO_NETWORK);
    EXPECT_TRUE(hub->hasRefreshToken());
}

TEST_F(UiRootTest, ARealBalanceWithoutRegistrationOpensTheRegistrationOverTheWallet) {
    const std::string id = sandbox.Accounts().AddQuickAccount({.userGame = R"({"real": 30})"});
    ASSERT_FALSE(id.empty());
    // A quick account is made without an e-mail or password, so the stored player id alone has to
    // carry the automatic sign-in.
    stored().SetPlayerId(id, true);
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return views->currentType() == VType::REGISTER; }));
    EXPECT_EQ(views->current()->owner(), views->GetView(VType::WALLET));
    EXPECT_NE(root->layoutManager()->LayoutsState(), LayoutManager::LayoutState::Visible);
}

TEST_F(UiRootTest, APendingConfirmationOpensTheSignInThatCannotBeClosed) {
    // A quick account whose registration waits for its e-mail's confirmation, with real money.
    const std::string id = sandbox.Accounts().AddQuickAccount({.userGame = R"({"real": 30})"});
    stored().SetPlayerId(id, true);
    // Balance and kind of account match the registration test above, so this flag alone turns the
    // outcome from the registration to the sign-in view.
    hub->SetPendingConfirm();
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return views->currentType() == VType::LOGIN; }));
    // The automatic sign-in did succeed: the view opens because of the pending confirmation, not
    // because the player is signed out.
    EXPECT_TRUE(hub->userIsLogged);
    auto* login = dynamic_cast<PlaceholderView*>(views->current());
    ASSERT_NE(login, nullptr);
    // The placeholder keeps the arguments of each populate call. The sizes are asserted fatally
    // because the indexing below would otherwise read past the end.
    ASSERT_EQ(login->populated.size(), 1u);
    ASSERT_EQ(login->populated[0].size(), 1u);
    // The argument must hold exactly a bool, as any_cast does not convert and throws on another
    // type.
    EXPECT_TRUE(std::any_cast<bool>(login->populated[0][0]));
}

TEST_F(UiRootTest, NoStoredIdClearsTheSignInDataThenLoadsTheOnboarding) {
    // These are leftovers of an earlier sign-in without a player id. SetUp has also stored the
    // onboarding as DONE, yet the missing id outweighs that: the onboarding loads and the step is
    // cleared with the rest.
    stored().SetRefreshToken("refresh-left", true);
    stored().SetQTShown(true, true);
    hub->SetPendingConfirm();
    OpenPlatform();
    ASSERT_TRUE(Until([&] { return TutorialLoaded(); }));
    EXPECT_FALSE(hub->hasRefreshToken());
    EXPECT_FALSE(hub->IsQTShown());
    EXPECT_FALSE(hub->hasPendingConfirm());
    EXPECT_EQ(stored().GetTutorialStep(), "");
    runtime.RunFrames(2);
    EXPECT_FALSE(root->loadingLayer()->isActive());
}

TEST_F(UiRootTest, AConnectionLostInLandscapeWaitsForPortraitAndItsReturnEndsTheWait) {
    hub->userIsLogged = true;
    OpenPlatform();
    runtime.RunFrames(2);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
    // The width and height change only after the rotation delay, so the extra frame makes sure
    // that the turn has happened.
    runtime.RunFrames(engine::Screen::rotationDelayFrames() + 1);
    ASSERT_LT(engine::Screen::height(), engine::Screen::width());

    // Lost and back before the screen turned: no alert, and popups still open.
    engine::Screen::SetRotationDelayFrames(30);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    root->OnNetworkConnectionTurnedOff();
    // Portrait is requested at once, but with the delay at 30 frames the screen's size has not
    // turned yet, and the alert waits for the size.
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
    runtime.RunFrames(2);
    // Only the root is told of the return. Reachability stays at NotReachable, which later keeps
    // the no-network screen from resuming.
    root->OnNetworkConnectionTurnedOn();
    // Forty frames outlast the thirty-frame turn, so a wait that was still running would have
    // raised its alert by now.
    runtime.RunFrames(40);
    EXPECT_FALSE(root->NoNetworkShown());
    EXPECT_EQ(pops->current(), nullptr);
    // Popups do not open while the no-network flag is up, so one that opens shows the flag was
    // left clear. It is closed again to make room for the alert below.
    EXPECT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    pops->ForceClose();

    // Lost in landscape: the alert once the height is at least the width, then the screen.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
    runtime.RunFrames(32);
    root->OnNetworkConnectionTurnedOff();
    // Five frames fall well inside the thirty-frame turn, so the alert must still be held back.
    runtime.RunFrames(5);
    EXPECT_EQ(pops->current(), nullptr);
    ASSERT_TRUE(Until([&] { return AlertUp(); }, 5));
    EXPECT_GE(engine::Screen::height(), engine::Screen::width());
    PressAlertOk();
    EXPECT_EQ(views->currentType(), VType::NO_NETWORK);
    EXPECT_EQ(root->layoutManager()->LayoutsState(), LayoutManager::LayoutState::Hidden);
    // Lost again while the screen is up: only its poll restarts.
    root->OnNetworkConnectionTurnedOff();
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(views->currentType(), VType::NO_NETWORK);
}

TEST_F(UiRootTest, WithNothingStoredTheNoNetworkScreenSignsOutAndOpensNothingAfterTheExit) {
    hub->userIsLogged = true;
    OpenPlatform();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    root->OnNetworkConnectionTurnedOff();
    ASSERT_TRUE(Until([&] { return AlertUp(); }, 5));
    PressAlertOk();
    ASSERT_EQ(views->currentType(), VType::NO_NETWORK);
    auto* screen = dynamic_cast<NoNetworkView*>(views->current());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->polling());
    EXPECT_EQ(screen->m_noNetworkTitle->text(), base::ToUpper(Text("#NO_NETWORK")));
    // Searches for a backslash followed by the letter n, not for a line break: an escape left in
    // the message would be shown to the player as typed.
    EXPECT_EQ(screen->m_infoMessage->text().find("\\n"), std::string::npos);
    CountExits();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Until([&] { return exits > 0; }, 5));
    // The logged flag was set by hand with no account behind it, so when the connection returns
    // there is nothing to sign in with and the root signs out.
    EXPECT_FALSE(hub->userIsLogged);
    EXPECT_FALSE(root->NoNetworkShown());
    EXPECT_NE(views->currentType(), VType::LOGIN);
    runtime.RunFrames(5);
}

TEST_F(UiRootTest, TheTwoHourWarningShowsOnceInPortraitAndNeverOverTheCardViews) {
    hub->userIsLogged = true;
    OpenPlatform();
    // The played time is kept as a starting moment, so setting it to now makes the two hours begin
    // here.
    manager->playedTime = engine::Time::time();
    manager->timeWarningShown = false;
    views->OpenView(VType::PAYPAL, true, true);
    const float maximumDelta = engine::Time::maximumDeltaTime();
    // The engine caps how much time one frame may add, so the cap must rise with the frame length.
    // At 60 s a frame, the 7320 s below take 122 frames.
    engine::Time::SetMaximumDeltaTime(60);
    runtime.SetFrameSeconds(60);
    runtime.RunFor(UIManager::WARNING_PLAYING_TIME + 120);
    // The limit has passed by two minutes, and the open card view is what holds the warning back.
    EXPECT_EQ(pops->current(), nullptr);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
    runtime.SetFrameSeconds(1.0 / 60);
    engine::Time::SetMaximumDeltaTime(maximumDelta);
    runtime.RunFrames(engine::Screen::rotationDelayFrames() + 1);
    // Leaving the card view removes that obstacle, so landscape is now the one thing holding the
    // warning back.
    views->OpenView(VType::LAYOUT_PLAY, true, true);
    runtime.RunFrames(10);
    EXPECT_EQ(pops->current(), nullptr);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    runtime.RunFrames(engine::Screen::rotationDelayFrames() + 1);
    ASSERT_EQ(pops->currentType(), PType::ALERT);
    EXPECT_EQ(AlertMessage(), Text("#TIME_WARNING"));
    EXPECT_TRUE(manager->timeWarningShown);
    pops->ForceClose();
    runtime.RunFrames(10);
    // The two hours are still exceeded after the close, so it is timeWarningShown that keeps the
    // warning from opening again.
    EXPECT_EQ(pops->current(), nullptr);
}

}  // namespace
}  // namespace orvel::testing
