/*
 * Checks the deck's order, a column's point totals, the streak rewards, the clock text and the
 * shuffle. Only the shuffle test needs the engine fixture, because its deck is a component on a
 * game object; the others work on plain values. The random generator is shared state, so the
 * shuffle test seeds it again before each sequence it compares.
 */
#include "game/board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/orvel_random.h"
#include "game/game_manager.h"
#include "game/gameplay_ui.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace orvel::testing {
namespace {

PokerCard C(int number, PokerSuit suit = PokerSuit::HEARTS) { return PokerCard::CreateCard(suit, number); }

TEST(PokerCardTest, TheDecksOrderNamesAndColours) {
    const std::vector<PokerCard> deck = PokerCard::CreateFullDeck();
    ASSERT_EQ(deck.size(), 52u);
    for (int k = 0; k < 52; ++k) {
        // Suits run from 1 to 4 in blocks of 13 numbers: index 14 must give suit 2 and number 2.
        EXPECT_EQ(static_cast<int>(deck[k].suit), k / 13 + 1);
        EXPECT_EQ(deck[k].number, k % 13 + 1);
    }
    EXPECT_EQ(C(11, PokerSuit::SPADES).GetCardName(), "11 SPADES");
    EXPECT_EQ(C(1, PokerSuit::CLOVER).GetCardName(), "1 CLOVER");
    EXPECT_TRUE(C(11, PokerSuit::CLOVER).IsBlackJack());
    EXPECT_TRUE(C(11, PokerSuit::SPADES).IsBlackJack());
    EXPECT_FALSE(C(11, PokerSuit::DIAMONDS).IsBlackJack());
    EXPECT_FALSE(C(12, PokerSuit::SPADES).IsBlackJack());
}

struct PointsCase {
    std::vector<PokerCard> cards;
    int min, max;
};

TEST(ColumnPointsTest, AtMostOneAceCountsEleven) {
    // The maximum is 10 above the minimum only when an ace is held and the sum fits: four aces and
    // a 7 give 11 or 21, while an ace, a 10 and a 5 stay at 16 because 26 is over the limit.
    const PointsCase cases[] = {
        {{C(1), C(13)}, 11, 21},
        {{C(1), C(1), C(9)}, 11, 21},
        {{C(1), C(1), C(1), C(1), C(7)}, 11, 21},
        {{C(10), C(11, PokerSuit::SPADES)}, 20, 20},
        {{C(1), C(9), C(11, PokerSuit::CLOVER)}, 20, 20},
        {{C(10), C(8), C(11)}, 28, 28},
        {{C(2), C(3), C(4), C(5), C(6)}, 20, 20},
        {{C(1), C(10), C(5)}, 16, 16},
        {{}, 0, 0},
    };
    for (const PointsCase& c : cases) {
        EXPECT_EQ(CardContainerGame::CalculatePoints(true, c.cards), c.min);
        EXPECT_EQ(CardContainerGame::CalculatePoints(false, c.cards), c.max);
    }
}

TEST(ScoringTest, StreakPoints) {
    // The index is the streak length; rewards double from 2 up to 6, and lengths 7 and 8 give
    // nothing again.
    const int expected[] = {0, 0, 250, 500, 1000, 2000, 4000, 0, 0};
    for (int streak = 0; streak < 9; ++streak) EXPECT_EQ(GameManager::ComboPoints(streak), expected[streak]) << streak;
}

TEST(ClockTextTest, MinutesAndSeconds) {
    // Fractions are cut off and not rounded, so 119.99 seconds reads 1:59, and a negative time
    // reads as zero.
    EXPECT_EQ(GameplayUI::FormatClock(119.99f), "1:59");
    EXPECT_EQ(GameplayUI::FormatClock(180.0f), "3:00");
    EXPECT_EQ(GameplayUI::FormatClock(59.99f), "0:59");
    EXPECT_EQ(GameplayUI::FormatClock(60.0f), "1:00");
    EXPECT_EQ(GameplayUI::FormatClock(0.4f), "0:00");
    EXPECT_EQ(GameplayUI::FormatClock(0.0f), "0:00");
    EXPECT_EQ(GameplayUI::FormatClock(-3.0f), "0:00");
}

class DeckTest : public RuntimeTest {};

TEST_F(DeckTest, TheShuffleTakesExactly52DrawsOfTheSharedGenerator) {
    auto* deck = engine::GameObject::Create("Deck")->AddComponent<InitialDeck>();
    Quinterra::OrvelRandom::InitState(std::uint32_t{99});
    deck->ShuffleCards();
    const std::vector<PokerCard> first = deck->cards();
    const int next = Quinterra::OrvelRandom::Range(0, 1 << 30);
    Quinterra::OrvelRandom::InitState(std::uint32_t{99});
    // A range with one possible value still has to advance the generator, so the draw after this
    // loop shows whether the shuffle took the same number of draws.
    for (int i = 0; i < 52; ++i) Quinterra::OrvelRandom::Range(0, 1);
    EXPECT_EQ(Quinterra::OrvelRandom::Range(0, 1 << 30), next);
    Quinterra::OrvelRandom::InitState(std::uint32_t{99});
    deck->ShuffleCards();
    EXPECT_EQ(deck->cards(), first);
    EXPECT_NE(first, PokerCard::CreateFullDeck());
    PokerCard card;
    ASSERT_TRUE(deck->DrawTopCard(card));
    EXPECT_EQ(card, first.front());
    EXPECT_EQ(deck->GetAmountOfCards(), 51);
}

}  // namespace
}  // namespace orvel::testing
