#pragma once
// The peer connection over the platform's lobbies and peer-to-peer messages: the session state
// machine that hosts, searches, joins or quick-joins a lobby (or forms a team), the notice shown when
// the sign-in is lost or the lobby was refused, and the datagrams that carry every message of a
// frame with acknowledgements and re-sends. Main thread only.

#include "game/network/peer/CommunicationBase.h"

#include <memory>

namespace Vantor {
struct StepState;
} // namespace Vantor

namespace Vantor::Network {

class P2PConnection : public CommunicationBase {
public:
    // Session states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kConnecting = 1;
    static constexpr int32_t kFailed = 2;
    static constexpr int32_t kConnected = 3;
    static constexpr int32_t kClosing = 4;

    // A datagram is at most this long.
    static constexpr uint32_t kMaxDatagram = 1199;
    static constexpr float kResendSeconds = 10.0f;
    static constexpr int32_t kNoticeLayer = 65539;

    explicit P2PConnection(System::SteamNetwork::SteamNetworkManager* lobbies);
    ~P2PConnection() override;

    bool CanSend() const override { return IsConnected(); }
    bool IsConnected() const override { return GetSessionState() == kConnected; }
    bool IsFailed() const override { return GetSessionState() == kFailed; }
    bool IsClosing() const override { return GetSessionState() == kClosing; }
    bool IsPlatformOffline() const override;
    bool IsLobbyHost() const override;
    bool IsTeamLobbyOwner(uint64_t user) const override;
    bool IsTeamLobbyHost() const override;
    bool IsLobbyFull() const override;
    bool IsMember(uint64_t user) const override;
    uint64_t GetPeerId() const override { return m_peerId; }
    void GetUserInfo(uint64_t user, PeerUserInfo* out) const override;
    void GetLocalUserInfo(PeerUserInfo* out) const override;
    void SetBanned() override { m_banned = 1; }
    void ClearBanned() override { m_banned = 0; }
    bool IsBanned() const override { return m_banned != 0; }
    bool Activate() override { return true; }
    void Deactivate() override {}
    void Update() override;
    void Begin() override;
    void Close() override;
    void Abort() override {}
    void SetTargetLobby(const CandidateInfo& candidate) override { m_targetLobby = candidate; }
    void Restart() override;
    void WriteHeader(uint16_t kind, QueuedMessage& message) override;
    void QueueAck(uint32_t sequence) override;

    // Does nothing in state 4 unless forced; a request for 4 while connecting becomes 2.
    void SetSessionState(int32_t state, bool force = false);
    int32_t GetSessionState() const;
    int32_t GetFlowStep() const;
    int32_t GetNoticeStep() const { return m_noticeStep; }
    float GetLastFlushTime() const { return m_lastFlush; }
    size_t PendingAckCount() const { return m_acks.size(); }
    const CandidateInfo& GetTargetLobby() const { return m_targetLobby; }

    // Parses one datagram (A, R, U counts, acknowledgements, records); sender: the transport's
    // sender. Records that run past the end stop the parse; oversized ones are dropped (logged).
    void ParseDatagram(const uint8_t* data, uint32_t length, uint64_t sender);
    // Writes and sends this frame's datagram (the connected step's flush).
    void Flush(float now);

protected:
    uint32_t SenderIndex() const override;
    void EnterConnecting() override { SetSessionState(kConnecting); }

private:
    void SetFlowStep(int32_t step);
    void RunConnecting();
    void RunConnected();
    void RunClosing();
    // Returns true when this frame's flush is to be skipped.
    bool RunNotice(bool connecting);
    void LobbyOutcome();
    void ReadDatagrams();
    bool AppendRecord(const QueuedMessage& message, uint32_t* offset);

    std::vector<uint8_t> m_sendBuffer;
    uint16_t m_sendLength = 0;
    std::shared_ptr<StepState> m_sessionState;
    std::shared_ptr<StepState> m_flowStep;
    uint64_t m_peerId = 0;
    float m_lastFlush = 0.0f;
    std::vector<uint32_t> m_acks;
    uint8_t m_banned = 0;
    int32_t m_noticeStep = 0;
    int32_t m_noticeLayer = kNoticeLayer;
    std::vector<uint8_t> m_readBuffer;
};

} // namespace Vantor::Network
