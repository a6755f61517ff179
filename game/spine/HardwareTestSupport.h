#pragma once
// Test support for the hardware tests (included only by *_test.cpp files): a keyboard and a pad
// whose state the test sets, a fixture with its own input manager, configuration tree, manual
// clock and cabinet devices, and a frame step.

#include "engine/core/Profile.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/spine/CabinetCreditUnit.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace Vantor::Velk::Testing {

// Keys read down, went down and went up while set in `down`, `pressed` and `released`.
class TestKeyboard : public KeyboardDeviceBase {
public:
    int32_t Initialize(int32_t) override {
        m_initialized = 1;
        return 0;
    }
    int32_t IsKeyDown(int32_t key) const override { return key >= 0 && key < 256 && down[key] ? 1 : 0; }
    int32_t IsKeyPressed(int32_t key) const override { return key >= 0 && key < 256 && pressed[key] ? 1 : 0; }
    int32_t IsKeyReleased(int32_t key) const override { return key >= 0 && key < 256 && released[key] ? 1 : 0; }

    std::array<bool, 256> down{};
    std::array<bool, 256> pressed{};
    std::array<bool, 256> released{};
};

// Pads 0..3 with test-set filtered states; records vibration requests.
class TestPad : public PadDeviceBase {
public:
    int32_t Initialize(int32_t) override {
        m_initialized = 1;
        return 0;
    }
    const PadState* GetInputState(int32_t index, int32_t stage) const override {
        return index >= 0 && index < 4 && stage == PadStage::kFiltered ? &states[index] : &ZeroState();
    }
    int32_t FindPressed(int32_t stage, uint32_t mask, int32_t* index) const override {
        for (int32_t i = 0; i < 4; ++i) {
            if ((states[i].pressed & mask) != 0) {
                *index = i;
                return 1;
            }
        }
        return 0;
    }
    void SetVibration(int32_t index, float left, float right) override { vibrations.push_back({index, left, right}); }

    struct Vibration {
        int32_t index;
        float left;
        float right;
    };
    std::array<PadState, 4> states{};
    std::vector<Vibration> vibrations;
};

// Frame length of the tests: 1/60 s in 100-ns units.
constexpr int64_t kFrameTicks = 166667;

class HardwareFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Os::SetClockSource(&clock);
        DeclareHardwareSettings(profile);
        SetHardwareSettingsProfile(&profileHolder);
        input.Startup();
        auto ownedKeyboard = std::make_unique<TestKeyboard>();
        keyboard = ownedKeyboard.get();
        input.InstallDevice(std::move(ownedKeyboard));
        auto ownedPad = std::make_unique<TestPad>();
        pad = ownedPad.get();
        input.InstallDevice(std::move(ownedPad));
        CabinetCreditUnit::ClearCredits();
        Input::SetActivePad(Input::kNoActivePad);
        Input::SetRepeatSource(nullptr);
        Input::ResetRepeatCounts();
    }

    void TearDown() override {
        hardware.Terminate();
        input.Shutdown();
        CabinetCreditUnit::ClearCredits();
        Input::SetActivePad(Input::kNoActivePad);
        Input::SetRepeatSource(nullptr);
        Input::ResetRepeatCounts();
        SetHardwareSettingsProfile(nullptr);
        Platform::Os::SetClockSource(nullptr);
    }

    // One frame: the clock moves 1/60 s, the input manager updates its devices and maps, then the
    // cabinet devices step.
    void Frame() {
        clock.AdvanceTicks(kFrameTicks);
        input.Update();
        hardware.Update(1.0f / 60.0f);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    Platform::Os::Harness::ManualClock clock;
    Profile profile;
    Profile* profileHolder = &profile;
    InputManager input;
    TestKeyboard* keyboard = nullptr;
    TestPad* pad = nullptr;
    HardwareInput hardware{input};
};

} // namespace Vantor::Velk::Testing
