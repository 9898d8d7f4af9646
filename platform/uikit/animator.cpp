/*
 * Keeps the clocks of three motion components and logs the commands they are given. Each component
 * registers for the animation step in OnEnable and leaves it in OnDisable, and StepAnimation then
 * moves its time on while it is active. Animator changes state through Play, through parameter
 * transitions or at the end of a state's length. Animation turns each stretch of clip time into
 * the events that lie inside it. ParticleSystem passes a command to itself and, if asked, to its
 * descendants. Handlers run in the middle of a step, so members are read again or guarded after a
 * callback.
 */
#include "platform/uikit/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/uikit/mathf.h"

namespace uikit {

namespace {

// std::to_string writes six decimals, so 2 arrives as "2.000000" and leaves as "2", and 0.5 leaves
// as "0.5". The decimal point stops the trimming before it reaches the whole part, so 100 keeps
// its zeros.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// ---- Animator --------------------------------------------------------------------------------

void Animator::SetStateLength(const std::string& state, float seconds, std::string nextState) {
    // Setting a state again replaces both its length and its successor. A negative length never
    // ends, while a length of zero ends on the next step.
    m_states[state] = {seconds, std::move(nextState)};
}

void Animator::AddTriggerTransition(const std::string& trigger, const std::string& state) {
    m_transitions.push_back({trigger, true, true, state});
}

void Animator::AddBoolTransition(const std::string& parameter, bool value, const std::string& state) {
    m_transitions.push_back({parameter, false, value, state});
}

// Enters the state even if no length was set for it, and does not evaluate transitions. A bool
// that already calls for another state therefore takes effect only at the next SetBool, SetTrigger
// or enable.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    m_calls.push_back("Play(" + state + ")");
    Enter(state);
    auto it = m_states.find(state);
    // This must follow Enter, which zeroes the time. With a length of 0.5, a normalizedTime of 0.5
    // starts the state at 0.25 s.
    if (normalizedTime > 0.0f && it != m_states.end() && it->second.length > 0.0f)
        m_stateTime = normalizedTime * it->second.length;
}

// Entering the current state again restarts its time and lets its end be told once more.
void Animator::Enter(const std::string& state) {
    m_state = state;
    m_stateTime = 0.0f;
    m_endNotified = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    m_calls.push_back("SetBool(" + name + "," + (value ? "true" : "false") + ")");
    m_bools[name] = value;
    EvaluateTransitions();
}

// A parameter that was never set reads as false, so a bool transition waiting for false is
// satisfied from the start.
bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    m_calls.push_back("SetTrigger(" + name + ")");
    // A pending trigger is held once however often it is set, so a single transition uses it up.
    // It stays pending, also while the animator is inactive, until it is consumed or reset.
    if (!IsTriggerSet(name)) m_triggers.push_back(name);
    EvaluateTransitions();
}

void Animator::ResetTrigger(const std::string& name) {
    m_calls.push_back("ResetTrigger(" + name + ")");
    m_triggers.erase(std::remove(m_triggers.begin(), m_triggers.end(), name), m_triggers.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

void Animator::SetSpeed(float speed) {
    m_calls.push_back("SetSpeed(" + Number(speed) + ")");
    m_speed = speed;
}

// Takes at most one transition per call, and the one added first wins. A second move has to wait
// for the next evaluation.
void Animator::EvaluateTransitions() {
    // The engine evaluates transitions while the animator runs; an inactive one waits.
    if (!isActiveAndEnabled()) return;
    for (const Transition& t : m_transitions) {
        // Skipping the current state keeps a bool that still holds its value from restarting that
        // state. A trigger leading to the current state is left pending here.
        if (t.state == m_state) continue;
        if (t.isTrigger) {
            if (!IsTriggerSet(t.parameter)) continue;
            m_triggers.erase(std::remove(m_triggers.begin(), m_triggers.end(), t.parameter), m_triggers.end());
        } else if (GetBool(t.parameter) != t.value) {
            continue;
        }
        Enter(t.state);
        return;
    }
}

void Animator::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!isActiveAndEnabled() || m_state.empty()) return;
    const float dt = m_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
    // Time goes on counting after the end was told, so stateTime can exceed the length of a state
    // without a successor.
    m_stateTime += dt * m_speed;
    auto it = m_states.find(m_state);
    if (it == m_states.end() || it->second.length < 0.0f || m_endNotified) return;
    // The small tolerance keeps rounding in the summed frame times from delaying the end by a
    // frame.
    if (m_stateTime + 1e-6f < it->second.length) return;
    // Set before Enter, which clears it for the successor. The other way round, the successor's
    // own end would never be told. Without a successor it stays set, so the notice comes once.
    m_endNotified = true;
    // Copied because Enter overwrites m_state and listeners may change the state table.
    const std::string ended = m_state;
    const std::string next = it->second.next;
    // Listeners already find the successor as the current state, and a Play from a listener is not
    // overwritten. Time beyond the length is dropped, as Enter starts the successor at zero.
    if (!next.empty()) Enter(next);
    stateEnded.Invoke(ended);
}

void Animator::OnEnable() {
    detail::AddAnimationStep(*this, *this);
    // Catches up with bools and triggers that were set while the animator was inactive.
    EvaluateTransitions();
}

// State, time and pending triggers are kept, so a state continues where it stopped unless a
// transition applies on waking.
void Animator::OnDisable() { detail::RemoveAnimationStep(*this); }

// ---- Animation -------------------------------------------------------------------------------

void Animation::AddClip(AnimationClip clip) {
    // Events must be in time order: FireEvents raises them in stored order and AddEvent searches
    // by time.
    std::sort(clip.events.begin(), clip.events.end(),
              [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (m_default.empty()) m_default = clip.name;
    // A known name replaces the clip in place, which keeps names unique. Its time, speed and
    // enabled flag survive, so a clip that is playing carries on.
    if (Entry* existing = Find(clip.name)) {
        existing->clip = std::move(clip);
        existing->state.length = existing->clip.length;
        return;
    }
    AnimationState state;
    state.name = clip.name;
    state.length = clip.length;
    state.wrapMode = clip.wrapMode;
    // Growing the vector can move the entries, so a state pointer from operator[] or State must
    // not be held across adding a clip.
    m_clips.push_back({std::move(clip), state});
}

void Animation::AddClip(const std::string& name, float length, WrapMode wrapMode) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.wrapMode = wrapMode;
    AddClip(std::move(clip));
}

void Animation::AddEvent(const std::string& clip, AnimationEvent event) {
    Entry* entry = Find(clip);
    if (!entry) return;
    auto& events = entry->clip.events;
    // Finds the first later event, so a new one goes behind those of equal time. With events at
    // 0.25 and 0.75, another at 0.25 is inserted between them.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

Animation::Entry* Animation::Find(const std::string& name) {
    for (Entry& e : m_clips) {
        if (e.clip.name == name) return &e;
    }
    return nullptr;
}

const Animation::Entry* Animation::Find(const std::string& name) const {
    return const_cast<Animation*>(this)->Find(name);
}

bool Animation::Play() { return Play(m_default); }

bool Animation::Play(const std::string& name) {
    // Logged before the lookup, so a request for an unknown clip shows up in calls too.
    m_calls.push_back("Play(" + name + ")");
    return Start(name);
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    m_calls.push_back("CrossFade(" + name + ")");
    return Start(name);
}

// An unknown name returns before anything is changed, so whatever is playing goes on.
bool Animation::Start(const std::string& name) {
    Entry* entry = Find(name);
    if (!entry) return false;
    for (Entry& e : m_clips) e.state.enabled = false;
    entry->state.enabled = true;
    entry->state.time = 0.0f;
    // An event at time zero fires as the clip starts.
    FireEvents(*entry, -1.0f, 0.0f);
    return true;
}

void Animation::Stop() {
    m_calls.push_back("Stop()");
    for (Entry& e : m_clips) {
        e.state.enabled = false;
        e.state.time = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    m_calls.push_back("Stop(" + name + ")");
    if (Entry* e = Find(name)) {
        e->state.enabled = false;
        e->state.time = 0.0f;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    const Entry* e = Find(name);
    return e && e->state.enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(m_clips.begin(), m_clips.end(), [](const Entry& e) { return e.state.enabled; });
}

AnimationState* Animation::operator[](const std::string& name) {
    Entry* e = Find(name);
    return e ? &e->state : nullptr;
}

const AnimationState* Animation::State(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? &e->state : nullptr;
}

// The range excludes from and includes to, so consecutive steps neither repeat nor miss an event:
// one at 0.3 fires in the step from 0.2 to 0.3 and not in the next. A from of -1 lets events at
// time zero in.
void Animation::FireEvents(Entry& entry, float from, float to) {
    // Copies: a handler may add clips or events.
    std::vector<AnimationEvent> due;
    for (const AnimationEvent& e : entry.clip.events) {
        if (e.time > from && e.time <= to) due.push_back(e);
    }
    // A handler may destroy this component. The reference then tests false, and the function
    // leaves before touching a member again.
    engine::Ref<Animation> self(this);
    for (const AnimationEvent& e : due) {
        // The event's own handler runs before the general notice. Events already collected still
        // fire if a handler stops the clip.
        if (e.handler) e.handler();
        if (!self) return;
        eventRaised.Invoke(e.functionName);
        if (!self) return;
    }
}

void Animation::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!isActiveAndEnabled()) return;
    engine::Ref<Animation> self(this);
    // Goes by index because handlers may add clips and move the vector's storage. Entries are only
    // appended, so an index keeps naming the same clip.
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (!self) return;
        Entry& e = m_clips[i];
        if (!e.state.enabled) continue;
        const float length = e.state.length;
        const float before = e.state.time;
        float after = before + deltaTime * e.state.speed;
        // Zero-length clips must be taken here, since the looping code below would subtract zero
        // forever. Both kinds stay enabled until stopped.
        if (length <= 0.0f || e.state.wrapMode == WrapMode::ClampForever) {
            e.state.time = after;
            // Time runs on past the end but events stop at the length. With length 1, a step from
            // 0.9 to 1.2 fires up to 1.0, and the next step has an empty range.
            FireEvents(e, before, std::min(after, std::max(length, 0.0f)));
            continue;
        }
        if (e.state.wrapMode == WrapMode::Once) {
            FireEvents(m_clips[i], before, std::min(after, length));
            if (!self) return;
            // Fetched again, because a handler that added a clip may have left the earlier
            // reference dangling.
            Entry& again = m_clips[i];
            if (after >= length) {
                again.state.enabled = false;
                again.state.time = 0.0f;
            } else {
                again.state.time = after;
            }
            continue;
        }
        // Looping clips fire the events of each pass they cross.
        float from = before;
        // With length 0.5, a step from 0.4 to 1.1 fires the events after 0.4 up to 0.5, then a
        // whole pass, then those up to 0.1, which becomes the new time.
        while (after >= length) {
            FireEvents(m_clips[i], from, length);
            if (!self) return;
            after -= length;
            from = -1.0f;
        }
        FireEvents(m_clips[i], from, after);
        if (!self) return;
        m_clips[i].state.time = after;
    }
}

void Animation::OnEnable() {
    detail::AddAnimationStep(*this, *this);
    // A clip that is already enabled is not restarted. OnDisable rewinds every clip, so the
    // default one begins anew after each enable.
    if (m_playAutomatically && !m_default.empty() && !isPlaying()) Play();
}

void Animation::OnDisable() {
    detail::RemoveAnimationStep(*this);
    for (Entry& e : m_clips) {
        e.state.enabled = false;
        e.state.time = 0.0f;
    }
}

// ---- ParticleSystem --------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::Children() const {
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        // The search can return this system as well; keeping it would make Apply run the command
        // on it twice.
        if (ps != this) out.push_back(ps);
    }
    return out;
}

// Children already lists all descendants, so f must act on the one system it is given and not
// recurse. f is called repeatedly and is therefore never moved from.
template <class F>
void ParticleSystem::Apply(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    for (ParticleSystem* child : Children()) f(*child);
}

void ParticleSystem::Play(bool withChildren) {
    Apply(withChildren, [](ParticleSystem& ps) {
        ps.m_calls.push_back("Play()");
        // A paused system resumes at its time, a stopped or finished one starts at zero, and one
        // already playing keeps its time.
        if (!ps.m_playing) ps.m_time = ps.m_paused ? ps.m_time : 0.0f;
        ps.m_playing = true;
        ps.m_paused = false;
        ps.m_particles = 1;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    Apply(withChildren, [](ParticleSystem& ps) {
        ps.m_calls.push_back("Stop()");
        ps.m_playing = false;
        ps.m_paused = false;
        ps.m_time = 0.0f;
        ps.m_particles = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Apply(withChildren, [](ParticleSystem& ps) {
        ps.m_calls.push_back("Pause()");
        // Only a playing system becomes paused. A stopped one stays stopped, and pausing twice
        // keeps the pause.
        if (ps.m_playing) ps.m_paused = true;
        ps.m_playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Apply(withChildren, [](ParticleSystem& ps) {
        ps.m_calls.push_back("Clear()");
        // Playing and time are untouched, and the count stays zero until the next Play.
        ps.m_particles = 0;
    });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    Apply(withChildren, [seconds](ParticleSystem& ps) {
        ps.m_calls.push_back("Simulate(" + Number(seconds) + ")");
        // Advances whether or not the system is playing, and does not start it.
        ps.Advance(seconds);
    });
}

void ParticleSystem::SetStartColor(Color color) {
    m_calls.push_back("SetStartColor(#" + ColorUtility::ToHtmlStringRGBA(color) + ")");
    m_startColor = color;
}

void ParticleSystem::Advance(float seconds) {
    m_time += seconds * m_simulationSpeed;
    // Without a positive duration, time grows without limit and the system does not end by itself.
    if (m_duration <= 0.0f) return;
    if (m_loop) {
        // With a duration of 5, reaching 5.1 wraps to 0.1.
        m_time = Mathf::Repeat(m_time, m_duration);
    } else if (m_time >= m_duration) {
        // A finished system reports its full duration as time until it is played again or reset.
        m_time = m_duration;
        m_playing = false;
        m_particles = 0;
    }
}

void ParticleSystem::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!m_playing || !isActiveAndEnabled()) return;
    Advance(m_unscaledTime ? unscaledDeltaTime : deltaTime);
}

void ParticleSystem::OnEnable() {
    detail::AddAnimationStep(*this, *this);
    // Children are left out because each one decides by its own playOnAwake when it is enabled.
    if (m_playOnAwake && !m_playing) Play(false);
}

void ParticleSystem::OnDisable() {
    detail::RemoveAnimationStep(*this);
    // The same reset as Stop, but nothing is logged and children are not touched.
    m_playing = false;
    m_paused = false;
    m_time = 0.0f;
    m_particles = 0;
}

}  // namespace uikit
