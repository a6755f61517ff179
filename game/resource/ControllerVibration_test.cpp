#include "game/resource/ControllerVibration.h"

#include "game/data/SaveCommonData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records every call the manager makes to the pad side.
class OutputDouble : public VibrationOutput {
public:
    void SetPadSetting(int32_t setting, int32_t value) override { settings.emplace_back(setting, value); }
    void SetPadVibration(float strength) override { sent.push_back(strength); }

    std::vector<std::pair<int32_t, int32_t>> settings;
    std::vector<float> sent;
};

class ControllerVibrationTest : public ::testing::Test {
protected:
    void SetUp() override { m_save.SetVibrationLevel(2); }

    SaveCommonData m_save;
    OutputDouble m_output;
};

TEST_F(ControllerVibrationTest, ConstructionSetsTheScaleAndSwitchesThePadSettings) {
    struct Case {
        uint8_t level;
        float scale;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{1, 0.3f}, Case{2, 0.6f}, Case{3, 0.9f}, Case{4, 0.9f}, Case{255, 0.9f}}) {
        m_save.SetVibrationLevel(c.level);
        OutputDouble output;
        VibrationManager manager(&output);
        EXPECT_FLOAT_EQ(manager.strengthScale, c.scale) << int(c.level);
        EXPECT_EQ(output.settings, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {8, 1}}));
        EXPECT_TRUE(output.sent.empty());
        EXPECT_EQ(VibrationManager::GetInstance(), &manager);
        EXPECT_FLOAT_EQ(manager.GetCurrentOutput(), 0.0f);
    }
    EXPECT_EQ(VibrationManager::GetInstance(), nullptr);
}

TEST_F(ControllerVibrationTest, RequestOfHalfASecondLastsThirtyUpdates) {
    VibrationManager manager(&m_output);
    manager.Start(1.0f, 0.5f);
    ASSERT_EQ(manager.Requests().size(), 1u);
    EXPECT_EQ(manager.Requests().front().framesLeft, 30);
    for (int update = 1; update <= 30; ++update) {
        manager.Update();
        ASSERT_EQ(manager.Requests().size(), 1u) << update;
    }
    EXPECT_EQ(m_output.sent.size(), 1u); // sent once, then unchanged
    manager.Update();
    EXPECT_TRUE(manager.Requests().empty());
    ASSERT_EQ(m_output.sent.size(), 2u);
    EXPECT_FLOAT_EQ(m_output.sent[1], 0.0f); // 0 once after the last request ends
    manager.Update();
    EXPECT_EQ(m_output.sent.size(), 2u);
}

TEST_F(ControllerVibrationTest, DurationsBecomeFramesTruncated) {
    VibrationManager manager(&m_output);
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {0.01f, 0}, {0.02f, 1}, {0.05f, 3}, {1.0f, 60}, {2.51f, 150}};
    for (const auto& [seconds, frames] : cases) {
        manager.Start(0.5f, seconds);
        EXPECT_EQ(manager.Requests().back().framesLeft, frames) << seconds;
    }
}

TEST_F(ControllerVibrationTest, EleventhRequestDropsTheOldest) {
    VibrationManager manager(&m_output);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(manager.Start(0.1f * static_cast<float>(i), 1.0f), i);
    }
    ASSERT_EQ(manager.Requests().size(), 10u);
    EXPECT_EQ(manager.Requests().front().id, 2);
    EXPECT_EQ(manager.Requests().back().id, 11);
}

TEST_F(ControllerVibrationTest, IdsCountUpAndSkipZero) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 1}, {1, 2}, {41, 42}, {INT32_MAX, INT32_MIN}, {-2, -1}, {-1, 1},
    };
    for (const auto& [last, next] : cases) {
        EXPECT_EQ(VibrationManager::NextId(last), next) << last;
    }
    VibrationManager manager(&m_output);
    EXPECT_EQ(manager.Start(0.1f, 1.0f), 1);
    EXPECT_EQ(manager.Keep(0, 0.1f), 2);
    EXPECT_EQ(manager.Keep(50, 0.1f), 50); // a given id does not move the counter
    EXPECT_EQ(manager.Start(0.1f, 1.0f), 3);
    EXPECT_EQ(manager.GetLastId(), 3);
}

TEST_F(ControllerVibrationTest, StrongestRequestWinsAndTiesKeepTheOlder) {
    m_save.SetVibrationLevel(2);
    VibrationManager manager(&m_output);

    // With level 2 a request of strength 1.0 reaches the pad as 0.6.
    manager.Start(1.0f, 1.0f);
    manager.Update();
    ASSERT_EQ(m_output.sent.size(), 1u);
    EXPECT_FLOAT_EQ(m_output.sent[0], 0.6f);

    // A weaker and an equal request change nothing.
    manager.Start(0.4f, 1.0f);
    manager.Keep(77, 1.0f);
    manager.Update();
    EXPECT_EQ(m_output.sent.size(), 1u);

    // Once the first ends, the equal kept one still holds the output; a stronger one replaces it.
    manager.Stop(1);
    manager.Keep(77, 1.0f);
    manager.Update();
    EXPECT_EQ(m_output.sent.size(), 1u);
    manager.Keep(78, 1.0f);
    manager.Keep(77, 0.5f);
    manager.Update();
    EXPECT_EQ(m_output.sent.size(), 1u); // best is still 1.0 (request 78)
    manager.Stop(78);
    manager.Update();
    ASSERT_EQ(m_output.sent.size(), 2u);
    EXPECT_FLOAT_EQ(m_output.sent[1], 0.5f * 0.6f);
}

TEST_F(ControllerVibrationTest, EqualStrengthsTakeTheOlderRequestsFlag) {
    VibrationManager manager(&m_output);
    manager.Start(0.9f, 1.0f);
    manager.SetLevel(3); // replaces everything: unscaled 3 x 0.3
    const float testStrength = manager.Requests().front().strength;
    manager.Start(testStrength, 1.0f); // newer, scaled, equal strength
    manager.Update();
    ASSERT_EQ(m_output.sent.size(), 1u);
    EXPECT_FLOAT_EQ(m_output.sent[0], 0.9f); // unscaled: the older test request decides
    EXPECT_FLOAT_EQ(manager.strengthScale, 0.6f); // the scale is not changed by SetLevel

    // When the test request ends, the scaled one remains; the best strength is the same 0.9, so
    // nothing new is sent.
    for (int i = 0; i < 20; ++i) {
        manager.Update();
    }
    EXPECT_EQ(manager.Requests().size(), 1u);
    EXPECT_EQ(m_output.sent.size(), 1u);
}

TEST_F(ControllerVibrationTest, TestRequestAfterChoosingALevel) {
    VibrationManager manager(&m_output);
    manager.Start(1.0f, 10.0f);
    manager.Start(1.0f, 10.0f);
    manager.SetLevel(3);
    ASSERT_EQ(manager.Requests().size(), 1u);
    const VibrationRequest& test = manager.Requests().front();
    EXPECT_FLOAT_EQ(test.strength, 0.9f);
    EXPECT_EQ(test.framesLeft, 20);
    EXPECT_EQ(test.id, 0);
    EXPECT_EQ(test.unscaled, 1);
    manager.Update();
    ASSERT_EQ(m_output.sent.size(), 1u);
    EXPECT_FLOAT_EQ(m_output.sent[0], 0.9f);

    manager.SetLevel(9); // counts as 3
    EXPECT_FLOAT_EQ(manager.Requests().front().strength, 0.9f);
    manager.SetLevel(0);
    EXPECT_FLOAT_EQ(manager.Requests().front().strength, 0.0f);
}

TEST_F(ControllerVibrationTest, KeepRefreshesTheNewestRequestWithTheId) {
    VibrationManager manager(&m_output);
    // Id 0 starts a request of 0.05 seconds under a new id.
    const int32_t id = manager.Keep(0, 0.7f);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(manager.Requests().size(), 1u);
    EXPECT_EQ(manager.Requests().back().framesLeft, 3);

    // An unknown id appends a request of 3 frames under that id.
    EXPECT_EQ(manager.Keep(40, 0.2f), 40);
    EXPECT_EQ(manager.Keep(40, 0.3f), 40);
    ASSERT_EQ(manager.Requests().size(), 2u);
    EXPECT_EQ(manager.Requests().back().id, 40);
    EXPECT_FLOAT_EQ(manager.Requests().back().strength, 0.3f);
    EXPECT_EQ(manager.Requests().back().unscaled, 0);

    manager.Update();
    manager.Update();
    EXPECT_EQ(manager.Requests().back().framesLeft, 1);
    manager.Keep(40, 0.4f);
    EXPECT_EQ(manager.Requests().back().framesLeft, 3);

    // Kept requests may pass the limit of 10; only Start applies it.
    for (int32_t keep = 100; keep < 112; ++keep) {
        manager.Keep(keep, 0.1f);
    }
    EXPECT_EQ(manager.Requests().size(), 14u);
    manager.Start(0.1f, 1.0f);
    EXPECT_EQ(manager.Requests().size(), 14u);
}

TEST_F(ControllerVibrationTest, StopRemovesEveryRequestWithTheId) {
    VibrationManager manager(&m_output);
    manager.Keep(9, 0.2f);
    manager.Start(0.3f, 1.0f);
    manager.Keep(8, 0.5f);
    manager.Stop(123); // no such id: nothing changes
    EXPECT_EQ(manager.Requests().size(), 3u);
    manager.Stop(0);
    EXPECT_EQ(manager.Requests().size(), 3u);
    manager.Stop(9);
    ASSERT_EQ(manager.Requests().size(), 2u);
    EXPECT_EQ(manager.Requests().front().id, 1);
}

TEST_F(ControllerVibrationTest, NegativeDurationDoesNotLastForever) {
    VibrationManager manager(&m_output);
    manager.Start(1.0f, -2.0f);
    EXPECT_EQ(manager.Requests().front().framesLeft, -120);
    manager.Update();
    EXPECT_TRUE(manager.Requests().empty());
    EXPECT_TRUE(m_output.sent.empty());
}

TEST_F(ControllerVibrationTest, WithoutAnOutputNothingIsSent) {
    VibrationManager manager(nullptr);
    manager.Start(1.0f, 1.0f);
    manager.Update();
    EXPECT_FLOAT_EQ(manager.GetCurrentOutput(), 1.0f);
}

} // namespace
} // namespace Vantor::Velk
