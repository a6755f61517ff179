#include "engine/core/input/InputManager.h"

#include "engine/core/input/InputAction.h"
#include "engine/core/input/InputTestSupport.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "engine/core/input/TouchDevice.h"
#include "engine/graphics/TouchGestureRecognizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor {
namespace {

using ::testing::ElementsAre;
using Testing::InputTest;

// Every call of the recording devices, as "<kind>:<operation>".
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// A device of kind Base that records its calls and answers configured results.
template <typename Base> class RecordingDevice : public Base {
public:
    explicit RecordingDevice(int32_t initResult = 0, int32_t updateResult = 0, bool* deleted = nullptr)
        : m_initResult(initResult), m_updateResult(updateResult), m_deleted(deleted) {}
    ~RecordingDevice() override {
        Log("delete");
        if (m_deleted != nullptr) {
            *m_deleted = true;
        }
    }
    int32_t Initialize(int32_t reserved) override {
        Log("init" + std::to_string(reserved));
        this->m_initialized = m_initResult == 0 ? 1 : 0;
        return m_initResult;
    }
    void Terminate() override {
        Log("term");
        this->m_initialized = 0;
    }
    int32_t Update(float delta) override {
        Log("update");
        lastDelta = delta;
        return m_updateResult;
    }
    int32_t OnMessage(Platform::Window::WindowHandle, uint32_t message, uint64_t, int64_t) override {
        Log("msg" + std::to_string(message));
        return 0;
    }
    float lastDelta = -1.0f;

private:
    void Log(const std::string& what) { CallLog().push_back(std::to_string(this->GetKind()) + ":" + what); }
    int32_t m_initResult;
    int32_t m_updateResult;
    bool* m_deleted;
};

using RecordingPad = RecordingDevice<PadDeviceBase>;
using RecordingKeyboard = RecordingDevice<KeyboardDeviceBase>;
using RecordingMouse = RecordingDevice<MouseDevice>;
using RecordingTouch = RecordingDevice<TouchDeviceBase>;

// A device that reports a kind whose interface it does not implement.
class MislabelledDevice : public PadDeviceBase {
public:
    explicit MislabelledDevice(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }

private:
    int32_t m_kind;
};

class InputManagerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        CallLog().clear();
    }
    void InstallRecorders(int32_t padResult = 0, int32_t keyboardResult = 0, int32_t mouseResult = 0,
                          int32_t touchResult = 0) {
        ASSERT_EQ(manager->InstallDevice(std::make_unique<RecordingPad>(0, padResult)), 0);
        ASSERT_EQ(manager->InstallDevice(std::make_unique<RecordingKeyboard>(0, keyboardResult)), 0);
        ASSERT_EQ(manager->InstallDevice(std::make_unique<RecordingMouse>(0, mouseResult)), 0);
        ASSERT_EQ(manager->InstallDevice(std::make_unique<RecordingTouch>(0, touchResult)), 0);
        CallLog().clear();
    }
};

TEST_F(InputManagerTest, DefaultDevicesAnswerZeroRecordsNeverNull) {
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        InputDevice* device = manager->GetDevice(kind);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetKind(), kind);
        EXPECT_EQ(device->GetCount(), 0);
        EXPECT_EQ(device->IsInitialized(), 0);
        EXPECT_EQ(device->Update(0.5f), 0);
        EXPECT_EQ(device->OnMessage(nullptr, Platform::Window::Msg::kKeyDown, 'A', 0), 0);
        EXPECT_FALSE(manager->HasInstalledDevice(kind));
    }
    EXPECT_EQ(manager->GetDevice(4), nullptr);
    EXPECT_EQ(manager->GetDevice(-1), nullptr);

    const PadDeviceBase& pad = manager->GetPad();
    EXPECT_EQ(pad.GetMaxCount(), 16);
    EXPECT_EQ(pad.CountConnected(), 0);
    EXPECT_EQ(pad.GetEntryState(0), 0);
    ASSERT_NE(pad.GetInputState(0, 1), nullptr);
    EXPECT_EQ(pad.GetInputState(0, 1)->buttons, 0u);
    ASSERT_NE(pad.GetMergedState(0), nullptr);
    EXPECT_EQ(pad.GetMergedState(0)->axes[0], 0.0f);
    ASSERT_NE(pad.GetInfo(3), nullptr);
    EXPECT_EQ(pad.GetInfo(3)->axesPresent, 0u);
    ASSERT_NE(pad.GetVibration(0), nullptr);
    EXPECT_EQ(pad.GetName(0), nullptr);
    int32_t index = 77;
    EXPECT_EQ(pad.FindDown(1, 0xFFFFFFFFu, &index), 0);
    EXPECT_EQ(pad.FindPressed(1, 0xFFFFFFFFu, &index), 0);
    EXPECT_EQ(index, 77);

    const KeyboardDeviceBase& keyboard = manager->GetKeyboard();
    for (int32_t key : {0, 13, 65, 255}) {
        EXPECT_EQ(keyboard.IsKeyDown(key), 0);
        EXPECT_EQ(keyboard.IsKeyPressed(key), 0);
        EXPECT_EQ(keyboard.IsKeyReleased(key), 0);
    }
    EXPECT_EQ(keyboard.GetEventCount(0), 0);
    ASSERT_NE(keyboard.GetEvent(0, 0), nullptr);
    EXPECT_EQ(keyboard.GetEvent(0, 0)->type, 0);
    ASSERT_NE(keyboard.GetModifiers(), nullptr);
    EXPECT_EQ(keyboard.GetModifiers()[0] | keyboard.GetModifiers()[1] | keyboard.GetModifiers()[2], 0);

    const MouseDevice& mouse = manager->GetMouse();
    EXPECT_EQ(mouse.FindState(0), nullptr);
    EXPECT_EQ(GetMainPointer(mouse).buttons, 0u);

    const TouchDeviceBase& touch = manager->GetTouch();
    ASSERT_NE(touch.GetTouchState(0), nullptr);
    EXPECT_EQ(touch.GetTouchState(0)->count, 0);
    EXPECT_EQ(touch.GetTouchEventCount(0), 0);
    ASSERT_NE(touch.GetTouchEvent(0, 0), nullptr);
    EXPECT_EQ(touch.GetTouchEvent(0, 0)->kind, 0);
}

TEST_F(InputManagerTest, StartupCreatesDefaultMapAndRecognizersOfKindsOneTwoThree) {
    EXPECT_EQ(manager->FindActionMap(""), nullptr); // before Startup
    EXPECT_TRUE(manager->GetStopwatch().IsPaused());
    EXPECT_EQ(manager->Startup(), 0);
    EXPECT_FALSE(manager->GetStopwatch().IsPaused());

    ASSERT_EQ(manager->GetActionMapCount(), 1u);
    InputActionMap* defaultMap = manager->FindActionMap("");
    ASSERT_NE(defaultMap, nullptr);
    EXPECT_EQ(defaultMap->GetName(), "");

    ASSERT_EQ(manager->GetGestureRecognizers().size(), 3u);
    EXPECT_EQ(manager->GetGestureRecognizers()[0]->GetKind(), 1);
    EXPECT_EQ(manager->GetGestureRecognizers()[1]->GetKind(), 2);
    EXPECT_EQ(manager->GetGestureRecognizers()[2]->GetKind(), 3);
}

TEST_F(InputManagerTest, ShutdownTerminatesRealDevicesInSlotOrderAndRestoresDefaults) {
    manager->Startup();
    manager->CreateActionMap("Hardware Credit");
    manager->GetPadMappings().Set("XInput Device", PadMapping::Identity());
    InstallRecorders();

    manager->Shutdown();

    EXPECT_THAT(CallLog(),
                ElementsAre("0:term", "0:delete", "1:term", "1:delete", "2:term", "2:delete", "3:term", "3:delete"));
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        EXPECT_FALSE(manager->HasInstalledDevice(kind));
        EXPECT_EQ(manager->GetDevice(kind)->IsInitialized(), 0);
    }
    EXPECT_EQ(manager->GetActionMapCount(), 0u);
    EXPECT_EQ(manager->FindActionMap("Hardware Credit"), nullptr);
    EXPECT_EQ(manager->GetPadMappings().Size(), 0u);
    EXPECT_TRUE(manager->GetGestureRecognizers().empty());

    // Startup may run again.
    manager->Startup();
    EXPECT_NE(manager->FindActionMap(nullptr), nullptr);
    EXPECT_EQ(manager->GetGestureRecognizers().size(), 3u);
}

TEST_F(InputManagerTest, UpdateRunsAllDevicesInSlotOrderAndReturnsFirstNonZero) {
    manager->Startup();
    InstallRecorders(0, -5, 0, -9);
    EXPECT_EQ(Frame(), -5);
    EXPECT_THAT(CallLog(), ElementsAre("0:update", "1:update", "2:update", "3:update"));

    CallLog().clear();
    manager->RemoveDevice(InputDeviceKind::Keyboard);
    CallLog().clear();
    EXPECT_EQ(Frame(), -9);
    EXPECT_THAT(CallLog(), ElementsAre("0:update", "2:update", "3:update"));
}

TEST_F(InputManagerTest, UpdatePassesStopwatchDeltaAndNoTickBeforeStartup) {
    auto pad = std::make_unique<RecordingPad>();
    RecordingPad* raw = pad.get();
    manager->InstallDevice(std::move(pad));

    clock.AdvanceMilliseconds(1000);
    manager->Update();
    EXPECT_EQ(raw->lastDelta, 0.0f); // paused before Startup

    manager->Startup();
    clock.AdvanceMilliseconds(250);
    manager->Update();
    EXPECT_FLOAT_EQ(raw->lastDelta, 0.25f); // the paused time does not count
    clock.AdvanceMilliseconds(16);
    manager->Update();
    EXPECT_FLOAT_EQ(raw->lastDelta, 0.016f);
}

TEST_F(InputManagerTest, InstallDeviceResults) {
    struct Case {
        int32_t initResult;
        int32_t expected;
        bool stays;
    };
    const Case cases[] = {{0, 0, true}, {-2, 0, false}, {-6, -6, false}, {-1, -1, false}, {-3, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initResult);
        bool deleted = false;
        EXPECT_EQ(manager->InstallDevice(std::make_unique<RecordingTouch>(c.initResult, 0, &deleted)), c.expected);
        EXPECT_EQ(manager->HasInstalledDevice(3), c.stays);
        EXPECT_EQ(deleted, !c.stays);
        EXPECT_NE(manager->GetDevice(3), nullptr);
        manager->RemoveDevice(3);
    }
}

TEST_F(InputManagerTest, InstallDeviceNullAndMislabelledDevices) {
    EXPECT_EQ(manager->InstallDevice(nullptr), 0);
    EXPECT_EQ(manager->InstallDevice(std::make_unique<MislabelledDevice>(7)), InputResult::kBadArgument);
    EXPECT_EQ(manager->InstallDevice(std::make_unique<MislabelledDevice>(1)), InputResult::kBadArgument);
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        EXPECT_FALSE(manager->HasInstalledDevice(kind));
    }
}

TEST_F(InputManagerTest, InstallingOverARealDeviceTerminatesAndDeletesTheOldOneFirst) {
    bool firstDeleted = false;
    manager->InstallDevice(std::make_unique<RecordingMouse>(0, 0, &firstDeleted));
    CallLog().clear();
    manager->InstallDevice(std::make_unique<RecordingMouse>());
    EXPECT_TRUE(firstDeleted);
    EXPECT_THAT(CallLog(), ElementsAre("2:term", "2:delete", "2:init0"));
    EXPECT_EQ(manager->GetMouse().IsInitialized(), 1);
}

TEST_F(InputManagerTest, RemoveDeviceWithDefaultInSlotDoesNothing) {
    InputDevice* before = manager->GetDevice(1);
    manager->RemoveDevice(1);
    manager->RemoveDevice(9);
    EXPECT_EQ(manager->GetDevice(1), before);
    EXPECT_TRUE(CallLog().empty());
}

TEST_F(InputManagerTest, ForwardMessageReachesAllFourDevicesInSlotOrder) {
    InstallRecorders();
    EXPECT_EQ(manager->ForwardMessage(nullptr, 0x100, 0, 0), 0);
    EXPECT_THAT(CallLog(), ElementsAre("0:msg256", "1:msg256", "2:msg256", "3:msg256"));
}

TEST_F(InputManagerTest, ActionMapRegistry) {
    manager->Startup();
    InputActionMap* defaultMap = manager->FindActionMap("");
    EXPECT_EQ(manager->CreateActionMap(nullptr), defaultMap);
    EXPECT_EQ(manager->CreateActionMap(""), defaultMap);
    EXPECT_EQ(manager->FindActionMap(nullptr), defaultMap);

    InputActionMap* credit = manager->CreateActionMap("Hardware Credit");
    ASSERT_NE(credit, nullptr);
    EXPECT_NE(credit, defaultMap);
    EXPECT_EQ(credit->GetName(), "Hardware Credit");
    EXPECT_EQ(credit->GetRepeatDelay(), 0.5f);
    EXPECT_EQ(credit->GetRepeatInterval(), 1.0f / 12.0f);
    EXPECT_EQ(credit->GetPadStage(), 1);
    EXPECT_EQ(manager->CreateActionMap("Hardware Credit"), credit);
    EXPECT_EQ(manager->FindActionMap("Hardware Credit"), credit);

    EXPECT_EQ(manager->FindActionMap("Hardware JV"), defaultMap);
    EXPECT_EQ(manager->GetActionMapCount(), 2u); // finding never registers

    manager->DestroyActionMap("");
    manager->DestroyActionMap(nullptr);
    EXPECT_EQ(manager->FindActionMap(""), defaultMap);
    manager->DestroyActionMap("Hardware Credit");
    EXPECT_EQ(manager->FindActionMap("Hardware Credit"), defaultMap);
    EXPECT_EQ(manager->GetActionMapCount(), 1u);
}

TEST_F(InputManagerTest, CreateActionMapFallsBackToDefaultWhenOutOfMemory) {
    InputActionMap* early = manager->CreateActionMap("Early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(manager->FindActionMap("Early"), early);
    manager->DestroyActionMap("Early");
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(manager->CreateActionMap("Lost"), nullptr); // no default map before Startup

    manager->Startup();
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(manager->CreateActionMap("Lost"), manager->FindActionMap(""));
    EXPECT_EQ(manager->GetActionMapCount(), 1u);
}

TEST_F(InputManagerTest, UpdateEvaluatesActionMapsAfterTheDevices) {
    // A keyboard whose key 65 reads down only after its Update ran.
    class LateKeyboard : public KeyboardDeviceBase {
    public:
        int32_t Update(float) override {
            down = 1;
            return 0;
        }
        int32_t IsKeyDown(int32_t key) const override { return key == 65 ? down : 0; }
        int32_t down = 0;
    };
    manager->Startup();
    manager->InstallDevice(std::make_unique<LateKeyboard>());
    InputAction* action = manager->FindActionMap("")->FindOrCreateAction("Fire");
    action->AddBinding(BindingKind::kKey, 0, 65);
    Frame();
    EXPECT_EQ(action->IsPressed(), 1);
}

TEST(StopwatchTest, ResumeShiftsCountersByPausedTimeAndTickMeasuresFrames) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    Stopwatch stopwatch;
    EXPECT_TRUE(stopwatch.IsPaused());
    EXPECT_EQ(stopwatch.GetStartCounter(), 0);
    clock.AdvanceTicks(5000);
    EXPECT_EQ(stopwatch.Tick(), 0.0f); // paused: no tick
    EXPECT_EQ(stopwatch.GetPreviousTickCounter(), 0);

    stopwatch.Resume();
    EXPECT_EQ(stopwatch.GetStartCounter(), 5000);
    EXPECT_EQ(stopwatch.GetPreviousTickCounter(), 5000);
    EXPECT_EQ(stopwatch.GetStopCounter(), 0);

    clock.AdvanceTicks(2500000); // 0.25 s
    EXPECT_FLOAT_EQ(stopwatch.Tick(), 0.25f);
    EXPECT_EQ(stopwatch.GetPreviousTickCounter(), 2505000);

    stopwatch.Pause();
    clock.AdvanceTicks(10000000);
    stopwatch.Resume();
    clock.AdvanceTicks(1000000);
    EXPECT_FLOAT_EQ(stopwatch.Tick(), 0.1f);
    EXPECT_FLOAT_EQ(stopwatch.GetElapsed(), 0.35f); // the paused second does not count
}

TEST(StopwatchTest, PausedTicksKeepDeltaAndMeasureElapsedToThePause) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    Stopwatch stopwatch;
    clock.AdvanceTicks(7000000);
    EXPECT_EQ(stopwatch.Tick(), 0.0f); // paused from creation: (0 - 0) / f
    EXPECT_EQ(stopwatch.GetElapsed(), 0.0f);
    stopwatch.Resume();
    clock.AdvanceTicks(500000);
    EXPECT_FLOAT_EQ(stopwatch.Tick(), 0.05f);
    clock.AdvanceTicks(1500000);
    stopwatch.Pause(); // 0.2 s after the start
    for (int tick = 0; tick < 2; ++tick) {
        clock.AdvanceTicks(3000000);
        EXPECT_FLOAT_EQ(stopwatch.Tick(), 0.05f) << tick;
        EXPECT_FLOAT_EQ(stopwatch.GetElapsed(), 0.2f) << tick;
    }
    EXPECT_EQ(stopwatch.GetStopCounter(), 9000000);
}

TEST(StopwatchTest, ACounterBehindTheStartWrapsAsAnUnsignedValue) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    clock.AdvanceTicks(10000000);
    Stopwatch stopwatch;
    stopwatch.Resume(); // start and previous tick at 1 s
    clock.AdvanceTicks(-20000000);
    // (0 - 1 s) wraps to 2^64 - 10^7 ticks: about 1.8e12 s.
    EXPECT_FLOAT_EQ(stopwatch.Tick(), static_cast<float>(UINT64_MAX - 9999999ull) / 1.0e7f);
}

} // namespace
} // namespace Vantor
