#include "engine/graphics/GraphicsDevice.h"

#include "engine/graphics/GraphicsDeviceTestSupport.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

void CallbackA(const uint64_t*) {}
void CallbackB(const uint64_t*) {}
void CallbackC(const uint64_t*) {}

TEST(GraphicsDeviceCallbackTest, RegisteredCallbacksTakeSlotsSixteenToThirtyOne) {
    TestGraphicsDevice device;
    device.SetCallback(5, &CallbackA);
    EXPECT_EQ(5, device.RegisterCallback(&CallbackA)); // already present: no new slot
    EXPECT_EQ(16, device.RegisterCallback(&CallbackB));
    EXPECT_EQ(16, device.RegisterCallback(&CallbackB));
    EXPECT_EQ(-1, device.RegisterCallback(nullptr));
    EXPECT_EQ(-1, device.FindCallback(nullptr));
    EXPECT_EQ(-1, device.FindCallback(&CallbackC));
    for (int32_t slot = 17; slot < 32; ++slot) {
        device.SetCallback(slot, &CallbackA);
    }
    EXPECT_EQ(-1, device.RegisterCallback(&CallbackC)); // 16-31 all used
    device.ClearCallback(20);
    EXPECT_EQ(20, device.RegisterCallback(&CallbackC));
    device.SetCallback(32, &CallbackC); // out of range: ignored
    device.SetCallback(-1, &CallbackC);
    device.ClearCallback(40);
    EXPECT_EQ(nullptr, device.GetCallback(32));
    EXPECT_EQ(&CallbackC, device.GetCallback(20));
}

TEST(GraphicsDeviceLockTest, LockIsReentrantAndExcludesOtherThreads) {
    TestGraphicsDevice device;
    EXPECT_EQ(-1, device.GetLockOwner());
    device.Lock();
    device.Lock();
    EXPECT_EQ(2, device.GetLockCount());
    EXPECT_NE(-1, device.GetLockOwner());

    std::atomic<bool> entered{false};
    std::atomic<int32_t> ownerSeen{-1};
    std::thread other([&] {
        device.Lock();
        entered.store(true);
        ownerSeen.store(device.GetLockOwner());
        device.Unlock();
    });
    device.Unlock();
    EXPECT_FALSE(entered.load()); // still held once by this thread
    const int32_t mainOwner = device.GetLockOwner();
    device.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_NE(mainOwner, ownerSeen.load());
    EXPECT_EQ(-1, device.GetLockOwner());
    EXPECT_EQ(0, device.GetLockCount());
}

TEST(GraphicsDeviceStepsTest, StepsPerFrameFollowTheRates) {
    struct Case {
        float update;
        float render;
        int32_t steps;
    };
    const Case cases[] = {{60, 30, 2}, {60, 45, 1}, {60, 60, 1}, {0, 0, 1}, {59.94f, 29.97f, 1}, {120, 30, 4}};
    for (const Case& c : cases) {
        DisplaySettings settings;
        settings.updateRate = c.update;
        settings.renderRate = c.render;
        EXPECT_EQ(c.steps, GetStepsPerFrame(settings)) << c.update << "/" << c.render;
    }
}

// ---- Present settings validation in the base class ----

DisplaySettings Windowed(float update = 60.0f, float render = 60.0f) {
    DisplaySettings settings;
    settings.updateRate = update;
    settings.renderRate = render;
    settings.fullScreenMode = static_cast<int32_t>(FullScreenMode::Window);
    settings.displays[0] = DisplayMode{1280, 720, 0.0f};
    return settings;
}

class GraphicsDeviceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_device.SetDesktopMode(DisplayMode{1920, 1080, 60.0f});
        for (const DisplayMode& mode : {DisplayMode{1280, 720, 60.0f}, DisplayMode{1280, 800, 60.0f},
                                        DisplayMode{1920, 1080, 60.0f}, DisplayMode{1024, 768, 70.0f}}) {
            m_device.AddDisplayMode(mode);
        }
    }
    TestGraphicsDevice m_device;
};

TEST_F(GraphicsDeviceSettingsTest, FieldsAreClampedIntoTheirRanges) {
    struct Case {
        const char* name;
        void (*change)(DisplaySettings& s);
        bool (*check)(const DisplaySettings& s);
    };
    const Case cases[] = {
        {"render above update", [](DisplaySettings& s) { s.renderRate = 120.0f; },
         [](const DisplaySettings& s) { return s.renderRate == 60.0f; }},
        {"samples 0", [](DisplaySettings& s) { s.antiAliasingSamples = 0; },
         [](const DisplaySettings& s) { return s.antiAliasingSamples == 1; }},
        {"samples 40", [](DisplaySettings& s) { s.antiAliasingSamples = 40; },
         [](const DisplaySettings& s) { return s.antiAliasingSamples == 16; }},
        {"quality 12", [](DisplaySettings& s) { s.antiAliasingQuality = 12; },
         [](const DisplaySettings& s) { return s.antiAliasingQuality == 0; }},
        {"quality 16", [](DisplaySettings& s) { s.antiAliasingQuality = 16; },
         [](const DisplaySettings& s) { return s.antiAliasingQuality == 16; }},
        {"threshold -5", [](DisplaySettings& s) { s.vsyncThreshold = -5; },
         [](const DisplaySettings& s) { return s.vsyncThreshold == 0; }},
        {"threshold 150", [](DisplaySettings& s) { s.vsyncThreshold = 150; },
         [](const DisplaySettings& s) { return s.vsyncThreshold == 100; }},
        {"gamma 0.5", [](DisplaySettings& s) { s.gammaBias = 0.5f; },
         [](const DisplaySettings& s) { return s.gammaBias == 0.8f; }},
        {"gamma 2", [](DisplaySettings& s) { s.gammaBias = 2.0f; },
         [](const DisplaySettings& s) { return s.gammaBias == 1.2f; }},
        {"displays 0", [](DisplaySettings& s) { s.displayCount = 0; },
         [](const DisplaySettings& s) { return s.displayCount == 1; }},
        {"displays 9", [](DisplaySettings& s) { s.displayCount = 9; },
         [](const DisplaySettings& s) { return s.displayCount == 4; }},
        {"zero size",
         [](DisplaySettings& s) {
             s.displays[0] = DisplayMode{0, 0, 0.0f};
         },
         [](const DisplaySettings& s) { return s.displays[0].width == 1 && s.displays[0].height == 1; }},
        {"window takes the desktop refresh", [](DisplaySettings& s) { s.displays[0].refreshRate = 75.0f; },
         [](const DisplaySettings& s) { return s.displays[0].refreshRate == 60.0f; }},
        {"other displays copy display 0",
         [](DisplaySettings& s) {
             s.displays[2] = DisplayMode{640, 0, 50.0f};
             s.displays[3] = DisplayMode{800, 600, 50.0f};
         },
         [](const DisplaySettings& s) {
             return s.displays[1].width == 1280 && s.displays[2].width == 1280 && s.displays[2].refreshRate == 60.0f &&
                    s.displays[3].width == 800;
         }},
    };
    for (const Case& c : cases) {
        TestGraphicsDevice device;
        device.SetDesktopMode(DisplayMode{1920, 1080, 60.0f});
        DisplaySettings settings = Windowed();
        c.change(settings);
        device.SetPresentSettings(settings);
        DisplaySettings out;
        device.GetPresentSettings(&out);
        EXPECT_TRUE(c.check(out)) << c.name;
        EXPECT_TRUE(c.check(device.GetCurrentPresentSettings())) << c.name;
    }
}

TEST_F(GraphicsDeviceSettingsTest, MultiDisplayFlagTakesTheOutputCountOfTheCaps) {
    m_device.outputCount = 3;
    DeviceCreateParams params;
    params.flags = static_cast<uint32_t>(DeviceCreateFlag::MultiDisplay);
    m_device.Create(params);
    DisplaySettings settings = Windowed();
    settings.displayCount = 1;
    m_device.SetPresentSettings(settings);
    EXPECT_EQ(3, m_device.GetCurrentPresentSettings().displayCount);

    TestGraphicsDevice plain;
    plain.outputCount = 3;
    plain.Create(DeviceCreateParams{});
    plain.SetPresentSettings(settings);
    EXPECT_EQ(1, plain.GetCurrentPresentSettings().displayCount);
}

TEST_F(GraphicsDeviceSettingsTest, RatesGiveStepsSyncIntervalAndFrameInterval) {
    struct Case {
        float update;
        float render;
        int32_t vsync;
        float desktopRefresh;
        int32_t steps;
        int32_t sync;
        float interval;
    };
    const Case cases[] = {
        {60, 30, 1, 60, 2, 1, 1.0f / 30},
        {60, 45, 1, 60, 1, 1, 1.0f / 60},
        {59.94f, 59.94f, 1, 60, 1, 0, 1 / 59.94f},
        {144, 144, 1, 60, 1, 0, 1.0f / 144},
        {0, 0, 1, 60, 1, 0, 0.0f},
        {60, 60, 0, 60, 1, 0, 1.0f / 60},
        {30, 30, 1, 60, 1, 2, 1.0f / 30},
        {120, 60, 1, 60, 2, 1, 1.0f / 60},
        {240, 240, 1, 60, 1, 0, 1.0f / 240},
    };
    for (const Case& c : cases) {
        TestGraphicsDevice device;
        device.SetDesktopMode(DisplayMode{1920, 1080, c.desktopRefresh});
        DisplaySettings settings = Windowed(c.update, c.render);
        settings.vsync = c.vsync;
        device.SetPresentSettings(settings);
        EXPECT_EQ(c.steps, device.SubStepCount()) << c.update << "/" << c.render;
        EXPECT_EQ(c.sync, device.GetSyncInterval()) << c.update << "/" << c.render;
        EXPECT_FLOAT_EQ(c.interval, device.GetFrameInterval()) << c.update << "/" << c.render;
        EXPECT_FLOAT_EQ(c.interval, device.GetLatenessThreshold()) << c.update << "/" << c.render;
    }
}

TEST_F(GraphicsDeviceSettingsTest, UnchangedOrIgnoredFieldsAreNotStored) {
    m_device.SetPresentSettings(Windowed());
    EXPECT_EQ(1, m_device.GetSyncInterval());
    DisplaySettings only = Windowed();
    only.scalingMode = 7;
    EXPECT_EQ(0, m_device.SetPresentSettings(only));
    EXPECT_EQ(1, m_device.GetCurrentPresentSettings().scalingMode);
    // The render rate alone changes neither the steps nor the sync interval here: dropped too.
    DisplaySettings render = Windowed(60.0f, 50.0f);
    m_device.SetPresentSettings(render);
    EXPECT_EQ(60.0f, m_device.GetCurrentPresentSettings().renderRate);
    // Turning vsync off takes the sync interval from 1 to 0: stored.
    DisplaySettings settings = Windowed();
    settings.vsync = 0;
    m_device.SetPresentSettings(settings);
    EXPECT_EQ(0, m_device.GetCurrentPresentSettings().vsync);
    EXPECT_TRUE(m_device.IsSyncChanged());
}

TEST_F(GraphicsDeviceSettingsTest, ChangesSetTheirFlagsAndStateTransitions) {
    EXPECT_EQ(GraphicsDevice::State::NotRunning, m_device.GetState());
    m_device.SetPresentSettings(Windowed());

    // A mode change before the device runs asks for no reset.
    DisplaySettings bigger = Windowed();
    bigger.displays[0] = DisplayMode{1600, 900, 0.0f};
    EXPECT_EQ(0, m_device.SetPresentSettings(bigger));
    EXPECT_EQ(GraphicsDevice::State::NotRunning, m_device.GetState());

    m_device.Initialize();
    EXPECT_EQ(GraphicsDevice::State::Running, m_device.GetState());
    DisplaySettings gamma = bigger;
    gamma.gammaBias = 1.1f;
    EXPECT_EQ(0, m_device.SetPresentSettings(gamma));
    EXPECT_TRUE(m_device.IsGammaChanged());
    EXPECT_EQ(GraphicsDevice::State::Running, m_device.GetState());

    DisplaySettings mode = gamma;
    mode.antiAliasingSamples = 4;
    EXPECT_EQ(1, m_device.SetPresentSettings(mode));
    EXPECT_EQ(GraphicsDevice::State::ResetPending, m_device.GetState());
    // Nothing changed: still reports the pending reset.
    EXPECT_EQ(1, m_device.SetPresentSettings(mode));
    EXPECT_EQ(1, m_device.IsResetReady());
    m_device.Reset();
    EXPECT_EQ(GraphicsDevice::State::ResetDone, m_device.GetState());
    EXPECT_EQ(0, m_device.SetPresentSettings(mode));
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(GraphicsDevice::State::Running, m_device.GetState());
    m_device.Shutdown();
    EXPECT_EQ(GraphicsDevice::State::NotRunning, m_device.GetState());
}

TEST_F(GraphicsDeviceSettingsTest, TimingChangeRestartsThePacing) {
    m_device.SetPresentSettings(Windowed(60.0f, 30.0f));
    m_device.Initialize();
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(1, m_device.SubStepIndex());
    DisplaySettings settings = Windowed(60.0f, 30.0f);
    settings.dropFrameCount = 2;
    m_device.SetPresentSettings(settings);
    EXPECT_EQ(0, m_device.SubStepIndex());
    EXPECT_EQ(0, m_device.GetDropCount());
    EXPECT_FLOAT_EQ(0.0f, m_device.GetLateness());
    EXPECT_FLOAT_EQ(1.0f / 30.0f, m_device.GetFrameInterval());
}

// ---- Display modes and caps ----

TEST_F(GraphicsDeviceSettingsTest, ModeListKeepsOneOfEachMode) {
    EXPECT_EQ(4, m_device.GetDisplayModeCount());
    m_device.AddDisplayMode(DisplayMode{1280, 720, 60.0f});
    m_device.AddDisplayMode(DisplayMode{1280, 720, 75.0f});
    ASSERT_EQ(5, m_device.GetDisplayModeCount());
    EXPECT_EQ(1280, m_device.GetDisplayMode(4)->width);
    EXPECT_EQ(75.0f, m_device.GetDisplayMode(4)->refreshRate);
    EXPECT_EQ(nullptr, m_device.GetDisplayMode(5));
    EXPECT_EQ(nullptr, m_device.GetDisplayMode(-1));
    EXPECT_EQ(1920, m_device.GetDesktopMode().width);
}

TEST_F(GraphicsDeviceSettingsTest, ClosestModeTakesWidthFirstAndRefreshOnlyWhenListed) {
    struct Case {
        int32_t width, height;
        float refresh;
        int32_t outWidth, outHeight;
        float outRefresh;
    };
    const Case cases[] = {
        {1280, 720, 75.0f, 1280, 720, 60.0f}, // no listed 75 Hz mode: desktop refresh
        {1280, 790, 70.0f, 1280, 800, 70.0f}, // 70 Hz is listed (on another size)
        {1100, 700, 60.0f, 1024, 768, 60.0f}, // width decides before height
        {-1, -1, 60.0f, 1920, 1080, 60.0f},   // taken as unsigned, limited to 65536
    };
    for (const Case& c : cases) {
        const DisplayMode out = m_device.FindClosestDisplayMode(c.width, c.height, c.refresh);
        EXPECT_EQ(c.outWidth, out.width) << c.width << "x" << c.height;
        EXPECT_EQ(c.outHeight, out.height) << c.width << "x" << c.height;
        EXPECT_EQ(c.outRefresh, out.refreshRate) << c.width << "x" << c.height;
    }
    DisplaySettings full = Windowed();
    full.fullScreenMode = static_cast<int32_t>(FullScreenMode::Exclusive);
    full.displays[0] = DisplayMode{1270, 790, 70.0f};
    m_device.SetPresentSettings(full);
    EXPECT_EQ(1280, m_device.GetCurrentPresentSettings().displays[0].width);
    EXPECT_EQ(800, m_device.GetCurrentPresentSettings().displays[0].height);
    EXPECT_EQ(70.0f, m_device.GetCurrentPresentSettings().displays[0].refreshRate);
}

TEST(GraphicsDeviceBaseTest, NewDeviceHasItsSubObjectsAndDefaults) {
    TestGraphicsDevice device;
    EXPECT_NE(nullptr, device.GetFrameCommandSet());
    EXPECT_NE(nullptr, device.GetObjectManager());
    EXPECT_NE(nullptr, device.GetImageLoaders());
    EXPECT_NE(nullptr, device.GetMergeCmdPool());
    EXPECT_EQ(1, device.SubStepCount());
    EXPECT_EQ(0, device.SubStepIndex());
    EXPECT_FLOAT_EQ(1.0f / 60.0f, device.GetFrameInterval());
    EXPECT_FLOAT_EQ(0.0f, device.GetGpuFrameTime());
    device.SetGpuFrameTime(0.004f);
    EXPECT_FLOAT_EQ(0.004f, device.GetGpuFrameTime());
    EXPECT_EQ(60.0f, device.GetCurrentPresentSettings().updateRate);
    EXPECT_EQ(0, device.GetCaps()->outputCount);
    device.outputCount = 2;
    device.Create(DeviceCreateParams{});
    EXPECT_EQ(2, device.GetCaps()->outputCount);
}

// ---- Packet tables ----

class GraphicsDeviceCountedObject final : public GpuObject {
public:
    GraphicsDeviceCountedObject() : GpuObject(GpuObjectKind::Texture) {}
};

TEST(GraphicsDeviceBaseTest, AddResourceRegistersWithTheDevicesManager) {
    TestGraphicsDevice device;
    auto* object = new GraphicsDeviceCountedObject();
    ASSERT_NE(nullptr, object);
    device.AddResource(object);
    EXPECT_TRUE(device.GetObjectManager()->IsLive(object));
    EXPECT_EQ(1u, device.GetObjectManager()->GetLiveCount());
    device.AddResource(nullptr);
    EXPECT_EQ(1u, device.GetObjectManager()->GetLiveCount());
}

TEST(GraphicsDeviceBaseTest, TablesHoldTheBaseEntriesAndTheReleasingOpcodes) {
    TestGraphicsDevice device;
    for (int32_t opcode = 0; opcode < GraphicsDevice::kHandlerSlots; ++opcode) {
        EXPECT_EQ(opcode <= 3, device.HasExecuteHandler(opcode)) << opcode;
    }
    const std::vector<int32_t> releasing = {2,  4,  5,  9,  10, 11, 12, 13, 29, 32, 35, 39,
                                            40, 41, 42, 43, 44, 45, 54, 56, 57, 58, 59};
    for (int32_t opcode = 0; opcode < GraphicsDevice::kHandlerSlots; ++opcode) {
        const bool expected = std::find(releasing.begin(), releasing.end(), opcode) != releasing.end();
        EXPECT_EQ(expected, device.HasReleaseHandler(opcode)) << opcode;
    }
    EXPECT_FALSE(device.HasExecuteHandler(79));
    EXPECT_FALSE(device.HasReleaseHandler(-1));
}

uint64_t Header(uint32_t opcode, uint32_t length) {
    return static_cast<uint64_t>(opcode) << 16 | length;
}

uint64_t Address(const void* p) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}

std::vector<const uint64_t*> g_callbackPackets;
void RecordPacket(const uint64_t* packet) {
    g_callbackPackets.push_back(packet);
}

TEST(GraphicsDeviceBaseTest, ExecuteListWalksBlocksFollowsLinksAndRunsCallbacks) {
    TestGraphicsDevice device;
    std::vector<std::string> log;
    device.SetHandler(20, [&](const uint64_t* packet) { log.push_back("op20:" + std::to_string(packet[1])); });
    device.SetCallback(7, &RecordPacket);
    g_callbackPackets.clear();

    uint64_t linked[] = {Header(20, 2), 3, Header(1, 0)};
    uint64_t first[] = {Header(20, 2),
                        1,
                        Header(3, 2),
                        7, // callback slot 7
                        Header(3, 2),
                        32, // slot out of range: nothing at all
                        Header(3, 2),
                        9, // empty slot: state calls only
                        Header(50, 3),
                        0,
                        0,            // no handler: stepped over
                        Header(0, 1), // skip
                        Header(2, 0),
                        Address(linked)}; // link
    uint64_t second[] = {Header(20, 2), 4, Header(1, 0), Header(20, 2), 99};
    const CommandBlockEntry blocks[] = {{first, 0}, {second, 1}};
    device.ExecuteList(blocks, blocks + 2);

    EXPECT_EQ((std::vector<std::string>{"op20:1", "op20:3", "op20:4"}), log);
    ASSERT_EQ(1u, g_callbackPackets.size());
    EXPECT_EQ(&first[2], g_callbackPackets[0]);
    EXPECT_EQ((std::vector<std::string>{"apply", "reset", "apply", "reset"}), device.stateCalls);
}

TEST(GraphicsDeviceBaseTest, ABlockThatCannotAdvanceStopsButTheNextBlockRuns) {
    TestGraphicsDevice device;
    std::vector<uint64_t> seen;
    device.SetHandler(20, [&](const uint64_t* packet) { seen.push_back(packet[1]); });
    uint64_t stuck[] = {Header(20, 2), 1, Header(21, 0), Header(20, 2), 2, Header(1, 0)};
    uint64_t next[] = {Header(20, 2), 3, Header(1, 0)};
    uint64_t brokenLink[] = {Header(2, 0), 0};
    const CommandBlockEntry blocks[] = {{stuck, 0}, {brokenLink, 0}, {nullptr, 0}, {next, 0}};
    device.ExecuteList(blocks, blocks + 4);
    EXPECT_EQ((std::vector<uint64_t>{1, 3}), seen);
    device.ExecuteList(nullptr, nullptr);
}

TEST(GraphicsDeviceBaseTest, HandlersMayMoveTheWalk) {
    TestGraphicsDevice device;
    std::vector<uint64_t> seen;
    uint64_t elsewhere[] = {Header(20, 2), 8, Header(1, 0)};
    device.SetHandler(20, [&](const uint64_t* packet) { seen.push_back(packet[1]); });
    device.SetHandler(22, [&](const uint64_t*) { device.JumpTo(elsewhere); });
    uint64_t block[] = {Header(22, 0), Header(20, 2), 5, Header(1, 0)};
    const CommandBlockEntry blocks[] = {{block, 0}};
    device.ExecuteList(blocks, blocks + 1);
    EXPECT_EQ((std::vector<uint64_t>{8}), seen);
}

TEST(GraphicsDeviceBaseTest, ReleaseListDropsThePacketsReferencesOnly) {
    TestGraphicsDevice device;
    auto* a = new GraphicsDeviceCountedObject();
    auto* b = new GraphicsDeviceCountedObject();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    device.AddResource(a);
    device.AddResource(b);
    a->AddRef(); // the packets below hold one reference of a (opcode 4) ...
    b->AddRef(); // ... and two of b (opcode 13, words 1 and 3)
    b->AddRef();
    bool callbackRan = false;
    device.SetHandler(20, [&](const uint64_t*) { callbackRan = true; });

    uint64_t linked[] = {Header(13, 4), Address(b), 0, Address(b), Header(1, 0)};
    uint64_t block[] = {Header(4, 3),  0,
                        Address(a),       // reference in word 2
                        Header(20, 2), 0, // no release handler: stepped over
                        Header(2, 0),  Address(linked)};
    const CommandBlockEntry blocks[] = {{block, 0}};

    device.ExecuteList(blocks, blocks + 1); // the base executes none of these
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_EQ(3, b->GetRefCount());

    callbackRan = false;
    device.ReleaseList(blocks, blocks + 1);
    EXPECT_FALSE(callbackRan);
    EXPECT_EQ(1, a->GetRefCount());
    EXPECT_EQ(1, b->GetRefCount());

    // The last reference retires the object to the device's manager.
    a->Release();
    EXPECT_EQ(1u, device.GetObjectManager()->GetRetiredCount());
    EXPECT_FALSE(device.GetObjectManager()->IsLive(a));
}

} // namespace
} // namespace Vantor
