#include "game/resource/form/FormServices.h"

#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/FormTestSupport.h"
#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/TimelineTestSupport.h"

#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A player whose draws are counted: one form with one Movie line, tracks that count draws.
class CountingTrack : public TimelineTrack {
public:
    explicit CountingTrack(std::vector<std::string>& log) : m_log(log) {}
    void Draw(Kestra::EmDrawContext&, const FormResource*, const FormPlacement&) override { m_log.push_back(m_name); }
    std::string m_name;

private:
    std::vector<std::string>& m_log;
};

class FormDrawListTest : public ::testing::Test {
protected:
    FormDrawListTest() {
        loader.files["f.xml"] = TestSupport::TimelineDocument(
            TestSupport::TimelineLineXml("m", "Movie", "<MovieInfo><Start>0</Start><End>5</End></MovieInfo>"));
        FormInstance::SetTrackMaker(LineType::Movie, [this] { return std::make_unique<CountingTrack>(drawn); });
    }
    ~FormDrawListTest() override {
        FormInstance::SetTrackMaker(LineType::Movie, nullptr);
        FormDrawList::SetStageReset(nullptr);
    }

    std::unique_ptr<FormPlayer> MakePlayer(const std::string& name) {
        auto player = std::make_unique<FormPlayer>();
        std::string label;
        player->Load(label, "f.xml", 0);
        player->Rebind();
        EXPECT_EQ(1, player->IsReady());
        FormSet::Entry& entry = player->GetFormSet()->groups[0][0];
        static_cast<CountingTrack*>(entry.instance->GetTrack(0))->m_name = name;
        return player;
    }

    TestSupport::FormTextLoader loader;
    std::vector<std::string> drawn;
    FormDrawList list;
};

TEST_F(FormDrawListTest, PassesDrawTheViewListThenTheBothViewsList) {
    std::vector<std::unique_ptr<FormPlayer>> players;
    players.push_back(MakePlayer("p0"));
    players.push_back(nullptr); // skipped
    players.push_back(MakePlayer("p1"));
    players.push_back(MakePlayer("p2"));
    list.Adopt(std::move(players), false);
    ASSERT_EQ(3u, list.PlayerCount());

    list.SetFirstPassList({1, 7}, 0); // 7: past the player count, skipped
    list.SetFirstPassList({2}, 1);
    list.SetFirstPassList({0}, 2);
    list.SetPassList({2, 0}, 2);
    list.SetPassList({1}, 3); // no such view: ignored
    Kestra::EmDrawContext context;
    context.viewIndex = 0;
    list.DrawFirstPass(context);
    EXPECT_EQ((std::vector<std::string>{"p1", "p0"}), drawn);
    drawn.clear();
    context.viewIndex = 1;
    list.DrawFirstPass(context);
    list.DrawSecondPass(context);
    EXPECT_EQ((std::vector<std::string>{"p2", "p0", "p2", "p0"}), drawn);
    drawn.clear();
    context.viewIndex = 2;
    list.DrawFirstPass(context);
    list.DrawSecondPass(context);
    EXPECT_TRUE(drawn.empty());
    list.DrawPass(context, {0, 3, -1}, FormDrawList::kDrawAction);
    EXPECT_EQ((std::vector<std::string>{"p0"}), drawn);
}

TEST_F(FormDrawListTest, ClearResetsTheStageOnceWhenAsked) {
    int32_t resets = 0;
    FormDrawList::SetStageReset([&resets] { ++resets; });
    std::vector<std::unique_ptr<FormPlayer>> players;
    players.push_back(MakePlayer("p0"));
    list.Adopt(std::move(players), true);
    list.SetPassList({0}, 0);
    list.Clear();
    EXPECT_EQ(0, resets);
    EXPECT_EQ(0u, list.PlayerCount());
    EXPECT_TRUE(list.GetList(3).indices.empty());

    list.resetStageOnClear = 1;
    list.Clear();
    list.Clear();
    EXPECT_EQ(1, resets);
    EXPECT_EQ(0, list.resetStageOnClear);

    FormDrawList::SetStageReset(nullptr); // no battle: the byte is cleared all the same
    list.resetStageOnClear = 1;
    list.Clear();
    EXPECT_EQ(0, list.resetStageOnClear);
}

TEST(FormGlobalStateTest, LivesWithTheTrackService) {
    EXPECT_EQ(nullptr, FormStopFrame::GetInstance());
    EXPECT_EQ(nullptr, FormGlobalFlags::GetInstance());
    {
        FormTrackService service;
        FormStopFrame* stop = FormStopFrame::GetInstance();
        ASSERT_NE(nullptr, stop);
        EXPECT_EQ(0, stop->active);
        EXPECT_EQ(-1.0f, stop->GetStopFrame().frames);
        stop->active = 1;
        stop->freshStart = 1;
        stop->elapsed = FrameTime(4.0f);
        stop->stopFrame = FrameTime(100.0f);
        EXPECT_EQ(4.0f, stop->GetElapsed().frames);
        stop->Reset();
        EXPECT_EQ(0, stop->active);
        EXPECT_EQ(0, stop->freshStart);
        EXPECT_EQ(0.0f, stop->GetElapsed().frames);
        EXPECT_EQ(-1.0f, stop->GetStopFrame().frames);
        EXPECT_EQ(0u, FormGlobalFlags::GetInstance()->word);
    }
    EXPECT_EQ(nullptr, FormStopFrame::GetInstance());
}

// The blend word of SetBlend packets and the colour of each full-target quad, in order.
struct FadeDraw {
    std::vector<uint64_t> blends;
    std::vector<uint32_t> colours;
    std::vector<uint64_t> depthTests;
};

FadeDraw FadeDrawOf(const RecordingDrawContext& recording) {
    FadeDraw draw;
    for (const TestSupport::RecordedPacket& packet : TestSupport::RecordedPackets(recording)) {
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetBlend)) {
            draw.blends.push_back(packet.words[2]);
        } else if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetDepthTest)) {
            draw.depthTests.push_back(packet.words[1]);
        } else if (packet.opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
            const auto* vertex = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(packet.words[5]));
            uint32_t colour = 0;
            std::memcpy(&colour, vertex + 12, sizeof(colour));
            draw.colours.push_back(colour);
        }
    }
    return draw;
}

TEST(FormPlayerBlackOutTest, UncoveringFadeDrawsTwiceInTheBlackOutLayer) {
    FormDrawLayer layers;
    FormPlayer player;
    player.StartFade(1, 30.0f, {0.0f, 0.0f, 0.0f, 0.0f});
    std::vector<float> opacities;
    for (int32_t counter = 0; counter <= 30; ++counter) {
        RecordingDrawContext recording{4096};
        const uint32_t depth = recording.draw.commandContext.GetStackDepth();
        opacities.push_back(player.DrawBlackOut(recording.draw));
        EXPECT_EQ(depth, recording.draw.commandContext.GetStackDepth()); // pushed and popped
        if (counter != 15) {
            continue;
        }
        const FadeDraw draw = FadeDrawOf(recording);
        EXPECT_EQ((std::vector<uint64_t>{kFadeBlendWord, kFadeRestoredBlendWord}), draw.blends);
        EXPECT_EQ((std::vector<uint32_t>{0x7F000000u, 0x7F000000u}), draw.colours); // 0.5 truncates to 127
        EXPECT_EQ((std::vector<uint64_t>{0, 1}), draw.depthTests);                  // cleared, then restored
        EXPECT_EQ(24, layers.GetLastType());
    }
    EXPECT_FLOAT_EQ(1.0f, opacities[0]);
    EXPECT_FLOAT_EQ(0.5f, opacities[15]);
    EXPECT_FLOAT_EQ(0.0f, opacities[30]);
    RecordingDrawContext after{4096};
    EXPECT_EQ(-1.0f, player.DrawBlackOut(after.draw)); // cleared itself, nothing drawn
    EXPECT_TRUE(FadeDrawOf(after).colours.empty());
    EXPECT_EQ(0, player.GetFormSet()->fadeActive);
}

TEST(FormPlayerBlackOutTest, AFadeWithoutLengthIsPastItsLengthAtOnce) {
    FormPlayer player;
    Kestra::EmDrawContext context;
    player.StartFade(0, 0.0f, {1.0f, 1.0f, 1.0f, 0.6f});
    EXPECT_FLOAT_EQ(0.6f, player.DrawBlackOut(context));
    player.StartFade(1, -4.0f, {1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_EQ(-1.0f, player.DrawBlackOut(context));
    EXPECT_EQ(0, player.GetFormSet()->fadeActive);
}

} // namespace
} // namespace Vantor::Velk
