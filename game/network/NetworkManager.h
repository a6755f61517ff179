#pragma once
// The peer packet manager of the network subsystem as far as the battle needs it: an optional peer
// connection with its session state, the network mode and the platform session's view of which peers
// are connected. Nothing is connected until a connection is attached. Main thread only.

#include <cstdint>
#include <memory>
#include <set>

namespace Vantor::Network {

// The platform session of online play: the peers it currently holds.
class NetworkSession {
public:
    // Whether the peer is connected.
    bool IsPeerConnected(uint64_t peerId) const { return m_peers.count(peerId) != 0; }
    void SetPeerConnected(uint64_t peerId, bool connected);
    bool IsEmpty() const { return m_peers.empty(); }
    // The local machine's side flag in the session (1 when it plays the second side; 0 by default).
    int32_t GetSideFlag() const { return m_sideFlag; }
    void SetSideFlag(int32_t flag) { m_sideFlag = flag; }

private:
    std::set<uint64_t> m_peers;
    int32_t m_sideFlag = 0;
};

// The connection to one peer. Session states: 0 none, 3 connected, 4 connected and closing.
class P2PConnection {
public:
    static constexpr int32_t kSessionConnected = 3;
    static constexpr int32_t kSessionClosing = 4;

    // The connection's own state is connected (session state 3 or 4).
    bool IsConnected() const { return m_sessionState == kSessionConnected || m_sessionState == kSessionClosing; }
    // Connected, and the session holds the member (member 0: any member will do).
    bool IsPeerInSession(uint64_t memberId) const;
    int32_t GetSessionState() const { return m_sessionState; }
    void SetSessionState(int32_t state) { m_sessionState = state; }
    NetworkSession& GetSession() { return m_session; }
    const NetworkSession& GetSession() const { return m_session; }

    // The connection value (2: the peers keep a synchronisation record) and the peer flag that the
    // battle reads when it begins; 0 until the network layer sets them.
    int32_t connectionValue = 0;
    int32_t peerFlag = 0;

private:
    int32_t m_sessionState = 0;
    NetworkSession m_session;
};

class NetworkManager {
public:
    // The registered manager, or null. The network layer registers one for the program's run.
    static NetworkManager* GetInstance();
    // Registers a manager (null clears); the caller keeps ownership.
    static void SetInstance(NetworkManager* manager);

    // The peer connection, or null.
    P2PConnection* GetConnection() const { return m_connection.get(); }
    // Replaces the connection (null removes it).
    void SetConnection(std::unique_ptr<P2PConnection> connection) { m_connection = std::move(connection); }
    // The network mode: 3 and 4 are the peer battle modes.
    int32_t GetNetworkMode() const { return m_networkMode; }
    void SetNetworkMode(int32_t mode) { m_networkMode = mode; }
    // True with a connection whose session state is 3 in network mode 3 or 4: a battle begun now is
    // played against the peer.
    bool IsPeerBattleReady() const;
    // The member id of the current peer (0 none).
    uint64_t GetPeerId() const { return m_peerId; }
    void SetPeerId(uint64_t id) { m_peerId = id; }
    // The side flag of the connection's session; 0 without a connection.
    int32_t GetSessionSideFlag() const { return m_connection ? m_connection->GetSession().GetSideFlag() : 0; }
    // Shuts the connection down and closes it: its session holds no peer and its state goes back to 0.
    void Reset();
    // The session state word of the connection (0 without one): a battle waits unless it is 0 or 3.
    int32_t GetPeerState() const { return m_connection ? m_connection->GetSessionState() : 0; }

    // The manager's session value (the save after a stadium battle clears it).
    int32_t sessionValue = 0;

private:
    uint64_t m_peerId = 0;
    std::unique_ptr<P2PConnection> m_connection;
    int32_t m_networkMode = 0;
};

// The platform's session side of online play: its session value, cleared with the peer session.
class SteamNetworkManager {
public:
    // The process-wide instance.
    static SteamNetworkManager& GetInstance();

    int32_t sessionValue = 0;
};

} // namespace Vantor::Network
