#pragma once
// Records every raise of an event with its arguments (copied), while it lives:
//   EventRecorder balance(EventsManager::OnBalanceLoaded);
//   EventRecorder checks(EventsManager::OnURLCheck);
//   ...
//   EXPECT_EQ(balance.size(), 1u);
//   EXPECT_EQ(checks.last(), std::make_tuple(std::string("https://cdn/v.mp4"), true));
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/subscriptions.h"

namespace orvel::testing {

template <class... Args>
class EventRecorder {
public:
    using Raise = std::tuple<std::decay_t<Args>...>;

    explicit EventRecorder(engine::Event<Args...>& event) {
        m_subscriptions.Add(event, [this](Args... args) { m_raises.emplace_back(args...); });
    }

    std::size_t size() const { return m_raises.size(); }
    bool empty() const { return m_raises.empty(); }
    const std::vector<Raise>& raises() const { return m_raises; }
    const Raise& operator[](std::size_t i) const { return m_raises.at(i); }
    // The latest raise; only when there is one.
    const Raise& last() const { return m_raises.back(); }
    void Clear() { m_raises.clear(); }

private:
    std::vector<Raise> m_raises;
    engine::Subscriptions m_subscriptions;  // last: goes first, before the raises it writes to
};

template <class... Args>
EventRecorder(engine::Event<Args...>&) -> EventRecorder<Args...>;

}  // namespace orvel::testing
