#include "game/data/PartySlots.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(PartySlots, DefaultsAndTheirPairs) {
    PartySlots roster;
    EXPECT_EQ(PartySlots::GetInstance(), &roster);
    EXPECT_EQ(roster.GetSlot(0)->GetName(), "none");
    EXPECT_EQ(roster.GetSlot(5)->side, -1);
    EXPECT_EQ(roster.GetSlot(5)->value, 0xFFFFFFFFu);
    EXPECT_EQ(roster.GetSlot(6), nullptr);
    EXPECT_EQ(roster.GetPair(2)->first->slot, roster.GetSlot(2));
    EXPECT_EQ(roster.GetPair(2)->second->slot, roster.GetSlot(5));
    EXPECT_EQ(roster.GetOwnPair(), roster.GetPair(0));
    EXPECT_EQ(roster.GetHolder(3)->slot, roster.GetSlot(3));
    roster.GetSlot(1)->SetName("Rin");
    EXPECT_EQ(roster.GetPair(1)->first->slot->GetName(), "Rin");
}

TEST(PartySlots, RelativePositions) {
    PartySlots roster;
    const struct {
        int32_t base;
        int32_t index;
        int32_t position;
    } cases[] = {
        {0, 0, -1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}, {1, 1, -1}, {1, 2, 1},
        {2, 0, 0},  {2, 1, 1}, {2, 2, -1}, {5, 0, -1},
    };
    for (const auto& c : cases) {
        roster.baseIndex = c.base;
        EXPECT_EQ(roster.RelativePosition(0, c.index), c.position) << c.base << "/" << c.index;
    }
    int keyD = 0;
    roster.baseIndex = 1;
    roster.keyD = &keyD;
    EXPECT_EQ(roster.RelativePosition(1, 2), 1) << "key D absent from map B: the base index";
    roster.keyMapB[&keyD] = 2;
    EXPECT_EQ(roster.RelativePosition(1, 2), -1);
    EXPECT_EQ(roster.RelativePosition(1, 0), 0);
}

TEST(PartySlots, PowerBalance) {
    PartySlots roster;
    EXPECT_EQ(roster.PowerBalance(true), 50);
    EXPECT_EQ(roster.PowerBalance(false), -50);
    int keys[6];
    const uint32_t powers[6] = {30, 30, 30, 60, 60, 60};
    for (int i = 0; i < 6; ++i) {
        roster.GetSlot(i)->key = &keys[i];
        roster.GetSlot(i)->power = powers[i];
    }
    roster.keySetA = {&keys[0], &keys[1]};
    roster.keyC = &keys[2];
    roster.keyMapB = {{&keys[3], 1}, {&keys[4], 1}, {&keys[5], 1}};
    EXPECT_EQ(roster.PowerBalance(true), 200);
    EXPECT_EQ(roster.PowerBalance(false), 100);
}

} // namespace
} // namespace Vantor::Velk
