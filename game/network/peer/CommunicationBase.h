#pragma once
// The peer connection's common part: sequence numbers, the queues of outgoing, awaiting,
// received and recently delivered messages, the member lists and the four member callbacks. Its one
// implementation is P2PConnection. Main thread only.

#include "game/menu/widgets/StatePart.h"
#include "game/network/peer/SessionParams.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::SteamNetwork {
class SteamNetworkManager;
} // namespace Vantor::System::SteamNetwork

namespace Vantor::Network {

using System::SteamNetwork::SessionParams;

// Message kinds.
constexpr uint16_t kReliableKind = 0x1000;
constexpr uint16_t kUnreliableKind = 0x1001;
constexpr uint32_t kMessageHeaderSize = 16;
// Counter bits of a sequence number; bits 31..28 hold the sender's member index.
constexpr uint32_t kSequenceCounterMask = 0x0FFFFFFFu;
// The longest payload that fits an empty datagram.
constexpr uint32_t kMaxPayload = 1190;

// One message: a 16-byte header (reserved 64-bit, kind 16-bit, two spare bytes, sequence 32-bit)
// and the payload.
struct QueuedMessage {
    std::vector<uint8_t> bytes;
    // The platform user the datagram came from (received messages only).
    uint64_t transportSender = 0;

    uint16_t Kind() const;
    uint32_t Sequence() const;
    uint32_t PayloadLength() const { return static_cast<uint32_t>(bytes.size()) - kMessageHeaderSize; }
    const uint8_t* Payload() const { return bytes.data() + kMessageHeaderSize; }
};

// What the connection tells about a user.
struct PeerUserInfo {
    int32_t isOwner = 0;
    std::string name;
    uint64_t owner = 0;
    uint64_t user = 0;
    int32_t memberIndex = -1;
    uint64_t ownerGroup = 0;
    uint64_t userGroup = 0;
};

// The menus' view of a lobby found by a search.
struct CandidateInfo {
    std::string name;
    uint64_t owner = 0;
    uint64_t lobby = 0;
    std::array<int32_t, 6> sessionValues{};
};

class CommunicationBase : public Velk::Menu::StatePart {
public:
    using UserCallback = std::function<void(uint64_t user)>;
    using TeamCallback = std::function<void(int32_t value)>;

    // lobbies: the lobby manager the connection works through (not owned; may be null).
    explicit CommunicationBase(System::SteamNetwork::SteamNetworkManager* lobbies);
    ~CommunicationBase() override;

    virtual bool CanSend() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsFailed() const = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsPlatformOffline() const = 0;
    virtual bool IsLobbyHost() const = 0;
    virtual bool IsTeamLobbyOwner(uint64_t user) const = 0;
    virtual bool IsTeamLobbyHost() const = 0;
    virtual bool IsLobbyFull() const = 0;
    virtual bool IsMember(uint64_t user) const = 0;
    virtual uint64_t GetPeerId() const = 0;
    virtual void GetUserInfo(uint64_t user, PeerUserInfo* out) const = 0;
    virtual void GetLocalUserInfo(PeerUserInfo* out) const = 0;
    virtual bool HasLobbyCandidates() const;
    virtual void SetBanned() {}
    virtual void ClearBanned() {}
    virtual bool IsBanned() const { return false; }
    virtual bool Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Update() = 0;
    virtual void Begin() = 0;
    virtual void Close() = 0;
    virtual void Abort() = 0;
    virtual void SetTargetLobby(const CandidateInfo& candidate) = 0;
    virtual void Restart() = 0;
    virtual void WriteHeader(uint16_t kind, QueuedMessage& message) = 0;
    virtual void QueueAck(uint32_t sequence) = 0;

    // Queues a message; its sequence number, or 0 when CanSend is false (nothing queued) or the
    // payload can never fit a datagram (logged).
    uint32_t Send(const void* data, uint32_t length, bool reliable);
    uint32_t NextSequence();
    // True unless a message with the number waits for its acknowledgement.
    bool IsDelivered(uint32_t sequence) const;
    // The oldest received message's payload, number and transport sender; false when none.
    bool PopReceived(std::shared_ptr<std::vector<uint8_t>>* out, uint32_t* sequence, uint64_t* sender);
    // Only while open: a fresh session with the parameters.
    void Start(const SessionParams& params);
    void Shutdown();
    void OnMemberEvent(uint64_t kind, uint64_t user);
    void GetLobbyCandidates(std::vector<CandidateInfo>* out) const;
    void ApplySessionParams(const SessionParams& params);
    void StartTeamMatch(int32_t rating);

    void SetJoinedCallback(UserCallback callback) { m_joined = std::move(callback); }
    void SetLeftCallback(UserCallback callback) { m_left = std::move(callback); }
    void SetLostCallback(UserCallback callback) { m_lost = std::move(callback); }
    void SetTeamCallback(TeamCallback callback) { m_team = std::move(callback); }

    const std::vector<uint64_t>& GetMembers() const { return m_members; }
    const std::vector<uint64_t>& GetDeparted() const { return m_departed; }
    const SessionParams& GetSessionParams() const { return m_params; }
    bool IsOpen() const { return m_open != 0; }
    void SetOpen(bool open) { m_open = open ? 1 : 0; }
    bool IsSearching() const { return m_searching != 0; }
    bool WasJoinRefusedFull() const { return m_joinRefusedFull != 0; }
    uint64_t GetLastMemberEvent() const { return m_lastMemberEvent; }
    size_t OutgoingCount() const { return m_outgoing.size(); }
    size_t AwaitingCount() const { return m_awaiting.size(); }
    size_t ReceivedCount() const { return m_received.size(); }
    size_t RecentCount() const { return m_recent.size(); }
    System::SteamNetwork::SteamNetworkManager* GetLobbies() const { return m_lobbies; }
    // Sets the counter (the next number counts on from it).
    void SetSequenceCounter(uint32_t counter) { m_sequenceCounter = counter; }

protected:
    struct Awaiting {
        QueuedMessage message;
        float lastSend = 0.0f;
        int32_t sendCount = 0;
    };

    // Hands a received message on: with the filter, a recently delivered reliable number is dropped.
    void Deliver(QueuedMessage message, bool filter);
    // A message buffer of `size` bytes, all zero, taken from the spare buffers when there is one, and
    // the way back for a buffer that is done with (message traffic then allocates nothing).
    std::vector<uint8_t> TakeBuffer(size_t size);
    void ReturnBuffer(std::vector<uint8_t>&& buffer);
    void Acknowledge(uint32_t sequence);
    void ClearQueues();
    // The sender's member index for the sequence number's top bits (15 without a lobby).
    virtual uint32_t SenderIndex() const { return 15; }
    // Team matching hosted here: the session goes back to connecting.
    virtual void EnterConnecting() {}

    System::SteamNetwork::SteamNetworkManager* m_lobbies;
    SessionParams m_params;
    CandidateInfo m_targetLobby;
    int32_t m_searching = 0;
    uint64_t m_lastMemberEvent = 0;
    int32_t m_joinRefusedFull = 0;
    uint8_t m_open = 0;
    std::vector<uint8_t> m_receiveScratch;
    std::vector<std::vector<uint8_t>> m_spareBuffers;
    std::deque<QueuedMessage> m_received;
    std::vector<uint32_t> m_recent;
    std::deque<QueuedMessage> m_outgoing;
    std::deque<Awaiting> m_awaiting;
    uint32_t m_sequenceCounter = 0;
    UserCallback m_joined;
    UserCallback m_left;
    UserCallback m_lost;
    TeamCallback m_team;
    std::vector<uint64_t> m_members;
    std::vector<uint64_t> m_departed;
};

} // namespace Vantor::Network
