#include "game/resource/layout/FrameTime.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vantor::Velk {
namespace {

TEST(FrameTimeTest, DefaultIsZeroAndComparesWithIntegers) {
    EXPECT_EQ(0.0f, FrameTime().frames);
    EXPECT_TRUE(FrameTime() == 0);

    const FrameTime fiveAndHalf(5.5f);
    EXPECT_TRUE(fiveAndHalf >= 5);
    EXPECT_FALSE(fiveAndHalf == 5);
    EXPECT_FALSE(fiveAndHalf >= 6);
    EXPECT_TRUE(FrameTime(5.0f) == 5);
    EXPECT_TRUE(FrameTime(-1.0f) >= -1);
}

TEST(FrameTimeTest, ArithmeticInEveryMixedForm) {
    const FrameTime a(7.5f);
    const FrameTime b(2.0f);
    EXPECT_EQ(9.5f, (a + b).frames);
    EXPECT_EQ(10.5f, (a + 3).frames);
    EXPECT_EQ(8.0f, (0.5f + a).frames);
    EXPECT_EQ(5.5f, (a - b).frames);
    EXPECT_EQ(7.25f, (a - 0.25f).frames);
    EXPECT_EQ(2.5f, (3 - FrameTime(0.5f)).frames);
    EXPECT_EQ(-4.0f, (3.5f - a).frames);
    EXPECT_EQ(15.0f, (a * b).frames);
    EXPECT_EQ(3.75f, (a / b).frames);
    EXPECT_EQ(-1.0f, FrameTime().Previous().frames);
    EXPECT_EQ(6.5f, a.Previous().frames);
    // Operands are left unchanged.
    EXPECT_EQ(7.5f, a.frames);
    EXPECT_EQ(2.0f, b.frames);
}

TEST(FrameTimeTest, DivisionByZeroGivesTheFloatResult) {
    EXPECT_TRUE(std::isinf((FrameTime(3.0f) / FrameTime()).frames));
    EXPECT_TRUE(std::isnan((FrameTime() / FrameTime()).frames));
}

TEST(FrameTimeTest, GameLoopRateIsThirtyOnlyForTheThirtyFpsSetting) {
    Profile profile;
    DeclareEngineSettings(profile);
    EXPECT_EQ(60.0f, GetGameLoopRate(profile)); // default "60FPS"

    struct Case {
        const char* text;
        float rate;
    };
    const Case cases[] = {{"60FPS", 60.0f}, {"30FPS", 30.0f}, {"HighestPossible", 60.0f}};
    for (const Case& c : cases) {
        profile.Get("System/GameLoop/UpdateRate")->SetText(c.text);
        EXPECT_EQ(c.rate, GetGameLoopRate(profile)) << c.text;
    }

    // A profile without the key reads it as an empty string: 60.0, and the key now exists.
    Profile bare;
    EXPECT_EQ(60.0f, GetGameLoopRate(bare));
    EXPECT_TRUE(bare.Contains("System/GameLoop/UpdateRate"));
    bare.Get("System/GameLoop/UpdateRate")->SetString("1");
    EXPECT_EQ(30.0f, GetGameLoopRate(bare));
}

TEST(FrameTimeTest, GameLoopRateBeforeTheApplicationHasAProfileIsSixty) {
    EXPECT_EQ(60.0f, GetGameLoopRate());
}

} // namespace
} // namespace Vantor::Velk
