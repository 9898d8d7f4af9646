#pragma once
// Motion stand-ins that record what they are told and keep the time the engine would:
//   Animator        states played directly or through transitions on bool and trigger
//                   parameters, an end-of-state notice after each state's set length;
//   Animation       the legacy player: clips with lengths and timed events, per-state time
//                   and speed;
//   ParticleSystem  play, stop, pause and clear, with child systems, start colour and time.
// All of them advance in the frame's animation step. Nothing is drawn.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/uikit/color.h"
#include "platform/uikit/frame_steps.h"

namespace uikit {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public engine::Behaviour, private detail::AnimationStep {
public:
    // What a state does when its length has passed (a state without a length never ends).
    void SetStateLength(const std::string& state, float seconds, std::string nextState = "");
    // Moves to `state` when the trigger is set, or when the bool parameter takes `value`.
    void AddTriggerTransition(const std::string& trigger, const std::string& state);
    void AddBoolTransition(const std::string& parameter, bool value, const std::string& state);

    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Set and not yet consumed by a transition.
    bool IsTriggerSet(const std::string& name) const;

    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    const std::string& currentState() const { return m_state; }
    // Seconds spent in the current state (times speed).
    float stateTime() const { return m_stateTime; }
    bool IsInState(std::string_view state) const { return m_state == state; }

    // The state whose length has just passed.
    engine::Event<std::string> stateEnded;

    // "Play(Open)", "SetBool(Visible,true)", "SetTrigger(Show)", "ResetTrigger(Show)",
    // "SetSpeed(2)", in call order.
    const std::vector<std::string>& calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateInfo {
        float length = -1.0f;
        std::string next;
    };
    struct Transition {
        std::string parameter;
        bool isTrigger = true;
        bool value = true;
        std::string state;
    };

    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    void Enter(const std::string& state);
    void EvaluateTransitions();

    std::map<std::string, StateInfo> m_states;
    std::vector<Transition> m_transitions;
    std::map<std::string, bool> m_bools;
    std::vector<std::string> m_triggers;
    std::string m_state;
    float m_stateTime = 0.0f;
    bool m_endNotified = false;
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    std::vector<std::string> m_calls;
};

// ---- legacy Animation ------------------------------------------------------------------------

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    // Called when the clip's time passes `time`; the Animation also raises eventRaised.
    std::function<void()> handler;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events;
};

struct AnimationState {
    std::string name;
    float length = 0.0f;
    float time = 0.0f;
    float speed = 1.0f;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Once;

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
};

class Animation : public engine::Behaviour, private detail::AnimationStep {
public:
    void AddClip(AnimationClip clip);
    void AddClip(const std::string& name, float length, WrapMode wrapMode = WrapMode::Once);
    void AddEvent(const std::string& clip, AnimationEvent event);
    int GetClipCount() const { return static_cast<int>(m_clips.size()); }
    // The default clip (the first added unless set).
    const std::string& clip() const { return m_default; }
    void SetClip(const std::string& name) { m_default = name; }
    bool playAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool value) { m_playAutomatically = value; }

    // Starts a clip from its beginning, stopping the others; false for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The state of a clip, or null for an unknown one.
    AnimationState* operator[](const std::string& name);
    const AnimationState* State(const std::string& name) const;

    // The function name of each event as it fires.
    engine::Event<std::string> eventRaised;

    const std::vector<std::string>& calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        AnimationClip clip;
        AnimationState state;
    };
    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    bool Start(const std::string& name);
    Entry* Find(const std::string& name);
    const Entry* Find(const std::string& name) const;
    void FireEvents(Entry& entry, float from, float to);

    std::vector<Entry> m_clips;
    std::string m_default;
    bool m_playAutomatically = true;
    std::vector<std::string> m_calls;
};

// ---- ParticleSystem --------------------------------------------------------------------------

class ParticleSystem : public engine::Behaviour, private detail::AnimationStep {
public:
    // withChildren reaches the particle systems on descendant objects too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float seconds, bool withChildren = true);

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing && !m_paused; }
    // Seconds since it started playing (wrapped by the duration when looping).
    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
    Color startColor() const { return m_startColor; }
    void SetStartColor(Color color);
    float simulationSpeed() const { return m_simulationSpeed; }
    void SetSimulationSpeed(float speed) { m_simulationSpeed = speed; }
    bool useUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool value) { m_unscaledTime = value; }
    // Cleared by Clear and Stop; 0 or 1 in this stand-in, whether anything would show.
    int particleCount() const { return m_particles; }

    // The particle systems on descendant objects, in hierarchy order.
    std::vector<ParticleSystem*> Children() const;

    const std::vector<std::string>& calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void Apply(bool withChildren, F&& f);
    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    void Advance(float seconds);

    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0.0f;
    float m_duration = 5.0f;
    bool m_loop = true;
    bool m_playOnAwake = true;
    Color m_startColor = Color::white();
    float m_simulationSpeed = 1.0f;
    bool m_unscaledTime = false;
    int m_particles = 0;
    std::vector<std::string> m_calls;
};

}  // namespace uikit
