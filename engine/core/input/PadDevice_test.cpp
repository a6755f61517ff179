#include "engine/core/input/PadDevice.h"

#include "platform/os/PrivateProfile.h"
#include "platform/os/Text.h"
#include "platform/pad/PadHarness.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowSystem.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

namespace Vantor {
namespace {

namespace H = Platform::Pad::Harness;
namespace P = Platform::Pad;

constexpr float kXInputStickDeadZone = 7849.0f / 32767.0f;

class PadDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        H::Reset();
        H::SetDeviceChangeNotices(false);
        Platform::Window::Harness::Reset();
        GetInputWindows().Clear();
        baseline = H::LiveObjects();
        registry.RegisterBuiltIns();
    }
    void TearDown() override {
        device.reset();
        EXPECT_EQ(H::LiveObjects(), baseline);
        H::Reset();
        Platform::Window::Harness::Reset();
        if (!iniPath.empty()) {
            std::filesystem::remove(iniPath);
        }
    }

    PadDevice& Start(std::u16string file = {}) {
        device = std::make_unique<PadDevice>(registry, std::move(file));
        EXPECT_EQ(device->Initialize(0), 0);
        return *device;
    }

    void DeviceChange() { device->OnMessage(nullptr, Platform::Window::Msg::kDeviceChange, H::kDeviceNodesChanged, 0); }

    static P::XInputGamepad Stick(int16_t lx, int16_t ly) {
        P::XInputGamepad g;
        g.thumbLX = lx;
        g.thumbLY = ly;
        return g;
    }

    static Platform::Window::WindowHandle MakeWindow() {
        namespace W = Platform::Window;
        W::WindowClass cls;
        cls.className = u"PadDeviceTestWindow";
        cls.procedure = &W::DefWindowProc;
        cls.instance = W::GetModuleHandle(nullptr);
        W::RegisterClass(cls);
        return W::CreateWindowEx(0, u"PadDeviceTestWindow", u"Pad", W::Style::kOverlappedWindow, 0, 0, 640, 480,
                                 nullptr, nullptr, W::GetModuleHandle(nullptr), nullptr);
    }

    PadMappingRegistry registry;
    std::unique_ptr<PadDevice> device;
    int64_t baseline = 0;
    Platform::Os::TestSupport::TempFolder tempFolder{"pad-device"};
    std::string iniPath;
};

TEST_F(PadDeviceTest, WithoutControllersFourXInputEntriesReadZero) {
    PadDevice& pad = Start();
    EXPECT_EQ(pad.GetCount(), 4);
    EXPECT_EQ(pad.IsInitialized(), 1);
    pad.Update(0.016f);
    EXPECT_EQ(pad.CountConnected(), 0);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pad.GetEntryState(i), PadEntryState::kNotConnected);
        EXPECT_STREQ(pad.GetName(i), "XInput Device");
        EXPECT_EQ(pad.GetInputState(i, 0)->buttons, 0u);
    }
    EXPECT_EQ(pad.GetEntryState(4), 0);
    EXPECT_EQ(pad.GetName(4), nullptr);
    EXPECT_EQ(pad.GetInfo(9), &PadDeviceBase::ZeroInfo());
    EXPECT_EQ(pad.GetInputState(9, 0), &PadDeviceBase::ZeroState());
    for (int32_t stage = 0; stage < 2; ++stage) {
        const PadState* merged = pad.GetMergedState(stage);
        EXPECT_EQ(merged->buttons | merged->pressed | merged->released | merged->repeat, 0u);
        for (float axis : merged->axes) {
            EXPECT_EQ(axis, 0.0f);
        }
    }
    EXPECT_EQ(pad.FindDown(0, 0xFFFFFFFFu, nullptr), 0);
}

TEST_F(PadDeviceTest, XInputPadIsServedOnlyThroughXInputWithItsInfo) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    EXPECT_EQ(pad.GetCount(), 4); // the DirectInput listing of the same pad is skipped
    EXPECT_EQ(pad.GetEntryState(0), PadEntryState::kConnected);
    const PadInfo* info = pad.GetInfo(0);
    EXPECT_EQ(info->axesPresent, 0x3Fu);
    EXPECT_EQ(info->vibrationSupported, 1);
    EXPECT_STREQ(info->name, "XInput Device");
    EXPECT_EQ(info->buttonsPresent, 0x0FFFFFFFu);
}

TEST_F(PadDeviceTest, DeadZoneModesShapeTheLeftStick) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    const float half = 16384.0f / 32767.0f;
    struct Case {
        int32_t mode;
        int16_t lx, ly;
        float x, y;
    };
    const float radialHalf = half * (half - kXInputStickDeadZone) / (1.0f - kXInputStickDeadZone);
    const float smallY = 5000.0f / 32767.0f;
    const float m = std::sqrt(half * half);
    const float perAxis = half * (m - kXInputStickDeadZone) / (1.0f - kXInputStickDeadZone);
    const Case cases[] = {
        {PadDeadZoneMode::kRadial, 16384, 0, radialHalf, 0.0f},
        {PadDeadZoneMode::kRadial, 5000, 0, 0.0f, 0.0f},
        {PadDeadZoneMode::kRadial, 32767, 32767, std::sqrt(0.5f), std::sqrt(0.5f)},
        {PadDeadZoneMode::kPerAxis, 16384, 5000, perAxis, 0.0f},
        {0, 16384, 5000, half, smallY},
    };
    for (const Case& c : cases) {
        pad.SetDeadZoneMode(0, c.mode);
        H::SetXInputGamepad(0, Stick(c.lx, c.ly));
        pad.Update(0.016f);
        const PadState* state = pad.GetInputState(0, 0);
        EXPECT_NEAR(state->axes[0], c.x, 1e-5f) << c.mode << " " << c.lx;
        EXPECT_NEAR(state->axes[1], c.y, 1e-5f) << c.mode << " " << c.lx;
    }
    EXPECT_NEAR(radialHalf, 0.171f, 0.001f);

    pad.SetDeadZoneMode(0, PadDeadZoneMode::kRadial);
    H::SetXInputGamepad(0, Stick(32767, 32767));
    pad.Update(0.016f);
    const PadState* full = pad.GetInputState(0, 0);
    EXPECT_NEAR(std::hypot(full->axes[0], full->axes[1]), 1.0f, 1e-6f);
    EXPECT_EQ(full->buttons &
                  (PadButton::kLeftStickUp | PadButton::kLeftStickRight | PadButton::kUp | PadButton::kRight),
              PadButton::kLeftStickUp | PadButton::kLeftStickRight | PadButton::kUp | PadButton::kRight);
}

TEST_F(PadDeviceTest, TriggersSetTheirButtonAboveThirty) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    struct Case {
        uint8_t value;
        bool button;
        float axis;
    };
    const Case cases[] = {{30, false, 30.0f / 255.0f}, {31, true, 31.0f / 255.0f}, {255, true, 1.0f}, {0, false, 0.0f}};
    for (const Case& c : cases) {
        P::XInputGamepad g;
        g.leftTrigger = c.value;
        g.rightTrigger = c.value;
        H::SetXInputGamepad(0, g);
        pad.Update(0.016f);
        const PadState* state = pad.GetInputState(0, 0);
        EXPECT_EQ((state->buttons & PadButton::kLeftTrigger) != 0, c.button) << int(c.value);
        EXPECT_EQ((state->buttons & PadButton::kRightTrigger) != 0, c.button) << int(c.value);
        EXPECT_NEAR(state->axes[PadAxis::kLeftTrigger], c.axis, 1e-6f);
        EXPECT_NEAR(state->axes[PadAxis::kRightTrigger], c.axis, 1e-6f);
    }
}

TEST_F(PadDeviceTest, HeldButtonRepeatsAfterHalfASecondThenEveryTwelfth) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    P::XInputGamepad g;
    g.buttons = P::XInputButton::kA;
    H::SetXInputGamepad(0, g);
    // Pressed frame, three quiet frames, repeat once 0.5 s have accumulated, then after 1/12 s.
    const float deltas[] = {0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.05f, 0.05f, 0.05f, 0.05f};
    const bool repeats[] = {true, false, false, false, true, false, true, false, true};
    for (size_t f = 0; f < std::size(deltas); ++f) {
        pad.Update(deltas[f]);
        const PadState* state = pad.GetInputState(0, 0);
        EXPECT_EQ((state->pressed & PadButton::kA) != 0, f == 0) << f;
        EXPECT_EQ((state->repeat & PadButton::kA) != 0, repeats[f]) << f;
        EXPECT_NE(state->buttons & PadButton::kA, 0u);
    }
    H::SetXInputGamepad(0, P::XInputGamepad{});
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetInputState(0, 0)->released, PadButton::kA);
    EXPECT_EQ(pad.GetInputState(0, 0)->repeat, 0u);
    EXPECT_EQ(pad.GetMergedState(0)->released, PadButton::kA);
}

TEST_F(PadDeviceTest, MergedStateLimitsStickLengthAndSearchesFindTheController) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    ASSERT_EQ(H::ConnectXInputPad(), 1);
    PadDevice& pad = Start();
    P::XInputGamepad right = Stick(32767, 0);
    H::SetXInputGamepad(0, right);
    right.buttons = P::XInputButton::kB;
    H::SetXInputGamepad(1, right);
    pad.Update(0.016f);
    EXPECT_EQ(pad.CountConnected(), 2);
    const PadState* merged = pad.GetMergedState(0);
    EXPECT_FLOAT_EQ(merged->axes[0], 1.0f);
    EXPECT_FLOAT_EQ(merged->axes[1], 0.0f);
    EXPECT_EQ(merged->buttons & PadButton::kB, PadButton::kB);
    int32_t index = -1;
    EXPECT_EQ(pad.FindDown(0, PadButton::kB, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pad.FindPressed(0, PadButton::kLeftStickRight, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pad.FindReleased(0, PadButton::kB, &index), 0);
    EXPECT_EQ(pad.FindRepeat(1, PadButton::kB, nullptr), 1);
}

TEST_F(PadDeviceTest, VibrationIsClampedAndSentOnTheNextUpdateWhenEnabled) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    pad.SetVibration(0, 1.5f, -1.0f);
    EXPECT_EQ(pad.GetVibration(0)->left, 1.0f);
    EXPECT_EQ(pad.GetVibration(0)->right, 0.0f);
    pad.SetVibration(0, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_EQ(pad.GetVibration(0)->left, 0.0f);
    EXPECT_TRUE(H::VibrationLog().empty());

    pad.Update(0.016f); // disabled: motors off
    ASSERT_EQ(H::VibrationLog().size(), 1u);
    EXPECT_EQ(H::CurrentVibration(0).rightMotorSpeed, 0);

    pad.SetVibrationEnabled(0, 1);
    pad.SetVibration(0, 1.0f, 0.5f);
    EXPECT_EQ(H::VibrationLog().size(), 1u);
    pad.Update(0.016f);
    EXPECT_EQ(H::CurrentVibration(0).leftMotorSpeed, 65535);
    EXPECT_EQ(H::CurrentVibration(0).rightMotorSpeed, 32767);
    pad.Update(0.016f); // unchanged: nothing sent
    EXPECT_EQ(H::VibrationLog().size(), 2u);
}

TEST_F(PadDeviceTest, DirectInputPadGetsTheMappingOfItsProductId) {
    H::DirectInputPadConfig config; // 054C / 05C4
    const H::PadId id = H::ConnectDirectInputPad(config);
    PadDevice& pad = Start();
    ASSERT_EQ(pad.GetCount(), 5);
    EXPECT_STREQ(pad.GetName(4), "05C4054C-0000-0000-0000-504944564944");
    EXPECT_TRUE(pad.GetEntry(4)->mapping == *registry.Find("05C4054C-0000-0000-0000-504944564944"));
    EXPECT_EQ(pad.GetEntry(4)->userIndex, 4);
    const PadInfo* info = pad.GetInfo(4);
    EXPECT_EQ(info->axesPresent, 0x3Fu);
    EXPECT_EQ(info->vibrationSupported, 0);
    EXPECT_EQ(std::u16string(info->productName.data()), u"Wireless Controller");

    H::DirectInputPadInput input;
    input.pov[0] = 4500;
    input.buttons[0] = true; // raw bit 16 -> X on this pad
    input.axes[H::kAxisRx] = H::RawAxisFor(32767);
    input.axes[H::kAxisY] = H::RawAxisFor(-32767);
    ASSERT_TRUE(H::SetDirectInputPadInput(id, input));
    pad.Update(0.016f);
    const PadState* state = pad.GetInputState(4, 0);
    const uint32_t expected = PadButton::kDPadUp | PadButton::kDPadRight | PadButton::kUp | PadButton::kRight |
                              PadButton::kX | PadButton::kLeftStickUp;
    EXPECT_EQ(state->buttons, expected);
    EXPECT_NEAR(state->axes[PadAxis::kLeftTrigger], 1.0f, 1e-6f);
    EXPECT_GT(state->axes[PadAxis::kLeftY], 0.99f); // inverted: up positive
}

TEST_F(PadDeviceTest, HotPlugRebuildsTheDirectInputEntriesAndRegistersUnknownPads) {
    PadDevice& pad = Start();
    H::DirectInputPadConfig config;
    config.vendorId = 0x1234;
    config.productId = 0xABCD;
    const H::PadId id = H::ConnectDirectInputPad(config);
    EXPECT_EQ(pad.GetCount(), 4);
    DeviceChange();
    ASSERT_EQ(pad.GetCount(), 5);
    const std::string uid = "ABCD1234-0000-0000-0000-504944564944";
    ASSERT_NE(registry.Find(uid), nullptr);
    EXPECT_TRUE(*registry.Find(uid) == PadMapping::Identity());

    H::DirectInputPadInput input;
    input.buttons[12] = true; // raw bit 28 stays bit 28 with the identity mapping
    H::SetDirectInputPadInput(id, input);
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetInputState(4, 0)->buttons, 1u << 28);

    ASSERT_TRUE(H::DisconnectPad(id));
    pad.Update(0.016f); // lost: zero state, its buttons released
    EXPECT_EQ(pad.GetEntryState(4), PadEntryState::kNotConnected);
    EXPECT_EQ(pad.GetInputState(4, 0)->released, 1u << 28);
    DeviceChange();
    EXPECT_EQ(pad.GetCount(), 4);

    // An XInput pad turns its entry connected on the next update, and lost again when removed.
    ASSERT_EQ(H::ConnectXInputPad({}, 2), 2);
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetEntryState(2), PadEntryState::kConnected);
    EXPECT_EQ(pad.GetInfo(2)->axesPresent, 0x3Fu);
    ASSERT_TRUE(H::DisconnectXInputPad(2));
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetEntryState(2), PadEntryState::kNotConnected);
    EXPECT_EQ(pad.GetInfo(2)->axesPresent, 0u);
}

TEST_F(PadDeviceTest, ForceFeedbackPadDrivesItsEffect) {
    H::DirectInputPadConfig config;
    config.forceFeedback = true;
    H::ConnectDirectInputPad(config);
    GetInputWindows().Set(0, MakeWindow()); // exclusive use, needed to start effects
    PadDevice& pad = Start();
    ASSERT_EQ(pad.GetCount(), 5);
    EXPECT_EQ(H::Devices().at(0).cooperativeFlags, P::kCoopExclusive | P::kCoopBackground);
    EXPECT_EQ(pad.GetInfo(4)->vibrationSupported, 1);
    ASSERT_EQ(H::Effects().size(), 1u);
    EXPECT_EQ(H::Effects()[0].gain, 10000u);

    pad.SetVibrationEnabled(4, 1);
    pad.SetVibration(4, 0.6f, 0.8f);
    pad.Update(0.016f);
    const H::EffectRecord effect = H::Effects()[0];
    ASSERT_EQ(effect.directions.size(), 2u);
    EXPECT_NEAR(effect.directions[0], 6000, 1);
    EXPECT_NEAR(effect.directions[1], 8000, 1);
    EXPECT_NEAR(effect.magnitude, 10000, 1);
    EXPECT_GE(effect.starts, 1u);
}

TEST_F(PadDeviceTest, FilterCallbackFeedsTheFilteredStage) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start();
    int32_t seenUsers = 0;
    struct Context {
        int32_t* user;
    } context{&seenUsers};
    pad.SetFilterCallback(
        [](int32_t user, PadState* filtered, void* data) {
            *static_cast<Context*>(data)->user |= 1 << user;
            filtered->buttons |= PadButton::kStart;
        },
        &context);
    pad.Update(0.016f);
    EXPECT_EQ(seenUsers, 0xF); // every entry, by its user index
    EXPECT_EQ(pad.GetInputState(0, 1)->pressed & PadButton::kStart, PadButton::kStart);
    EXPECT_EQ(pad.GetInputState(0, 0)->buttons & PadButton::kStart, 0u);
    EXPECT_EQ(pad.GetMergedState(1)->buttons & PadButton::kStart, PadButton::kStart);
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetInputState(0, 1)->pressed, 0u);
}

TEST_F(PadDeviceTest, InitializeReportsInterfaceAndEnumerationFailures) {
    struct Case {
        P::HResult fault;
        int32_t expected;
    };
    const Case cases[] = {
        {P::PadResult::kOutOfMemory, -6}, {P::PadResult::kInvalidParam, -3}, {P::PadResult::kGeneric, -1}};
    for (const Case& c : cases) {
        H::FailDirectInputCreation(c.fault);
        PadDevice pad(registry);
        EXPECT_EQ(pad.Initialize(0), c.expected);
        EXPECT_EQ(pad.IsInitialized(), 0);
    }
    H::ClearFaults();
    H::FailDeviceEnumeration(true);
    PadDevice pad(registry);
    EXPECT_EQ(pad.Initialize(0), -1);
}

TEST_F(PadDeviceTest, FailedQueryCountsAsNotXInputAndFailedDevicesStopTheEnumeration) {
    ASSERT_EQ(H::ConnectXInputPad(), 0);
    H::FailQueryStep(H::QueryStep::ConnectServer);
    {
        PadDevice pad(registry);
        ASSERT_EQ(pad.Initialize(0), 0);
        EXPECT_EQ(pad.GetCount(), 5); // the XInput pad is listed by DirectInput too
        EXPECT_STREQ(pad.GetName(4), "028E045E-0000-0000-0000-504944564944");
    }
    EXPECT_EQ(H::OpenComInitializations(), 0);
    H::ClearFaults();

    H::DirectInputPadConfig config;
    const H::PadId first = H::ConnectDirectInputPad(config);
    H::ConnectDirectInputPad(config);
    struct Case {
        H::DeviceStep step;
        int32_t count;
        int32_t firstState;
    };
    const Case cases[] = {{H::DeviceStep::CreateDevice, 4, 0},
                          {H::DeviceStep::SetDataFormat, 4, 0},
                          {H::DeviceStep::GetCapabilities, 4, 0},
                          {H::DeviceStep::Acquire, 6, PadEntryState::kNotConnected}};
    for (const Case& c : cases) {
        H::FailDeviceStep(first, c.step, true);
        PadDevice pad(registry);
        ASSERT_EQ(pad.Initialize(0), 0);
        EXPECT_EQ(pad.GetCount(), c.count) << static_cast<int>(c.step);
        EXPECT_EQ(pad.GetEntryState(4), c.firstState) << static_cast<int>(c.step);
        H::FailDeviceStep(first, c.step, false);
    }
}

TEST_F(PadDeviceTest, ConfiguredSectionsTakeEffectAtStartAndForPadsSeenLater) {
    iniPath = tempFolder / "pad_device_sections.ini";
    std::filesystem::remove(iniPath);
    const std::u16string file = Platform::Os::Utf8ToUtf16(iniPath);
    auto put = [&](const char16_t* section, const char16_t* key, const char16_t* value) {
        ASSERT_TRUE(Platform::Os::WritePrivateProfileString(section, key, value, file.c_str()));
    };
    put(u"PAD0", u"UID", u"XInput Device");
    put(u"PAD0", u"Button_01", u"B"); // A reports as B
    for (const char16_t* axis : {u"Analog_LX", u"Analog_LY", u"Analog_LZ", u"Analog_RX", u"Analog_RY", u"Analog_RZ"}) {
        put(u"PAD0", (std::u16string(axis) + u"/Target").c_str(), axis);
        put(u"PAD0", (std::u16string(axis) + u"/Range").c_str(), u"32767");
    }
    put(u"PAD1", u"UID", u"ABCD1234-0000-0000-0000-504944564944");
    put(u"PAD1", u"Button_01", u"Start");

    ASSERT_EQ(H::ConnectXInputPad(), 0);
    PadDevice& pad = Start(file);
    P::XInputGamepad g;
    g.buttons = P::XInputButton::kA;
    H::SetXInputGamepad(0, g);
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetInputState(0, 0)->buttons & (PadButton::kA | PadButton::kB), PadButton::kB);

    H::DirectInputPadConfig config;
    config.vendorId = 0x1234;
    config.productId = 0xABCD;
    const H::PadId id = H::ConnectDirectInputPad(config);
    DeviceChange();
    ASSERT_EQ(pad.GetCount(), 5);
    H::DirectInputPadInput input;
    input.buttons[0] = true;
    H::SetDirectInputPadInput(id, input);
    pad.Update(0.016f);
    EXPECT_EQ(pad.GetInputState(4, 0)->buttons & (PadButton::kA | PadButton::kStart), PadButton::kStart);
}

TEST_F(PadDeviceTest, TerminateReleasesEveryDirectInputObject) {
    H::DirectInputPadConfig config;
    config.forceFeedback = true;
    H::ConnectDirectInputPad(config);
    PadDevice& pad = Start();
    EXPECT_GT(H::LiveObjects(), baseline);
    pad.SetFilterCallback([](int32_t, PadState*, void*) {}, nullptr);
    pad.Terminate();
    EXPECT_EQ(H::LiveObjects(), baseline);
    EXPECT_EQ(pad.GetCount(), 0);
    EXPECT_EQ(pad.IsInitialized(), 0);
}

} // namespace
} // namespace Vantor
