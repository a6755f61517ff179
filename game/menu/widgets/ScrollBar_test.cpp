#include "game/menu/widgets/ScrollBar.h"

#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

using WidgetTesting::TestList;

class ScrollBarTest : public LayoutTesting::LayoutModuleTest {};

TEST_F(ScrollBarTest, KnobLengthFrameAndPosition) {
    TestList list(0, 0, 100, 300, 1, 6, 24); // vertical, view 300, content 24 x 50 = 1200
    list.EnsureScrollBar(40.0f, 400.0f, 0, 30, 400.0f, 300.0f, 0.0f, 1200.0f);
    ScrollBar* bar = list.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetKnobLength(), 100.0f);
    EXPECT_FLOAT_EQ(bar->GetKnobFrame(), 5.0f);
    bar->SetPosition(10.0f, 20.0f);
    list.CreateScrollBarAnims(0, 1, 0, 1);
    ASSERT_NE(bar->GetKnobSlot()->handle, 0u);
    ASSERT_NE(bar->GetTrackSlot()->handle, 0u);
    EXPECT_FLOAT_EQ(bar->GetKnobSlot()->GetFrame(), 5.0f);
    EXPECT_TRUE(LayoutAnim::IsVisible(bar->GetKnobSlot()->handle));
    list.position = 450.0f;
    list.UpdateScrollBar();
    EXPECT_FLOAT_EQ(bar->GetKnobOffset(), 150.0f);
    const LayoutAnim* record = LayoutAnim::FromHandle(bar->GetKnobSlot()->handle);
    EXPECT_FLOAT_EQ(record->offset[0], 10.0f);
    EXPECT_FLOAT_EQ(record->offset[1], 170.0f);
    const LayoutAnim* track = LayoutAnim::FromHandle(bar->GetTrackSlot()->handle);
    EXPECT_FLOAT_EQ(track->offset[1], 20.0f); // the track never moves
    // A horizontal list moves the knob along x.
    list.direction = 0;
    list.UpdateScrollBar();
    EXPECT_FLOAT_EQ(record->offset[0], 160.0f);
    EXPECT_FLOAT_EQ(record->offset[1], 20.0f);
    bar->SetDrawLayer(6);
    EXPECT_EQ(record->layer, 6);
    EXPECT_EQ(track->layer, 6);
}

TEST_F(ScrollBarTest, LimitsEmptyContentAndANegativeTrackScene) {
    struct Case {
        float track;
        float view;
        float start;
        float end;
        float frame;
    };
    const Case cases[] = {
        {400.0f, 300.0f, 0.0f, 0.0f, 0.0f},    // no content: ratio 0, the shortest knob
        {400.0f, 300.0f, 0.0f, 100.0f, 30.0f}, // the view longer than the content: the longest knob
        {400.0f, 300.0f, 0.0f, 4000.0f, 0.0f}, // 30 px: below the minimum
    };
    TestList list(0, 0, 100, 300, 1, 6, 2);
    for (const Case& c : cases) {
        list.EnsureScrollBar(40.0f, 400.0f, 0, 30, c.track, c.view, c.start, c.end);
        EXPECT_FLOAT_EQ(list.GetScrollBar()->GetKnobFrame(), c.frame) << c.end;
    }
    // Content as long as the view and no margin: the knob stays at the start.
    list.EnsureScrollBar(40.0f, 400.0f, 0, 30, 400.0f, 300.0f, 0.0f, 300.0f);
    list.position = 20.0f;
    EXPECT_FLOAT_EQ(list.GetScrollBar()->GetKnobOffset(), 0.0f);
    // All items fit: the range is empty, and the bar is hidden on creation and stays hidden.
    list.CreateScrollBarAnims(0, 1, 0, -1);
    ScrollBar* bar = list.GetScrollBar();
    EXPECT_NE(bar->GetKnobSlot()->handle, 0u);
    EXPECT_EQ(bar->GetTrackSlot()->handle, 0u);
    EXPECT_FALSE(LayoutAnim::IsVisible(bar->GetKnobSlot()->handle));
    list.SetScrollBarVisible(1);
    EXPECT_FALSE(LayoutAnim::IsVisible(bar->GetKnobSlot()->handle));
    list.clampMode = 0; // (-1, -1): also empty
    list.SetScrollBarVisible(1);
    EXPECT_FALSE(LayoutAnim::IsVisible(bar->GetKnobSlot()->handle));
    list.count = 30;
    list.clampMode = 2;
    list.SetScrollBarVisible(1);
    EXPECT_TRUE(LayoutAnim::IsVisible(bar->GetKnobSlot()->handle));
    bar->ReleaseAnims();
    EXPECT_EQ(bar->GetKnobSlot()->handle, 0u);
}

} // namespace
} // namespace Vantor::Velk::Menu
