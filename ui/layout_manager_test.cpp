/*
 * Runs the shell's layout, top bar, navigator, background and page scroller against a started hub,
 * and checks two avatar helpers without it. Most shell tests deploy a ShellRoot, raise a UI event,
 * press a bar item by its scene path or push player data through the hub, then read the state back
 * from the widgets. Page indexes tie the parts together: 0 Home, 1 Play, 2 Wallet and 3 League, in
 * the events, the navigator and the bar items. EventRecorder objects count only what is raised
 * after they are built, so where a test creates one decides what it proves.
 */
#include "ui/layout_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "account/avatar_database.h"
#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/ui_events.h"
#include "data/local_data_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/testing/event_recorder.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/texture.h"
#include "ui/side_menu_manager.h"
#include "ui/testing/shell_root.h"
#include "ui/widgets.h"

namespace orvel::testing {
namespace {

// Unpacks the single argument of each recorded raise, so one comparison checks the values, their
// order and their number. An empty result means the event was never raised while the recorder
// lived.
std::vector<int> Values(const EventRecorder<int>& recorder) {
    std::vector<int> values;
    for (const auto& [value] : recorder.raises()) values.push_back(value);
    return values;
}

// The shell is built last, once the hub has started and an event system exists, and it is released
// first, before the hub fixture is torn down. SetUp does not deploy it, so each test can set up
// settings, recorders or analytics beforehand.
class LayoutShellTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        StartHub();
        engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        shell = std::make_unique<ShellRoot>();
    }
    void TearDown() override {
        shell.reset();
        HubTest::TearDown();
    }

    void SetTutorialStep(const char* step) { hub->localDataManager->SetTutorialStep(step, false); }
    // The connector sits on its own object outside the shell, so a test that adds one must clear
    // manager->analytics and destroy the object itself.
    AnalyticsConnector* AddAnalytics() {
        auto* front = engine::GameObject::Create("AnalyticsConnector")->AddComponent<AnalyticsConnector>();
        manager->analytics = front;
        return front;
    }
    LayoutManager& layout() { return *shell->layout; }
    // Path prefix of the navigator's items; appending the page index gives a full path, so "3"
    // presses the League item.
    static constexpr const char* kBar = "/UIRoot/DeployArea/Layout/LayoutNavigator/Bar/Item";

    std::unique_ptr<ShellRoot> shell;
};

TEST_F(LayoutShellTest, DeployPutsTheBackgroundFirstAndLeavesTheShellHiddenOnThePlayPage) {
    // Recording starts before Deploy because the deploy itself raises the event, once, with page
    // 1.
    EventRecorder<int> goLayout(UIEvents::OnGoLayout);
    shell->Deploy();

    LayoutBackground* background = layout().GetLayoutBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->transform()->parent(), shell->root->transform());
    EXPECT_EQ(background->transform()->GetSiblingIndex(), 0);
    ASSERT_NE(layout().GetTopBar(), nullptr);
    ASSERT_NE(layout().GetNavigator(), nullptr);
    EXPECT_EQ(layout().GetTopBar()->transform()->parent()->gameObject()->name(), "Layout");
    EXPECT_EQ(layout().GetTopBar()->gameObject()->name(), "LayoutTopBar");

    // Hidden switches off the top bar and the navigator but keeps the background active. Only the
    // full hide at the end of this test turns the background off as well.
    EXPECT_EQ(layout().LayoutsState(), LayoutManager::LayoutState::Hidden);
    EXPECT_TRUE(background->gameObject()->activeSelf());
    EXPECT_FALSE(layout().GetTopBar()->gameObject()->activeSelf());
    EXPECT_FALSE(layout().GetNavigator()->gameObject()->activeSelf());
    EXPECT_EQ(layout().GetNavigator()->GetItemShown(), LayoutManager::LAYOUT_PLAY);
    EXPECT_EQ(Values(goLayout), std::vector<int>{1});

    layout().ShowAll();
    EXPECT_EQ(layout().LayoutsState(), LayoutManager::LayoutState::Visible);
    EXPECT_TRUE(layout().GetNavigator()->gameObject()->activeSelf());
    // An empty list hides nothing. Naming the top bar hides just that item, and the overall state
    // stays Visible because it does not follow single items.
    layout().HideItems({});
    EXPECT_TRUE(layout().GetTopBar()->gameObject()->activeSelf());
    layout().HideItems({LayoutManager::Type::TOPBAR});
    EXPECT_FALSE(layout().GetTopBar()->gameObject()->activeSelf());
    EXPECT_TRUE(layout().GetNavigator()->gameObject()->activeSelf());
    EXPECT_EQ(layout().LayoutsState(), LayoutManager::LayoutState::Visible);
    UIEvents::OnLayoutHideFull();
    EXPECT_EQ(layout().LayoutsState(), LayoutManager::LayoutState::HidedFull);
    EXPECT_FALSE(background->gameObject()->activeSelf());
}

TEST_F(LayoutShellTest, ShellTextsKeepTheirContrastInEveryState) {
    shell->Deploy();
    layout().ShowAll();
    runtime.RunFrames(1);  // the captions localize as they start
    // Listed in page order, since the array index is also the index into navItem.
    const std::string english[] = {"Home", "Play", "Wallet", "League"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ShownText(layout().GetNavigator()->navItem[i]->gameObject()->GetComponentInChildren<uikit::Text>()), english[i]);
    // Showing a page changes which item is highlighted, so all four captions are measured again
    // for each of the four pages, 16 pairs in all. Each caption must reach a ratio of at least 4.5
    // against its own item's image.
    for (int page = 0; page < 4; ++page) {
        UIEvents::Trigger_LayoutItemShown(page);
        for (const auto& item : layout().GetNavigator()->navItem) {
            const uikit::Text* caption = item->gameObject()->GetComponentInChildren<uikit::Text>();
            ASSERT_NE(caption, nullptr);
            // The name of the caption's object doubles as its localization key, so renaming that
            // object in the template changes the text it shows.
            EXPECT_EQ(ShownText(caption), manager->localizationManager()->GetLocalizedText(caption->gameObject()->name()));
            EXPECT_GE(uikit::ContrastRatio(caption->color(), item->m_itemImage->color()), 4.5f) << ShownText(caption);
        }
    }
    LayoutTopBar* bar = layout().GetTopBar();
    const uikit::Image* band = bar->transform()->Find("Bar")->gameObject()->GetComponent<uikit::Image>();
    EXPECT_GE(uikit::ContrastRatio(bar->userNameText->color(), band->color()), 4.5f);
}

TEST_F(LayoutShellTest, AMissingTemplateIsLoggedAndTheRestDeploys) {
    // Three names are listed but only LayoutNavigator becomes an item. The getters for the parts
    // that were not deployed return null, so callers have to check them.
    LayoutDatabase database{{"NoSuchTemplate", "LayoutNavigator"}, {"Extra"}};
    LayoutManager manager(*shell, database);
    manager.Deploy();
    EXPECT_EQ(database.totalItems(), 3);
    EXPECT_EQ(manager.items().size(), 1u);
    EXPECT_NE(manager.GetNavigator(), nullptr);
    EXPECT_EQ(manager.GetTopBar(), nullptr);
    EXPECT_EQ(manager.GetLayoutBackground(), nullptr);
    EXPECT_GE(LogCount("NoSuchTemplate"), 1u);
}

TEST_F(LayoutShellTest, ActivePageAndBarItemsByIndex) {
    shell->Deploy();
    // Views that are not layout pages, here NONE and CREDITCARD, give 3, the same index as League.
    // An answer of 3 alone therefore does not prove that League is shown.
    const std::pair<ViewsManagerType, int> cases[] = {
        {ViewsManagerType::NONE, 3},          {ViewsManagerType::LAYOUT_GAMES, 0}, {ViewsManagerType::LAYOUT_PLAY, 1},
        {ViewsManagerType::LAYOUT_WALLET, 2}, {ViewsManagerType::LAYOUT_LEAGUE, 3}, {ViewsManagerType::CREDITCARD, 3}};
    for (auto [type, index] : cases) {
        shell->shownType = type;
        EXPECT_EQ(layout().GetActiveLayoutIndex(), index) << static_cast<int>(type);
    }
    // Covers the values just outside 0 to 3 on both sides, plus the smallest int.
    for (int i : {-1, 4, INT_MIN}) EXPECT_EQ(layout().GetNavigationItem(i), nullptr) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layout().GetNavigationItem(i), layout().GetNavigator()->navItem[i].Get());
    // A page without an item leaves INT_MIN as the shown item instead of the previous page. The
    // next valid page, 2, is taken normally.
    UIEvents::Trigger_LayoutItemShown(7);
    EXPECT_EQ(layout().GetNavigator()->GetItemShown(), INT_MIN);
    UIEvents::Trigger_LayoutItemShown(2);
    EXPECT_EQ(layout().GetNavigator()->GetItemShown(), 2);
    EXPECT_EQ(layout().LayoutParent(), shell->root->transform());
}

TEST_F(LayoutShellTest, BarClicksChangeThePageAndSendTheLayoutEventsOnlyOnceTheOnboardingIsDone) {
    AnalyticsConnector* analytics = AddAnalytics();
    shell->Deploy();
    layout().ShowAll();
    // Created after Deploy, so the raise for the play page made during the deploy is not in the
    // list. Play, item 1, is the highlighted item at this point.
    EventRecorder<int> goLayout(UIEvents::OnGoLayout);

    // The highlighted item sends nothing.
    SetTutorialStep(ONBOARDING_DONE);
    ASSERT_TRUE(driver.Press(std::string(kBar) + "1"));
    EXPECT_TRUE(Values(goLayout).empty());
    EXPECT_TRUE(analytics->sentEvents().empty());

    // Before the onboarding is done the page changes, silently.
    SetTutorialStep("FIRST_GAME");
    ASSERT_TRUE(driver.Press(std::string(kBar) + "3"));
    EXPECT_EQ(Values(goLayout), std::vector<int>{3});
    EXPECT_EQ(layout().GetNavigator()->GetItemShown(), 3);
    EXPECT_TRUE(analytics->sentEvents().empty());

    // The bar is on League now, so pressing 2 and then 3 makes two real page changes.
    SetTutorialStep(ONBOARDING_DONE);
    ASSERT_TRUE(driver.Press(std::string(kBar) + "2"));
    ASSERT_TRUE(driver.Press(std::string(kBar) + "3"));
    EXPECT_EQ(Values(goLayout), (std::vector<int>{3, 2, 3}));
    // Wallet sends one "Layout" event. League sends "Layout" and then its own visit event, which
    // makes three names in total but only two events with properties.
    EXPECT_EQ(analytics->sentEvents(), (std::vector<std::string>{"Layout", "Layout", "2_League_EUR_Visit"}));
    ASSERT_EQ(analytics->sentPropertiesEvents().size(), 2u);
    EXPECT_EQ(analytics->sentPropertiesEvents()[0].properties, (AnalyticsProperties{{"screen", std::string("Wallet")}}));
    EXPECT_EQ(analytics->sentPropertiesEvents()[1].properties, (AnalyticsProperties{{"screen", std::string("League")}}));
    EXPECT_EQ(LogCount("CUSTOM PROPERTY EVENT TRIGGERED: Layout"), 2u);

    // Without a front nothing is sent and nothing fails.
    manager->analytics = nullptr;
    // The press still has to succeed. The old connector object is alive, so its count staying at 3
    // shows that nothing reached it.
    ASSERT_TRUE(driver.Press(std::string(kBar) + "0"));
    EXPECT_EQ(analytics->sentEvents().size(), 3u);
    engine::Object::DestroyImmediate(analytics->gameObject());
}

TEST_F(LayoutShellTest, TopBarShowsThePlayerAsPlainTextAndAsksTheAvatarByItsEncodedAddress) {
    shell->Deploy();
    layout().ShowAll();
    LayoutTopBar* bar = layout().GetTopBar();

    PlayerData player;
    player.playerId = "p-1";
    // The nickname comes from the player, so its markup must appear letter by letter and not style
    // the label.
    player.nickname = "<b>Bob</b><color=red>!";
    // Holds a space and a slash on purpose: they become %20 and %2F, so the slash cannot split the
    // file name into two path segments.
    player.avatarUrl = "me and/you.png";
    player.repoAvatar.small = "https://cdn.example/avatars/small";
    player.country = "ES";
    hub->SetPlayerData(player, true);

    EXPECT_EQ(ShownText(bar->userNameText.Get()), "<b>Bob</b><color=red>!");
    EXPECT_EQ(bar->requestedAvatar(), "https://cdn.example/avatars/small/me%20and%2Fyou.png");
    // No picture is cached for this address yet, so the first avatar of the database fills the
    // place.
    EXPECT_EQ(bar->avatarImage->sprite(), shell->avatars.GetAvatar(0));
    EXPECT_EQ(bar->countryFlag->sprite(), manager->localizationManager()->GetCountryFlag("ES"));

    // A picture the image cache holds goes in at once, fading in.
    hub->AddImageToCache(bar->requestedAvatar(), std::make_shared<uikit::Texture2D>(3, 3));
    hub->SetPlayerData(player, true);
    ASSERT_NE(hub->GetImageFromCache(bar->requestedAvatar()), nullptr);
    EXPECT_EQ(bar->avatarImage->sprite(), hub->GetImageFromCache(bar->requestedAvatar()));

    player.avatarUrl.clear();
    // Clearing the sprite first proves that the default avatar is assigned again and not merely
    // left over.
    bar->avatarImage->SetSprite(nullptr);
    hub->SetPlayerData(player, true);
    EXPECT_EQ(bar->requestedAvatar(), "");
    EXPECT_EQ(bar->avatarImage->sprite(), shell->avatars.GetAvatar(0));

    // The profile button opens the own profile; the menu button slides the main menu in.
    ASSERT_TRUE(driver.Press("/UIRoot/DeployArea/Layout/LayoutTopBar/Bar/Avatar"));
    ASSERT_EQ(shell->opened.size(), 1u);
    EXPECT_EQ(shell->opened[0].type, ViewsManagerType::MY_PROFILE);
    ASSERT_EQ(shell->opened[0].args.size(), 1u);
    // The player id must travel as a std::string: any_cast matches the exact type and throws on a
    // const char*.
    EXPECT_EQ(std::any_cast<std::string>(shell->opened[0].args[0]), "p-1");
    ASSERT_TRUE(driver.Press("/UIRoot/DeployArea/Layout/LayoutTopBar/Bar/SideMenuButton"));
    ASSERT_NE(shell->sideMenus->currentSideMenu(), nullptr);
    EXPECT_EQ(shell->sideMenus->currentSideMenu()->type, SideMenuManager::Type::MAIN);

    EventRecorder<int> shown(UIEvents::OnLayoutItemShown);
    // The bar does not call the navigator itself as far as the test can tell: the event carries
    // page 2, and the navigator ends up on the same page.
    bar->GoWallet();
    EXPECT_EQ(Values(shown), std::vector<int>{2});
    EXPECT_EQ(layout().GetNavigator()->GetItemShown(), 2);
}

TEST_F(LayoutShellTest, TheGlobalUnsubscribeKeepsTheManagersForTheNextInit) {
    shell->Deploy();
    LayoutTopBar* bar = layout().GetTopBar();
    // After this the bar no longer hears player updates, so the nickname set next must not show up
    // in it.
    EventsManager::Trigger_Unsuscribe();
    PlayerData player;
    player.nickname = "After";
    hub->SetPlayerData(player, true);
    EXPECT_NE(ShownText(bar->userNameText.Get()), "After");
    // The layout manager let its items go; the bar itself binds again on its next Init.
    EXPECT_EQ(layout().GetTopBar(), nullptr);
    // The pointer taken before the unsubscribe is still valid because only the references were
    // dropped, not the object. Init subscribes the bar again, and the next player update reaches
    // it.
    bar->Init();
    hub->SetPlayerData(player, true);
    // ShowAll was not called in this test, so the bar is still inactive from the deploy and is
    // switched on before its text is read.
    bar->gameObject()->SetActive(true);
    EXPECT_EQ(ShownText(bar->userNameText.Get()), "After");
    bar->OpenSideMenu();
    EXPECT_NE(shell->sideMenus->currentSideMenu(), nullptr);
}

// The banner fills the strip between the safe area's top and the screen's top edge. With a 96
// pixel inset on 1920 its lower anchor is 1824 / 1920 = 0.95, and without an inset both anchors
// are 1, which gives a strip of no height that is still active.
TEST_F(LayoutShellTest, TopBannerStartsAtTheSafeAreasTop) {
    struct Case {
        const char* name;
        float topInset;
        float anchor;
    };
    engine::Screen::SetResolution(1080, 1920);
    for (const Case& c : {Case{"no notch", 0, 1.0f}, Case{"notch", 96, (1920 - 96) / 1920.0f}}) {
        engine::Screen::SetSafeAreaInsets(0, c.topInset, 0, 0);
        // The safe area is created after the insets are set and before the shell, so each case is
        // laid out with its own values.
        engine::GameObject* scene = engine::GameObject::Create("orVelUI");
        scene->AddComponent<SafeArea>();
        ShellRoot root;
        root.Deploy();
        LayoutBackground* background = root.layout->GetLayoutBackground();
        background->OnSafeAreaShowTop();
        EXPECT_FLOAT_EQ(background->topBanner->anchorMin().y, c.anchor) << c.name;
        EXPECT_FLOAT_EQ(background->topBanner->anchorMax().y, 1.0f) << c.name;
        EXPECT_TRUE(background->topBanner->gameObject()->activeSelf()) << c.name;
        EXPECT_EQ(background->topImage->color(), background->defaultColor) << c.name;
        background->OnSafeAreaHideTop();
        EXPECT_FALSE(background->topBanner->gameObject()->activeSelf()) << c.name;
        background->OnSafeAreaShowAll();
        EXPECT_TRUE(background->bottomBanner->gameObject()->activeSelf()) << c.name;
        EXPECT_FLOAT_EQ(background->bottomBanner->anchorMax().y, SafeArea::GetBottomAnchor()) << c.name;
        // Both trees are destroyed before the next case, so it cannot find the safe area or the
        // shell of the previous one.
        engine::Object::DestroyImmediate(scene);
        engine::Object::DestroyImmediate(root.root);
    }
}

TEST_F(LayoutShellTest, BackgroundShowsTheSettingsPictureAndTheSideMenuDimmer) {
    auto picture = TestSprite(2);
    // Set before Deploy, because the background is expected to have the picture as soon as it is
    // deployed.
    manager->Settings().GetValue().LayoutBackground = picture;
    shell->Deploy();
    LayoutBackground* background = layout().GetLayoutBackground();
    EXPECT_EQ(background->Background()->sprite(), picture);
    // Emptying the sprite makes the reset observable: the picture can only come back by being read
    // from the settings again.
    background->Background()->SetSprite(nullptr);
    background->ResetBackgroundSprite();
    EXPECT_EQ(background->Background()->sprite(), picture);
    EXPECT_FALSE(background->transparencySideMenu->activeSelf());
    background->SetTransparencySideMenu(true);
    EXPECT_TRUE(background->transparencySideMenu->activeSelf());
}

TEST_F(LayoutShellTest, ScrollerGuardsItsPagesAndPoints) {
    engine::GameObject* object = uikit::CreateUIObject("Scroller", shell->deployArea);
    // The object stays inactive while its parts are added, so itemType is already set when the
    // scroller is first activated.
    object->SetActive(false);
    object->AddComponent<uikit::ScrollRect>();
    auto* scroller = object->AddComponent<LayoutScrollController>();
    scroller->itemType = LayoutManager::Type::SCROLLER;
    object->SetActive(true);

    // With no pages there are no points and the step is 0; jumping to page 0 is then logged
    // instead of indexing an empty list.
    scroller->SetPointsAndStepSize();
    EXPECT_TRUE(scroller->points.empty());
    EXPECT_EQ(scroller->stepSize, 0.0f);
    scroller->JumpTo(0);
    EXPECT_GE(LogCount("no page 0"), 1u);

    scroller->layOutItems.emplace_back(uikit::Stretch("Page0", object->transform()));
    // A single page is the other special case: spreading points over the count minus one would
    // divide by zero, so the result is one point at 0 and a step of 0.
    scroller->SetPointsAndStepSize();
    EXPECT_EQ(scroller->points, std::vector<float>{0.0f});
    EXPECT_EQ(scroller->stepSize, 0.0f);

    for (int i = 1; i < 3; ++i)
        scroller->layOutItems.emplace_back(uikit::Stretch("Page" + std::to_string(i), object->transform()));
    // Init disables the scroll rect and leaves the first page active, so pages change through
    // calls and not by dragging.
    scroller->Init();
    EXPECT_FALSE(scroller->scroll()->enabled());
    EXPECT_TRUE(scroller->layOutItems[0]->gameObject()->activeSelf());
    EXPECT_FALSE(scroller->layOutItems[2]->gameObject()->activeSelf());
    // Three pages spread evenly from 0 to 1, page i at i / 2.
    scroller->SetPointsAndStepSize();
    EXPECT_EQ(scroller->points, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    // The indexes just outside 0 to 2 must leave the current page showing.
    for (int bad : {-1, 3}) scroller->JumpTo(bad);
    EXPECT_TRUE(scroller->layOutItems[0]->gameObject()->activeSelf());
    scroller->Go(1);
    EXPECT_FALSE(scroller->layOutItems[0]->gameObject()->activeSelf());
    EXPECT_TRUE(scroller->layOutItems[1]->gameObject()->activeSelf());

    // The position is cut into four equal parts whatever the number of pages: 0.24 is still in
    // part 0 and 0.25 starts part 1. The end, 1.0, would fall into a fifth part and is held at 3.
    const std::pair<float, int> quarters[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1.0f, 3}};
    for (auto [value, index] : quarters) EXPECT_EQ(LayoutScrollController::NormalizedToIndex(value), index) << value;
}

TEST(AvatarAddress, EncodesTheFileAsOneSegment) {
    // Separators in the file name are escaped, so "../../admin" stays one segment below the
    // repository. Dots are normally kept, but a name that is exactly ".." has them escaped too,
    // since URL resolution would read it as the parent folder. If either part is empty, the whole
    // address is empty.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://cdn/a", "x.png", "https://cdn/a/x.png"},
        {"https://cdn/a", "../../admin?x=1#y", "https://cdn/a/..%2F..%2Fadmin%3Fx%3D1%23y"},
        {"https://cdn/a", "..", "https://cdn/a/%2E%2E"},
        {"https://cdn/a", "", ""},
        {"", "x.png", ""},
    };
    for (auto [repo, file, address] : cases) EXPECT_EQ(AvatarAddress(repo, file), address) << file;
}

TEST(AvatarDatabase, PastTheEndGivesTheFirstAndEmptyGivesNone) {
    AvatarDatabase database;
    EXPECT_EQ(database.GetAvatar(0), nullptr);
    EXPECT_EQ(database.Lenght(), 0);
    // With two avatars the valid indexes are 0 and 1. Both 2 and -1 fall back to the first one, so
    // null comes back only while the list is empty.
    database.avatars = {TestSprite(), TestSprite()};
    EXPECT_EQ(database.Lenght(), 2);
    EXPECT_EQ(database.GetAvatar(1), database.avatars[1]);
    EXPECT_EQ(database.GetAvatar(2), database.avatars[0]);
    EXPECT_EQ(database.GetAvatar(-1), database.avatars[0]);
}

}  // namespace
}  // namespace orvel::testing
