#pragma once
// The card game's scene as a test reaches into it: the cards, the order a seed deals them in,
// the board's piles, and columns or draws set up by hand.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/orvel_random.h"
#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"

namespace orvel::testing {

inline PokerCard Card(int number, PokerSuit suit = PokerSuit::DIAMONDS) { return PokerCard::CreateCard(suit, number); }

// The order the seed's deal brings the cards into play: the last shuffled card first.
inline std::vector<PokerCard> PlayOrder(std::uint32_t seed) {
    Quinterra::OrvelRandom::InitState(seed);
    std::vector<PokerCard> deck = PokerCard::CreateFullDeck();
    for (int i = 0; i < 52; ++i) std::swap(deck[i], deck[Quinterra::OrvelRandom::Range(i, 52)]);
    return {deck.rbegin(), deck.rend()};
}

inline GameManager* game() { return GameManager::SharedManager(); }
inline Board* board() { return game()->GetBoard(); }
inline CardView* current() { return board()->currentPlayableCard->GetCard(); }
inline std::vector<PokerCard> CardsOf(const CardContainer* pile) {
    std::vector<PokerCard> out;
    for (const CardView* v : pile->GetAllCards()) out.push_back(v->GetCard());
    return out;
}
// The order the dealt game brings its cards into play: the current card, then the deck top first.
inline std::vector<PokerCard> DealtOrder() {
    std::vector<PokerCard> order{current()->GetCard()};
    const std::vector<PokerCard> deck = CardsOf(board()->drawingDeck);
    order.insert(order.end(), deck.rbegin(), deck.rend());
    return order;
}

// A column made of the given cards, taken from the drawing deck's bottom, without the rule.
inline void BuildColumn(int index, const std::vector<PokerCard>& cards) {
    CardContainerGame* column = board()->cardContainers[static_cast<std::size_t>(index)];
    for (const PokerCard& card : cards) {
        CardView* view = board()->drawingDeck->GetAllCards().front();
        board()->drawingDeck->OnCardHasChangedToOtherContainer(view);
        view->SetCard(card);
        view->SetShowReverse(false);
        column->RollbackCard(view);
    }
}
// The cards the next draws bring, in order.
inline void SetNextDraws(const std::vector<PokerCard>& cards) {
    const auto& deck = board()->drawingDeck->GetAllCards();
    for (std::size_t i = 0; i < cards.size(); ++i) deck[deck.size() - 1 - i]->SetCard(cards[i]);
}

}  // namespace orvel::testing
