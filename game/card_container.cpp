/*
 * Shuffles the cards to be dealt and moves card views between piles. A pile puts the card in its
 * own list, makes itself the parent and then starts the card's move; that move tells the previous
 * pile to forget the card, so the hand-over goes through the view. Delayed deals run as coroutines
 * that hold the card by reference and check it after the wait.
 */
#include "game/card_container.h"

#include <algorithm>
#include <cmath>

#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/quinterra_adapter.h"
#include "game/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

// ---- InitialDeck -----------------------------------------------------------------------------

void InitialDeck::ShuffleCards() {
    m_cards = PokerCard::CreateFullDeck();
    // The last draw (bounds 51 and 52) can only give 51, but every device makes it: the draws
    // after the shuffle must line up on all of them.
    for (int i = 0; i < 52; ++i) {
        const int j = QuinterraAdapter::GetRandomNumber(i, 52);
        // Place i swaps with itself or a later place, so after this step the first i + 1 cards are
        // final.
        std::swap(m_cards[static_cast<std::size_t>(i)], m_cards[static_cast<std::size_t>(j)]);
    }
}

bool InitialDeck::DrawTopCard(PokerCard& card) {
    if (m_cards.empty()) return false;
    card = m_cards.front();
    m_cards.erase(m_cards.begin());
    return true;
}

// ---- CardContainer ---------------------------------------------------------------------------

void CardContainer::OnCardHasChangedToOtherContainer(CardView* cardView) {
    // Matches by pointer; a card that is not in the list leaves it unchanged.
    m_cards.erase(std::remove(m_cards.begin(), m_cards.end(), cardView), m_cards.end());
}

bool CardContainer::IsPositionInsideRect(engine::Vector2 position) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const float r = ScreenHeightOverWidth();
    engine::Vector3 world = camera->ScreenToWorldPoint({position.x, position.y, 0.0f});
    world.y -= 1.2f / r;
    const engine::Vector3 centre = transform()->position();
    // The size is the full width and height and the border counts as inside: the default 1.0 by
    // 1.4 reaches 0.5 to each side and 0.7 up and down.
    return std::fabs(world.x - centre.x) <= m_rectSize.x / 2.0f && std::fabs(world.y - centre.y) <= m_rectSize.y / 2.0f;
}

bool CardContainer::CanAcceptThisCard(CardView* cardView) {
    return std::find(m_cards.begin(), m_cards.end(), cardView) == m_cards.end();
}

// The card must come from another pile or from none. The move makes the old pile erase the card,
// and if that were this pile, the entry just pushed would go too.
void CardContainer::AddCard(CardView* cardView) {
    m_cards.push_back(cardView);
    cardView->transform()->SetParent(transform());
    cardView->MoveToContainer(this, transform()->position(), true, false);
}

// ---- DrawingDeck -----------------------------------------------------------------------------

engine::Vector3 DrawingDeck::NextPosition() const {
    const engine::Vector3 first = m_firstCardPosition->position();
    const engine::Vector3 last = m_lastCardPosition->position();
    // The count is taken before the new card is pushed, so it is that card's index. With 52 cards
    // there are 51 gaps: index 0 lands on the first x and index 51 on the last.
    const float c = static_cast<float>(m_cards.size());
    return {first.x + (last.x - first.x) * c / 51.0f, last.y, 1.0f};
}

void DrawingDeck::TakeInitialCard(CardView* cardView, float delay) {
    cardView->SetInteractable(true);
    StartCoroutine(TakeAfter(cardView, delay));
}

engine::Routine DrawingDeck::TakeAfter(engine::Ref<CardView> view, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (!view) co_return;
    // Worked out after the wait and not when the deal was requested, so it counts the cards that
    // arrived in the meantime.
    const engine::Vector3 position = NextPosition();
    m_cards.push_back(view.Get());
    view->transform()->SetParent(transform());
    view->MoveToContainer(this, position, true, false);
}

void DrawingDeck::RollbackCard(CardView* cardView) {
    const engine::Vector3 position = NextPosition();
    m_cards.push_back(cardView);
    cardView->SetInteractable(true);
    cardView->transform()->SetParent(transform());
    // A flip toggles the side, so the card must arrive face up to end face down in this deck.
    cardView->FlipCard();
    cardView->MoveToContainer(this, position, true, false);
}

// ---- CurrentPlayableCard ---------------------------------------------------------------------

void CurrentPlayableCard::TakeInitialCardAfterDelay(CardView* card, float delay) {
    StartCoroutine(TakeAfter(card, delay));
}

engine::Routine CurrentPlayableCard::TakeAfter(engine::Ref<CardView> view, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (!view) co_return;
    view->FlipCard();
    view->SetInteractable(true);
    if (GameManager* game = GameManager::SharedManager(); game && game->soundManager) game->soundManager->PlayDrawCardSound();
    AddCard(view.Get());
}

void CurrentPlayableCard::AddCard(CardView* cardView) {
    CardContainer::AddCard(cardView);
    // Runs for every card that arrives, so an ordinary card passes false and a black jack passes
    // true.
    if (GameManager* game = GameManager::SharedManager(); game && game->GetBoard())
        game->GetBoard()->ShowWildWarning(cardView->GetCard().IsBlackJack());
}
