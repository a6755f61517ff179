#pragma once
// Product face of the socket layer: the Windows socket library calls of a UDP broadcaster (start-up
// and clean-up, socket, setsockopt, bind, inet_addr, htons, sendto, closesocket) over POSIX sockets.
// While the harness (SocketHarness.h) is attached, nothing binds a real port and every datagram is
// recorded instead of sent. Constants carry the Windows values. Main thread only.

#include <cstdint>

namespace Platform::Socket {

using SocketHandle = int64_t;
constexpr SocketHandle kInvalidSocket = -1;
constexpr int32_t kSocketError = -1;
constexpr uint32_t kInaddrNone = 0xFFFFFFFFu;
constexpr uint32_t kInaddrAny = 0;

constexpr int32_t kAfInet = 2;
constexpr int32_t kSockDgram = 2;
constexpr int32_t kIpprotoUdp = 17;
constexpr int32_t kSolSocket = 0xFFFF;
constexpr int32_t kSoBroadcast = 0x0020;

// Starts the library for the version (high byte minor, low byte major); 0 on success.
int32_t Startup(uint16_t version);
// Ends the library; 0 on success, kSocketError when it was not started.
int32_t Cleanup();
SocketHandle OpenSocket(int32_t family, int32_t type, int32_t protocol);
int32_t SetOption(SocketHandle socket, int32_t level, int32_t name, const void* value, int32_t length);
// address in network byte order, port in network byte order.
int32_t Bind(SocketHandle socket, uint32_t address, uint16_t port);
// The dotted address in network byte order; kInaddrNone for text that is no address (and for
// "255.255.255.255").
uint32_t InetAddr(const char* text);
uint16_t Htons(uint16_t value);
// Sends to an IPv4 address (network byte order) and port (network byte order); the bytes sent or
// kSocketError.
int32_t SendTo(SocketHandle socket, const void* data, int32_t length, int32_t flags, uint32_t address, uint16_t port);
int32_t CloseSocket(SocketHandle socket);

} // namespace Platform::Socket
