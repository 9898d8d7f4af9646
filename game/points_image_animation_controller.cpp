/*
 * Plays one scoring reason as a popup and passes its points to the counter. The creator stores the
 * reason and delay first; Start then looks up its helpers and runs the coroutine, which picks one
 * reason, sets picture, sound and number, and starts the animation. The animation calls back to
 * send the points off and later to destroy the object. OnDestroy tells the gameplay UI that the
 * popup has ended, whichever way it was removed.
 */
#include "game/points_image_animation_controller.h"

#include <algorithm>
#include <cstdlib>

#include "game/board.h"
#include "game/game_manager.h"
#include "game/gameplay_ui.h"
#include "game/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text.h"

void PointsImageAnimationController::Start() {
    m_animation = gameObject()->GetComponent<uikit::Animation>();
    if (GameManager* game = GameManager::SharedManager()) {
        m_gameplayUI = game->m_gameplayUI;
        m_soundManager = game->soundManager;
    }
    StartCoroutine(PlayAnimation());
}

void PointsImageAnimationController::OnDestroy() {
    if (m_ended) return;
    m_ended = true;
    // Asks the game manager again because m_gameplayUI is still null if the popup is destroyed
    // before Start.
    if (GameManager* game = GameManager::SharedManager(); game && game->m_gameplayUI) game->m_gameplayUI->OnPopupEnded();
}

void PointsImageAnimationController::PlaceInLocation(engine::Vector3 origin) {
    auto* rect = gameObject()->GetComponent<uikit::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return;
    const float screenX = camera->WorldToScreenPoint(origin).x;
    uikit::Canvas* canvas = gameObject()->GetComponentInParent<uikit::Canvas>();
    const float scale = canvas && canvas->rootCanvas() ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
    // Turns a screen pixel into canvas units measured from the middle: at width 1000, screenX 750
    // and scale 2 give (750 - 500) / 2 = 125. The height stays as it was, and a scale of zero or
    // less is replaced by 1 to avoid a bad division.
    rect->SetAnchoredPosition({(screenX - half) / (scale > 0.0f ? scale : 1.0f), rect->anchoredPosition().y});
    EnsureAnimationIsVisibleOnScreen();
}

void PointsImageAnimationController::EnsureAnimationIsVisibleOnScreen() {
    auto* rect = gameObject()->GetComponent<uikit::RectTransform>();
    if (!rect) return;
    const float limit = static_cast<float>(engine::Screen::width()) * 370.0f / 512.0f;
    engine::Vector2 p = rect->anchoredPosition();
    p.x = std::clamp(p.x, -limit, limit);
    rect->SetAnchoredPosition(p);
}

// Only stores the request, so it has to come before Start, whose coroutine reads these fields. If
// several reasons are set, just one is played.
void PointsImageAnimationController::ShowAnimations(bool hasBlackJack, bool sums21, bool has5Cards,
                                                    int completionsInARow, float delay) {
    m_pendingBlackJackAnimation = hasBlackJack;
    m_pending21PointsAnimation = sums21;
    m_pending5CardsAnimation = has5Cards;
    m_pendingCompletionsInARow = completionsInARow;
    m_delay = delay;
}

void PointsImageAnimationController::ShowNoBustBonus() {
    m_pendingNoBustAnimation = true;
    m_delay = 0.0f;
}

engine::Routine PointsImageAnimationController::PlayAnimation() {
    if (m_delay > 0.0f) co_await engine::WaitForSeconds(m_delay);
    // The order is the priority: with both hasBlackJack and sums21 set, the black jack alone is
    // shown. A streak counts from 2 up, so a single completion falls through to the later cases.
    if (m_pendingBlackJackAnimation) PlayBlackJackAnimation();
    else if (m_pending21PointsAnimation) Play21PointsAnimation();
    else if (m_pending5CardsAnimation) Play5CardsAnimation();
    else if (m_pendingCompletionsInARow > 1) PlayCompletionsInARow();
    else if (m_pendingNoBustAnimation) PlayNoBustBonusAnimation();
    else {
        // With nothing to show, no difference text will move the counter, so its target is put on
        // the game points directly.
        if (m_gameplayUI) m_gameplayUI->SynchronizePoints();
        engine::Object::Destroy(gameObject());
    }
}

void PointsImageAnimationController::PlayBlackJackAnimation() {
    if (m_pointsAnimationImage)
        m_pointsAnimationImage->SetSprite(LanguageSprite(m_wildSpriteSpanish, m_wildSpriteFrench, m_wildSpriteEnglish));
    m_pendingBlackJackAnimation = false;
    if (m_soundManager) m_soundManager->PlayBlackJackSound();
    AddPointsAndPlay(GameManager::s_blackJackPoints);
}

void PointsImageAnimationController::Play21PointsAnimation() {
    // This picture is the same in all languages.
    if (m_pointsAnimationImage) m_pointsAnimationImage->SetSprite(m_21pointsSprite);
    m_pending21PointsAnimation = false;
    if (m_soundManager) m_soundManager->PlaySum21PointsSound();
    AddPointsAndPlay(GameManager::s_sum21Points);
}

void PointsImageAnimationController::Play5CardsAnimation() {
    if (m_pointsAnimationImage)
        m_pointsAnimationImage->SetSprite(LanguageSprite(m_5cardsSpriteSpanish, m_5cardsSpriteFrench, m_5cardsSpriteEnglish));
    m_pending5CardsAnimation = false;
    if (m_soundManager) m_soundManager->PlayComplete5CardsSound();
    AddPointsAndPlay(GameManager::s_5CardsPoints);
}

void PointsImageAnimationController::PlayCompletionsInARow() {
    // Copied first because the pending field is cleared before the points are worked out from it.
    // A streak of 2 shows the big combo picture, 3 or more the super combo one.
    const int streak = m_pendingCompletionsInARow;
    if (m_pointsAnimationImage) {
        if (streak == 2)
            m_pointsAnimationImage->SetSprite(
                LanguageSprite(m_bigComboSpriteSpanish, m_bigComboSpriteFrench, m_bigComboSpriteEnglish));
        else
            m_pointsAnimationImage->SetSprite(
                LanguageSprite(m_superComboSpriteSpanish, m_superComboSpriteFrench, m_superComboSpriteEnglish));
    }
    m_pendingCompletionsInARow = 0;
    if (m_soundManager) m_soundManager->PlayComboSound();
    AddPointsAndPlay(GameManager::ComboPoints(streak));
}

void PointsImageAnimationController::PlayNoBustBonusAnimation() {
    if (m_pointsAnimationImage)
        m_pointsAnimationImage->SetSprite(LanguageSprite(m_noBustBonusSpanish, m_noBustBonusFrench, m_noBustBonusEnglish));
    m_pendingNoBustAnimation = false;
    if (m_soundManager) m_soundManager->PlayComboSound();
    AddPointsAndPlay(GameManager::s_noBustBonusPoints);
}

// The label is also the store of the amount: OnStartMovingPoints reads the number back from it, so
// its text must stay a plain integer.
void PointsImageAnimationController::AddPointsAndPlay(int points) {
    if (m_pointsAnimationText) m_pointsAnimationText->SetText(std::to_string(points));
    if (m_animation) m_animation->Play();
}

// Without a label the popup's own position serves as the start point.
engine::Vector3 PointsImageAnimationController::GetTextPosition() const {
    return m_pointsAnimationText ? m_pointsAnimationText->transform()->position() : transform()->position();
}

// Called during the animation, so the counter's target moves when the number takes off, not when
// the popup appears. A label of "200" sends 200 from the label's position.
void PointsImageAnimationController::OnStartMovingPoints() {
    if (!m_gameplayUI || !m_pointsAnimationText) return;
    m_gameplayUI->AddPointsTextAnimation(std::atoi(m_pointsAnimationText->text().c_str()), GetTextPosition());
}

void PointsImageAnimationController::OnAnimationFinished() {
    if (m_animation) m_animation->Stop();
    // Zero width and height hide the popup at once, whenever the destruction takes effect.
    transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    engine::Object::Destroy(gameObject());
}
