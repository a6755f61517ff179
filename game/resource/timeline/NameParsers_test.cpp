#include "game/resource/timeline/NameParsers.h"

#include "engine/core/Matrix44.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(NameParsersTest, SideSlotAndSubSlot) {
    struct Case {
        const char* name;
        int32_t side, slot, subSlot;
    };
    const Case cases[] = {
        {"Atk1_2", 0, 0, 2},    {"xDef3-1", 1, 2, 1},    {"AtkDef2", 0, -1, 0}, {"Atk", 0, -1, 0},
        {"Atk0", 0, -1, 0},     {"Atk9_9", 0, 8, 9},     {"Chara", -1, -1, -1}, {"", -1, -1, -1},
        {"atk1_2", -1, -1, -1}, {"Def1Atk2_3", 0, 1, 3}, {"Def2_x", 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.side, GetSideOfName(c.name)) << c.name;
        EXPECT_EQ(c.slot, GetSlotOfName(c.name)) << c.name;
        EXPECT_EQ(c.subSlot, GetSubSlotOfName(c.name)) << c.name;
    }
}

TEST(NameParsersTest, RotationAboutXAxisIgnoresTheFourthComponent) {
    const float s = 0.6f;
    const float c = 0.8f;
    Matrix44 rotation;
    MakeRotationAxisSinCos(rotation, {1.0f, 0.0f, 0.0f, 7.0f}, s, c);
    const float expected[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(expected[i], rotation[i]) << i;
    }
    // The axis is not normalised: (2, 0, 0) with angle 0 scales the x term by t * 4 = 0.
    Matrix44 unnormalised;
    MakeRotationAxisSinCos(unnormalised, {2.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(4.0f, unnormalised[0]);
    EXPECT_FLOAT_EQ(2.0f, unnormalised[6]);
}

} // namespace
} // namespace Vantor::Velk
