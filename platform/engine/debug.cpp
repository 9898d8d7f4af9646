/*
 * Passes each log message to stderr and to registered listeners, all through Debug::Write and one
 * process-wide Sink. LogCapture builds on this: it registers a listener that stores every message
 * until it is destroyed, and its queries read the stored lines under its own lock.
 */
#include "platform/engine/debug.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/engine/process_state.h"

namespace engine {
namespace {

// The mutex guards the listeners and the token counter; the two switches are atomic, so a disabled
// log returns without locking.
struct Sink {
    std::mutex mutex;
    std::map<int, Debug::Listener> listeners;
    int next = 1;
    std::atomic<bool> enabled{true};
    std::atomic<bool> console{true};
};

Sink& sink() {
    static Sink* s = new Sink();  // never destroyed: logging may happen during static teardown
    return *s;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning: return "[warning] ";
        case LogType::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    Sink& s = sink();
    if (!s.enabled.load()) return;
    // Listeners are called from a copy with the lock released, so one that logs or adds another
    // listener does not deadlock on the mutex.
    std::map<int, Listener> snapshot;
    {
        std::lock_guard lock(s.mutex);
        snapshot = s.listeners;
    }
    if (s.console.load()) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    for (auto& [token, listener] : snapshot) listener(type, message);
}

void Debug::SetEnabled(bool enabled) { sink().enabled.store(enabled); }
bool Debug::IsEnabled() { return sink().enabled.load(); }
void Debug::SetConsole(bool enabled) { sink().console.store(enabled); }

int Debug::AddListener(Listener listener) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    // Tokens only rise, and the map is ordered by them, so listeners run in the order they were
    // added.
    int token = s.next++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void Debug::RemoveListener(int token) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(token);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : m_state(new State()) {
    State* state = m_state;
    m_token = Debug::AddListener([state](LogType type, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveListener(m_token);
    delete m_state;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line that holds the fragment twice adds one.
std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(m_state->mutex);
    std::size_t n = 0;
    for (auto& line : m_state->lines)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

namespace {
// Restores both switches on a process reset; listeners stay registered.
const bool kReset = OnProcessReset([] {
    sink().enabled.store(true);
    sink().console.store(true);
});
}  // namespace

}  // namespace engine
