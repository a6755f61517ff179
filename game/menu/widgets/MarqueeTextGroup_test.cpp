#include "game/menu/widgets/MarqueeTextGroup.h"

#include "engine/core/ViewportLayout.h"
#include "engine/graphics/GameShaderPack.h"
#include "engine/graphics/RenderCommand.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/TextTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace Vantor::Velk::Menu {
namespace {

constexpr float kNoBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// An empty text measures 0, so `extra` alone sets the overflow against a box of width 0.
TEST(MarqueeTest, AnOverflowOfThirteenHoldsScrollsHoldsAndJumpsBack) {
    MarqueeTextGroup group;
    group.AddText("T", "", 0, kOrigin, 4);
    group.SetClipRect("T", kNoBox);
    group.FitText("T", 13.0f);
    MarqueeScroller* scroller = group.GetScroller("T");
    ASSERT_NE(scroller, nullptr);
    EXPECT_FLOAT_EQ(scroller->minimum, -13.0f);
    EXPECT_EQ(scroller->fitted, 1);
    EXPECT_EQ(scroller->enabled, 0) << "fitting does not enable";
    group.UpdateScrollEnable("T");
    ASSERT_EQ(scroller->enabled, 1);
    const float& written = group.GetRegistry("T")->Find("T")->offset[0];
    for (int update = 1; update <= 41; ++update) {
        group.Update();
        ASSERT_EQ(written, 0.0f) << update;
    }
    EXPECT_EQ(scroller->fitted, 0);
    for (int update = 1; update <= 9; ++update) {
        group.Update();
        ASSERT_NEAR(written, -1.3f * static_cast<float>(update), 1e-4f) << update;
        ASSERT_EQ(scroller->phase, 1) << update;
    }
    group.Update();
    EXPECT_FLOAT_EQ(written, -13.0f);
    EXPECT_EQ(scroller->phase, 2);
    for (int update = 1; update <= 70; ++update) {
        group.Update();
        ASSERT_FLOAT_EQ(written, -13.0f) << update;
    }
    group.Update();
    EXPECT_EQ(written, 0.0f);
    EXPECT_EQ(scroller->phase, 0);
}

TEST(MarqueeTest, FittingTolerancesAnchorsAndUnknownNames) {
    MarqueeTextGroup group;
    group.AddText("T", "", 0, kOrigin, 4);
    group.SetClipRect("T", kNoBox);
    const struct {
        float extra;
        float minimum;
    } cases[] = {{0.0000001f, 0.0f}, {-5.0f, 0.0f}, {0.5f, -0.5f}};
    for (const auto& c : cases) {
        group.FitText("T", c.extra);
        EXPECT_EQ(group.GetScroller("T")->minimum, c.minimum) << c.extra;
        group.UpdateScrollEnable("T");
        EXPECT_EQ(group.GetScroller("T")->enabled, c.minimum < 0.0f ? 1 : 0) << c.extra;
    }
    // An anchor right of the box's left edge widens the overflow.
    const float anchor[4] = {50.0f, 0.0f, 0.0f, 0.0f};
    const float box[4] = {40.0f, 0.0f, 100.0f, 10.0f};
    group.SetClipRect("T", box);
    group.GetRegistry("T")->SetAnchor("T", anchor);
    group.FitText("T", 55.0f);
    EXPECT_FLOAT_EQ(group.GetScroller("T")->minimum, -5.0f); // 55 + 10 - 60

    // A text never added: nothing happens.
    group.FitText("unknown", 100.0f);
    EXPECT_FALSE(group.Has("unknown"));
    EXPECT_EQ(group.GetScroller("unknown"), nullptr);
    EXPECT_EQ(group.GetText("unknown"), "");
}

TEST(MarqueeTest, AddingAgainKeepsBoxAndScrollerAndTextChangesDoNotRefit) {
    MarqueeTextGroup group;
    const float box[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    group.AddText("T", "one", 0, kOrigin, 4);
    group.SetClipRect("T", box);
    group.GetScroller("T")->minimum = -7.0f;
    group.GetScroller("T")->offset = -3.0f;
    const float elsewhere[4] = {100.0f, 200.0f, 0.0f, 0.0f};
    group.AddText("T", "two", 1, elsewhere, 4);
    EXPECT_EQ(group.GetCount(), 1u);
    EXPECT_EQ(group.GetText("T"), "two");
    EXPECT_FLOAT_EQ(group.GetRegistry("T")->Find("T")->position[0], 85.0f);
    EXPECT_EQ(group.GetRegistry("T")->Find("T")->screen, 1);
    group.SetText("T", "three");
    EXPECT_EQ(group.GetScroller("T")->minimum, -7.0f);
    EXPECT_EQ(group.GetScroller("T")->offset, -3.0f);
    group.DisableScroll("T");
    EXPECT_EQ(group.GetScroller("T")->offset, -3.0f);
    group.RestartScroll("T");
    EXPECT_EQ(group.GetScroller("T")->offset, 0.0f);
    group.Clear();
    EXPECT_FALSE(group.Has("T"));
}

TEST(MarqueeTest, TheClipRegisterScalesTheBoxIntoTheViewport) {
    Viewport viewport;
    viewport.width = 1920;
    viewport.height = 1080;
    const float box[4] = {40.0f, 606.0f, 1000.0f, 656.0f};
    float value[4];
    MarqueeTextGroup::ClipRegisterValue(viewport, box, value);
    EXPECT_EQ((std::array<float, 4>{value[0], value[1], value[2], value[3]}),
              (std::array<float, 4>{60.0f, 1500.0f, 909.0f, 984.0f}));
    viewport.x = 10;
    viewport.y = 20;
    MarqueeTextGroup::ClipRegisterValue(viewport, box, value);
    EXPECT_FLOAT_EQ(value[0], 70.0f);
    EXPECT_FLOAT_EQ(value[2], 929.0f);
}

class NoShaderFiles : public ShaderFileSource {
public:
    std::unique_ptr<ShaderFileRequest> Request(const char*) override { return nullptr; }
};

TEST(MarqueeTest, EachTextUploadsItsBoxOnlyWhenAskedAndNothingDrawsWithoutShaders) {
    TextTesting::TextFontFixture fixture;
    MarqueeTextGroup group;
    group.AddText("A", "x", 0, kOrigin, 4);
    group.AddText("B", "y", 0, kOrigin, 4);
    const auto constants = [&fixture] {
        const std::vector<TextTesting::Packet> packets = TextTesting::ReadPackets(fixture.recording);
        return TextTesting::PacketsOf(packets, PacketOpcode::SetPixelConstant).size() +
               TextTesting::PacketsOf(packets, PacketOpcode::SetPixelConstants).size();
    };
    group.Draw(fixture.recording.draw, 0, true);
    EXPECT_EQ(fixture.recording.Words(), 0u) << "no shader pack";
    NoShaderFiles files;
    GameShaderPack shaders(files);
    group.Draw(fixture.recording.draw, 0, true);
    EXPECT_EQ(constants(), 2u);
    fixture.recording.fixed->Reset();
    group.Draw(fixture.recording.draw, 0, false);
    EXPECT_EQ(constants(), 0u) << "the last box stays in force";
}

} // namespace
} // namespace Vantor::Velk::Menu
