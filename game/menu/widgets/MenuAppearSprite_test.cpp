#include "game/menu/widgets/MenuAppearSprite.h"

#include "engine/core/StepState.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

class MenuAppearSpriteTest : public LayoutTesting::LayoutModuleTest {
protected:
    void SetUp() override {
        LayoutTesting::LayoutModuleTest::SetUp();
        registry->FixedId(NamedResourceRegistry::kTitleSprites) = registry->Acquire("mox7/pack/battle", 0, 0);
    }
};

TEST_F(MenuAppearSpriteTest, VariantsPickTheirScene) {
    struct Case {
        int32_t variant;
        int32_t scene;
    };
    const Case cases[] = {{0, 20}, {20, 0}, {21, 21}, {40, 40}, {7, 13}, {41, -1}, {-1, -1}};
    for (const Case& c : cases) {
        MenuAppearSprite sprite;
        sprite.variant = c.variant;
        sprite.drawLayer = 5;
        sprite.Setup();
        ASSERT_NE(sprite.GetSprite(), nullptr);
        const LayoutAnim* record = LayoutAnim::FromHandle(sprite.GetSprite()->handle);
        if (c.scene < 0) {
            EXPECT_EQ(record, nullptr) << c.variant;
            sprite.Show();
            sprite.Update(); // no sprite: the steps still advance
            EXPECT_EQ(sprite.step->currentStep, 2);
            continue;
        }
        ASSERT_NE(record, nullptr) << c.variant;
        EXPECT_EQ(record->sceneIndex, c.scene);
        EXPECT_EQ(record->layer, 5);
        EXPECT_FLOAT_EQ(record->patternFrame, -1.0f);
        EXPECT_FALSE(LayoutAnim::IsVisible(sprite.GetSprite()->handle));
    }
}

TEST_F(MenuAppearSpriteTest, ShowPlaysInHidePlaysOutAndHides) {
    MenuAppearSprite sprite;
    auto parent = StepState::Create();
    parent->baseStep = 7;
    parent->currentStep = 3;
    sprite.step->link = parent;
    sprite.Setup();
    LayoutAnimSlot* slot = sprite.GetSprite();
    sprite.Show();
    EXPECT_TRUE(LayoutAnim::IsVisible(slot->handle));
    EXPECT_EQ(sprite.step->currentStep, 1);
    EXPECT_EQ(parent->currentStep, 7); // the parent went back to its base step
    sprite.Update();
    EXPECT_EQ(sprite.step->currentStep, 2);
    const LayoutAnim* record = LayoutAnim::FromHandle(slot->handle);
    EXPECT_FLOAT_EQ(record->rangeStart, 0.0f);
    EXPECT_FLOAT_EQ(record->rangeEnd, 5.0f);
    sprite.Update();
    EXPECT_EQ(sprite.step->currentStep, 2);

    // Show then Hide in one frame: only the disappearance plays, and it hides at the end.
    sprite.Show();
    sprite.Hide();
    sprite.Update();
    EXPECT_EQ(sprite.step->currentStep, 0);
    EXPECT_FLOAT_EQ(record->rangeStart, 5.0f);
    EXPECT_FLOAT_EQ(record->rangeEnd, 0.0f);
    EXPECT_EQ(slot->queuedAction, LayoutAnimSlotAction::Hide);
    for (int frame = 0; frame < 20; ++frame) {
        Pool().Update();
        sprite.Update();
    }
    EXPECT_FALSE(LayoutAnim::IsVisible(slot->handle));
}

TEST_F(MenuAppearSpriteTest, HideWithoutShowStaysHidden) {
    MenuAppearSprite sprite;
    sprite.Setup();
    sprite.Hide();
    sprite.Update();
    for (int frame = 0; frame < 20; ++frame) {
        Pool().Update();
        sprite.Update();
    }
    EXPECT_FALSE(LayoutAnim::IsVisible(sprite.GetSprite()->handle));
    EXPECT_EQ(sprite.step->currentStep, 0);
    // Setup again keeps the step.
    sprite.Show();
    sprite.Setup();
    EXPECT_EQ(sprite.step->currentStep, 1);
}

} // namespace
} // namespace Vantor::Velk::Menu
