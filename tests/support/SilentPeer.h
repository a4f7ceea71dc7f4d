#pragma once
// A listening loopback socket that accepts nothing itself: a client connects (the kernel
// completes the handshake) and then waits for an answer that never comes. Peers that do answer
// derive from it and accept on fd().
#include <string>

namespace dropfort::test {

class SilentPeer {
public:
    SilentPeer();
    virtual ~SilentPeer() { Close(); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    // Stops listening: later connections are refused. Idempotent.
    void Close();

    int port() const { return _port; }
    // "http://127.0.0.1:PORT/"
    std::string Url() const;
    // A base address like the games API's: "http://127.0.0.1:PORT/v".
    std::string baseUrl() const { return Url() + "v"; }

protected:
    int fd() const { return _fd; }

private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace dropfort::test
