/*
 * Implements the shared handle: copies point at one state, which the producer completes or fails
 * once. Callbacks wait in that state until then, and later ones run immediately. A handle without
 * state reads as done, with full progress and no error.
 */
#include "platform/engine/async_operation.h"

#include <algorithm>

#include "platform/engine/guard.h"

namespace engine {
namespace detail {

struct AsyncState {
    bool done = false;
    bool allowSceneActivation = true;
    float progress = 0.0f;
    std::string error;
    std::vector<AsyncOperation::Callback> callbacks;
};

}  // namespace detail

namespace {
// error() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoError;
}

AsyncOperation AsyncOperation::Create() {
    AsyncOperation op;
    op.m_state = std::make_shared<detail::AsyncState>();
    return op;
}

bool AsyncOperation::isDone() const { return !m_state || m_state->done; }
float AsyncOperation::progress() const { return !m_state ? 1.0f : m_state->progress; }
bool AsyncOperation::hasError() const { return m_state && !m_state->error.empty(); }
const std::string& AsyncOperation::error() const { return m_state ? m_state->error : kNoError; }

bool AsyncOperation::allowSceneActivation() const { return !m_state || m_state->allowSceneActivation; }
void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (m_state) m_state->allowSceneActivation = allow;
}

void AsyncOperation::OnCompleted(Callback callback) const {
    if (!callback) return;
    if (isDone()) {
        callback(*this);
        return;
    }
    // m_state is not null here, because isDone is true for an empty handle.
    m_state->callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) const {
    if (m_state && !m_state->done) m_state->progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() const {
    if (!m_state || m_state->done) return;
    // Marked done before any callback runs, so a nested Complete returns at once and a callback
    // added meanwhile runs directly instead of joining the list being walked.
    m_state->done = true;
    m_state->progress = 1.0f;
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    // One failing callback must not keep the others from hearing of the completion.
    for (auto& cb : callbacks) detail::Guarded("an AsyncOperation completion callback", [&] { cb(*this); });
}

void AsyncOperation::Fail(std::string error) const {
    if (!m_state || m_state->done) return;
    // hasError tests for a non-empty text, so an empty one is replaced. It is stored before
    // Complete so that callbacks can see it.
    m_state->error = error.empty() ? "failed" : std::move(error);
    Complete();
}

}  // namespace engine
