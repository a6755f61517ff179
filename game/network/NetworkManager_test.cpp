#include "game/network/NetworkManager.h"

#include "game/network/NetworkLayer.h"

#include <gtest/gtest.h>

namespace Vantor::Network {
namespace {

TEST(NetworkManagerTest, PeerBattleNeedsConnectedSessionInAPeerMode) {
    NetworkManager manager;
    EXPECT_EQ(manager.GetConnection(), nullptr);
    EXPECT_FALSE(manager.IsPeerBattleReady()); // nothing connected by default
    manager.SetNetworkMode(3);
    EXPECT_FALSE(manager.IsPeerBattleReady()); // no connection
    manager.SetConnection(std::make_unique<P2PConnection>());
    struct PeerCase {
        int32_t mode;
        int32_t state;
        bool ready;
    } cases[] = {{3, 3, true}, {4, 3, true}, {2, 3, false}, {5, 3, false}, {3, 4, false}, {4, 0, false}};
    for (const PeerCase& c : cases) {
        manager.SetNetworkMode(c.mode);
        manager.GetConnection()->SetSessionState(c.state);
        EXPECT_EQ(manager.IsPeerBattleReady(), c.ready) << c.mode << "/" << c.state;
    }
}

TEST(NetworkManagerTest, SessionMembershipFollowsTheConnection) {
    P2PConnection connection;
    connection.GetSession().SetPeerConnected(77, true);
    EXPECT_TRUE(connection.GetSession().IsPeerConnected(77));
    EXPECT_FALSE(connection.IsPeerInSession(77)); // not connected yet
    connection.SetSessionState(P2PConnection::kSessionConnected);
    EXPECT_TRUE(connection.IsPeerInSession(77));
    EXPECT_TRUE(connection.IsPeerInSession(0));
    EXPECT_FALSE(connection.IsPeerInSession(78));
    connection.GetSession().SetPeerConnected(77, false);
    EXPECT_FALSE(connection.IsPeerInSession(0));
}

TEST(NetworkManagerTest, ResetClosesTheSessionOfTheConnection) {
    NetworkManager manager;
    manager.Reset(); // no connection: nothing to do
    manager.SetConnection(std::make_unique<P2PConnection>());
    manager.GetConnection()->SetSessionState(P2PConnection::kSessionConnected);
    manager.GetConnection()->GetSession().SetPeerConnected(5, true);
    manager.Reset();
    EXPECT_EQ(manager.GetConnection()->GetSessionState(), 0);
    EXPECT_TRUE(manager.GetConnection()->GetSession().IsEmpty());
    EXPECT_FALSE(manager.IsPeerBattleReady());
}

TEST(NetworkManagerTest, TheNetworkLayerRegistersItsManagerForItsLifetime) {
    EXPECT_EQ(NetworkManager::GetInstance(), nullptr);
    {
        NetworkLayer layer(nullptr);
        ASSERT_NE(NetworkManager::GetInstance(), nullptr);
        EXPECT_EQ(NetworkManager::GetInstance()->GetConnection(), nullptr);
    }
    EXPECT_EQ(NetworkManager::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Network
