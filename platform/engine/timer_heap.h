#pragma once
// Waits on time, ordered by when they wake: a frame looks only at the earliest, so a thousand
// waiting cost one comparison. An entry never fires in the frame it was added in.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

template <class Payload>
class TimerHeap {
public:
    // Float drift in summed frame times must never cost a wait a frame.
    static constexpr double kTolerance = 1e-6;

    void Push(double wake, int frame, Payload payload) {
        m_items.push_back({wake, m_seq++, frame, std::move(payload)});
        std::push_heap(m_items.begin(), m_items.end(), Later{});
    }

    // Takes every entry due at `now`: `stale(payload)` drops it, else `fire(payload, wake)`.
    template <class Stale, class Fire>
    void RunDue(double now, int frame, Stale&& stale, Fire&& fire) {
        std::vector<Item> notYet;
        while (!m_items.empty() && m_items.front().wake <= now + kTolerance) {
            std::pop_heap(m_items.begin(), m_items.end(), Later{});
            Item item = std::move(m_items.back());
            m_items.pop_back();
            if (stale(item.payload)) continue;
            if (item.frame >= frame) {
                notYet.push_back(std::move(item));
                continue;
            }
            fire(item.payload, item.wake);
        }
        for (auto& item : notYet) {
            m_items.push_back(std::move(item));
            std::push_heap(m_items.begin(), m_items.end(), Later{});
        }
    }

    void Clear() { m_items.clear(); }
    std::size_t size() const { return m_items.size(); }

private:
    struct Item {
        double wake;
        std::uint64_t seq;
        int frame;
        Payload payload;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
        }
    };
    std::vector<Item> m_items;
    std::uint64_t m_seq = 0;
};

}  // namespace engine::detail
