#pragma once
// A peer packet with its owner's status beside it (the last poll result and an override that marks
// the packet done), and the two ways of moving it: PacketSender sends the packet once and is polled
// until the peer has acknowledged it; PacketReceiver is polled until a packet of its type from the
// peer has been taken from the network manager's received table. Without a network manager, a
// connection or a peer in the session nothing waits: a sender counts as acknowledged and a receiver
// gives up (received, payload as it was; without any manager its packet's defaults). Main thread only.

#include "game/network/peer/Packet.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class PacketAdapter {
public:
    // The packet of the adapter's class (not null).
    explicit PacketAdapter(std::unique_ptr<Network::Packet> packet) : m_packet(std::move(packet)) {}
    virtual ~PacketAdapter() = default;
    PacketAdapter(const PacketAdapter&) = delete;
    PacketAdapter& operator=(const PacketAdapter&) = delete;

    // Sender: acknowledged; receiver: received.
    virtual bool Poll() = 0;
    virtual void Reset() = 0;

    Network::Packet& GetPacket() { return *m_packet; }
    const Network::Packet& GetPacket() const { return *m_packet; }
    // The packet as the class it was made of.
    template <class T> T& GetPacketAs() { return static_cast<T&>(*m_packet); }
    template <class T> const T& GetPacketAs() const { return static_cast<const T&>(*m_packet); }
    void ClearStatus() {
        pollResult = 0;
        override = 0;
    }

    // The owner's status of the packet; never sent.
    uint8_t pollResult = 0;
    uint8_t override = 0;

protected:
    std::unique_ptr<Network::Packet> m_packet;
};

class PacketSender : public PacketAdapter {
public:
    using PacketAdapter::PacketAdapter;

    bool Poll() override { return IsAcknowledged(); }
    // sent and sequence cleared.
    void Reset() override;
    // Sends the packet when a manager exists: over a connection that has the peer in its session,
    // keeping the sequence the send returned (0 when refused); the sent flag is set either way.
    // Without a manager the sent flag is set and nothing travels.
    void Send();
    // False before a send; true without a manager, a connection or the peer in the session;
    // otherwise whether the connection has the stored sequence delivered.
    bool IsAcknowledged() const;

    uint8_t sent = 0;
    uint32_t sequence = 0;
};

class PacketReceiver : public PacketAdapter {
public:
    // A receiver of packets from the sender (-1: the session's peer), which with peerRequired gives
    // up as soon as that peer is not a member of the connection.
    PacketReceiver(std::unique_ptr<Network::Packet> packet, int32_t requirePeer, int64_t filter)
        : PacketAdapter(std::move(packet)), peerRequired(requirePeer), senderFilter(filter) {}

    // Takes the next packet of the type once (newer ones again with keepPolling); answers received.
    bool Poll() override;
    // received and keepPolling cleared, lastSequence 0.
    void Reset() override;

    uint8_t received = 0;
    uint8_t keepPolling = 0;
    uint32_t lastSequence = 0;
    int32_t peerRequired = 0;
    int64_t senderFilter = -1;

private:
    bool GiveUp();
};

} // namespace Vantor::Velk
