/*
 * Declares the state of one popup, from request to removal. Its creator places it and sets a
 * reason before Start; the private coroutine then turns that reason into one of the Play methods,
 * which all end in AddPointsAndPlay.
 */
#pragma once
// A bonus popup: flies up from a closed column with the picture, sound and number of one
// scoring reason; its animation's two callbacks start the counter and end the popup.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/routine.h"

namespace uikit {
class Animation;
class Image;
class Sprite;
class Text;
}  // namespace uikit

class GameplayUI;
class SoundManager;

class PointsImageAnimationController : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<uikit::Sprite>;

    void Start() override;
    void OnDestroy() override;

    // Only the horizontal position follows the origin.
    void PlaceInLocation(engine::Vector3 origin);
    void EnsureAnimationIsVisibleOnScreen();
    // The delay is in seconds; zero or less starts without waiting.
    void ShowAnimations(bool hasBlackJack, bool sums21, bool has5Cards, int completionsInARow, float delay);
    void ShowNoBustBonus();
    void PlayBlackJackAnimation();
    void Play21PointsAnimation();
    void Play5CardsAnimation();
    void PlayCompletionsInARow();
    void PlayNoBustBonusAnimation();
    void AddPointsAndPlay(int points);
    engine::Vector3 GetTextPosition() const;

    // Fired by the popup's animation.
    void OnStartMovingPoints();
    void OnAnimationFinished();

    uikit::Image* m_pointsAnimationImage = nullptr;
    uikit::Text* m_pointsAnimationText = nullptr;
    SpritePtr m_21pointsSprite;
    SpritePtr m_wildSpriteSpanish, m_5cardsSpriteSpanish, m_bigComboSpriteSpanish, m_superComboSpriteSpanish,
        m_noBustBonusSpanish;
    SpritePtr m_wildSpriteEnglish, m_5cardsSpriteEnglish, m_bigComboSpriteEnglish, m_superComboSpriteEnglish,
        m_noBustBonusEnglish;
    SpritePtr m_wildSpriteFrench, m_5cardsSpriteFrench, m_bigComboSpriteFrench, m_superComboSpriteFrench,
        m_noBustBonusFrench;

private:
    engine::Routine PlayAnimation();

    // These three are null until Start fills them, and may stay null, so each use checks first.
    uikit::Animation* m_animation = nullptr;
    GameplayUI* m_gameplayUI = nullptr;
    SoundManager* m_soundManager = nullptr;
    // Pending reasons are set by the Show methods and cleared by the Play method that handles
    // them.
    bool m_pendingBlackJackAnimation = false;
    bool m_pending21PointsAnimation = false;
    bool m_pending5CardsAnimation = false;
    int m_pendingCompletionsInARow = 0;
    bool m_pendingNoBustAnimation = false;
    float m_delay = 0.0f;
    // Set by OnDestroy so that the end is reported at most once; a second report would upset the
    // count of live popups.
    bool m_ended = false;
};
