#pragma once
// The socket library holder: starts the platform socket library (version 2.2) and opens broadcast
// sockets through it; its destruction ends the library when it had started. One process-wide
// instance, made by the network layer. Main thread only.

#include "platform/socket/Socket.h"

#include <cstdint>

namespace Vantor::Network {

class SocketLibrary {
public:
    // Registers the instance; started = false.
    SocketLibrary();
    // Ends the library when it had started; clears the instance pointer.
    ~SocketLibrary();
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;

    static SocketLibrary* GetInstance();

    // Requests version 2.2; started = (the start-up call returned 0).
    void Start();
    bool IsStarted() const { return m_started; }
    // An IPv4 datagram socket with broadcast on, bound to any local address and the port; invalid
    // when the library did not start or any step fails (the socket is then closed).
    Platform::Socket::SocketHandle OpenBroadcastSocket(uint16_t port);

private:
    bool m_started = false;
};

} // namespace Vantor::Network
