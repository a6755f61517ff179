#include "game/battle/demo/DamageFigure.h"

#include "game/battle/BattleManager.h"
#include "game/battle/BattleSheetTestSupport.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/PointCounter.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

class DamageFigureSheetTest : public TestSupport::BattleSheetTest {
protected:
    void SetUp() override {
        TestSupport::BattleSheetTest::SetUp();
        StartBattleSheet(12, {{DamageFigure::kLayoutFile, {"Digit", "Back", "Frame", "S3", "S4", "S5", "Mark"}}});
    }
};

TEST_F(DamageFigureSheetTest, DigitsAreCentredNinetyApart) {
    struct Case {
        int32_t value;
        std::vector<float> offsets; // ones digit first
        std::vector<float> frames;
    };
    const std::vector<Case> cases = {
        {7, {0.0f}, {7.0f}},
        {0, {0.0f}, {0.0f}},
        {42, {54.0f, -36.0f}, {2.0f, 4.0f}},
        {12345, {180.0f, 90.0f, 0.0f, -90.0f, -180.0f}, {5.0f, 4.0f, 3.0f, 2.0f, 1.0f}},
        {123456, {234.0f, 144.0f, 54.0f, -36.0f, -126.0f, -216.0f}, {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        DamageFigure figure;
        figure.value = c.value;
        figure.side = 1;
        figure.markCount = 2;
        figure.Build();
        ASSERT_EQ(c.offsets.size(), figure.digits.size()) << c.value;
        for (size_t i = 0; i < figure.digits.size(); ++i) {
            const LayoutAnim* digit = LayoutAnim::FromHandle(figure.digits[i]);
            ASSERT_NE(nullptr, digit);
            EXPECT_EQ(c.offsets[i], digit->offset[0]) << c.value << " digit " << i;
            EXPECT_EQ(c.frames[i], digit->patternFrame) << c.value << " digit " << i;
        }
        EXPECT_EQ(1.0f, LayoutAnim::FromHandle(figure.frameAnim)->patternFrame);
        EXPECT_EQ(1.0f, LayoutAnim::FromHandle(figure.markAnim)->patternFrame);
        EXPECT_EQ(0, figure.markCount);
        EXPECT_EQ(1, figure.shown);
        EXPECT_EQ(0, figure.finished);
    }
}

TEST_F(DamageFigureSheetTest, ShowReleasesOnceTheFrameHasFinished) {
    DamageFigure figure;
    figure.value = 300;
    figure.Show();
    ASSERT_NE(0u, figure.frameAnim);
    const LayoutAnim* frame = LayoutAnim::FromHandle(figure.frameAnim);
    LayoutAnim::FromHandle(figure.frameAnim)->flags |= LayoutAnimFlag::Finished;
    figure.Show();
    EXPECT_EQ(0u, figure.frameAnim);
    EXPECT_TRUE(figure.digits.empty());
    EXPECT_NE(0u, frame->flags & LayoutAnimFlag::Release);
    EXPECT_EQ(1, figure.finished);
    EXPECT_EQ(0, figure.shown);
}

class DamageFigureAwardTest : public TestSupport::AbilityBattleFixture {};

TEST_F(DamageFigureAwardTest, LargeDamageAwardsTheAttackingTeamOnce) {
    BattleTeam& team0 = *manager->GetTeam(0);
    team0.gaugeA = std::make_unique<PointCounter>(0);
    team0.gaugeA->enabled = 1;
    team0.displayA = std::make_unique<PointDisplay>(0);
    DamageFigure figure;
    figure.side = 1; // team 0 attacked
    figure.value = 10000;
    figure.finished = 0;
    figure.Show();
    EXPECT_EQ(2, team0.gaugeA->total);
    figure.shown = 0; // shown again after it finished, no new value armed
    figure.finished = 1;
    figure.Show();
    EXPECT_EQ(2, team0.gaugeA->total);

    DamageFigure medium;
    medium.side = 1;
    medium.value = 5000;
    medium.finished = 0;
    medium.Show();
    EXPECT_EQ(3, team0.gaugeA->total);
    EXPECT_EQ(3, team0.displayA->shownGain); // added to the award still shown
    team0.locked = 1;
    DamageFigure locked;
    locked.side = 1;
    locked.value = 9999;
    locked.finished = 0;
    locked.Show();
    EXPECT_EQ(3, team0.gaugeA->total);
}

} // namespace
} // namespace Vantor::Velk
