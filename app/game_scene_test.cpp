/*
 * Drives the built card game through its real scene on a simulated runtime: seeds the generator,
 * loads the scene, sets up columns and draws, then presses objects by path and reads board,
 * screen, sounds and stored preferences back. StartGame is the entry to nearly every game test;
 * its seed must be set before the scene loads, and input is off until the deal has run out, so
 * steps are separated by waits for input. The fixtures build on one another: the base one isolates
 * settings and preferences, one adds a platform manager with recorded scores and recording events,
 * and one fixes the local date for the end panel. Column contents and coming cards are mostly
 * forced, so expected points don't depend on the shuffle. The last two tests need no scene and
 * check text contrast and the script parser.
 */
#include "app/game_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/game_art.h"
#include "app/game_players.h"
#include "app/platform_templates.h"
#include "app/testing/app_registry.h"
#include "app/testing/game_helpers.h"
#include "app/testing/manager_fixture.h"
#include "core/orvel_events.h"
#include "core/orvel_game_finishing_state.h"
#include "core/orvel_random.h"
#include "core/quinterra_settings.h"
#include "core/testing/recording_parts.h"
#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "core/localization_manager.h"
#include "game/gameplay_ui.h"
#include "game/localization_manager.h"
#include "game/sound_manager.h"
#include "game/sound_settings_popup.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/media/audio.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/view_kit.h"
#include "game/points_image_animation_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/uikit/renderer.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Quinterra::App::AutoPlayer;
using Quinterra::App::GameAction;
using Quinterra::App::ScriptedPlayer;
using K = GameAction::Kind;

constexpr const char* kGameScene = "ZB21Game";

// The game scene's name in the settings asset for one test (as the shipped settings give it),
// and the asset as it was afterwards.
class ShippedSettings {
public:
    // The whole asset value is copied before the body changes it, so the destructor can put back
    // fields that a test itself altered as well as the two scene names set here.
    ShippedSettings() : m_kept(Quinterra::SettingsAsset().GetValue()) {
        Quinterra::SettingsAsset().GetValue().GameScene = kGameScene;
        Quinterra::SettingsAsset().GetValue().GameRulesScene = "ZB21Rules";
    }
    // Runs even when a test stops early on a failed ASSERT, so the shared asset doesn't carry one
    // test's scene names into the next.
    ~ShippedSettings() { Quinterra::SettingsAsset().GetValue() = m_kept; }

private:
    Quinterra::QuinterraSettings m_kept;
};

class GameSceneTest : public UiTest {
protected:
    // The resolution is part of the expected numbers: 1080 pixels for a view 10 units high make
    // 108 pixels per world unit, which the popup positions further down rely on. The store is
    // redirected here, before a scene can read volumes or best totals from it.
    GameSceneTest() {
        engine::Screen::SetResolution(540, 1080);
        // The panel's best totals and the volumes go to a store of the test's own.
        engine::PlayerPrefs::ResetForTests(prefsFolder / "playerprefs.json");
    }

    // Loads the game after seeding the shared generator, and lets the deal run out.
    void StartGame(std::uint32_t seed, bool waitForDeal = true) {
        // Seeding must come before the load, because the shuffle draws from this generator while
        // the scene starts. The load itself takes effect in the frames run after it, so game() is
        // looked at only then.
        Quinterra::OrvelRandom::InitState(seed);
        engine::SceneManager::LoadScene(kGameScene);
        runtime.RunFrames(2);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line. With waitForDeal false the helper returns while the cards are still being dealt
        // and input is off.
        ASSERT_NE(game(), nullptr);
        if (waitForDeal) {
            ASSERT_TRUE(player.WaitForInput());
        }
    }

    // A key's text in the loaded table.
    static std::string Text(const std::string& key) { return ::LocalizationManager::instance()->GetLocalizedValue(key); }
    // Looked up through game() on every call, so it follows the newest scene after a second
    // StartGame. It needs a loaded game, since game() is dereferenced without a check.
    static GameplayUI* ui() { return game()->m_gameplayUI; }

    // Puts the cards straight into the column instead of playing them, so no points, busts or
    // draws come from the setup; then it waits until the board takes input again.
    void FillColumn(int index, const std::vector<PokerCard>& cards) {
        BuildColumn(index, cards);
        ASSERT_TRUE(player.WaitForInput());
    }

    // Performs the actions in order and gives back whether they went through. Callers wrap it in
    // ASSERT_TRUE, as the lines after it would otherwise judge a board the action never reached.
    bool Do(std::vector<GameAction> actions) { return player.Play(actions); }

    // Members are destroyed in reverse order of declaration, so the folder, being first, outlives
    // the settings, the registry and the player. The constructor body can use it because all
    // members exist by then.
    TempDir prefsFolder;
    ShippedSettings settings;
    ScopedAppRegistry app;
    ScriptedPlayer player{runtime};
};

// ---- the deal, determinism and input ---------------------------------------------------------

TEST_F(GameSceneTest, TheDealBringsTheShuffledCardsIntoPlayLastFirstAndTakesNoInputMeanwhile) {
    // The order in which the seed's cards come into play: entry 0 becomes the current card, entry
    // 1 the top of the deck, entry 51 its bottom.
    const std::vector<PokerCard> order = PlayOrder(1234);
    StartGame(1234, false);
    // Made by the scene: there was none.
    uikit::EventSystem* events = uikit::EventSystem::current();
    // The dispatcher is disabled for the deal and so isn't the current one, though it exists; the
    // game's own reference on the next line still finds it. The press that follows therefore has
    // nothing to carry it to the column.
    EXPECT_EQ(events, nullptr);  // off for the deal
    ASSERT_TRUE(game()->m_eventSystem);
    driver.Press("Game/Board/Column1");
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(board()->cardContainers[0]->GetAmountCards(), 0);
    EXPECT_EQ(current()->GetCard(), order[0]);
    EXPECT_EQ(current()->gameObject()->name(), order[0].GetCardName());
    EXPECT_FALSE(current()->IsShowingReverse());
    // The deck list runs from bottom to top: back() is the next card to be drawn. Of 52 cards one
    // is current, which leaves 51 here, all still to come.
    const auto& deck = board()->drawingDeck->GetAllCards();
    ASSERT_EQ(deck.size(), 51u);
    EXPECT_EQ(deck.back()->GetCard(), order[1]);
    EXPECT_EQ(deck.front()->GetCard(), order[51]);
    EXPECT_TRUE(deck.back()->IsShowingReverse());
    const float firstX = board()->drawingDeck->m_firstCardPosition->position().x;
    const float lastX = board()->drawingDeck->m_lastCardPosition->position().x;
    EXPECT_FLOAT_EQ(deck.front()->transform()->position().x, firstX);
    // The deck's span is divided by 51, not by 50, so the top card at index 50 stands one step
    // short of the last position. The tolerance covers float rounding in that division.
    EXPECT_NEAR(deck.back()->transform()->position().x, firstX + (lastX - firstX) * 50.0f / 51.0f, 1e-5f);
    EXPECT_EQ(ShownText("GameCanvas/CardsRemaining"), "51");
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(ShownText("GameCanvas/TopBar/Clock"), "3:00");
    // A tap on a deck card shakes it and leaves it where it is.
    const engine::Vector3 top = deck.back()->transform()->position();
    // The position is compared exactly after the wait: the shake has to finish on the very spot it
    // began, or repeated taps would make the card drift.
    driver.Tap(uikit::UiDriver::ScreenCenter(*deck.back()->gameObject()));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(deck.back()->transform()->position(), top);
    EXPECT_EQ(board()->drawingDeck->GetAmountCards(), 51);
}

// A dispatcher that outlives scene loads has to be adopted rather than doubled. The game switches
// it off during the deal, so it also has to leave it switched on when its scene goes, or the
// scenes after it would take no input.
TEST_F(GameSceneTest, ThePlatformsDispatcherIsTheOneUsedAndIsOnAfterTheSceneUnloads) {
    engine::GameObject* kept = engine::GameObject::Create("EventSystem");
    auto* events = kept->AddComponent<uikit::EventSystem>();
    engine::Object::DontDestroyOnLoad(kept);
    StartGame(5, false);
    EXPECT_EQ(game()->m_eventSystem.Get(), events);
    EXPECT_FALSE(events->enabled());
    int systems = 0;
    // Walks over all live objects, as a second dispatcher made by the scene might sit under any
    // name. A count of 1 shows the kept one was reused.
    engine::detail::ForEachObject([&](engine::GameObject& g) { systems += g.GetComponent<uikit::EventSystem>() ? 1 : 0; });
    EXPECT_EQ(systems, 1);
    driver.Press("Game/Board/Column2");
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(board()->cardContainers[1]->GetAmountCards(), 0);
    ASSERT_TRUE(Do({GameAction::Place(1)}));
    EXPECT_EQ(board()->cardContainers[1]->GetAmountCards(), 1);
    // Switched off by hand first, so that finding it on after the next load can only come from the
    // game's scene being unloaded and not from the end of the deal.
    events->SetEnabled(false);
    app.OverrideScene("Elsewhere", [](engine::Scene) { engine::GameObject::Create("Nothing"); });
    engine::SceneManager::LoadScene("Elsewhere");
    runtime.RunFrames(2);
    EXPECT_TRUE(events->enabled());
}

// The same actions from the same seed give the same points whatever the engine's own generator
// (the discard's sideways offset) was seeded with; the shuffle takes exactly 52 draws.
TEST_F(GameSceneTest, SameSeedSameActionsSamePointsWhateverTheEngineGenerator) {
    // Twelve placements over four columns. The list is fixed, so whether a placement closes, busts
    // or leaves a column open depends on the shuffled cards alone.
    const std::vector<GameAction> script = {GameAction::Place(0), GameAction::Place(0), GameAction::Place(1),
                                            GameAction::Place(1), GameAction::Place(2), GameAction::Place(0),
                                            GameAction::Place(3), GameAction::Place(2), GameAction::Place(1),
                                            GameAction::Place(0), GameAction::Place(3), GameAction::Place(3)};
    std::vector<std::vector<int>> runs;
    // Only the engine's generator differs between the two runs; the game is started with 777 in
    // both. If game logic ever drew from the engine's generator, the two point lists could part.
    for (int engineSeed : {1, 99}) {
        engine::Random::InitState(engineSeed);
        StartGame(777);
        // The next draw is the generator's 53rd.
        Quinterra::OrvelRandom::InitState(777u);
        // Throws away 52 draws from a freshly seeded generator, so the next one is the value
        // expected right after the shuffle. StartGame seeds again below, so these draws don't
        // disturb the game. A shuffle taking 51 or 53 draws would shift the result.
        for (int i = 0; i < 52; ++i) Quinterra::OrvelRandom::Range(0, 1000);
        const int expected53 = Quinterra::OrvelRandom::Range(0, 1000);
        StartGame(777);
        EXPECT_EQ(Quinterra::OrvelRandom::Range(0, 1000), expected53);
        EXPECT_EQ(current()->GetCard(), PlayOrder(777)[0]);
        std::vector<int> points;
        // Points are noted after each placement, not only at the end, so two runs that differ
        // midway and meet again still fail. The completed stacks are added as a thirteenth entry.
        for (const GameAction& action : script) {
            ASSERT_TRUE(Do({action}));
            ASSERT_TRUE(player.WaitForInput());
            points.push_back(game()->GetPoints());
        }
        points.push_back(board()->amountStacksCompleted());
        runs.push_back(points);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(GameSceneTest, WithoutReseedingTwoGamesInARowDealDifferently) {
    StartGame(42);
    // The deck is copied out as card values, because the card objects belong to a scene that the
    // next load replaces.
    const std::vector<PokerCard> deck = CardsOf(board()->drawingDeck);
    // Loaded directly and not through StartGame, which would seed the generator again and give the
    // same order. The second shuffle goes on from where the first left the generator.
    engine::SceneManager::LoadScene(kGameScene);
    runtime.RunFrames(2);
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_NE(CardsOf(board()->drawingDeck), deck);
}

// ---- the 21 rule and its points, on columns built directly -----------------------------------

struct ColumnCase {
    const char* name;
    std::vector<PokerCard> column;
    PokerCard placed;
    // False covers two outcomes, a column left open and a bust. Both give 0 points, so the loop
    // tells them apart by the error count.
    bool closes;
    int points;
};

TEST_F(GameSceneTest, ColumnTable) {
    // Aces count 1 or 11: A 9 2 is 12 by the minimum and a 9 makes 21. A 21 gives 400, a black
    // jack 200 and a fifth card 600, and they add up: black jack on an ace is 400 + 200 = 600,
    // four aces and a seven 400 + 600 = 1000. A black jack closes a column whatever its sum; a red
    // one on 19 makes 29 and busts.
    const ColumnCase cases[] = {
        {"K on 5 6", {Card(5), Card(6)}, Card(13), true, 400},
        {"9 on A 9 2 (21 by the minimum)", {Card(1), Card(9), Card(2)}, Card(9), true, 400},
        {"black jack on an ace", {Card(1)}, Card(11, PokerSuit::CLOVER), true, 600},
        {"black jack on A 9", {Card(1), Card(9)}, Card(11, PokerSuit::CLOVER), true, 200},
        {"five cards", {Card(2), Card(2, PokerSuit::HEARTS), Card(2, PokerSuit::SPADES), Card(2, PokerSuit::CLOVER)},
         Card(2), true, 600},
        {"red jack on 19 busts", {Card(10), Card(9)}, Card(11, PokerSuit::HEARTS), false, 0},
        {"black jack of spades on 19", {Card(10), Card(9)}, Card(11, PokerSuit::SPADES), true, 200},
        {"ace ace ace ace seven", {Card(1), Card(1, PokerSuit::HEARTS), Card(1, PokerSuit::SPADES), Card(1, PokerSuit::CLOVER)},
         Card(7), true, 1000},
        {"two aces and a nine", {Card(1), Card(1, PokerSuit::HEARTS)}, Card(9), true, 400},
        {"open at 12 plus 5", {Card(10), Card(2)}, Card(5), false, 0},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new game, so points, errors and completed stacks begin at zero and no
        // close follows another.
        StartGame(3);
        FillColumn(2, c.column);
        // Changes the face of the card in play without drawing, so the deck count stays as it was
        // and the case's card is the one placed.
        current()->SetCard(c.placed);
        const int deckBefore = board()->drawingDeck->GetAmountCards();
        ASSERT_TRUE(Do({GameAction::Place(2)}));
        ASSERT_TRUE(player.WaitForInput());
        EXPECT_EQ(game()->GetPoints(), c.points);
        const bool busted = ui()->userFails() == 1;
        EXPECT_EQ(board()->amountStacksCompleted(), c.closes ? 1 : 0);
        // A close and a bust both empty the column. Only an open one keeps its cards, with the
        // placed one added: 10 2 and then 5 gives 3.
        EXPECT_EQ(board()->cardContainers[2]->GetAmountCards(), c.closes || busted ? 0 : int(c.column.size()) + 1);
        // Cards of a bust don't count as used, only those of a closed column: 5 6 and the king
        // give 3, the red jack on 19 gives 0.
        EXPECT_EQ(board()->GetUsedCards(), c.closes ? int(c.column.size()) + 1 : 0);
        EXPECT_EQ(board()->drawingDeck->GetAmountCards(), deckBefore - 1);  // the next card came
        EXPECT_NE(current(), nullptr);
    }
}

// ---- a scripted game: a bust, its undo, seven closes and a leave -----------------------------

TEST_F(GameSceneTest, ScriptedGameWithABustAnUndoAndALeave) {
    StartGame(2026);
    // A bust on column 4: it holds 10 and 9 when a king comes.
    FillColumn(3, {Card(10), Card(9)});
    // A king on 19 makes 29, past 21.
    current()->SetCard(Card(13, PokerSuit::HEARTS));
    const std::vector<PokerCard> columnBefore = CardsOf(board()->cardContainers[3]);
    // The card objects are kept, not just their values: the undo has to bring back the same placed
    // card as current and return the same drawn card, face down, to the top of the deck.
    CardView* placed = current();
    CardView* next = board()->drawingDeck->GetTopCard();
    ASSERT_TRUE(Do({GameAction::Place(3)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(ui()->userFails(), 1);
    EXPECT_EQ(board()->cardContainers[3]->GetAmountCards(), 0);
    EXPECT_EQ(current(), next);
    const int deckAfterBust = board()->drawingDeck->GetAmountCards();
    ASSERT_TRUE(Do({GameAction::Of(K::Undo)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(CardsOf(board()->cardContainers[3]), columnBefore);
    EXPECT_EQ(ui()->userFails(), 0);
    EXPECT_EQ(current(), placed);
    EXPECT_EQ(board()->drawingDeck->GetTopCard(), next);
    EXPECT_TRUE(next->IsShowingReverse());
    EXPECT_EQ(board()->drawingDeck->GetAmountCards(), deckAfterBust + 1);
    // After one undo the button is off, so a second step back can't be taken until another move
    // has been made.
    EXPECT_FALSE(ui()->m_rollBackButton->interactable());

    // Seven closes: a king on the empty first column, then an ace on it, seven times over.
    std::vector<PokerCard> draws;
    // Makes thirteen draws: seven aces with six kings between them. The first king is the one the
    // undo left as current, so no king is listed before the first ace, and none is needed after
    // the last.
    for (int i = 0; i < 7; ++i) {
        draws.push_back(Card(1, PokerSuit::SPADES));
        if (i < 6) draws.push_back(Card(13, PokerSuit::CLOVER));
    }
    SetNextDraws(draws);
    // Fourteen placements: the king in hand and the thirteen set draws. Each king on the empty
    // column makes 10 and its ace 21. A king lies between any two closes, so none directly follows
    // another and each gives a plain 400, 2800 in all.
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(Do({GameAction::Place(0)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(board()->amountStacksCompleted(), 7);
    EXPECT_EQ(game()->GetPoints(), 7 * 400);
    EXPECT_EQ(ui()->userFails(), 0);
    const int points = game()->GetPoints();
    // The wait runs the game until the clock is down to 41.7 s, then pauses. The clock moves by
    // whole frames, so it may stop up to one frame of 1/60 s lower, which the bound of 41.68
    // allows for.
    ASSERT_TRUE(Do({GameAction::Wait(41.7f), GameAction::Of(K::Pause)}));
    ASSERT_TRUE(game()->m_messagePopup->gameObject()->activeSelf());
    EXPECT_FALSE(ui()->IsTimeRunning());
    EXPECT_LE(ui()->GetTimeRemaining(), 41.7f);
    EXPECT_GT(ui()->GetTimeRemaining(), 41.68f);
    ASSERT_TRUE(Do({GameAction::Of(K::Leave)}));
    runtime.RunFrames(40);
    ASSERT_TRUE(game()->IsGameFinished());
    GameOverController* panel = game()->m_gameOverController;
    EXPECT_EQ(panel->timeBonus(), 175);
    EXPECT_EQ(panel->gamePoints(), points);
    // The end total is the sum of the board's points and the time bonus: 2800 + 175 = 2975.
    EXPECT_EQ(panel->totalPoints(), points + 175);
    EXPECT_FALSE(panel->isTimeOut());
    ASSERT_TRUE(player.WaitForEndPanel());
    EXPECT_EQ(ShownText("GameCanvas/GameOver/Panel/Title"), "GAME OVER");
}

// An undo as soon as input is back after a second close in a row (black jack on an ace: popups
// at 0, 0.5 and 1.0 s) leaves the counter on the restored points once the last popup has ended.
TEST_F(GameSceneTest, UndoWhilePopupsArePendingEndsOnTheRestoredPoints) {
    StartGame(11);
    FillColumn(0, {Card(13)});
    FillColumn(1, {Card(1)});
    // The ace goes on the king for a first 21, and the black jack drawn after it goes on the lone
    // ace. The two closes come from placements directly after one another, which is what adds the
    // 250.
    current()->SetCard(Card(1, PokerSuit::HEARTS));
    SetNextDraws({Card(11, PokerSuit::CLOVER)});
    ASSERT_TRUE(Do({GameAction::Place(0)}));  // 21: 400
    ASSERT_TRUE(player.WaitForInput());
    // Lets the popup of the first close end, so the counter's target has settled at 400 and the
    // popups counted later belong to the second close.
    runtime.RunFor(2.0);
    ASSERT_EQ(game()->GetPoints(), 400);
    ASSERT_EQ(ui()->pointsTarget(), 400);
    ASSERT_TRUE(Do({GameAction::Place(1)}));  // 200 + 400 + 250
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(game()->GetPoints(), 1250);
    // A precondition of the test: were no popup still alive when the undo comes, the check
    // afterwards would prove nothing about late ones.
    EXPECT_GT(ui()->livePopups(), 0);
    ASSERT_TRUE(Do({GameAction::Of(K::Undo)}));
    // The game's points fall back at once, from 1250 to 400, while popups already scheduled play
    // on. They must not add their amounts to the target when they end.
    EXPECT_EQ(game()->GetPoints(), 400);
    ASSERT_TRUE(runtime.RunUntil([&] { return ui()->livePopups() == 0; }, 5.0));
    EXPECT_EQ(ui()->pointsTarget(), 400);
    runtime.RunFor(1.0);
    EXPECT_EQ(ShownText("GameCanvas/TopBar/Points"), "400");
}

// Follows one game through three cards in hand to see the hints change with each, then sets the
// language suffix directly, which changes the chosen pictures without loading another text table.
TEST_F(GameSceneTest, HintArrowsTheWildWarningAndPicturesOfTheLanguage) {
    const Quinterra::App::GameArt& art = Quinterra::App::TheGameArt();
    StartGame(12);
    FillColumn(1, {Card(10), Card(2)});
    current()->SetCard(Card(3));
    SetNextDraws({Card(13), Card(11, PokerSuit::SPADES)});
    // Reads one flag per column from left to right: whether its arrow is showing, meaning the
    // current card may go there.
    auto arrows = [&] {
        std::vector<bool> shown;
        for (CardContainerGame* c : board()->cardContainers) shown.push_back(c->m_columnArrowAnimation->activeSelf());
        return shown;
    };
    ASSERT_TRUE(Do({GameAction::Place(0)}));
    ASSERT_TRUE(player.WaitForInput());
    // Column 1 holds the 3, so a king makes 13 there. Column 2 holds 10 and 2 and would reach 22,
    // so its arrow alone is hidden; the other two are empty.
    EXPECT_THAT(arrows(), ElementsAre(true, false, true, true));  // a king busts the 12
    EXPECT_FALSE(board()->wildWarningContainer->activeSelf());
    EXPECT_FALSE(board()->tutorialContainer->activeSelf());  // shown once, until the first placement
    ASSERT_TRUE(Do({GameAction::Place(2)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_THAT(arrows(), ElementsAre(true, true, true, true));  // the black jack goes anywhere
    EXPECT_TRUE(board()->wildWarningContainer->activeSelf());

    ::LocalizationManager::instance()->localizationSufix = "es";
    // A column at 19 takes a queen to 29, and the bust shows the picture for the suffix set just
    // before.
    FillColumn(3, {Card(10, PokerSuit::HEARTS), Card(9, PokerSuit::HEARTS)});
    current()->SetCard(Card(12));
    ASSERT_TRUE(Do({GameAction::Place(3)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(board()->cardContainers[3]->m_exceededAnimation->GetComponent<uikit::SpriteRenderer>()->sprite(),
              art.exceeded.spanish);

    // A popup far to the side is pulled in to 370 / 512 of the screen's width.
    ::LocalizationManager::instance()->localizationSufix = "fr";
    // Ten world units to the side would be 1920 canvas units, far outside the screen, so the popup
    // is moved to 540 * 370 / 512, about 390.2. The first flag asks for the wild picture, which
    // carries 200.
    ui()->PlayAnimation({10, 0, 1}, true, false, false, 0, 0.0f);
    runtime.RunFrames(2);
    engine::Transform* layer = ui()->m_popupLayer;
    ASSERT_EQ(layer->childCount(), 1);
    auto* popup = layer->GetChild(0)->gameObject();
    EXPECT_FLOAT_EQ(popup->GetComponent<uikit::RectTransform>()->anchoredPosition().x, 540.0f * 370.0f / 512.0f);
    EXPECT_EQ(popup->GetComponent<PointsImageAnimationController>()->m_pointsAnimationImage->sprite(), art.wild.french);
    EXPECT_EQ(ShownText(popup->GetComponent<PointsImageAnimationController>()->m_pointsAnimationText), "200");
}

// ---- the end of a game -----------------------------------------------------------------------

TEST_F(GameSceneTest, AfterTheThirdBustNothingOnTheBoardTakesATapAndNoCardIsDrawn) {
    StartGame(8);
    // Three columns stand at 19, so any ten-valued card busts each of them. The king, the queen
    // and the queen of hearts do so in turn, and the 3 set after them must stay in the deck.
    FillColumn(0, {Card(10), Card(9)});
    FillColumn(1, {Card(10, PokerSuit::HEARTS), Card(9, PokerSuit::HEARTS)});
    FillColumn(2, {Card(10, PokerSuit::SPADES), Card(9, PokerSuit::SPADES)});
    current()->SetCard(Card(13));
    SetNextDraws({Card(12), Card(12, PokerSuit::HEARTS), Card(3)});
    ASSERT_TRUE(Do({GameAction::Place(0), GameAction::Place(1), GameAction::Place(2)}));
    ASSERT_TRUE(player.WaitForEndPanel());
    EXPECT_TRUE(game()->IsGameFinished());
    EXPECT_EQ(ShownText("GameCanvas/EndOfGame"), Text("GAMEPLAY_OUT_OF_MOVEMENTS"));
    EXPECT_EQ(current(), nullptr);  // the card after the third bust never came
    const int deck = board()->drawingDeck->GetAmountCards();
    const int points = game()->GetPoints();
    // Presses a free column, the undo and the pause after the end. Frames are run after each press
    // so that an effect started late would still show in the counts below.
    for (const char* path : {"Game/Board/Column4", "GameCanvas/UndoButton", "GameCanvas/PauseButton"}) {
        driver.Press(path);
        runtime.RunFrames(30);
    }
    EXPECT_EQ(board()->drawingDeck->GetAmountCards(), deck);
    EXPECT_EQ(board()->cardContainers[3]->GetAmountCards(), 0);
    EXPECT_EQ(game()->GetPoints(), points);
    EXPECT_FALSE(game()->m_messagePopup->gameObject()->activeSelf());
    EXPECT_EQ(ui()->userFails(), 3);
}

// The deck is emptied with no error made, which earns 100 points, and the end of the game is held
// back for a second so the popup can be seen.
TEST_F(GameSceneTest, TheDeckUsedUpWithoutABustGivesTheBonusAtTheSecondColumnThenCompletes) {
    StartGame(33);
    // All but one card of the deck leave the game.
    while (board()->drawingDeck->GetAmountCards() > 1) {
        // Takes cards from the bottom and leaves the top one. The deck is told that the card has
        // left, which shortens its list and lets the loop end; deactivating it then takes it off
        // the table.
        CardView* view = board()->drawingDeck->GetAllCards().front();
        board()->drawingDeck->OnCardHasChangedToOtherContainer(view);
        view->Deactivate();
    }
    current()->SetCard(Card(5));
    // The last deck card becomes a 6. Together with the 5 in hand it makes 11 in column 1, neither
    // closed nor busted, so the 100 points can only be the bonus.
    SetNextDraws({Card(6)});
    ASSERT_TRUE(Do({GameAction::Place(0), GameAction::Place(0)}));
    ASSERT_TRUE(runtime.RunUntil([&] { return ui()->livePopups() == 1; }, 2.0));
    EXPECT_EQ(game()->GetPoints(), 100);
    EXPECT_FALSE(game()->IsGameFinished());  // a second's pause first
    const float popupX = ui()->m_popupLayer->GetChild(0)->GetComponent<uikit::RectTransform>()->anchoredPosition().x;
    // World to canvas units: 108 pixels per unit, divided by the canvas scale of 1080 / 1920 =
    // 0.5625, gives 192 canvas units for one world unit.
    const float secondColumnX = Quinterra::App::GameLayout::ColumnX(1) * 108.0f / (1080.0f / 1920.0f);
    EXPECT_NEAR(popupX, secondColumnX, 0.5f);
    // Slightly more than the second the game waits, so the end is surely past and not on the edge
    // of a frame.
    runtime.RunFor(1.1);
    EXPECT_TRUE(game()->IsGameFinished());
    EXPECT_EQ(ShownText("GameCanvas/EndOfGame"), Text("GAMEPLAY_GAME_COMPLETE"));
    EXPECT_EQ(game()->m_gameOverController->gamePoints(), 100);
    EXPECT_FALSE(game()->m_gameOverController->isTimeOut());
}

// The end by time is put off while a card is in motion, so the game never finishes with a card
// between places. The clock runs only from the first move, hence the placement before the time is
// cut.
TEST_F(GameSceneTest, TimeRunningOutWhileACardMovesEndsTheGameOnceItHasLanded) {
    StartGame(21);
    ASSERT_TRUE(Do({GameAction::Place(0)}));
    ASSERT_TRUE(player.WaitForInput());
    // 0.05 s is three frames of 1/60 s, less than a card takes to move, so time runs out while the
    // next card is under way.
    ui()->SetTimeRemaining(0.05f, false);
    const std::optional<int> column = AutoPlayer::ChooseColumn();
    // Pressed through the driver because Do could wait beyond the moment of interest. Column
    // indexes start at 0 and the object names at 1, so index 2 is Column3.
    driver.Press("Game/Board/Column" + std::to_string(*column + 1));
    // The clock went below zero during the move and waited for it.
    ASSERT_TRUE(game()->IsAnyAnimationPlaying() || game()->IsGameFinished());
    ASSERT_TRUE(runtime.RunUntil([&] { return game()->IsGameFinished(); }, 3.0));
    EXPECT_FALSE(game()->IsAnyAnimationPlaying() && !game()->m_gameOverController->gameObject()->activeSelf());
    EXPECT_TRUE(game()->m_gameOverController->isTimeOut());
    EXPECT_EQ(game()->m_gameOverController->timeBonus(), 0);
    EXPECT_EQ(ShownText("GameCanvas/EndOfGame"), Text("GAMEPLAY_OUT_OF_TIME"));
    // The panel's title is read only after two more frames, since the text isn't in place in the
    // frame that ends the game.
    runtime.RunFrames(2);
    EXPECT_EQ(ShownText("GameCanvas/GameOver/Panel/Title"), Text("GAMEPLAY_TIME_FINISHED"));
}

// Opening and closing the pause popup must not start the clock by itself: four seconds pass here
// and it still reads 3:00. Only a placement sets it going.
TEST_F(GameSceneTest, PausingBeforeTheFirstMoveLeavesTheClockAtThreeMinutes) {
    StartGame(4);
    ASSERT_TRUE(Do({GameAction::Of(K::Pause)}));
    EXPECT_TRUE(game()->m_messagePopup->gameObject()->activeSelf());
    runtime.RunFor(2.0);
    ASSERT_TRUE(Do({GameAction::Of(K::Continue)}));
    runtime.RunFor(2.0);
    EXPECT_FALSE(game()->m_messagePopup->gameObject()->activeSelf());
    EXPECT_FALSE(ui()->IsTimeRunning());
    EXPECT_EQ(ShownText("GameCanvas/TopBar/Clock"), "3:00");
    ASSERT_TRUE(Do({GameAction::Place(0)}));
    runtime.RunFor(1.0);
    EXPECT_TRUE(ui()->IsTimeRunning());
    EXPECT_EQ(ShownText("GameCanvas/TopBar/Clock"), "2:59");
}

// ---- the automatic player and pictures -------------------------------------------------------

TEST_F(GameSceneTest, TheAutomaticPlayerFinishesGamesThroughTheEventSystem) {
    TempDir dir;
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        StartGame(seed);
        AutoPlayer autoPlayer(runtime);
        // Ten moves are made by hand so that the picture of the board is taken in the middle of a
        // game; PlayToEnd then carries the same game on.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(autoPlayer.WaitForInput());
            const std::optional<int> column = AutoPlayer::ChooseColumn();
            ASSERT_TRUE(column);
            ASSERT_TRUE(autoPlayer.Perform(GameAction::Place(*column)));
        }
        ASSERT_TRUE(autoPlayer.WaitForInput());
        if (seed == 7u) {
            runtime.RunFor(0.3);  // a popup in flight, if any
            ASSERT_TRUE(uikit::RenderToFile(nullptr, 540, 1080, (dir.path() / "board.png").string()));
        }
        ASSERT_TRUE(autoPlayer.PlayToEnd());
        ASSERT_TRUE(autoPlayer.WaitForEndPanel());
        const GameOverController* panel = game()->m_gameOverController;
        EXPECT_EQ(panel->gamePoints(), game()->GetPoints());
        // Every card is either used or unused on the panel, so the two counts make up the whole
        // pack however the game ended.
        EXPECT_EQ(panel->usedCards() + panel->unusedCards(), 52);
        EXPECT_GT(panel->stacksCompleted(), 0);
        if (seed == 7u) {
            ASSERT_TRUE(uikit::RenderToFile(nullptr, 540, 1080, (dir.path() / "end.png").string()));
        }
    }
    // The pictures vanish with the temporary folder unless this variable names a place to keep
    // them. The folder must exist already: copy_file doesn't create it and throws on failure.
    if (const char* keep = std::getenv("ORVEL_GAME_PICTURES")) {
        std::filesystem::copy_file(dir.path() / "board.png", std::filesystem::path(keep) / "board.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dir.path() / "end.png", std::filesystem::path(keep) / "end.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// ---- the bridge, with a platform manager running a match (no network) -----------------------

class GameBridgeTest : public GameSceneTest {
protected:
    // Puts a manager in place before a game is loaded, with a match under way and a fixed seed
    // source. Each recording event adds a word to one list, so the tests can compare the order
    // across all four.
    GameBridgeTest() {
        parts = std::make_shared<RecordingParts>();
        manager->SetParts(parts);
        manager->BuildStateMachine();
        manager->isOrvelGame = true;
        manager->SetSeedDataAccessor([] { return Quinterra::SeedData{"5f0c2a9e41d7", "2026-02-07T10:15:00"}; });
        OrvelEvents::OnBeginVideoRecording += [this] { recording.push_back("begin"); };
        OrvelEvents::OnVideoPauseRecording += [this] { recording.push_back("pause"); };
        OrvelEvents::OnVideoResumeRecording += [this] { recording.push_back("resume"); };
        OrvelEvents::OnEndVideoRecording += [this] { recording.push_back("end"); };
    }

    // Declared after the members of the base fixture, so the manager is destroyed while the scene
    // registry and the runtime still exist.
    ScopedManager manager;
    std::shared_ptr<RecordingParts> parts;
    std::vector<std::string> recording;
};

TEST_F(GameBridgeTest, TheMatchSeedDealsScoresGoUpAfterEachCloseAndTheTotalLast) {
    StartGame(1);  // the match seed replaces it
    // The manager's seed decides the deal, not the 1 given to StartGame. It is signed there and
    // converted for PlayOrder, which takes the generator's unsigned type.
    const int seed = manager->CurrentSeed;
    EXPECT_EQ(current()->GetCard(), PlayOrder(static_cast<std::uint32_t>(seed))[0]);
    EXPECT_EQ(CardsOf(board()->drawingDeck).back(), PlayOrder(static_cast<std::uint32_t>(seed))[1]);

    FillColumn(0, {Card(13)});
    FillColumn(1, {Card(10), Card(9)});
    current()->SetCard(Card(1));
    // The queen of hearts busts the 19 in column 2; after the undo she is in hand again and the 5
    // is back on the deck. Neither step may send a score.
    SetNextDraws({Card(12, PokerSuit::HEARTS), Card(5)});
    ASSERT_TRUE(Do({GameAction::Place(0)}));             // 21: 400
    ASSERT_TRUE(Do({GameAction::Place(1)}));             // a bust: nothing sent
    ASSERT_TRUE(Do({GameAction::Of(K::Undo)}));          // nothing sent
    ASSERT_TRUE(Do({GameAction::Of(K::Pause), GameAction::Of(K::Continue)}));
    ASSERT_TRUE(Do({GameAction::Of(K::Pause), GameAction::Of(K::Leave)}));
    ASSERT_TRUE(player.WaitForEndPanel());
    // Checked when the panel appears and again after its animation, to pin down that "end" isn't
    // raised early. The three pairs have to alternate, so no pause may come without its resume.
    EXPECT_THAT(recording, ElementsAre("begin", "pause", "resume", "pause", "resume", "pause", "resume"));
    ASSERT_TRUE(player.WaitForEndPanelAnimation());  // the recording ends with the panel's animation
    const GameOverController* panel = game()->m_gameOverController;
    EXPECT_GT(panel->timeBonus(), 0);
    // Scores are sent as running totals, not as increments: 400 after the close, then 400 and the
    // time bonus together. The bust and the undo leave no entry between them.
    EXPECT_THAT(parts->pushedPartialScores, ElementsAre(400.0f, static_cast<float>(400 + panel->timeBonus())));
    EXPECT_THAT(recording, ElementsAre("begin", "pause", "resume", "pause", "resume", "pause", "resume", "end"));
    // Nothing on the board answers any more, and nothing more is sent.
    for (const char* path : {"Game/Board/Column3", "GameCanvas/UndoButton", "GameCanvas/PauseButton"}) driver.Press(path);
    runtime.RunFor(1.0);
    EXPECT_EQ(parts->pushedPartialScores.size(), 2u);
    EXPECT_EQ(board()->cardContainers[2]->GetAmountCards(), 0);
}

// Continue hands the total to the finishing state and loads the launcher scene. The second press
// shows that a repeated tap neither ends the match again nor loads the launcher twice.
TEST_F(GameBridgeTest, ContinueOnTheEndPanelEndsTheMatchOnceWithTheTotal) {
    std::vector<std::unique_ptr<Quinterra::OrvelBaseState>> states;
    // Only the finishing state is registered, so the match end can be followed into it without the
    // work of the others. Ownership moves to the manager, and the state is reached again through
    // GetCurrentState below.
    states.push_back(std::make_unique<Quinterra::OrvelGameFinishingState>(manager.get()));
    manager->BuildStateMachine(std::move(states));
    int launches = 0;
    // The launcher scene is replaced by a counter, so the test sees how often it is loaded and
    // doesn't build its content.
    app.OverrideScene(Quinterra::ORVELManager::LAUNCHER_SCENE, [&](engine::Scene) { ++launches; });
    StartGame(1);
    FillColumn(0, {Card(13)});
    current()->SetCard(Card(1));
    ASSERT_TRUE(Do({GameAction::Place(0), GameAction::Of(K::Pause), GameAction::Of(K::Leave)}));
    ASSERT_TRUE(Do({GameAction::Of(K::EndPanelContinue)}));
    driver.Press("GameCanvas/GameOver/Panel/ContinueButton");
    runtime.RunFrames(5);
    const int total = game()->m_gameOverController->totalPoints();
    // Gives null when the manager is in a state of another type, and the ASSERT then stops the
    // test before score() is read.
    auto* finishing = dynamic_cast<Quinterra::OrvelGameFinishingState*>(manager->GetCurrentState());
    ASSERT_NE(finishing, nullptr);
    EXPECT_EQ(finishing->score(), static_cast<float>(total));
    EXPECT_EQ(manager->Settings().GetValue().action, Quinterra::LaunchAction::ExitGame);
    EXPECT_EQ(launches, 1);
    EXPECT_THAT(parts->pushedPartialScores, ElementsAre(400.0f, static_cast<float>(total)));
}

TEST_F(GameBridgeTest, TheRulesPlaceholderShowsItsNameAndItsCloseButtonClosesIt) {
    std::vector<std::string> launches;
    // Notes the action at the moment the launcher scene is built, so what counts is what the
    // settings say by then and not what they hold when the test ends.
    app.OverrideScene(Quinterra::ORVELManager::LAUNCHER_SCENE,
                      [&](engine::Scene) { launches.push_back(std::string(ToString(manager->Settings().GetValue().action))); });
    // The rules scene is loaded without the game, so the test supplies a dispatcher for the press.
    // It is kept over loads because it is made before the scene is.
    engine::Object::DontDestroyOnLoad(engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>()->gameObject());
    engine::SceneManager::LoadScene("ZB21Rules");
    runtime.RunFrames(2);
    EXPECT_EQ(ShownText("ZB21Rules/Title"), "ZB21Rules");
    ASSERT_TRUE(driver.Press("ZB21Rules/CloseButton"));
    runtime.RunFrames(3);
    EXPECT_THAT(launches, ElementsAre("CloseQT"));
}

TEST_F(GameBridgeTest, WithoutAMatchTheGameSendsNothingAndKeepsTheGeneratorsState) {
    // Undoes the flag the fixture set. Without a match the seed source isn't used either, so the
    // deal follows the 31 of StartGame, and a close adds 400 points without a score being sent.
    manager->isOrvelGame = false;
    StartGame(31);
    EXPECT_EQ(current()->GetCard(), PlayOrder(31)[0]);
    FillColumn(0, {Card(13)});
    current()->SetCard(Card(1));
    ASSERT_TRUE(Do({GameAction::Place(0)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_EQ(game()->GetPoints(), 400);
    EXPECT_TRUE(parts->pushedPartialScores.empty());
}

// Sends the application to the background and back at three moments: before the first move, during
// play and after the end. Only during play may the pause popup open, since before it the clock
// stands still and after it there is nothing to pause.
TEST_F(GameSceneTest, BackInTheForegroundTheGameWaitsInThePausePopupOnlyWhilePlaying) {
    StartGame(17);
    engine::Runtime::SendApplicationPause(true);
    engine::Runtime::SendApplicationPause(false);
    runtime.RunFrames(2);
    EXPECT_FALSE(game()->m_messagePopup->gameObject()->activeSelf());  // before the first move
    ASSERT_TRUE(Do({GameAction::Place(0)}));
    ASSERT_TRUE(player.WaitForInput());
    engine::Runtime::SendApplicationPause(true);
    engine::Runtime::SendApplicationPause(false);
    runtime.RunFrames(2);
    EXPECT_TRUE(game()->m_messagePopup->gameObject()->activeSelf());
    EXPECT_FALSE(ui()->IsTimeRunning());
    const float left = ui()->GetTimeRemaining();
    runtime.RunFor(3.0);
    // Compared exactly, since a stopped clock isn't touched at all during these three seconds.
    EXPECT_EQ(ui()->GetTimeRemaining(), left);
    ASSERT_TRUE(Do({GameAction::Of(K::Leave)}));
    ASSERT_TRUE(player.WaitForEndPanel());
    engine::Runtime::SendApplicationPause(true);
    engine::Runtime::SendApplicationPause(false);
    runtime.RunFrames(2);
    EXPECT_FALSE(game()->m_messagePopup->gameObject()->activeSelf());  // after the end
}

// ---- the screen: clock, counter, difference text, error marks ------------------------------

TEST_F(GameSceneTest, TheClockAnnouncesEachMinuteOnceAndBlinksOnlyInTheLastHalfMinute) {
    StartGame(5);
    ASSERT_TRUE(Do({GameAction::Place(0)}));  // the first move starts the clock
    uikit::Text* notice = ui()->m_minutesRemainingLabel;
    std::vector<std::string> notices;
    bool shown = false, blinked = false, whiteBefore = true;
    std::string last;
    // Coarse frames of 0.05 s bring the three minutes down to about 3600 frames. The loop's limit
    // of 5000 is 250 s, enough for the whole clock while still ending if the game never does.
    runtime.SetFrameSeconds(0.05);
    for (int frame = 0; frame < 5000 && !game()->IsGameFinished(); ++frame) {
        runtime.RunFrame();
        const bool now = notice->gameObject()->activeSelf();
        // Counts a notice when it appears or when its text changes while it is visible, so one
        // that stays up over many frames is listed once.
        if (now && (!shown || ShownText(notice) != last)) notices.push_back(ShownText(notice));
        shown = now;
        last = ShownText(notice);
        const bool white = ui()->m_clock->color() == uikit::Color::white();
        // The limit lies one frame above 30 s, so the frame in which the clock crosses the half
        // minute is not required to be white.
        if (ui()->GetTimeRemaining() > 30.05f) whiteBefore = whiteBefore && white;
        else blinked = blinked || !white;
    }
    // Back to the usual frame length, as the checks below run for a set time.
    runtime.SetFrameSeconds(1.0 / 60.0);
    ASSERT_TRUE(game()->IsGameFinished());
    const ::LocalizationManager& texts = *::LocalizationManager::instance();
    EXPECT_THAT(notices, ElementsAre(texts.GetLocalizedValueReplacingText("GAMEPLAY_MINUTES_REMAINING", "3"),
                                     texts.GetLocalizedValueReplacingText("GAMEPLAY_MINUTES_REMAINING", "2"),
                                     Text("GAMEPLAY_ONE_MINUTE_REMAINING")));
    EXPECT_EQ(notices[0], "3 minutes left");
    EXPECT_TRUE(whiteBefore);
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(game()->m_gameOverController->isTimeOut());
    // 30.01 s left leaves the dial as it was; 30.0 s tints it by the wave.
    ui()->m_clock->SetColor(uikit::Color::white());
    ui()->SetTimeRemaining(30.01f, true);
    EXPECT_EQ(ui()->m_clock->color(), uikit::Color::white());
    // Moves the engine's time on before the tint is read. The blink follows that time and not the
    // time left, so the expected colour is worked out from the same moment.
    runtime.RunFor(0.4);
    ui()->SetTimeRemaining(30.0f, true);
    const uikit::Color tinted = uikit::Color::Lerp(uikit::Color::white(), ui()->m_redColorForClock,
                                                   GameplayUI::BlinkFactor(engine::Time::time()));
    EXPECT_EQ(ui()->m_clock->color(), tinted);
    EXPECT_NE(tinted, uikit::Color::white());
}

// One step of the counter: the number on the label, the number it is heading for, and what the
// label says and in which colour one frame later.
struct CounterCase {
    int shown, target;
    const char* next;
    uikit::Color colour;
};

TEST_F(GameSceneTest, TheCounterStepsATenthOfTheGapInTheColourOfItsWay) {
    StartGame(6);
    // A step is a tenth of the gap but at least 1. From 0 to 1000 it is 100; from 995 the gap of 5
    // would give half a point, so it steps by 1 to 996 and can't get stuck short of its target.
    // Counting down works alike: 3 goes to 2.
    const CounterCase cases[] = {
        {0, 1000, "100", Quinterra::App::GameLayout::kCountingUpColor},
        {995, 1000, "996", Quinterra::App::GameLayout::kCountingUpColor},
        {1000, 0, "900", uikit::Color::red()},
        {3, 0, "2", uikit::Color::red()},
        {0, 0, "0", uikit::Color::white()},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.shown);
        // Resets the target to the game's own points, which are 0, so the amount added next is the
        // whole target and nothing is left from the previous case.
        ui()->SynchronizePoints();  // the game's 0
        if (c.target != 0) ui()->AddPointsTextAnimation(c.target, {0, 0, 0});
        // The counter takes the number it goes on from out of the label's text, which is why
        // writing the text is enough to set the starting point.
        ui()->m_pointsLabel->SetText(std::to_string(c.shown));
        runtime.RunFrame();
        EXPECT_EQ(ShownText(ui()->m_pointsLabel), c.next);
        EXPECT_EQ(ui()->m_pointsLabel->color(), c.colour);
    }
}

// The text starts at a given place, moves to its rest position and fades from there: towards the
// counter for a gain, on the spot for a loss. The checks are set at times within each phase.
TEST_F(GameSceneTest, TheDifferenceTextGoesToTheCounterOnAGainAndFadesWhereItRestsOnALoss) {
    StartGame(9);
    uikit::Text* label = ui()->m_pointsDifferenceLabel;
    EXPECT_EQ(label->color().a, 0.0f);
    const engine::Vector3 rest = label->transform()->position();
    const engine::Vector3 counter = ui()->m_pointsLabel->transform()->position();
    const engine::Vector3 origin = rest + engine::Vector3(-200, -400, 0);
    // The rest position and the counter must lie well apart, or the later checks could not tell a
    // text that moves from one that stays.
    ASSERT_GT((counter - rest).magnitude(), 10.0f);
    for (int difference : {400, -400}) {
        SCOPED_TRACE(difference);
        ui()->SynchronizePoints();
        ui()->AddPointsTextAnimation(difference, origin);
        // The target changes as soon as the text starts, not when it arrives. The game's points
        // are 0 here, so after the synchronising it equals the difference, even when negative.
        EXPECT_EQ(ui()->pointsTarget(), difference);
        EXPECT_EQ(ShownText(label), difference > 0 ? "+400" : "-400");
        EXPECT_EQ(label->color(), difference > 0 ? uikit::Color::green() : uikit::Color::red());
        // Placed on a canvas child, read back within a few pixels.
        EXPECT_LT((label->transform()->position() - origin).magnitude(), 12.0f);
        runtime.RunFor(0.55);  // moved, resting
        EXPECT_LT((label->transform()->position() - rest).magnitude(), 0.01f);
        // 0.88 s in all: the alpha is strictly between 0 and 1, so the fade has begun and isn't
        // over, and the distance from the rest position now shows the direction.
        runtime.RunFor(0.33);  // fading
        EXPECT_GT(label->color().a, 0.0f);
        EXPECT_LT(label->color().a, 1.0f);
        const float moved = (label->transform()->position() - rest).magnitude();
        if (difference > 0) {
            EXPECT_GT(moved, 1.0f);
        } else {
            EXPECT_LT(moved, 0.01f);
        }
        // After 1.18 s both kinds end alike, clear in colour and placed on the counter, although
        // the loss didn't travel there by fading.
        runtime.RunFor(0.3);
        EXPECT_EQ(label->color(), uikit::Color::clear());
        EXPECT_EQ(label->transform()->position(), counter);
    }
    // A new one stops the old where it is; the target holds both.
    ui()->SynchronizePoints();
    ui()->AddPointsTextAnimation(100, origin);
    runtime.RunFor(0.2);
    // Comes 0.2 s into the first text's move. The label is reused and shows only "+50", but the
    // 100 is already in the target, so the counter still reaches 150.
    ui()->AddPointsTextAnimation(50, origin);
    runtime.RunFor(1.2);
    EXPECT_EQ(ui()->pointsTarget(), 150);
    EXPECT_EQ(ShownText(label), "+50");
    EXPECT_EQ(ShownText(ui()->m_pointsLabel), "150");
}

// The marks follow the error count in both directions. Had the undo left the count at 2, the
// repeated bust would be the third and end the game.
TEST_F(GameSceneTest, AnUndoAfterTheSecondBustClearsItsMarkAndABustMarksItAgain) {
    const Quinterra::App::GameArt& art = Quinterra::App::TheGameArt();
    StartGame(14);
    FillColumn(0, {Card(10), Card(9)});
    FillColumn(1, {Card(10, PokerSuit::HEARTS), Card(9, PokerSuit::HEARTS)});
    current()->SetCard(Card(13));
    SetNextDraws({Card(13, PokerSuit::HEARTS), Card(5)});
    // A mark counts as used when its picture is the error picture; the image objects themselves
    // stay the same all the time.
    auto marks = [&] {
        std::vector<bool> used;
        for (uikit::Image* mark : ui()->m_errorIndicators) used.push_back(mark->sprite() == art.errorMark);
        return used;
    };
    ASSERT_TRUE(Do({GameAction::Place(0), GameAction::Place(1)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_THAT(marks(), ElementsAre(true, true, false));
    ASSERT_TRUE(Do({GameAction::Of(K::Undo)}));
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_THAT(marks(), ElementsAre(true, false, false));
    EXPECT_EQ(ui()->userFails(), 1);
    ASSERT_TRUE(Do({GameAction::Place(1)}));  // the same king on the restored 19
    ASSERT_TRUE(player.WaitForInput());
    EXPECT_THAT(marks(), ElementsAre(true, true, false));
    EXPECT_FALSE(game()->IsGameFinished());
}

// ---- the end panel ---------------------------------------------------------------------------

// The panel on a frozen local date: 7 February 2026, noon in a fixed zone an hour east of UTC.
class EndPanelTest : public GameSceneTest {
protected:
    static constexpr std::int64_t kFebruary7Noon = 639060624000000000LL;

    // Sets the zone and the clock before a scene is loaded. In the POSIX form the sign is
    // reversed, so CET-1 lies one hour east of UTC, and without a summer rule it stays so all
    // year. tzset makes the C library take up the new value.
    EndPanelTest() {
        // Copied into a string of its own, since the setenv on the next line may invalidate the
        // pointer from getenv. It stays empty when the variable wasn't set.
        if (const char* zone = std::getenv("TZ")) m_zone = zone;
        setenv("TZ", "CET-1", 1);
        tzset();
        runtime.clock().SetStartUtcTicks(kFebruary7Noon);
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow: the old value,
    // or no variable at all if there was none.
    ~EndPanelTest() override {
        if (m_zone) setenv("TZ", m_zone->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    static GameOverController* panel() { return game()->m_gameOverController; }
    // A fresh scene whose panel is configured as the end of a game would.
    GameOverController* Configure(int points, int bonus, int stacks = 3, bool timeOut = false) {
        // A new game gives a new panel with its marks and labels untouched, while the preferences
        // file stays, which is what lets one call compare with the total of the one before.
        StartGame(1);
        panel()->gameObject()->SetActive(true);
        panel()->ConfigureWithPoints(points, bonus, 30, 22, 2, stacks, timeOut);
        return panel();
    }
    static bool IsNew(uikit::Text* mark) { return mark->gameObject()->activeSelf(); }
    // The stream is a temporary and closes at the end of its own statement, so the text is fully
    // written before Reload reads the file. It replaces the whole store, including keys the text
    // doesn't name.
    static void Store(const std::string& json) {
        std::ofstream(engine::PlayerPrefs::filePath()) << json;
        engine::PlayerPrefs::Reload();
    }

private:
    std::optional<std::string> m_zone;
};

TEST_F(EndPanelTest, TheBestTotalsOfTheDayAndOfAllTime) {
    EXPECT_EQ(GameOverController::TodayText(), "02_07_2026");
    GameOverController* p = Configure(3000, 125);
    EXPECT_TRUE(IsNew(p->m_bestTodayNewText));
    EXPECT_TRUE(IsNew(p->m_bestAllTimeNewText));
    EXPECT_EQ(ShownText(p->m_bestTodayLabel), "3125");
    EXPECT_EQ(ShownText(p->m_bestAllTimeLabel), "3125");
    EXPECT_EQ(p->m_bestTodayText->color(), p->m_bestTodayNewText->color());
    EXPECT_EQ(p->m_bestAllTimeLabel->color(), p->m_bestAllTimeNewText->color());
    // Drops the values held in memory, so the checks after it prove that the panel saved them and
    // didn't merely set them.
    engine::PlayerPrefs::Reload();  // what the file holds
    EXPECT_EQ(engine::PlayerPrefs::GetString("orVelLumeno_best_points_today_date"), "02_07_2026");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("orVelLumeno_best_points_today"), 3125);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("orVelLumeno_best_alltime"), 3125);

    // Cases run in order and may build on the store of the one before. On the next day 2000 is a
    // new best of the day while 3125 stays the best of all time. A stored date that isn't today
    // voids its 9000, and a text or a negative number counts as no best. A total must be higher to
    // be new, so an equal one, or 0 on an empty store, is not.
    struct Case {
        const char* name;
        const char* stored;  // empty: as the last case left it
        int total;
        double daysLater;
        bool newToday, newAll;
        const char* today;
        const char* all;
    };
    const Case cases[] = {
        {"the same total that day", "", 3125, 0, false, false, "3125", "3125"},
        {"a lower total that day", "", 2000, 0, false, false, "3125", "3125"},
        {"the next day", "", 2000, 1, true, false, "2000", "3125"},
        {"a stored date of another day", R"({"orVelLumeno_best_points_today": 9000, "orVelLumeno_best_points_today_date": "02_06_2026"})",
         500, 0, true, true, "500", "500"},
        {"stored bests of the wrong type and range",
         R"({"orVelLumeno_best_points_today": "9000", "orVelLumeno_best_points_today_date": "02_07_2026", "orVelLumeno_best_alltime": -7})",
         100, 0, true, true, "100", "100"},
        {"a total of 0 on an empty store", "{}", 0, 0, false, false, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.stored) Store(c.stored);
        // Days are counted from the fixed start and don't add up over the cases, so 0 returns to 7
        // February after the case a day later. A day is 864,000,000,000 ticks.
        runtime.clock().SetStartUtcTicks(kFebruary7Noon + static_cast<std::int64_t>(c.daysLater * 864000000000.0));
        p = Configure(c.total, 0);
        EXPECT_EQ(IsNew(p->m_bestTodayNewText), c.newToday);
        EXPECT_EQ(IsNew(p->m_bestAllTimeNewText), c.newAll);
        EXPECT_EQ(ShownText(p->m_bestTodayLabel), c.today);
        EXPECT_EQ(ShownText(p->m_bestAllTimeLabel), c.all);
        if (!c.newToday) {
            EXPECT_EQ(p->m_bestTodayText->color(), uikit::Color::white());
        }
    }
    EXPECT_TRUE(log.Contains("orVelLumeno_best_alltime"));
}

TEST_F(EndPanelTest, StackIconsTheScenesTitleAndTheFourCallbacksOnceWhenSpedUp) {
    const Quinterra::App::GameArt& art = Quinterra::App::TheGameArt();
    GameOverController* p = Configure(1000, 0, 5);
    ASSERT_EQ(p->stackImages.size(), 20u);
    // There are always twenty icons. With 5 stacks those at index 0 to 4 get the filled picture,
    // but all stay hidden until the animation starts showing them.
    for (std::size_t i = 0; i < p->stackImages.size(); ++i) {
        EXPECT_FALSE(p->stackImages[i]->gameObject()->activeSelf());
        EXPECT_EQ(p->stackImages[i]->sprite(), i < 5 ? art.stackOn : art.stackOff) << i;
    }
    EXPECT_TRUE(game()->soundManager->m_musicAudioSource->isPlaying());
    auto* animation = p->gameObject()->GetComponent<uikit::Animation>();
    std::vector<std::string> fired;
    // Keeps the names in the order they are raised, so both a missing callback and one raised
    // twice are seen in the comparison.
    animation->eventRaised += [&](std::string name) { fired.push_back(name); };
    ASSERT_TRUE(player.WaitForEndPanel());
    EXPECT_EQ(ShownText(p->m_titleLabel), Text("GAMEOVER_TITLE"));
    EXPECT_FALSE(game()->soundManager->m_musicAudioSource->isPlaying());
    ASSERT_TRUE(animation->isPlaying());
    // A tap in the first second changes nothing and leaves the next one free.
    driver.Press("GameCanvas/GameOver/Panel/Title");
    // Too early a tap is ignored, and it must not use up the speeding up either: the tap after the
    // first second still works.
    EXPECT_FALSE(p->doFastAnimations());
    EXPECT_FLOAT_EQ((*animation)["GameOver"]->speed, 1.0f);
    ASSERT_TRUE(runtime.RunUntil([&] { return (*animation)["GameOver"]->time > 1.05f; }, 3.0));
    driver.Press("GameCanvas/GameOver/Panel/Title");
    EXPECT_TRUE(p->doFastAnimations());
    EXPECT_FLOAT_EQ((*animation)["GameOver"]->speed, 10.0f);
    ASSERT_TRUE(player.WaitForEndPanelAnimation());
    // At ten times the speed one frame of 1/60 s covers about 0.17 s of the animation. Callbacks
    // stepped over within a frame must still be raised, once each and in order.
    EXPECT_THAT(fired, ElementsAre("StartShowingStacks", "PlayUsedCardsSound", "PlayPointSound", "PlayTotalPointSound"));
    for (uikit::Image* icon : p->stackImages) EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(game()->soundManager->m_sfxAudioSource->clip(), game()->soundManager->gameOverScreenTotalPointsSound);
}

// Leaves a game twice, once after a close and once without. A time bonus is given only with a
// completed stack, so an ace on the king (21) earns one and a 2 (12) gives 0 and no flying text.
TEST_F(EndPanelTest, TheTimeBonusFliesFromTheClockIntoTheCounter) {
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst);
        StartGame(19);
        FillColumn(0, {Card(13)});
        current()->SetCard(Card(closeFirst ? 1 : 2));
        ASSERT_TRUE(Do({GameAction::Place(0), GameAction::Of(K::Pause), GameAction::Of(K::Leave)}));
        ASSERT_TRUE(runtime.RunUntil([&] { return panel()->hasAppeared(); }, 5.0));
        const int bonus = panel()->timeBonus();
        const int points = game()->GetPoints();
        EXPECT_EQ(bonus > 0, closeFirst);
        // The bonus goes into the counter's target when the panel appears, while the game's own
        // points stay without it.
        EXPECT_EQ(ui()->pointsTarget(), points + bonus);
        if (closeFirst) {
            EXPECT_EQ(ShownText(ui()->m_pointsDifferenceLabel), "+" + std::to_string(bonus));
            EXPECT_LT((ui()->m_pointsDifferenceLabel->transform()->position() - ui()->GetClockPositionForPoints()).magnitude(),
                      60.0f);
        } else {
            EXPECT_EQ(ui()->m_pointsDifferenceLabel->color().a, 0.0f);
        }
        // Time enough for the text to fly and the counter to run up; the label then has to show
        // the full total, also when the bonus is 0.
        runtime.RunFor(2.0);
        EXPECT_EQ(ShownText(ui()->m_pointsLabel), std::to_string(points + bonus));
    }
}

// ---- texts, sounds and the small parts -------------------------------------------------------

struct LanguageCase {
    engine::SystemLanguage system;
    // Chooses between the shipped assets and a copy in which the French text file is left out.
    bool withFrenchFile;
    const char* suffix;
    const char* pause;
    // Part of the expected log line, or null when the case isn't checked for one.
    const char* logged;
};

TEST_F(GameSceneTest, WithoutAPlatformTheSystemLanguageGivesTextsAndPicturesAtOnce) {
    const Quinterra::App::GameArt& art = Quinterra::App::TheGameArt();
    // The shipped assets without the French text file.
    const std::filesystem::path shipped = engine::Application::dataPath();
    TempDir noFrench;
    // Builds a second asset folder from links. Everything but the translations is linked as a
    // whole; that folder is made anew, so a single file can be left out without touching the
    // shipped assets.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "Translations")
            std::filesystem::create_symlink(entry.path(), noFrench.path() / entry.path().filename());
    std::filesystem::create_directories(noFrench.path() / "Translations");
    for (const char* language : {"en", "es"}) {
        const std::string name = std::string("localizedText_") + language + ".json";
        std::filesystem::create_symlink(shipped / "Translations" / name, noFrench.path() / "Translations" / name);
    }
    const LanguageCase cases[] = {
        {engine::SystemLanguage::Spanish, true, "es", "PAUSA", nullptr},
        {engine::SystemLanguage::French, true, "fr", "PAUSE", nullptr},
        {engine::SystemLanguage::Portuguese, true, "en", "PAUSE",
         "Language file for pt not found, loading english (en) by default"},
        {engine::SystemLanguage::French, false, "en", "PAUSE", "Language file for fr not found"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.system)) + (c.withFrenchFile ? "" : " without its file"));
        // The text table outlives scene loads and a later scene keeps it, so the old one must go
        // or the new language would never be read. It is destroyed at once, before the load can
        // find it.
        if (::LocalizationManager::instance()) engine::Object::DestroyImmediate(::LocalizationManager::instance()->gameObject());
        engine::Application::SetDataPath(c.withFrenchFile ? shipped.string() : noFrench.path().string());
        // Drops what was loaded from the previous folder, so this case's texts come from the path
        // just set. Path, resources and language must all be in place before StartGame.
        engine::Resources::ResetForTests();
        engine::Application::SetSystemLanguage(c.system);
        // Cleared for each case, so an expected line can't have been left by an earlier one.
        log.Clear();
        StartGame(2);
        EXPECT_EQ(::LocalizationManager::Suffix(), c.suffix);
        EXPECT_EQ(ShownText("GameCanvas/PauseButton/Label"), c.pause);
        EXPECT_EQ(ShownText("GameCanvas/PauseButton/Label"), Text("GAMEPLAY_PAUSE"));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // The board's pictures follow the table; the pause popup's picture the language itself.
        board()->ShowWildWarning(true);
        const std::string suffix = c.suffix;
        EXPECT_EQ(board()->wildWarningImage->sprite(),
                  suffix == "es" ? art.wild.spanish : suffix == "fr" ? art.wild.french : art.wild.english);
        ASSERT_TRUE(Do({GameAction::Of(K::Pause)}));
        runtime.RunFrames(2);
        // French without its file shows the difference: the texts and the board's picture fall
        // back to English, while the pause popup still has the French picture, chosen by the
        // system language.
        const auto* picture = driver.Find("GameCanvas/PausePopup/Panel/Title")->GetComponent<uikit::Image>();
        const Quinterra::App::SpritePtr expected = c.system == engine::SystemLanguage::Spanish ? art.paused.spanish
                                                   : c.system == engine::SystemLanguage::French  ? art.paused.french
                                                                                                 : art.paused.english;
        EXPECT_EQ(picture->sprite(), expected);
    }
    // The data path is shared by all tests, and the linked folder disappears when this one ends.
    engine::Application::SetDataPath(shipped.string());
}

// With a platform the language comes from it and not from the system, so the table stays unready
// after the scene has loaded and fills only on the platform's notice. Later language changes reach
// it through an event.
TEST_F(GameSceneTest, WithAPlatformTheTableWaitsForItAndFollowsThePlayersLanguage) {
    ScopedManager manager;
    auto& localization = Quinterra::LocalizationManager::LoadAsset("localization/localization_manager");
    manager->SetLocalizationManager(&localization);
    // Captured by reference in the accessor below, so assigning to it is enough to change the
    // player's language for the next lookup.
    std::string language = "es_ES";
    Quinterra::LocalizationManager::SetPlayerLanguageAccessor([&] { return language; });
    localization.GetLocalizedText("", false);  // takes its languages and the player's
    StartGame(3);
    ASSERT_NE(::LocalizationManager::instance(), nullptr);
    EXPECT_FALSE(::LocalizationManager::instance()->GetIsReady());  // the platform is not ready
    Quinterra::ORVELManager::NotifyAddOnORVELManagerInitialized();
    EXPECT_EQ(::LocalizationManager::Suffix(), "es");
    EXPECT_EQ(Text("GAMEPLAY_PAUSE"), "PAUSA");
    language = "fr_FR";  // not one of the platform's: its fallback
    // The order matters: the platform side first takes in the new language, and only then is the
    // change announced to the table, which would otherwise read the old one.
    localization.GetLocalizedText("", false);
    localization.OnPlayerLanguageChanged.Invoke();
    EXPECT_EQ(::LocalizationManager::Suffix(), "en");
    EXPECT_EQ(Text("GAMEPLAY_PAUSE"), "PAUSE");
    // A later scene keeps the one table.
    ::LocalizationManager* table = ::LocalizationManager::instance();
    StartGame(4);
    EXPECT_EQ(::LocalizationManager::instance(), table);
}

// Follows the volumes the whole way: defaults from an empty store, live changes by the sliders,
// saving when the popup closes, and reading back in a new game.
TEST_F(GameSceneTest, VolumesComeFromTheStoreAndTheSoundPanelInThePausePopupKeepsThem) {
    StartGame(2);
    SoundManager* sounds = game()->soundManager;
    EXPECT_FLOAT_EQ(sounds->m_cardsAudioSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds->m_sfxAudioSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds->m_combosAudioSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds->m_musicAudioSource->volume(), 0.5f);
    ASSERT_TRUE(Do({GameAction::Of(K::Pause)}));
    auto* panel = driver.Find("GameCanvas/PausePopup/Panel/SoundSettings")->GetComponent<SoundSettingsPopup>();
    EXPECT_FLOAT_EQ(panel->m_sfxSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(panel->m_musicSlider->value(), 0.5f);
    // Moving the effects slider plays the deal sound at the new volume.
    ASSERT_TRUE(driver.Press("GameCanvas/PausePopup/Panel/SoundSettings/SoundsSlider/Track"));
    // The press lands in the middle of the track, so the value is only bounded here and then kept,
    // as the later checks need the exact figure.
    const float effects = panel->m_sfxSlider->value();
    EXPECT_LT(effects, 0.9f);
    EXPECT_GT(effects, 0.1f);
    EXPECT_EQ(sounds->m_cardsAudioSource->clip(), sounds->initialCardsSound);
    EXPECT_TRUE(sounds->m_cardsAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(sounds->m_cardsAudioSource->volume(), effects);
    // The music slider is set directly. It governs the music alone, while the effects slider also
    // drives the cards' and the combos' sources.
    panel->m_musicSlider->SetValue(0.8f);
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(sounds->m_musicAudioSource->volume(), 0.8f);
    EXPECT_FLOAT_EQ(sounds->m_combosAudioSource->volume(), effects);
    // The music button does nothing.
    ASSERT_TRUE(driver.Press("GameCanvas/PausePopup/Panel/SoundSettings/MusicButton"));
    EXPECT_TRUE(game()->m_messagePopup->gameObject()->activeSelf());
    // Moving the sliders changes the sounds at once but writes nothing; the store is written only
    // when the popup goes away.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SoundSettingsPopup::sc_playerPrefsSoundVolumeString));
    ASSERT_TRUE(Do({GameAction::Of(K::Continue)}));
    runtime.RunFor(1.0);
    ASSERT_FALSE(game()->m_messagePopup->gameObject()->activeSelf());
    engine::PlayerPrefs::Reload();  // what the file holds
    // These keys are spelled "orVellumeno" and those of the best totals "orVelLumeno". Saved files
    // hold exactly these strings, so making them alike would lose stored values.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("orVellumeno_sound_volume"), effects);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("orVellumeno_music_volume"), 0.8f);
    StartGame(2);
    EXPECT_FLOAT_EQ(game()->soundManager->m_cardsAudioSource->volume(), effects);
    EXPECT_FLOAT_EQ(game()->soundManager->m_musicAudioSource->volume(), 0.8f);
}

TEST_F(GameSceneTest, TheFrameRateKeeperAndTheHomeScreenThatNothingShows) {
    StartGame(3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    // Another rate set from outside lasts at most a frame, because the scene sets 30 again while
    // it runs.
    engine::Application::SetTargetFrameRate(60);
    runtime.RunFrame();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    // The game dealt at once; the home screen waits, built, until something shows it.
    ASSERT_TRUE(game()->m_homeScreen);
    EXPECT_FALSE(game()->m_homeScreen->activeSelf());
    EXPECT_NE(current(), nullptr);
    game()->ShowHomeScreen();
    runtime.RunFrames(2);
    EXPECT_EQ(ShownText("GameCanvas/HomeScreen/PlayButton/Label"), Text("HOME_PLAY"));
    // The home screen lies over the board and catches what is pointed at a column, so no card can
    // be placed while it is showing.
    EXPECT_EQ(uikit::UiDriver::TopAt(uikit::UiDriver::ScreenCenter(*driver.Find("Game/Board/Column1")))->name(), "HomeScreen");
    ASSERT_TRUE(driver.Press("GameCanvas/HomeScreen/PlayButton"));
    runtime.RunFor(0.5);
    auto* group = game()->m_homeScreen->GetComponent<uikit::CanvasGroup>();
    // Half a second in, the screen is about halfway through its fade. By 1.2 s it has been
    // destroyed, so the group pointer must not be used after that.
    EXPECT_GT(group->alpha(), 0.3f);
    EXPECT_LT(group->alpha(), 0.7f);
    runtime.RunFor(0.7);
    EXPECT_FALSE(game()->m_homeScreen);
    game()->ShowHomeScreen();  // gone: nothing to show
    ASSERT_TRUE(Do({GameAction::Place(0)}));
}

// Pictures of the pause popup, of the third bust and of the end panel after its animation, in
// Spanish and French; kept in ORVEL_GAME_PICTURES when it names a folder.
TEST_F(EndPanelTest, PicturesOfThePausePopupTheThirdBustAndTheEndPanel) {
    TempDir dir;
    std::vector<std::string> names;
    for (const auto& [language, code] : {std::pair{engine::SystemLanguage::Spanish, "es"},
                                         std::pair{engine::SystemLanguage::French, "fr"}}) {
        // As in the language test, the surviving table is destroyed so that the next StartGame
        // reads the new system language.
        if (::LocalizationManager::instance()) engine::Object::DestroyImmediate(::LocalizationManager::instance()->gameObject());
        engine::Application::SetSystemLanguage(language);
        StartGame(7);
        ASSERT_EQ(::LocalizationManager::Suffix(), code);
        // Names each picture by what it shows and the language, such as pause_es.png, and
        // remembers the name for the copying at the end. Four pictures in two languages make
        // eight.
        auto picture = [&](const std::string& what) {
            names.push_back(what + "_" + code + ".png");
            ASSERT_TRUE(uikit::RenderToFile(nullptr, 540, 1080, (dir.path() / names.back()).string()));
        };
        ASSERT_TRUE(Do({GameAction::Place(0)}));
        runtime.RunFrames(3);
        EXPECT_TRUE(ui()->m_minutesRemainingLabel->gameObject()->activeSelf());
        picture("notice");
        ASSERT_TRUE(Do({GameAction::Of(K::Pause)}));
        runtime.RunFrames(2);
        picture("pause");
        ASSERT_TRUE(Do({GameAction::Of(K::Continue)}));
        // Column 1 already holds the card placed for the notice, so the three busts go to the
        // other columns. Each stands at 19; the king in hand and the two queens set as draws bust
        // them, and the third bust ends the game without another draw.
        FillColumn(1, {Card(10), Card(9)});
        FillColumn(2, {Card(10, PokerSuit::HEARTS), Card(9, PokerSuit::HEARTS)});
        FillColumn(3, {Card(10, PokerSuit::SPADES), Card(9, PokerSuit::SPADES)});
        current()->SetCard(Card(13));
        SetNextDraws({Card(12), Card(12, PokerSuit::HEARTS)});
        ASSERT_TRUE(Do({GameAction::Place(1), GameAction::Place(2), GameAction::Place(3)}));
        // A few frames into the end, so that the picture catches the busts before the end panel
        // covers the board.
        runtime.RunFrames(10);
        picture("busts");
        ASSERT_TRUE(player.WaitForEndPanelAnimation());
        picture("end");
    }
    if (const char* keep = std::getenv("ORVEL_GAME_PICTURES")) {
        for (const std::string& name : names)
            std::filesystem::copy_file(dir.path() / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

// Every text of the screen, the popups and the panel against what it is drawn over.
TEST(GameSceneColours, TextsAreReadable) {
    using namespace Quinterra::App::GameLayout;
    using uikit::Color;
    using uikit::ContrastRatio;
    // The top bar is partly transparent, so its texts are judged against the bar blended over the
    // table and not against the bar's own colour.
    const Color table(0.05f, 0.32f, 0.2f), panel = uikit::DefaultTheme().panel;
    const Color bar = uikit::Composite(kTopBarColor, table), outline(0.02f, 0.03f, 0.04f);
    for (Color counter : {kCountingUpColor, Color::red(), Color::white()}) EXPECT_GE(ContrastRatio(counter, bar), 4.5f);
    // These texts move over changing backgrounds, so the dark outline around them is what the
    // contrast is measured against.
    for (Color floating : {Color::green(), Color::red(), Color::white()}) EXPECT_GE(ContrastRatio(floating, outline), 4.5f);
    for (Color text : {Color::white(), kNewBestColor}) EXPECT_GE(ContrastRatio(text, panel), 4.5f);
    EXPECT_GE(ContrastRatio(uikit::DefaultTheme().button.color, uikit::DefaultTheme().buttonFace), 4.5f);
    EXPECT_GE(ContrastRatio(uikit::DefaultTheme().caption.color, table), 4.5f);  // the hint
}

// Words are parted by spaces or commas, and columns are written from 1 but stored from 0, so c4
// gives 3. One bad word, such as a fifth column or a wait without a number, makes the whole result
// empty, so half a script is never played.
TEST(GameScript, WordsAndTheirErrors) {
    std::string error;
    const auto actions = Quinterra::App::ParseGameScript("c1, c4 undo pause continue leave end w41.7", &error);
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[1].column, 3);
    EXPECT_EQ(actions[2].kind, K::Undo);
    EXPECT_EQ(actions[6].kind, K::EndPanelContinue);
    EXPECT_FLOAT_EQ(actions[7].seconds, 41.7f);
    EXPECT_TRUE(Quinterra::App::ParseGameScript("c5", &error).empty());
    EXPECT_EQ(error, "not an action: c5");
    EXPECT_TRUE(Quinterra::App::ParseGameScript("wsoon", &error).empty());
}

}  // namespace
}  // namespace orvel::testing
