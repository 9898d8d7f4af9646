#pragma once
// Audio stand-ins: nothing is heard, but a source keeps the time a real one would. A clip has a
// name and a length; a source plays it (now, after a delay, or as one-shots over it), pauses,
// stops and loops, and isPlaying turns false once a clip that does not loop has played its
// length. Playback runs on unscaled time, as the engine's audio did (a time scale of 0 does not
// stop a sound), faster or slower with the pitch; AudioListener.pause holds every source that
// does not ignore it. A source is a stand-in of platform/services: every call is recorded, per
// source (calls(), CallsTo) and in one log, for tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/asset_name.h"
#include "platform/engine/component.h"
#include "platform/services/stand_in.h"

namespace media {

class AudioClip {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                             int channels = 2);
    // Clips that asset fields name: registering a name again replaces its clip. Find gives
    // null (logged) for a name nobody registered.
    static void Register(std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void ClearRegistered();

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int samples() const { return static_cast<int>(m_length * static_cast<float>(m_frequency)); }

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0.0f;
    int m_frequency = 44100;
    int m_channels = 2;
};

// The state a copy of a AudioSource carries: a field added here is copied with the rest.
struct AudioSourceSettings {
    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_mute = false;
    float m_pitch = 1.0f;
    bool m_playOnAwake = true;
    bool m_ignoreListenerPause = false;

    bool operator==(const AudioSourceSettings&) const = default;
};

class AudioSource : public engine::Behaviour,
                    public services::StandIn,
                    protected AudioSourceSettings {
public:
    // What a copy made by Instantiate carries over.
    const AudioSourceSettings& settings() const { return *this; }
    AudioSource() : StandIn("AudioSource") {}

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    // From the start of the clip (a paused source starts over too).
    void Play();
    // Starts after `delay` seconds.
    void PlayDelayed(float delay);
    // The clip once, over whatever plays, at volume times volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // The main clip (waiting out a delay counts) or a one-shot is playing, not paused.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return m_time; }
    void SetTime(float seconds);

    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
    bool ignoreListenerPause() const { return m_ignoreListenerPause; }
    void SetIgnoreListenerPause(bool value) { m_ignoreListenerPause = value; }
    // What a listener would hear of the main clip now: volume, mute and the listener's volume.
    float EffectiveVolume() const;

    // "Play(Click)", "PlayDelayed(Click,0.5)", "PlayOneShot(Coin,0.8)", "Stop()", "Pause()",
    // "UnPause()", in call order (the stand-in's calls, written out).
    std::vector<std::string> calls() const;
    // Every source's calls as "<object>: <call>".
    static const std::vector<std::string>& log();
    static void ClearLog();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float remaining = 0.0f;
    };
    void Record(std::string name, std::vector<std::string> args = {});
    void Advance(float seconds);

    bool m_playing = false;
    bool m_paused = false;
    float m_delay = 0.0f;
    float m_time = 0.0f;
    std::vector<OneShot> m_oneShots;
};

// The ears of the scene: a global volume and a global pause.
class AudioListener : public engine::Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
    static void ResetForTests();
};

}  // namespace media

// An asset field naming a clip: engine::AssetName<media::AudioClip>, found among the registered.
template <>
struct engine::AssetResolver<media::AudioClip> {
    static std::shared_ptr<media::AudioClip> Resolve(const std::string& name) {
        return name.empty() ? nullptr : media::AudioClip::Find(name);
    }
};
