#include "tests/support/SilentPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dropfort::test {

SilentPeer::SilentPeer() {
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 for the bind, which asks for a free one; getsockname then reads back which
    // it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::listen(_fd, 8);
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
}

void SilentPeer::Close() {
    if (_fd >= 0) ::close(_fd);
    // Keeps a second Close from closing a descriptor number that has since been reused.
    _fd = -1;
}

std::string SilentPeer::Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

}  // namespace dropfort::test
