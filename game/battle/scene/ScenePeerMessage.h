#pragma once
// One peer message of a flow scene, both ways: the send side (sent flag, the sequence number the
// packet manager gave it) and the receive side (arrived flag, the sequence of the message taken last).
// Outside a peer battle, or while the peer is not connected, sending counts as delivered at once and
// receiving as arrived with the packet's default contents. Received messages are taken only from the
// session's peer, only when they are at least the packet's size, and only newer than the last one
// taken; their first eight bytes are never read. Main thread only.

#include "game/network/peer/Packet.h"

#include <cstdint>

namespace Vantor::Velk {

class ScenePeerMessage {
public:
    ScenePeerMessage(int32_t type, uint32_t size);

    // The outgoing packet: write its fields after ResetOutgoing, then Send.
    Network::Packet& Outgoing() { return m_out; }
    const Network::Packet& Incoming() const { return m_in; }
    // The outgoing packet's default contents.
    void ResetOutgoing();
    // In a peer battle the packet goes to the peer and its sequence is kept; the sent flag is set
    // in any case.
    void Send();
    // True when no peer link exists or the sent message no longer waits for its acknowledgement.
    bool PollDelivered() const;
    // True once a message from the peer arrived (taken from the packet manager's queue); without a
    // connected peer the incoming packet takes its defaults and counts as arrived.
    bool PollArrived();
    // Forgets the arrived message: its flag cleared, the incoming packet back to its defaults. The
    // next message taken must still be newer than the one taken last.
    void ResetIncoming();

    bool IsSent() const { return m_sent; }
    bool HasArrived() const { return m_arrived; }
    // True when the arrived message came from the peer (false for the offline defaults).
    bool CameFromPeer() const { return m_fromPeer; }
    uint32_t GetSentSequence() const { return m_sentSequence; }

private:
    Network::Packet m_out;
    Network::Packet m_in;
    uint32_t m_sentSequence = 0;
    uint32_t m_takenSequence = 0;
    bool m_sent = false;
    bool m_arrived = false;
    bool m_fromPeer = false;
};

} // namespace Vantor::Velk
