#pragma once
// The peer-to-peer interface of a client ("SteamNetworking005"). A packet carries its real sender.
// Packets from a user the receiver has no session with are held, and callback 1202 asks the
// receiver to accept the session; accepting makes them readable. Sending to a user opens the
// session from the sender's side.

#include "platform/steam/SteamId.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

namespace Platform::Steam {

class Client;

constexpr const char* kNetworkingInterfaceVersion = "SteamNetworking005";

constexpr int32_t kP2PSessionRequestCallback = 1202;
constexpr int32_t kP2PSessionConnectFailCallback = 1203;

enum class P2PSend : int32_t { Unreliable = 0, UnreliableNoDelay = 1, Reliable = 2, ReliableWithBuffering = 3 };

// Callback 1202.
struct P2PSessionRequest {
    SteamId remote = 0;
};
// Callback 1203.
struct P2PSessionConnectFail {
    SteamId remote = 0;
    uint8_t error = 0;
};

class Networking {
public:
    explicit Networking(Client& client) : m_client(client) {}

    // False when the target is no client of the universe, the data is over 1 MB, or the harness
    // makes sends fail.
    bool SendP2PPacket(SteamId target, const void* data, uint32_t size, P2PSend type, int32_t channel);
    // The size of the next readable packet of the channel.
    bool IsP2PPacketAvailable(uint32_t* size, int32_t channel);
    // Reads the next packet of the channel, cut to the buffer; false when there is none.
    bool ReadP2PPacket(void* buffer, uint32_t bufferSize, uint32_t* bytesRead, SteamId* sender, int32_t channel);
    bool AcceptP2PSessionWithUser(SteamId remote);
    bool CloseP2PSessionWithUser(SteamId remote);

    // ---- harness face ----
    // Readable plus held packets of a channel.
    size_t QueuedPacketCount(int32_t channel) const;
    bool HasSession(SteamId remote) const;

    // Hands a packet sent by sender to this client (called by the sender's SendP2PPacket).
    void Deliver(SteamId sender, int32_t channel, const void* data, uint32_t size);

private:
    struct Packet {
        SteamId sender = 0;
        int32_t channel = 0;
        std::vector<uint8_t> bytes;
    };
    // The first readable packet of the channel; the lock is held.
    std::deque<Packet>::iterator FindReadable(int32_t channel);

    Client& m_client;
    mutable std::mutex m_mutex;
    std::deque<Packet> m_readable;
    std::deque<Packet> m_held;
    std::set<SteamId> m_sessions;
    std::set<SteamId> m_requested;
};

} // namespace Platform::Steam
