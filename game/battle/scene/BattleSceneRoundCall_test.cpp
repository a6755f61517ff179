#include "game/battle/scene/BattleSceneRoundCall.h"

#include "game/battle/BattleContext.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

class BattleSceneRoundCallTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleSceneRoundCallTest, OfflineTheRoundCallHandsOverOnceItsLayoutsEnd) {
    state->round = 3;
    BattleSceneRoundCall* scene = Place(std::make_unique<BattleSceneRoundCall>());
    manager->Update();
    EXPECT_EQ(scene->GetRound(), 3);
    EXPECT_TRUE(scene->GetRoundSync().IsSent());
    // No "Ana_Round" layouts could be made: they count as finished and the round goes on.
    EXPECT_EQ(scene->GetRoundLayout(0), 0u);
    ASSERT_NE(manager->GetTopScene(), nullptr);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneTutorial");
}

// The round announcement as the peer's machine sends it.
std::vector<uint8_t> RoundPacket(uint64_t sender, int32_t round) {
    std::vector<uint8_t> bytes(RoundCallPacketPair::kSize, 0);
    std::memcpy(bytes.data() + 8, &sender, sizeof(sender));
    const int32_t type = RoundCallPacketPair::kType;
    std::memcpy(bytes.data() + 20, &type, sizeof(type));
    std::memcpy(bytes.data() + 24, &round, sizeof(round));
    return bytes;
}

TEST_F(BattleSceneRoundCallTest, APeerBattleSkipsAStaleRoundAndSwitchesOnItsOwn) {
    constexpr uint64_t kPeer = 0x1100000000000077ull;
    auto connection = std::make_shared<Network::Testing::ScriptedConnection>();
    connection->peerId = kPeer;
    connection->memberIds = {kPeer};
    Network::NetworkManager network(connection);
    Network::Testing::BringUp(network, *connection);
    GetBattleContext()->peerBattle = 1;
    state->round = 3;
    BattleSceneRoundCall* scene = Place(std::make_unique<BattleSceneRoundCall>());
    auto frame = [&] {
        network.Update();
        manager->Update();
    };
    for (int32_t i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(manager->GetTopScene(), scene); // nothing arrived yet
    EXPECT_TRUE(scene->GetRoundSync().IsSent());
    connection->Receive(RoundPacket(kPeer, 2), 1, kPeer);
    frame();
    frame();
    EXPECT_EQ(manager->GetTopScene(), scene); // the round before: skipped
    EXPECT_FALSE(scene->GetRoundSync().HasArrived());
    connection->Receive(RoundPacket(kPeer, 3), 2, kPeer);
    frame();
    ASSERT_NE(manager->GetTopScene(), nullptr);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneTutorial");
    GetBattleContext()->peerBattle = 0;
}

} // namespace
} // namespace Vantor::Velk
