#pragma once
// The local backend: the API, the object store, the content host and the realtime channel,
// each an HTTPS (or WSS) server on its own loopback port, answering from an in-memory state
// that tests seed and inspect. Runs on its own threads, in-process or as orvel-sandbox.
#include "sandbox/journal.h"
#include "sandbox/message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

struct SandboxOptions {
    // 0 picks a free port.
    std::uint16_t apiPort = 0;
    std::uint16_t objectStorePort = 0;
    std::uint16_t contentHostPort = 0;
    std::uint16_t realtimePort = 0;
    // Where the CA file goes; "" makes a temporary folder that is removed with the sandbox.
    std::string stateFolder;
    int threads = 2;
};

class Sandbox {
public:
    using Options = SandboxOptions;

    explicit Sandbox(Options options = {});
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Makes the certificates, writes the CA file and opens the four ports. False (and a log
    // line) when any step fails; nothing is left listening then.
    bool Start();
    // Closes every port and connection; stalled requests end without a reply.
    void Stop();
    bool IsRunning() const;

    std::uint16_t Port(HostKind host) const;
    // "https://127.0.0.1:<port>/" ("wss://..." for the realtime channel).
    std::string BaseUrl(HostKind host) const;
    // "127.0.0.1:<port>", the authority a client's "Host" header carries.
    std::string Authority(HostKind host) const;
    // PEM file of the sandbox's CA, for the client's CA-file setting.
    const std::string& caFile() const;
    const std::string& stateFolder() const;

    RequestJournal& Journal();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sandbox
