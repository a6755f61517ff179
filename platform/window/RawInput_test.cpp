#include "platform/window/RawInput.h"

#include "platform/window/Cursor.h"
#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

using ::testing::ElementsAre;

class RawInputTest : public Testing::WindowTest {
protected:
    bool RegisterMouse(uint32_t flags, WindowHandle target) {
        RawInputDevice device{kUsagePageGenericDesktop, kUsageMouse, flags, target};
        return RegisterRawInputDevices(&device, 1, sizeof(device));
    }

    RawInput Read(const Message& m) {
        RawInput record{};
        uint32_t size = sizeof(record);
        EXPECT_EQ(GetRawInputData(reinterpret_cast<RawInputHandle>(m.lParam), RawCommand::kInput, &record, &size,
                                  sizeof(RawInputHeader)),
                  sizeof(RawInput));
        return record;
    }
};

TEST_F(RawInputTest, RegistrationRulesAreChecked) {
    WindowHandle window = MakeWindow();
    WindowHandle gone = MakeWindow();
    DestroyWindow(gone);
    struct Case {
        uint32_t flags;
        WindowHandle target;
        uint32_t size;
        bool accepted;
    };
    const Case cases[] = {
        {0, nullptr, sizeof(RawInputDevice), true},
        {RawDeviceFlag::kInputSink, window, sizeof(RawInputDevice), true},
        {RawDeviceFlag::kInputSink, nullptr, sizeof(RawInputDevice), false},
        {RawDeviceFlag::kRemove, window, sizeof(RawInputDevice), false},
        {0, gone, sizeof(RawInputDevice), false},
        {0, nullptr, 12, false},
    };
    for (const Case& c : cases) {
        RawInputDevice device{kUsagePageGenericDesktop, kUsageMouse, c.flags, c.target};
        EXPECT_EQ(RegisterRawInputDevices(&device, 1, c.size), c.accepted) << c.flags;
    }
    EXPECT_FALSE(RegisterRawInputDevices(nullptr, 1, sizeof(RawInputDevice)));
    ASSERT_EQ(Harness::RawInputRegistrations().size(), 1u); // the sink one replaced the first
    EXPECT_EQ(Harness::RawInputRegistrations()[0].flags, RawDeviceFlag::kInputSink);
    RawInputDevice remove{kUsagePageGenericDesktop, kUsageMouse, RawDeviceFlag::kRemove, nullptr};
    EXPECT_TRUE(RegisterRawInputDevices(&remove, 1, sizeof(remove)));
    EXPECT_TRUE(Harness::RawInputRegistrations().empty());
}

TEST_F(RawInputTest, RelativeMovementArrivesAsInputRecords) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(RegisterMouse(RawDeviceFlag::kInputSink, window));
    Harness::InjectMouseMove(7, -3);
    std::vector<Message> pumped = Drain();
    ASSERT_FALSE(pumped.empty());
    EXPECT_EQ(pumped[0].message, Msg::kInput);
    EXPECT_EQ(pumped[0].window, window);
    EXPECT_EQ(pumped[0].wParam, RawInputCode::kForeground);
    RawInput record = Read(pumped[0]);
    EXPECT_EQ(record.header.type, kRawTypeMouse);
    EXPECT_EQ(record.header.size, sizeof(RawInput));
    EXPECT_EQ(record.data.mouse.flags, RawMouseFlag::kMoveRelative);
    EXPECT_EQ(record.data.mouse.lastX, 7);
    EXPECT_EQ(record.data.mouse.lastY, -3);
}

TEST_F(RawInputTest, ButtonsAndWheelInRawRecords) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(RegisterMouse(0, nullptr));
    Harness::InjectMouseButton(Harness::MouseButton::Middle, true);
    Harness::InjectMouseWheel(240);
    std::vector<Message> inputs;
    for (const Message& m : Drain()) {
        if (m.message == Msg::kInput) {
            inputs.push_back(m);
        }
    }
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].window, window); // no target: the focus window
    EXPECT_EQ(Read(inputs[0]).data.mouse.buttonFlags, RawButton::kMiddleDown);
    RawInput wheel = Read(inputs[1]);
    EXPECT_EQ(wheel.data.mouse.buttonFlags, RawButton::kWheel);
    EXPECT_EQ(static_cast<int16_t>(wheel.data.mouse.buttonData), 240);
}

TEST_F(RawInputTest, BackgroundDeliveryNeedsTheSinkFlag) {
    WindowHandle window = MakeActiveWindow();
    Harness::InjectActivate(window, false);
    Drain();

    ASSERT_TRUE(RegisterMouse(0, nullptr));
    Harness::InjectMouseMove(1, 1);
    EXPECT_TRUE(Drain().empty());

    ASSERT_TRUE(RegisterMouse(RawDeviceFlag::kInputSink, window));
    Harness::InjectMouseMove(1, 1);
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    EXPECT_EQ(pumped[0].wParam, RawInputCode::kBackground);
}

TEST_F(RawInputTest, NothingArrivesWithoutRegistration) {
    MakeActiveWindow();
    Harness::InjectRawMouse(RawMouse{});
    EXPECT_TRUE(Drain().empty());
}

TEST_F(RawInputTest, AbsolutePacketsAreDeliveredAsGiven) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(RegisterMouse(RawDeviceFlag::kInputSink, window));
    RawMouse packet;
    packet.flags = RawMouseFlag::kMoveAbsolute | RawMouseFlag::kVirtualDesktop;
    packet.lastX = 32768;
    packet.lastY = 65535;
    Harness::InjectRawMouse(packet);
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    RawInput record = Read(pumped[0]);
    EXPECT_EQ(record.data.mouse.flags, packet.flags);
    EXPECT_EQ(record.data.mouse.lastX, 32768);
    Point cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor, (Point{960, 540})); // raw packets alone do not move the cursor
}

TEST_F(RawInputTest, DataQueryChecksHandleCommandAndSizes) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(RegisterMouse(RawDeviceFlag::kInputSink, window));
    Harness::InjectMouseMove(2, 2);
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped[0].message, Msg::kInput);
    auto handle = reinterpret_cast<RawInputHandle>(pumped[0].lParam);

    uint32_t size = 0;
    EXPECT_EQ(GetRawInputData(handle, RawCommand::kInput, nullptr, &size, sizeof(RawInputHeader)), 0u);
    EXPECT_EQ(size, 48u);
    RawInputHeader header;
    size = sizeof(header);
    EXPECT_EQ(GetRawInputData(handle, RawCommand::kHeader, &header, &size, sizeof(RawInputHeader)), 24u);
    EXPECT_EQ(header.wParam, RawInputCode::kForeground);
    RawInput record;
    size = 40;
    EXPECT_EQ(GetRawInputData(handle, RawCommand::kInput, &record, &size, sizeof(RawInputHeader)), 0xFFFFFFFFu);
    size = sizeof(record);
    EXPECT_EQ(GetRawInputData(handle, RawCommand::kInput, &record, &size, 16), 0xFFFFFFFFu);
    EXPECT_EQ(GetRawInputData(handle, 0x1234, &record, &size, sizeof(RawInputHeader)), 0xFFFFFFFFu);
    EXPECT_EQ(GetRawInputData(nullptr, RawCommand::kInput, &record, &size, sizeof(RawInputHeader)), 0xFFFFFFFFu);
}

TEST_F(RawInputTest, OnlyTheLatestRecordsStayReadable) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(RegisterMouse(RawDeviceFlag::kInputSink, window));
    RawMouse packet;
    Harness::InjectRawMouse(packet);
    Message first;
    ASSERT_TRUE(PeekMessage(&first, nullptr, Msg::kInput, Msg::kInput, PeekFlag::kRemove));
    for (int i = 0; i < 256; ++i) {
        Harness::InjectRawMouse(packet);
    }
    Drain();
    RawInput record;
    uint32_t size = sizeof(record);
    EXPECT_EQ(GetRawInputData(reinterpret_cast<RawInputHandle>(first.lParam), RawCommand::kInput, &record, &size,
                              sizeof(RawInputHeader)),
              0xFFFFFFFFu);
}

} // namespace
} // namespace Platform::Window
