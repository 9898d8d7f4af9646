/*
 * Connects two volume sliders to the audio sources and to the stored preferences. OnEnable loads
 * the stored values into the sliders, Update copies the sliders to the sources every frame, and
 * OnDisable writes the values back.
 */
#include "game/sound_settings_popup.h"

#include "game/game_manager.h"
#include "game/game_prefs.h"
#include "game/sound_manager.h"
#include "platform/engine/player_prefs.h"
#include "platform/media/audio.h"
#include "platform/uikit/selectable.h"

float SoundSettingsPopup::GetStoredSFXVolume() {
    return GamePrefs::ReadFloat(sc_playerPrefsSoundVolumeString, 1.0f, 0.0f, 1.0f);
}

float SoundSettingsPopup::GetStoredMusicVolume() {
    return GamePrefs::ReadFloat(sc_playerPrefsMusicVolumeString, 0.5f, 0.0f, 1.0f);
}

void SoundSettingsPopup::OnEnable() {
    // Set without notifying, so that opening the panel does not count as a slider move and play
    // the sample.
    if (m_sfxSlider) m_sfxSlider->SetValueWithoutNotify(GetStoredSFXVolume());
    if (m_musicSlider) m_musicSlider->SetValueWithoutNotify(GetStoredMusicVolume());
}

void SoundSettingsPopup::Update() { ApplyVolumes(); }

void SoundSettingsPopup::ApplyVolumes() {
    if (m_sfxSlider) {
        for (media::AudioSource* source : {m_combosAudio, m_cardsSfxAudio, m_sfxAudio})
            if (source) source->SetVolume(m_sfxSlider->value());
    }
    if (m_musicSlider && m_musicAudio) m_musicAudio->SetVolume(m_musicSlider->value());
}

void SoundSettingsPopup::OnDisable() {
    // Preferences are written here and not during a drag; a missing slider leaves its stored value
    // as it was.
    if (m_sfxSlider) engine::PlayerPrefs::SetFloat(sc_playerPrefsSoundVolumeString, m_sfxSlider->value());
    if (m_musicSlider) engine::PlayerPrefs::SetFloat(sc_playerPrefsMusicVolumeString, m_musicSlider->value());
    engine::PlayerPrefs::Save();
}

void SoundSettingsPopup::OnSoundSliderChangedValue() {
    // The sample is heard at the new volume, not at last frame's.
    ApplyVolumes();
    // The sample needs both the game manager and its sound manager; without them only the volume
    // changes.
    GameManager* game = GameManager::SharedManager();
    if (game && game->soundManager) game->soundManager->PlayInitialCardsSound();
}
