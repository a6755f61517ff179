#include "engine/core/ApplicationTestSupport.h"
#include "game/spine/EngineLayer.h"
#include "game/spine/GameLayer.h"
#include "game/spine/HardwareLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using Testing::EventLog;
using Testing::RecordingLayer;

// Calls every operation once; returns the non-zero results seen.
int CallEveryOperation(Layer& layer) {
    int nonZero = 0;
    nonZero += layer.Configure(nullptr) != 0;
    nonZero += layer.Initialize() != 0;
    layer.Start(1, 2);
    layer.Update(1);
    layer.AfterFrame();
    layer.AfterRender();
    layer.EndFrame();
    layer.Stop(1);
    layer.Terminate();
    layer.DeviceLost();
    nonZero += layer.DeviceRestored() != 0;
    nonZero += layer.SaveProfile(nullptr, 0, 0) != 0;
    DroppedFiles files;
    layer.DropFiles(&files);
    Platform::Window::Message message;
    message.message = 0x400;
    nonZero += layer.FilterMessage(&message) != 0;
    layer.WindowMessage(nullptr, 0x401, 0, 0);
    return nonZero;
}

template <class T> class ForwardingLayerTest : public ::testing::Test {};

using ChainLayers = ::testing::Types<EngineLayer, HardwareLayer, GameLayer>;
TYPED_TEST_SUITE(ForwardingLayerTest, ChainLayers);

TYPED_TEST(ForwardingLayerTest, PassesEveryOperationToItsNextLayer) {
    EventLog log;
    auto* next = new RecordingLayer(log, "next");
    next->initializeResult = -7;
    next->deviceRestoredResult = 3;
    next->filter = [](const Platform::Window::Message& m) { return m.message == 0x400; };
    {
        TypeParam layer(next);
        EXPECT_EQ(next, layer.Next());
        EXPECT_EQ(-7, layer.Initialize());
        EXPECT_EQ(3, layer.DeviceRestored());
        Platform::Window::Message message;
        message.message = 0x400;
        EXPECT_EQ(1, layer.FilterMessage(&message));
        log.Clear();
        CallEveryOperation(layer);
        const std::vector<std::string> expected = {
            "next.Configure",      "next.Initialize",  "next.Start 1 2", "next.Update",    "next.AfterFrame",
            "next.AfterRender",    "next.EndFrame",    "next.Stop 1",    "next.Terminate", "next.DeviceLost",
            "next.DeviceRestored", "next.SaveProfile", "next.DropFiles"};
        EXPECT_EQ(expected, log.Events());
        EXPECT_EQ((std::vector<uint32_t>{0x401}), next->windowMessages);
    }
    // The layer owned its next layer.
    EXPECT_EQ(1u, log.Count("next.Destroy"));
}

template <class T> class LastLayerTest : public ::testing::Test {};

using CheckingLayers = ::testing::Types<HardwareLayer, GameLayer>;
TYPED_TEST_SUITE(LastLayerTest, CheckingLayers);

TYPED_TEST(LastLayerTest, WithoutANextLayerEveryOperationAnswersZero) {
    TypeParam layer(nullptr);
    EXPECT_EQ(0, CallEveryOperation(layer));
}

} // namespace
} // namespace Vantor::Velk
