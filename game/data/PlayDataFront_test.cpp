#include "game/data/PlayDataFront.h"

#include "game/menu/login/AvatarSlots.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(PlayDataFrontTest, MinutesAndTextAroundTheHourLimit) {
    struct Case {
        uint64_t counter;
        uint32_t minutes;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0:00"},
        {3599, 0, "0:00"},
        {3600, 1, "0:01"},
        {216000 + 59 * 3600, 59, "1:59"},
        {215999999, 59, "999:59"},
        {216000000, 60, "999:60"}, // the minutes go on beyond 999 hours
        {PlayDataFront::kPlayTimeLimit, 99, "999:99"},
    };
    PlayDataFront front;
    for (const Case& c : cases) {
        EXPECT_EQ(PlayTimeMinutes(c.counter), c.minutes) << c.counter;
        front.SetPlayTime(0, c.counter);
        std::string text;
        front.FormatPlayTime(&text);
        EXPECT_EQ(text, c.text) << c.counter;
    }
}

TEST(PlayDataFrontTest, CountsTheCurrentSlotAndStopsAtTheLimit) {
    PlayDataFront front;
    EXPECT_EQ(PlayDataFront::GetInstance(), &front);
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0); // no avatar data
    front.CountFrame();
    EXPECT_EQ(front.GetPlayTime(0), 1u);

    AvatarSlots slots;
    slots.slotCount = 3;
    slots.currentSlot = 2;
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 2);
    front.SetPlayTime(2, PlayDataFront::kPlayTimeLimit - 1);
    front.CountFrame();
    front.CountFrame();
    EXPECT_EQ(front.GetPlayTime(2), PlayDataFront::kPlayTimeLimit);
    EXPECT_EQ(front.GetPlayTime(0), 1u);

    slots.currentSlot = 3; // not below the slot count: slot 0
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0);
    slots.slotCount = 9;
    slots.currentSlot = 7; // below the count but no such counter: slot 0
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0);
    EXPECT_EQ(front.GetPlayTime(4), 0u);
    front.SetPlayTime(-1, 5);
    EXPECT_EQ(front.GetPlayTime(-1), 0u);
}

TEST(PlayDataFrontActiveItems, ExpiringRemovesItemsThatReachOrWereAtZero) {
    PlayDataFront play;
    play.activeBattleItems[10] = {1, 1, 1, 0.0f, ""};
    play.activeBattleItems[11] = {2, 1, 0, 0.0f, ""};
    play.activeBattleItems[12] = {3, 1, 2, 0.0f, ""};
    play.ExpireActiveBattleItems();
    ASSERT_EQ(play.activeBattleItems.size(), 1u);
    EXPECT_EQ(play.activeBattleItems.at(12).remainingBattles, 1);
    play.ExpireActiveBattleItems();
    EXPECT_TRUE(play.activeBattleItems.empty());
}

} // namespace
} // namespace Vantor::Velk
