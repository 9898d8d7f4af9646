#include "lobby/lobby_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "core/onboarding_step.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "lobby/play_items.h"
#include "lobby/play_modes.h"
#include "platform/engine/game_object.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/scroll_rect.h"
#include "ui/common_popups.h"
#include "ui/pops_manager.h"
#include "ui/testing/ui_root_fixture.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using namespace Quinterra;

// A versus bet in euros, or a practice bet in ZB.
BetDefinition Bet(std::string id, bool practice = false) {
    BetDefinition bet;
    bet.title = {{"en", "Bet " + id}};
    bet.id = std::move(id);
    std::tie(bet.type, bet.currency) = practice ? std::pair("f", "ZB") : std::pair("r", "EUR");
    return bet;
}

// The project's play page shown over a hub that holds two versus bets and a practice bet.
class LobbyDriverTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        hub->GetPlayerData().email = "player@example.com";
        views->OpenView(ViewsManagerType::LAYOUT_PLAY, true, true);
        Fill();
        // Past the cells' slide, which ignores taps.
        runtime.RunFor(1.0);
    }
    void Fill() { hub->PlayFacade()->AddMatches({Bet("v1"), Bet("v2"), Bet("t1", true)}, true); }

    LobbyDriver lobby{runtime};
};

// A rebuild destroys the old items at the end of its frame; until then a lookup by name in the
// scene still reaches them, the driver never does.
TEST_F(LobbyDriverTest, InARebuildsFrameOnlyTheNewSectionsAndCellsAreFound) {
    PlaySection* oldSection = LobbyDriver::Section(PlaySectionType::OneVsOne);
    PlayCellItem* oldCell = LobbyDriver::Cell("v1");
    ASSERT_NE(oldSection, nullptr);
    ASSERT_NE(oldCell, nullptr);
    EXPECT_EQ(oldCell->PlayMode()->Data().id, "v1");
    ASSERT_EQ(LobbyDriver::Cells(PlaySectionType::OneVsOne).size(), 2u);
    EXPECT_EQ(LobbyDriver::Cells(PlaySectionType::OneVsOne)[1]->gameObject()->name(), "v2");
    EXPECT_EQ(LobbyDriver::Cell("nobody"), nullptr);
    EXPECT_EQ(LobbyDriver::Section(PlaySectionType::Events), nullptr);

    engine::Ref<PlayCellItem> doomed(oldCell);
    Fill();
    ASSERT_TRUE(oldCell->gameObject()->markedForDestroy());
    // Whatever the page's sibling order: here the old ones come first.
    oldSection->transform()->SetSiblingIndex(0);
    oldCell->transform()->SetSiblingIndex(0);
    EXPECT_EQ(engine::GameObject::Find(oldCell->transform()->parent()->gameObject()->name() + "/v1"), oldCell->gameObject());
    PlaySection* section = LobbyDriver::Section(PlaySectionType::OneVsOne);
    PlayCellItem* cell = LobbyDriver::Cell("v1");
    ASSERT_NE(section, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(section, oldSection);
    EXPECT_NE(cell, oldCell);
    EXPECT_FALSE(cell->gameObject()->markedForDestroy());
    EXPECT_EQ(LobbyDriver::Cells(PlaySectionType::OneVsOne).size(), 2u);
    runtime.RunFrames(1);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(LobbyDriver::Cell("v1"), cell);
}

TEST_F(LobbyDriverTest, APlayPressReachesTheModeOnlyWhenNothingCoversTheCell) {
    hub->localDataManager->SetTutorialStep(ONBOARDING_DONE, false);
    constexpr const char* kTapped = "MatchMode: no play gate";
    ASSERT_TRUE(lobby.PressPlay("t1"));
    EXPECT_EQ(LogCount(kTapped), 1u);
    EXPECT_FALSE(lobby.PressPlay("nobody"));

    // An alert over the page takes the tap.
    ASSERT_TRUE(pops->OpenPopup(PopupOpener::Type::ALERT, true));
    runtime.RunFrames(1);
    EXPECT_FALSE(lobby.PressPlay("t1"));
    EXPECT_EQ(LogCount(kTapped), 1u);
}

TEST_F(LobbyDriverTest, CollapseRetryAndDragGoThroughTheEventSystem) {
    PlaySection* versus = LobbyDriver::Section(PlaySectionType::OneVsOne);
    ASSERT_NE(versus, nullptr);
    const bool expanded = versus->isExpanded();
    ASSERT_TRUE(lobby.PressCollapse(PlaySectionType::OneVsOne));
    EXPECT_NE(versus->isExpanded(), expanded);
    runtime.RunFor(1.0);
    ASSERT_TRUE(lobby.PressCollapse(PlaySectionType::OneVsOne));
    EXPECT_EQ(versus->isExpanded(), expanded);
    runtime.RunFor(1.0);

    uikit::ScrollRect* scroll = LobbyDriver::Page()->m_scrollRect;
    const float before = scroll->content()->anchoredPosition().y;
    ASSERT_TRUE(lobby.DragPage({0, 300}, 5));
    EXPECT_NE(scroll->content()->anchoredPosition().y, before);

    // No retry button while the page shows its sections; once pressed on the error panel, the
    // play data is asked for again (this hub has no server, so it fails again at once).
    int updates = 0;
    engine::Subscriptions heard;
    heard.Add(hub->PlayFacade()->DataUpdated, [&updates](bool) { ++updates; });
    EXPECT_FALSE(lobby.PressRetry());
    EXPECT_EQ(updates, 0);
    hub->PlayFacade()->DataUpdated.Invoke(false);
    ASSERT_TRUE(LobbyDriver::Page()->messagePanelShown());
    EXPECT_TRUE(lobby.PressRetry());
    EXPECT_EQ(updates, 2);
}

TEST_F(LobbyDriverTest, TheCodeButtonOpensTheInputAndTheTypedCodeIsSent) {
    EXPECT_EQ(LobbyDriver::Input(), nullptr);
    EXPECT_FALSE(lobby.TypeIntoInput("nothing to type into"));
    ASSERT_TRUE(lobby.PressCode());
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::INPUT);
    runtime.RunFrames(1);
    ASSERT_NE(LobbyDriver::Input(), nullptr);
    std::vector<std::string> sent;
    engine::Subscriptions heard;
    heard.Add(UIEvents::OnInputSent, [&sent](const std::string& value) { sent.push_back(value); });
    EXPECT_TRUE(lobby.TypeIntoInput("Xmas 24/B"));
    EXPECT_EQ(sent, std::vector<std::string>{"Xmas 24/B"});
    EXPECT_NE(pops->currentType(), PopupOpener::Type::INPUT);
}

}  // namespace
}  // namespace orvel::testing
