#include "platform/services/stand_in.h"

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/main_thread_dispatcher.h"

namespace services {
namespace {

const std::string kNoValue;

// Each hop through the dispatcher is one frame: an action posted while the queue drains waits
// for the next frame.
void PostAfter(std::function<void()> action, int frames) {
    if (frames <= 0) {
        engine::MainThreadDispatcher::Enqueue(std::move(action));
        return;
    }
    // With frames = 2 the first hop queues a second with 1, which queues the action with 0, so the
    // action runs in the third frame from now.
    engine::MainThreadDispatcher::Enqueue(
        [action = std::move(action), frames]() mutable { PostAfter(std::move(action), frames - 1); });
}

}  // namespace

Reply Reply::Outcome(std::string outcome, std::vector<std::string> values) {
    Reply reply;
    reply.outcome = std::move(outcome);
    reply.values = std::move(values);
    return reply;
}

Reply Reply::NoAnswer() {
    Reply reply;
    reply.never = true;
    return reply;
}

// Works on a copy, so settings chain, as in Ok().FromThread().AfterFrames(1). A negative count
// becomes 0.
Reply Reply::AfterFrames(int count) const {
    Reply reply = *this;
    reply.frames = count > 0 ? count : 0;
    return reply;
}

Reply Reply::FromThread() const {
    Reply reply = *this;
    reply.fromThread = true;
    return reply;
}

// The fallback is a namespace constant because a reference is returned; a reference to a real
// value lasts only as long as this Reply keeps it.
const std::string& Reply::value(std::size_t index) const { return index < values.size() ? values[index] : kNoValue; }

struct StandIn::State {
    mutable std::mutex mutex;
    std::vector<Call> calls;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::deque<Reply>, std::less<>> script;
    std::map<std::string, Reply, std::less<>> defaults;
    std::vector<std::thread> threads;
};

StandIn::StandIn(std::string service) : m_service(std::move(service)), m_state(std::make_shared<State>()) {}

StandIn::~StandIn() {
    // Joining comes first because destroying a std::thread that is still joinable terminates the
    // program.
    JoinThreads();
    m_state.reset();  // callbacks still queued find it gone and do nothing
}

// Returns a copy, so the caller can read it after the lock is released while other threads go on
// recording.
std::vector<Call> StandIn::calls() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->calls;
}

std::vector<Call> StandIn::CallsTo(std::string_view name) const {
    std::lock_guard lock(m_state->mutex);
    std::vector<Call> found;
    for (const Call& call : m_state->calls)
        if (call.name == name) found.push_back(call);
    return found;
}

std::size_t StandIn::CallCount(std::string_view name) const {
    std::lock_guard lock(m_state->mutex);
    std::size_t count = 0;
    for (const Call& call : m_state->calls) count += call.name == name;
    return count;
}

std::optional<Call> StandIn::LastCall(std::string_view name) const {
    std::lock_guard lock(m_state->mutex);
    for (auto it = m_state->calls.rbegin(); it != m_state->calls.rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

void StandIn::ClearCalls() {
    std::lock_guard lock(m_state->mutex);
    m_state->calls.clear();
}

void StandIn::Script(std::string call, Reply reply) {
    std::lock_guard lock(m_state->mutex);
    m_state->script[std::move(call)].push_back(std::move(reply));
}

void StandIn::SetDefault(std::string call, Reply reply) {
    std::lock_guard lock(m_state->mutex);
    m_state->defaults.insert_or_assign(std::move(call), std::move(reply));
}

std::size_t StandIn::Scripted(std::string_view call) const {
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->script.find(call);
    return it == m_state->script.end() ? 0 : it->second.size();
}

// Drops the defaults as well as the queued replies. Answers already dispatched carry their own
// Reply and still arrive.
void StandIn::ClearScript() {
    std::lock_guard lock(m_state->mutex);
    m_state->script.clear();
    m_state->defaults.clear();
}

void StandIn::JoinThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_state->mutex);
        // Taking the threads out under the lock means each is joined once, and the lock is not
        // held during the wait, so other threads can still record calls.
        threads.swap(m_state->threads);
    }
    for (std::thread& thread : threads) thread.join();
}

void StandIn::Record(std::string name, std::vector<std::string> args) {
    std::lock_guard lock(m_state->mutex);
    m_state->calls.push_back({std::move(name), std::move(args)});
}

void StandIn::Answer(std::string_view call, Reply fallback, Deliver deliver) {
    Reply reply = std::move(fallback);
    {
        // This lock must end before Dispatch, which takes the same non-recursive mutex for a
        // threaded reply.
        std::lock_guard lock(m_state->mutex);
        // A used-up queue stays in the map as an empty deque, so finding the name is not enough.
        if (auto queued = m_state->script.find(call); queued != m_state->script.end() && !queued->second.empty()) {
            reply = std::move(queued->second.front());
            queued->second.pop_front();
        } else if (auto standing = m_state->defaults.find(call); standing != m_state->defaults.end()) {
            reply = standing->second;
        }
    }
    // A NoAnswer reply has already left the queue here, so it uses up one call and the next call
    // gets the reply after it.
    if (reply.never || !deliver) return;
    const int frames = reply.frames;
    const bool fromThread = reply.fromThread;
    Dispatch([deliver = std::move(deliver), reply = std::move(reply)] { deliver(reply); }, frames, fromThread);
}

void StandIn::Post(std::function<void()> callback, int frames) {
    if (callback) Dispatch(std::move(callback), frames, false);
}

void StandIn::Dispatch(std::function<void()> callback, int frames, bool fromThread) {
    std::weak_ptr<State> life = m_state;
    // Captures a weak pointer because a shared one would keep State alive from the queue, and the
    // callback would run after the destructor.
    std::function<void()> guarded = [life, callback = std::move(callback)] {
        // Held while the callback runs, so one that ends the stand-in still returns safely.
        if (std::shared_ptr<State> alive = life.lock()) callback();
    };
    if (!fromThread) {
        PostAfter(std::move(guarded), frames);
        return;
    }
    std::lock_guard lock(m_state->mutex);
    // The worker makes only the first post. Extra frames are counted by later hops on the queue,
    // so joining never waits for them.
    m_state->threads.emplace_back([guarded = std::move(guarded), frames]() mutable { PostAfter(std::move(guarded), frames); });
}

}  // namespace services
