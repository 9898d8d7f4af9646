#pragma once
// An outside program a test talks to on loopback: started with its arguments, its output (stdout
// and stderr) read line by line, and stopped when the object goes (SIGTERM, then SIGKILL).
#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace orvel::testing {

struct PeerOptions {
    std::filesystem::path workingDirectory{};
    std::vector<std::pair<std::string, std::string>> environment{};  // added to the test's
};

class Peer {
public:
    explicit Peer(std::vector<std::string> argv, PeerOptions options = {});
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool started() const { return m_pid > 0; }
    // The rest of the first line that starts with `prefix`, once it came (within `seconds` of
    // real time); nullopt otherwise.
    std::optional<std::string> WaitForLine(std::string_view prefix, double seconds = 10);
    // The program's exit status once it ended by itself within `seconds`; nullopt otherwise.
    std::optional<int> Wait(double seconds = 20);
    // Every line so far, for failure messages.
    std::string Output() const;
    std::vector<std::string> Lines() const;

private:
    void Read(int fd);
    void Stop();

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_eof = false;
    std::thread m_reader;
};

// Debian's python3 (where the peers' packages are), and a script of tests/interop/peers/.
std::string Python();
std::string PeerScript(std::string_view name);

// A throw-away CA and a loopback server certificate signed by it, written under `dir`.
struct TlsFiles {
    std::string ca;
    std::string cert;
    std::string key;
};
std::optional<TlsFiles> WriteTlsFiles(const std::filesystem::path& dir);

// A started peer's "READY <port>" line: its port, 0 when it never came.
int ReadyPort(Peer& peer, double seconds = 10);

}  // namespace orvel::testing
