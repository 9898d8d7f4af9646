#pragma once
// Routines: C++20 coroutines stepped by the frame loop.
//
//   Routine Blink(Ref<Image> image) {            // parameters by value; components as Ref
//       while (image) {
//           co_await WaitForSeconds(0.5f);
//           if (!image) co_return;                // test the Ref after each wait
//           ...
//       }
//   }
//
// Calling a coroutine function makes a suspended Routine; nothing runs until it is started
// (Component::StartCoroutine runs it up to its first wait inside the call) or awaited
// (`co_await Child()` starts the child in place and resumes the caller when it ends). A Routine
// dropped unstarted never runs. The Coroutine handle of a started routine can be awaited and
// stopped. A stop that reaches a running routine takes effect at its next suspension.
//
// g++ 12 destroys a lambda written inside a co_await expression twice when it holds objects by
// value (a Ref, a string, an AsyncOperation): capture by reference there (`[&]`; the routine's
// locals live in its frame and outlast the wait), or name the lambda before the co_await.
// WaitUntil and WaitWhile refuse such a temporary at compile time.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/async_operation.h"
#include "platform/engine/object.h"

namespace engine {

class Routine;
class Coroutine;

namespace detail {

class RoutineRunner;
class RoutineScheduler;

struct RoutinePromise {
    RoutineRunner* runner = nullptr;       // the started chain this frame belongs to
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr exception;
    // The object a member routine belongs to: started on another host, it still ends when this
    // object goes, so its body never touches a destroyed `this`.
    std::shared_ptr<LifeBlock> self;

    RoutinePromise() noexcept = default;
    // g++ 12 deduces Self as a reference and the closure of a lambda routine is still
    // incomplete here, hence the pointer test rather than is_base_of.
    template <class Self, class... Args>
        requires std::is_convertible_v<std::remove_reference_t<Self>*, const Object*>
    explicit RoutinePromise(Self& object, Args&...) noexcept : self(object.lifeBlock()) {}

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

using RoutineHandle = std::coroutine_handle<RoutinePromise>;

enum class WaitKind { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };

// Starts `child` in place of `parent`, which resumes when the child ends. The runner's loop
// does the switching, so a long chain never grows the stack whatever the optimiser does.
void Transfer(std::coroutine_handle<RoutinePromise> parent, std::coroutine_handle<RoutinePromise> child) noexcept;

// Called from the awaitables' await_suspend: parks the routine `h` belongs to.
void Park(RoutineHandle h, WaitKind kind, double seconds = 0);
void ParkOnCondition(RoutineHandle h, std::function<bool()> condition, bool resumeWhen);
void ParkOnOperation(RoutineHandle h, const AsyncOperation& operation);
void ParkOnCoroutine(RoutineHandle h, const std::shared_ptr<RoutineRunner>& target);
bool IsOver(const RoutineRunner& runner);

}  // namespace detail

class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineHandle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    detail::RoutineHandle handle() const { return m_handle; }

    struct Awaiter {
        detail::RoutineHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(detail::RoutineHandle parent) const noexcept { detail::Transfer(parent, child); }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() const& noexcept { return {m_handle}; }
    Awaiter operator co_await() const&& noexcept { return {m_handle}; }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    detail::RoutineHandle m_handle;
};

// Handle of a started routine: awaitable (resumes the awaiter once the routine has ended, by
// finishing or being stopped) and stoppable through its host.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RoutineRunner> runner) : m_runner(std::move(runner)) {}

    bool valid() const { return static_cast<bool>(m_runner); }
    bool isRunning() const { return m_runner && !detail::IsOver(*m_runner); }
    bool isDone() const { return !isRunning(); }
    explicit operator bool() const { return valid(); }
    bool operator==(const Coroutine& other) const { return m_runner == other.m_runner; }

    const std::shared_ptr<detail::RoutineRunner>& runner() const { return m_runner; }

private:
    std::shared_ptr<detail::RoutineRunner> m_runner;
};

// ---- awaitables ----------------------------------------------------------------------------

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const { detail::Park(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after LateUpdate and the layout rebuilds.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const { detail::Park(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Scaled time (follows Time::timeScale). Never resumes in the frame it started waiting.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const {
        detail::Park(h, detail::WaitKind::ScaledSeconds, m_seconds);
    }
    void await_resume() const noexcept {}

private:
    float m_seconds;
};

// Unscaled time, from the Runtime's clock.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const {
        detail::Park(h, detail::WaitKind::RealSeconds, m_seconds);
    }
    void await_resume() const noexcept {}

private:
    float m_seconds;
};

namespace detail {
template <class F>
constexpr bool kSafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}

// Checked once when awaited, then once per frame in the routine step.
class WaitUntil {
public:
    template <class F>
    explicit WaitUntil(F&& condition) : m_condition(std::forward<F>(condition)) {
        static_assert(detail::kSafeInCoAwait<F>,
                      "capture by reference inside co_await, or name the condition first (see routine.h)");
    }
    bool await_ready() const { return !m_condition || m_condition(); }
    void await_suspend(detail::RoutineHandle h) const { detail::ParkOnCondition(h, m_condition, true); }
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_condition;
};

class WaitWhile {
public:
    template <class F>
    explicit WaitWhile(F&& condition) : m_condition(std::forward<F>(condition)) {
        static_assert(detail::kSafeInCoAwait<F>,
                      "capture by reference inside co_await, or name the condition first (see routine.h)");
    }
    bool await_ready() const { return !m_condition || !m_condition(); }
    void await_suspend(detail::RoutineHandle h) const { detail::ParkOnCondition(h, m_condition, false); }
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_condition;
};

struct AsyncOperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const { return operation.isDone(); }
    void await_suspend(detail::RoutineHandle h) const { detail::ParkOnOperation(h, operation); }
    void await_resume() const noexcept {}
};
inline AsyncOperationAwaiter operator co_await(const AsyncOperation& operation) { return {operation}; }

struct CoroutineAwaiter {
    Coroutine target;
    bool await_ready() const { return target.isDone(); }
    void await_suspend(detail::RoutineHandle h) const { detail::ParkOnCoroutine(h, target.runner()); }
    void await_resume() const noexcept {}
};
inline CoroutineAwaiter operator co_await(const Coroutine& target) { return {target}; }

}  // namespace engine
