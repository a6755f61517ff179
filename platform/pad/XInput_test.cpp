#include "platform/pad/XInput.h"

#include "platform/pad/PadTestSupport.h"

namespace Platform::Pad {
namespace {

using TestSupport::PadTest;

TEST_F(PadTest, NoXInputPadIsConnectedByDefault) {
    for (uint32_t user = 0; user < kXInputUserCount; ++user) {
        XInputState state;
        state.packetNumber = 99;
        state.gamepad.buttons = 0xFFFF;
        EXPECT_EQ(GetXInputState(user, &state), XInputResult::kDeviceNotConnected);
        EXPECT_EQ(state.packetNumber, 0u);
        EXPECT_EQ(state.gamepad.buttons, 0);
        XInputCapabilities caps;
        caps.type = 9;
        EXPECT_EQ(GetXInputCapabilities(user, kXInputFlagGamepad, &caps), XInputResult::kDeviceNotConnected);
        EXPECT_EQ(caps.type, 0);
        const XInputVibration vibration{1000, 2000};
        EXPECT_EQ(SetXInputVibration(user, &vibration), XInputResult::kDeviceNotConnected);
        EXPECT_EQ(Harness::CurrentVibration(static_cast<int32_t>(user)).leftMotorSpeed, 0);
    }
    ASSERT_EQ(Harness::VibrationLog().size(), 4u);
    EXPECT_EQ(Harness::VibrationLog()[3].result, XInputResult::kDeviceNotConnected);
}

TEST_F(PadTest, XInputRefusesBadArguments) {
    Harness::ConnectXInputPad();
    XInputState state;
    XInputCapabilities caps;
    const XInputVibration vibration;
    EXPECT_EQ(GetXInputState(4, &state), XInputResult::kBadArguments);
    EXPECT_EQ(GetXInputState(0, nullptr), XInputResult::kBadArguments);
    EXPECT_EQ(SetXInputVibration(4, &vibration), XInputResult::kBadArguments);
    EXPECT_EQ(SetXInputVibration(0, nullptr), XInputResult::kBadArguments);
    EXPECT_EQ(GetXInputCapabilities(0, 2, &caps), XInputResult::kBadArguments);
    EXPECT_EQ(GetXInputCapabilities(0, 0, nullptr), XInputResult::kBadArguments);
    EXPECT_EQ(GetXInputCapabilities(0xFFFFFFFF, 0, &caps), XInputResult::kBadArguments);
    EXPECT_EQ(GetXInputCapabilities(0, 0, &caps), XInputResult::kSuccess);
}

TEST_F(PadTest, PadsTakeUserSlots) {
    EXPECT_EQ(Harness::ConnectXInputPad({}, 2), 2);
    EXPECT_EQ(Harness::ConnectXInputPad({}, 2), -1);
    EXPECT_EQ(Harness::ConnectXInputPad({}, 4), -1);
    EXPECT_EQ(Harness::ConnectXInputPad(), 0);
    EXPECT_EQ(Harness::ConnectXInputPad(), 1);
    EXPECT_EQ(Harness::ConnectXInputPad(), 3);
    EXPECT_EQ(Harness::ConnectXInputPad(), -1);
    EXPECT_TRUE(Harness::DisconnectXInputPad(1));
    EXPECT_FALSE(Harness::DisconnectXInputPad(1));
    EXPECT_EQ(Harness::ConnectXInputPad(), 1);
}

TEST_F(PadTest, StateFollowsInjectionAndPacketNumberAdvances) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    XInputState state;
    ASSERT_EQ(GetXInputState(0, &state), XInputResult::kSuccess);
    const uint32_t first = state.packetNumber;
    EXPECT_EQ(state.gamepad.buttons, 0);

    XInputGamepad gamepad;
    gamepad.buttons = XInputButton::kA | XInputButton::kDPadLeft;
    gamepad.leftTrigger = 31;
    gamepad.thumbLX = -32768;
    gamepad.thumbRY = 32767;
    ASSERT_TRUE(Harness::SetXInputGamepad(0, gamepad));
    ASSERT_EQ(GetXInputState(0, &state), XInputResult::kSuccess);
    EXPECT_NE(state.packetNumber, first);
    EXPECT_EQ(state.gamepad.buttons, XInputButton::kA | XInputButton::kDPadLeft);
    EXPECT_EQ(state.gamepad.leftTrigger, 31);
    EXPECT_EQ(state.gamepad.thumbLX, -32768);
    EXPECT_EQ(state.gamepad.thumbRY, 32767);

    const uint32_t second = state.packetNumber;
    ASSERT_EQ(GetXInputState(0, &state), XInputResult::kSuccess);
    EXPECT_EQ(state.packetNumber, second); // no change, same packet
    EXPECT_FALSE(Harness::SetXInputGamepad(1, gamepad));
}

TEST_F(PadTest, CapabilitiesOfThePad) {
    Harness::XInputPadConfig config;
    config.capabilities.gamepad.rightTrigger = 0;
    config.capabilities.gamepad.thumbRY = 0;
    ASSERT_EQ(Harness::ConnectXInputPad(config), 0);
    XInputCapabilities caps;
    ASSERT_EQ(GetXInputCapabilities(0, kXInputFlagGamepad, &caps), XInputResult::kSuccess);
    EXPECT_EQ(caps.type, kXInputDeviceTypeGamepad);
    EXPECT_EQ(caps.subType, kXInputSubTypeGamepad);
    EXPECT_NE(caps.gamepad.thumbLX, 0);
    EXPECT_NE(caps.gamepad.leftTrigger, 0);
    EXPECT_EQ(caps.gamepad.rightTrigger, 0);
    EXPECT_EQ(caps.gamepad.thumbRY, 0);
    EXPECT_EQ(caps.gamepad.buttons, 0xF3FF);
    EXPECT_NE(caps.vibration.leftMotorSpeed, 0);
}

TEST_F(PadTest, VibrationIsRecordedPerSlot) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    ASSERT_EQ(Harness::ConnectXInputPad(), 1);
    const XInputVibration strong{65535, 32767};
    const XInputVibration off{0, 0};
    EXPECT_EQ(SetXInputVibration(1, &strong), XInputResult::kSuccess);
    EXPECT_EQ(Harness::CurrentVibration(1).leftMotorSpeed, 65535);
    EXPECT_EQ(Harness::CurrentVibration(1).rightMotorSpeed, 32767);
    EXPECT_EQ(Harness::CurrentVibration(0).leftMotorSpeed, 0);

    // Unplugging keeps the last speeds on record; a new pad starts still.
    ASSERT_TRUE(Harness::DisconnectXInputPad(1));
    EXPECT_EQ(SetXInputVibration(1, &off), XInputResult::kDeviceNotConnected);
    EXPECT_EQ(Harness::CurrentVibration(1).leftMotorSpeed, 65535);
    ASSERT_EQ(Harness::ConnectXInputPad(), 1);
    EXPECT_EQ(Harness::CurrentVibration(1).leftMotorSpeed, 0);

    const auto log = Harness::VibrationLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].userIndex, 1u);
    EXPECT_EQ(log[0].vibration.rightMotorSpeed, 32767);
    EXPECT_EQ(log[0].result, XInputResult::kSuccess);
    EXPECT_EQ(log[1].result, XInputResult::kDeviceNotConnected);
}

TEST_F(PadTest, UnpluggedPadIsGoneAtTheNextCall) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    XInputState state;
    EXPECT_EQ(GetXInputState(0, &state), XInputResult::kSuccess);
    ASSERT_TRUE(Harness::DisconnectXInputPad(0));
    EXPECT_EQ(GetXInputState(0, &state), XInputResult::kDeviceNotConnected);
    EXPECT_EQ(Harness::XInputPadId(0), Harness::kNoPad);
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    EXPECT_EQ(GetXInputState(0, &state), XInputResult::kSuccess);
    EXPECT_EQ(state.gamepad.buttons, 0);
}

TEST_F(PadTest, PluggingPostsTheDeviceChangeMessageToTopLevelWindows) {
    const Window::WindowHandle top = MakeWindow();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(MakeWindow(top), nullptr); // a child gets nothing
    TakeDeviceChanges();

    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    auto changes = TakeDeviceChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, top);
    EXPECT_EQ(changes[0].second, Harness::kDeviceNodesChanged);

    const Harness::PadId pad = Harness::ConnectDirectInputPad({});
    EXPECT_EQ(TakeDeviceChanges().size(), 1u);
    ASSERT_TRUE(Harness::DisconnectPad(pad));
    EXPECT_EQ(TakeDeviceChanges().size(), 1u);

    Harness::SetDeviceChangeNotices(false);
    ASSERT_TRUE(Harness::DisconnectXInputPad(0));
    EXPECT_TRUE(TakeDeviceChanges().empty());
}

} // namespace
} // namespace Platform::Pad
