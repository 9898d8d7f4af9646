#pragma once
// The piles that carry cards: the deck to be dealt, the pile base class, the face-down drawing
// deck and the single face-up current card. The game columns are in board.h.
#include <vector>

#include "game/poker_card.h"
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/routine.h"

class CardView;

// The cards to be dealt, front first.
class InitialDeck : public engine::Behaviour {
public:
    // The full deck, then one swap per place through the shared generator: exactly 52 draws.
    void ShuffleCards();
    int GetAmountOfCards() const { return static_cast<int>(m_cards.size()); }
    // Removes and returns the front card; false when empty.
    bool DrawTopCard(PokerCard& card);
    const std::vector<PokerCard>& cards() const { return m_cards; }

    std::vector<PokerCard> m_cards;
};

class CardContainer : public engine::Behaviour {
public:
    virtual void OnCardHasChangedToOtherContainer(CardView* cardView);
    // Whether the screen point, raised by 1.2 / (height / width), lies in the pile's rectangle.
    virtual bool IsPositionInsideRect(engine::Vector2 position);
    virtual bool CanAcceptThisCard(CardView* cardView);
    virtual void AddCard(CardView* cardView);
    virtual CardLocation GetLocation() const = 0;

    const std::vector<CardView*>& GetAllCards() const { return m_cards; }
    int GetAmountCards() const { return static_cast<int>(m_cards.size()); }

    // The pile's rectangle in world units about its position, for IsPositionInsideRect.
    engine::Vector2 m_rectSize{1.0f, 1.4f};

protected:
    std::vector<CardView*> m_cards;
};

class DrawingDeck : public CardContainer {
public:
    CardLocation GetLocation() const override { return CardLocation::DRAWING_DECK; }
    void TakeInitialCard(CardView* cardView, float delay);
    // The card added last, or null.
    CardView* GetTopCard() const { return m_cards.empty() ? nullptr : m_cards.back(); }
    void RollbackCard(CardView* cardView);

    engine::Transform* m_firstCardPosition = nullptr;
    engine::Transform* m_lastCardPosition = nullptr;

private:
    engine::Vector3 NextPosition() const;
    engine::Routine TakeAfter(engine::Ref<CardView> view, float delay);
};

class CurrentPlayableCard : public CardContainer {
public:
    CardLocation GetLocation() const override { return CardLocation::CURRENT_CARD; }
    void TakeInitialCardAfterDelay(CardView* card, float delay);
    // The first card held, or null.
    CardView* GetCard() const { return m_cards.empty() ? nullptr : m_cards.front(); }
    void AddCard(CardView* cardView) override;

private:
    engine::Routine TakeAfter(engine::Ref<CardView> view, float delay);
};
