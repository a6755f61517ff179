#include "engine/core/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor {
namespace {

using LayerCallLog = std::vector<std::string>;

// Records "<name>.<operation>" and answers with configurable results.
class NamedLayer : public Layer {
public:
    NamedLayer(LayerCallLog& log, std::string name, int32_t result = 0, Layer* next = nullptr)
        : Layer(next), m_log(log), m_name(std::move(name)), m_result(result) {}
    ~NamedLayer() override { m_log.push_back(m_name + ".~"); }

    int32_t Configure(Profile* const*) override { return Record("Configure"); }
    int32_t Initialize() override { return Record("Initialize"); }
    void Start(int32_t, int32_t) override { Record("Start"); }
    void Update(int32_t) override { Record("Update"); }
    void AfterFrame() override { Record("AfterFrame"); }
    void AfterRender() override { Record("AfterRender"); }
    void EndFrame() override { Record("EndFrame"); }
    void Stop(int32_t) override { Record("Stop"); }
    void Terminate() override { Record("Terminate"); }
    void DeviceLost() override { Record("DeviceLost"); }
    int32_t DeviceRestored() override { return Record("DeviceRestored"); }
    int32_t SaveProfile(Profile* const*, uint64_t, uint64_t) override { return Record("SaveProfile"); }
    void DropFiles(const DroppedFiles*) override { Record("DropFiles"); }
    int32_t FilterMessage(const Platform::Window::Message*) override { return Record("FilterMessage"); }
    int32_t WindowMessage(Platform::Window::WindowHandle, uint32_t, uint64_t, int64_t) override {
        return Record("WindowMessage");
    }

private:
    int32_t Record(const char* operation) {
        m_log.push_back(m_name + "." + operation);
        return m_result;
    }

    LayerCallLog& m_log;
    std::string m_name;
    int32_t m_result;
};

struct FanOutCase {
    const char* operation;
    void (*call)(LayerList&);
    bool reverse;
};

void CallConfigure(LayerList& list) {
    list.Configure(nullptr);
}
void CallInitialize(LayerList& list) {
    list.Initialize();
}
void CallStart(LayerList& list) {
    list.Start(1, 2);
}
void CallUpdate(LayerList& list) {
    list.Update(0);
}
void CallAfterFrame(LayerList& list) {
    list.AfterFrame();
}
void CallAfterRender(LayerList& list) {
    list.AfterRender();
}
void CallEndFrame(LayerList& list) {
    list.EndFrame();
}
void CallStop(LayerList& list) {
    list.Stop(0);
}
void CallTerminate(LayerList& list) {
    list.Terminate();
}
void CallDeviceLost(LayerList& list) {
    list.DeviceLost();
}
void CallDeviceRestored(LayerList& list) {
    list.DeviceRestored();
}
void CallSaveProfile(LayerList& list) {
    list.SaveProfile(nullptr, 0, 0);
}
void CallDropFiles(LayerList& list) {
    list.DropFiles(nullptr);
}
void CallFilterMessage(LayerList& list) {
    list.FilterMessage(nullptr);
}
void CallWindowMessage(LayerList& list) {
    list.WindowMessage(nullptr, 0, 0, 0);
}

class LayerListFanOutTest : public ::testing::TestWithParam<FanOutCase> {};

TEST_P(LayerListFanOutTest, ReachesEveryLayerInItsOrder) {
    const FanOutCase& c = GetParam();
    LayerCallLog log;
    LayerList list;
    list.Add(new NamedLayer(log, "a"));
    list.Add(new NamedLayer(log, "b"));
    list.Add(new NamedLayer(log, "c"));
    c.call(list);
    const std::string op = c.operation;
    const LayerCallLog expected = c.reverse ? LayerCallLog{"c." + op, "b." + op, "a." + op} : LayerCallLog{"a." + op, "b." + op, "c." + op};
    EXPECT_EQ(expected, log);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LayerListFanOutTest,
    ::testing::Values(FanOutCase{"Configure", CallConfigure, false}, FanOutCase{"Initialize", CallInitialize, false},
                      FanOutCase{"Start", CallStart, false}, FanOutCase{"Update", CallUpdate, false},
                      FanOutCase{"AfterFrame", CallAfterFrame, true}, FanOutCase{"AfterRender", CallAfterRender, true},
                      FanOutCase{"EndFrame", CallEndFrame, true}, FanOutCase{"Stop", CallStop, false},
                      FanOutCase{"Terminate", CallTerminate, true}, FanOutCase{"DeviceLost", CallDeviceLost, true},
                      FanOutCase{"DeviceRestored", CallDeviceRestored, false},
                      FanOutCase{"SaveProfile", CallSaveProfile, false}, FanOutCase{"DropFiles", CallDropFiles, false},
                      FanOutCase{"FilterMessage", CallFilterMessage, false},
                      FanOutCase{"WindowMessage", CallWindowMessage, false}),
    [](const ::testing::TestParamInfo<FanOutCase>& info) { return info.param.operation; });

TEST(LayerListTest, ResultOperationsStopAtTheFirstNonZeroResult) {
    LayerCallLog log;
    LayerList list;
    list.Add(new NamedLayer(log, "a", 0));
    list.Add(new NamedLayer(log, "b", -7));
    list.Add(new NamedLayer(log, "c", 3));
    EXPECT_EQ(-7, list.Configure(nullptr));
    EXPECT_EQ(-7, list.Initialize());
    EXPECT_EQ(-7, list.DeviceRestored());
    EXPECT_EQ(-7, list.SaveProfile(nullptr, 0, 0));
    EXPECT_EQ(1, list.FilterMessage(nullptr)); // consumed, reported as 1
    EXPECT_EQ(0, list.WindowMessage(nullptr, 0, 0, 0));
    const LayerCallLog expected = {"a.Configure",      "b.Configure",      "a.Initialize",    "b.Initialize",
                          "a.DeviceRestored", "b.DeviceRestored", "a.SaveProfile",   "b.SaveProfile",
                          "a.FilterMessage",  "b.FilterMessage",  "a.WindowMessage", "b.WindowMessage",
                          "c.WindowMessage"};
    EXPECT_EQ(expected, log);
}

TEST(LayerListTest, EmptyListAnswersZero) {
    LayerList list;
    EXPECT_EQ(0, list.Configure(nullptr));
    EXPECT_EQ(0, list.Initialize());
    EXPECT_EQ(0, list.FilterMessage(nullptr));
    EXPECT_EQ(0u, list.Count());
}

TEST(LayerListTest, ClearDestroysTheListedLayersAndTheirChains) {
    LayerCallLog log;
    LayerList list;
    list.Add(new NamedLayer(log, "outer", 0, new NamedLayer(log, "inner")));
    list.Add(nullptr);
    EXPECT_EQ(1u, list.Count());
    list.Clear();
    EXPECT_EQ(0u, list.Count());
    EXPECT_EQ((LayerCallLog{"outer.~", "inner.~"}), log);
}

TEST(LayerTest, DefaultsDoNothingAndAnswerZero) {
    Layer layer;
    EXPECT_EQ(nullptr, layer.Next());
    EXPECT_EQ(0, layer.Configure(nullptr));
    EXPECT_EQ(0, layer.Initialize());
    EXPECT_EQ(0, layer.DeviceRestored());
    EXPECT_EQ(0, layer.SaveProfile(nullptr, 1, 2));
    EXPECT_EQ(0, layer.FilterMessage(nullptr));
    EXPECT_EQ(0, layer.WindowMessage(nullptr, 1, 2, 3));
}

TEST(LayerTest, DestroyingALayerDestroysItsNextLayerFirst) {
    LayerCallLog log;
    auto* chain = new NamedLayer(log, "a", 0, new NamedLayer(log, "b", 0, new NamedLayer(log, "c")));
    delete chain;
    // Each destructor body runs before the base destructor destroys the next layer.
    EXPECT_EQ((LayerCallLog{"a.~", "b.~", "c.~"}), log);
}

} // namespace
} // namespace Vantor
