#include "game/spine/event/SceneEvent.h"

#include "engine/core/Application.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawOrderCounter.h"
#include "engine/graphics/RenderManager.h"
#include "game/battle/TouchTracker.h"
#include "game/data/LoadingTips.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/resource/layout/PlayerViewportHolder.h"
#include "game/spine/event/TitleWrapperEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

// A scene that records the calls of the draw pass: "L<layer>" for DrawLayer, "O<layer>:<order>" for
// DrawLayerOverlay with the context's draw-order field at that point.
class SceneEventDrawScene : public SceneBase {
public:
    bool IsFinished() override { return false; }
    void Start() override {}
    void UpdateScene() override { calls.push_back("UpdateScene"); }
    void BeginDraw() override { calls.push_back("BeginDraw"); }
    int32_t EndDraw() override {
        calls.push_back("EndDraw");
        return 7;
    }
    void DrawLayer(Vantor::Kestra::EmDrawContext* context, int32_t player, int32_t layer) override {
        calls.push_back("L" + std::to_string(layer));
        EXPECT_EQ(player, 0);
        EXPECT_NE(context, nullptr);
    }
    void DrawLayerOverlay(Vantor::Kestra::EmDrawContext* context, int32_t player, int32_t layer) override {
        calls.push_back("O" + std::to_string(layer) + ":" + std::to_string(context->commandContext.GetState().layer));
    }
    std::vector<std::string> calls;
};

class SceneEventDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor::RenderManagerParams params;
        params.viewCount = 1;
        params.textureTableSize = 4;
        params.samplerPoolSize = 3;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        Vantor::RenderManager::GetInstance().Initialize(params);
        packets.assign(1 << 17, 0);
        blocks.assign(8192, Vantor::CommandBlockEntry{});
        auto owned = std::make_unique<Vantor::FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        Vantor::RenderManager::GetInstance().GetView(0)->commandContext.AttachWriter(std::move(owned));
        Vantor::DrawOrderCounter::Reset();
    }
    void TearDown() override { Vantor::RenderManager::GetInstance().Shutdown(); }

    std::vector<uint64_t> packets;
    std::vector<Vantor::CommandBlockEntry> blocks;
    Vantor::Velk::PlayerViewportHolder viewports;
};

TEST_F(SceneEventDrawTest, DrawsNineLayersWithRisingDrawOrderAndRestoresTheState) {
    SceneEventDrawScene scene;
    Vantor::RenderCommandContext& commands = Vantor::RenderManager::GetInstance().GetView(0)->commandContext;
    EXPECT_EQ(scene.Draw(), 7);
    const std::vector<std::string> expected = {"BeginDraw", "L0", "O0:4",  "L1", "O1:8",  "L2", "O2:16",
                                               "L3",        "O3:20", "L4", "O4:24", "L5", "O5:28", "L6",
                                               "O6:32",     "L7", "O7:36", "L8", "O8:40", "EndDraw"};
    EXPECT_EQ(scene.calls, expected);
    EXPECT_EQ(Vantor::DrawOrderCounter::Get(), 40);
    EXPECT_EQ(commands.GetStackDepth(), 0u) << "the pushed state was popped";
    EXPECT_EQ(viewports.GetViewport()->GetCurrentPlayer(), -1) << "the context was released";

    // A second draw in the same frame: the order saturates at 59.
    scene.calls.clear();
    scene.Draw();
    EXPECT_EQ(scene.calls[2], "O0:44");
    EXPECT_EQ(scene.calls[8], "O3:59");
    EXPECT_EQ(scene.calls[18], "O8:59");
    EXPECT_EQ(Vantor::DrawOrderCounter::Get(), 59);
}

TEST_F(SceneEventDrawTest, ARefusedContextStillBeginsAndEndsTheDraw) {
    Vantor::Kestra::EmDrawContext* taken = nullptr;
    ASSERT_TRUE(viewports.GetViewport()->Begin(0, &taken, 0)); // someone else holds the viewport
    SceneEventDrawScene scene;
    EXPECT_EQ(scene.Draw(), 7);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"BeginDraw", "EndDraw"}));
    EXPECT_EQ(Vantor::DrawOrderCounter::Get(), 0);
    viewports.GetViewport()->End();
}

TEST_F(SceneEventDrawTest, TheHeroLabShowsTheLoadingTipsWhileEnteringABattleWithoutItsDisplay) {
    Vantor::Velk::Menu::AccessIndicator indicator;
    Vantor::Velk::LoadingTips tips;
    tips.Draw();
    EXPECT_EQ(tips.GetDrawCount(), 0) << "hidden: nothing drawn";
    tips.Show(Vantor::Velk::LoadingTips::kKindBattle);
    EventMenuHeroLaboMission leaf;
    leaf.Enter();
    ASSERT_EQ(leaf.IsReady(), 1);
    leaf.Activate();
    leaf.GetScene()->choice = 3;
    leaf.Update();
    EXPECT_EQ(tips.GetDrawCount(), 0) << "the display part draws";
    leaf.GetScene()->ReleaseDisplay();
    leaf.GetScene()->choice = 4;
    leaf.Update();
    EXPECT_EQ(tips.GetDrawCount(), 0) << "not on the way to a battle";
    leaf.GetScene()->choice = 3;
    leaf.Update();
    EXPECT_EQ(tips.GetDrawCount(), 1);
    tips.Hide();
}

TEST(SceneEventPauseTest, APausedSceneIsDrawnButNotUpdated) {
    Vantor::Application& application = *Vantor::Application::GetInstance();
    application.SetPause(1);
    application.Frame(); // the pause takes effect at the end of the frame
    ASSERT_EQ(application.IsPaused(), 1);

    SceneEventDrawScene scene;
    scene.UpdateFrame();
    scene.Draw();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"BeginDraw", "EndDraw"}));

    application.SetPause(0);
    application.Frame();
    scene.calls.clear();
    scene.UpdateFrame();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"UpdateScene"}));
}

TEST(SceneEventTouchTest, DestroyingASceneEmptiesTheTouchList) {
    Vantor::Velk::TouchTracker tracker;
    tracker.touches.resize(3);
    {
        SceneEventDrawScene scene;
    }
    EXPECT_TRUE(tracker.touches.empty());
}

} // namespace
} // namespace Vantor::System::Event
