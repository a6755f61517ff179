#include "game/spine/HardwareLayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Profile.h"
#include "engine/core/input/InputAction.h"
#include "game/spine/CabinetRequestTimer.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A next layer that records each call and whether the cabinet devices existed at that moment.
class ProbeLayer : public Layer {
public:
    ProbeLayer(const HardwareInput& hardware, std::vector<std::string>& log) : m_hardware(hardware), m_log(log) {}

    int32_t Configure(Profile* const* profile) override {
        Record("Configure");
        return configureResult;
    }
    int32_t Initialize() override {
        Record("Initialize");
        return initializeResult;
    }
    void Update(int32_t mode) override { Record("Update " + std::to_string(mode)); }
    void Terminate() override { Record("Terminate"); }
    int32_t WindowMessage(Platform::Window::WindowHandle, uint32_t message, uint64_t, int64_t) override {
        Record("WindowMessage " + std::to_string(message));
        return 0;
    }

    int32_t configureResult = 0;
    int32_t initializeResult = 0;

private:
    void Record(const std::string& call) { m_log.push_back(call + (m_hardware.HasDevices() ? " +dev" : " -dev")); }

    const HardwareInput& m_hardware;
    std::vector<std::string>& m_log;
};

class HardwareLayerTest : public Testing::HardwareFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(HardwareLayerTest, ConfigureDeclaresTheSettingsThenForwards) {
    auto* next = new ProbeLayer(hardware, log);
    next->configureResult = 5;
    HardwareLayer layer(next, &hardware);
    Profile fresh;
    Profile* freshHolder = &fresh;
    EXPECT_EQ(5, layer.Configure(&freshHolder));
    EXPECT_EQ((std::vector<std::string>{"Configure -dev"}), log);
    EXPECT_EQ(38u, fresh.Entries().size());
    EXPECT_EQ(1000, fresh.Get("$HW/GAME_SERIES")->GetInteger());
    EXPECT_STREQ("Backup\\fpiccard", fresh.Get("$HW/IC_BACKUP_DIR")->GetString());
}

TEST_F(HardwareLayerTest, WithoutNextLayerConfigureAnswersZero) {
    HardwareLayer layer(nullptr, &hardware);
    Profile fresh;
    Profile* freshHolder = &fresh;
    EXPECT_EQ(0, layer.Configure(&freshHolder));
    EXPECT_EQ(0, layer.Configure(nullptr));
    EXPECT_EQ(38u, fresh.Entries().size());
}

TEST_F(HardwareLayerTest, DevicesLiveFromInitializeToTerminate) {
    Clock realClock;
    auto* next = new ProbeLayer(hardware, log);
    next->initializeResult = -7;
    HardwareLayer layer(next, &hardware, &realClock);

    EXPECT_EQ(-7, layer.Initialize());
    ASSERT_TRUE(hardware.HasDevices());
    EXPECT_EQ("Hardware JV", input.FindActionMap("Hardware JV")->GetName());

    CabinetRequestTimer& timer = *hardware.GetRequestTimer();
    ASSERT_TRUE(timer.Start());
    realClock.Resume();
    clock.AdvanceTicks(Testing::kFrameTicks);
    realClock.Tick();
    layer.Update(1);
    EXPECT_EQ(119, timer.GetCountdown(1)); // the devices stepped

    layer.WindowMessage(nullptr, 0x100, 0, 0);
    layer.Terminate();
    EXPECT_FALSE(hardware.HasDevices());
    EXPECT_EQ("", input.FindActionMap("Hardware JV")->GetName());
    // The next layer terminates while the devices still exist.
    const std::vector<std::string> expected = {"Initialize +dev", "Update 1 +dev", "WindowMessage 256 +dev",
                                               "Terminate +dev"};
    EXPECT_EQ(expected, log);
}

} // namespace
} // namespace Vantor::Velk
