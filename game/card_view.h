#pragma once
// The view of one card: its picture, its pile, and its four animations (move, flip, shake, the
// fall to the discard pile), each holding the game's input lock while it runs.
#include <array>
#include <memory>

#include "game/poker_card.h"
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/routine.h"
#include "platform/uikit/event_system.h"

namespace uikit {
class Sprite;
class SpriteRenderer;
class BoxCollider2D;
}  // namespace uikit

class Board;
class CardContainer;

// r of the board's layout: the screen's height over its width.
float ScreenHeightOverWidth();

class CardView : public engine::Behaviour, public uikit::IPointerClickHandler {
public:
    using Faces = std::array<std::shared_ptr<uikit::Sprite>, 13>;

    static constexpr float sc_takeCardAnimationDuration = 0.15f;
    static constexpr float sc_flipCardHalfAnimationDuration = 0.09f;
    static constexpr float sc_moveBottomRotationUpAnimationDuration = 0.08f;
    static constexpr float sc_moveBottomRotationDownAnimationDuration = 0.3f;

    void Awake() override;

    void SetCard(PokerCard card);
    PokerCard GetCard() const { return m_card; }
    void SetShowReverse(bool showReverse);
    bool IsShowingReverse() const { return m_showReverse; }
    // A tappable card takes taps; one that is not lets them reach what lies under it.
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    void MoveToContainer(CardContainer* cardContainer, engine::Vector3 position, bool notifyPrevious, bool isRollingBack);
    CardContainer* GetContainerOrigin() const { return m_cardContainerOrigin; }
    void FlipCard();
    void DoErrorAnimation();
    void DoCardDanceAndMoveBottom();
    void Deactivate();

    void OnPointerClick(uikit::PointerEventData& eventData) override;

    std::shared_ptr<uikit::Sprite> m_cardReverseSprite;
    Faces m_heartSprites, m_diamondSprites, m_spadeSprites, m_cloverSprites;

private:
    void UpdateCard();
    engine::Routine MoveCardAnimation(engine::Vector3 position, float duration, bool isReturning);
    engine::Routine FlipCardAnimation();
    engine::Routine ShakeCard();
    engine::Routine MoveBottomRotating();

    bool m_showReverse = true;
    uikit::SpriteRenderer* m_image = nullptr;
    PokerCard m_card;
    Board* m_board = nullptr;
    CardContainer* m_cardContainerOrigin = nullptr;
};
