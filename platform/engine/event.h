#pragma once
// Multicast events with the language runtime's delegate rules, which the event hubs rely on:
//   - an Event starts empty and raising it never needs a check;
//   - += appends (the same handler twice is called twice);
//   - -= removes the last equal handler and ignores an absent one;
//   - a raise calls the handlers present when it began, in order;
//   - a handler's exception ends the raise and reaches the raiser.
// Delegates compare equal when they name the same target and member, or the same free
// function; a lambda gets an identity token. A delegate whose target (or owner) is an engine
// Object holds it by its control block: once the object is destroyed the handler is skipped
// and dropped, never called.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/object.h"
#include "platform/engine/process_state.h"

namespace engine {

using DelegateToken = std::uint64_t;

namespace detail {

DelegateToken NextDelegateToken();

template <auto Member>
struct MemberTag {
    static constexpr char id = 0;
};

}  // namespace detail

template <class Sig>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    using Function = void (*)(Args...);

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function: equal to every delegate of the same function.
    Delegate(Function fn) {
        if (!fn) return;
        m_kind = Kind::Free;
        m_target = reinterpret_cast<const void*>(fn);
        m_call = fn;
    }

    // A lambda or other callable: gets a fresh identity token (copies share it).
    template <class F>
        requires(std::is_class_v<std::remove_cvref_t<F>> &&
                 !std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 std::is_invocable_v<std::remove_cvref_t<F>&, Args...>)
    Delegate(F&& callable) : m_call(std::forward<F>(callable)) {
        m_kind = Kind::Lambda;
        m_token = detail::NextDelegateToken();
    }

    // A member function of `target`: equal to every delegate of the same target and member.
    // An engine Object target is held through its Ref.
    template <auto Member, class T>
    static Delegate From(T* target) {
        Delegate d;
        if (!target) return d;
        d.m_kind = Kind::Member;
        d.m_target = static_cast<const void*>(target);
        d.m_method = &detail::MemberTag<Member>::id;
        d.m_call = [target](Args... args) { (target->*Member)(std::forward<Args>(args)...); };
        if constexpr (std::is_base_of_v<Object, T>) d.m_life = target->lifeBlock();
        return d;
    }

    // A lambda owned by an engine Object (usually the subscribing component): removable by its
    // token, and skipped and dropped once the owner is destroyed.
    template <class F>
    static Delegate Bind(const Object* owner, F&& callable) {
        Delegate d(std::function<void(Args...)>(std::forward<F>(callable)));
        if (owner) d.m_life = owner->lifeBlock();
        return d;
    }

    void operator()(Args... args) const { m_call(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(m_call); }

    // False once the object the delegate is bound to has been destroyed.
    bool alive() const { return m_kind != Kind::Empty && (!m_life || m_life->object); }

    // Identity token of a lambda delegate (0 for free and member delegates).
    DelegateToken token() const { return m_token; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.m_kind != b.m_kind) return false;
        switch (a.m_kind) {
            case Kind::Empty: return true;
            case Kind::Free: return a.m_target == b.m_target;
            case Kind::Member: return a.m_target == b.m_target && a.m_method == b.m_method;
            case Kind::Lambda: return a.m_token == b.m_token;
        }
        return false;
    }

private:
    enum class Kind : std::uint8_t { Empty, Free, Member, Lambda };

    std::function<void(Args...)> m_call;
    Kind m_kind = Kind::Empty;
    const void* m_target = nullptr;
    const void* m_method = nullptr;
    DelegateToken m_token = 0;
    std::shared_ptr<detail::LifeBlock> m_life;
};

namespace detail {

// A handler list that a raise reads as a snapshot: changes during a raise copy the list, so the
// raise goes on over the handlers present when it began.
template <class Handler>
class HandlerList {
public:
    using Snapshot = std::shared_ptr<const std::vector<Handler>>;

    // The handlers present now; later changes leave it as it is.
    Snapshot Take() {
        if (!m_items) return nullptr;
        PruneDead();
        return m_items;
    }

    template <class... A>
    static void RaiseOver(const Snapshot& snapshot, A&... args) {
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            if (h.alive()) h(args...);
        }
    }

    template <class... A>
    void Raise(A&... args) {
        RaiseOver(Take(), args...);
    }

    void Append(Handler h) {
        if (!h) return;
        Mutable().push_back(std::move(h));
    }

    // Removes the last equal handler; true when one was found.
    bool RemoveLast(const Handler& h) {
        if (!m_items) return false;
        auto& items = *m_items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i] == h) {
                Mutable().erase(Mutable().begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    bool RemoveLastToken(DelegateToken token) {
        if (!m_items || token == 0) return false;
        auto& items = *m_items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i].token() == token) {
                Mutable().erase(Mutable().begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    template <class Pred>
    void RemoveAll(Pred pred) {
        if (!m_items || std::none_of(m_items->begin(), m_items->end(), pred)) return;
        auto& items = Mutable();
        items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
    }

    void Clear() { m_items.reset(); }

    std::size_t Count() const {
        if (!m_items) return 0;
        return static_cast<std::size_t>(
            std::count_if(m_items->begin(), m_items->end(), [](const Handler& h) { return h.alive(); }));
    }

    bool Contains(const Handler& h) const {
        return m_items && std::find(m_items->begin(), m_items->end(), h) != m_items->end();
    }

private:
    std::vector<Handler>& Mutable() {
        if (!m_items) {
            m_items = std::make_shared<std::vector<Handler>>();
        } else if (m_items.use_count() > 1) {
            m_items = std::make_shared<std::vector<Handler>>(*m_items);
        }
        return *m_items;
    }

    void PruneDead() {
        RemoveAll([](const Handler& h) { return !h.alive(); });
    }

    std::shared_ptr<std::vector<Handler>> m_items;
};

}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    // Appends; the returned token removes a lambda handler again.
    DelegateToken operator+=(Handler handler) {
        ORVEL_ASSERT_MAIN_THREAD("Event");
        DelegateToken token = handler.token();
        m_handlers.Append(std::move(handler));
        return token;
    }

    // Removes the last equal handler; an absent one is ignored.
    void operator-=(const Handler& handler) {
        ORVEL_ASSERT_MAIN_THREAD("Event");
        m_handlers.RemoveLast(handler);
    }
    void operator-=(DelegateToken token) {
        ORVEL_ASSERT_MAIN_THREAD("Event");
        m_handlers.RemoveLastToken(token);
    }

    void Invoke(Args... args) {
        ORVEL_ASSERT_MAIN_THREAD("Event");
        m_handlers.Raise(args...);
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    std::size_t size() const { return m_handlers.Count(); }
    bool empty() const { return size() == 0; }
    bool Contains(const Handler& handler) const { return m_handlers.Contains(handler); }
    void Clear() { m_handlers.Clear(); }

private:
    detail::HandlerList<Handler> m_handlers;
};

// An event that lives for the whole process (a hub's, a class's static event): the process
// reset (process_state.h) drops its handlers, so no list of events is kept by hand.
template <class... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        OnProcessReset(this, [](void* self) { static_cast<StaticEvent*>(self)->Clear(); });
    }
    ~StaticEvent() { ForgetProcessReset(this); }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;
};

// Widget events (onClick, onValueChanged ...): RemoveListener removes every equal listener,
// RemoveAllListeners drops the run-time listeners, and a change made during an invoke applies
// from the next invoke. Persistent listeners are those a template wires when it builds the
// widget; they run first and RemoveAllListeners keeps them.
template <class... Args>
class WidgetEvent {
public:
    using Listener = Delegate<void(Args...)>;

    DelegateToken AddListener(Listener listener) {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        DelegateToken token = listener.token();
        m_runtime.Append(std::move(listener));
        return token;
    }
    void RemoveListener(const Listener& listener) {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        m_runtime.RemoveAll([&](const Listener& l) { return l == listener; });
    }
    void RemoveListener(DelegateToken token) {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        m_runtime.RemoveAll([&](const Listener& l) { return token != 0 && l.token() == token; });
    }
    void RemoveAllListeners() {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        m_runtime.Clear();
    }

    void AddPersistentListener(Listener listener) {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        m_persistent.Append(std::move(listener));
    }
    std::size_t GetPersistentEventCount() const { return m_persistent.Count(); }
    std::size_t listenerCount() const { return m_runtime.Count(); }

    void Invoke(Args... args) {
        ORVEL_ASSERT_MAIN_THREAD("WidgetEvent");
        auto persistent = m_persistent.Take();
        auto runtime = m_runtime.Take();
        detail::HandlerList<Listener>::RaiseOver(persistent, args...);
        detail::HandlerList<Listener>::RaiseOver(runtime, args...);
    }

private:
    detail::HandlerList<Listener> m_persistent;
    detail::HandlerList<Listener> m_runtime;
};

}  // namespace engine
