#include "platform/net/testing/net_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net::testing {

LoopbackPort::LoopbackPort(Mode mode) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bool ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
              (mode == Refusing || ::listen(m_fd, 16) == 0);
    if (ok) m_port = ntohs(addr.sin_port);
}

LoopbackPort::~LoopbackPort() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace net::testing
