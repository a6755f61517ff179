#include "game/network/NetworkLayer.h"

#include "engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Network {
namespace {

using Testing::EventLog;
using Testing::RecordingLayer;

TEST(NetworkLayerTest, PassesTheOperationsToTheGameLayer) {
    EventLog log;
    auto* next = new RecordingLayer(log, "game");
    next->initializeResult = -1;
    {
        NetworkLayer layer(next);
        EXPECT_EQ(0, layer.Configure(nullptr));
        EXPECT_EQ(-1, layer.Initialize());
        layer.Update(0);
        layer.EndFrame();
        layer.Terminate();
        EXPECT_EQ(0, layer.SaveProfile(nullptr, 0, 0));
        layer.WindowMessage(nullptr, 0x402, 0, 0);
    }
    EXPECT_EQ((std::vector<std::string>{"game.Configure", "game.Initialize", "game.Update", "game.EndFrame",
                                        "game.Terminate", "game.SaveProfile", "game.Destroy"}),
              log.Events());
}

TEST(NetworkLayerTest, WithoutANextLayerAnswersZero) {
    NetworkLayer layer(nullptr);
    EXPECT_EQ(0, layer.Configure(nullptr));
    EXPECT_EQ(0, layer.Initialize());
    EXPECT_EQ(0, layer.DeviceRestored());
    EXPECT_EQ(0, layer.FilterMessage(nullptr));
    EXPECT_EQ(0, layer.WindowMessage(nullptr, 0, 0, 0));
    layer.Update(0);
    layer.DropFiles(nullptr);
    EXPECT_EQ(nullptr, layer.Next());
}

} // namespace
} // namespace Vantor::Network
