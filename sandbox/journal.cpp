#include "sandbox/journal.h"

#include <algorithm>

namespace sandbox {

std::vector<JournalEntry> RequestJournal::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

std::vector<JournalEntry> RequestJournal::Snapshot(HostKind host) const {
    std::lock_guard lock(m_mutex);
    std::vector<JournalEntry> out;
    for (const auto& entry : m_entries)
        if (entry.host == host) out.push_back(entry);
    return out;
}

std::size_t RequestJournal::Size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void RequestJournal::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void RequestJournal::SetCapacity(std::size_t entries) {
    std::lock_guard lock(m_mutex);
    m_capacity = std::max<std::size_t>(entries, 1);
    while (m_entries.size() > m_capacity) m_entries.pop_front();
}

std::size_t RequestJournal::Capacity() const {
    std::lock_guard lock(m_mutex);
    return m_capacity;
}

bool RequestJournal::WaitForSize(std::size_t size, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_entries.size() >= size; });
}

void RequestJournal::SetListener(std::function<void(const JournalEntry&)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = listener ? std::make_shared<const std::function<void(const JournalEntry&)>>(
                                std::move(listener))
                          : nullptr;
}

std::uint64_t RequestJournal::Add(const Request& request) {
    std::unique_lock lock(m_mutex);
    JournalEntry entry;
    entry.sequence = m_nextSequence++;
    entry.host = request.host;
    entry.method = request.method;
    entry.target = request.target;
    entry.path = request.path;
    entry.query = request.query;
    entry.headers = request.headers;
    entry.body = request.body.substr(0, kMaxJournalBody);
    entry.bodySize = request.body.size();
    if (m_entries.size() >= m_capacity) m_entries.pop_front();
    m_entries.push_back(entry);
    m_changed.notify_all();
    auto listener = m_listener;
    lock.unlock();
    if (listener) (*listener)(entry);
    return entry.sequence;
}

void RequestJournal::SetStatus(std::uint64_t sequence, int status) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->sequence == sequence) {
            it->status = status;
            break;
        }
    }
    m_changed.notify_all();
}

}  // namespace sandbox
