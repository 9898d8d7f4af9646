/*
 * Presses the starter pack's button for each milestone and checks where the player ends up. One
 * fixture swaps in a play page that records its calls and puts an alert below the starter pack, so
 * the steps taken and the number of back steps can be read off. The other builds the real page
 * with enough content to scroll and measures positions. In both, Open stores the milestone before
 * opening the popup, because the popup reads it in Init, and frames have to run before the end of
 * the Rising Star routine can be checked.
 */
#include "lobby/starter_pack_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "platform/engine/application.h"
#include "platform/engine/system_info.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/text.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using PType = PopupOpener::Type;
using VType = ViewsManagerType;
constexpr const char* kGift = "UIRoot/DeployArea/Popups/StarterPackPopUp/Panel/ConfirmButton";

class StarterPackTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        // The template is replaced before the base SetUp runs; the cast below needs the recording
        // page to be the one built.
        app.OverrideTemplate(std::string(RecordingLayoutPlayTemplate.name), RecordingLayoutPlayTemplate.build);
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        play = dynamic_cast<RecordingLayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
        ASSERT_NE(play, nullptr);
        auto section = std::make_unique<PlaceholderPlaySection>(PlaySectionType::OneVsOne);
        section->cells.push_back(std::make_shared<PlayBaseModeData>());
        // Taken before the move: the page then owns the section, and versus is valid only while it
        // stays in the page's list.
        versus = section.get();
        play->sections.push_back(std::move(section));
        play->footer = std::make_unique<PlaceholderPlayFooter>();
        pages.Add(UIEvents::OnGoLayout, [this](int page) { goTo.push_back(page); });
        pages.Add(UIEvents::OnLayoutItemShown, [this](int page) { shown.push_back(page); });
    }

    // The starter pack over an alert, as a result view leaves it.
    StarterPackPopUp* Open(const std::string& milestone) {
        hub->localDataManager->SetStarterPackMilestone(milestone, false);
        EXPECT_TRUE(pops->OpenPopup(PType::ALERT, true));
        pops->Populate({std::string("Result"), std::string("Below")});
        // Counted after the alert and before the starter pack, so only the latter's vibration
        // makes the difference.
        vibrations = engine::Handheld::vibrateCount();
        EXPECT_TRUE(pops->OpenPopup(PType::STARTER_PACK, true));
        return dynamic_cast<StarterPackPopUp*>(pops->current());
    }
    int PartShown(StarterPackPopUp* popup) {
        int shownPart = -1;
        for (std::size_t i = 0; i < popup->parts.size(); ++i)
            if (popup->parts[i]->activeSelf()) shownPart = static_cast<int>(i);
        return shownPart;
    }
    bool Dimmed() { return pops->BackGroundFade()->activeSelf(); }

    RecordingLayoutPlay* play = nullptr;
    PlaceholderPlaySection* versus = nullptr;
    std::vector<int> goTo, shown;
    engine::Subscriptions pages;
    int vibrations = 0;
};

TEST_F(StarterPackTest, EachMilestoneShowsItsPartAndTexts) {
    struct Case {
        const char* milestone;
        int part;
        std::string header, button, firstLabel;
    };
    // The lower-case "rookie" and the empty name match no row: no part and blank texts, but still
    // dimmed and with one vibration.
    const std::vector<Case> cases = {
        {"Amateur", 0, "AMATEUR", "KEEP PLAYING", "YOU HAVE RECEIVED"},
        {"Rookie", 1, "ROOKIE", "ENTER THE CODE", "ENTER THIS CODE"},
        {"Rising Star", 2, "RISING STAR", "PLAY VERSUS", "YOU HAVE RECEIVED"},
        {"Pro", 3, "PRO", "GO TO THE WALLET", "SPECIAL PROMOTION"},
        {"rookie", -1, "", "", ""},
        {"", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milestone);
        // Removes what the previous case left open, so each one starts with just its own alert and
        // starter pack.
        pops->ForceClose();
        StarterPackPopUp* popup = Open(c.milestone);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PartShown(popup), c.part);
        EXPECT_EQ(popup->headerTitleText->text(), c.header);
        EXPECT_EQ(popup->textButton->text(), c.button);
        EXPECT_EQ(engine::Handheld::vibrateCount(), vibrations + 1);
        EXPECT_TRUE(Dimmed());
        if (c.part == 1) {
            EXPECT_EQ(popup->rookieIntroduce->text(), c.firstLabel);
        }
        // The fifth label of the longest row shows that the row is filled to its end.
        if (c.part == 3) {
            EXPECT_EQ(popup->proWin->text(), "GET A BONUS");
        }
    }
}

TEST_F(StarterPackTest, UnknownMilestonesChangeNothing) {
    for (const char* milestone : {"rookie", "", "NONE"}) {
        SCOPED_TRACE(milestone);
        pops->ForceClose();
        Open(milestone);
        // The handler must return before the undimming: the popup stays current, the background
        // dark, and no page is asked for.
        ASSERT_TRUE(driver.Press(kGift));
        EXPECT_EQ(pops->currentType(), PType::STARTER_PACK);
        EXPECT_TRUE(Dimmed());
        EXPECT_TRUE(goTo.empty());
    }
}

TEST_F(StarterPackTest, AmateurCloses) {
    Open("Amateur");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(pops->currentType(), PType::ALERT);
    EXPECT_TRUE(goTo.empty());
}

TEST_F(StarterPackTest, RookieGoesToThePlayPageScrollsClosesThenOpensTheCodeEntry) {
    views->OpenView(VType::LOGIN, true, true);
    Open("Rookie");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(goTo.back(), 1);
    EXPECT_EQ(shown, std::vector<int>{1});
    EXPECT_EQ(play->calls, std::vector<std::string>{"scroll to bottom"});
    // The alert is on top since the placeholder footer counts the request and opens no popup; the
    // real footer is tested further down.
    EXPECT_EQ(pops->currentType(), PType::ALERT);
    EXPECT_EQ(play->footer->codeInputsOpened, 1);
}

TEST_F(StarterPackTest, RisingStarExpandsAnimatesThenStepsBack) {
    Open("Rising Star");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(goTo.back(), 1);
    EXPECT_EQ(play->calls, std::vector<std::string>{"expand"});
    ASSERT_EQ(versus->animatedTo.size(), 1u);
    EXPECT_EQ(versus->animatedTo[0], versus->cells[0].get());
    // The routine waits for the animation, so frames must pass before it can take its back step.
    runtime.RunFrames(3);
    EXPECT_EQ(versus->animationsEnded, 1);
    // The close re-showed the alert; the routine's back step closed it.
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(StarterPackTest, RisingStarWithoutPaymentsOrWithoutTheSectionOnlyExpands) {
    // Set before the press, as the routine reads the build type when it runs. Without payments it
    // does not ask for the section, yet still takes its back step.
    manager->Settings().GetValue().BuildType = BUILD_TYPE::NoPayments;
    Open("Rising Star");
    ASSERT_TRUE(driver.Press(kGift));
    runtime.RunFrames(3);
    EXPECT_EQ(play->calls, std::vector<std::string>{"expand"});
    EXPECT_TRUE(versus->animatedTo.empty());
    EXPECT_EQ(pops->current(), nullptr);

    // Back to a build with payments, so that the routine gets as far as looking for the section
    // and finds none.
    manager->Settings().GetValue().BuildType = BUILD_TYPE::Full;
    // Destroys the section, so versus must not be used from here on.
    play->sections.clear();
    Open("Rising Star");
    ASSERT_TRUE(driver.Press(kGift));
    runtime.RunFrames(3);
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(StarterPackTest, ProShowsTheWallet) {
    Open("Pro");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(goTo.back(), 2);
    EXPECT_EQ(shown, std::vector<int>{2});
    EXPECT_EQ(pops->currentType(), PType::ALERT);
}

TEST_F(StarterPackTest, Picture) {
    Open("Pro");
    runtime.RunFrames(1);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "starter_pack.png"));
    // The longest labels, in Spanish.
    hub->GetPlayerData().language = "es";
    // The texts are set in Init and Localize is empty, so the popup has to be opened anew to show
    // the other language.
    pops->ForceClose();
    StarterPackPopUp* popup = Open("Rookie");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rookieCode->text(), "EN LA CASILLA DE CÓDIGO DE TORNEO");
    popup->StartParticles();
    EXPECT_TRUE(popup->particles->isPlaying());
    EXPECT_EQ(popup->particles->time(), 0);
    popup->StopParticles();
    EXPECT_TRUE(popup->particles->isStopped());
    runtime.RunFrames(1);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "starter_pack_es.png"));
}

// The popup's routes on the play page itself, built from the project's setup and templates.
class StarterPackOnThePageTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        hub->GetPlayerData().email = "player@example.com";
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        page = dynamic_cast<LayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
        ASSERT_NE(page, nullptr);
        std::vector<TournamentModeData> cups;
        for (int i = 0; i < 6; ++i) {
            TournamentModeData cup;
            cup.id = "cup" + std::to_string(i);
            cup.type = "tournament";
            cup.pot.type = "R";
            cup.title = {{"en", "Cup"}};
            cups.push_back(cup);
        }
        hub->PlayFacade()->AddTournaments(cups, true);
        std::vector<BetDefinition> bets;
        for (const char* id : {"v1", "v2", "v3", "t1", "t2"}) {
            BetDefinition bet;
            bet.id = id;
            // The first letter of the id picks the kind: "v1" becomes type "r" in EUR, "t1" type
            // "f" in ZB.
            bet.type = id[0] == 'v' ? "r" : "f";
            bet.currency = id[0] == 'v' ? "EUR" : "ZB";
            bet.amount = 1;
            bet.title = {{"en", "Bet"}};
            bets.push_back(bet);
        }
        hub->PlayFacade()->AddMatches(bets, true);
        // At 60 frames a second, half a second is 30 frames for the page to settle before it is
        // measured.
        runtime.SetFrameSeconds(1.0 / 60);
        runtime.RunFor(0.5);
        versus = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
        ASSERT_NE(versus, nullptr);
        scroll = page->m_scrollRect;
        // The tests need room to scroll; FocusOf also divides by this difference in height, which
        // must not be zero.
        ASSERT_GT(scroll->content()->rect().height, scroll->viewport()->rect().height + 500);
    }
    StarterPackPopUp* Open(const std::string& milestone) {
        hub->localDataManager->SetStarterPackMilestone(milestone, false);
        // No alert is opened below here, so the routine's back step finds no popup left.
        EXPECT_TRUE(pops->OpenPopup(PType::STARTER_PACK, true));
        return dynamic_cast<StarterPackPopUp*>(pops->current());
    }
    // The position that brings the section's upper edge to the top of the view.
    float FocusOf(PlaySection* section) const {
        const float H = scroll->content()->rect().height;
        const float V = scroll->viewport()->rect().height;
        auto* rect = section->rectTransform();
        // Distance from the content's top to the section's upper edge, with y negative downwards
        // and the position at the section's centre.
        const float t = -(rect->anchoredPosition().y + rect->rect().height / 2);
        // 1 is the top and 0 the bottom. With H 2000, V 800 and t 400 this gives 800 / 1200, about
        // 0.67.
        return (H - V - t) / (H - V);
    }

    LayoutPlay* page = nullptr;
    PlaySection* versus = nullptr;
    uikit::ScrollRect* scroll = nullptr;
};

TEST_F(StarterPackOnThePageTest, RookieScrollsThePageToTheFooterAndOpensTheCodeEntry) {
    scroll->SetVerticalNormalizedPosition(1);
    Open("Rookie");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(views->current(), page);
    EXPECT_EQ(pops->currentType(), PType::INPUT);
    runtime.RunFrames(5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
    // The footer stands inside the view.
    auto* footer = dynamic_cast<LayoutPlayFooter*>(page->GetFooter());
    ASSERT_NE(footer, nullptr);
    // The footer's upper edge measured from the view's top: 0 is the top itself, and minus the
    // view's height its bottom.
    const float top = scroll->content()->anchoredPosition().y + footer->rectTransform()->anchoredPosition().y +
                      footer->rectTransform()->rect().height / 2;
    EXPECT_LE(top, 0);
    EXPECT_GE(top, -scroll->viewport()->rect().height);
}

TEST_F(StarterPackOnThePageTest, RisingStarExpandsTheSectionsAndMovesToTheVersusSection) {
    // Collapsed first, and the hidden cells remembered, so there is something for the route to
    // show again.
    page->SetCollapsedSections(true);
    std::vector<PlayItemBase*> hidden;
    for (PlayItemBase* item : page->playItems())
        if (auto* section = dynamic_cast<PlaySection*>(item))
            for (PlayItemBase* cell : section->items())
                if (!cell->IsVisible()) hidden.push_back(cell);
    ASSERT_FALSE(hidden.empty());
    scroll->SetVerticalNormalizedPosition(0);
    Open("Rising Star");
    ASSERT_TRUE(driver.Press(kGift));
    EXPECT_EQ(views->current(), page);
    EXPECT_TRUE(versus->isExpanded());
    // The cells shown again slide out from under their sections.
    for (PlayItemBase* cell : hidden) {
        EXPECT_TRUE(cell->IsVisible());
        EXPECT_TRUE(cell->IsAnimating() || cell->IsInFinalPos());
    }
    EXPECT_TRUE(std::any_of(hidden.begin(), hidden.end(), [](PlayItemBase* c) { return c->IsAnimating(); }));
    const float target = FocusOf(versus);
    // A target clear of both ends rules out a pass by merely landing at the top or bottom.
    ASSERT_GT(target, 0.05f);
    ASSERT_LT(target, 0.95f);
    // Still on the way two frames after the press.
    EXPECT_GT(std::abs(scroll->verticalNormalizedPosition() - target), 0.02f);
    // Thirty frames at the fixture's rate, within which both the scroll and the sliding cells have
    // to finish.
    runtime.RunFor(0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), target, 1e-4);
    for (PlayItemBase* cell : hidden) EXPECT_TRUE(cell->IsInFinalPos());
    EXPECT_EQ(pops->current(), nullptr);
}

}  // namespace
}  // namespace orvel::testing
