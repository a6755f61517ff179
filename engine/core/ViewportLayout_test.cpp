#include "engine/core/ViewportLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

struct Rect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct LayoutCase {
    const char* name;
    int32_t displayWidth;
    int32_t displayHeight;
    int32_t displayCount;
    ScreenLayout layout;
    int32_t aspectMode;
    int32_t scalingMode;
    std::optional<Rect> viewportSize; // SetViewportSize(0, ...) before the layout is set
    int32_t expectedCount;
    std::vector<Rect> expectedPanes; // for V0, V1, ...; viewports beyond keep the whole area
    std::vector<Rect> expectedRects;
    float expectedRatio; // of V0
};

ScreenLayout Whole(int32_t width, int32_t height, SplitMode mode = SplitMode::None) {
    ScreenLayout layout;
    layout.width = width;
    layout.height = height;
    layout.splitMode = static_cast<int32_t>(mode);
    return layout;
}

constexpr int32_t kScreen = static_cast<int32_t>(AspectMode::Screen);
constexpr int32_t k4x3 = static_cast<int32_t>(AspectMode::Ratio4x3);
constexpr int32_t k16x9 = static_cast<int32_t>(AspectMode::Ratio16x9);
constexpr int32_t k16x10 = static_cast<int32_t>(AspectMode::Ratio16x10);
constexpr int32_t kFixed = static_cast<int32_t>(ScalingMode::Fixed);
constexpr int32_t kFull = static_cast<int32_t>(ScalingMode::FullScreen);
constexpr int32_t kLetterBox = static_cast<int32_t>(ScalingMode::LetterBox);

ScreenLayout WithRatio(ScreenLayout layout, float ratioX, float ratioY) {
    layout.splitRatioX = ratioX;
    layout.splitRatioY = ratioY;
    return layout;
}

ScreenLayout At(ScreenLayout layout, int32_t x, int32_t y) {
    layout.x = x;
    layout.y = y;
    return layout;
}

TEST(ViewportLayoutTest, RelayoutTable) {
    // clang-format off
    const std::vector<LayoutCase> cases = {
        {"none, letterbox, screen", 1280, 720, 1, Whole(1280, 720), kScreen, kLetterBox, {}, 1,
         {{0, 0, 1280, 720}}, {{0, 0, 1280, 720}}, 1.7777778f},
        {"none, letterbox, 4:3", 1280, 720, 1, Whole(1280, 720), k4x3, kLetterBox, {}, 1,
         {{0, 0, 1280, 720}}, {{160, 0, 960, 720}}, 1.3333334f},
        {"none, letterbox, 16:9 on a tall pane", 1280, 1024, 1, Whole(1280, 1024), k16x9, kLetterBox, {}, 1,
         {{0, 0, 1280, 1024}}, {{0, 152, 1280, 720}}, 1.7777778f},
        {"none, letterbox, 16:10", 1280, 720, 1, Whole(1280, 720), k16x10, kLetterBox, {}, 1,
         {{0, 0, 1280, 720}}, {{64, 0, 1152, 720}}, 1.6f},
        {"none, full screen, 4:3 keeps the pane", 1280, 720, 1, Whole(1280, 720), k4x3, kFull, {}, 1,
         {{0, 0, 1280, 720}}, {{0, 0, 1280, 720}}, 1.3333334f},
        {"fixed 640 x 360", 1280, 720, 1, Whole(1280, 720), kScreen, kFixed, Rect{0, 0, 640, 360}, 1,
         {{0, 0, 1280, 720}}, {{320, 180, 640, 360}}, 1.7777778f},
        {"fixed without a size", 1280, 720, 1, Whole(1280, 720), k4x3, kFixed, {}, 1,
         {{0, 0, 1280, 720}}, {{640, 360, 0, 0}}, 1.3333334f},
        {"fixed odd remainder truncates", 1281, 721, 1, Whole(1281, 721), k4x3, kFixed, Rect{0, 0, 100, 100}, 1,
         {{0, 0, 1281, 721}}, {{590, 310, 100, 100}}, 1.3333334f},
        {"2-vertical", 1280, 720, 1, Whole(1280, 720, SplitMode::Vertical2), kScreen, kLetterBox, {}, 2,
         {{0, 0, 640, 720}, {640, 0, 640, 720}},
         {{0, 0, 640, 720}, {640, 0, 640, 720}}, 640.0f / 720.0f},
        {"2-horizontal", 1280, 720, 1, Whole(1280, 720, SplitMode::Horizontal2), kScreen, kFull, {}, 2,
         {{0, 0, 1280, 360}, {0, 360, 1280, 360}},
         {{0, 0, 1280, 360}, {0, 360, 1280, 360}}, 1280.0f / 360.0f},
        {"3-left on 1281 x 721", 1281, 721, 1, Whole(1281, 721, SplitMode::Left3), kScreen, kFull, {}, 3,
         {{0, 0, 641, 721}, {641, 0, 640, 361}, {641, 361, 640, 360}},
         {{0, 0, 641, 721}, {641, 0, 640, 361}, {641, 361, 640, 360}}, 641.0f / 721.0f},
        {"3-right on 1281 x 721", 1281, 721, 1, Whole(1281, 721, SplitMode::Right3), kScreen, kFull, {}, 3,
         {{641, 0, 641, 721}, {0, 0, 640, 361}, {0, 361, 640, 360}},
         {{641, 0, 641, 721}, {0, 0, 640, 361}, {0, 361, 640, 360}}, 641.0f / 721.0f},
        {"3-top on 1281 x 721", 1281, 721, 1, Whole(1281, 721, SplitMode::Top3), kScreen, kFull, {}, 3,
         {{0, 0, 1281, 361}, {0, 361, 641, 360}, {641, 361, 640, 360}},
         {{0, 0, 1281, 361}, {0, 361, 641, 360}, {641, 361, 640, 360}}, 1281.0f / 361.0f},
        {"3-bottom on 1281 x 721", 1281, 721, 1, Whole(1281, 721, SplitMode::Bottom3), kScreen, kFull, {}, 3,
         {{0, 360, 1281, 361}, {0, 0, 641, 361}, {641, 0, 640, 361}},
         {{0, 360, 1281, 361}, {0, 0, 641, 361}, {641, 0, 640, 361}}, 1281.0f / 361.0f},
        {"4-tiled", 1280, 720, 1, Whole(1280, 720, SplitMode::Tiled4), kScreen, kFull, {}, 4,
         {{0, 0, 640, 360}, {640, 0, 640, 360}, {0, 360, 640, 360}, {640, 360, 640, 360}},
         {{0, 0, 640, 360}, {640, 0, 640, 360}, {0, 360, 640, 360}, {640, 360, 640, 360}}, 1.7777778f},
        {"4-tiled with 4:3 letterbox", 1280, 720, 1, Whole(1280, 720, SplitMode::Tiled4), k4x3, kLetterBox, {}, 4,
         {{0, 0, 640, 360}, {640, 0, 640, 360}, {0, 360, 640, 360}, {640, 360, 640, 360}},
         {{80, 0, 480, 360}, {720, 0, 480, 360}, {80, 360, 480, 360}, {720, 360, 480, 360}}, 1.3333334f},
        {"2-vertical with split ratio 0.5", 1280, 720, 1,
         WithRatio(Whole(1280, 720, SplitMode::Vertical2), 0.5f, 0.0f), kScreen, kFull, {}, 2,
         {{0, 0, 960, 720}, {320, 0, 960, 720}},
         {{0, 0, 960, 720}, {320, 0, 960, 720}}, 960.0f / 720.0f},
        {"2-vertical on an offset area", 1280, 720, 1, At(Whole(1000, 500, SplitMode::Vertical2), 10, 20),
         kScreen, kFull, {}, 2,
         {{10, 20, 500, 500}, {510, 20, 500, 500}},
         {{10, 20, 500, 500}, {510, 20, 500, 500}}, 1.0f},
        {"unknown split mode", 1280, 720, 1, Whole(1280, 720, static_cast<SplitMode>(9)), kScreen, kFull, {}, 1,
         {{0, 0, 1280, 720}, {0, 0, 1280, 720}}, {{0, 0, 1280, 720}}, 1.7777778f},
        {"negative split mode", 1280, 720, 1, Whole(1280, 720, static_cast<SplitMode>(-3)), kScreen, kFull, {}, 1,
         {{0, 0, 1280, 720}}, {{0, 0, 1280, 720}}, 1.7777778f},
        {"two displays", 1280, 720, 2, Whole(1280, 720), kScreen, kFull, {}, 2,
         {{0, 0, 1280, 720}, {0, 0, 1280, 720}},
         {{0, 0, 1280, 720}, {0, 0, 1280, 720}}, 1.7777778f},
        {"displays win over the split mode", 1280, 720, 3, Whole(1280, 720, SplitMode::Vertical2), kScreen, kFull,
         {}, 3,
         {{0, 0, 640, 720}, {640, 0, 640, 720}, {0, 0, 1280, 720}},
         {{0, 0, 640, 720}}, 640.0f / 720.0f},
    };
    // clang-format on
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        DisplaySettings display;
        display.displayCount = c.displayCount;
        display.displays[0].width = c.displayWidth;
        display.displays[0].height = c.displayHeight;
        ViewportLayout layout(display);
        layout.SetAspectMode(-1, c.aspectMode);
        layout.SetScalingMode(-1, c.scalingMode);
        if (c.viewportSize) {
            layout.SetViewportSize(0, c.viewportSize->width, c.viewportSize->height);
        }
        layout.SetScreenLayout(c.layout);

        EXPECT_EQ(layout.GetViewportCount(), c.expectedCount);
        for (int32_t i = 0; i < kMaxViewports; ++i) {
            const Viewport& v = layout.GetViewport(i);
            EXPECT_EQ(v.displayWidth, c.displayWidth) << i;
            EXPECT_EQ(v.displayHeight, c.displayHeight) << i;
            const Rect whole{c.layout.x, c.layout.y, c.layout.width, c.layout.height};
            const Rect pane = i < static_cast<int32_t>(c.expectedPanes.size()) ? c.expectedPanes[i] : whole;
            EXPECT_EQ(v.paneX, pane.x) << "pane " << i;
            EXPECT_EQ(v.paneY, pane.y) << "pane " << i;
            EXPECT_EQ(v.paneWidth, pane.width) << "pane " << i;
            EXPECT_EQ(v.paneHeight, pane.height) << "pane " << i;
            if (i < static_cast<int32_t>(c.expectedRects.size())) {
                const Rect& rect = c.expectedRects[i];
                EXPECT_EQ(v.x, rect.x) << "rect " << i;
                EXPECT_EQ(v.y, rect.y) << "rect " << i;
                EXPECT_EQ(v.width, rect.width) << "rect " << i;
                EXPECT_EQ(v.height, rect.height) << "rect " << i;
            }
        }
        EXPECT_EQ(layout.GetViewport(0).aspectRatio, c.expectedRatio);
    }
}

TEST(ViewportLayoutTest, SplitOffsetsAreComputedInSinglePrecisionAndTruncated) {
    DisplaySettings display;
    display.displays[0] = {1281, 721, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kFull);
    ScreenLayout screen = Whole(1281, 721, SplitMode::Vertical2);
    screen.splitRatioX = 0.3f; // (0.3 - 1) * 1281 * -0.5 = 448.35 -> 448
    layout.SetScreenLayout(screen);
    EXPECT_EQ(layout.GetViewport(0).paneWidth, 1281 - 448);
    EXPECT_EQ(layout.GetViewport(1).paneX, 448);
    screen.splitRatioX = 3.0f; // (3 - 1) * 1281 * -0.5 = -1281
    layout.SetScreenLayout(screen);
    EXPECT_EQ(layout.GetViewport(0).paneWidth, 2562);
    EXPECT_EQ(layout.GetViewport(1).paneX, -1281);
    screen = Whole(100, 50, SplitMode::Vertical2);
    screen.splitRatioX = 0.3f; // single precision gives 35.000004 -> 35 (double precision would give 34)
    layout.SetScreenLayout(screen);
    EXPECT_EQ(layout.GetViewport(1).paneX, 35);
    EXPECT_EQ(layout.GetViewport(0).paneWidth, 65);
}

TEST(ViewportLayoutTest, NewLayoutHasOneUnsetViewportPerSlot) {
    DisplaySettings display;
    ViewportLayout layout(display);
    EXPECT_EQ(layout.GetViewportCount(), 1);
    const ScreenLayout& screen = layout.GetScreenLayout();
    EXPECT_EQ(screen.width, 0);
    EXPECT_EQ(screen.splitMode, 0);
    EXPECT_EQ(screen.splitRatioX, 0.0f);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetClearColour(i), 0xFF000000u);
        EXPECT_EQ(layout.GetAspectMode(i), 0);
        EXPECT_EQ(layout.GetScalingMode(i), 0);
        EXPECT_EQ(layout.GetViewport(i).colourTarget, nullptr);
    }
}

TEST(ViewportLayoutTest, SetScreenLayoutCopiesAllSevenFields) {
    DisplaySettings display;
    display.displays[0] = {1920, 1080, 60.0f};
    ViewportLayout layout(display);
    const ScreenLayout screen{5, 6, 700, 800, 7, 0.25f, 0.75f};
    layout.SetScreenLayout(screen);
    const ScreenLayout& stored = layout.GetScreenLayout();
    EXPECT_EQ(stored.x, 5);
    EXPECT_EQ(stored.y, 6);
    EXPECT_EQ(stored.width, 700);
    EXPECT_EQ(stored.height, 800);
    EXPECT_EQ(stored.splitMode, 7);
    EXPECT_EQ(stored.splitRatioX, 0.25f);
    EXPECT_EQ(stored.splitRatioY, 0.75f);
    EXPECT_EQ(layout.GetViewportCount(), 4);
}

TEST(ViewportLayoutTest, AspectModeForAllOrOneAndOutOfRangeIgnored) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kLetterBox);
    layout.SetScreenLayout(Whole(1280, 720));

    layout.SetAspectMode(-1, k16x9);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetAspectMode(i), k16x9) << i;
    }
    const Viewport before = layout.GetViewport(0);
    layout.SetAspectMode(0, 4);
    EXPECT_EQ(layout.GetAspectMode(0), k16x9);
    EXPECT_EQ(layout.GetViewport(0).width, before.width);
    layout.SetAspectMode(0, -1);
    EXPECT_EQ(layout.GetAspectMode(0), k16x9);
    layout.SetAspectMode(4, k4x3);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetAspectMode(i), k16x9) << i;
    }

    layout.SetAspectMode(0, k4x3); // relays out: the rectangle follows at once
    EXPECT_EQ(layout.GetAspectMode(0), k4x3);
    EXPECT_EQ(layout.GetAspectMode(1), k16x9);
    EXPECT_EQ(layout.GetViewport(0).x, 160);
    EXPECT_EQ(layout.GetViewport(0).width, 960);
}

TEST(ViewportLayoutTest, ScalingModeForAllOrOneAndOutOfRangeIgnored) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScreenLayout(Whole(1280, 720));
    layout.SetScalingMode(-1, kFull);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetScalingMode(i), kFull) << i;
    }
    EXPECT_EQ(layout.GetViewport(0).width, 1280);
    layout.SetScalingMode(0, 3);
    layout.SetScalingMode(0, -2);
    layout.SetScalingMode(7, kFixed);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetScalingMode(i), kFull) << i;
    }
    layout.SetScalingMode(2, kFixed);
    EXPECT_EQ(layout.GetScalingMode(2), kFixed);
    EXPECT_EQ(layout.GetScalingMode(1), kFull);
}

TEST(ViewportLayoutTest, ViewportSizeNeedsAValidIndexAndNonNegativeSize) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScreenLayout(Whole(1280, 720)); // scaling "Fxied": sizes are kept
    struct Case {
        int32_t index;
        int32_t width;
        int32_t height;
    };
    for (const Case& c : std::vector<Case>{{0, -1, 100}, {0, 100, -1}, {4, 100, 100}, {-1, 100, 100}}) {
        layout.SetViewportSize(c.index, c.width, c.height);
        for (int32_t i = 0; i < kMaxViewports; ++i) {
            EXPECT_EQ(layout.GetViewport(i).width, 0) << c.index << " " << c.width << " " << c.height;
            EXPECT_EQ(layout.GetViewport(i).height, 0) << c.index << " " << c.width << " " << c.height;
        }
    }
    layout.SetViewportSize(3, 200, 100);
    EXPECT_EQ(layout.GetViewport(3).width, 200);
    EXPECT_EQ(layout.GetViewport(3).x, 540); // relaid out: centred in the pane
    EXPECT_EQ(layout.GetViewport(3).y, 310);
    EXPECT_EQ(layout.GetViewport(3).aspectRatio, 2.0f);
}

TEST(ViewportLayoutTest, ClearColourForAllOrOne) {
    DisplaySettings display;
    ViewportLayout layout(display);
    layout.SetClearColour(-1, 0xFF112233u);
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        EXPECT_EQ(layout.GetClearColour(i), 0xFF112233u) << i;
    }
    layout.SetClearColour(2, 0x80FFFFFFu);
    layout.SetClearColour(4, 0x00000000u);
    EXPECT_EQ(layout.GetClearColour(1), 0xFF112233u);
    EXPECT_EQ(layout.GetClearColour(2), 0x80FFFFFFu);
    EXPECT_EQ(layout.GetClearColour(3), 0xFF112233u);
}

TEST(ViewportLayoutTest, GettersOutsideTheFourViewportsAnswerAnUnsetViewport) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetAspectMode(-1, k4x3);
    layout.SetScalingMode(-1, kFull);
    layout.SetClearColour(-1, 0xFF00FF00u);
    layout.SetScreenLayout(Whole(1280, 720));
    for (int32_t index : {4, 5, 1000, -1, -1000}) {
        const Viewport& v = layout.GetViewport(index);
        EXPECT_EQ(v.width, 0) << index;
        EXPECT_EQ(v.displayWidth, 0) << index;
        EXPECT_EQ(layout.GetAspectMode(index), 0) << index;
        EXPECT_EQ(layout.GetScalingMode(index), 0) << index;
        EXPECT_EQ(layout.GetClearColour(index), 0xFF000000u) << index;
    }
}

TEST(ViewportLayoutTest, RelayoutFollowsTheDisplaySettings) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kFull);
    layout.SetScreenLayout(Whole(1280, 720));
    display.displays[0] = {1920, 1080, 60.0f};
    display.displayCount = 2;
    layout.Relayout();
    EXPECT_EQ(layout.GetViewportCount(), 2);
    EXPECT_EQ(layout.GetViewport(1).displayWidth, 1920);
    EXPECT_EQ(layout.GetDisplayIndex(1), 1);
    display.displayCount = 1;
    EXPECT_EQ(layout.GetDisplayIndex(1), 0);
}

TEST(ViewportLayoutTest, TargetsAreStoredPerViewport) {
    DisplaySettings display;
    ViewportLayout layout(display);
    int colour = 0;
    int depth = 0;
    layout.SetTargets(1, &colour, &depth);
    layout.SetTargets(4, &colour, &depth);
    EXPECT_EQ(layout.GetViewport(1).colourTarget, &colour);
    EXPECT_EQ(layout.GetViewport(1).depthTarget, &depth);
    EXPECT_EQ(layout.GetViewport(0).colourTarget, nullptr);
}

// --- default-scene clear --------------------------------------------------------------------

class RecordingClearWriter : public ViewportClearWriter {
public:
    void SelectDisplay(int32_t displayIndex) override { calls.push_back("display " + std::to_string(displayIndex)); }
    void SetViewport(uint32_t position, uint32_t size, float minDepth, float maxDepth) override {
        calls.push_back("viewport " + Hex(position) + " " + Hex(size) + " " + Number(minDepth) + " " +
                        Number(maxDepth));
    }
    void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
        calls.push_back("clear " + std::to_string(flags) + " " + Hex(colour) + " " + Number(depth) + " " +
                        std::to_string(stencil));
    }
    void End() override { calls.push_back("end"); }

    static std::string Hex(uint32_t value) {
        static const char digits[] = "0123456789ABCDEF";
        std::string text = "0x";
        for (int shift = 28; shift >= 0; shift -= 4) {
            text += digits[(value >> shift) & 0xF];
        }
        return text;
    }
    static std::string Number(float value) { return std::to_string(static_cast<int>(value)); }

    std::vector<std::string> calls;
};

TEST(ViewportLayoutTest, PackPairShiftsTheFirstValue) {
    EXPECT_EQ(PackPair(1280, 720), 0x050002D0u);
    EXPECT_EQ(PackPair(0, 0), 0u);
    EXPECT_EQ(PackPair(160, 0), 0x00A00000u);
}

TEST(ViewportLayoutTest, ViewportCoveringItsDisplayIsClearedOnce) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kLetterBox);
    layout.SetClearColour(0, 0xFF204060u);
    layout.SetScreenLayout(Whole(1280, 720));
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    const std::vector<std::string> expected = {
        "display 0",
        "viewport 0x00000000 0x050002D0 0 1",
        "clear 63 0xFF204060 1 0",
        "end",
    };
    EXPECT_EQ(writer.calls, expected);
}

TEST(ViewportLayoutTest, ViewportSmallerThanItsDisplayIsClearedTwice) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kLetterBox);
    layout.SetAspectMode(-1, k4x3);
    layout.SetClearColour(0, 0xFF204060u);
    layout.SetScreenLayout(Whole(1280, 720));
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    const std::vector<std::string> expected = {
        "display 0",
        "viewport 0x00000000 0x050002D0 0 1",
        "clear 63 0xFF000000 1 0",
        "viewport 0x00A00000 0x03C002D0 0 1",
        "clear 63 0xFF204060 1 0",
        "end",
    };
    EXPECT_EQ(writer.calls, expected);
}

TEST(ViewportLayoutTest, ViewportShorterThanItsDisplayIsClearedTwice) {
    DisplaySettings display;
    display.displays[0] = {1280, 1024, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kLetterBox);
    layout.SetAspectMode(-1, k16x9);
    layout.SetScreenLayout(Whole(1280, 1024));
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    const std::vector<std::string> expected = {
        "display 0",
        "viewport 0x00000000 0x05000400 0 1",
        "clear 63 0xFF000000 1 0",
        "viewport 0x00000098 0x050002D0 0 1",
        "clear 63 0xFF000000 1 0",
        "end",
    };
    EXPECT_EQ(writer.calls, expected);
}

TEST(ViewportLayoutTest, ClearCoversEveryViewportBelowTheCount) {
    DisplaySettings display;
    display.displays[0] = {1280, 720, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kFull);
    layout.SetClearColour(1, 0xFFFFFFFFu);
    layout.SetScreenLayout(Whole(1280, 720, SplitMode::Vertical2));
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    const std::vector<std::string> expected = {
        "display 0",
        "viewport 0x00000000 0x050002D0 0 1",
        "clear 63 0xFF000000 1 0",
        "viewport 0x00000000 0x028002D0 0 1",
        "clear 63 0xFF000000 1 0",
        "display 0",
        "viewport 0x00000000 0x050002D0 0 1",
        "clear 63 0xFF000000 1 0",
        "viewport 0x02800000 0x028002D0 0 1",
        "clear 63 0xFFFFFFFF 1 0",
        "end",
    };
    EXPECT_EQ(writer.calls, expected);
}

TEST(ViewportLayoutTest, ClearSelectsEachDisplayWithSeveralDisplays) {
    DisplaySettings display;
    display.displayCount = 2;
    display.displays[0] = {800, 600, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kFull);
    layout.SetScreenLayout(Whole(800, 600));
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    const std::vector<std::string> expected = {
        "display 0", "viewport 0x00000000 0x03200258 0 1", "clear 63 0xFF000000 1 0",
        "display 1", "viewport 0x00000000 0x03200258 0 1", "clear 63 0xFF000000 1 0",
        "end",
    };
    EXPECT_EQ(writer.calls, expected);
}

TEST(ViewportLayoutTest, DisplayCountAboveFourKeepsToFourViewports) {
    DisplaySettings display;
    display.displayCount = 6;
    display.displays[0] = {800, 600, 60.0f};
    ViewportLayout layout(display);
    layout.SetScalingMode(-1, kFull);
    layout.SetScreenLayout(Whole(800, 600));
    EXPECT_EQ(layout.GetViewportCount(), 4);
    RecordingClearWriter writer;
    layout.WriteDefaultSceneClear(writer);
    EXPECT_EQ(writer.calls.size(), 4u * 3u + 1u);
}

} // namespace
} // namespace Vantor
