#pragma once
// The requests the hosts received, in arrival order, for tests to read: the latest ones up to a
// capacity, each body cut to its first 64 KB, so a long run keeps a bounded amount. Thread-safe.
#include "sandbox/message.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sandbox {

inline constexpr std::size_t kMaxJournalBody = 64 * 1024;
inline constexpr std::size_t kDefaultJournalEntries = 10000;

struct JournalEntry {
    std::uint64_t sequence = 0;
    HostKind host = HostKind::Api;
    std::string method;
    std::string target;
    std::string path;
    std::string query;
    Headers headers;  // in the order and case received
    std::string body;  // at most the first kMaxJournalBody bytes
    std::size_t bodySize = 0;  // the whole body's
    int status = 0;   // the status answered; 0 while unanswered or when no reply went out
};

class RequestJournal {
public:
    std::vector<JournalEntry> Snapshot() const;
    std::vector<JournalEntry> Snapshot(HostKind host) const;
    std::size_t Size() const;
    void Clear();
    // How many entries are kept (at least one); the oldest go first.
    void SetCapacity(std::size_t entries);
    std::size_t Capacity() const;
    // For requests whose client gives up before the sandbox has them (stalls, drops).
    bool WaitForSize(std::size_t size, std::chrono::milliseconds timeout) const;
    // Called with each new entry, on the sandbox's thread, outside the journal's lock.
    void SetListener(std::function<void(const JournalEntry&)> listener);

    // Called by the servers.
    std::uint64_t Add(const Request& request);
    void SetStatus(std::uint64_t sequence, int status);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<JournalEntry> m_entries;
    std::size_t m_capacity = kDefaultJournalEntries;
    std::shared_ptr<const std::function<void(const JournalEntry&)>> m_listener;
    std::uint64_t m_nextSequence = 1;
};

}  // namespace sandbox
