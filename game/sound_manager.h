#pragma once
// The game's sounds: each play operation sets its clip on its source and starts it, cutting
// what that source was playing. The stored volumes apply from the start: the effects volume
// to the cards, effects and combos sources, the music volume to the music.
#include <memory>

#include "platform/engine/component.h"

namespace media {
class AudioClip;
class AudioSource;
}  // namespace media

class SoundManager : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<media::AudioClip>;

    void Start() override;

    void PlayInitialCardsSound();
    void PlayMoveCardSound();
    void PlayDrawCardSound();
    void PlayCardErrorSound();
    void PlayExceededSound();
    void PlaySum21PointsSound();
    void PlayBlackJackSound();
    void PlayComplete5CardsSound();
    void PlayComboSound();
    void PlayButtonClickSound();
    void PlayCardCompletedSound(float delay);
    void PlayPointsSound();
    void PlayTotalPointsSound();
    void PlayUsedCardsSound();
    void PlayEndGameOutOfTime();
    void PlayEndGameOutOfMovements();
    void PlayEndGameComplete();
    void StopMusic();

    Clip initialCardsSound, moveCardSound, drawCardSound, cardErrorSound, exceededSound, sum21PointsSound,
        blackJackSound, complete5CardsSound, buttonClickSound, cardCompleteSound, gameOverScreenPointsSound,
        gameOverScreenTotalPointsSound, gameOverScreenUsedCardsSound, endGameOutOfTime, endGameOutOfMovements,
        endGameComplete, comboCardsSound;
    media::AudioSource* m_musicAudioSource = nullptr;
    media::AudioSource* m_cardsAudioSource = nullptr;
    media::AudioSource* m_sfxAudioSource = nullptr;
    media::AudioSource* m_combosAudioSource = nullptr;

private:
    static void Play(media::AudioSource* source, const Clip& clip, float delay = 0.0f);
};
