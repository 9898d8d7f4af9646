/*
 * Gives network tests loopback sockets with known behaviour and a way to measure TLS records in
 * passing. The relay does all its setup in the constructor before its thread starts; from then on
 * one poll loop owns the table of connections, and the test thread shares just the two length
 * vectors with it, under a mutex. A port of 0 tells the test that setup failed. Destruction wakes
 * the loop through a pipe, joins it, and only then closes the descriptors it was polling.
 */
#include "platform/net/testing/net_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/engine/runtime_impl.h"

namespace orvel::testing {
using namespace ::net;

namespace {

sockaddr_in LoopbackAddress(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

// Binds the socket to a free loopback port: the port, or 0 when that failed.
std::uint16_t BindLoopback(int fd) {
    // Port 0 leaves the choice to the kernel; getsockname then writes the chosen port back into
    // the same struct.
    sockaddr_in addr = LoopbackAddress(0);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

// Bytes one way of one relayed connection, cut into TLS records as they pass.
struct Direction {
    int from = -1;
    int to = -1;
    // Bytes of a record that has not fully arrived. They have been forwarded or are about to be,
    // so this copy serves the measuring alone.
    std::string pending;
    std::vector<std::size_t>* records = nullptr;
};

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE, which would end the test process by default.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackPort::LoopbackPort(Mode mode) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const std::uint16_t port = BindLoopback(m_fd);
    if (port != 0 && (mode == Refusing || ::listen(m_fd, 16) == 0)) m_port = port;
}

LoopbackPort::~LoopbackPort() {
    if (m_fd >= 0) ::close(m_fd);
}

RecordRelay::RecordRelay(std::uint16_t targetPort) : m_targetPort(targetPort) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const std::uint16_t port = BindLoopback(m_listener);
    // On failure the port stays 0 and no thread starts, so the destructor skips the join and
    // closes whatever was opened.
    if (port == 0 || ::listen(m_listener, 16) != 0 || ::pipe(m_wake) != 0) return;
    m_port = port;
    m_thread = std::thread([this] { Serve(); });
}

RecordRelay::~RecordRelay() {
    if (m_thread.joinable()) {
        char stop = 0;
        [[maybe_unused]] auto n = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

std::vector<std::size_t> RecordRelay::FromClient() const {
    std::lock_guard lock(m_mutex);
    return m_fromClient;
}

std::vector<std::size_t> RecordRelay::FromServer() const {
    std::lock_guard lock(m_mutex);
    return m_fromServer;
}

void RecordRelay::Serve() {
    std::vector<Direction> ways;  // two per connection: even from the client, odd from the server
    auto closePair = [&](std::size_t i) {
        // Both entries of a pair hold the same two descriptors, so one entry is enough to close
        // them. For i = 5, first is 4, and entries 4 and 5 go together.
        std::size_t first = i - i % 2;
        ::close(ways[first].from);
        ::close(ways[first].to);
        ways.erase(ways.begin() + static_cast<std::ptrdiff_t>(first), ways.begin() + static_cast<std::ptrdiff_t>(first) + 2);
    };
    while (true) {
        // Rebuilt each round, with the wake pipe and the listener in front, so ways[i] is found at
        // fds[i + 2].
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& w : ways) fds.push_back({w.from, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        // Taken before accepting: a pair added below has no entry in fds yet, and the read loop
        // must not index past its end.
        const std::size_t polled = ways.size();
        if (fds[1].revents & POLLIN) {
            int client = ::accept(m_listener, nullptr, nullptr);
            int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in target = LoopbackAddress(m_targetPort);
            if (client >= 0 && server >= 0 &&
                ::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
                ways.push_back({client, server, {}, &m_fromClient});
                ways.push_back({server, client, {}, &m_fromServer});
            } else {
                if (client >= 0) ::close(client);
                if (server >= 0) ::close(server);
            }
        }
        for (std::size_t i = 0; i < polled; ++i) {
            if (!fds[i + 2].revents) continue;
            char buffer[65536];
            ssize_t n = ::recv(ways[i].from, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closePair(i);
                break;  // the poll set no longer matches
            }
            auto& w = ways[i];
            w.pending.append(buffer, static_cast<std::size_t>(n));
            {
                std::lock_guard lock(m_mutex);
                // One recv can bring several records or end inside one, so complete records are
                // taken off the front and the rest waits.
                while (w.pending.size() >= 5) {
                    // Header bytes 3 and 4 hold the length, high byte first: 0x01 and 0x2C give
                    // 300, and 305 bytes are then removed. The unsigned casts keep a byte such as
                    // 0xC8 from being sign-extended.
                    std::size_t body = static_cast<unsigned char>(w.pending[3]) << 8 | static_cast<unsigned char>(w.pending[4]);
                    if (w.pending.size() < 5 + body) break;
                    w.records->push_back(body);
                    w.pending.erase(0, 5 + body);
                }
            }
            // Noted before it goes on, so whatever the peer does with it is already counted.
            if (!SendAll(w.to, buffer, static_cast<std::size_t>(n))) {
                closePair(i);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < ways.size(); i += 2) {
        ::close(ways[i].from);
        ::close(ways[i].to);
    }
}

bool IoOutstanding(engine::Runtime& runtime) {
    for (const auto& waiter : runtime.impl().ioWaiters) {
        if (waiter.hasOutstanding()) return true;
    }
    return false;
}

}  // namespace orvel::testing
