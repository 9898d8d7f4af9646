#pragma once
// The end panel: the figures of the game, a stack icon per closed column, the total (sent as a
// running score when the panel is configured, as the final one by continue) and the best
// totals of today and of all time on this device. Its appearance holds the input lock; the end
// of its animation ends the recording, and a tap on its background after the animation's
// first second speeds it up.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/event_system.h"

namespace uikit {
class Animation;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace uikit

class GameOverController : public engine::Behaviour, public uikit::IPointerClickHandler {
public:
    static constexpr const char* sc_playerPrefsBestTodayString = "orVelLumeno_best_points_today";
    static constexpr const char* sc_playerPrefsBestTodayDateString = "orVelLumeno_best_points_today_date";
    static constexpr const char* sc_playerPrefsBestAllTimeString = "orVelLumeno_best_alltime";
    static constexpr float sc_fadeInAnimationDuration = 0.5f;
    static constexpr float sc_fadeInAnimationDelay = 1.0f;

    void Start() override;
    void Update() override;

    void ConfigureWithPoints(int gamePoints, int timePoints, int usedCards, int unusedCards, int bestCombo,
                             int amountStacksCompleted, bool isTimeOut);
    void ConfigureBestPoints();
    void OnContinueButtonTapped();
    void OnBackgroundTapped();
    void DisableButtonAfterTapped(uikit::Button* _button);
    void OnPointerClick(uikit::PointerEventData& eventData) override;

    // Fired by the panel's animation.
    void StartShowingStacks();
    void PlayPointSound();
    void PlayTotalPointSound();
    void PlayUsedCardsSound();

    // Today's date as the store keeps it ("MM_dd_yyyy", local).
    static std::string TodayText();

    int gamePoints() const { return m_gamePoints; }
    int timeBonus() const { return m_timePoints; }
    int totalPoints() const { return m_totalPoints; }
    int usedCards() const { return m_usedCards; }
    int unusedCards() const { return m_unusedCards; }
    int bestCombo() const { return m_bestCombo; }
    int stacksCompleted() const { return m_stacks; }
    bool isTimeOut() const { return m_isTimeOut; }
    // The panel has faded in and takes taps.
    bool hasAppeared() const { return m_appeared; }
    // The panel's animation has ended (and with it the recording).
    bool hasFinishedAnimating() const { return m_animFinished; }
    bool doFastAnimations() const { return m_doFastAnimations; }

    uikit::Text* m_titleLabel = nullptr;
    uikit::Text* usedCardsLabel = nullptr;
    uikit::Text* unusedCardsLabel = nullptr;
    uikit::Text* bestComboLabel = nullptr;
    std::vector<uikit::Image*> stackImages;
    uikit::Text* amountStacksCompletedLabel = nullptr;
    std::shared_ptr<uikit::Sprite> completedStackOffSprite, completedStackOnSprite;
    uikit::Text* m_gamePointsLabel = nullptr;
    uikit::Text* m_timeBonusPointsLabel = nullptr;
    uikit::Text* m_totalPointsLabel = nullptr;
    uikit::Text* m_bestTodayText = nullptr;
    uikit::Text* m_bestTodayNewText = nullptr;
    uikit::Text* m_bestTodayLabel = nullptr;
    uikit::Text* m_bestAllTimeText = nullptr;
    uikit::Text* m_bestAllTimeNewText = nullptr;
    uikit::Text* m_bestAllTimeLabel = nullptr;
    uikit::Button* m_continueButton = nullptr;

private:
    engine::Routine AppearWithDelay(float delay);
    engine::Routine ShowStacks();

    int m_totalPoints = 0;
    int m_timePoints = 0;
    bool m_isTimeOut = false;
    bool m_doFastAnimations = false;
    bool m_animTriggered = false;
    bool m_animFinished = false;
    uikit::Animation* m_anim = nullptr;

    int m_gamePoints = 0, m_usedCards = 0, m_unusedCards = 0, m_bestCombo = 0, m_stacks = 0;
    bool m_appeared = false;
};
