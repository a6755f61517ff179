#pragma once
// Harness face of the socket layer: while attached, sockets are a model (no real port is bound) and
// every datagram is recorded; faults can be injected.

#include "platform/socket/Socket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Socket::Harness {

struct Datagram {
    SocketHandle socket = kInvalidSocket;
    uint32_t address = 0; // network byte order
    uint16_t port = 0;    // host byte order
    std::vector<uint8_t> bytes;
};

// Attaches a fresh model for its lifetime.
class ScopedAttach {
public:
    ScopedAttach();
    ~ScopedAttach();
    ScopedAttach(const ScopedAttach&) = delete;
    ScopedAttach& operator=(const ScopedAttach&) = delete;
};

// Faults: start-up fails; binding this port (host order) fails as in use; sends fail.
void FailStartup(bool fail);
void SetPortInUse(uint16_t port, bool inUse);
void FailSends(bool fail);

std::vector<Datagram> Datagrams();
// The calls made, in order ("startup", "socket", "setsockopt 65535 32 1", "bind 10221",
// "sendto", "closesocket", "cleanup").
std::vector<std::string> Calls();
// Open sockets of the model.
int32_t OpenSocketCount();
bool IsStarted();

} // namespace Platform::Socket::Harness
