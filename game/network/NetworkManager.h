#pragma once
// The packet manager: the game's door to the peer session. It owns the peer connection (slot 1),
// drives it once per frame, keeps the newest received packet of each type and sender channel,
// sends a state report to the peers every ten seconds and raises the cabinet's disconnect notice.
// One process-wide instance, made by the network layer. Main thread only.

#include "game/network/peer/IntervalTimer.h"
#include "game/network/peer/SessionParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor {
struct StepState;
} // namespace Vantor

namespace Vantor::System::SteamNetwork {
class SteamNetworkManager;
} // namespace Vantor::System::SteamNetwork

namespace Vantor::Network {

class CommunicationBase;
class Packet;

// One entry of the received-packet table.
struct PacketSlot {
    int32_t type = 0;
    uint32_t sequence = 0;
    std::shared_ptr<std::vector<uint8_t>> bytes;
};

class NetworkManager {
public:
    // Session states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kConnecting = 2;
    static constexpr int32_t kConnected = 3;
    static constexpr int32_t kEnded = 4;
    // Connection kinds.
    static constexpr int32_t kNoConnection = 0;
    static constexpr int32_t kPeerToPeer = 2;

    static constexpr size_t kInitialTableSize = 60;
    static constexpr float kReportSeconds = 10.0f;
    static constexpr int32_t kDisconnectNotice = 402;

    // Slot 1 holds a peer-to-peer connection over the lobby manager (the process-wide one when
    // none is given).
    NetworkManager();
    explicit NetworkManager(System::SteamNetwork::SteamNetworkManager* lobbies);
    // Slot 1 holds the given connection.
    explicit NetworkManager(std::shared_ptr<CommunicationBase> connection);
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // The process-wide instance, or null.
    static NetworkManager* GetInstance();
    // Registers an instance (null clears). A manager registers itself at construction and clears
    // the pointer at destruction when it is still the registered one.
    static void SetInstance(NetworkManager* manager);

    void Open(uint16_t value);
    bool Connect(int32_t kind);
    void CloseConnection();
    void Shutdown();
    void RequestDisconnect();
    void Reset();
    bool IsOffline();
    bool WasBanned();
    // Sends reliably on the connected active connection; 0 otherwise.
    uint32_t SendPacket(const void* bytes, uint32_t length);
    // The newest packet of out's type (see the table rules); its sequence number, or 0.
    uint32_t GetPacket(Packet& out, uint32_t after, bool consume, uint64_t from);
    void ConsumePacket(int32_t type, uint32_t sequence);
    std::vector<uint64_t> GetMembers() const;
    void SetJoinedCallback(std::function<void(uint64_t)> callback);
    void SetLeftCallback(std::function<void(uint64_t)> callback);
    void SetLostCallback(std::function<void(uint64_t)> callback);
    void SetTeamCallback(std::function<void(int32_t)> callback);
    uint64_t GetLocalUserId() const;
    void Update();

    void ReceiveAll(CommunicationBase& connection);
    // Keeps the packet by the table rules. When it replaces an entry whose bytes nobody else holds,
    // the entry takes the new bytes into its buffer and the packet's buffer gets the replaced ones.
    void AcceptPacket(std::shared_ptr<std::vector<uint8_t>> packet, uint32_t sequence);

    int32_t GetSessionState() const;
    int32_t GetConnectStep() const;
    int32_t GetConnectionKind() const { return m_connectionKind; }
    // The value the last Open was given (kept, not used).
    uint16_t GetOpenValue() const { return m_openValue; }
    CommunicationBase* GetActiveConnection() const { return m_active.get(); }
    CommunicationBase* GetSlotConnection() const { return m_slots[1].get(); }
    const std::vector<PacketSlot>& GetPacketTable() const { return m_table; }
    int32_t GetPeerState() const { return m_peerState; }
    int32_t GetPreviousPeerState() const { return m_previousPeerState; }
    bool IsInSession() const { return m_inSession != 0; }
    bool IsGuest() const { return m_isGuest != 0; }
    bool IsClosedAsBanned() const { return m_closedAsBanned != 0; }
    const IntervalTimer& GetReportTimer() const { return m_reportTimer; }

    // Set by the stadium menus; read by the game beside the is-guest flag.
    uint8_t hostFlag = 0;
    // Suppresses the disconnect notice (1 at construction; Shutdown sets it, RequestDisconnect
    // clears it).
    uint8_t quiet = 1;
    // Suppresses the disconnect notice; set by the game.
    uint8_t noticeSuppressed = 0;
    // Forces the reported state to 4.
    uint8_t leaving = 0;
    // Filled by the menus before Connect.
    System::SteamNetwork::SessionParams params;
    // The opponent chosen by the stadium menus; cleared by Connect.
    uint64_t partner = 0;
    // Set to 1 by the stadium menus; cleared by CloseConnection.
    int32_t stadiumMark = 0;
    // Cleared by the save after a stadium battle.
    int32_t sessionValue = 0;

private:
    void SetSessionState(int32_t state);
    void RunConnectStep();
    void RunDisconnectNotice();
    void RunStateReport();
    void ResetTable();

    std::shared_ptr<StepState> m_sessionState;
    std::shared_ptr<StepState> m_connectStep;
    int32_t m_connectionKind = kNoConnection;
    std::shared_ptr<CommunicationBase> m_slots[2];
    std::shared_ptr<CommunicationBase> m_active;
    std::vector<PacketSlot> m_table;
    int32_t m_peerState = 0;
    int32_t m_previousPeerState = 0;
    IntervalTimer m_reportTimer;
    uint8_t m_inSession = 0;
    uint8_t m_isGuest = 0;
    uint8_t m_closedAsBanned = 0;
    uint16_t m_openValue = 0;
};

} // namespace Vantor::Network
