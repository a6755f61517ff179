#include "game/spine/GameSystem.h"

#include "engine/core/LogTestSupport.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TaskSystem.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/ItemBox.h"
#include "game/data/AvatarStatus.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/menu/stadium/BattleStadiumManager.h"
#include "game/menu/stadium/ChatStampService.h"
#include "game/menu/stadium/LevelUpReward.h"
#include "game/menu/stadium/StampMasterTable.h"
#include "game/menu/stadium/VexilManager.h"
#include "game/menu/widgets/BattleBonusList.h"
#include "game/menu/widgets/BonusDraw.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/spine/HardwareTestSupport.h"
#include "platform/archive/FileSystem.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/EmpImageWriter.h"
#include "tools/SampleGameSystemTables.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <array>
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
    expected.SetSeed(0xD8F57116u);
    EXPECT_EQ(system.Random(), expected.NextUInt());
    system.Stop();
}

TEST(GameSystemTest, TheClockGeneratorFeedsTheMasterDataDraws) {
    EXPECT_EQ(MasterDataRandom::GetGenerator(), nullptr);
    {
        GameSystem system(5);
        EXPECT_EQ(MasterDataRandom::GetGenerator(), &system.randomClock);
        system.randomClock.SetSeed(9);
        RandomGenerator expected;
        expected.SetSeed(9);
        uint32_t value = 0;
        ASSERT_TRUE(MasterDataRandom::Next(value, "test draw"));
        EXPECT_EQ(value, expected.NextUInt());
    }
    EXPECT_EQ(MasterDataRandom::GetGenerator(), nullptr);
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
    LogChannelRegistry::GetInstance()->ClearAllHistories();
    system.Start(links);
    EXPECT_EQ(system.startState, 1);
    ASSERT_NE(system.particleEngine, nullptr);
    EXPECT_EQ(Kestra::EmParticleEngineManager::GetInstance().FindEngine("ParticleEngine"), system.particleEngine);
    EXPECT_EQ(system.particleEngine->IsCreated(), 1);
    Kestra::EmEngineDesc capacity;
    system.particleEngine->GetPoolCapacity(&capacity);
    const uint32_t capacities[] = {capacity.effectCount, capacity.runtimeCount, capacity.instanceCount,
                                   capacity.textureCount, capacity.fieldCount, capacity.placementCount};
    EXPECT_EQ(std::vector<uint32_t>(std::begin(capacities), std::end(capacities)),
              (std::vector<uint32_t>{1024, 5072, 12288, 12288, 12096, 12288}));
    EXPECT_TRUE(Vantor::Testing::LogHas("Game", "1024 5072 12288 12288 12096 12288"));
    LogChannel* assertChannel = LogChannelRegistry::GetInstance()->Find("Ptcl Assert");
    ASSERT_NE(assertChannel, nullptr);
    EXPECT_EQ(assertChannel->Queue().Messages(), std::vector<std::string>{"Create Engine"});
    {
        // Reuse is off: a second effect of one image builds its own runtimes.
        ::Velk::Tools::EmpImageWriter writer;
        ::Velk::Tools::EmpNode root;
        root.name = "root";
        root.flags = 0x2;
        writer.roots.push_back(root);
        std::vector<uint8_t> bytes = writer.Build();
        Kestra::EmpImage image(bytes.data(), bytes.size());
        Kestra::EmParticle* first = system.particleEngine->CreateEffect(&image, nullptr, 0, 1.0f);
        Kestra::EmParticle* second = system.particleEngine->CreateEffect(&image, nullptr, 0, 1.0f);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->IsReused());
        EXPECT_EQ(second->runtimes.Count(), 1u);
        EXPECT_NE(second->runtimes.First(), first->runtimes.First());
        system.particleEngine->DestroyEffect(first);
        system.particleEngine->DestroyEffect(second);
    }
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
    EXPECT_EQ(Kestra::EmParticleEngineManager::GetInstance().FindEngine("ParticleEngine"), nullptr);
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

TEST(GameSystemTest, TheBattleDeckIsSideOneEmptiedThenFilledWhileItHasRoom) {
    GameSystem system(1);
    const std::weak_ptr<PlayerCardList> sideOne = system.GetSideWeak(1);
    ASSERT_TRUE(system.AppendBattleDeck(40));
    system.ClearBattleDeck();
    EXPECT_EQ(system.playerCards[1]->GetCount(), 0u);
    for (int32_t index = 0; index < 8; ++index) {
        EXPECT_TRUE(system.AppendBattleDeck(100 + index)) << index;
    }
    EXPECT_FALSE(system.AppendBattleDeck(108));
    ASSERT_EQ(system.playerCards[1]->GetCount(), 8u);
    EXPECT_EQ(system.playerCards[1]->Get(0), 100);
    EXPECT_EQ(system.playerCards[1]->Get(7), 107);
    EXPECT_EQ(sideOne.lock(), system.playerCards[1]); // the same list the battle holds
    EXPECT_EQ(system.playerCards[0]->GetCount(), 0u);  // side 0 untouched

    // Without a list one is made.
    system.playerCards[1].reset();
    EXPECT_TRUE(system.AppendBattleDeck(5));
    EXPECT_EQ(system.playerCards[1]->Get(0), 5);
    system.playerCards[1].reset();
    system.ClearBattleDeck();
    ASSERT_NE(system.playerCards[1], nullptr);
    EXPECT_EQ(system.playerCards[1]->GetCount(), 0u);
}

TEST(GameSystemTest, SettingACollectibleKindEmptiesTheOfferedSet) {
    GameSystem system(1);
    EXPECT_EQ(system.starorb.GetKind(), StarorbState::kNone);
    EXPECT_EQ(system.starorb.GetCollected(), 0u);
    system.starorb.SetKind(1);
    system.starorb.Offer(0);
    system.starorb.Offer(6);
    system.starorb.Offer(7);  // no such collectible
    system.starorb.Offer(-1); // likewise
    EXPECT_EQ(system.starorb.GetCollected(), 0x41u);
    system.starorb.SetKind(1);
    EXPECT_EQ(system.starorb.GetCollected(), 0u);
    system.starorb.Offer(3);
    system.starorb.SetKind(2);
    EXPECT_EQ(system.starorb.GetKind(), 2);
    EXPECT_EQ(system.starorb.GetCollected(), 0u);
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
    EXPECT_TRUE(system.GetBattle()->manager->HasBegun());
    EXPECT_EQ(BattleRandomState::Get(), 99u);
    const uint32_t first = NextBattleRandom();
    NextBattleRandom();
    system.EndBattle();
    EXPECT_EQ(system.GetBattle(), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(system.battleSeed), BattleRandomState::Get());

    // The next battle continues where the last one stopped, whatever ran meanwhile.
    RandomGenerator expected;
    expected.SetSeed(99);
    expected.NextUInt();
    expected.NextUInt();
    BattleRandomState::Set(12345);
    system.BeginBattle();
    EXPECT_EQ(NextBattleRandom(), expected.NextUInt());
    system.EndBattle();
    EXPECT_NE(first, 0u);
}

TEST(GameSystemTest, BeginBattleWritesThePeerFlagIntoBothContextFields) {
    auto link = std::make_shared<Network::Testing::ScriptedConnection>();
    Network::NetworkManager network(link);
    Network::Testing::BringUp(network, *link);
    GameSystem system(1);
    system.BeginBattle();
    EXPECT_EQ(system.GetBattle()->peerBattleAtStart, 1);
    EXPECT_EQ(system.GetBattle()->peerBattle, 1);
    EXPECT_EQ(GetBattleContext(), system.GetBattle());
    EXPECT_EQ(GetBattleManager(), system.GetBattle()->manager.get());
    // The session drops: the refresh follows, the start flag stays.
    link->connected = false;
    system.GetBattle()->RefreshPeerFlag();
    EXPECT_EQ(system.GetBattle()->peerBattle, 0);
    EXPECT_EQ(system.GetBattle()->peerBattleAtStart, 1);
    link->connected = true;
    system.EndBattle();
    EXPECT_EQ(GetBattleContext(), nullptr);
    EXPECT_EQ(GetBattleManager(), nullptr);

    network.Reset(); // the session is over: idle
    system.BeginBattle();
    EXPECT_EQ(system.GetBattle()->peerBattle, 0);
    // Without a network manager the refresh keeps the value written at start.
    system.GetBattle()->peerBattle = 1;
    Network::NetworkManager::SetInstance(nullptr);
    system.GetBattle()->RefreshPeerFlag();
    EXPECT_EQ(system.GetBattle()->peerBattle, 1);
    system.EndBattle();
}

TEST(GameSystemTest, TwoBattlesContinueOneSharedSequence) {
    BattleRandomState::Reset();
    EXPECT_EQ(BattleRandomState::Get(), 0x87654321u);
    GameSystem system(0);
    system.BeginBattle(); // the seed is loaded last, after the context exists
    EXPECT_EQ(BattleRandomState::Get(), 0u);
    EXPECT_EQ(NextBattleRandom(), 0xF35F3C6Eu);
    system.EndBattle(); // saved first
    EXPECT_EQ(static_cast<uint32_t>(system.battleSeed), 0xF35F3C6Eu);
    BattleRandomState::Reset(); // whatever ran between battles
    system.BeginBattle();
    EXPECT_EQ(NextBattleRandom(), 0xD8F57116u);
    system.EndBattle();
    BattleRandomState::Reset();
}

TEST(GameSystemTest, StageVariantReadsTheSelectedBattleValue) {
    GameSystem system(1);
    system.BeginBattle();
    BattleContext* context = system.GetBattle();
    BattleTeam* opponents = context->manager->GetTeam(1).get();
    struct StageCase {
        int32_t kind;
        int32_t value;
        int32_t variant;
    } cases[] = {{12, 29, 0}, {13, 34, 1}, {12, 34, -1}, {13, 29, -1}, {5, 29, -1}};
    for (const StageCase& c : cases) {
        context->stageVariant = -1;
        opponents->AddUnit(4, 10)->chara.specialKind = c.kind;
        system.missionSubSelection = c.value;
        context->SelectStageVariant();
        EXPECT_EQ(context->stageVariant, c.variant) << c.kind << "/" << c.value;
    }
    // A later slot overwrites an earlier one; team 0 does not count.
    context->stageVariant = -1;
    system.missionSubSelection = 34;
    opponents->AddUnit(2, 10)->chara.specialKind = 13;
    opponents->AddUnit(7, 11)->chara.specialKind = 12;
    context->manager->GetTeam(0)->AddUnit(0, 12)->chara.specialKind = 13;
    context->SelectStageVariant();
    EXPECT_EQ(context->stageVariant, 1);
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

using Menu::BattleStadium::BattleStadiumManager;
using Menu::Vexil::VexilManager;

TEST(GameSystemServicesTest, ConstructionMakesTheServicesAndDestructionRemovesThem) {
    {
        GameSystem system(1);
        EXPECT_NE(system.rewardModel, nullptr);
        ASSERT_NE(system.smallTable, nullptr);
        EXPECT_FALSE(system.smallTable->IsDrawn());
        EXPECT_EQ(system.avatarStatus.get(), AvatarStatus::GetInstance());
        EXPECT_EQ(VexilManager::GetInstance(), system.tournament.get());
        EXPECT_EQ(system.tournament->tournament.mode, 1);
        EXPECT_EQ(system.tournament->locationId, 48);
        EXPECT_EQ(BattleStadiumManager::Instance(), system.stadium.get());
        EXPECT_EQ(StampMasterTable::GetInstance(), system.stampTable.get());
        EXPECT_EQ(LevelUpReward::GetInstance(), system.levelUp.get());
        EXPECT_EQ(system.levelUp->mode, 1);
        EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadIdle);
        EXPECT_EQ(system.levelUp->GetLoadState(), kTableLoadIdle);
        // Created at Start only.
        EXPECT_EQ(system.characterValues, nullptr);
        EXPECT_EQ(system.textLabels, nullptr);
        EXPECT_EQ(system.itemBox, nullptr);
        system.avatarStatus->race = 3;
        system.avatarStatus->built = true;
    }
    EXPECT_EQ(VexilManager::GetInstance(), nullptr);
    EXPECT_EQ(BattleStadiumManager::Instance(), nullptr);
    EXPECT_EQ(StampMasterTable::GetInstance(), nullptr);
    EXPECT_EQ(LevelUpReward::GetInstance(), nullptr);
    EXPECT_EQ(AvatarStatus::GetInstance(), nullptr);
}

TEST(GameSystemServicesTest, StartAndStopAreSymmetric) {
    GameSystem system(5);
    for (int round = 0; round < 2; ++round) {
        system.Start({});
        ASSERT_NE(system.characterValues, nullptr) << round;
        ASSERT_NE(system.textLabels, nullptr) << round;
        EXPECT_TRUE(system.textLabels->IsEmpty()) << round;
        EXPECT_TRUE(system.smallTable->IsDrawn()) << round;
        // Five different numbers below 100.
        std::vector<uint8_t> numbers(system.smallTable->numbers.begin(), system.smallTable->numbers.end());
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << round;
        EXPECT_LT(numbers.back(), 100) << round;
        EXPECT_NE(system.stampTable->GetStampLoadState(), kTableLoadIdle) << round;
        EXPECT_NE(system.levelUp->GetLoadState(), kTableLoadIdle) << round;
        // Without archives both table loads fail: the start still finishes.
        system.FinishStart();
        EXPECT_EQ(system.startState, 2) << round;
        EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadFailed) << round;
        EXPECT_EQ(system.levelUp->GetLoadState(), kTableLoadFailed) << round;
        EXPECT_EQ(system.stampTable->StampCount(), 0) << round;
        system.Stop();
        EXPECT_EQ(system.characterValues, nullptr) << round;
        EXPECT_EQ(system.textLabels, nullptr) << round;
        EXPECT_EQ(system.itemBox, nullptr) << round;
        system.startState = 0;
    }
    // The services made at construction outlive Stop.
    EXPECT_EQ(StampMasterTable::GetInstance(), system.stampTable.get());
    EXPECT_NE(system.stadium, nullptr);
}

TEST(GameSystemServicesTest, BonusNumbersComeFromTheGameGenerator) {
    GameSystem system(3);
    system.randomGame.SetSeed(77);
    RandomGenerator expected;
    expected.SetSeed(77);
    Menu::BonusDraw reference;
    reference.DrawNumbers([&] { return expected.NextUInt(); });
    system.Start({});
    EXPECT_EQ(system.smallTable->numbers, reference.numbers);
    system.Stop();
}

TEST(GameSystemServicesTest, ResetSessionRestoresTheSessionValues) {
    ChatStampService stamps;
    GameSystem system(1);
    system.Start({});
    system.selectedMission = 3;
    system.missionSubSelection = 2;
    system.heroLotteryId = 9;
    system.goodbyeMark = 1;
    system.perPlayCount = 2;
    system.licenceValueA = 4;
    system.licenceValueB = 5;
    system.modeSelectNetDone = 1;
    system.storyAdvanceBlocked = 1;
    system.sessionCounters->counters = {1, 2, 3, 4, 5};
    system.itemBox->items.push_back(1);
    system.characterValues->AddBonus(26);
    system.characterValues->extra[2] = 7;
    auto player = system.stadium->GetPlayer(1);
    player->points = 50;
    player->bodyType = 2;
    system.stadium->savedPoints = 10;
    system.stadium->savedRating = 11;
    system.stadium->savedEventId = 3;
    system.stadium->eventChanged = true;
    system.stadium->computerOpponent = true;
    system.stadium->phase = 1; // schedule values are not session values
    system.levelUp->grantedFlag = 1;
    system.levelUp->oldLevel = 4;
    system.levelUp->newLevel = 5;
    system.levelUp->Checker().AddGrantedCopy(RewardCondition{});
    stamps.Allow(12);

    system.ResetSession();
    EXPECT_EQ(system.selectedMission, -1);
    EXPECT_EQ(system.missionSubSelection, 0);
    EXPECT_EQ(system.heroLotteryId, -1);
    EXPECT_EQ(system.goodbyeMark, 0);
    EXPECT_EQ(system.perPlayCount, 0);
    EXPECT_EQ(system.licenceValueA, 0);
    EXPECT_EQ(system.licenceValueB, 0);
    EXPECT_EQ(system.modeSelectNetDone, 0);
    EXPECT_EQ(system.storyAdvanceBlocked, 0);
    EXPECT_EQ(system.sessionCounters->counters, (std::array<int32_t, 5>{}));
    EXPECT_TRUE(system.itemBox->items.empty());
    EXPECT_EQ(system.characterValues->GetBonusCount(), 0);
    EXPECT_EQ(system.characterValues->extra[2], 0);
    EXPECT_EQ(player->points, 0); // the same entry, reset in place
    EXPECT_EQ(player->bodyType, 1);
    EXPECT_EQ(system.stadium->savedPoints, 0);
    EXPECT_EQ(system.stadium->savedRating, 0);
    EXPECT_EQ(system.stadium->savedEventId, 0);
    EXPECT_FALSE(system.stadium->eventChanged);
    EXPECT_FALSE(system.stadium->computerOpponent);
    EXPECT_EQ(system.stadium->phase, 1);
    EXPECT_EQ(system.levelUp->grantedFlag, 0);
    EXPECT_EQ(system.levelUp->oldLevel, 0);
    EXPECT_EQ(system.levelUp->newLevel, 0);
    EXPECT_EQ(system.levelUp->mode, 1);
    EXPECT_EQ(system.levelUp->Checker().GrantedCount(), 0);
    EXPECT_FALSE(stamps.IsAllowed(12));
    system.Stop();
}

TEST(GameSystemServicesTest, ResetSessionBeforeStartLeavesTheStartServicesAbsent) {
    GameSystem system(1);
    system.heroLotteryId = 4;
    system.ResetSession();
    EXPECT_EQ(system.heroLotteryId, -1);
    EXPECT_EQ(system.characterValues, nullptr);
}

// The table loads of Start, read from the mox7 archive and finished by FinishStart.
class GameSystemTableLoadTest : public TestSupport::ArchiveTest {
protected:
    // Runs FinishStart (and the file server) until the start state is 2; the number of updates, or -1.
    int32_t FinishLoads(GameSystem& system) {
        for (int32_t update = 1; update <= 20; ++update) {
            system.FinishStart();
            if (system.startState == 2) {
                return update;
            }
            Platform::Archive::ExecuteServer();
        }
        return -1;
    }
};

TEST_F(GameSystemTableLoadTest, LoadsFinishAndAFailedTableFinishesAsFailed) {
    using TestSupport::Bytes;
    WriteArchive(8, {
                        {"common/data/StampMasterTable.xml",
                         Bytes(R"(<StampMasterTable><Row id="5" category="1" number="3" unlock_type="0"/>)"
                               R"(<Row id="9" category="6" number="40" unlock_type="1"/></StampMasterTable>)"),
                         false, ""},
                        {"common/data/StampRewardTable.xml",
                         Bytes(R"(<StampRewardTable><Row id="1" kind="0" value="9" mode="-1" category="2")"
                               R"( threshold="10" type="0"/></StampRewardTable>)"),
                         false, ""},
                        // A bad number column: the rule table finishes as failed and stays empty.
                        {"common/data/LevelUpRewardTable.xml",
                         Bytes(R"(<LevelUpRewardTable><Row id="1" kind="x"/></LevelUpRewardTable>)"), false, ""},
                    });
    ASSERT_EQ(StartManager(), 1);
    Platform::Archive::Harness::SetManualServer(true);
    GameSystem system(1);
    system.Start({});
    EXPECT_EQ(system.startState, 1);
    EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadPending);
    system.FinishStart();
    EXPECT_EQ(system.startState, 1); // the server has not run yet: still waiting
    EXPECT_GT(FinishLoads(system), 0);
    EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadDone);
    EXPECT_EQ(system.stampTable->GetRewardLoadState(), kTableLoadDone);
    EXPECT_EQ(system.levelUp->GetLoadState(), kTableLoadFailed);
    ASSERT_EQ(system.stampTable->StampCount(), 2);
    const StampRecord* stamp = system.stampTable->FindStamp(9);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->categoryMask, 6);
    EXPECT_EQ(stamp->number, 40);
    EXPECT_EQ(stamp->unlockType, 1);
    EXPECT_EQ(system.stampTable->FindStamp(7), nullptr);
    ASSERT_EQ(system.stampTable->RewardCount(), 1);
    EXPECT_EQ(system.stampTable->GetReward(0)->threshold, 10);
    EXPECT_EQ(system.stampTable->GetReward(0)->category, 2);
    EXPECT_EQ(system.stampTable->GetReward(1), nullptr);
    EXPECT_EQ(system.levelUp->RuleCount(), 0);
    system.Stop();
}

TEST_F(GameSystemTableLoadTest, MissingFilesFinishAsFailed) {
    WriteArchive(8, {{"probe.txt", TestSupport::Bytes("x"), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    Platform::Archive::Harness::SetManualServer(true);
    GameSystem system(1);
    system.Start({});
    EXPECT_GT(FinishLoads(system), 0);
    EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadFailed);
    EXPECT_EQ(system.stampTable->GetRewardLoadState(), kTableLoadFailed);
    EXPECT_EQ(system.levelUp->GetLoadState(), kTableLoadFailed);
    EXPECT_EQ(system.stampTable->StampCount(), 0);
    system.Stop();
}

TEST_F(GameSystemTableLoadTest, TheSampleTablesLoad) {
    using TestSupport::Bytes;
    WriteArchive(
        8, {
               {"common/data/StampMasterTable.xml", Bytes(::Velk::Tools::SampleStampMasterTableXml()), false, ""},
               {"common/data/StampRewardTable.xml", Bytes(::Velk::Tools::SampleStampRewardTableXml()), false, ""},
               {"common/data/LevelUpRewardTable.xml", Bytes(::Velk::Tools::SampleLevelUpRewardTableXml()), false, ""},
           });
    ASSERT_EQ(StartManager(), 1);
    Platform::Archive::Harness::SetManualServer(true);
    GameSystem system(1);
    system.Start({});
    EXPECT_GT(FinishLoads(system), 0);
    EXPECT_EQ(system.stampTable->GetStampLoadState(), kTableLoadDone);
    EXPECT_EQ(system.stampTable->GetRewardLoadState(), kTableLoadDone);
    EXPECT_EQ(system.levelUp->GetLoadState(), kTableLoadDone);
    EXPECT_EQ(system.stampTable->StampCount(), 4);
    EXPECT_EQ(system.stampTable->RewardCount(), 2);
    EXPECT_EQ(system.levelUp->RuleCount(), 2);
    system.Stop();
}

class GameSystemHardwareTest : public Testing::HardwareFixture {};

TEST_F(GameSystemHardwareTest, HardwareValueIsTheThirdDevicesStatus) {
    EXPECT_EQ(GameSystem::ReadHardwareValue(hardware), 0); // no devices yet
    hardware.Initialize();
    ASSERT_NE(hardware.GetDevice(GameSystem::kHardwareValueDevice), nullptr);
    EXPECT_EQ(hardware.GetDevice(GameSystem::kHardwareValueDevice), hardware.GetCreditUnit());
    EXPECT_EQ(GameSystem::ReadHardwareValue(hardware), kCabinetDeviceStatus);
    GameSystem system(1);
    GameSystemStartLinks links;
    links.hardwareValue = GameSystem::ReadHardwareValue(hardware);
    system.Start(links);
    EXPECT_EQ(system.hardwareValue, 2);
    system.Stop();
    hardware.Terminate();
    EXPECT_EQ(GameSystem::ReadHardwareValue(hardware), 0);
}

// A card database with three missions (table 8) and cards whose unit mark (byte 148) is set or not.
class GameSystemMissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Velk::Tools::CardDatabaseWriter writer;
        const struct {
            int32_t id;
            int32_t kind;
            int32_t subSelection;
        } missions[] = {{12, 21, 4}, {49, 3, 7}, {60, 21, 0}};
        for (const auto& mission : missions) {
            ::Velk::Tools::CardDataRecord record;
            record.SetInt32(0x00, mission.id);
            record.SetInt32(0x0c, mission.kind);
            record.SetInt32(0x4c, mission.subSelection);
            record.SetInt32(0x58, 0);
            writer.Add(8, record);
        }
        for (int32_t id = 1; id <= 2; ++id) {
            ::Velk::Tools::CardDataCard card;
            card.id = id;
            card.code = "C" + std::to_string(id);
            ::Velk::Tools::CardDataRecord record = card.ToRecord();
            record.SetInt32(0x94, id == 2 ? 1 : 0); // card index 1 is marked
            writer.Add(0, record);
        }
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
    }
    void TearDown() override { CardDatabase::Shutdown(); }
};

TEST_F(GameSystemMissionTest, SelectingARowTakesItsSubSelectionAndKind) {
    GameSystem system(1);
    const struct {
        int32_t id;
        int32_t subSelection;
        int32_t kind;
    } cases[] = {{12, 4, 21}, {49, 7, 3}, {60, 0, 21}, {13, 0, -1}, {-1, 0, -1}, {-5, 0, -1}};
    for (const auto& test : cases) {
        system.missionSubSelection = 99;
        system.SelectDataRecord(test.id);
        EXPECT_EQ(system.selectedMission, test.id) << test.id;
        EXPECT_EQ(system.missionSubSelection, test.subSelection) << test.id;
        EXPECT_EQ(system.GetSelectedRecordKind(), test.kind) << test.id;
    }
}

TEST_F(GameSystemMissionTest, DefaultSelectionIsRow49) {
    GameSystem system(1);
    system.sessionCounters->counters[4] = 8;
    system.SelectDefaultDataRecord();
    EXPECT_EQ(system.selectedMission, 49);
    EXPECT_EQ(system.missionSubSelection, 7);
    EXPECT_EQ(system.sessionCounters->counters[4], 0);
    EXPECT_TRUE(system.stampTable->IsFirstEntryMarked());
}

TEST_F(GameSystemMissionTest, MarkedUnitsCountOnlyForKind21WithABattle) {
    GameSystem system(1);
    system.SelectDataRecord(12);
    EXPECT_FALSE(system.CheckSelectedRecordUnits()); // no battle
    system.BeginBattle();
    BattleTeam* team = system.GetBattle()->manager->GetTeam(0).get();
    ASSERT_NE(team, nullptr);
    const struct {
        int32_t mission;
        int32_t slot;
        int32_t cardIndex;
        bool marked;
    } cases[] = {{12, 8, 1, true},  {12, 0, 0, false}, {12, 3, 77, false},
                 {49, 8, 1, false}, {60, 0, 1, true},  {-1, 0, 1, false}};
    for (const auto& test : cases) {
        team->units = {};
        team->AddUnit(test.slot, test.cardIndex);
        system.SelectDataRecord(test.mission);
        EXPECT_EQ(system.CheckSelectedRecordUnits(), test.marked) << test.mission << "/" << test.cardIndex;
    }
    // Team 1's units do not count.
    team->units = {};
    system.GetBattle()->manager->GetTeam(1)->AddUnit(0, 1);
    system.SelectDataRecord(12);
    EXPECT_FALSE(system.CheckSelectedRecordUnits());
    system.EndBattle();
}

TEST(GameSystemServicesTest, LicenceValuesFallBackToZeroWithoutARecord) {
    GameSystem system(1);
    system.licenceValueA = 3;
    system.licenceValueB = 4;
    system.LoadLicenceValues();
    EXPECT_EQ(system.licenceValueA, 0);
    EXPECT_EQ(system.licenceValueB, 0);
}

TEST(GameSystemServicesTest, TournamentEntryIsFilledOnlyAfterANormalPlayBattleOfAPlayer) {
    std::optional<PlayerSession> session(std::in_place);
    GameSystem system(1);
    system.Start({});
    system.avatarStatus->race = 2;
    system.avatarStatus->kind = 5;
    system.avatarStatus->statTotal = 300;
    system.itemBox->items = {1, 2, 3};
    system.itemBox->accessories = {4};
    system.itemBox->counterA = 6;
    system.playMode = 1;
    system.playSubMode = 1;
    system.BeginBattle();
    system.FillTournamentEntry(); // the battle is not over
    EXPECT_FALSE(system.tournament->entry.filled);
    system.GetBattle()->SetFlag(kBattleFlagOver);
    system.playSubMode = 2;
    system.FillTournamentEntry(); // not normal play
    EXPECT_FALSE(system.tournament->entry.filled);
    system.playSubMode = 1;
    session.reset();
    system.FillTournamentEntry(); // no player session
    EXPECT_FALSE(system.tournament->entry.filled);
    session.emplace();
    system.FillTournamentEntry();
    const Menu::Vexil::VexilEntryRecord& entry = system.tournament->entry;
    EXPECT_TRUE(entry.filled);
    EXPECT_EQ(entry.avatarRace, 2);
    EXPECT_EQ(entry.avatarKind, 5);
    EXPECT_EQ(entry.avatarStatTotal, 300);
    EXPECT_EQ(entry.itemCount, 3);
    EXPECT_EQ(entry.accessoryCount, 1);
    EXPECT_EQ(entry.itemCounters[0], 6);
    system.EndBattle();
    system.Stop();
}

TEST(GameSystemTest, TheSessionFlagRaisesOrResetsTheEventLevelOnlyInEventTypeThree) {
    Profile profile;
    Profile* holder = &profile;
    DeclareHardwareSettings(profile);
    SetHardwareSettingsProfile(&holder);
    SaveArcadeData arcade;
    PlayerSession session;
    GameSystem system(7);
    uint8_t* license = PlayerRecord::GetLicenseRecord();
    ASSERT_NE(license, nullptr);
    const auto level = [&](size_t field) { return PlayerRecord::ReadLicenseField(license, field); };
    PlayerRecord::WriteCommonField8(license, 20, 45);
    PlayerRecord::WriteCommonField8(license, 4, 46);

    system.SetSessionFlag(true); // no event: the flag alone
    EXPECT_EQ(system.storyAdvanceBlocked, 1);
    EXPECT_EQ(level(46), 4);

    profile.Get("$HW/EVENT_MODE_OPEN")->SetInteger(1);
    profile.Get("$HW/EVENT_TYPE")->SetInteger(1);
    system.SetSessionFlag(true);
    EXPECT_EQ(level(46), 4);

    profile.Get("$HW/EVENT_TYPE")->SetInteger(3);
    system.SetSessionFlag(true);
    EXPECT_EQ(level(46), 5);
    EXPECT_EQ(level(47), system.levelUp->mode);
    EXPECT_EQ(system.levelUp->oldLevel, 4);
    system.SetSessionFlag(true);
    EXPECT_EQ(level(46), 6);
    EXPECT_EQ(level(45), 20);

    PlayerRecord::WriteCommonField8(license, 0, 47);
    system.SetSessionFlag(false);
    EXPECT_EQ(system.storyAdvanceBlocked, 0);
    EXPECT_EQ(level(46), 0);
    EXPECT_EQ(level(47), system.levelUp->mode);
    EXPECT_EQ(level(45), 20);
    SetHardwareSettingsProfile(nullptr);
}

} // namespace
} // namespace Vantor::Velk
