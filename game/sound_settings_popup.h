#pragma once
// The sound panel (inside the pause popup): while shown its effects slider sets the volume of
// the cards, effects and combos sources and its music slider the music's; both values are
// stored when it is hidden.
#include "platform/engine/component.h"

namespace media {
class AudioSource;
}
namespace uikit {
class Slider;
}

class SoundSettingsPopup : public engine::Behaviour {
public:
    static constexpr const char* sc_playerPrefsSoundVolumeString = "orVellumeno_sound_volume";
    static constexpr const char* sc_playerPrefsMusicVolumeString = "orVellumeno_music_volume";

    // 1.0 and 0.5 when nothing usable is stored.
    static float GetStoredSFXVolume();
    static float GetStoredMusicVolume();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // The effects slider moved: the deal sound plays as a sample.
    void OnSoundSliderChangedValue();

    media::AudioSource* m_cardsSfxAudio = nullptr;
    media::AudioSource* m_sfxAudio = nullptr;
    media::AudioSource* m_combosAudio = nullptr;
    media::AudioSource* m_musicAudio = nullptr;
    uikit::Slider* m_sfxSlider = nullptr;
    uikit::Slider* m_musicSlider = nullptr;

private:
    void ApplyVolumes();
};
