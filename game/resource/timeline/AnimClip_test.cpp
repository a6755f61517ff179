#include "game/resource/timeline/AnimClip.h"

#include "game/resource/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vantor::Velk {
namespace {

AnimClip ClipOf(float start, float end, float rewind) {
    AnimClip clip;
    clip.StartAnim = FrameTime(start);
    clip.EndAnim = FrameTime(end);
    clip.RewindAnim = FrameTime(rewind);
    return clip;
}

TEST(AnimClipTest, GetFrameLoopsHoldsOrStaysAtRewind) {
    struct Case {
        float start, end, rewind, elapsed, length, frame;
    };
    const Case cases[] = {
        {10, 40, 20, 0, 60, 10},
        {10, 40, 20, 29, 60, 39},
        {10, 40, 20, 30, 60, 20},
        {10, 40, 20, 49, 60, 39},
        {10, 40, 20, 50, 60, 20},
        {10, 40, -1, 30, 60, 59},
        {10, 40, -1, 500, 60, 59},
        {0, 0, 0, 0, 60, 0},
        {0, 0, 0, 17, 60, 0},
        {0, -1, 0, 59, 60, 59},
        {0, -1, 0, 60, 60, 0},
        {0, 90, 0, 70, 60, 10},
        // A loop shorter than one whole frame stays at its rewind frame (no division by zero).
        {0, 40, 39.5f, 45, 60, 39.5f},
    };
    for (const Case& c : cases) {
        AnimClip clip = ClipOf(c.start, c.end, c.rewind);
        EXPECT_EQ(c.frame, clip.GetFrame(FrameTime(c.elapsed), FrameTime(c.length)).frames)
            << c.start << "/" << c.end << "/" << c.rewind << " at " << c.elapsed;
    }
}

TEST(AnimClipTest, GetFrameStoresTheLengthAsEnd) {
    AnimClip clip = ClipOf(0, -1, 0);
    clip.GetFrame(FrameTime(0.0f), FrameTime(60.0f));
    EXPECT_EQ(60.0f, clip.EndAnim.frames);
    AnimClip longer = ClipOf(0, 80, 0);
    longer.GetFrame(FrameTime(0.0f), FrameTime(60.0f));
    EXPECT_EQ(60.0f, longer.EndAnim.frames);
    AnimClip shorter = ClipOf(0, 30, 0);
    shorter.GetFrame(FrameTime(0.0f), FrameTime(60.0f));
    EXPECT_EQ(30.0f, shorter.EndAnim.frames);
}

TEST(AnimClipTest, GetFrameSaturatesHugeAndNotANumberFrames) {
    AnimClip clip = ClipOf(0, 40, 20);
    EXPECT_EQ(20.0f + static_cast<float>(2147483647 % 20), clip.GetFrame(FrameTime(1.0e20f), FrameTime(60.0f)).frames);
    AnimClip nan = ClipOf(0, 40, 20);
    // Not-a-number truncates to 0: the loop's first frame.
    EXPECT_EQ(20.0f, nan.GetFrame(FrameTime(std::numeric_limits<float>::quiet_NaN()), FrameTime(60.0f)).frames);
}

TEST(AnimClipTest, TailAndWingFramesDropTheOvershoot) {
    AnimClip clip;
    clip.TailFrame = FrameTime(58.0f);
    EXPECT_EQ(0.0f, clip.AdvanceTailFrame(FrameTime(3.0f), FrameTime(60.0f)).frames);
    EXPECT_EQ(1.5f, clip.AdvanceTailFrame(FrameTime(1.5f), FrameTime(60.0f)).frames);
    clip.WingFrame = FrameTime(10.0f);
    EXPECT_EQ(11.0f, clip.AdvanceWingFrame(FrameTime(1.0f), FrameTime(12.0f)).frames);
    EXPECT_EQ(0.0f, clip.AdvanceWingFrame(FrameTime(1.0f), FrameTime(12.0f)).frames);
    EXPECT_EQ(1.5f, clip.TailFrame.frames); // each has its own frame
}

TEST(AnimClipTest, ReadSetsOnlyPresentElements) {
    AnimClip defaults;
    EXPECT_EQ("CMN_TAIL_FW01_S", defaults.TailAnimName);
    EXPECT_EQ("WING_NORMAL_00", defaults.WingAnimName);
    EXPECT_EQ(0, defaults.EanAnimId);

    TestSupport::ParsedTimelineXml xml(
        "<Holder><Ean>chr</Ean><EanAnimId>x</EanAnimId><StartAnim>5.7</StartAnim><RewindAnim>q</RewindAnim>"
        "<WingAnimName></WingAnimName><Ean>second</Ean></Holder>");
    AnimClip clip;
    clip.EndAnim = FrameTime(33.0f);
    clip.Read(*xml.Document().first_node());
    EXPECT_EQ("chr", clip.Ean);
    EXPECT_EQ(-1, clip.EanAnimId);
    EXPECT_EQ(5.0f, clip.StartAnim.frames);
    EXPECT_EQ(33.0f, clip.EndAnim.frames); // absent: unchanged
    EXPECT_EQ(-1.0f, clip.RewindAnim.frames);
    EXPECT_EQ("", clip.WingAnimName);
    EXPECT_EQ("CMN_TAIL_FW01_S", clip.TailAnimName);
}

TEST(AnimClipTest, RateCurveAppendsCompleteKeysInDocumentOrder) {
    TestSupport::ParsedTimelineXml xml("<Fade><Key><Frame>10</Frame><Rate>0.5</Rate></Key><Key><Frame>3</Frame></Key>"
                                       "<Key><Rate>1</Rate></Key><Key><Frame>0</Frame><Rate>x</Rate></Key>"
                                       "<Key><Frame>10</Frame><Rate>1.0</Rate></Key></Fade>");
    RateCurve curve = {RateKey(FrameTime(99.0f), 9.0f)};
    ReadRateCurve(*xml.Document().first_node(), curve);
    ASSERT_EQ(4u, curve.size());
    EXPECT_EQ(99.0f, curve[0].Frame.frames);
    EXPECT_EQ(10.0f, curve[1].Frame.frames);
    EXPECT_EQ(0.5f, curve[1].Rate);
    EXPECT_EQ(0.0f, curve[2].Frame.frames);
    EXPECT_EQ(-1.0f, curve[2].Rate);
    EXPECT_EQ(10.0f, curve[3].Frame.frames);

    MergeClip merge;
    merge.Clip.TailFrame = FrameTime(4.0f);
    merge.Rate = curve;
    const MergeClip copy = merge;
    EXPECT_EQ(4.0f, copy.Clip.TailFrame.frames);
    EXPECT_EQ(4u, copy.Rate.size());
}

} // namespace
} // namespace Vantor::Velk
