#pragma once
// The card model: suits, the 52-card deck in its fixed order and where a card lies.
#include <cstdint>
#include <string>
#include <vector>

enum class PokerSuit : std::int32_t { HEARTS = 1, DIAMONDS = 2, SPADES = 3, CLOVER = 4 };

enum class CardLocation : std::int32_t { DRAWING_DECK = 0, CURRENT_CARD = 1, GAME_STACK = 2, REMOVED = 3 };

// The suit's enumeration name ("SPADES"); "UNKNOWN" outside the enumeration.
const char* SuitName(PokerSuit suit);

struct PokerCard {
    PokerSuit suit = PokerSuit::HEARTS;
    int number = 1;  // 1 the ace, 11 the jack, 12 the queen, 13 the king

    bool IsBlack() const { return suit == PokerSuit::SPADES || suit == PokerSuit::CLOVER; }
    // The wild card: a black jack.
    bool IsBlackJack() const { return IsBlack() && number == 11; }
    // "11 SPADES".
    std::string GetCardName() const;
    // What the card adds to a column: the ace 1, faces 10.
    int Value() const { return number < 10 ? number : 10; }

    // Suits in the enumeration's order, each from 1 to 13: index k is suit k / 13 + 1, number
    // k mod 13 + 1.
    static std::vector<PokerCard> CreateFullDeck();
    static PokerCard CreateCard(PokerSuit aSuit, int aNumber);

    bool operator==(const PokerCard&) const = default;
};
