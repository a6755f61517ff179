#include "engine/graphics/GraphicsDevice.h"

#include "engine/graphics/FrameResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

class FrameCommandContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_first.Initialize());
        ASSERT_EQ(0, m_second.Initialize());
    }
    static void Put(FrameResources& pool, std::vector<uint64_t> words) { pool.Append(words.data(), words.size()); }

    FrameCommandContext m_context;
    FrameResources m_first;
    FrameResources m_second;
};

TEST_F(FrameCommandContextTest, APoolIsAppendedOncePerFrame) {
    m_context.AppendPool(&m_first);
    m_context.AppendPool(&m_second);
    m_context.AppendPool(&m_first);
    m_context.AppendPool(nullptr);
    EXPECT_EQ((std::vector<FrameResources*>{&m_first, &m_second}), m_context.GetPools());
}

TEST_F(FrameCommandContextTest, CloseJoinsThePoolsInAppendOrderAndStartsAFreshFrame) {
    m_context.AppendPool(&m_second);
    m_context.AppendPool(&m_first);
    Put(m_first, {1, 2});
    Put(m_second, {3});
    m_context.CloseFrame();
    EXPECT_EQ((std::vector<uint64_t>{3, 1, 2}), m_context.GetClosedFrame());
    EXPECT_EQ(1u, m_context.GetClosedCount());
    EXPECT_TRUE(m_context.GetPools().empty());
    EXPECT_EQ(0u, m_first.WordCount());

    // The closed frame stays until the next close.
    Put(m_first, {9});
    m_context.AppendPool(&m_first);
    EXPECT_EQ((std::vector<uint64_t>{3, 1, 2}), m_context.GetClosedFrame());
    m_context.CloseFrame();
    EXPECT_EQ((std::vector<uint64_t>{9}), m_context.GetClosedFrame());
}

TEST_F(FrameCommandContextTest, ResetDropsTheRecordingButKeepsTheClosedFrame) {
    m_context.AppendPool(&m_first);
    Put(m_first, {4});
    m_context.CloseFrame();
    m_context.AppendPool(&m_first);
    Put(m_first, {5, 6});
    m_context.Reset();
    EXPECT_TRUE(m_context.GetPools().empty());
    EXPECT_EQ(0u, m_first.WordCount());
    EXPECT_EQ((std::vector<uint64_t>{4}), m_context.GetClosedFrame());
}

// A device with the platform operations left empty: what the base class does on its own.
class BaseOnlyDevice : public GraphicsDevice {
public:
    int32_t Create(const DeviceCreateParams&) override { return 0; }
    int32_t SetPresentSettings(const DisplaySettings& settings) override {
        m_settings = settings;
        return 0;
    }
    void GetPresentSettings(DisplaySettings* out) const override { *out = m_settings; }
    const DisplaySettings& GetCurrentPresentSettings() const override { return m_settings; }
    int32_t Initialize() override { return 0; }
    int32_t SubStepCount() const override { return 1; }
    int32_t SubStepIndex() const override { return 0; }
    FrameCommandContext& GetCommandContext() override { return m_context; }
    void ExecuteFrame() override {}
    int32_t EndSubStep(float) override { return 0; }
    int32_t IsResetReady() override { return 0; }
    int32_t Reset() override { return 0; }
    void* GetDisplayColorTarget(int32_t) override { return nullptr; }
    void* GetDisplayDepthTarget(int32_t) override { return nullptr; }
    const DeviceInfo* GetDeviceInfo() const override { return &m_info; }
    void SetWindow(int32_t, void*) override {}
    void SetExternalTargets(uint64_t, uint64_t) override {}
    void Shutdown() override {}

private:
    DisplaySettings m_settings;
    FrameCommandContext m_context;
    DeviceInfo m_info;
};

void CallbackA(const uint64_t*) {}
void CallbackB(const uint64_t*) {}
void CallbackC(const uint64_t*) {}

TEST(GraphicsDeviceCallbackTest, RegisteredCallbacksTakeSlotsSixteenToThirtyOne) {
    BaseOnlyDevice device;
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
    BaseOnlyDevice device;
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

} // namespace
} // namespace Vantor
