/*
 * Drives the play page with its sections, cells, banner and footer through a running hub: a test
 * hands bets or tournaments to the play facade, the page rebuilds on DataUpdated, and the test
 * reads the items that result. The base fixture swaps four templates for ones of fixed height, so
 * positions can be worked out by hand; one derived fixture also records loading requests, and the
 * picture fixture keeps the project's own setup and templates. Animations move only while a test
 * runs frames, so the frame length and the running time decide how far they get. A rebuild makes
 * new sections, so tests fetch sections and cells after the update they rely on.
 */
#include "lobby/layout_play.h"
#include "platform/engine/debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/placeholders.h"
#include "app/shell_templates.h"
#include "app/testing/hub_fixture.h"
#include "core/onboarding_step.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_modes_factory.h"
#include "core/ui_events.h"
#include "data/play_facade.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/views_manager.h"
#include "platform/uikit/selectable.h"
#include "lobby/layout_play_footer.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "lobby/play_modes.h"
#include "platform/base/date_time.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/time.h"
#include "platform/uikit/mathf.h"
#include "platform/uikit/ui_driver.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/text.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"
#include "platform/engine/application.h"

namespace orvel::testing {
namespace {

using namespace Quinterra;
using VType = ViewsManagerType;

// In these tests type "r" with EUR lands in the OneVsOne section and type "f" with ZB in Training.
// A banner text gives the section a banner strip besides the bet's own cell; without one
// bannerInfo stays as it was constructed.
BetDefinition Bet(std::string id, std::string type, std::string currency, std::string banner = {}) {
    BetDefinition bet;
    bet.id = std::move(id);
    bet.type = std::move(type);
    bet.currency = std::move(currency);
    bet.amount = 1;
    bet.title = {{"en", "Bet " + bet.id}};
    if (!banner.empty()) {
        bet.bannerInfo.title = std::vector<Localization>{{"en", banner}};
        bet.bannerInfo.color = "#3366CC";
    }
    return bet;
}

// Items of fixed heights: cells 50, banners 30, footer 60, sections 100.
void Sized(engine::GameObject& root, float height) {
    // Called after the real BuildTemplate, which adds the RectTransform this needs and would
    // otherwise put its own size over the fixed one.
    root.GetComponent<uikit::RectTransform>()->SetSizeDelta({1000, height});
}

// Opens the page on a setup of two sections and a footer. The page stores only a pointer to that
// setup, so a test edits the member and the next rebuild follows the change.
class LayoutPlayTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        // The overrides are in place before the hub starts, so items built on the way up already
        // have the fixed heights.
        app.OverrideTemplate("PlayCellItem", [](engine::GameObject& root) {
            PlayCellItem::BuildTemplate(root);
            Sized(root, 50);
        });
        app.OverrideTemplate("BannerCellItem", [](engine::GameObject& root) {
            BannerCellItem::BuildTemplate(root);
            Sized(root, 30);
        });
        app.OverrideTemplate("LayoutPlayFooter", [](engine::GameObject& root) {
            LayoutPlayFooter::BuildTemplate(root);
            Sized(root, 60);
        });
        app.OverrideTemplate("PlaySection", [](engine::GameObject& root) {
            PlaySection::BuildTemplate(root);
            Sized(root, 100);
        });
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        page = dynamic_cast<LayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
        ASSERT_NE(page, nullptr);
        setup.Footer = "LayoutPlayFooter";
        setup.GapBetweenSections = 20;
        // The empty lists mean that a collapsed section keeps none of its play cells, unless a
        // test fills them.
        setup.playSectionSetup = {{PlaySectionType::OneVsOne, "#SECTION_VERSUS_TITLE", "#SECTION_VERSUS_SUBTITLE", {}},
                                  {PlaySectionType::Training, "#SECTION_TRAINING_TITLE", "#SECTION_TRAINING_SUBTITLE", {}}};
        page->ChangePlaySetup(&setup);
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        runtime.RunFrames(1);
    }

    PlayFacade& facade() { return *hub->PlayFacade(); }
    uikit::RectTransform* content() { return page->m_scrollRect->content(); }
    // Heights run downwards from the content's top edge and name an item's middle: a section 100
    // high at the very top stands at -50.
    static float Y(PlayItemBase* item) { return item->rectTransform()->anchoredPosition().y; }
    // One flag for each item in display order, a banner first when the section has one.
    std::vector<bool> Visible(PlaySection* section) {
        std::vector<bool> shown;
        for (PlayItemBase* item : section->items()) shown.push_back(item->IsVisible());
        return shown;
    }

    PlaySetup setup;
    LayoutPlay* page = nullptr;
};

TEST_F(LayoutPlayTest, SectionsFollowTheSetupAndTheFooterStaysLastOverRebuilds) {
    // Events is put first in the setup but the data has none, so it must leave no section and no
    // hole in the order.
    setup.playSectionSetup.insert(setup.playSectionSetup.begin(), {PlaySectionType::Events, "#SECTION_EVENTS_TITLE", "", {}});
    for (int round = 0; round < 3; ++round) {
        facade().AddMatches({Bet("t1", "f", "ZB"), Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR")}, true);
        const auto& items = page->playItems();
        // Two sections and the footer. A rebuild that forgot to remove the old sections would show
        // more than three from the second round on.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0]->gameObject()->name(), "OneVsOne");
        EXPECT_EQ(items[1]->gameObject()->name(), "Training");
        EXPECT_NE(dynamic_cast<LayoutPlayFooter*>(items[2]), nullptr);
        auto* versus = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
        ASSERT_NE(versus, nullptr);
        ASSERT_EQ(versus->items().size(), 2u);
        // t1 went to Training although it was handed over first, so v1 leads here.
        EXPECT_EQ(versus->GetPlayCellBy(0)->gameObject()->name(), "v1");
        EXPECT_EQ(page->GetPlaySectionOf(PlaySectionType::Events), nullptr);
        runtime.RunFrames(1);
    }
}

// A page without its setup, section template or section map says so once, however often it
// rebuilds.
TEST_F(LayoutPlayTest, WhatThePageLacksIsLoggedOnce) {
    engine::LogCapture log;
    // With no setup there is nothing to build from. The page remembers what it has reported, so
    // three refreshes give one line and not three.
    page->ChangePlaySetup(nullptr);
    for (int round = 0; round < 3; ++round) page->Refresh();
    EXPECT_EQ(log.Count("LayoutPlay: no play setup"), 1u);

    // A copy with an unknown section template: the sections cannot be made, yet the footer, which
    // has its own template, must still be there.
    PlaySetup missing = setup;
    missing.playSectionTemplate = "NoSuchSection";
    page->ChangePlaySetup(&missing);
    for (int round = 0; round < 3; ++round) facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    EXPECT_EQ(log.Count("LayoutPlay: no template NoSuchSection"), 1u);
    EXPECT_EQ(page->GetPlaySectionOf(PlaySectionType::OneVsOne), nullptr);
    EXPECT_NE(page->GetFooter(), nullptr);
}

TEST_F(LayoutPlayTest, LaysTheItemsOutFromTheTop) {
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("t1", "f", "ZB")}, true);
    PlaySection* second = page->GetPlaySectionOf(PlaySectionType::Training);
    ASSERT_NE(second, nullptr);
    // Unequal sections show that each one's own height is used. The size is changed behind the
    // page's back, so AdaptContent has to be called for the items to move.
    second->rectTransform()->SetSizeDelta({1000, 80});
    page->AdaptContent();
    const auto& items = page->playItems();
    // The first section fills 0 to 100, and its cell takes 51 more, to 151. After the gap of 20
    // the second starts at 171 and, 80 high, has its middle at 211. With its cell it ends at 302,
    // another 40 comes before the footer, and the footer fills 342 to 402, which is the content's
    // height.
    EXPECT_FLOAT_EQ(Y(items[0]), -50);
    EXPECT_FLOAT_EQ(Y(items[1]), -211);
    EXPECT_FLOAT_EQ(Y(items[2]), -372);
    EXPECT_FLOAT_EQ(content()->sizeDelta().y, 402);
    // The cell ends half a unit under its section's lower edge.
    PlayItemBase* cell = second->GetPlayCellBy(0);
    // The section's lower edge is at -211 - 40 = -251. The cell's middle lies half its height, 25,
    // and the half unit below that. It starts its slide with its middle on the edge itself.
    EXPECT_FLOAT_EQ(cell->TargetPosY(), -211 - 40 - 25.5f);
    EXPECT_FLOAT_EQ(cell->InitialPosY(), -251);
}

TEST_F(LayoutPlayTest, CollapsedSectionsKeepTheListedCells) {
    struct Case {
        const char* name;
        bool banner;
        std::vector<std::int32_t> indexes;
        std::vector<bool> visible;
    };
    // The indexes count items, not play cells. With a banner, item 0 is the banner, so {0, 1, 3}
    // keeps the banner and the first and third cells and hides the second. Indexes outside the
    // items, such as 7 or -1, are passed over without disturbing the valid ones beside them. The
    // banner stays even when the list is empty.
    const std::vector<Case> cases = {
        {"listed", false, {0, 2}, {true, false, true, false, false}},
        {"past the end", false, {0, 7}, {true, false, false, false, false}},
        {"negative", false, {-1, 2}, {true, false, false, false, false}},
        {"empty list", false, {}, {false, false, false, false, false}},
        {"banner listed", true, {0, 1, 3}, {true, true, false, true}},
        {"banner empty list", true, {}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.playSectionSetup[0].indexColapsedItems = c.indexes;
        std::vector<BetDefinition> bets;
        const int count = c.banner ? 3 : 5;
        // The banner comes from the second bet but stands before all the cells, so three bets make
        // the four flags of the banner cases.
        for (int i = 0; i < count; ++i) bets.push_back(Bet("v" + std::to_string(i), "r", "EUR", c.banner && i == 1 ? "Promo" : ""));
        facade().AddMatches(bets, true);
        PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->HasTopBanner(), c.banner);
        section->SetCollapse(true);
        EXPECT_EQ(Visible(section), c.visible);
        section->SetCollapse(false);
        // Expanding shows every item again, whatever the list says.
        EXPECT_EQ(Visible(section), std::vector<bool>(c.visible.size(), true));
    }
}

// The arrow stands at 180 when the section is open and at 0 when it is collapsed.
TEST_F(LayoutPlayTest, TheArrowTurnsInAQuarterSecondAtAnyFrameRate) {
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR")}, true);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    ASSERT_NE(section, nullptr);
    // Lets the turn that follows the rebuild end, so that the measured one starts from rest.
    runtime.RunFor(1);
    EXPECT_FLOAT_EQ(section->arrowAngle(), 180);
    for (double rate : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(rate);
        runtime.SetFrameSeconds(1 / rate);
        section->SetCollapse(true);
        // A fifth of a second is short of the quarter and 0.3 is past it. At 30 frames a second
        // the turn needs 7.5 frames, so it ends on the eighth, at 0.267 s, still inside the 0.3.
        runtime.RunFor(0.2);
        EXPECT_NE(section->arrowAngle(), 0);
        runtime.RunFor(0.1);
        EXPECT_NEAR(section->arrowAngle(), 0, 1e-3);
        EXPECT_EQ(section->buttonColor(), section->m_collapsed);
        section->SetCollapse(false);
        runtime.RunFor(0.3);
        EXPECT_NEAR(section->arrowAngle(), 180, 1e-3);
        EXPECT_EQ(section->buttonColor(), section->m_uncollapsed);
    }
}

TEST_F(LayoutPlayTest, TheCollapseButtonNeedsTwoPlayCellsAndTheArrowFollowsTheLastRequest) {
    struct Case {
        int cells;
        bool banner;
        bool button;
    };
    // The banner does not count: one cell with a banner makes two items but gets no button, while
    // two cells get it with or without a banner.
    for (const Case& c : {Case{1, false, false}, Case{2, false, true}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.cells << " cells, banner " << c.banner);
        std::vector<BetDefinition> bets;
        for (int i = 0; i < c.cells; ++i) bets.push_back(Bet("v" + std::to_string(i), "r", "EUR", c.banner && i == 0 ? "Promo" : ""));
        facade().AddMatches(bets, true);
        PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->m_collapseButton->gameObject()->activeSelf(), c.button);
    }

    // Collapse, expand, collapse in one frame: one turn, to the last target.
    runtime.SetFrameSeconds(1.0 / 60);
    // The last case above left two cells and a banner, and this pause ends their opening turn
    // before the requests begin.
    runtime.RunFor(0.5);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    section->SetCollapse(true);
    section->SetCollapse(false);
    section->SetCollapse(true);
    // Enough for one turn of a quarter second but not for three in a row, which would take 0.75 s.
    runtime.RunFor(0.35);
    EXPECT_NEAR(section->arrowAngle(), 0, 1e-3);
    EXPECT_EQ(section->buttonColor(), section->m_collapsed);
    // Leaving the page mid-turn sets the arrow and colour of the state at once.
    section->SetCollapse(false);
    // Two frames are about 0.033 s, so the arrow is caught between its two ends, as the next
    // checks make sure.
    runtime.RunFrames(2);
    ASSERT_NE(section->arrowAngle(), 0);
    ASSERT_NE(section->arrowAngle(), 180);
    // No frame runs between leaving the page and the checks, so the arrow must be set by the
    // leaving itself and not by a turn that goes on.
    views->OpenView(VType::LAYOUT_WALLET, true, true);
    EXPECT_FLOAT_EQ(section->arrowAngle(), 180);
    EXPECT_EQ(section->buttonColor(), section->m_uncollapsed);
}

TEST_F(LayoutPlayTest, CellsSlideOutInAThirdOfASecondAndAgainAfterBeingHidden) {
    runtime.SetFrameSeconds(1.0 / 60);
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR")}, true);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    ASSERT_NE(section, nullptr);
    PlayItemBase* cell = section->GetPlayCellBy(1);
    // Less than half of the third of a second a slide takes, so the cell is still above its
    // target. Lower places have smaller values, which is why being on the way reads as greater
    // than the target.
    runtime.RunFor(0.15);
    EXPECT_TRUE(cell->IsAnimating());
    EXPECT_GT(Y(cell), cell->TargetPosY());
    // Hiding puts the cell back at its start at once, and showing it begins a whole new slide
    // rather than going on from where it was.
    cell->SetIsVisible(false);
    EXPECT_FLOAT_EQ(Y(cell), cell->InitialPosY());
    cell->SetIsVisible(true);
    runtime.RunFrames(1);
    EXPECT_LT(Y(cell), cell->InitialPosY());
    EXPECT_GT(Y(cell), cell->TargetPosY());
    // More than a full slide, counted from the second showing.
    runtime.RunFor(0.4);
    EXPECT_FALSE(cell->IsAnimating());
    EXPECT_FLOAT_EQ(Y(cell), cell->TargetPosY());
}

TEST_F(LayoutPlayTest, AFailedLoadKeepsTheFooterAndShowsTheErrorPanel) {
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    ASSERT_EQ(page->playItems().size(), 2u);
    // Raising the event by hand with false plays a failed load without touching the facade's data.
    // The section goes and the footer stays, so two items become one.
    facade().DataUpdated.Invoke(false);
    ASSERT_EQ(page->playItems().size(), 1u);
    EXPECT_NE(dynamic_cast<LayoutPlayFooter*>(page->playItems()[0]), nullptr);
    EXPECT_TRUE(page->messagePanelShown());
    EXPECT_EQ(page->m_messagePanelTitle->text(), "Oops!");
    // FastInit takes the panel away and builds again from the data the facade still holds, which
    // brings the section back.
    page->FastInit();
    EXPECT_FALSE(page->messagePanelShown());
    EXPECT_EQ(page->playItems().size(), 2u);
}

TEST_F(LayoutPlayTest, DrawnListenersRunAtOnceOnlyAfterADraw) {
    int runs = 0;
    // After Init the page counts as not yet drawn, so the first listener is only stored and the
    // rebuild runs it. The second is added after that draw and runs inside AddOnDrawnListener.
    page->Init();
    page->AddOnDrawnListener([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    EXPECT_EQ(runs, 1);
    int late = 0;
    page->AddOnDrawnListener([&late] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(LayoutPlayTest, OnlyTheFirstBannerIsShownAboveTheCells) {
    // Three bets, two of them with banner texts, give three cells and one banner: four items, with
    // the second text not shown.
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR", "First"), Bet("v3", "r", "EUR", "Second")}, true);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    ASSERT_NE(section, nullptr);
    BannerCellItem* banner = section->GetTopBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(section->items().front(), banner);
    EXPECT_EQ(banner->descriptionText->text(), "First");
    EXPECT_EQ(section->items().size(), 4u);
    section->SetCollapse(true);
    EXPECT_TRUE(banner->IsVisible());
}

TEST_F(LayoutPlayTest, TheBannerTickerWrapsAndThePulseStaysWithinAFifth) {
    runtime.SetFrameSeconds(1.0 / 60);
    facade().AddMatches({Bet("v1", "r", "EUR", "A long promotion text that runs wider than its strip")}, true);
    BannerCellItem* banner = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetTopBanner();
    ASSERT_NE(banner, nullptr);
    // The text moves between plus and minus half its own width and half the strip's. With 2000 for
    // the text and a strip of up to 1000 that is at most 1500, the bound checked below. At 5 units
    // a frame from 0, the text reaches the left end within 300 frames, so the 400 frames include a
    // wrap.
    banner->descriptionRect->SetSizeDelta({2000, 30});
    banner->descriptionRect->SetAnchoredPosition({0, 0});
    runtime.RunFrames(1);
    const float x0 = banner->descriptionRect->anchoredPosition().x;
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(banner->descriptionRect->anchoredPosition().x, x0 - 5);
    const uikit::Color base = banner->baseColor();
    for (int i = 0; i < 400; ++i) {
        runtime.RunFrames(1);
        const float x = banner->descriptionRect->anchoredPosition().x;
        ASSERT_GT(x, -1500.0f);
        ASSERT_LE(x, 1500.0f);
        // Blue is the channel to watch: CC is 0.8, and a fifth more is 0.96, still below 1, so no
        // clamping at full colour can hide an overshoot. Alpha takes no part in the pulse.
        const uikit::Color c = banner->background->color();
        ASSERT_GE(c.b, base.b - 1e-4f);
        ASSERT_LE(c.b, base.b * 1.2f + 1e-4f);
        ASSERT_FLOAT_EQ(c.a, base.a);
        // Restarts the pulse halfway. One that took the colour of the moment as its new base would
        // climb past the upper bound in the frames that follow.
        if (i == 200) {
            banner->SetIsVisible(false);
            banner->SetIsVisible(true);
        }
    }
}

TEST_F(LayoutPlayTest, AnUnreadableBannerColourIsTransparent) {
    BetDefinition bet = Bet("v1", "r", "EUR", "Promo");
    bet.bannerInfo.color = "not a colour";
    facade().AddMatches({bet}, true);
    BannerCellItem* banner = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetTopBanner();
    ASSERT_NE(banner, nullptr);
    // Two frames let the pulse run, which must not make the transparent strip visible.
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(banner->background->color().a, 0);
}

TEST_F(LayoutPlayTest, TheTickerReentersAtTheRightOnceTheTextHasLeftOnTheLeft) {
    facade().AddMatches({Bet("v1", "r", "EUR", "Promo")}, true);
    BannerCellItem* banner = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetTopBanner();
    ASSERT_NE(banner, nullptr);
    const float strip = banner->bannerRect->rect().width;
    // Positions are those of the text's middle, so a text twice as wide as the strip has left it
    // at half the text plus half the strip, which is edge. For a strip of 1000 the edge is 1500,
    // and the start below is -1488: then come -1493, -1498, 1500 and 1495.
    banner->descriptionRect->SetSizeDelta({2 * strip, 30});
    const float edge = strip + strip / 2;
    banner->descriptionRect->SetAnchoredPosition({-edge + 12, 3});
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        runtime.RunFrames(1);
        xs.push_back(banner->descriptionRect->anchoredPosition().x);
    }
    // -edge+7, -edge+2, then at or past the left end: back at the right, and on from there.
    EXPECT_EQ(xs, (std::vector<float>{-edge + 7, -edge + 2, edge, edge - 5}));
    // Only x is driven; a height given to the text survives the wrap.
    EXPECT_FLOAT_EQ(banner->descriptionRect->anchoredPosition().y, 3);
}

// The strip stays with its section in every state; its two routines stop only while it is
// inactive, and start again when it shows.
TEST_F(LayoutPlayTest, TheBannerRunsInEveryStateOfItsSectionAndStopsWithThePage) {
    runtime.SetFrameSeconds(1.0 / 60);
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR", "Promo"), Bet("v3", "r", "EUR")}, true);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    BannerCellItem* banner = section->GetTopBanner();
    ASSERT_NE(banner, nullptr);
    // Half a second is longer than the cells' slide, so the comparison below is made with the
    // cells in their places.
    runtime.RunFor(0.5);
    for (int i = 0; PlayCellItem* cell = section->GetPlayCellBy(i); ++i) EXPECT_GT(Y(banner), Y(cell)) << i;
    // Moving and pulsing over three frames, or standing still.
    auto running = [&] {
        const float x = banner->descriptionRect->anchoredPosition().x;
        const uikit::Color c = banner->background->color();
        // Three frames at 5 units make the 15 asked for. A wrap within them would spoil the
        // difference, so the check relies on the text being clear of the left end.
        runtime.RunFrames(3);
        const float moved = x - banner->descriptionRect->anchoredPosition().x;
        const bool pulsed = !(banner->background->color() == c);
        // Both routines run or neither does: a strip that moved without pulsing, or the reverse,
        // fails even where the caller's own check would pass.
        EXPECT_EQ(pulsed, moved != 0) << "moved " << moved;
        return moved == 15 && pulsed;
    };
    auto stopped = [&] {
        const float x = banner->descriptionRect->anchoredPosition().x;
        const uikit::Color c = banner->background->color();
        runtime.RunFrames(3);
        return banner->descriptionRect->anchoredPosition().x == x && banner->background->color() == c;
    };
    EXPECT_TRUE(running());
    section->SetCollapse(true);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_TRUE(running());

    // Another page on top stops the strip. Coming back must start it again on the same banner,
    // which shows that reopening did not rebuild the section.
    views->OpenView(VType::LAYOUT_WALLET, true, true);
    EXPECT_TRUE(stopped());
    views->OpenView(VType::LAYOUT_PLAY, true, true);
    ASSERT_EQ(section->GetTopBanner(), banner);
    EXPECT_TRUE(running());

    // The same through a parent: the banner's own flag is untouched, but the whole UI above it is
    // inactive.
    root->gameObject()->SetActive(false);
    EXPECT_TRUE(stopped());
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(running());
    // After these restarts the pulse must still swing from the first base colour, not from one it
    // was stopped at.
    const uikit::Color base = banner->baseColor();
    const uikit::Color now = banner->background->color();
    EXPECT_GE(now.b, base.b - 1e-4f);
    EXPECT_LE(now.b, base.b * 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(now.a, base.a);
}

// Adds a log of the requests to show and hide the loading overlay, each with the time it was made.
class PlayPageLoadingTest : public LayoutPlayTest {
protected:
    struct Request {
        bool show;
        double at;
    };
    void SetUp() override {
        // Set ahead of the base SetUp because the hub is started inside it.
        shellLayout = &App::ShellLayoutDatabase();
        LayoutPlayTest::SetUp();
        runtime.SetFrameSeconds(1.0 / 60);
        // Subscribed after the page has opened, so requests made while starting up are not in the
        // log.
        overlay.Add(UIEvents::OnShowLoading, [this] { requests.push_back({true, engine::Time::timeAsDouble()}); });
        overlay.Add(UIEvents::OnHideLoading, [this](bool) { requests.push_back({false, engine::Time::timeAsDouble()}); });
    }
    std::vector<bool> Shows() const {
        std::vector<bool> shows;
        for (const Request& r : requests) shows.push_back(r.show);
        return shows;
    }
    // Shows less hides: 1 is an overlay left standing, a negative number is a hide nobody was
    // owed, and 0 is what a finished beat must leave.
    int Outstanding() const {
        int count = 0;
        for (const Request& r : requests) count += r.show ? 1 : -1;
        return count;
    }

    engine::Subscriptions overlay;
    std::vector<Request> requests;
};

TEST_F(PlayPageLoadingTest, ASecondUpdateCutsTheFirstBeatShortAndHidesHalfASecondLater) {
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    PlaySection* first = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    // Stops inside the first beat of half a second, so the next update finds it running.
    runtime.RunFor(0.2);
    const double second = engine::Time::timeAsDouble();
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    EXPECT_NE(page->GetPlaySectionOf(PlaySectionType::OneVsOne), first);
    // The second update takes back the first show and makes its own at the same moment. Left
    // alone, the first beat would have hidden the overlay at 0.5 s, only 0.3 s into the second.
    EXPECT_EQ(Shows(), (std::vector<bool>{true, false, true}));
    // Reaches 0.65 s from the first update, just short of the hide due at 0.7 s; the next 0.1 s
    // passes it.
    runtime.RunFor(0.45);
    EXPECT_EQ(Shows(), (std::vector<bool>{true, false, true}));
    runtime.RunFor(0.1);
    ASSERT_EQ(Shows(), (std::vector<bool>{true, false, true, false}));
    EXPECT_DOUBLE_EQ(requests[1].at, second);
    // A beat can end only on a frame, so the hide may come up to one frame late.
    EXPECT_NEAR(requests[3].at - second, LayoutPlay::LOADING_TIME, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(PlayPageLoadingTest, NoBeatBehindAnotherPageAndALeftPageTakesItsShowBack) {
    // An update behind another page still rebuilds the sections but must not put an overlay over
    // the page in front.
    views->OpenView(VType::LAYOUT_WALLET, true, true);
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    EXPECT_NE(page->GetPlaySectionOf(PlaySectionType::OneVsOne), nullptr);
    runtime.RunFor(1);
    EXPECT_TRUE(requests.empty());

    views->OpenView(VType::LAYOUT_PLAY, true, true);
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    runtime.RunFor(0.2);
    // Leaving 0.2 s into the beat hides the overlay at once. The second that follows shows that
    // the stopped beat does not hide it again, and reopening without an update starts no new one.
    views->OpenView(VType::LAYOUT_WALLET, true, true);
    EXPECT_EQ(Shows(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(page->loadingRunning());
    runtime.RunFor(1);
    views->OpenView(VType::LAYOUT_PLAY, true, true);
    runtime.RunFor(1);
    EXPECT_EQ(Shows(), (std::vector<bool>{true, false}));
    EXPECT_EQ(Outstanding(), 0);
}

// Cut by the UI going away or by the page's end, the beat takes its show back exactly once; a
// destroyed page hears no more updates.
TEST_F(PlayPageLoadingTest, AHiddenUiOrADestroyedPageTakesTheBeatsShowBackOnce) {
    // Equal to the delegate the page subscribes with, so Contains can look for it. It is made
    // while the page exists and after that only compared, not called.
    const auto handler = engine::Delegate<void(bool)>::From<&LayoutPlay::RefreshPlayItems>(page);
    struct Case {
        const char* name;
        std::function<void()> cut;
        std::function<void()> after;
    };
    // The order counts: destroying the page comes last, since nothing brings it back, while the
    // first case switches the UI on again for the second.
    const Case cases[] = {
        {"UI hidden", [this] { root->gameObject()->SetActive(false); }, [this] { root->gameObject()->SetActive(true); }},
        {"page destroyed", [this] { engine::Object::DestroyImmediate(page->gameObject()); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        facade().AddMatches({Bet("v1", "r", "EUR")}, true);
        runtime.RunFor(0.2);
        ASSERT_EQ(Shows(), (std::vector<bool>{true}));
        c.cut();
        EXPECT_EQ(Shows(), (std::vector<bool>{true, false}));
        runtime.RunFor(1);
        c.after();
        runtime.RunFor(1);
        EXPECT_EQ(Shows(), (std::vector<bool>{true, false}));
        EXPECT_EQ(Outstanding(), 0);
    }
    EXPECT_FALSE(facade().DataUpdated.Contains(handler));
    // With the page gone an update must reach nobody who would ask for the overlay, so the log
    // stays as the last case left it.
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    runtime.RunFor(1);
    EXPECT_EQ(Shows(), (std::vector<bool>{true, false}));
}

TEST_F(LayoutPlayTest, FocusJumpsToTheSectionOrToZeroOnAShortPage) {
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("t1", "f", "ZB")}, true);
    PlaySection* training = page->GetPlaySectionOf(PlaySectionType::Training);
    const PlayBaseModeData* record = training->GetPlayCellRecord(0);
    ASSERT_NE(record, nullptr);
    // Starts away from 0, so that the 0 expected next is the work of the call. On a page shorter
    // than its view there is nothing to scroll and no ratio to take.
    page->m_scrollRect->SetVerticalNormalizedPosition(0.5f);
    page->DoFocusTo(record, false);
    EXPECT_FLOAT_EQ(page->m_scrollRect->verticalNormalizedPosition(), 0);
    // Makes the content higher than the view, so the position is now a real fraction.
    page->AddGap(5000);
    runtime.RunFrames(1);
    const float H = content()->sizeDelta().y;
    page->DoFocusTo(record, false);
    const float V = page->m_scrollRect->viewport()->rect().height;
    // The distance from the content's top to the section's upper edge, 50 above its middle.
    // OneVsOne, its cell and the gap take 171, so the middle is at -221 and t is 171. A position
    // of 1 is the top and 0 the bottom, hence the distance is taken from the scrollable length H -
    // V.
    const float t = -(Y(training) + 50);
    EXPECT_NEAR(page->m_scrollRect->verticalNormalizedPosition(), (H - V - t) / (H - V), 1e-3);
    // Equal contents are not the same record.
    PlayBaseModeData copy = *record;
    page->m_scrollRect->SetVerticalNormalizedPosition(0.25f);
    page->DoFocusTo(&copy, false);
    EXPECT_FLOAT_EQ(page->m_scrollRect->verticalNormalizedPosition(), 0.25f);
}

// Times are written relative to now, so the tests do not depend on the day they run. The format
// has no fraction, which cuts the time down to whole seconds.
std::string Iso(double secondsFromNow) {
    return (base::DateTime::UtcNow() + base::TimeSpan::FromSeconds(secondsFromNow)).ToString("yyyy-MM-ddTHH:mm:ssZ");
}

// Type "tournament" goes to the Tournaments section and "event" to Events. Start and end are left
// unset, so a record has no countdown unless a test gives it dates.
TournamentModeData Tournament(std::string id, std::string potType, std::string type = "tournament") {
    TournamentModeData record;
    record.id = std::move(id);
    record.type = std::move(type);
    record.pot.type = std::move(potType);
    record.title = {{"en", "Cup " + record.id}};
    record.subtitle = {{"en", "Sub " + record.id}};
    record.fee.amount = 2;
    record.fee.currency = "EUR";
    return record;
}

TEST_F(LayoutPlayTest, VersusCellsShowTheirModesTextsInTheirCurrencyColours) {
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("t1", "f", "ZB")}, true);
    struct Case {
        PlaySectionType section;
        uikit::Color pot;
    };
    // The two pairs are the same colours as the hex digits below: FFB700 is 255, 183, 0 and 40C3F7
    // is 64, 195, 247.
    for (const Case& c : {Case{PlaySectionType::OneVsOne, uikit::Color(1, 183 / 255.0f, 0, 1)},
                          Case{PlaySectionType::Training, uikit::Color(64 / 255.0f, 195 / 255.0f, 247 / 255.0f, 1)}}) {
        PlayCellItem* cell = page->GetPlaySectionOf(c.section)->GetPlayCellBy(0);
        ASSERT_NE(cell, nullptr);
        const PlayBaseMode& mode = *cell->PlayMode();
        // Titles are shown in capitals, so "Bet v1" reads "BET V1".
        EXPECT_EQ(cell->m_title->text(), mode.Data().id == "v1" ? "BET V1" : "BET T1");
        EXPECT_EQ(cell->m_amountValue->text(), mode.GetPot(true));
        const std::string digits = c.section == PlaySectionType::OneVsOne ? "FFB700FF" : "40C3F7FF";
        // The prize and the cups' currency are coloured inside the text by rich-text tags, while
        // the cups' number between them keeps the label's own colour.
        EXPECT_EQ(cell->m_prizesValue->text(), mode.GetPrizesTitle() + " <color=#" + digits + ">" + mode.GetPrizes() +
                                                   "</color> + " + mode.GetCupsAmount() + "<color=#" + digits + ">" +
                                                   mode.GetCupsAmountCurrency() + "</color>");
        EXPECT_EQ(cell->m_numberPlayers->text(), mode.GetPlayers() + " " + mode.GetPlayersTitle());
        EXPECT_EQ(cell->m_backgroundPot->color(), c.pot);
        EXPECT_TRUE(cell->amountPanel->activeSelf());
    }
}

TEST_F(LayoutPlayTest, TournamentCellsTakeTheirPotTypesLook) {
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    TournamentModeData free = Tournament("free", "R");
    free.fee.amount = 0;
    TournamentModeData zbFee = Tournament("zbfee", "R");
    zbFee.fee.currency = "ZB";
    // Four looks: pot type B shows a bonus text and leaves the prize empty, a fee of 0 takes the
    // mode's own wording for free entry, a ZB fee colours the prize text but leaves the pot's
    // background at the money colour, and type F turns the background to the ZB colour.
    facade().AddTournaments({Tournament("bonus", "B"), free, zbFee, Tournament("fake", "F")}, true);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::Tournaments);
    ASSERT_NE(section, nullptr);
    // Looked up by id, so the checks do not depend on the order the facade keeps.
    auto cell = [&](const std::string& id) -> PlayCellItem* {
        for (int i = 0; PlayCellItem* c = section->GetPlayCellBy(i); ++i)
            if (c->PlayMode()->Data().id == id) return c;
        return nullptr;
    };
    ASSERT_NE(cell("bonus"), nullptr);
    EXPECT_EQ(cell("bonus")->m_bonusValue->text(), "BONUS CASH");
    EXPECT_EQ(cell("bonus")->m_prizesValue->text(), "");
    EXPECT_EQ(cell("bonus")->m_subTitle->text(), "Sub bonus");
    const PlayBaseMode& freeMode = *cell("free")->PlayMode();
    EXPECT_EQ(cell("free")->m_entryFee->text(), [&] {
        std::string t = freeMode.GetEntryFee(true);
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    }());
    EXPECT_NE(cell("zbfee")->m_prizesValue->text().find("#40C3F7FF"), std::string::npos);
    EXPECT_EQ(cell("zbfee")->m_backgroundPot->color(), cell("zbfee")->m_moneyColor);
    EXPECT_EQ(cell("fake")->m_backgroundPot->color(), cell("fake")->m_zbColor);
}

TEST_F(LayoutPlayTest, CountdownLocksUntilTheStartAndFollowsThePhaseWhenShownAgain) {
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    setup.playSectionSetup.push_back({PlaySectionType::Events, "#SECTION_EVENTS_TITLE", "", {}});
    TournamentModeData soon = Tournament("soon", "R");
    // Starts in two minutes, so the cell is locked and counts down to the start.
    soon.start = Iso(120);
    soon.end = Iso(3600);
    TournamentModeData other = Tournament("other", "R");
    TournamentModeData ended = Tournament("ended", "R", "event");
    ended.start = Iso(-7200);
    ended.end = Iso(-3600);
    TournamentModeData fromTemplate = Tournament("template", "R");
    fromTemplate.start = soon.start;
    fromTemplate.end = soon.end;
    // The same dates as the first record, but with a fastId: such a cell shows its subtitle and
    // stays open instead of counting.
    fromTemplate.fastId = "fast";
    facade().AddTournaments({soon, other, ended, fromTemplate}, true);
    runtime.RunFrames(2);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::Tournaments);
    ASSERT_NE(section, nullptr);
    PlayCellItem* cell = nullptr;
    PlayCellItem* templated = nullptr;
    for (int i = 0; PlayCellItem* c = section->GetPlayCellBy(i); ++i) {
        if (c->PlayMode()->Data().id == "soon") cell = c;
        if (c->PlayMode()->Data().id == "template") templated = c;
    }
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(templated, nullptr);
    EXPECT_FALSE(cell->interactable());
    // Two minutes less the cut fraction and the frames already run is one minute and fifty-odd
    // seconds. Only the first digit of the seconds is compared, so a second more or less does not
    // matter.
    EXPECT_EQ(cell->m_subTitle->text().rfind("Starts in 0 h: 1 m : 5", 0), 0u) << cell->m_subTitle->text();
    EXPECT_EQ(templated->m_subTitle->text(), "Sub template");
    EXPECT_TRUE(templated->interactable());
    PlayCellItem* finished = page->GetPlaySectionOf(PlaySectionType::Events)->GetPlayCellBy(0);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->m_subTitle->text(), "FINISHED");
    EXPECT_FALSE(finished->interactable());

    // Hidden before the start, shown after it: open and counting to the end at once.
    cell->SetIsVisible(false);
    // Runs 130 s, past the start at 120, while the cell is hidden. Showing it must choose the
    // phase anew: of 3600 s about 3470 are left, which is 57 minutes and reads "0 h: 5" as far as
    // it is compared.
    RunFor(130, 1);
    cell->SetIsVisible(true);
    EXPECT_TRUE(cell->interactable());
    EXPECT_EQ(cell->m_subTitle->text().rfind("Ends in 0 h: 5", 0), 0u) << cell->m_subTitle->text();
}

TEST_F(LayoutPlayTest, AnUnreadableDateShowsTheSubtitleAndLeavesTheCellOpen) {
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    TournamentModeData badStart = Tournament("badstart", "R");
    badStart.start = "next tuesday";
    badStart.end = Iso(3600);
    TournamentModeData badEnd = Tournament("badend", "R");
    badEnd.start = Iso(120);
    // The start before it is readable and still ahead. Were it used alone, the cell would be
    // locked, so one bad date has to switch off the whole countdown.
    badEnd.end = "2026-13-45T99:00:00Z";
    facade().AddTournaments({badStart, badEnd}, true);
    runtime.RunFor(2);
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::Tournaments);
    ASSERT_NE(section, nullptr);
    int seen = 0;
    for (int i = 0; PlayCellItem* cell = section->GetPlayCellBy(i); ++i, ++seen) {
        SCOPED_TRACE(cell->PlayMode()->Data().id);
        EXPECT_EQ(cell->m_subTitle->text(), "Sub " + cell->PlayMode()->Data().id);
        EXPECT_FALSE(cell->cronoOn());
        EXPECT_TRUE(cell->interactable());
        // Shown again, it still counts nothing.
        cell->SetIsVisible(false);
        cell->SetIsVisible(true);
        runtime.RunFor(1.5);
        EXPECT_EQ(cell->m_subTitle->text(), "Sub " + cell->PlayMode()->Data().id);
        EXPECT_TRUE(cell->interactable());
    }
    // Guards the loop above, which would pass without a check if the section had no cells.
    EXPECT_EQ(seen, 2);
}

// A refresh's first reply clears the facade's list before the page is rebuilt: a cell tapped
// in between still holds, and plays, the mode it shows.
TEST_F(LayoutPlayTest, ACellTappedAfterTheFacadeClearedItsListPlaysItsOwnMode) {
    runtime.SetFrameSeconds(1.0 / 60);
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    facade().AddTournaments({Tournament("cup", "R")}, true);
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    hub->localDataManager->SetTutorialStep(ONBOARDING_DONE, false);
    // A cell that is still sliding ignores the play button, so the taps wait until the slides are
    // over.
    runtime.RunFor(0.5);
    PlayCellItem* cup = page->GetPlaySectionOf(PlaySectionType::Tournaments)->GetPlayCellBy(0);
    PlayCellItem* bet = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetPlayCellBy(0);
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(bet, nullptr);
    const std::shared_ptr<PlayBaseMode> shown = cup->PlayMode();
    // Empties the facade's tournaments, then replaces its matches with false as the last argument,
    // which leaves the page as it was. The cells now show modes the facade no longer lists.
    facade().Factory()->ClearTournaments();
    facade().AddMatches({Bet("v9", "r", "EUR")}, false);
    ASSERT_EQ(cup->PlayMode(), shown);

    engine::LogCapture log;
    driver.Tap(uikit::UiDriver::ScreenCenter(*bet->m_playGameButton->gameObject()));
    // There is no play gate here, so this log line is the sign that the tap reached the bet's own
    // mode.
    EXPECT_EQ(log.Count("MatchMode: no play gate"), 1u);
    EXPECT_EQ(bet->PlayMode()->Data().id, "v1");

    driver.Tap(uikit::UiDriver::ScreenCenter(*cup->m_playGameButton->gameObject()));
    ASSERT_EQ(views->currentType(), VType::RULES_AND_REWARDS);
    auto* rules = dynamic_cast<PlaceholderView*>(views->current());
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->populated.size(), 1u);
    // any_cast needs the exact stored type and throws for any other, so this also fixes that the
    // view receives a shared pointer to TournamentBaseMode.
    const auto played = std::any_cast<std::shared_ptr<TournamentBaseMode>>(rules->populated[0][0]);
    EXPECT_EQ(played, shown);
    EXPECT_EQ(played->Data().id, "cup");
}

// A header item of fixed height that counts its localizations.
class TestHeader : public PlayItemBase {
public:
    void Localize() override { ++localized; }
    int localized = 0;
    static void BuildTemplate(engine::GameObject& root) {
        auto* rect = root.AddComponent<uikit::RectTransform>();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({1000, 40});
        root.AddComponent<TestHeader>();
    }
};

std::vector<std::string> Names(const std::vector<PlayItemBase*>& items) {
    std::vector<std::string> names;
    for (PlayItemBase* item : items) names.push_back(item->gameObject()->name());
    return names;
}

TEST_F(LayoutPlayTest, AHeaderStaysFirstAndTypesOutsideTheDataOrTheSetupAreNotShown) {
    app.OverrideTemplate("TestHeader", &TestHeader::BuildTemplate);
    setup.Header = "TestHeader";
    // The data holds versus bets, events and tournaments; the setup lists no tournaments and a
    // practice section the data lacks.
    setup.playSectionSetup = {{PlaySectionType::Training, "#SECTION_TRAINING_TITLE", "", {}},
                              {PlaySectionType::OneVsOne, "#SECTION_VERSUS_TITLE", "", {}},
                              {PlaySectionType::Events, "#SECTION_EVENTS_TITLE", "", {}}};
    // Builds the header before there is data, so its pointer can be compared over the rebuilds
    // that follow.
    page->Refresh();
    auto* header = dynamic_cast<TestHeader*>(page->playItems().front());
    ASSERT_NE(header, nullptr);
    facade().AddTournaments({Tournament("live", "R", "event"), Tournament("cup", "R")}, true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int localizedBefore = header->localized;
        // The bets are handed over out of order, so a page that sorted the cells by itself would
        // differ from the facade's order compared below.
        facade().AddMatches({Bet("v3", "r", "EUR"), Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR")}, true);
        const auto& items = page->playItems();
        // Header, OneVsOne, Events and footer. Training is in the setup without data and
        // Tournaments in the data without a setup entry, so neither is counted.
        ASSERT_EQ(items.size(), 4u) << ::testing::PrintToString(Names(items));
        EXPECT_EQ(items.front(), header);
        EXPECT_EQ(Names(items)[1], "OneVsOne");
        EXPECT_EQ(Names(items)[2], "Events");
        EXPECT_NE(dynamic_cast<LayoutPlayFooter*>(items.back()), nullptr);
        // The kept header is localized once for a rebuild, neither left out nor done again for
        // each section.
        EXPECT_EQ(header->localized, localizedBefore + 1);
        // The header above the first section, the cells in the facade's order.
        EXPECT_FLOAT_EQ(Y(header), -20);
        // The header fills 0 to 40 and the section follows without a gap, so its middle is at 40 +
        // 50.
        EXPECT_FLOAT_EQ(Y(items[1]), -90);
        const auto* sections = MatchesAndTournamentsFactory::SectionsData(facade());
        ASSERT_NE(sections, nullptr);
        std::vector<std::string> facadeOrder;
        for (const auto& mode : sections->at(PlaySectionType::OneVsOne).Cells) facadeOrder.push_back(mode->Data().id);
        EXPECT_EQ(Names(page->GetPlaySectionOf(PlaySectionType::OneVsOne)->items()), facadeOrder);
        runtime.RunFrames(1);
    }
}

// Cells slide by (initial - target) x min(1, 3 dt) a frame: at the target after a third of a
// second whatever the frame rate, the slide ended a frame later.
TEST_F(LayoutPlayTest, CellsReachTheirPlaceInAThirdOfASecondAtAnyFrameRate) {
    for (double rate : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(rate);
        runtime.SetFrameSeconds(1 / rate);
        runtime.RunFrames(2);
        facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR")}, true);
        PlayItemBase* cell = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetPlayCellBy(1);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->IsAnimating());
        const float distance = cell->InitialPosY() - cell->TargetPosY();
        ASSERT_GT(distance, 0);
        // Ends a frame and a half before 0.3 s: the cell has less than a fifth of its way left but
        // has not arrived.
        runtime.RunFor(0.3 - 1.5 / rate);
        EXPECT_TRUE(cell->IsAnimating());
        EXPECT_GT(Y(cell), cell->TargetPosY());
        EXPECT_LT(Y(cell), cell->TargetPosY() + distance * 0.2f);
        // At 30 frames a second a step is a tenth of the way, so ten frames arrive and the
        // eleventh ends the slide. With the 0.25 s already run, these 0.117 s make up the eleven.
        runtime.RunFor(0.05 + 2 / rate);
        EXPECT_FALSE(cell->IsAnimating());
        EXPECT_FLOAT_EQ(Y(cell), cell->TargetPosY());
    }
}

TEST_F(LayoutPlayTest, FocusMovesInAThirdOfASecondAndStopsAtTheBottomLimit) {
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    facade().AddTournaments({Tournament("cup", "R")}, true);
    std::vector<BetDefinition> bets;
    // Eighty cells at 51 units each make the content over 4000 high, so there is a long way to
    // scroll.
    for (int i = 0; i < 80; ++i) bets.push_back(Bet("v" + std::to_string(i), "r", "EUR"));
    facade().AddMatches(bets, true);
    runtime.SetFrameSeconds(1.0 / 60);
    runtime.RunFor(0.5);
    const float H = content()->sizeDelta().y;
    const float V = page->m_scrollRect->viewport()->rect().height;
    ASSERT_GT(H, V + 600);

    // The versus section, near the top: a movement to its upper edge.
    PlaySection* versus = page->GetPlaySectionOf(PlaySectionType::OneVsOne);
    page->m_scrollRect->SetVerticalNormalizedPosition(0);
    // The record is the fourth cell's, but the page moves to the section's upper edge and not to
    // the cell.
    page->DoFocusTo(versus->GetPlayCellRecord(3), true);
    // OneVsOne is the first section with data and stands at -50, so its edge is the content's top
    // and p is 1. The movement starts at 0, and 0.15 s of a third of a second is 45 percent of the
    // way, between the two bounds below.
    const float p = (H - V + (Y(versus) + 50)) / (H - V);
    runtime.RunFor(0.15);
    EXPECT_GT(page->m_scrollRect->verticalNormalizedPosition(), p * 0.3f);
    EXPECT_LT(page->m_scrollRect->verticalNormalizedPosition(), p * 0.7f);
    runtime.RunFor(0.2);
    EXPECT_NEAR(page->m_scrollRect->verticalNormalizedPosition(), p, 1e-4);

    // The last section has less than a view below its edge: the bottom limit.
    page->DoFocusTo(page->GetPlaySectionOf(PlaySectionType::Tournaments)->GetPlayCellRecord(0), false);
    // From the last section's upper edge only 100 + 51 + 40 + 60 = 251 units remain. Bringing that
    // edge to the top of the view would need a position below 0, so it stops at 0.
    EXPECT_NEAR(page->m_scrollRect->verticalNormalizedPosition(), 0, 1e-6);
}

// The onboarding's room under the page lasts until the page is laid out again.
TEST_F(LayoutPlayTest, AGapLastsUntilTheNextLayout) {
    struct Case {
        const char* name;
        std::function<void()> relayout;
    };
    auto versus = [this] { return page->GetPlaySectionOf(PlaySectionType::OneVsOne); };
    // Run in this order, since the expand case opens what the collapse case has closed.
    const Case cases[] = {
        {"collapse", [&] { versus()->SetCollapse(true); }},
        {"expand", [&] { versus()->SetCollapse(false); }},
        {"rebuild", [this] { facade().DataUpdated.Invoke(true); }},
    };
    facade().AddMatches({Bet("v1", "r", "EUR"), Bet("v2", "r", "EUR"), Bet("v3", "r", "EUR")}, true);
    // Listing all three cells means that collapsing hides none. The height is then the same in
    // both states, and any difference from it can only be the gap.
    setup.playSectionSetup[0].indexColapsedItems = {0, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float laidOut = content()->sizeDelta().y;
        page->AddGap(5000);
        EXPECT_FLOAT_EQ(content()->sizeDelta().y, laidOut + 5000);
        // Frames alone do not take the gap away; it needs a new layout.
        runtime.RunFrames(2);
        EXPECT_FLOAT_EQ(content()->sizeDelta().y, laidOut + 5000);
        c.relayout();
        EXPECT_FLOAT_EQ(content()->sizeDelta().y, laidOut);
    }
}

TEST_F(LayoutPlayTest, ThePlayButtonPlaysTheModeOnlyOnceTheCellStandsStill) {
    runtime.SetFrameSeconds(1.0 / 60);
    setup.playSectionSetup.push_back({PlaySectionType::Tournaments, "#SECTION_TOURNAMENTS_TITLE", "", {}});
    facade().AddTournaments({Tournament("cup", "R")}, true);
    PlayCellItem* cell = page->GetPlaySectionOf(PlaySectionType::Tournaments)->GetPlayCellBy(0);
    ASSERT_NE(cell, nullptr);
    // One frame into the slide: the cell is on its way and the button can be hit.
    runtime.RunFrames(1);
    int clicks = 0;
    // The test's own listener shows that the tap arrived, so a mode that was not played cannot be
    // put down to a missed button.
    cell->m_playGameButton->onClick.AddListener([&clicks] { ++clicks; });
    ASSERT_TRUE(cell->IsAnimating());
    driver.Tap(uikit::UiDriver::ScreenCenter(*cell->m_playGameButton->gameObject()));
    // The tap reached the button; the sliding cell did not play.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(views->currentType(), VType::LAYOUT_PLAY);

    // Longer than a slide. The same tap on the same button now opens the rules, with the cell's
    // own mode as their only argument.
    runtime.RunFor(0.5);
    ASSERT_FALSE(cell->IsAnimating());
    driver.Tap(uikit::UiDriver::ScreenCenter(*cell->m_playGameButton->gameObject()));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(views->currentType(), VType::RULES_AND_REWARDS);
    auto* rules = dynamic_cast<PlaceholderView*>(views->current());
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->populated.size(), 1u);
    ASSERT_EQ(rules->populated[0].size(), 1u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<TournamentBaseMode>>(rules->populated[0][0]), cell->PlayMode());
}

// s = 1 - 0.05 PingPong(time, 1) each frame while on; off, the button keeps its scale.
TEST_F(LayoutPlayTest, ThePlayButtonPulsesByItsFormulaAndKeepsItsScaleWhenSwitchedOff) {
    runtime.SetFrameSeconds(1.0 / 30);
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    PlayCellItem* cell = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetPlayCellBy(0);
    ASSERT_NE(cell, nullptr);
    engine::Transform* button = cell->m_playGameButton->transform();
    cell->Anim(true);
    float smallest = 1;
    // PingPong goes from 0 to 1 and back in two seconds, and 75 frames at 30 a second are 2.5, so
    // the whole swing between 1 and 0.95 is seen.
    for (int i = 0; i < 75; ++i) {
        runtime.RunFrames(1);
        const float s = 1 - 0.05f * uikit::Mathf::PingPong(engine::Time::time(), 1);
        ASSERT_FLOAT_EQ(button->localScale().x, s) << i;
        ASSERT_FLOAT_EQ(button->localScale().y, s) << i;
        ASSERT_FLOAT_EQ(button->localScale().z, 1) << i;
        smallest = std::min(smallest, s);
    }
    // Some frame falls within a sixtieth of a second of the turning point, where the scale is at
    // most 0.951, so a pulse that stopped short would be noticed.
    EXPECT_LT(smallest, 0.952f);
    runtime.RunFor(0.3);
    // Switched off in mid-swing, with the scale below 1, so keeping it can be told from a reset to
    // 1.
    cell->Anim(false);
    const engine::Vector3 kept = button->localScale();
    ASSERT_LT(kept.x, 1);
    runtime.RunFor(0.7);
    EXPECT_EQ(button->localScale(), kept);
}

TEST_F(LayoutPlayTest, AGuestIsLedToRegistration) {
    // No email makes the player a guest, and the known birth date leads directly to the register
    // question; without it the date picker would come first.
    hub->GetPlayerData().email.clear();
    hub->GetPlayerData().birthDate = "1990-01-01";
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    auto* footer = dynamic_cast<LayoutPlayFooter*>(page->GetFooter());
    ASSERT_NE(footer, nullptr);
    runtime.RunFrames(1);
    footer->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::CONFIRM);
    // Raises the same static event that the footer listens to, standing in for a press on the
    // popup's button.
    UIEvents::Trigger_ConfirmSent();
    EXPECT_EQ(views->currentType(), VType::REGISTER);
}

TEST_F(LayoutPlayTest, TheFooterLabelsAndTheSocialButton) {
    facade().AddMatches({Bet("v1", "r", "EUR")}, true);
    auto* footer = dynamic_cast<LayoutPlayFooter*>(page->GetFooter());
    ASSERT_NE(footer, nullptr);
    // The footer hooks its buttons in Start, so a frame is run before the click below.
    runtime.RunFrames(1);
    EXPECT_EQ(footer->m_codeTournamentText->text(), "TOURNAMENT CODE");
    EXPECT_EQ(footer->m_socialText->text(), "FRIENDS");
    footer->m_socialButton->onClick.Invoke();
    EXPECT_EQ(views->currentType(), VType::SOCIAL);
}

// Overrides no template and leaves the page's setup alone, so the picture shows the page at its
// real sizes.
class PlayPagePictureTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        // The language is chosen before the hub starts, so the picture and the compared title come
        // out in English on any machine.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        page = dynamic_cast<LayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
    }
    LayoutPlay* page = nullptr;
};

TEST_F(PlayPagePictureTest, ThePageWithTheProjectsSetup) {
    ASSERT_NE(page, nullptr);
    TournamentModeData cup = Tournament("cup", "R");
    // Started a minute ago and ends in two hours, so the picture has a tournament under way beside
    // one without dates.
    cup.start = Iso(-60);
    cup.end = Iso(7200);
    hub->PlayFacade()->AddTournaments({cup, Tournament("bonus", "B")}, true);
    hub->PlayFacade()->AddMatches({Bet("v1", "r", "EUR", "Double pot tonight"), Bet("v2", "r", "EUR"), Bet("t1", "f", "ZB")}, true);
    // A full second, so the cells have finished sliding when the picture is taken.
    RunFor(1, 1.0 / 30);
    // Sections in the setup's order, the footer last.
    std::vector<std::string> names;
    for (PlayItemBase* item : page->playItems()) names.push_back(item->gameObject()->name());
    // Sections are named after their type, while the footer keeps the name it got as a copy of its
    // template. Events has no data here and is missing from the list.
    EXPECT_EQ(names, (std::vector<std::string>{"Tournaments", "OneVsOne", "Training", "LayoutPlayFooter(Clone)"}))
        << ::testing::PrintToString(names);
    EXPECT_EQ(page->GetPlaySectionOf(PlaySectionType::OneVsOne)->m_title->text(), "1 vs 1");
    EXPECT_TRUE(SaveScreenPicture(m_folder, "play_page.png"));
}

}  // namespace
}  // namespace orvel::testing
