#include "ui/side_menu_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/shell_templates.h"
#include "app/testing/manager_fixture.h"
#include "platform/engine/screen.h"
#include "platform/uikit/selectable.h"
#include "ui/layout_manager.h"
#include "ui/testing/shell_root.h"

namespace orvel::testing {
namespace {

using Type = SideMenuManager::Type;

class SideMenuTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        shell = std::make_unique<ShellRoot>();
        shell->Deploy();
    }
    void TearDown() override {
        shell.reset();
        ManagerTest::TearDown();
    }

    SideMenuManager& menus() { return *shell->sideMenus; }
    SideMenu* Menu(Type type) { return menus().GetSideMenu(type); }
    static float X(const SideMenu* menu) { return menu->transform()->localPosition().x; }
    bool InActive(const SideMenu* menu) { return menu->transform()->parent() == menus().activeSideMenuRT(); }
    bool Dimmed() { return shell->layout->GetLayoutBackground()->transparencySideMenu->activeSelf(); }
    // Catcher and dimmer up, or both gone.
    void ExpectCover(bool up) {
        EXPECT_EQ(InActive(Menu(Type::CLOSE)), up);
        EXPECT_EQ(Dimmed(), up);
    }

    std::unique_ptr<ShellRoot> shell;
};

TEST_F(SideMenuTest, DeployPoolsEveryMenuAndTheCatcher) {
    EXPECT_EQ(menus().activeSideMenuRT()->gameObject()->name(), "SideMenu");
    EXPECT_EQ(menus().activeSideMenuRT()->parent(), shell->deployArea);
    EXPECT_EQ(menus().sideMenuPoolRT()->parent(), shell->pool);
    for (Type type : {Type::MAIN, Type::ACCOUNT, Type::CLOSE, Type::LANGUAGE}) {
        ASSERT_NE(Menu(type), nullptr) << static_cast<int>(type);
        EXPECT_EQ(Menu(type)->transform()->parent(), menus().sideMenuPoolRT());
    }
    EXPECT_EQ(menus().currentSideMenu(), nullptr);
    ExpectCover(false);
}

TEST_F(SideMenuTest, TheSlideEndsExactlyOnTargetThenFinishesAFrameLater) {
    struct Case {
        const char* name;
        std::vector<double> frames;  // repeated until the slide ends
    };
    const Case cases[] = {{"60 fps", {1.0 / 60}}, {"uneven", {1.0 / 30, 1.0 / 144, 0.07, 1.0 / 90}}};
    for (const Case& c : cases) {
        menus().OpenSideMenu(Type::MAIN, false);
        SideMenu* menu = Menu(Type::MAIN);
        EXPECT_EQ(menus().currentSideMenu(), menu);
        EXPECT_FLOAT_EQ(X(menu), shell->width) << c.name;
        ExpectCover(true);
        double elapsed = 0;
        std::size_t i = 0;
        float last = X(menu);
        while (X(menu) != 0.0f && elapsed < 1) {
            runtime.SetFrameSeconds(c.frames[i++ % c.frames.size()]);
            runtime.RunFrames(1);
            elapsed += runtime.frameSeconds();
            EXPECT_LE(X(menu), last) << c.name;  // always towards the target, never past it
            EXPECT_GE(X(menu), 0.0f) << c.name;
            last = X(menu);
        }
        EXPECT_EQ(X(menu), 0.0f) << c.name;
        EXPECT_NEAR(elapsed, 0.2, 0.08) << c.name;

        // Closing: the menu reaches (W, 0), then goes back to the pool one frame later.
        menus().HideView(false);
        elapsed = 0;
        while (X(menu) != shell->width && elapsed < 1) {
            runtime.SetFrameSeconds(c.frames[i++ % c.frames.size()]);
            runtime.RunFrames(1);
            elapsed += runtime.frameSeconds();
        }
        EXPECT_EQ(X(menu), shell->width) << c.name;
        EXPECT_NEAR(elapsed, 1.0 / 6, 0.08) << c.name;
        EXPECT_EQ(menus().currentSideMenu(), menu) << c.name;
        ExpectCover(true);
        runtime.RunFrames(1);
        EXPECT_EQ(menus().currentSideMenu(), nullptr) << c.name;
        EXPECT_EQ(menu->transform()->parent(), menus().sideMenuPoolRT()) << c.name;
        // Nothing opened after it: no invisible catcher is left over the screen.
        ExpectCover(false);
    }
}

TEST_F(SideMenuTest, AFastHideMidSlideRemovesMenuCatcherAndDimmerAtOnce) {
    runtime.SetFrameSeconds(1.0 / 60);
    menus().OpenSideMenu(Type::MAIN, false);
    runtime.RunFrames(4);
    SideMenu* menu = Menu(Type::MAIN);
    ASSERT_GT(X(menu), 0.0f);
    menus().HideView(true);
    EXPECT_EQ(menus().currentSideMenu(), nullptr);
    EXPECT_EQ(menu->transform()->parent(), menus().sideMenuPoolRT());
    ExpectCover(false);
    const float parked = X(menu);
    runtime.RunFrames(30);
    EXPECT_EQ(X(menu), parked);  // the slide ended with the hide
    EXPECT_FALSE(menu->sliding());
    ExpectCover(false);
}

TEST_F(SideMenuTest, AFastOpenIsInPlaceAtOnceAndACatcherTapClosesIt) {
    menus().OpenSideMenu(Type::MAIN, true);
    SideMenu* menu = Menu(Type::MAIN);
    EXPECT_EQ(X(menu), 0.0f);
    ExpectCover(true);
    // The catcher lies under the menu, above everything else.
    EXPECT_LT(Menu(Type::CLOSE)->transform()->GetSiblingIndex(), menu->transform()->GetSiblingIndex());
    // Left of the menu's panel only the catcher takes the press.
    driver.Tap({engine::Screen::width() * 0.1f, engine::Screen::height() * 0.5f});
    EXPECT_EQ(menus().currentSideMenu(), nullptr);
    EXPECT_EQ(menu->transform()->parent(), menus().sideMenuPoolRT());
    ExpectCover(false);
    // A press on the panel itself does not close.
    menus().OpenSideMenu(Type::MAIN, true);
    driver.Tap({engine::Screen::width() * 0.6f, engine::Screen::height() * 0.3f});
    EXPECT_EQ(menus().currentSideMenu(), menu);
}

TEST_F(SideMenuTest, MainToLanguageAndBackKeepsCatcherAndDimmerUp) {
    runtime.SetFrameSeconds(1.0 / 60);
    menus().OpenSideMenu(Type::MAIN, true);
    ASSERT_TRUE(driver.Press("/UIRoot/DeployArea/SideMenu/SideMenuMain/Panel/Switch"));
    SideMenu* language = Menu(Type::LANGUAGE);
    int frames = 0;
    while ((menus().currentSideMenu() != language || X(language) != 0.0f || language->sliding()) && frames < 120) {
        runtime.RunFrames(1);
        ++frames;
        ExpectCover(true);
    }
    ASSERT_EQ(menus().currentSideMenu(), language);
    EXPECT_EQ(X(language), 0.0f);
    EXPECT_EQ(Menu(Type::MAIN)->transform()->parent(), menus().sideMenuPoolRT());
    EXPECT_EQ(menus().type, Type::LANGUAGE);
    EXPECT_EQ(ShownText("/UIRoot/DeployArea/SideMenu/SideMenuLanguage/Panel/Title"), "LANGUAGE");

    ASSERT_TRUE(driver.Press("/UIRoot/DeployArea/SideMenu/SideMenuLanguage/Panel/Switch"));
    runtime.RunFrames(40);
    EXPECT_EQ(menus().currentSideMenu(), Menu(Type::MAIN));
    ExpectCover(true);
    // Its Close is the fast hide.
    menus().currentSideMenu()->Close();
    EXPECT_EQ(menus().currentSideMenu(), nullptr);
    ExpectCover(false);
}

TEST_F(SideMenuTest, LosingTheConnectionClosesTheOpenMenu) {
    menus().OnNetworkConnectionTurnedOff();  // nothing open: nothing happens
    menus().OpenSideMenu(Type::ACCOUNT, true);
    menus().OnNetworkConnectionTurnedOn();
    EXPECT_EQ(menus().currentSideMenu(), Menu(Type::ACCOUNT));
    menus().OnNetworkConnectionTurnedOff();
    EXPECT_EQ(menus().currentSideMenu(), nullptr);
    ExpectCover(false);
}

TEST_F(SideMenuTest, ATypeWithoutAMenuShowsNothing) {
    SideMenuDatabase database{{"SideMenuClose", "NoSuchMenu"}};
    SideMenuManager lonely(*shell, database);
    lonely.Deploy();
    lonely.OpenSideMenu(Type::MAIN, false);
    EXPECT_EQ(lonely.currentSideMenu(), nullptr);
    EXPECT_EQ(lonely.GetSideMenu(Type::CLOSE)->transform()->parent(), lonely.sideMenuPoolRT());
    EXPECT_FALSE(Dimmed());
    EXPECT_GE(log.Count("no menu of type 0"), 1u);
    // Without a catcher the menus still open; hiding twice is harmless.
    SideMenuDatabase noCatcher{{"SideMenuMain"}};
    SideMenuManager open(*shell, noCatcher);
    open.Deploy();
    open.OpenSideMenu(Type::MAIN, true);
    EXPECT_NE(open.currentSideMenu(), nullptr);
    open.HideView(true);
    open.HideView(true);
    EXPECT_EQ(open.currentSideMenu(), nullptr);
}

TEST_F(SideMenuTest, EachShowInitsTheMenuWithOneSwitchHandler) {
    auto* menu = dynamic_cast<App::PlaceholderSideMenu*>(Menu(Type::MAIN));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) {
        menus().OpenSideMenu(Type::MAIN, true);
        menus().HideView(true);
    }
    EXPECT_EQ(menu->initCount(), 3);
    EXPECT_EQ(menu->m_switchButton->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace orvel::testing
