#pragma once
// The board: the deal, the placement of the current card on a column, the 21 rule with its
// closes and busts, the streak, the draw of the next card, the end of the deck and the one-level
// undo. The game columns and their points labels are here too.
#include <memory>
#include <string>
#include <vector>

#include "game/card_container.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/event_system.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Animation;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace uikit

class CardContainerGame;
class CardView;

// The record of the last placement, for the undo.
struct UserAction {
    int pointsBeforeAction = 0;
    int failsBeforeAction = 0;
    CardContainerGame* columnAffected = nullptr;
    CardView* usedCard = nullptr;
    int bestCompletionsInARowBeforeAction = 0;
    int amountStacksCompletedBeforeAction = 0;
    int completionsInARowBeforeAction = 0;
    int usedCardsBeforeAction = 0;
    std::vector<CardView*> previousCardsInColumn;
};

// A column's points label: one number, or the minimum and the maximum over a divider.
class JackPointsContainer : public engine::Behaviour {
public:
    void Start() override;
    void SetPoints(int points1, int points2);

    uikit::Text* m_oneNumberLabel = nullptr;
    uikit::Text* m_twoNumbersLabel1 = nullptr;
    uikit::Text* m_twoNumbersLabel2 = nullptr;
    uikit::Image* m_divisorLine = nullptr;

private:
    uikit::Animation* m_changePointsAnimation = nullptr;
};

class Board : public engine::Behaviour {
public:
    static constexpr int sc_jackPoints = 21;
    static constexpr float sc_delayBetweenInitialCardsAnimations = 0.036f;

    void PrepareBoard();
    void DealInitialCards();
    void OnContainerHasBeenClicked(CardContainerGame* container);
    void OnCardHasBeenClicked(CardView* cardView);
    void OnCardHasFinishedAnimation(CardView* cardView, bool isReturning);
    void UpdateColumn(CardContainerGame* column, bool isRollback);
    void OnGameContainerEndedAnimation();
    void DrawNewCard();
    void RollBackLastAction();
    void ShowWildWarning(bool show);
    bool IsGameFinished() const;
    int GetUsedCards() const { return m_amountUsedCards; }
    int GetUnusedCards() const { return 52 - m_amountUsedCards; }
    int bestCompletionsInARow() const { return m_bestCompletionsInARow; }
    int amountStacksCompleted() const { return m_amountStacksCompleted; }
    int completionsInARow() const { return m_completionsInARow; }
    const UserAction& lastUserAction() const { return m_lastUserAction; }

    InitialDeck* initialDeck = nullptr;
    DrawingDeck* drawingDeck = nullptr;
    CurrentPlayableCard* currentPlayableCard = nullptr;
    std::vector<CardContainerGame*> cardContainers;
    engine::Transform* deletedCards = nullptr;
    engine::GameObject* tutorialContainer = nullptr;
    engine::GameObject* wildWarningContainer = nullptr;
    uikit::Image* wildWarningImage = nullptr;
    std::shared_ptr<uikit::Sprite> wildSpriteEnglish, wildSpriteSpanish, wildSpriteFrench;
    uikit::Text* cardsRemainingText = nullptr;
    // The template every card view is made from.
    std::string m_cardTemplate;

private:
    engine::Routine EndGameAfterUsingAllCards();
    void ShowCardsRemaining();

    int m_bestCompletionsInARow = 0;
    int m_amountStacksCompleted = 0;
    UserAction m_lastUserAction;
    int m_completionsInARow = 0;
    bool m_hasTutorialBeenShown = false;
    int m_amountUsedCards = 0;
};

class CardContainerGame : public CardContainer, public uikit::IPointerClickHandler {
public:
    static constexpr int sc_jackPoints = 21;

    void Start() override;
    CardLocation GetLocation() const override { return CardLocation::GAME_STACK; }
    void AddCard(CardView* cardView) override;
    void OnPointerClick(uikit::PointerEventData& eventData) override;

    // Aces 1, faces 10; the maximum counts one ace as 11 when that stays at 21 or below.
    static int CalculatePoints(bool minimum, const std::vector<CardView*>& cards);
    static int CalculatePoints(bool minimum, const std::vector<PokerCard>& cards);
    int CalculateMinimumPoints() const { return CalculatePoints(true, m_cards); }
    int CalculateMaximumPoints() const { return CalculatePoints(false, m_cards); }
    bool HasBlackJack() const;
    bool WillExceedIfWeAddThisCard(CardView* cardView) const;
    engine::Vector3 CalculateNextPositionForCard() const;
    // Puts a card of the undone placement back without running the 21 rule on its arrival.
    void RollbackCard(CardView* cardView);
    void ClearAllCards(engine::Transform* discardedContainer);
    void ShowExceededAnimation();
    void ShowArrowIfNeededWithCard(CardView* cardView);
    void HideArrow();
    void UpdatePointsText(int minPoints, int maxPoints);

    JackPointsContainer* pointsContainer = nullptr;
    engine::Transform* m_firstCardPosition = nullptr;
    engine::Transform* m_lastCardPosition = nullptr;
    engine::GameObject* m_columnArrowAnimation = nullptr;
    engine::GameObject* m_exceededAnimation = nullptr;
    uikit::Animation* m_clearColumnShadowAnimation = nullptr;
    std::shared_ptr<uikit::Sprite> m_exceededSpriteSpanish, m_exceededSpriteEnglish, m_exceededSpriteFrench;

private:
    void Place(CardView* cardView, bool isRollingBack);
    engine::Routine SendCardsToDiscarded(engine::Ref<engine::Transform> discardedContainer);

    Board* m_board = nullptr;
};

// The sprite of the game's language: "es" Spanish, "fr" French, English otherwise.
const std::shared_ptr<uikit::Sprite>& LanguageSprite(const std::shared_ptr<uikit::Sprite>& spanish,
                                                     const std::shared_ptr<uikit::Sprite>& french,
                                                     const std::shared_ptr<uikit::Sprite>& english);
// Plays an object's animation when it has one.
void PlayAnimationOf(engine::GameObject* object);
