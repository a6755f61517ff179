#include "game/spine/GameSystem.h"

#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TaskSystem.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/ItemBox.h"
#include "game/menu/missionphase/MissionPhaseState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<uint32_t> Draws(GameSystem& system, int count) {
    std::vector<uint32_t> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(system.Random());
    }
    return draws;
}

// Starts a game system on that clock seed and returns its first game draws.
std::vector<uint32_t> StartedDraws(uint32_t clockSeed) {
    GameSystem system(clockSeed);
    system.Start({});
    system.SeedRandom();
    std::vector<uint32_t> draws = Draws(system, 8);
    system.Stop();
    return draws;
}

TEST(GameSystemTest, GeneratorsAreDeterministicFromTheClockSeed) {
    EXPECT_EQ(StartedDraws(1234), StartedDraws(1234));
    EXPECT_NE(StartedDraws(1234), StartedDraws(1235));
    GameSystem system(0);
    system.Start({});
    // The clock generator starts from the clock seed: its first draw from 0 is the generator's first output.
    EXPECT_EQ(static_cast<uint32_t>(system.firstClockDraw), 0xF35F3C6Eu);
    system.SeedRandom(); // seeded with the clock generator's second draw
    RandomGenerator expected;
    expected.Seed(0xD8F57116u);
    EXPECT_EQ(system.Random(), expected.Next());
    system.Stop();
}

TEST(GameSystemTest, StartCreatesTheEngineAndTaskSystemAndStopReleasesThem) {
    GameSystem system(7);
    EXPECT_EQ(GameSystem::GetInstance(), &system);
    EXPECT_EQ(system.startState, 0);
    EXPECT_EQ(system.selectedMission, -1);
    EXPECT_EQ(system.heroLotteryId, -1);
    EXPECT_EQ(system.battleSeed, 7);
    GameSystemStartLinks links;
    links.hardwareValue = 55;
    system.Start(links);
    EXPECT_EQ(system.startState, 1);
    ASSERT_NE(system.particleEngine, nullptr);
    EXPECT_EQ(system.particleEngine->GetName(), "ParticleEngine");
    EXPECT_TRUE(system.particleEngine->IsStarted());
    EXPECT_EQ(system.particleEngine->GetSizes(), Kestra::kGameParticleEngineSizes);
    ASSERT_NE(system.gameTaskSystem, nullptr);
    EXPECT_STREQ(system.gameTaskSystem->GetName(), "GameTaskSystem");
    EXPECT_NE(system.itemBox, nullptr);
    EXPECT_NE(BattleEffect::GetManager(0), nullptr);
    EXPECT_NE(BattleEffect::GetManager(1), nullptr);
    EXPECT_EQ(system.hardwareValue, 55);
    EXPECT_EQ(system.hardwareLimit, 300);
    EXPECT_TRUE(system.phaseHelper->IsLoadStarted());
    system.FinishStart();
    EXPECT_EQ(system.startState, 2);
    system.FinishStart();
    EXPECT_EQ(system.startState, 2);

    system.Stop();
    EXPECT_EQ(system.particleEngine, nullptr);
    EXPECT_EQ(Kestra::EmParticleEngine::GetInstance().FindInstance("ParticleEngine"), nullptr);
    EXPECT_EQ(system.gameTaskSystem, nullptr);
    EXPECT_EQ(system.itemBox, nullptr);
    EXPECT_EQ(BattleEffect::GetManager(0), nullptr);
}

TEST(GameSystemTest, PlayerZeroListTakesTheSevenStartCardsAndOneMore) {
    GameSystem system(1);
    system.Start({});
    PlayerCardList& list = *system.playerCards[0];
    ASSERT_EQ(list.GetCount(), 7u);
    for (size_t index = 0; index < 7; ++index) {
        EXPECT_EQ(list.Get(index), -1) << index; // no card database: every id is missing
    }
    EXPECT_TRUE(list.Append(12));
    EXPECT_FALSE(list.Append(13));
    EXPECT_EQ(list.GetCount(), 8u);
    EXPECT_EQ(list.Get(7), 12);
    EXPECT_EQ(system.playerCards[1]->GetCount(), 0u);
    system.Stop();
}

TEST(GameSystemTest, BattlesContinueTheBattleRandomSequence) {
    int32_t stepCount = 3;
    uint8_t clockEnabled = 1;
    GameSystem system(99);
    system.AttachClock(&stepCount, &clockEnabled);
    EXPECT_EQ(BattleSession::GetInstance(), &system);
    EXPECT_EQ(system.GetStepCount(), 3);
    system.SetClockEnabled(false);
    EXPECT_EQ(clockEnabled, 0);

    EXPECT_EQ(system.GetBattle(), nullptr);
    system.BeginBattle();
    ASSERT_NE(system.GetBattle(), nullptr);
    EXPECT_TRUE(system.GetBattle()->manager.HasBegun());
    EXPECT_EQ(GetBattleRandom().GetState(), 99u);
    const uint32_t first = GetBattleRandom().Next();
    GetBattleRandom().Next();
    system.EndBattle();
    EXPECT_EQ(system.GetBattle(), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(system.battleSeed), GetBattleRandom().GetState());

    // The next battle continues where the last one stopped, whatever ran meanwhile.
    RandomGenerator expected;
    expected.Seed(99);
    expected.Next();
    expected.Next();
    GetBattleRandom().Seed(12345);
    system.BeginBattle();
    EXPECT_EQ(GetBattleRandom().Next(), expected.Next());
    system.EndBattle();
    EXPECT_NE(first, 0u);
}

class ModeFlag : public BattleModeObject {
public:
    uint8_t GetKindFlag(int32_t index) const override { return static_cast<uint8_t>(index + 1); }
};

TEST(GameSystemTest, BeginBattleStoresTheModeFlagInBothHolderFlags) {
    ModeFlag mode;
    BattleContext& context = BattleContext::GetInstance();
    context.modeObject = &mode;
    context.battleKind = 4;
    GameSystem system(1);
    system.BeginBattle();
    EXPECT_EQ(system.GetBattle()->flagA, 2);
    EXPECT_EQ(system.GetBattle()->flagB, 2);
    system.EndBattle();
    context.modeObject = nullptr;
    context.battleKind = 0;
    system.BeginBattle();
    EXPECT_EQ(system.GetBattle()->flagA, 0);
    system.EndBattle();
}

TEST(GameSystemTest, SessionRecordAndSessionReset) {
    GameSystem system(1);
    system.sessionRecord->value = 5;
    system.sessionRecord->ids[3] = 8;
    system.sessionRecord->values[2][7] = 4;
    system.ResetSessionRecord();
    EXPECT_EQ(system.sessionRecord->value, 0);
    for (int32_t id : system.sessionRecord->ids) {
        EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(system.sessionRecord->values[2][7], 0);
    EXPECT_EQ(system.sessionRecord->rowIds[4][7], -1);

    system.Start({});
    system.selectedMission = 3;
    system.heroLotteryId = 9;
    system.perPlayCount = 2;
    system.itemBox->items.push_back(1);
    system.storyAdvanceBlocked = 1;
    system.ResetSession();
    EXPECT_EQ(system.selectedMission, -1);
    EXPECT_EQ(system.heroLotteryId, -1);
    EXPECT_EQ(system.perPlayCount, 0);
    EXPECT_TRUE(system.itemBox->items.empty());
    EXPECT_EQ(system.storyAdvanceBlocked, 0);
    system.SelectDataRecord(-1);
    EXPECT_EQ(system.selectedMission, -1);
    EXPECT_EQ(system.missionSubSelection, 0);
    system.Stop();
}

TEST(GameSystemTest, NormalPlayIsModeOneSubModeOne) {
    GameSystem system(1);
    const struct {
        int32_t mode;
        int32_t subMode;
        bool normal;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {2, 1, false}};
    for (const auto& test : cases) {
        system.playMode = test.mode;
        system.playSubMode = test.subMode;
        EXPECT_EQ(system.IsNormalPlay(), test.normal) << test.mode << "/" << test.subMode;
    }
}

// One constant packet: stage header, register, and the four floats.
struct ConstantPacket {
    uint32_t header;
    uint32_t registerIndex;
    float values[4];
};

// Decodes the six-word single-register constant packets the helpers write.
std::vector<ConstantPacket> ConstantPackets(const std::vector<uint64_t>& packets, const uint64_t* end) {
    std::vector<ConstantPacket> result;
    for (const uint64_t* packet = packets.data(); packet + 6 <= end; packet += 6) {
        ConstantPacket decoded{static_cast<uint32_t>(packet[0]), static_cast<uint32_t>(packet[1]), {}};
        std::memcpy(decoded.values, packet + 4, sizeof(decoded.values));
        result.push_back(decoded);
    }
    return result;
}

class DrawHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(packets.data(), nullptr);
        fixed = writer.get();
        ASSERT_EQ(0, context.commandContext.AttachWriter(std::move(writer)));
    }
    std::vector<uint64_t> packets = std::vector<uint64_t>(256, 0);
    Kestra::EmDrawContext context;
    FixedCommandWriter* fixed = nullptr;
};

constexpr uint32_t kVertexConstant = 0x002F0006;
constexpr uint32_t kPixelConstant = 0x00330006;

TEST_F(DrawHelperTest, TimeConstantGoesToVertexRegister52) {
    UploadTimeConstant(context, 2.5f);
    const std::vector<ConstantPacket> written = ConstantPackets(packets, fixed->PacketPosition());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].header, kVertexConstant);
    EXPECT_EQ(written[0].registerIndex, 52u);
    EXPECT_EQ(written[0].values[0], 2.5f);
    EXPECT_EQ(written[0].values[1], 0.0f);
    EXPECT_EQ(written[0].values[3], 0.0f);
}

TEST_F(DrawHelperTest, DefaultShadingConstants) {
    UploadDefaultShadingConstants(context);
    const std::vector<ConstantPacket> written = ConstantPackets(packets, fixed->PacketPosition());
    const struct {
        uint32_t header;
        uint32_t registerIndex;
        float x;
        float y;
    } expected[] = {{kVertexConstant, 243, 0.5f, 0.5f}, {kPixelConstant, 94, 0.0f, 1.0f},
                    {kPixelConstant, 96, 0.0f, 0.0f},   {kPixelConstant, 97, 0.1f, 0.2f},
                    {kPixelConstant, 100, 0.0f, 0.0f},  {kPixelConstant, 101, 0.0f, 0.0f}};
    ASSERT_EQ(written.size(), std::size(expected));
    for (size_t index = 0; index < written.size(); ++index) {
        EXPECT_EQ(written[index].header, expected[index].header) << index;
        EXPECT_EQ(written[index].registerIndex, expected[index].registerIndex) << index;
        EXPECT_EQ(written[index].values[0], expected[index].x) << index;
        EXPECT_EQ(written[index].values[1], expected[index].y) << index;
        EXPECT_EQ(written[index].values[2], 0.0f) << index;
        EXPECT_EQ(written[index].values[3], 0.0f) << index;
    }
}

TEST(DrawHelperWithoutWriterTest, NothingIsWritten) {
    Kestra::EmDrawContext context;
    UploadTimeConstant(context, 1.0f);
    UploadDefaultShadingConstants(context);
    EXPECT_EQ(context.commandContext.GetWriter(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
