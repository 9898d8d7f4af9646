// The forced update on the app's own UI scene: the notice, its texts, the quit and the store
// page, the notice held while there is no platform UI (a game), dropped and refused notices.
#include "core/version_updater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_scenes.h"
#include "app/platform_templates.h"
#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/orvel_states.h"
#include "core/scene_launcher.h"
#include "core/testing/first_scene_fixture.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/renderer.h"
#include "sandbox/misc_calls.h"
#include "ui/common_popups.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PType = PopupOpener::Type;

constexpr const char* kConfigPath = "games/zb21/conf/sand_box/config.json";
constexpr const char* kAndroidPage = "https://play.google.com/store/apps/details?id=com.quinterra.orvel21";
constexpr const char* kIosPage = "https://apps.apple.com/app/orvel-21/id1500000021";
constexpr const char* kOkButton = "orVelUI/DeployArea/Popups/AlertPopup/Panel/OkButton";

// The pages are pasted into the JSON unescaped, so an argument must not hold a quote or a
// backslash.
std::string Markets(const std::string& android, const std::string& ios) {
    return R"({"marketsURL":{"android":")" + android + R"(","ios":")" + ios + R"("}})";
}

// The app's own scenes (the real UI root in "orVelUI") around a manager started on the sandbox.
class UpdaterTest : public FirstSceneTest {
protected:
    // With automatic entry off, each test decides when the UI deploys. The held cases depend on a
    // started manager that has no platform UI yet.
    void SetUp() override {
        FirstSceneTest::SetUp();
        record().EnterOrvelAutomatically = false;
    }

    // With `config` served as the configuration (the shipped one otherwise), signed in and past
    // the onboarding.
    void Start(const std::optional<std::string>& config = std::nullopt) {
        // The content is replaced before the manager starts, so that its start already finds the
        // test's configuration.
        if (config) sandbox.Content().Put(kConfigPath, *config, "application/json");
        manager = StartManager();
        ASSERT_NE(manager, nullptr);
        SetTutorialStep(manager, "DONE");
        manager->dataManager->userIsLogged = true;
    }
    // "orVelUI" loaded anew, then SetUI and LaunchUI, as the scene launcher and the finishing
    // state do.
    void OpenPlatform() {
        root = FirstSceneTest::OpenPlatform(*manager);
        ASSERT_NE(root, nullptr);
    }
    // Goes through the error manager instead of calling the updater, so the tests also cover the
    // way from the server's reply to the notice.
    void Release400() {
        ErrorManager::ReleaseError(manager->errorManager->GetError(R"({"code":"update_required"})"));
    }
    // The manager's UI root now (a new one after each load of the UI scene).
    UIManager* Root() const { return manager ? manager->uIManager<UIManager>() : nullptr; }
    AlertPopup* Alert() const {
        PopsManager* pops = Root() ? Root()->popsManager() : nullptr;
        return pops ? dynamic_cast<AlertPopup*>(pops->GetPopup(PType::ALERT)) : nullptr;
    }
    // The alert popup is shared with other messages, such as the no-network one, so its type alone
    // proves nothing; the header text tells the notice apart. Alert() is read only after the type
    // matched, when the popup exists.
    bool NoticeUp() const {
        PopsManager* pops = Root() ? Root()->popsManager() : nullptr;
        return pops && pops->currentType() == PType::ALERT && Alert()->header->text() == Text("#UPDATE_AVAILABLE", true);
    }
    std::string Text(const char* key, bool upper = false) const {
        return manager->localizationManager()->GetLocalizedText(key, upper);
    }
    // Confirms the shown alert, then lets the run end as the app's loop does.
    void ConfirmAndRun() {
        // The press raises OnAlertOk, where the updater's handler asks the application to quit.
        // The store page is opened later, by OnAppQuit, so checks on opened addresses belong after
        // the run.
        ASSERT_TRUE(driver.Press(kOkButton));
        runtime.Run(5);
    }

    ORVELManager* manager = nullptr;
    // The root of the last OpenPlatform call. A reload of the UI scene replaces it, so a test that
    // returns to the platform by another way must take it again from Root().
    UIManager* root = nullptr;
};

TEST_F(UpdaterTest, TheNoticeShowsItsTextsAndItsConfirmationQuitsAndOpensTheStorePage) {
    Start();
    OpenPlatform();
    // OnAlertOk is a static event that others may listen to as well, so the checks compare with
    // this baseline: one more handler while the notice is armed, the same number again once it is
    // disarmed.
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    Release400();
    ASSERT_TRUE(NoticeUp());
    // Literal words are needed here: NoticeUp uses the same lookup as the updater and would still
    // match if both got back the bare key.
    EXPECT_EQ(ShownText(Alert()->header.Get()), "A NEW VERSION IS AVAILABLE.");
    EXPECT_EQ(ShownText(Alert()->message.Get()), Text("#UPDATE_REQUIRED"));
    EXPECT_EQ(ShownText(Alert()->okLabel.Get()), "UPDATE");
    EXPECT_TRUE(manager->versionUpdater()->armed());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    EXPECT_FALSE(engine::Application::quitRequested());

    ConfirmAndRun();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(kAndroidPage));
    EXPECT_FALSE(manager->versionUpdater()->armed());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
}

TEST_F(UpdaterTest, OnIOSTheIOSPageOpensAndASpanishDeviceReadsSpanish) {
    // The updater looks at the platform only at the quit, when it picks one of the two pages it
    // kept on opening the notice.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Spanish);
    Start();
    OpenPlatform();
    Release400();
    ASSERT_TRUE(NoticeUp());
    EXPECT_EQ(ShownText(Alert()->header.Get()), "HAY UNA NUEVA VERSIÓN DISPONIBLE.");
    EXPECT_EQ(ShownText(Alert()->okLabel.Get()), "ACTUALIZAR");
    EXPECT_EQ(Alert()->message->text(), Text("#UPDATE_REQUIRED"));
    // The comparison above holds in whichever language is loaded; this word shows that the text
    // really is Spanish.
    EXPECT_NE(Alert()->message->text().find("Actualiza"), std::string::npos);
    ConfirmAndRun();
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(kIosPage));
}

TEST_F(UpdaterTest, APictureOfTheNoticeCanBeSaved) {
    Start();
    OpenPlatform();
    Release400();
    ASSERT_TRUE(NoticeUp());
    runtime.RunFrames(2);
    const std::filesystem::path file = dir.path() / "update-notice.png";
    std::string error;
    ASSERT_TRUE(uikit::RenderToFile(nullptr, engine::Screen::width(), engine::Screen::height(), file.string(), &error))
        << error;
    // Shows that a file with content was written; no pixels are compared.
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

TEST_F(UpdaterTest, AQuitWithoutA400OpensNothingAndTwoNoticesQuitOnce) {
    Start();
    OpenPlatform();
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    // No notice has opened, so OnAppQuit returns at its m_quiting check before it picks a page.
    engine::Runtime::SendApplicationQuit();
    EXPECT_THAT(engine::Application::openedURLs(), IsEmpty());

    Release400();
    // OpenNotice adds the quit handler only if the event does not contain it yet. Two notices
    // therefore leave one handler, and one press gives a quit count of 1, not 2.
    Release400();
    EXPECT_TRUE(NoticeUp());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers + 1);
    ConfirmAndRun();
    EXPECT_EQ(engine::Application::quitCount(), 1);
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(kAndroidPage));
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
}

TEST_F(UpdaterTest, ANoticeForceClosedDisarmsAndOpensAgainAfterTheNextDeploy) {
    Start();
    OpenPlatform();
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    Release400();
    ASSERT_TRUE(NoticeUp());
    // A forced close raises the popup's dropped event. OnNoticeDropped then takes the quit handler
    // off and subscribes to the next deploy, which the four checks below follow.
    root->popsManager()->ForceClose();
    EXPECT_FALSE(manager->versionUpdater()->armed());
    EXPECT_TRUE(manager->versionUpdater()->held());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);

    // Back on the platform through a new UI scene: the notice is there once it has deployed.
    manager->HideOrvel(LaunchAction::ExitOrvel);
    ASSERT_TRUE(RunUntilLauncherGone());
    EXPECT_FALSE(manager->versionUpdater()->armed());
    OpenPlatform();
    EXPECT_TRUE(NoticeUp());
    EXPECT_TRUE(manager->versionUpdater()->armed());
    // ShowHeld ends the hold before it calls Show. In the other order, a notice refused during
    // Show would renew its hold and lose it at once.
    EXPECT_FALSE(manager->versionUpdater()->held());
}

TEST_F(UpdaterTest, UnderTheNoNetworkAlertNothingIsArmedAndTheNoticeWaits) {
    Start();
    OpenPlatform();
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    root->WarningNetwork();
    ASSERT_TRUE(root->NoNetworkShown());
    // Counted again with the no-network alert up, as that alert may bring a handler of its own.
    // The refused notice must add nothing to this number.
    const std::size_t withNoNetwork = UIEvents::OnAlertOk.size();
    Release400();
    EXPECT_FALSE(manager->versionUpdater()->armed());
    EXPECT_TRUE(manager->versionUpdater()->held());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), withNoNetwork);
    // Its OK quits nothing (here it leaves the platform: the test's player has no session).
    ASSERT_TRUE(driver.Press(kOkButton));
    runtime.Run(3);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    // The next opening of the platform shows the notice.
    ASSERT_TRUE(RunUntilLauncherGone());
    manager->dataManager->userIsLogged = true;
    OpenPlatform();
    EXPECT_TRUE(NoticeUp());
    EXPECT_TRUE(manager->versionUpdater()->armed());
}

// The likeliest "400" comes during a game, when the platform's root has lost its managers.
TEST_F(UpdaterTest, A400DuringAGameWaitsForTheReloadedPlatformAndOpensAfterItsDeploy) {
    Start();
    OpenPlatform();
    const std::size_t alertHandlers = UIEvents::OnAlertOk.size();
    manager->SetSeenQuickTutorial();  // no rules scene over the game
    // From here the platform no longer counts as open, so CanOpenNow fails even while the old root
    // is still set.
    manager->HideOrvel(LaunchAction::EnterGame);
    Release400();  // the root is still set, its popups already gone
    ASSERT_TRUE(RunUntilLauncherGone());
    ASSERT_TRUE(IsLoaded(record().GameScene));
    // A second error while the notice is already held: Hold subscribes only when held() is false,
    // so one deploy will lead to one notice.
    Release400();
    EXPECT_FALSE(manager->versionUpdater()->armed());
    EXPECT_TRUE(manager->versionUpdater()->held());
    EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    // Stands for another alert's OK during the game. Without a quit handler on the event, it must
    // not end the app.
    UIEvents::Trigger_AlertOK();
    runtime.Run(2);
    EXPECT_FALSE(engine::Application::quitRequested());

    // The game ends; the finishing state brings the UI back itself.
    std::vector<bool> noticeAtOrvelMode;
    engine::Subscriptions heard;
    // Records at each raise whether the notice is already up. The single false expected below
    // means one raise, before the notice opened.
    heard.Add(::OrvelEvents::OnOrvelMode, [&] { noticeAtOrvelMode.push_back(NoticeUp()); });
    manager->GameEnds(12);
    // The old root may go before the new one exists, so Root() is tested for null before its
    // deploy state is read.
    ASSERT_TRUE(runtime.RunUntil([&] {
        return !IsLoaded(SceneLauncher::LAUNCHER_SCENE) && !IsLoaded(record().GameScene) && Root() && Root()->allDeployed();
    }, 10));
    root = Root();
    EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    runtime.RunFrames(5);
    EXPECT_THAT(noticeAtOrvelMode, ElementsAre(false));
    ASSERT_TRUE(NoticeUp());
    EXPECT_EQ(ShownText(Alert()->okLabel.Get()), "UPDATE");
    // The restorer opened the result beneath (its error form here: no match was open).
    ASSERT_NE(root->viewManager()->GetView(ViewsManager::Type::MATCH_RESULT), nullptr);
    ConfirmAndRun();
    EXPECT_EQ(engine::Application::quitCount(), 1);
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(kAndroidPage));
}

TEST_F(UpdaterTest, AfterLeavingThePlatformANoticeOpensWhenItsButtonBringsItBack) {
    Start();
    OpenPlatform();
    manager->HideOrvel(LaunchAction::ExitOrvel);
    ASSERT_TRUE(RunUntilLauncherGone());
    Release400();
    EXPECT_TRUE(manager->versionUpdater()->held());
    // Loaded beside the scenes already there, to bring up the button a player would press; the
    // platform then opens through the launcher and not through the fixture's OpenPlatform.
    engine::SceneManager::LoadSceneAsync(record().InitialScene, engine::LoadSceneMode::Additive);
    runtime.RunFrames(2);
    ASSERT_TRUE(driver.Press("Background/PlayOrvel"));
    ASSERT_TRUE(RunUntilLauncherGone());
    ASSERT_TRUE(NoticeUp());
    ConfirmAndRun();
    EXPECT_EQ(engine::Application::quitCount(), 1);
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(kAndroidPage));
}

TEST_F(UpdaterTest, AQuitWhileTheNoticeIsOnlyHeldOpensNothingAndDropsIt) {
    Start();
    // The platform was not opened in this test, so there is no UI root and the notice can only be
    // held.
    Release400();
    ASSERT_TRUE(manager->versionUpdater()->held());
    engine::Runtime::SendApplicationQuit();
    EXPECT_THAT(engine::Application::openedURLs(), IsEmpty());
    // OnAppQuit ends the hold before it checks whether a notice was shown. The opening below
    // proves that the subscription is gone, since a deploy no longer brings the notice.
    EXPECT_FALSE(manager->versionUpdater()->held());
    OpenPlatform();
    EXPECT_FALSE(NoticeUp());
}

struct PageRow {
    const char* name;
    std::string page;
    bool opens;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in messages
    // instead of its raw bytes.
    friend void PrintTo(const PageRow& row, std::ostream* out) { *out << row.name; }
};

class StorePageTest : public UpdaterTest, public ::testing::WithParamInterface<PageRow> {};

// Only web and store addresses from the downloaded configuration open; the app quits anyway.
TEST_P(StorePageTest, OnlyWebAndStorePagesOpenAndTheAppQuitsEitherWay) {
    const PageRow& row = GetParam();
    // The same page goes into both platform slots, so the result does not depend on the platform
    // the test runs as.
    Start(Markets(row.page, row.page));
    OpenPlatform();
    Release400();
    ASSERT_TRUE(NoticeUp());
    // Cleared after the notice is up, so the count below covers only what the quit logs.
    log.Clear();
    ConfirmAndRun();
    EXPECT_TRUE(engine::Application::quitRequested());
    if (row.opens) {
        EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(row.page));
    } else {
        EXPECT_THAT(engine::Application::openedURLs(), IsEmpty());
        // An empty page returns before the link check and logs nothing. The "http" and
        // "javascript" rows reach the check and leave one refusal each.
        EXPECT_EQ(log.Count("Link refused"), row.page.empty() ? 0u : 1u);
    }
}

// Row names become part of the test names, so they must be unique and made of letters, digits or
// underscores. The "http" row pins that a plain http page is refused although https opens.
INSTANTIATE_TEST_SUITE_P(
    Pages, StorePageTest,
    ::testing::Values(PageRow{"https", "https://store.example/orvel", true},
                      PageRow{"market", "market://details?id=com.quinterra.orvel21", true},
                      PageRow{"itms", "itms-apps://apps.apple.com/app/id1500000021", true},
                      PageRow{"http", "http://store.example/orvel", false},
                      PageRow{"javascript", "javascript:alert(1)", false}, PageRow{"empty", "", false}),
    [](const ::testing::TestParamInfo<PageRow>& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, AConfigurationWithoutStorePagesOpensNothingAndTheAppQuits) {
    // A readable configuration that just lacks the store pages. It gets no substitute, unlike the
    // failed downloads tested below, which fall back to the games page.
    Start(R"({"setup":{"maintenance":false}})");
    OpenPlatform();
    Release400();
    ConfirmAndRun();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_THAT(engine::Application::openedURLs(), IsEmpty());
}

struct FaultRow {
    const char* name;
    sandbox::Fault fault;
    friend void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }
};

class FailedConfigurationTest : public UpdaterTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FailedConfigurationTest, TheDefaultGamesPageOpens) {
    // The fault must be in place before Start, so that the configuration already fails to load
    // when the manager starts.
    sandbox.SetFault(sandbox::HostKind::ContentHost, GetParam().fault);
    Start();
    OpenPlatform();
    Release400();
    ConfirmAndRun();
    // The expected page is read from the settings, so a changed default does not break the test.
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(AppSettings::Shared().GetString("web.games-page")));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedConfigurationTest,
                         ::testing::Values(FaultRow{"status", sandbox::Fault::Status(500)},
                                           FaultRow{"malformed", sandbox::Fault::Malformed()}),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvel::testing
