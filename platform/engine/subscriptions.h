#pragma once
// The handlers an object added to events, removed together: when the Subscriptions goes (a
// member of the subscriber) or on Clear(). The events must outlive it, as hub and other static
// events do; what a process reset has already dropped is ignored.
//
//   m_subscriptions.Add(EventsManager::OnBalanceLoaded, [this] { Refresh(); });
//   m_subscriptions.Add(button->onClick, Delegate<void()>::From<&View::Close>(this));
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/event.h"

namespace engine {

class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    template <class... Args>
    void Add(Event<Args...>& event, std::type_identity_t<Delegate<void(Args...)>> handler) {
        event += handler;
        // The last equal handler goes, as with -=: the count of each handler comes out right.
        m_removals.emplace_back([&event, handler = std::move(handler)] { event -= handler; });
    }

    // A widget event's listener; RemoveListener drops every equal one, so add each once.
    template <class... Args>
    void Add(WidgetEvent<Args...>& event, std::type_identity_t<Delegate<void(Args...)>> listener) {
        event.AddListener(listener);
        m_removals.emplace_back([&event, listener = std::move(listener)] { event.RemoveListener(listener); });
    }

    // Removes every handler added, newest first; safe from inside a raise of one of them.
    void Clear() {
        std::vector<std::function<void()>> removals = std::move(m_removals);
        m_removals.clear();
        for (auto it = removals.rbegin(); it != removals.rend(); ++it) (*it)();
    }

    std::size_t size() const { return m_removals.size(); }
    bool empty() const { return m_removals.empty(); }

private:
    std::vector<std::function<void()>> m_removals;
};

}  // namespace engine
