/*
 * Shows one card and animates it as it changes piles. A move updates the card's owner at once and
 * then slides the picture over several frames, so the piles are already right while the card is
 * still travelling. Each animation is a coroutine that holds the game's input lock in a local
 * object, which releases it when the routine ends. Only the slide reports back to the board when
 * it is done; the flip, the shake and the fall just finish.
 */
#include "game/card_view.h"

#include <algorithm>

#include "core/log.h"
#include "game/board.h"
#include "game/card_container.h"
#include "game/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/uikit/collider.h"
#include "platform/uikit/sprite_renderer.h"

namespace {

using engine::Vector3;

// Holds the game's input lock from its making to its end.
class AnimationLock {
public:
    AnimationLock() : m_game(GameManager::SharedManager()) {
        if (m_game) m_game->OnAnimationStarted();
    }
    ~AnimationLock() {
        if (m_game) m_game->OnAnimationFinished();
    }
    // A copy would report one start but two finishes, and the game's count of running animations
    // would go wrong.
    AnimationLock(const AnimationLock&) = delete;
    AnimationLock& operator=(const AnimationLock&) = delete;

private:
    // A reference that can turn null, so the destructor skips the report when the game manager is
    // gone before the animation ends.
    engine::Ref<GameManager> m_game;
};

}  // namespace

float ScreenHeightOverWidth() {
    // The width is raised to at least 1 so that a screen without a size does not divide by zero. A
    // screen 1920 high and 1080 wide gives about 1.78.
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(std::max(engine::Screen::width(), 1));
}

void CardView::Awake() {
    // Fetched before the first UpdateCard, which does nothing without a renderer.
    m_image = gameObject()->GetComponent<uikit::SpriteRenderer>();
    if (GameManager* game = GameManager::SharedManager()) m_board = game->GetBoard();
    m_showReverse = true;
    SetInteractable(false);
    UpdateCard();
}

void CardView::SetCard(PokerCard card) {
    m_card = card;
    gameObject()->SetName(card.GetCardName());
    UpdateCard();
}

void CardView::SetShowReverse(bool showReverse) {
    if (showReverse == m_showReverse) return;
    m_showReverse = showReverse;
    UpdateCard();
}

void CardView::UpdateCard() {
    if (!m_image) return;
    if (m_showReverse) {
        m_image->SetSprite(m_cardReverseSprite);
        return;
    }
    const Faces* faces = nullptr;
    switch (m_card.suit) {
        case PokerSuit::HEARTS: faces = &m_heartSprites; break;
        case PokerSuit::DIAMONDS: faces = &m_diamondSprites; break;
        case PokerSuit::SPADES: faces = &m_spadeSprites; break;
        case PokerSuit::CLOVER: faces = &m_cloverSprites; break;
    }
    // Catches a suit outside the four cases as well as a bad number; the picture is then cleared
    // and does not keep the previous face.
    if (!faces || m_card.number < 1 || m_card.number > 13) {
        Quinterra::Log::Show("ERROR: Card not found", Quinterra::Log::LogType::ERROR);
        m_image->SetSprite(nullptr);
        return;
    }
    // Numbers start at 1 and the array at 0: an ace takes index 0 and a king index 12.
    m_image->SetSprite((*faces)[static_cast<std::size_t>(m_card.number - 1)]);
}

void CardView::SetInteractable(bool interactable) {
    if (auto* collider = gameObject()->GetComponent<uikit::BoxCollider2D>()) collider->SetEnabled(interactable);
}

bool CardView::IsInteractable() const {
    auto* collider = gameObject()->GetComponent<uikit::BoxCollider2D>();
    return collider && collider->enabled();
}

void CardView::MoveToContainer(CardContainer* cardContainer, engine::Vector3 position, bool notifyPrevious,
                               bool isRollingBack) {
    // The old pile must be told before the pointer is overwritten, since this is the only link
    // back to it.
    if (m_cardContainerOrigin && notifyPrevious) m_cardContainerOrigin->OnCardHasChangedToOtherContainer(this);
    m_cardContainerOrigin = cardContainer;
    StartCoroutine(MoveCardAnimation(position, sc_takeCardAnimationDuration, isRollingBack));
}

void CardView::FlipCard() { StartCoroutine(FlipCardAnimation()); }

void CardView::DoErrorAnimation() { StartCoroutine(ShakeCard()); }

void CardView::DoCardDanceAndMoveBottom() { StartCoroutine(MoveBottomRotating()); }

void CardView::Deactivate() { gameObject()->SetActive(false); }

void CardView::OnPointerClick(uikit::PointerEventData&) {
    if (m_board) m_board->OnCardHasBeenClicked(this);
}

engine::Routine CardView::MoveCardAnimation(engine::Vector3 position, float duration, bool isReturning) {
    AnimationLock lock;
    const engine::Vector3 p0 = transform()->position();
    // Time starts at 0.01 so that the first frame already shows movement: with a duration of 0.15
    // that is about 7 percent of the way.
    for (float t = 0.01f; t < duration; t += engine::Time::deltaTime()) {
        transform()->SetPosition(Vector3::Lerp(p0, position, std::min(t, duration) / duration));
        co_await engine::NextFrame{};
    }
    // The loop stops short of the full duration, so the exact target is set here before the board
    // is told.
    transform()->SetPosition(position);
    // The input lock is still held during this call and is released only when the routine ends.
    if (m_board) m_board->OnCardHasFinishedAnimation(this, isReturning);
}

engine::Routine CardView::FlipCardAnimation() {
    AnimationLock lock;
    constexpr float half = sc_flipCardHalfAnimationDuration;
    for (float t = 0.01f; t < half; t += engine::Time::deltaTime()) {
        transform()->SetLocalEulerAngles({0.0f, std::min(t, half) / half * 90.0f, 0.0f});
        co_await engine::NextFrame{};
    }
    // The side changes halfway, when the card is edge-on at 90 degrees and the swap cannot be
    // seen. Until then IsShowingReverse still gives the old side.
    m_showReverse = !m_showReverse;
    UpdateCard();
    for (float t = 0.01f; t < half; t += engine::Time::deltaTime()) {
        transform()->SetLocalEulerAngles({0.0f, (half - std::min(t, half)) / half * 90.0f, 0.0f});
        co_await engine::NextFrame{};
    }
    transform()->SetLocalRotation(engine::Quaternion::identity());
}

engine::Routine CardView::ShakeCard() {
    AnimationLock lock;
    const float d = 0.4f / ScreenHeightOverWidth();
    const engine::Vector3 p0 = transform()->position();
    // Four stops make three legs of 0.1 seconds each. With d at 0.2 the card goes from 0 to 0.2,
    // across to -0.2 and back to 0.
    const float xs[4] = {p0.x, p0.x + d, p0.x - d, p0.x};
    for (int step = 0; step < 3; ++step) {
        for (float t = 0.01f; t < 0.1f; t += engine::Time::deltaTime()) {
            const float f = std::min(t, 0.1f) / 0.1f;
            transform()->SetPosition({xs[step] + (xs[step + 1] - xs[step]) * f, p0.y, 0.0f});
            co_await engine::NextFrame{};
        }
    }
    // Brings back the starting depth too, because the shake sets z to 0.
    transform()->SetPosition(p0);
}

engine::Routine CardView::MoveBottomRotating() {
    AnimationLock lock;
    const float r = ScreenHeightOverWidth();
    // A cosmetic offset: the engine's own generator, never the shared one the deal uses.
    const float x = engine::Random::Range(-2.0f, 2.0f);
    const engine::Vector3 p0 = transform()->position();
    const engine::Vector3 p1 = p0 + engine::Vector3(x / r, 0.5f / r, 0.0f);
    // The sideways drift doubles here, so the fall carries on in the direction the short rise
    // began.
    const engine::Vector3 p2 = p0 + engine::Vector3(2.0f * x / r, -16.0f / r, 0.0f);
    constexpr float up = sc_moveBottomRotationUpAnimationDuration, down = sc_moveBottomRotationDownAnimationDuration;
    for (float t = 0.01f; t < up; t += engine::Time::deltaTime()) {
        transform()->SetPosition(Vector3::Lerp(p0, p1, t / up));
        transform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f * t / up});
        co_await engine::NextFrame{};
    }
    for (float t = 0.01f; t < down; t += engine::Time::deltaTime()) {
        transform()->SetPosition(Vector3::Lerp(p1, p2, t / down));
        // Continues from the 180 degrees reached on the way up and ends near 1080, three full
        // turns, so the reset to identity below makes no visible jump.
        transform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f + 900.0f * t / down});
        co_await engine::NextFrame{};
    }
    transform()->SetPosition(p2);
    transform()->SetLocalRotation(engine::Quaternion::identity());
}
