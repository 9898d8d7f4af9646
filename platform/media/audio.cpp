#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/time.h"

namespace media {

namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& Listener() {
    static ListenerState state;
    return state;
}

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// std::to_string writes six decimals: 0.5 comes as "0.500000" and is cut to "0.5", while 100 is
// cut to "100." and then loses the point. The point is what keeps the zeros of 100 itself from
// being stripped.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string NameOf(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name() : "null"; }

struct ClipRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

ClipRegistry& Clips() {
    static ClipRegistry registry;
    return registry;
}

}  // namespace

// ---- AudioClip -------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
    // The constructor is private, so std::make_shared can't reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    // Length never ends up negative or non-finite, which SetTime's clamp and Advance's wrap rely
    // on.
    clip->m_length = std::isfinite(lengthSeconds) ? std::max(lengthSeconds, 0.0f) : 0.0f;
    clip->m_frequency = std::max(frequency, 1);
    clip->m_channels = std::max(channels, 1);
    return clip;
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    ClipRegistry& registry = Clips();
    std::lock_guard lock(registry.mutex);
    // std::move is only a cast here; the pointer is emptied inside the assignment, after name()
    // has been read for the key.
    registry.clips[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    ClipRegistry& registry = Clips();
    {
        // The lock covers only the lookup, so the error below is logged with the mutex already
        // released.
        std::lock_guard lock(registry.mutex);
        if (auto it = registry.clips.find(name); it != registry.clips.end()) return it->second;
    }
    engine::Debug::LogError("Audio: no clip \"" + name + "\"");
    return nullptr;
}

void AudioClip::ClearRegistered() {
    ClipRegistry& registry = Clips();
    std::lock_guard lock(registry.mutex);
    registry.clips.clear();
}

// ---- AudioSource -----------------------------------------------------------------------------

namespace {

std::string Written(const services::Call& call) {
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? "," : "") + call.args[i];
    return text + ")";
}

}  // namespace

void AudioSource::Record(std::string name, std::vector<std::string> args) {
    services::Call call{std::move(name), std::move(args)};
    Log().push_back((gameObject() ? gameObject()->name() : std::string()) + ": " + Written(call));
    StandIn::Record(std::move(call.name), std::move(call.args));
}

std::vector<std::string> AudioSource::calls() const {
    std::vector<std::string> written;
    for (const services::Call& call : StandIn::calls()) written.push_back(Written(call));
    return written;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // A new clip does not play by itself; whatever played goes on until stopped.
    m_clip = std::move(clip);
}

void AudioSource::Play() {
    // Recorded ahead of the check, so the log also shows calls that had no effect because there
    // was no clip or the source was disabled.
    Record("Play", {NameOf(m_clip)});
    if (!m_clip || !isActiveAndEnabled()) return;
    m_playing = true;
    m_paused = false;
    m_delay = 0.0f;
    m_time = 0.0f;
}

void AudioSource::PlayDelayed(float delay) {
    Record("PlayDelayed", {NameOf(m_clip), Number(delay)});
    if (!m_clip || !isActiveAndEnabled()) return;
    // Set at once rather than when the delay ends, so isPlaying is true during the wait.
    m_playing = true;
    m_paused = false;
    m_delay = std::max(delay, 0.0f);
    m_time = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    Record("PlayOneShot", {NameOf(clip), Number(volumeScale)});
    if (!clip || !isActiveAndEnabled()) return;
    // Read before the clip is moved into the list, since the pointer is null afterwards.
    const float length = clip->length();
    m_oneShots.push_back({std::move(clip), volumeScale, length});
}

void AudioSource::Stop() {
    Record("Stop");
    m_playing = false;
    m_paused = false;
    m_delay = 0.0f;
    m_time = 0.0f;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    Record("Pause");
    // Pausing an idle source does nothing; otherwise the flag would linger and hold a one-shot
    // started later.
    if (m_playing || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::UnPause() {
    Record("UnPause");
    m_paused = false;
}

// Looks only at the source's own state: a source held by the listener's pause still counts as
// playing.
bool AudioSource::isPlaying() const { return !m_paused && (m_playing || !m_oneShots.empty()); }

void AudioSource::SetTime(float seconds) {
    const float length = m_clip ? m_clip->length() : 0.0f;
    // Without a clip the only possible time is 0.
    m_time = std::clamp(seconds, 0.0f, length);
}

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

float AudioSource::EffectiveVolume() const { return m_mute ? 0.0f : m_volume * AudioListener::volume(); }

void AudioSource::Advance(float seconds) {
    if (m_playing) {
        if (m_delay > 0.0f) {
            // The part of the step left after the wait goes into the clip: with 0.3 s of delay and
            // a step of 0.5 s, playback starts 0.2 s in.
            const float waited = std::min(m_delay, seconds);
            m_delay -= waited;
            seconds -= waited;
        }
        if (m_delay <= 0.0f && seconds > 0.0f) {
            const float length = m_clip ? m_clip->length() : 0.0f;
            m_time += seconds * m_pitch;
            if (m_time >= length) {
                // A loop keeps the overshoot: at 1.9 s of a 2 s clip, a step of 0.3 s lands on 0.2
                // s. A clip of length 0 ends even when looping, because fmod by 0 is NaN.
                if (m_loop && length > 0.0f) {
                    m_time = std::fmod(m_time, length);
                } else {
                    m_playing = false;
                    m_time = 0.0f;
                }
            }
        }
    }
    // remaining counts seconds of the clip, not of the clock: at pitch 2 a 1 s one-shot is gone
    // after 0.5 s.
    for (OneShot& shot : m_oneShots) shot.remaining -= seconds * m_pitch;
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                    [](const OneShot& s) { return s.remaining <= 0.0f; }),
                     m_oneShots.end());
}

void AudioSource::Update() {
    // A paused source skips Advance entirely, so a pending delay and the one-shots stand still
    // along with the main clip.
    if (m_paused) return;
    if (AudioListener::pause() && !m_ignoreListenerPause) return;
    Advance(engine::Time::unscaledDeltaTime());
}

void AudioSource::OnEnable() {
    // Applies on every enabling, not just the first; as OnDisable clears the playing state, the
    // clip then starts from the beginning.
    if (m_playOnAwake && m_clip && !m_playing) Play();
}

// Ends playback as Stop does, but leaves no call in the log, because nobody asked the source to
// stop.
void AudioSource::OnDisable() {
    m_playing = false;
    m_paused = false;
    m_delay = 0.0f;
    m_time = 0.0f;
    m_oneShots.clear();
}

void AudioSource::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const AudioSource*>(&original)) {
        // Copies only the settings part, so a copy shares the clip but takes over no playing
        // state, position or one-shots. An original of another type is ignored.
        static_cast<AudioSourceSettings&>(*this) = other->settings();
    }
}

const std::vector<std::string>& AudioSource::log() { return Log(); }
void AudioSource::ClearLog() { Log().clear(); }

// ---- AudioListener ---------------------------------------------------------------------------

float AudioListener::volume() { return Listener().volume; }
// Sources read this when EffectiveVolume is asked for, so a change applies to all of them without
// their being told.
void AudioListener::SetVolume(float volume) { Listener().volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return Listener().paused; }
void AudioListener::SetPause(bool paused) { Listener().paused = paused; }
void AudioListener::ResetForTests() { Listener() = ListenerState(); }

namespace {
// Initialising this constant is what registers the reset during static initialisation. The reset
// restores the listener's volume and pause only; the log and the clips have their own clearing
// functions.
const bool kReset = engine::OnProcessReset(&AudioListener::ResetForTests);
}  // namespace

}  // namespace media
