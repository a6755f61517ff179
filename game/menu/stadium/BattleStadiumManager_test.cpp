#include "game/menu/stadium/BattleStadiumManager.h"
#include "game/menu/stadium/VexilManager.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

using BattleStadium::BattleStadiumManager;

TEST(BattleStadiumManagerTest, SidesAndTheirDefaults) {
    {
        BattleStadiumManager manager;
        EXPECT_EQ(BattleStadiumManager::Instance(), &manager);
        for (int32_t side : {0, 1}) {
            auto player = manager.GetPlayer(side);
            ASSERT_NE(player, nullptr) << side;
            EXPECT_EQ(player->bodyType, 1) << side;
            EXPECT_EQ(player->shopId, 0) << side;
            EXPECT_GE(player->shopName.capacity(), 96u) << side;
        }
        EXPECT_NE(manager.GetPlayer(0), manager.GetPlayer(1));
        EXPECT_EQ(manager.GetPlayer(2), nullptr);
        EXPECT_EQ(manager.GetPlayer(-1), nullptr);
    }
    EXPECT_EQ(BattleStadiumManager::Instance(), nullptr);
}

TEST(BattleStadiumManagerTest, ResetSessionKeepsTheSchedule) {
    BattleStadiumManager manager;
    auto player = manager.GetPlayer(0);
    player->race = 7;
    player->shopName = "shop";
    player->rating = 9;
    manager.savedEventId = 4;
    manager.savedPoints = 5;
    manager.eventChanged = true;
    manager.computerOpponent = true;
    manager.eventId = 12;
    manager.switchTime = 100;
    manager.ResetSession();
    EXPECT_EQ(player->race, 0);
    EXPECT_TRUE(player->shopName.empty());
    EXPECT_EQ(player->rating, 0);
    EXPECT_EQ(manager.savedEventId, 0);
    EXPECT_EQ(manager.savedPoints, 0);
    EXPECT_FALSE(manager.eventChanged);
    EXPECT_FALSE(manager.computerOpponent);
    EXPECT_EQ(manager.eventId, 12);
    EXPECT_EQ(manager.switchTime, 100);
}

TEST(VexilManagerTest, CreatedWithTheShopTournamentMode) {
    {
        Vexil::VexilManager manager;
        EXPECT_EQ(Vexil::VexilManager::GetInstance(), &manager);
        EXPECT_EQ(manager.tournament.mode, 1);
        EXPECT_EQ(manager.locationId, 48);
        EXPECT_FALSE(manager.entry.filled);
    }
    EXPECT_EQ(Vexil::VexilManager::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk::Menu
