#include "game/resource/layout/GameInput.h"

#include "game/resource/UiButtonLatch.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class GameInputKeysDouble : public GameInput::TriggerSource {
public:
    bool IsKeyTriggered(uint64_t id) const override { return (id & keys) != 0; }
    bool IsPadTriggered(uint64_t id) const override { return (id & pad) != 0; }
    uint64_t keys = 0;
    uint64_t pad = 0;
};

class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiButtonLatch::GetInstance().Clear();
        GameInput::SetTriggerSource(&m_source);
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInput::StepLock = 0;
        UiButtonLatch::GetInstance().Clear();
    }
    GameInputKeysDouble m_source;
};

TEST_F(GameInputTest, KeysPadsStepLockAndInjectedButtons) {
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kDecide));
    m_source.keys = 0x1;
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kDecide));
    m_source.keys = 0;
    m_source.pad = 0x1;
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kDecide));
    GameInput::StepLock = 1;
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kDecide));
    GameInput::StepLock = 0;
    m_source.pad = 0;

    // An injected button is seen during the next update only, and only by ids of its kind.
    GameInput::InjectButton(GameInput::kCancel);
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kCancel));
    UiButtonLatch::GetInstance().Latch();
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel | 0x1));
    EXPECT_FALSE(GameInput::IsButtonTriggered(0x2)); // a fixed id sharing the bit
    GameInput::StepLock = 1;
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel)); // injected buttons ignore the step lock
    GameInput::StepLock = 0;
    UiButtonLatch::GetInstance().Latch();
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kCancel));
}

} // namespace
} // namespace Vantor::Velk
