#include "game/menu/widgets/AccessIndicator.h"

#include "game/menu/widgets/IconAnimSlot.h"
#include "game/menu/widgets/MenuSheetTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

class AccessIndicatorTest : public WidgetTesting::MenuSheetTest {
protected:
    void ExpectHidden() {
        EXPECT_EQ(indicator.GetKind(), AccessIndicator::kNoKind);
        EXPECT_EQ(indicator.GetBaseAnim().handle, 0u);
        EXPECT_EQ(indicator.GetKindAnim().handle, 0u);
        EXPECT_EQ(indicator.layer, AccessIndicator::kDefaultLayer);
    }
    AccessIndicator indicator;
};

TEST_F(AccessIndicatorTest, ShowCreatesTheSignAndItsCaptionOnTheLayer) {
    EXPECT_EQ(AccessIndicator::GetInstance(), &indicator);
    indicator.layer = 8;
    indicator.Show(2);
    ASSERT_NE(Record(indicator.GetBaseAnim().handle), nullptr);
    ASSERT_NE(Record(indicator.GetKindAnim().handle), nullptr);
    EXPECT_EQ(Record(indicator.GetBaseAnim().handle)->sceneIndex, 0);
    EXPECT_EQ(Record(indicator.GetBaseAnim().handle)->fileIndex, AccessIndicator::kLayoutFile);
    EXPECT_EQ(Record(indicator.GetKindAnim().handle)->sceneIndex, 2);
    EXPECT_EQ(Record(indicator.GetBaseAnim().handle)->layer, 8);
    EXPECT_EQ(Record(indicator.GetKindAnim().handle)->layer, 8);
    EXPECT_EQ(indicator.GetCountdown(), AccessIndicator::kMinimumFrames);
}

TEST_F(AccessIndicatorTest, AHideAtOnceHidesInTheSameFrame) {
    indicator.layer = 8;
    indicator.Show(1);
    indicator.Hide(true);
    ExpectHidden();
    EXPECT_FALSE(indicator.IsHidePending());
}

TEST_F(AccessIndicatorTest, AHideInTheFrameOfTheShowWaitsNinetyUpdatesAndHidesOnTheNext) {
    indicator.Show(1);
    indicator.Hide(false);
    EXPECT_TRUE(indicator.IsHidePending());
    for (int update = 1; update <= 90; ++update) {
        indicator.Update();
        ASSERT_EQ(indicator.GetKind(), 1) << update;
    }
    EXPECT_EQ(indicator.GetCountdown(), 0);
    indicator.Update();
    ExpectHidden();
}

TEST_F(AccessIndicatorTest, AnotherKindReplacesTheCaptionKeepsTheSignAndRestartsTheMinimum) {
    indicator.Show(1);
    const LayoutAnimHandle base = indicator.GetBaseAnim().handle;
    for (int update = 0; update < 50; ++update) {
        indicator.Update();
    }
    indicator.Hide(false);
    indicator.Show(3);
    EXPECT_EQ(indicator.GetBaseAnim().handle, base);
    ASSERT_NE(Record(indicator.GetKindAnim().handle), nullptr);
    EXPECT_EQ(Record(indicator.GetKindAnim().handle)->sceneIndex, 3);
    EXPECT_EQ(indicator.GetCountdown(), 90);
    EXPECT_FALSE(indicator.IsHidePending());
    // The same kind again only restarts the minimum.
    const LayoutAnimHandle caption = indicator.GetKindAnim().handle;
    indicator.Update();
    indicator.Show(3);
    EXPECT_EQ(indicator.GetKindAnim().handle, caption);
    EXPECT_EQ(indicator.GetCountdown(), 90);
}

TEST_F(AccessIndicatorTest, HidingAHiddenSignResetsTheLayerAndAnUnknownKindShowsOnlyTheSign) {
    indicator.layer = 5;
    indicator.Hide(false);
    ExpectHidden();
    indicator.Show(7);
    EXPECT_NE(indicator.GetBaseAnim().handle, 0u);
    EXPECT_EQ(indicator.GetKindAnim().handle, 0u);
    EXPECT_EQ(indicator.GetKind(), 7);
}

TEST_F(AccessIndicatorTest, TheCaptionShowsTheWordOfTheLanguage) {
    const float expected[9] = {0, 1, 3, 2, 4, 5, 6, 7, 8};
    MessageTable& messages = MessageTable::GetInstance();
    const int32_t saved = messages.language;
    for (int32_t language = 0; language < 9; ++language) {
        messages.language = language;
        indicator.Hide(true);
        indicator.Show(2);
        ASSERT_NE(Record(indicator.GetKindAnim().handle), nullptr);
        EXPECT_EQ(Record(indicator.GetKindAnim().handle)->patternFrame, expected[language]) << language;
    }
    messages.language = saved;
}

class IconAnimSlotTest : public WidgetTesting::MenuSheetTest {};

TEST_F(IconAnimSlotTest, KindsPickTheirScenes) {
    const struct {
        int32_t kind;
        int32_t scene;
    } cases[] = {{1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 4}, {11, 10}, {12, 0}, {-1, 0}};
    std::unique_ptr<IconAnimSlot> icon = IconAnimSlot::Create();
    EXPECT_EQ(icon->kind, 1);
    EXPECT_FALSE(icon->IsAnimating());
    for (const auto& c : cases) {
        icon->SetIcon(c.kind, 1);
        ASSERT_NE(Record(icon->GetSlot().handle), nullptr) << c.kind;
        EXPECT_EQ(Record(icon->GetSlot().handle)->sceneIndex, c.scene) << c.kind;
        EXPECT_EQ(Record(icon->GetSlot().handle)->fileIndex, IconAnimSlot::kLayoutFile);
        EXPECT_TRUE(icon->GetSlot().IsVisible());
    }
}

TEST_F(IconAnimSlotTest, AnIconComesInSettlesAndPlaysOutFromFrameTwenty) {
    std::unique_ptr<IconAnimSlot> icon = IconAnimSlot::Create();
    icon->SetIcon(2, 0);
    icon->Play();
    Frames(10);
    EXPECT_TRUE(icon->IsAnimating()); // coming in
    EXPECT_TRUE(icon->IsPlaying());
    Frames(25);
    ASSERT_FLOAT_EQ(icon->GetSlot().GetFrame(), 35.0f);
    EXPECT_FALSE(icon->IsAnimating()); // settled past 20

    icon->SetIcon(0, 0);
    EXPECT_EQ(icon->kind, 0);
    EXPECT_FLOAT_EQ(icon->GetSlot().GetFrame(), 20.0f);
    EXPECT_TRUE(icon->IsAnimating());
    Frames(10);
    EXPECT_FLOAT_EQ(icon->GetSlot().GetFrame(), 10.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(icon->GetSlot().GetFrame(), 0.0f);
    EXPECT_FALSE(icon->IsAnimating());
    EXPECT_FALSE(icon->IsPlaying());
}

} // namespace
} // namespace Vantor::Velk::Menu
