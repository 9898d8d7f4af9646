/*
 * Builds cards, names them and lists a full deck of 52 in a fixed, unshuffled order, suit by suit.
 */
#include "game/poker_card.h"

const char* SuitName(PokerSuit suit) {
    switch (suit) {
        case PokerSuit::HEARTS: return "HEARTS";
        case PokerSuit::DIAMONDS: return "DIAMONDS";
        case PokerSuit::SPADES: return "SPADES";
        case PokerSuit::CLOVER: return "CLOVER";
    }
    // Reached only by a value outside the four suits, such as one made by a cast.
    return "UNKNOWN";
}

std::string PokerCard::GetCardName() const { return std::to_string(number) + " " + SuitName(suit); }

std::vector<PokerCard> PokerCard::CreateFullDeck() {
    std::vector<PokerCard> deck;
    deck.reserve(52);
    // k = 0 gives suit 1, number 1; k = 14 gives suit 2, number 2; k = 51 gives suit 4, number 13.
    for (int k = 0; k < 52; ++k) deck.push_back(CreateCard(static_cast<PokerSuit>(k / 13 + 1), k % 13 + 1));
    return deck;
}

PokerCard PokerCard::CreateCard(PokerSuit aSuit, int aNumber) { return PokerCard{aSuit, aNumber}; }
