/*
 * Runs an outside program with its output on a pipe and lets a test wait for lines or for the
 * exit. The constructor spawns the program and starts a reader thread, which splits the output
 * into lines under a mutex and signals a condition variable that WaitForLine sleeps on. The exit
 * status takes a separate path: Wait polls the process from the caller's thread and remembers the
 * result. Destruction stops the program first and joins the reader after. The free functions
 * locate the python scripts and write the certificate files that peers are started with.
 */
#include "tests/interop/testing/peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "sandbox/certificates.h"

extern char** environ;

namespace orvel::testing {

Peer::Peer(std::vector<std::string> argv, PeerOptions options) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of spawned programs. The copies made by dup2 as
    // descriptors 1 and 2 lose the flag, so the child keeps just those.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The sanitizers' runtime is not for the peers.
    std::erase_if(env, [](const std::string& e) { return e.starts_with("LD_PRELOAD="); });
    for (const auto& [name, value] : options.environment) env.push_back(name + "=" + value);
    // The pointers are taken after the strings are final, since a growing vector may move its
    // strings. Both arrays end in a null pointer, as exec requires.
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    // The error comes back as the return value and not in errno, which is why strerror gets this
    // value below.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the reader would never see the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        // No lock is needed here because the reader thread has not been started.
        m_lines.push_back(std::string("cannot start ") + args[0] + ": " + std::strerror(spawned));
        return;
    }
    m_pid = pid;
    // The reader owns the read end from here on and closes it when it finishes.
    m_reader = std::thread([this, fd = pipeFds[0]] { Read(fd); });
}

// Stopping comes first: the reader sits in a blocking read until the write side of the pipe is
// closed, so joining first could wait for as long as the program runs.
Peer::~Peer() {
    Stop();
    if (m_reader.joinable()) m_reader.join();
}

// A read can end in the middle of a line. After "ab\ncd", "ab" is stored and "cd" waits for its
// newline.
void Peer::Read(int fd) {
    std::string pending;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(pending.substr(0, newline));
            pending.erase(0, newline + 1);
            m_changed.notify_all();
        }
    }
    close(fd);
    std::lock_guard lock(m_mutex);
    // A last line without a newline is stored before m_eof is set, so a waiter that wakes at the
    // end still finds it.
    if (!pending.empty()) m_lines.push_back(pending);
    m_eof = true;
    m_changed.notify_all();
}

// The search starts at the oldest line and consumes nothing, so the same prefix gives the same
// line again. With 0 seconds it checks what is already there, and at the end of output it gives up
// early.
std::optional<std::string> Peer::WaitForLine(std::string_view prefix, double seconds) {
    std::unique_lock lock(m_mutex);
    std::optional<std::string> found;
    m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        for (const auto& line : m_lines) {
            if (line.starts_with(prefix)) {
                found = line.substr(prefix.size());
                return true;
            }
        }
        return m_eof;
    });
    return found;
}

std::optional<int> Peer::Wait(double seconds) {
    if (m_pid <= 0) return std::nullopt;
    // A child can be reaped once, so later calls answer from the stored status.
    if (m_reaped) return m_status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            // Death by a signal is reported the way shells do it: SIGTERM, 15, becomes 143.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_status;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Peer::Stop() {
    // Once reaped, the process id may belong to another process, so it must not be signalled.
    if (m_pid <= 0 || m_reaped) return;
    kill(m_pid, SIGTERM);
    if (!Wait(2)) {
        kill(m_pid, SIGKILL);
        Wait(5);
    }
}

std::vector<std::string> Peer::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::string Peer::Output() const {
    std::string out;
    for (const auto& line : Lines()) out += line + "\n";
    return out;
}

std::string Python() { return ORVEL_INTEROP_PYTHON; }

std::string PeerScript(std::string_view name) {
    return (std::filesystem::path(ORVEL_SOURCE_DIR) / "tests/interop/peers" / name).string();
}

std::optional<TlsFiles> WriteTlsFiles(const std::filesystem::path& dir) {
    auto identity = sandbox::MakeTlsIdentity();
    if (!identity) return std::nullopt;
    TlsFiles files{(dir / "ca.pem").string(), (dir / "cert.pem").string(), (dir / "key.pem").string()};
    for (const auto& [path, text] : {std::pair{files.ca, identity->caCertPem}, std::pair{files.cert, identity->serverCertPem},
                                     std::pair{files.key, identity->serverKeyPem}}) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) return std::nullopt;
    }
    return files;
}

// A rest that does not begin with a number also gives 0, through atoi.
int ReadyPort(Peer& peer, double seconds) {
    auto rest = peer.WaitForLine("READY ", seconds);
    return rest ? std::atoi(rest->c_str()) : 0;
}

}  // namespace orvel::testing
