// The developer overlay in the app's first scene: the controller and its button by environment,
// the three-tap menu, the saved choices reaching every reader, the frame rate and debug line,
// and the connectivity timing panel.
#include "core/debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/debug_templates.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "core/quinterra_settings.h"
#include "core/testing/first_scene_fixture.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/renderer.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;

// The button's path in the scene: the controller's object, then its child.
constexpr const char* kButton = "DebuggerController/DebuggerButton";

std::vector<std::string> Options(const uikit::Dropdown* list) {
    std::vector<std::string> texts;
    for (const auto& option : list->options()) texts.push_back(option.text);
    return texts;
}

// at() throws on a value outside the list, so a bad selection fails the test.
std::string Selected(const uikit::Dropdown* list) { return list->options().at(list->value()).text; }

// Drives the overlay as a tester would, by pressing scene objects by path and letting frames run.
// The helpers build on each other: Tap feeds OpenMenu, and Save opens a menu, picks in both lists
// and presses the save button.
class DebuggerTest : public FirstSceneTest {
protected:
    // The environment is set before the scene loads because the controller reads it in Awake and
    // decides there whether to exist.
    ORVELManager* Start(ENVIRONMENT environment) {
        app().Environment = environment;
        return LoadFirstScene();
    }
    // At the default wait three taps fall at 0, 0.3 and 0.6 seconds, well inside the two-second
    // window.
    void Tap(double thenWait = 0.3) {
        ASSERT_TRUE(driver.Press(kButton));
        RunFor(thenWait);
    }
    std::vector<DebuggerMenu*> Menus() const { return engine::Object::FindObjectsOfType<DebuggerMenu>(); }
    // Null when no menu is open. MenuPath, Pick and Save's later steps use the result unchecked,
    // so they need an open menu.
    DebuggerMenu* Menu() const {
        const auto menus = Menus();
        return menus.empty() ? nullptr : menus.front();
    }
    // Picks the option through the list as a finger would.
    std::string MenuPath(const std::string& part) const { return Menu()->gameObject()->name() + "/Panel/" + part; }
    // The first press opens the list, and a frame passes before its items are pressed. An item's
    // name holds both index and text, such as "Item 2: DEVELOPMENT", so a wrong order of options
    // fails here too.
    void Pick(const char* list, int index, const std::string& text) {
        const std::string at = MenuPath(list);
        ASSERT_TRUE(driver.Press(at));
        runtime.RunFrames(1);
        ASSERT_TRUE(driver.Press(at + "/Dropdown List/Item " + std::to_string(index) + ": " + text));
        runtime.RunFrames(1);
    }
    // If the count of an earlier opening has not been reset yet, the first tap already opens the
    // menu and the other two are ignored, so the result is the same. The two frames let the menu
    // start.
    void OpenMenu() {
        for (int i = 0; i < 3; ++i) Tap(0.1);
        runtime.RunFrames(2);
    }
    // Saves the menu's choices as a tester does.
    void Save(int environment, const std::string& environmentName, int onboarding, const std::string& onboardingId,
              bool counter) {
        OpenMenu();
        ASSERT_NE(Menu(), nullptr);
        Pick("Environment", environment, environmentName);
        Pick("Onboarding", onboarding, onboardingId);
        // A press flips the toggle, so it is pressed only when its state differs from the wanted
        // one.
        if (Menu()->m_fpsToggle->isOn() != counter) {
            ASSERT_TRUE(driver.Press(MenuPath("FrameRate/Toggle")));
        }
        ASSERT_TRUE(driver.Press(MenuPath("SaveButton")));
        runtime.RunFrames(2);
    }
};

// Checks that in both environments the controller hides itself without becoming the instance, and
// that its button does nothing.
TEST_F(DebuggerTest, TheShippedEnvironmentsHaveNoOverlayAndTapsOpenNothing) {
    for (ENVIRONMENT environment : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::SAND_BOX}) {
        SCOPED_TRACE(std::string(ToString(environment)));
        ASSERT_NE(Start(environment), nullptr);
        // The argument true includes inactive objects; the controller has switched its own object
        // off.
        auto* controller = engine::Object::FindObjectOfType<DebuggerController>(true);
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->gameObject()->activeInHierarchy());
        EXPECT_EQ(DebuggerController::Instance(), nullptr);
        auto* button = engine::Object::FindObjectOfType<DebuggerButton>(true);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->gameObject()->activeInHierarchy());
        // Pressed directly, since the button is hidden. Listeners are added only through a live
        // controller, and there is none, so even one tap more than needed opens nothing.
        for (int i = 0; i < 4; ++i) button->m_debuggerButton->Press();
        runtime.RunFrames(2);
        EXPECT_TRUE(Menus().empty());
    }
}

// Two taps must not be enough, the third opens the menu, and the fourth and fifth change nothing.
TEST_F(DebuggerTest, ThreeQuickTapsOpenOneMenuWithBothListsAndTheEnvironmentPreselected) {
    ASSERT_NE(Start(ENVIRONMENT::BETA), nullptr);
    DebuggerController* controller = DebuggerController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentEnvironment(), "BETA");
    Tap();
    Tap();
    EXPECT_TRUE(Menus().empty());
    Tap();
    DebuggerMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(Options(menu->m_environmentDropdown.Get()), ElementsAre("SAND_BOX", "BETA", "DEVELOPMENT"));
    EXPECT_THAT(Options(menu->m_onBoardingDropdown.Get()), ElementsAre("", "X001", "X004", "X005"));
    EXPECT_EQ(Selected(menu->m_environmentDropdown.Get()), "BETA");
    EXPECT_FALSE(menu->m_fpsToggle->isOn());
    // Only the last menu could ever be closed: more taps open no second one.
    Tap();
    // These taps come about 0.9 and 1.2 seconds after the first, still inside the window. The
    // count is high enough to open a menu, so it is the check for an open one that stops them.
    Tap();
    EXPECT_EQ(Menus().size(), 1u);
}

// First lets the window run out between the second and third tap, then stops the scaled clock to
// show that the window stops with it.
TEST_F(DebuggerTest, TheTapCountResetsTwoSecondsAfterTheFirstTapOnTheScaledClock) {
    ASSERT_NE(Start(ENVIRONMENT::BETA), nullptr);
    Tap();
    // The first two taps fall at 0 and 0.3 seconds and the third at 2.3. The count went back to 0
    // at 2, so the third tap counts as a first one.
    Tap(2.0);
    Tap();
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(DebuggerController::Instance()->currentTouches(), 1);

    // Long enough for the timer of the last tap to end, so the next part starts from a count of 0.
    RunFor(2.5);
    Tap();
    engine::Time::SetTimeScale(0);
    // No scaled time passes during these five seconds, so the tap made before them still counts
    // and two more open the menu.
    RunFor(5);
    Tap();
    Tap();
    EXPECT_EQ(Menus().size(), 1u);
    engine::Time::SetTimeScale(1);
}

// The first controller outlives the scene load, and the copy that comes with the new scene must
// remove itself and its button.
TEST_F(DebuggerTest, TheFirstSceneLoadedAgainLeavesOneControllerAndOneWorkingButton) {
    ASSERT_NE(Start(ENVIRONMENT::BETA), nullptr);
    DebuggerController* first = DebuggerController::Instance();
    LoadFirstScene();
    // Gives the engine time to remove the destroyed copy before objects are counted.
    runtime.RunFrames(2);
    EXPECT_EQ(DebuggerController::Instance(), first);
    EXPECT_EQ(engine::Object::FindObjectsOfType<DebuggerController>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<DebuggerButton>(true).size(), 1u);
    // Two listeners would count each tap twice, and the second tap would open the menu.
    EXPECT_EQ(first->GetComponentInChildren<DebuggerButton>()->m_debuggerButton->onClick.listenerCount(), 1u);
    OpenMenu();
    EXPECT_EQ(Menus().size(), 1u);
}

// Saves a new environment and onboarding id, then follows them through the settings record, the
// next menu, the config download, the login and the realtime connection before switching back.
TEST_F(DebuggerTest, SavedChoicesReachEveryReaderAndTheNextMenu) {
    const std::string apiPort = std::to_string(sandbox.Port(sandbox::HostKind::Api));
    AppSettings& settings = AppSettings::Shared();
    // Whichever group is active, its realtime and bucket requests stay inside the sandbox.
    for (const char* group : {"sand_box", "beta", "development"}) {
        settings.Set(std::string("hosts.") + group + ".realtime", sandbox.Authority(sandbox::HostKind::Realtime));
        settings.Set(std::string("hosts.") + group + ".bucket", sandbox.Authority(sandbox::HostKind::ObjectStore));
    }
    // Both groups reach the same sandbox port under different host spellings, a numeric one for
    // beta and localhost for development. The Host header of a request then tells which group was
    // read.
    settings.Set("hosts.beta.api", "127.0.0.1:" + apiPort);
    settings.Set("hosts.development.api", "localhost:" + apiPort);
    ORVELManager* manager = Start(ENVIRONMENT::BETA);
    ASSERT_NE(manager, nullptr);

    // The first number is a position in the menu's list, not an enum value: DEVELOPMENT is option
    // 2 but ENVIRONMENT 3.
    Save(2, "DEVELOPMENT", 2, "X004", true);
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(app().Environment, ENVIRONMENT::DEVELOPMENT);
    // The fixture's settings and the manager's must agree, because the controller changes the
    // stored record in place.
    EXPECT_EQ(manager->Settings().GetValue().Environment, ENVIRONMENT::DEVELOPMENT);
    EXPECT_EQ(manager->dataManager->CurrentOnboardingId, "X004");
    EXPECT_TRUE(DebuggerController::Instance()->fpsOn());
    // A new menu is built from the controller's and manager's current values, so the saved choices
    // have to show up as its selections.
    OpenMenu();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Selected(Menu()->m_environmentDropdown.Get()), "DEVELOPMENT");
    EXPECT_EQ(Selected(Menu()->m_onBoardingDropdown.Get()), "X004");
    EXPECT_TRUE(Menu()->m_fpsToggle->isOn());

    // Every reader takes the environment anew.
    sandbox.Journal().Clear();
    manager->dataManager->DownloadConfig();
    // The download does not finish within the call, hence the wait. The journal was emptied just
    // before, so its first entry belongs to this download and not to the launch under BETA.
    ASSERT_TRUE(runtime.RunUntil([&] { return !sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost).empty(); }, 10));
    EXPECT_EQ(sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost).front().path,
              "/games/zb21/conf/development/config.json");
    EXPECT_EQ(manager->dataManager->ServerManager()->BASE_API_URL(), "https://localhost:" + apiPort + "/v1/");
    // Stays empty until the callback runs. Success or refusal does not matter here; the test waits
    // for an answer and then looks at the request that was sent.
    std::optional<bool> answered;
    manager->dataManager->Login("tester@example.com", "Secret-1", [&](bool ok) { answered = ok; });
    ASSERT_TRUE(runtime.RunUntil([&] { return answered.has_value(); }, 30));
    const auto requests = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
    ASSERT_FALSE(requests.empty());
    const auto& headers = requests.back().headers;
    const auto host = std::find_if(headers.begin(), headers.end(), [](const auto& h) { return h.first == "Host"; });
    // Has to hold before the iterator is read below.
    ASSERT_NE(host, headers.end());
    EXPECT_EQ(host->second, "localhost:" + apiPort);
    manager->WebsocketsWrapper()->Connect({{"Auth", "debug"}});
    ASSERT_TRUE(runtime.RunUntil([&] { return !sandbox.Realtime().Connections().empty(); }, 10));
    EXPECT_EQ(sandbox.Realtime().Connections().back().path, "/server");

    // Back to the shipped environment: the overlay stays; the empty id clears the forced one.
    ASSERT_NO_FATAL_FAILURE(Save(0, "SAND_BOX", 0, "", true));
    EXPECT_EQ(app().Environment, ENVIRONMENT::SAND_BOX);
    EXPECT_EQ(manager->dataManager->CurrentOnboardingId, "");
    ASSERT_NE(DebuggerController::Instance(), nullptr);
    // The overlay check is made when a controller wakes, so switching to SAND_BOX later does not
    // hide a running one.
    EXPECT_TRUE(DebuggerController::Instance()->gameObject()->activeInHierarchy());
    EXPECT_EQ(DebuggerController::Instance()->currentEnvironment(), "SAND_BOX");
}

// Neither value is in the lists: the controller rejects the environment name, and the menu leaves
// its onboarding selection alone.
TEST_F(DebuggerTest, AnUnknownEnvironmentOrOnboardingIdChangesNothing) {
    ORVELManager* manager = Start(ENVIRONMENT::BETA);
    ASSERT_NE(manager, nullptr);
    DebuggerController* controller = DebuggerController::Instance();
    controller->SetCurrentEnvironment("STAGING");
    EXPECT_EQ(app().Environment, ENVIRONMENT::BETA);
    EXPECT_EQ(controller->currentEnvironment(), "BETA");
    EXPECT_TRUE(log.Contains("\"STAGING\" is not an environment"));

    // Set directly in the data manager, because the menu offers no such option.
    manager->dataManager->CurrentOnboardingId = "X002";
    OpenMenu();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->m_onBoardingDropdown->value(), 0);  // the template's selection
}

// Uses frames of fixed length, so that frame rates and clear times can be worked out exactly.
TEST_F(DebuggerTest, TheOverlayShowsTheFrameRateAndEachLineForTwoSecondsOnlyWhileTheCounterIsOn) {
    ASSERT_NE(Start(ENVIRONMENT::BETA), nullptr);
    DebuggerController* controller = DebuggerController::Instance();
    // The division comes first, as in the controller; multiplying first could give a different
    // whole number.
    EXPECT_EQ(controller->style().fontSize, 12 * (engine::Screen::height() / 100));
    EXPECT_EQ(controller->debugStyle().fontSize, controller->style().fontSize / 5);
    controller->ShowDebugText("RATING");
    runtime.RunFrames(1);
    // The counter is still off, so the posted line is held by the controller but not shown.
    EXPECT_EQ(controller->m_fpsLabel->text(), "");
    EXPECT_EQ(controller->m_debugLabel->text(), "");

    // A sixteenth of a second is exact in binary, so the rate is exactly 16 with nothing to cut
    // off.
    runtime.SetFrameSeconds(0.0625);
    // One frame passes so that the new frame length is already in force when the first sample is
    // taken.
    runtime.RunFrames(1);
    // Called without a menu, which SaveDebuggerState allows.
    controller->SaveDebuggerState("BETA", "", true);
    runtime.RunFrames(1);
    EXPECT_EQ(controller->m_fpsLabel->text(), "16");
    runtime.SetFrameSeconds(0.125);
    RunFor(0.25, 0.125);
    EXPECT_EQ(controller->fps(), 16);  // the next sample comes half a second after the last
    // About 0.31 seconds had passed since the first sample; these bring it to about 0.69, past the
    // half second. The new sample sees frames of 0.125 seconds, which makes 8.
    RunFor(0.375, 0.125);
    EXPECT_EQ(controller->fps(), 8);

    controller->ShowDebugText("first");
    RunFor(1.5, 0.1);
    // Counted from the first line, this one comes at 1.5 seconds and is checked at 2.5, after the
    // first line's clear would have struck at 2. The last check, at 3.7, follows its own clear at
    // 3.5.
    controller->ShowDebugText("second");
    RunFor(1.0, 0.1);
    EXPECT_EQ(controller->m_debugLabel->text(), "second");  // the first line's clear is gone
    RunFor(1.2, 0.1);
    EXPECT_EQ(controller->m_debugLabel->text(), "");

    controller->ShowDebugText("A line above the frame rate");
    runtime.RunFrames(2);
    // Only the success of the rendering is checked, not the picture.
    const std::filesystem::path file = dir.path() / "debug-overlay.png";
    std::string error;
    ASSERT_TRUE(uikit::RenderToFile(nullptr, engine::Screen::width(), engine::Screen::height(), file.string(), &error))
        << error;
    // Both on their backings at the left edge: the frame rate at the bottom, the line one
    // frame-rate font height above it.
    auto* fpsRect = controller->m_fpsLabel->transform()->parent()->gameObject()->GetComponent<uikit::RectTransform>();
    // The controller moves the backing, not the label, so the position is read from the label's
    // parent.
    auto* lineRect = controller->m_debugLabel->transform()->parent()->gameObject()->GetComponent<uikit::RectTransform>();
    EXPECT_EQ(fpsRect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(lineRect->anchoredPosition(), engine::Vector2(0, static_cast<float>(controller->style().fontSize)));
    EXPECT_TRUE(lineRect->gameObject()->activeSelf());

    // The line was posted only a few frames ago and is still held, so it is the counter, not the
    // two-second clear, that hides it.
    controller->SaveDebuggerState("BETA", "", false);
    runtime.RunFrames(2);
    EXPECT_EQ(controller->m_fpsLabel->text(), "");
    EXPECT_EQ(controller->m_debugLabel->text(), "");
    // The backing is what gets switched off, so the label is asked about the whole hierarchy and
    // not its own flag.
    EXPECT_FALSE(controller->m_debugLabel->gameObject()->activeInHierarchy());
}

// Feeds the checker's lists directly and counts rebuilds to show that one happens only when a
// length has changed.
TEST_F(DebuggerTest, TheTimingPanelRebuildsItsColumnsWhenAListGrows) {
    ORVELManager* manager = Start(ENVIRONMENT::BETA);
    ASSERT_NE(manager, nullptr);
    Quinterra::NetworkController* checker = manager->NetworkController.Get();
    ASSERT_NE(checker, nullptr);
    // Emptied before the menu opens, so checks already recorded do not add to the figures.
    checker->CheckNetworkConnectionMethodOne.clear();
    checker->CheckNetworkConnectionMethodTwo.clear();
    OpenMenu();
    auto* panel = engine::Object::FindObjectOfType<DebugNetworkController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->scrollRect(), nullptr);
    EXPECT_EQ(panel->countOne->text(), "0");
    EXPECT_EQ(panel->MethodOneAverage->text(), "0");
    // Taken as the base, so the later counts do not depend on rebuilds made while the menu opened.
    const int rebuilds = panel->rebuilds();
    runtime.RunFrames(2);
    EXPECT_EQ(panel->rebuilds(), rebuilds);

    checker->CheckNetworkConnectionMethodOne.push_back({10});
    // Both entries arrive before the next frame, so together they cause one rebuild.
    checker->CheckNetworkConnectionMethodOne.push_back({25});
    runtime.RunFrames(2);
    EXPECT_EQ(panel->rebuilds(), rebuilds + 1);
    std::vector<std::string> lines;
    for (uikit::Text* text : panel->methodOneRoot->GetComponentsInChildren<uikit::Text>())
        lines.push_back(text->text());
    // Looks at the last two texts only, since the search can also return other texts under the
    // root, such as lines from before.
    EXPECT_THAT(std::vector<std::string>(lines.end() - 2, lines.end()), ElementsAre("10", "25"));
    EXPECT_EQ(panel->countOne->text(), "2");
    // 10 + 25 = 35, and 35 / 2 in whole numbers is 17.
    EXPECT_EQ(panel->MethodOneAverage->text(), "17");
    EXPECT_EQ(panel->countTwo->text(), "0");
    EXPECT_EQ(panel->MethodTwoAverage->text(), "0");

    checker->CheckNetworkConnectionMethodTwo.push_back({7});
    runtime.RunFrames(2);
    EXPECT_EQ(panel->rebuilds(), rebuilds + 2);
    // The first column was remade along with the second; its count staying at 2 shows that the old
    // lines were not added again.
    EXPECT_EQ(panel->countOne->text(), "2");
    EXPECT_EQ(panel->MethodTwoAverage->text(), "7");
}

}  // namespace
}  // namespace orvel::testing
