#pragma once
// Work that finishes in a later frame (a scene load, a web request, unloading assets), as a
// shared handle: copies name the same operation. Routines can co_await it. The module that
// starts the work creates the operation and completes or fails it on the main thread;
// completion callbacks run right there, in the order they were added.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct AsyncState;
}

class AsyncOperation {
public:
    using Callback = std::function<void(const AsyncOperation&)>;

    AsyncOperation() = default;  // empty: reads as done
    static AsyncOperation Create();

    bool valid() const { return static_cast<bool>(m_state); }
    bool isDone() const;
    float progress() const;
    bool hasError() const;
    const std::string& error() const;

    // While false, a scene load holds at progress 0.9 and does not activate.
    bool allowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);

    // Runs once the operation is done; at once when it already is.
    void OnCompleted(Callback callback) const;

    // The producer's side. Completing or failing twice does nothing.
    void SetProgress(float progress) const;
    void Complete() const;
    void Fail(std::string error) const;

    bool operator==(const AsyncOperation& other) const { return m_state == other.m_state; }

private:
    std::shared_ptr<detail::AsyncState> m_state;
};

}  // namespace engine
