/*
 * Plays the game's sounds through four shared audio sources, with each public play method pairing
 * one clip with one source. Sounds on the same source replace each other, while sounds on
 * different sources can overlap. Start gives the sources their stored volumes, and later changes
 * come from the settings popup, which writes to the sources directly.
 */
#include "game/sound_manager.h"

#include "game/sound_settings_popup.h"
#include "platform/media/audio.h"

void SoundManager::Start() {
    // Read once for the three effects sources; any source that is not assigned is skipped.
    const float effects = SoundSettingsPopup::GetStoredSFXVolume();
    for (media::AudioSource* source : {m_cardsAudioSource, m_sfxAudioSource, m_combosAudioSource})
        if (source) source->SetVolume(effects);
    if (m_musicAudioSource) m_musicAudioSource->SetVolume(SoundSettingsPopup::GetStoredMusicVolume());
}

// The clip is set before playback starts, because the source plays whatever clip it holds. A delay
// of 0.3 goes to PlayDelayed, while zero or a negative delay plays at once. A null source makes
// the call do nothing.
void SoundManager::Play(media::AudioSource* source, const Clip& clip, float delay) {
    if (!source) return;
    source->SetClip(clip);
    if (delay > 0.0f) source->PlayDelayed(delay);
    else source->Play();
}

void SoundManager::PlayInitialCardsSound() { Play(m_cardsAudioSource, initialCardsSound); }
void SoundManager::PlayMoveCardSound() { Play(m_cardsAudioSource, moveCardSound); }
void SoundManager::PlayDrawCardSound() { Play(m_cardsAudioSource, drawCardSound); }
void SoundManager::PlayCardErrorSound() { Play(m_cardsAudioSource, cardErrorSound); }
void SoundManager::PlayExceededSound() { Play(m_cardsAudioSource, exceededSound); }
void SoundManager::PlaySum21PointsSound() { Play(m_cardsAudioSource, sum21PointsSound); }
void SoundManager::PlayBlackJackSound() { Play(m_cardsAudioSource, blackJackSound); }
void SoundManager::PlayComplete5CardsSound() { Play(m_cardsAudioSource, complete5CardsSound); }
// Combos have a source of their own, so this sound does not cut off a card sound.
void SoundManager::PlayComboSound() { Play(m_combosAudioSource, comboCardsSound); }
void SoundManager::PlayButtonClickSound() { Play(m_sfxAudioSource, buttonClickSound); }
void SoundManager::PlayCardCompletedSound(float delay) { Play(m_sfxAudioSource, cardCompleteSound, delay); }
void SoundManager::PlayPointsSound() { Play(m_sfxAudioSource, gameOverScreenPointsSound); }
void SoundManager::PlayTotalPointsSound() { Play(m_sfxAudioSource, gameOverScreenTotalPointsSound); }
void SoundManager::PlayUsedCardsSound() { Play(m_sfxAudioSource, gameOverScreenUsedCardsSound); }
void SoundManager::PlayEndGameOutOfTime() { Play(m_sfxAudioSource, endGameOutOfTime); }
void SoundManager::PlayEndGameOutOfMovements() { Play(m_sfxAudioSource, endGameOutOfMovements); }
void SoundManager::PlayEndGameComplete() { Play(m_sfxAudioSource, endGameComplete); }

void SoundManager::StopMusic() {
    if (m_musicAudioSource) m_musicAudioSource->Stop();
}
