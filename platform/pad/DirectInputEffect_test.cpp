#include "platform/pad/DirectInput.h"

#include "platform/pad/PadTestSupport.h"

#include <functional>

namespace Platform::Pad {
namespace {

using TestSupport::PadTest;

// A force-feedback pad opened as the game opens one: joystick format, exclusive and background
// on a window, the first listed effect created with a constant force of magnitude 0 on X and Y,
// then acquired.
class EffectTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        window = MakeWindow();
        input = MakeInterface();
        Harness::DirectInputPadConfig config;
        config.forceFeedback = true;
        pad = Harness::ConnectDirectInputPad(config);
        ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(pad), &device), PadResult::kOk);
        ASSERT_EQ(device->SetDataFormat(&JoystickDataFormat()), PadResult::kOk);
        ASSERT_EQ(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground), PadResult::kOk);
    }
    void TearDown() override {
        if (effect) {
            effect->Release();
        }
        device->Release();
        input->Release();
        EXPECT_EQ(Harness::LiveObjects(), baselineObjects);
        PadTest::TearDown();
    }

    // The parameters the game creates its effect with.
    EffectParameters CreationParameters() {
        EffectParameters p;
        p.flags = kEffectCartesian | kEffectObjectOffsets;
        p.duration = kInfinite;
        p.gain = kMaxGain;
        p.triggerButton = kNoTrigger;
        p.axisCount = 2;
        p.axes = axes;
        p.directions = directions;
        p.typeSpecificSize = sizeof(ConstantForce);
        p.typeSpecific = &force;
        return p;
    }

    Guid FirstEffect() {
        Guid first;
        EXPECT_EQ(device->EnumEffects(
                      [](const EffectInfo* info, void* context) {
                          *static_cast<Guid*>(context) = info->guid;
                          return kEnumStop;
                      },
                      &first, kEffectTypeAll),
                  PadResult::kOk);
        return first;
    }

    void CreateEffect() {
        const EffectParameters p = CreationParameters();
        ASSERT_EQ(device->CreateEffect(FirstEffect(), &p, &effect), PadResult::kDownloadSkipped);
        ASSERT_NE(effect, nullptr);
    }

    // Sets direction and magnitude and starts, as a vibration update does.
    HResult Vibrate(int32_t a, int32_t b, int32_t magnitude) {
        const int32_t direction[2] = {a, b};
        ConstantForce strength{magnitude};
        EffectParameters p;
        p.flags = kEffectCartesian | kEffectObjectOffsets;
        p.axisCount = 2;
        p.axes = axes;
        p.directions = direction;
        p.typeSpecificSize = sizeof(strength);
        p.typeSpecific = &strength;
        return effect->SetParameters(&p, kEffectParamDirection | kEffectParamTypeSpecific | kEffectParamStart);
    }

    Window::WindowHandle window = nullptr;
    DirectInput* input = nullptr;
    DirectInputDevice* device = nullptr;
    DirectInputEffect* effect = nullptr;
    Harness::PadId pad = Harness::kNoPad;
    uint32_t axes[2] = {0, 4};
    int32_t directions[2] = {0, 0};
    ConstantForce force{0};
};

TEST_F(EffectTest, ListsConstantForceFirst) {
    std::vector<EffectInfo> effects;
    ASSERT_EQ(device->EnumEffects(
                  [](const EffectInfo* info, void* context) {
                      static_cast<std::vector<EffectInfo>*>(context)->push_back(*info);
                      return kEnumContinue;
                  },
                  &effects, kEffectTypeAll),
              PadResult::kOk);
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].guid, EffectGuid::kConstantForce);
    EXPECT_EQ(effects[0].type, kEffectTypeConstantForce);
    effects.clear();
    device->EnumEffects(
        [](const EffectInfo* info, void* context) {
            static_cast<std::vector<EffectInfo>*>(context)->push_back(*info);
            return kEnumContinue;
        },
        &effects, kEffectTypePeriodic);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].guid, EffectGuid::kSine);

    DeviceCapabilities caps;
    ASSERT_EQ(device->GetCapabilities(&caps), PadResult::kOk);
    EXPECT_NE(caps.flags & kCapsForceFeedback, 0u);

    std::vector<DeviceObjectInstance> actuators;
    device->EnumObjects(
        [](const DeviceObjectInstance* object, void* context) {
            static_cast<std::vector<DeviceObjectInstance>*>(context)->push_back(*object);
            return kEnumContinue;
        },
        &actuators, kObjectAxis | kObjectForceFeedbackActuator);
    ASSERT_EQ(actuators.size(), 2u);
    EXPECT_EQ(actuators[0].offset, 0u);
    EXPECT_EQ(actuators[1].offset, 4u);
}

TEST_F(EffectTest, PadWithoutForceFeedbackHasNoEffects) {
    const Harness::PadId plain = Harness::ConnectDirectInputPad({});
    DirectInputDevice* other = nullptr;
    ASSERT_EQ(input->CreateDevice(Harness::InstanceGuidOf(plain), &other), PadResult::kOk);
    int listed = 0;
    other->EnumEffects(
        [](const EffectInfo*, void* context) {
            ++*static_cast<int*>(context);
            return kEnumContinue;
        },
        &listed, kEffectTypeAll);
    EXPECT_EQ(listed, 0);
    DirectInputEffect* none = nullptr;
    EXPECT_EQ(other->CreateEffect(EffectGuid::kConstantForce, nullptr, &none), PadResult::kNotImplemented);
    EXPECT_EQ(none, nullptr);
    other->Release();
}

TEST_F(EffectTest, CreatedBeforeAcquireThenStartedByAVibrationUpdate) {
    CreateEffect();
    auto record = Harness::Effects().at(0);
    EXPECT_TRUE(record.alive);
    EXPECT_FALSE(record.downloaded);
    EXPECT_FALSE(record.playing);
    EXPECT_EQ(record.type, EffectGuid::kConstantForce);
    EXPECT_EQ(record.duration, kInfinite);
    EXPECT_EQ(record.gain, kMaxGain);
    EXPECT_EQ(record.triggerButton, kNoTrigger);
    EXPECT_EQ(record.axes, (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(record.directions, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(record.magnitude, 0);

    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    EXPECT_EQ(Vibrate(10000, 5000, 10000), PadResult::kOk);
    record = Harness::Effects().at(0);
    EXPECT_TRUE(record.playing);
    EXPECT_TRUE(record.downloaded);
    EXPECT_EQ(record.starts, 1u);
    EXPECT_EQ(record.directions, (std::vector<int32_t>{10000, 5000}));
    EXPECT_EQ(record.magnitude, 10000);
    EXPECT_EQ(record.gain, kMaxGain); // not named by the update

    EXPECT_EQ(Vibrate(0, 0, 0), PadResult::kOk);
    record = Harness::Effects().at(0);
    EXPECT_EQ(record.magnitude, 0);
    EXPECT_EQ(record.starts, 2u);

    const auto log = Harness::EffectLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, Harness::EffectCall::Kind::Create);
    EXPECT_EQ(log[0].result, PadResult::kDownloadSkipped);
    EXPECT_EQ(log[1].kind, Harness::EffectCall::Kind::SetParameters);
    EXPECT_EQ(log[1].flags, kEffectParamDirection | kEffectParamTypeSpecific | kEffectParamStart);
}

TEST_F(EffectTest, StartingNeedsExclusiveAcquisition) {
    CreateEffect();
    EXPECT_EQ(Vibrate(1, 1, 100), PadResult::kNotExclusiveAcquired); // not acquired
    EXPECT_EQ(effect->Start(1, 0), PadResult::kNotExclusiveAcquired);
    ASSERT_EQ(device->SetCooperativeLevel(window, kCoopNonExclusive | kCoopBackground), PadResult::kOk);
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    EXPECT_EQ(Vibrate(1, 1, 100), PadResult::kNotExclusiveAcquired);
    EXPECT_FALSE(Harness::Effects().at(0).playing);
    EXPECT_EQ(Harness::Effects().at(0).magnitude, 100); // the parameters are kept

    ASSERT_EQ(device->Unacquire(), PadResult::kOk);
    ASSERT_EQ(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground), PadResult::kOk);
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    EXPECT_EQ(effect->Start(kInfinite, 0), PadResult::kOk);
    EXPECT_TRUE(Harness::Effects().at(0).playing);
    EXPECT_EQ(effect->Stop(), PadResult::kOk);
    EXPECT_FALSE(Harness::Effects().at(0).playing);
    EXPECT_EQ(effect->Start(0, 0), PadResult::kInvalidParam);
}

TEST_F(EffectTest, UnacquireAndUnplugStopTheEffect) {
    CreateEffect();
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    ASSERT_EQ(Vibrate(1, 0, 5000), PadResult::kOk);
    ASSERT_EQ(device->Unacquire(), PadResult::kOk);
    EXPECT_FALSE(Harness::Effects().at(0).playing);

    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    ASSERT_EQ(Vibrate(1, 0, 5000), PadResult::kOk);
    ASSERT_TRUE(Harness::DisconnectPad(pad));
    EXPECT_FALSE(Harness::Effects().at(0).playing);
    EXPECT_EQ(Vibrate(1, 0, 5000), PadResult::kInputLost);
    EXPECT_EQ(effect->Start(1, 0), PadResult::kInputLost);
    EXPECT_EQ(effect->Stop(), PadResult::kInputLost);
}

TEST_F(EffectTest, RefusesInconsistentParameters) {
    CreateEffect();
    ASSERT_EQ(device->Acquire(), PadResult::kOk);
    struct Case {
        const char* name;
        std::function<void(EffectParameters&)> change;
        uint32_t flags;
    };
    static const uint32_t zAxis[2] = {0, 8};
    static const uint32_t sameAxis[2] = {0, 0};
    static const uint32_t threeAxes[3] = {0, 4, 8};
    static ConstantForce tooStrong{10001};
    const Case cases[] = {
        {"no axes", [](EffectParameters& p) { p.axisCount = 0; }, kEffectParamAxes},
        {"null axes", [](EffectParameters& p) { p.axes = nullptr; }, kEffectParamAxes},
        {"an axis without actuator", [](EffectParameters& p) { p.axes = zAxis; }, kEffectParamAxes},
        {"one axis twice", [](EffectParameters& p) { p.axes = sameAxis; }, kEffectParamAxes},
        {"three axes",
         [](EffectParameters& p) {
             p.axes = threeAxes;
             p.axisCount = 3;
         },
         kEffectParamAxes},
        {"axes named two ways", [](EffectParameters& p) { p.flags |= kEffectObjectIds; }, kEffectParamAxes},
        {"no coordinates", [](EffectParameters& p) { p.flags = kEffectObjectOffsets; }, kEffectParamDirection},
        {"two coordinate systems", [](EffectParameters& p) { p.flags |= kEffectPolar; }, kEffectParamDirection},
        {"null directions", [](EffectParameters& p) { p.directions = nullptr; }, kEffectParamDirection},
        {"gain above 10000", [](EffectParameters& p) { p.gain = 10001; }, kEffectParamGain},
        {"magnitude above 10000", [](EffectParameters& p) { p.typeSpecific = &tooStrong; }, kEffectParamTypeSpecific},
        {"wrong type size", [](EffectParameters& p) { p.typeSpecificSize = 8; }, kEffectParamTypeSpecific},
        {"null type data", [](EffectParameters& p) { p.typeSpecific = nullptr; }, kEffectParamTypeSpecific},
        {"trigger that is no button", [](EffectParameters& p) { p.triggerButton = 8; }, kEffectParamTriggerButton},
        {"unknown flag", [](EffectParameters&) {}, 0x1000},
    };
    for (const Case& c : cases) {
        EffectParameters p = CreationParameters();
        c.change(p);
        EXPECT_EQ(effect->SetParameters(&p, c.flags), PadResult::kInvalidParam) << c.name;
    }
    EXPECT_EQ(effect->SetParameters(nullptr, kEffectParamGain), PadResult::kInvalidParam);
    const auto record = Harness::Effects().at(0);
    EXPECT_EQ(record.axes, (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(record.gain, kMaxGain);
    EXPECT_EQ(record.magnitude, 0);

    EffectParameters trigger = CreationParameters();
    trigger.triggerButton = 48 + 2; // button 3 by offset
    EXPECT_EQ(effect->SetParameters(&trigger, kEffectParamTriggerButton), PadResult::kOk);

    DirectInputEffect* bad = nullptr;
    EffectParameters noAxes = CreationParameters();
    noAxes.axisCount = 0;
    EXPECT_EQ(device->CreateEffect(EffectGuid::kConstantForce, &noAxes, &bad), PadResult::kInvalidParam);
    EXPECT_EQ(bad, nullptr);
    const Guid unknown{1, 2, 3, {}};
    EXPECT_EQ(device->CreateEffect(unknown, nullptr, &bad), PadResult::kInvalidParam);
}

TEST_F(EffectTest, ReleaseRecordsAndKeepsTheDeviceUntilThen) {
    CreateEffect();
    EXPECT_EQ(Harness::LiveObjects(), baselineObjects + 3);
    device->AddRef();
    EXPECT_EQ(device->Release(), 2u); // the effect holds one
    effect->Release();
    effect = nullptr;
    const auto record = Harness::Effects().at(0);
    EXPECT_FALSE(record.alive);
    EXPECT_EQ(Harness::EffectLog().back().kind, Harness::EffectCall::Kind::Release);
    EXPECT_EQ(Harness::LiveObjects(), baselineObjects + 2);
}

} // namespace
} // namespace Platform::Pad
