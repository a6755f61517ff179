#include "game/data/PlayerPossessions.h"

#include "game/data/CardDatabase.h"
#include "game/data/CreationData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SavePlayData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(AddOnRewardBits, BitNLivesInByteNDiv8) {
    AddOnRewardBits bits;
    for (int32_t n : {0, 9, 1999}) {
        EXPECT_FALSE(bits.Test(n));
        bits.Set(n);
        EXPECT_TRUE(bits.Test(n));
    }
    EXPECT_EQ(bits.Bytes()[0], 0x01);
    EXPECT_EQ(bits.Bytes()[1], 0x02);
    EXPECT_EQ(bits.Bytes()[249], 0x80);
    bits.Set(-1);
    bits.Set(2000);
    EXPECT_FALSE(bits.Test(-1));
    EXPECT_FALSE(bits.Test(2000));
    EXPECT_EQ(bits.Bytes().size(), 250u);
}

class PlayerPossessionsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPossessions::SetInstance(&m_possessions); }
    void TearDown() override { PlayerPossessions::SetInstance(nullptr); }
    PlayerPossessions m_possessions;
};

TEST_F(PlayerPossessionsTest, OwnedParts) {
    CreationData creation;
    creation.SetPartCount(15002, 1, 1);
    creation.SetPartCount(10001, 1, 1);
    creation.SetPartCount(15002, 1, 0);
    ASSERT_EQ(creation.ownedParts.size(), 2u);
    EXPECT_EQ(creation.ownedParts[0].id, 15002);
    EXPECT_EQ(creation.ownedParts[0].isNew, 0);
    EXPECT_EQ(creation.FindPart(10001)->count, 1);
    EXPECT_EQ(creation.FindPart(1), nullptr);
}

TEST_F(PlayerPossessionsTest, TheSaveBlockTakesACopy) {
    EXPECT_EQ(SavePlayData::GetInstance(), nullptr) << "no play-data block without a save manager";
    SavePlayData block;
    m_possessions.money = 1234;
    m_possessions.addOnRewardBits.Set(2);
    block.StoreFromPlayData();
    m_possessions.money = 99;
    EXPECT_EQ(block.Image().Get<uint64_t>(SavePlayData::kMoney), 1234u);
    EXPECT_EQ(block.Image().Get<uint8_t>(SavePlayData::kRewardBits), 0x04);
}

class NamedDatabase : public CardDatabase {
public:
    int32_t FindIndexById(int32_t) const override { return -1; }
    const CardRecord* GetCard(int32_t) const override { return nullptr; }
    std::string GetRarityCode(int32_t) const override { return "C"; }
    std::string GetCharacterName(int32_t) const override { return "ILLEGAL NAME"; }
    int32_t GetNameVariant(int32_t) const override { return 0; }
    const BattleAppRecord* FindAppById(int32_t) const override { return nullptr; }
    std::string GetCharacterDisplayName(const std::string& name, int32_t variant) const override {
        return name + "#" + std::to_string(variant);
    }
};

TEST(CardDatabaseSeam, RegisteredDatabaseAnswersUntilItIsGone) {
    EXPECT_EQ(GetCharacterDisplayName("KEY", 1), "");
    {
        NamedDatabase database;
        CardDatabase::SetInstance(&database);
        EXPECT_EQ(CardDatabase::GetInstance(), &database);
        EXPECT_EQ(GetCharacterDisplayName("KEY", 1), "KEY#1");
    }
    EXPECT_EQ(CardDatabase::GetInstance(), nullptr);
    EXPECT_EQ(GetCharacterDisplayName("KEY", 1), "");
}

class IdleSaveManager : public SaveDataManager {
public:
    void RequestSave(uint32_t mask) override { lastMask = mask; }
    uint32_t lastMask = 0;
};

TEST(SaveDataManagerSeam, RegisteredManagerIsClearedWhenDestroyed) {
    EXPECT_EQ(SaveDataManager::GetInstance(), nullptr);
    {
        IdleSaveManager manager;
        EXPECT_EQ(SaveDataManager::GetInstance(), &manager);
        SaveDataManager::GetInstance()->RequestSave(0x100D);
        EXPECT_EQ(manager.lastMask, 0x100Du);
        EXPECT_EQ(manager.GetState(), SaveDataManager::kStateIdle);
        EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }
    EXPECT_EQ(SaveDataManager::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
