#include "platform/pad/DirectInput.h"

#include "platform/pad/PadTestSupport.h"

#include <functional>
#include <string>

namespace Platform::Pad {
namespace {

using TestSupport::PadTest;

std::u16string Text(const std::array<char16_t, 260>& text) {
    return std::u16string(text.data());
}

class DirectInputTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        input = MakeInterface();
        ASSERT_NE(input, nullptr);
    }
    void TearDown() override {
        if (device) {
            device->Release();
        }
        if (input) {
            input->Release();
        }
        EXPECT_EQ(Harness::LiveObjects(), baselineObjects);
        PadTest::TearDown();
    }

    // Connects a pad and opens it as the game does: joystick format, range -32768..32767 on every
    // axis, acquired (exclusive and background on a window when one is given).
    void OpenPad(const Harness::DirectInputPadConfig& config, Window::WindowHandle window = nullptr) {
        pad = Harness::ConnectDirectInputPad(config);
        ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);
        ASSERT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kOk);
        if (window) {
            ASSERT_EQ(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground), PadResult::kOk);
        }
        std::vector<uint32_t> axisIds;
        ASSERT_EQ(device->EnumObjects(
                      [](const DeviceObjectInstance* object, void* context) {
                          static_cast<std::vector<uint32_t>*>(context)->push_back(object->type);
                          return kEnumContinue;
                      },
                      &axisIds, kObjectAxis),
                  PadResult::kOk);
        for (uint32_t id : axisIds) {
            ASSERT_EQ(device->SetAxisRange(kPropertyHowById, id, -32768, 32767), PadResult::kOk);
        }
        ASSERT_EQ(device->Acquire(), PadResult::kOk);
    }

    JoystickState Read() {
        JoystickState state;
        EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), PadResult::kOk);
        return state;
    }

    DirectInput* input = nullptr;
    DirectInputDevice* device = nullptr;
    Harness::PadId pad = Harness::kNoPad;
};

TEST_F(DirectInputTest, CreationChecksVersionAndInstance) {
    DirectInput* other = nullptr;
    const auto instance = Window::GetModuleHandle(nullptr);
    EXPECT_EQ(CreateDirectInput(instance, 0x0700, &other), PadResult::kOldVersion);
    EXPECT_EQ(CreateDirectInput(instance, 0x0900, &other), PadResult::kBetaVersion);
    EXPECT_EQ(CreateDirectInput(nullptr, kDirectInputVersion, &other), PadResult::kInvalidParam);
    EXPECT_EQ(CreateDirectInput(instance, kDirectInputVersion, nullptr), PadResult::kInvalidParam);
    EXPECT_EQ(other, nullptr);

    for (HResult fault : {PadResult::kOutOfMemory, PadResult::kInvalidParam, PadResult::kGeneric}) {
        Harness::FailDirectInputCreation(fault);
        EXPECT_EQ(CreateDirectInput(instance, kDirectInputVersion, &other), fault);
        EXPECT_EQ(other, nullptr);
    }
}

TEST_F(DirectInputTest, NothingIsListedByDefault) {
    EXPECT_TRUE(Enumerate(input).empty());
}

TEST_F(DirectInputTest, ListsConnectedPadsInConnectionOrder) {
    Harness::DirectInputPadConfig pad1;
    pad1.vendorId = 0x054C;
    pad1.productId = 0x0268;
    pad1.productName = u"PLAYSTATION(R)3 Controller";
    const Harness::PadId first = Harness::ConnectDirectInputPad(pad1);
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    Harness::XInputPadConfig hidden;
    hidden.listedByDirectInput = false;
    ASSERT_EQ(Harness::ConnectXInputPad(hidden), 1);

    const auto listed = Enumerate(input);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].instanceGuid, Harness::InstanceGuidOf(first));
    EXPECT_EQ(listed[0].productGuid.data1, 0x0268054Cu);
    EXPECT_EQ(listed[0].productGuid.data2, 0);
    EXPECT_EQ(listed[0].productGuid.data3, 0);
    EXPECT_EQ(listed[0].productGuid.data4, (std::array<uint8_t, 8>{0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44}));
    EXPECT_EQ(Text(listed[0].productName), u"PLAYSTATION(R)3 Controller");
    EXPECT_EQ(listed[0].deviceType & 0xFF, kDeviceTypeGamepad);
    EXPECT_EQ(listed[1].productGuid.data1, 0x028E045Eu); // the XInput pad, as the system lists it
    EXPECT_FALSE(listed[0].instanceGuid == listed[1].instanceGuid);
}

TEST_F(DirectInputTest, EnumerationFiltersStopsAndFails) {
    Harness::ConnectDirectInputPad({});
    Harness::DirectInputPadConfig rumble;
    rumble.forceFeedback = true;
    const Harness::PadId withForce = Harness::ConnectDirectInputPad(rumble);

    const auto forceOnly = Enumerate(input, kEnumAttachedOnly | kEnumForceFeedback);
    ASSERT_EQ(forceOnly.size(), 1u);
    EXPECT_EQ(forceOnly[0].instanceGuid, Harness::InstanceGuidOf(withForce));

    int calls = 0;
    EXPECT_EQ(input->EnumDevices(
                  kDeviceClassGameController,
                  [](const DeviceInstance*, void* context) {
                      ++*static_cast<int*>(context);
                      return kEnumStop;
                  },
                  &calls, kEnumAttachedOnly),
              PadResult::kOk);
    EXPECT_EQ(calls, 1);

    Harness::FailDeviceEnumeration(true);
    calls = 0;
    EXPECT_EQ(input->EnumDevices(
                  kDeviceClassGameController,
                  [](const DeviceInstance*, void* context) {
                      ++*static_cast<int*>(context);
                      return kEnumContinue;
                  },
                  &calls, kEnumAttachedOnly),
              PadResult::kGeneric);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(input->EnumDevices(kDeviceClassGameController, nullptr, nullptr, 0), PadResult::kInvalidParam);
}

TEST_F(DirectInputTest, ObjectsOfADevice) {
    Harness::DirectInputPadConfig config;
    config.axisMask = 0x3B; // X, Y, Rx, Ry, Rz (no Z)
    config.buttonCount = 3;
    config.povCount = 1;
    pad = Harness::ConnectDirectInputPad(config);
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);

    std::vector<DeviceObjectInstance> objects;
    auto collect = [](const DeviceObjectInstance* object, void* context) {
        static_cast<std::vector<DeviceObjectInstance>*>(context)->push_back(*object);
        return kEnumContinue;
    };
    ASSERT_EQ(device->EnumObjects(collect, &objects, kObjectAll), PadResult::kOk);
    ASSERT_EQ(objects.size(), 9u);
    const Guid* axisGuids[] = {&ObjectGuid::kXAxis, &ObjectGuid::kYAxis, &ObjectGuid::kRxAxis, &ObjectGuid::kRyAxis,
                               &ObjectGuid::kRzAxis};
    const uint32_t axisOffsets[] = {0, 4, 12, 16, 20};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(objects[i].typeGuid, *axisGuids[i]) << i;
        EXPECT_EQ(objects[i].offset, axisOffsets[i]) << i;
        EXPECT_EQ(objects[i].type, kObjectAbsoluteAxis | MakeObjectInstance(i)) << i;
    }
    EXPECT_EQ(objects[5].typeGuid, ObjectGuid::kPov);
    EXPECT_EQ(ObjectInstanceOf(objects[5].type), 0u);
    EXPECT_EQ(objects[8].typeGuid, ObjectGuid::kButton);
    EXPECT_EQ(ObjectInstanceOf(objects[8].type), 2u);
    EXPECT_EQ(objects[8].offset, 50u);

    objects.clear();
    ASSERT_EQ(device->EnumObjects(collect, &objects, kObjectButton), PadResult::kOk);
    EXPECT_EQ(objects.size(), 3u);
    objects.clear();
    ASSERT_EQ(device->EnumObjects(collect, &objects, kObjectPov), PadResult::kOk);
    EXPECT_EQ(objects.size(), 1u);

    DeviceCapabilities caps;
    ASSERT_EQ(device->GetCapabilities(&caps), PadResult::kOk);
    EXPECT_EQ(caps.flags, kCapsAttached | kCapsPolledDevice);
    EXPECT_EQ(caps.axes, 5u);
    EXPECT_EQ(caps.buttons, 3u);
    EXPECT_EQ(caps.povs, 1u);

    DeviceInstance info;
    ASSERT_EQ(device->GetDeviceInfo(&info), PadResult::kOk);
    EXPECT_EQ(info.productGuid, MakeProductGuid(0x054C, 0x05C4));
    EXPECT_EQ(Text(info.productName), u"Wireless Controller");
}

TEST_F(DirectInputTest, StateIsReportedInTheRangeSet) {
    OpenPad({});
    Harness::DirectInputPadInput raw;
    raw.axes = {Harness::RawAxisFor(-32768),
                Harness::RawAxisFor(32767),
                Harness::RawAxisFor(0),
                Harness::RawAxisFor(1234),
                0,
                65535};
    raw.pov[0] = 4500;
    raw.buttons[0] = true;
    raw.buttons[13] = true;
    raw.buttons[14] = true; // beyond the 14 buttons of the pad
    ASSERT_TRUE(Harness::SetDirectInputPadInput(pad, raw));
    EXPECT_EQ(device->Poll(), PadResult::kOk);
    const JoystickState state = Read();
    EXPECT_EQ(state.x, -32768);
    EXPECT_EQ(state.y, 32767);
    EXPECT_EQ(state.z, 0);
    EXPECT_EQ(state.rx, 1234);
    EXPECT_EQ(state.ry, -32768);
    EXPECT_EQ(state.rz, 32767);
    EXPECT_EQ(state.pov[0], 4500u);
    EXPECT_EQ(state.pov[1], kPovCentred);
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0x00);
    EXPECT_EQ(state.buttons[13], 0x80);
    EXPECT_EQ(state.buttons[14], 0x00);
}

TEST_F(DirectInputTest, DefaultRangeAndRangesByOffsetAndForTheDevice) {
    pad = Harness::ConnectDirectInputPad({});
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);
    ASSERT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kOk);
    Harness::DirectInputPadInput raw;
    raw.axes = {0, 65535, 32767, 32767, 32767, 32767};
    Harness::SetDirectInputPadInput(pad, raw);

    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    JoystickState state = Read();
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 65535);

    ASSERT_EQ(device->Unacquire(), PadResult::kOk);
    ASSERT_EQ(device->SetAxisRange(kPropertyHowDevice, 0, -100, 100), PadResult::kOk);
    ASSERT_EQ(device->SetAxisRange(kPropertyHowByOffset, 4, 0, 1000), PadResult::kOk);
    EXPECT_EQ(device->SetAxisRange(kPropertyHowByOffset, 48, 0, 1000), PadResult::kObjectNotFound);
    EXPECT_EQ(device->SetAxisRange(kPropertyHowById, kObjectPushButton, 0, 1000), PadResult::kObjectNotFound);
    EXPECT_EQ(device->SetAxisRange(kPropertyHowDevice, 0, 5, 5), PadResult::kInvalidParam);
    EXPECT_EQ(device->SetAxisRange(kPropertyHowDevice, 4, 0, 5), PadResult::kInvalidParam);
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    state = Read();
    EXPECT_EQ(state.x, -100);
    EXPECT_EQ(state.y, 1000);
    EXPECT_EQ(state.z, 0);
    EXPECT_EQ(device->SetAxisRange(kPropertyHowDevice, 0, 0, 1), PadResult::kAcquired);
    EXPECT_EQ(Harness::Devices()[0].axisRanges[1], (std::pair<int32_t, int32_t>{0, 1000}));
}

TEST_F(DirectInputTest, AcquireRules) {
    pad = Harness::ConnectDirectInputPad({});
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);
    JoystickState state;
    EXPECT_EQ(device->Acquire(), PadResult::kInvalidParam); // no data format yet
    EXPECT_EQ(device->SetDataFormat(nullptr), PadResult::kInvalidParam);
    const DataFormat other{kDataFormatAbsoluteAxis, 272};
    EXPECT_EQ(device->SetDataFormat(&other), PadResult::kInvalidParam);
    ASSERT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kOk);
    EXPECT_EQ(device->Poll(), PadResult::kNotAcquired);
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), PadResult::kNotAcquired);
    EXPECT_EQ(device->Unacquire(), PadResult::kFalse);
    EXPECT_EQ(device->Acquire(), PadResult::kOk);
    EXPECT_EQ(device->Acquire(), PadResult::kFalse);
    EXPECT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kAcquired);
    EXPECT_EQ(device->GetDeviceState(sizeof(state) - 4, &state), PadResult::kInvalidParam);
    EXPECT_EQ(device->GetDeviceState(sizeof(state), nullptr), PadResult::kInvalidParam);
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), PadResult::kOk);
    EXPECT_TRUE(Harness::Devices()[0].acquired);

    Harness::DirectInputPadConfig notPolled;
    notPolled.polled = false;
    DirectInputDevice* second = nullptr;
    const Harness::PadId other2 = Harness::ConnectDirectInputPad(notPolled);
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(other2), &second), PadResult::kOk);
    second->SetDataFormat(&JoystickDataFormat());
    second->Acquire();
    EXPECT_EQ(second->Poll(), PadResult::kFalse);
    second->Release();
}

TEST_F(DirectInputTest, CooperativeLevelNeedsAWindowForExclusiveOrForeground) {
    pad = Harness::ConnectDirectInputPad({});
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);
    const Window::WindowHandle window = MakeWindow();
    struct Case {
        Window::WindowHandle window;
        uint32_t flags;
        HResult result;
    };
    const Case cases[] = {
        {window, kCoopExclusive | kCoopBackground, PadResult::kOk},
        {window, kCoopNonExclusive | kCoopForeground, PadResult::kOk},
        {nullptr, kCoopNonExclusive | kCoopBackground, PadResult::kOk},
        {nullptr, kCoopExclusive | kCoopBackground, PadResult::kInvalidParam},
        {nullptr, kCoopNonExclusive | kCoopForeground, PadResult::kInvalidParam},
        {window, kCoopExclusive | kCoopNonExclusive | kCoopBackground, PadResult::kInvalidParam},
        {window, kCoopExclusive, PadResult::kInvalidParam},
        {window, kCoopForeground | kCoopBackground | kCoopExclusive, PadResult::kInvalidParam},
        {window, kCoopExclusive | kCoopBackground | 0x100, PadResult::kInvalidParam},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device->SetCooperativeLevel(c.window, c.flags), c.result) << std::hex << c.flags;
    }
    ASSERT_EQ(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground), PadResult::kOk);
    Window::DestroyWindow(window);
    EXPECT_EQ(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground), PadResult::kInvalidParam);
    EXPECT_EQ(Harness::Devices()[0].cooperativeFlags, kCoopExclusive | kCoopBackground);
}

TEST_F(DirectInputTest, UnpluggedDeviceIsLostAndANewInstanceComesBack) {
    OpenPad({});
    const Guid oldInstance = Harness::InstanceGuidOf(pad);
    ASSERT_TRUE(Harness::DisconnectPad(pad));
    EXPECT_TRUE(Enumerate(input).empty());
    EXPECT_EQ(device->Poll(), PadResult::kInputLost);
    EXPECT_FALSE(Harness::Devices()[0].acquired);
    EXPECT_EQ(device->Acquire(), PadResult::kUnplugged);
    JoystickState state;
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), PadResult::kNotAcquired);
    DeviceCapabilities caps;
    ASSERT_EQ(device->GetCapabilities(&caps), PadResult::kOk);
    EXPECT_EQ(caps.flags & kCapsAttached, 0u);

    DirectInputDevice* stale = nullptr;
    EXPECT_EQ(input->CreateDevice(oldInstance, &stale), PadResult::kDeviceNotRegistered);
    EXPECT_EQ(stale, nullptr);

    const Harness::PadId again = Harness::ConnectDirectInputPad({});
    const auto listed = Enumerate(input);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed[0].instanceGuid == oldInstance);
    EXPECT_EQ(listed[0].instanceGuid, Harness::InstanceGuidOf(again));
    EXPECT_EQ(device->Acquire(), PadResult::kUnplugged); // the old object stays unplugged
}

TEST_F(DirectInputTest, LostWhileReadingState) {
    OpenPad({});
    ASSERT_TRUE(Harness::DisconnectPad(pad));
    JoystickState state;
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), PadResult::kInputLost);
    EXPECT_EQ(device->Poll(), PadResult::kNotAcquired);
}

TEST_F(DirectInputTest, XInputPadAsDirectInputSeesIt) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    const auto listed = Enumerate(input);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(input->CreateDevice(listed[0].instanceGuid, &device), PadResult::kOk);
    ASSERT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kOk);
    ASSERT_EQ(device->SetAxisRange(kPropertyHowDevice, 0, -32768, 32767), PadResult::kOk);
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    XInputGamepad gamepad;
    gamepad.thumbLX = 1000;
    gamepad.thumbLY = 2000;
    gamepad.buttons = XInputButton::kB | XInputButton::kDPadUp | XInputButton::kDPadRight;
    Harness::SetXInputGamepad(0, gamepad);
    const JoystickState state = Read();
    EXPECT_EQ(state.x, 1000);
    EXPECT_EQ(state.y, -2001); // DirectInput's Y grows downwards
    EXPECT_EQ(state.buttons[1], 0x80);
    EXPECT_EQ(state.buttons[0], 0x00);
    EXPECT_EQ(state.pov[0], 4500u);
    DeviceCapabilities caps;
    device->GetCapabilities(&caps);
    EXPECT_EQ(caps.flags & kCapsForceFeedback, 0u);
}

TEST_F(DirectInputTest, InjectedDeviceStepFailures) {
    Harness::DirectInputPadConfig config;
    config.forceFeedback = true;
    pad = Harness::ConnectDirectInputPad(config);
    const Guid instance = Harness::InstanceGuidOf(pad);
    const auto noObjects = [](const DeviceObjectInstance*, void*) { return kEnumContinue; };
    const auto noEffects = [](const EffectInfo*, void*) { return kEnumContinue; };

    Harness::FailDeviceStep(pad, Harness::DeviceStep::CreateDevice, true);
    EXPECT_EQ(input->CreateDevice(instance, &device), PadResult::kGeneric);
    Harness::FailDeviceStep(pad, Harness::DeviceStep::CreateDevice, false);
    ASSERT_EQ(input->CreateDevice(instance, &device), PadResult::kOk);

    struct Case {
        Harness::DeviceStep step;
        std::function<HResult()> call;
        HResult failure;
    };
    DeviceCapabilities caps;
    DeviceInstance info;
    DirectInputEffect* effect = nullptr;
    const Case cases[] = {
        {Harness::DeviceStep::SetDataFormat, [&] { return device->SetDataFormat(&JoystickDataFormat()); },
         PadResult::kGeneric},
        {Harness::DeviceStep::SetCooperativeLevel,
         [&] { return device->SetCooperativeLevel(nullptr, kCoopNonExclusive | kCoopBackground); },
         PadResult::kGeneric},
        {Harness::DeviceStep::EnumObjects, [&] { return device->EnumObjects(noObjects, nullptr, kObjectAll); },
         PadResult::kGeneric},
        {Harness::DeviceStep::SetAxisRange, [&] { return device->SetAxisRange(kPropertyHowDevice, 0, -1, 1); },
         PadResult::kGeneric},
        {Harness::DeviceStep::GetCapabilities, [&] { return device->GetCapabilities(&caps); }, PadResult::kGeneric},
        {Harness::DeviceStep::EnumEffects, [&] { return device->EnumEffects(noEffects, nullptr, kEffectTypeAll); },
         PadResult::kGeneric},
        {Harness::DeviceStep::CreateEffect,
         [&] {
             const HResult r = device->CreateEffect(EffectGuid::kConstantForce, nullptr, &effect);
             if (effect) {
                 effect->Release();
                 effect = nullptr;
             }
             return r;
         },
         PadResult::kGeneric},
        {Harness::DeviceStep::GetDeviceInfo, [&] { return device->GetDeviceInfo(&info); }, PadResult::kGeneric},
        {Harness::DeviceStep::Acquire, [&] { return device->Acquire(); }, PadResult::kOtherAppHasPriority},
    };
    for (const Case& c : cases) {
        Harness::FailDeviceStep(pad, c.step, true);
        EXPECT_EQ(c.call(), c.failure) << static_cast<int>(c.step);
        Harness::FailDeviceStep(pad, c.step, false);
        EXPECT_TRUE(Succeeded(c.call())) << static_cast<int>(c.step);
    }
}

TEST_F(DirectInputTest, ReleasingDevicesFreesThem) {
    pad = Harness::ConnectDirectInputPad({});
    DirectInputDevice* second = nullptr;
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &second), PadResult::kOk);
    EXPECT_EQ(Harness::Devices().size(), 1u);
    EXPECT_EQ(Harness::LiveObjects(), baselineObjects + 2);
    second->AddRef();
    EXPECT_EQ(second->Release(), 1u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_TRUE(Harness::Devices().empty());
}

} // namespace
} // namespace Platform::Pad
