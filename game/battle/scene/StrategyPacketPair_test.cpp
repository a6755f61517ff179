#include "game/battle/scene/StrategyPacketPair.h"

#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleContext.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Vantor::Velk {
namespace {

using Pair = StrategyPacketPair;

TEST(StrategyPacketPairRules, RowsDepthsAndStageClasses) {
    const float depths[] = {6.90625f, 5.21875f, 3.53125f, 1.84375f};
    for (int32_t row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(Pair::DepthOfRow(row), depths[row]) << row;
        EXPECT_EQ(Pair::RowOfDepth(depths[row]), row) << row;
    }
    EXPECT_EQ(Pair::RowOfDepth(2.6875f), 3);
    EXPECT_EQ(Pair::RowOfDepth(4.375f), 2);
    EXPECT_EQ(Pair::RowOfDepth(6.0625f), 1);
    EXPECT_EQ(Pair::RowOfDepth(6.07f), 0);
    // Class 3 means stage value 1; from 2 on the computer places its units at the phase start.
    const std::pair<int32_t, int32_t> classes[] = {{0, -1}, {1, 3}, {2, 2}, {5, 1}, {8, 0}, {20, 0}};
    for (const auto& [value, stageClass] : classes) {
        EXPECT_EQ(Pair::StageClass(value), stageClass) << value;
    }
    float place[2];
    Pair::GiantPlace(0.5f, 0.0f, BattleFieldExtents::Standard(), place);
    EXPECT_FLOAT_EQ(place[0], 0.0f);
    EXPECT_FLOAT_EQ(place[1], -1.0f);
    Pair::GiantPlace(1.0f, 1.0f, BattleFieldExtents::Standard(), place);
    EXPECT_FLOAT_EQ(place[0], 6.0f);
    EXPECT_FLOAT_EQ(place[1], -7.75f);
}

TEST(StrategyPacketPairRules, AFreshMessageLinksNothing) {
    Pair pair;
    for (int32_t slot = 0; slot < Pair::kCarriedSlots; ++slot) {
        EXPECT_EQ(pair.Outgoing().Read<uint8_t>(Pair::kLinkOffset + static_cast<size_t>(slot)), Pair::kNoLink);
        EXPECT_EQ(pair.Outgoing().Read<float>(Pair::kXOffset + 4 * static_cast<size_t>(slot)), 0.0f);
    }
    EXPECT_EQ(pair.Outgoing().Size(), Pair::kSize);
    EXPECT_EQ(pair.Outgoing().GetTypeId(), Pair::kType);
}

class StrategyPacketPairTest : public TestSupport::FlowSceneFixture {};

TEST_F(StrategyPacketPairTest, AUnitInRowTwoIsSentMirroredAtItsRowDepth) {
    BattleUnit* unit = manager->GetTeam(0)->GetUnit(1);
    unit->hasCharacter = 1;
    unit->zone = 2;
    unit->chara.position[0] = 1.5f;
    Pair pair;
    pair.Fill(*manager->GetTeam(0), 640);
    EXPECT_EQ(pair.Outgoing().Read<int32_t>(Pair::kDecisionOffset), 640);
    EXPECT_FLOAT_EQ(pair.Outgoing().Read<float>(Pair::kXOffset + 4), -1.5f);
    EXPECT_FLOAT_EQ(pair.Outgoing().Read<float>(Pair::kDepthOffset + 4), 3.53125f);
    EXPECT_EQ(pair.Outgoing().Read<uint8_t>(Pair::kLinkOffset + 1), Pair::kNoLink);
    EXPECT_EQ(pair.Outgoing().Read<int32_t>(Pair::kHolderOffset), -1);
    EXPECT_EQ(pair.Outgoing().Read<int32_t>(Pair::kPartnerOffset), -1);
}

TEST_F(StrategyPacketPairTest, TheReceivedArrangementIsCheckedBeforeUse) {
    constexpr uint64_t kPeer = 0x1100000000000042ull;
    auto connection = std::make_shared<Network::Testing::ScriptedConnection>();
    connection->peerId = kPeer;
    Network::NetworkManager network(connection);
    Network::Testing::BringUp(network, *connection);
    GetBattleContext()->peerBattle = 1;

    std::vector<uint8_t> bytes(Pair::kSize, 0);
    auto put = [&](size_t offset, auto value) { std::memcpy(bytes.data() + offset, &value, sizeof(value)); };
    put(8, kPeer);
    put(20, Pair::kType);
    put(Pair::kDecisionOffset, int32_t{99999});
    put(Pair::kXOffset + 8, 0.75f);
    put(Pair::kDepthOffset + 8, 3.53125f);
    put(Pair::kXOffset + 12, std::numeric_limits<float>::quiet_NaN());
    put(Pair::kDepthOffset + 12, 2.0f);
    put(Pair::kHolderOffset, int32_t{9});
    put(Pair::kPartnerOffset, int32_t{4});
    std::memset(bytes.data() + Pair::kLinkOffset, 255, Pair::kCarriedSlots);
    connection->Receive(bytes, 1, kPeer);
    network.Update();

    Pair pair;
    ASSERT_TRUE(pair.PollArrived());
    ASSERT_TRUE(pair.CameFromPeer());
    const Pair::Arrangement got = pair.Received();
    EXPECT_EQ(got.decisionTime, Pair::kMaxDecisionTime);
    EXPECT_TRUE(got.placed[2]);
    EXPECT_EQ(Pair::RowOfDepth(got.depth[2]), 2); // a giant received at 3.53125 stands in row 2
    EXPECT_FALSE(got.placed[3]); // not a number: the unit stays where it stands
    EXPECT_EQ(got.holder, -1);   // no slot 9
    EXPECT_EQ(got.partner, 4);
    EXPECT_EQ(got.links[0], Pair::kNoLink);
    GetBattleContext()->peerBattle = 0;
}

} // namespace
} // namespace Vantor::Velk
