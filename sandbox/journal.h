#pragma once
// Every request any host received, in arrival order, for tests to read. Thread-safe.
#include "sandbox/message.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sandbox {

struct JournalEntry {
    std::uint64_t sequence = 0;
    HostKind host = HostKind::Api;
    std::string method;
    std::string target;
    std::string path;
    std::string query;
    Headers headers;  // in the order and case received
    std::string body;
    int status = 0;   // the status answered; 0 while unanswered or when no reply went out
};

class RequestJournal {
public:
    std::vector<JournalEntry> Snapshot() const;
    std::vector<JournalEntry> Snapshot(HostKind host) const;
    std::size_t Size() const;
    void Clear();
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
    std::vector<JournalEntry> m_entries;
    std::shared_ptr<const std::function<void(const JournalEntry&)>> m_listener;
    std::uint64_t m_nextSequence = 1;
};

}  // namespace sandbox
