#pragma once
// The end panel: the figures of the game and its total, sent as a running score when the panel
// is configured. Its appearance holds the input lock.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace uikit {
class Button;
class CanvasGroup;
class Text;
}  // namespace uikit

class GameOverController : public engine::Behaviour {
public:
    void ConfigureWithPoints(int gamePoints, int timePoints, int usedCards, int unusedCards, int bestCombo,
                             int amountStacksCompleted, bool isTimeOut);
    void OnContinueButtonTapped();
    void DisableButtonAfterTapped(uikit::Button* _button);

    int gamePoints() const { return m_gamePoints; }
    int timeBonus() const { return m_timePoints; }
    int totalPoints() const { return m_gamePoints + m_timePoints; }
    int usedCards() const { return m_usedCards; }
    int unusedCards() const { return m_unusedCards; }
    int bestCombo() const { return m_bestCombo; }
    int stacksCompleted() const { return m_stacks; }
    bool isTimeOut() const { return m_isTimeOut; }
    // The panel has faded in and takes taps.
    bool hasAppeared() const { return m_appeared; }

    uikit::Text* m_titleLabel = nullptr;
    uikit::Text* usedCardsLabel = nullptr;
    uikit::Text* unusedCardsLabel = nullptr;
    uikit::Text* bestComboLabel = nullptr;
    uikit::Text* amountStacksCompletedLabel = nullptr;
    uikit::Text* m_gamePointsLabel = nullptr;
    uikit::Text* m_timeBonusPointsLabel = nullptr;
    uikit::Text* m_totalPointsLabel = nullptr;
    uikit::Button* m_continueButton = nullptr;

private:
    engine::Routine AppearWithDelay(float delay);

    int m_gamePoints = 0, m_timePoints = 0, m_usedCards = 0, m_unusedCards = 0, m_bestCombo = 0, m_stacks = 0;
    bool m_isTimeOut = false;
    bool m_appeared = false;
};
