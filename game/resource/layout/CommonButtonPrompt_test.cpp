#include "game/resource/layout/CommonButtonPrompt.h"

#include "engine/core/LogTestSupport.h"
#include "game/menu/widgets/InputIconBinder.h"
#include "game/resource/layout/LayoutTestSupport.h"

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;

class CommonButtonPromptTest : public LayoutModuleTest {
protected:
    // Updates until side 0's button animation has finished (at most the given count); the count used.
    int RunUntilFinished(CommonButtonPrompt& prompt, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Pool().Update();
            if (LayoutAnim::IsFinished(prompt.buttonAnims[0]) != 0) {
                return i;
            }
        }
        return -1;
    }
    static const LayoutAnim* Anim(LayoutAnimHandle handle) { return LayoutAnim::FromHandle(handle); }
};

TEST_F(CommonButtonPromptTest, SetupPlaysTheInPhaseOfTheKindsRow) {
    struct Case {
        int32_t kind;
        int32_t storedKind;
        int32_t inScene;
        int32_t touchScene; // -1: no touch-effect animations
        int32_t touchPattern;
    };
    const Case cases[] = {
        {0, 0, 0, 13, 0},  {1, 1, 1, 14, 0},  {2, 2, 2, 15, 0},    {3, 3, 3, -1, -1},
        {4, 4, 6, -1, -1}, {5, 7, 11, 16, 1}, {6, 6, 9, -1, -1},   {7, 7, 11, 16, 1},
        {8, 8, 12, 17, 0}, {9, 9, 18, 13, 0}, {10, 10, 19, 20, 0}, {11, 11, 21, 22, 1},
    };
    for (const Case& test : cases) {
        CommonButtonPrompt prompt;
        prompt.Setup(test.kind);
        SCOPED_TRACE(testing::Message() << "kind " << test.kind);
        EXPECT_EQ(prompt.kind, test.storedKind);
        EXPECT_EQ(prompt.state, CommonButtonPrompt::kIn);
        EXPECT_EQ(prompt.touchPattern, test.touchPattern);
        for (int32_t side = 0; side < CommonButtonPrompt::kSides; ++side) {
            const LayoutAnim* button = Anim(prompt.buttonAnims[side]);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->fileIndex, 3 + side);
            EXPECT_EQ(button->sceneIndex, test.inScene);
            EXPECT_EQ(button->frame, 0.0f);
            EXPECT_EQ(button->rangeEnd, 15.0f);
            EXPECT_NE(button->flags & LayoutAnimFlag::StopAtLoopEnd, 0u);
            EXPECT_EQ(button->frameAfterLoop, 15.0f);
            EXPECT_TRUE(LayoutAnim::IsVisible(prompt.buttonAnims[side]));
            EXPECT_EQ(prompt.sideShown[side], 1);
            const LayoutAnim* touch = Anim(prompt.touchAnims[side]);
            if (test.touchScene < 0) {
                EXPECT_EQ(touch, nullptr);
                continue;
            }
            ASSERT_NE(touch, nullptr);
            EXPECT_EQ(touch->sceneIndex, test.touchScene);
            EXPECT_EQ(touch->patternFrame, static_cast<float>(test.touchPattern));
            EXPECT_TRUE(LayoutAnim::IsVisible(prompt.touchAnims[side]));
        }
    }
}

TEST_F(CommonButtonPromptTest, PhasesRecreateOnlyButtonAnimationsOfAnotherScene) {
    CommonButtonPrompt prompt;
    prompt.Setup(3);
    const LayoutAnimHandle inAnims[2] = {prompt.buttonAnims[0], prompt.buttonAnims[1]};
    prompt.PlayLoop();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kLoop);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(prompt.buttonAnims[side], inAnims[side]); // scene 3 again: the same animation
        const LayoutAnim* loop = Anim(prompt.buttonAnims[side]);
        EXPECT_NE(loop->flags & LayoutAnimFlag::Loop, 0u);
        EXPECT_EQ(loop->flags & LayoutAnimFlag::StopAtLoopEnd, 0u);
        EXPECT_EQ(loop->loopStart, 30.0f);
        EXPECT_EQ(loop->loopEnd, 90.0f);
    }
    prompt.PlayPush();
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_NE(Anim(inAnims[side])->flags & LayoutAnimFlag::Release, 0u);
        EXPECT_EQ(Anim(prompt.buttonAnims[side])->sceneIndex, 4);
        EXPECT_EQ(Anim(prompt.buttonAnims[side])->rangeEnd, 60.0f);
        EXPECT_EQ(prompt.touchAnims[side], 0u);
    }
    prompt.PlayOut();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kOut);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(Anim(prompt.buttonAnims[side])->sceneIndex, 5);
        EXPECT_EQ(prompt.touchAnims[side], 0u);
    }
    // Close plays the same out phase, on the same animations.
    const LayoutAnimHandle outAnim = prompt.buttonAnims[0];
    prompt.Close();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kClosing);
    EXPECT_EQ(prompt.buttonAnims[0], outAnim);

    // The touch-effect animation keeps its scene and plays the phase's frames.
    CommonButtonPrompt touching;
    touching.Setup(0);
    touching.PlayPush();
    const LayoutAnim* touch = Anim(touching.touchAnims[0]);
    EXPECT_EQ(touch->sceneIndex, 13);
    EXPECT_EQ(touch->frame, 105.0f);
    EXPECT_EQ(touch->rangeEnd, 130.0f);
}

TEST_F(CommonButtonPromptTest, OffsetsMoveBothAnimationsOfASideAndAreLostWhenAPhaseRecreatesTheButton) {
    CommonButtonPrompt raised;
    raised.SetupRaised();
    EXPECT_EQ(raised.kind, 1);
    raised.Move(5.0f, -2.0f);
    for (int32_t side = 0; side < 2; ++side) {
        for (LayoutAnimHandle handle : {raised.buttonAnims[side], raised.touchAnims[side]}) {
            const LayoutAnim* anim = Anim(handle);
            ASSERT_NE(anim, nullptr);
            EXPECT_NE(anim->flags & LayoutAnimFlag::Offset, 0u);
            EXPECT_EQ(anim->offset[0], 5.0f);
            EXPECT_EQ(anim->offset[1], 98.0f);
        }
    }

    CommonButtonPrompt prompt;
    prompt.Setup(3);
    prompt.Move(10.0f, 20.0f);
    prompt.PlayLoop(); // same scene: the offset stays
    EXPECT_EQ(Anim(prompt.buttonAnims[0])->offset[1], 20.0f);
    prompt.PlayPush(); // scene 4: a new animation with the defaults
    const LayoutAnim* pushed = Anim(prompt.buttonAnims[0]);
    EXPECT_EQ(pushed->flags & LayoutAnimFlag::Offset, 0u);
    EXPECT_EQ(pushed->offset[0], 0.0f);
    EXPECT_EQ(pushed->offset[1], 0.0f);
}

TEST_F(CommonButtonPromptTest, UpdateLoopsAfterTheInPhaseAndHidesAfterPushOrOut) {
    CommonButtonPrompt prompt;
    prompt.Setup(0);
    const int inUpdates = RunUntilFinished(prompt, 100);
    ASSERT_GT(inUpdates, 1);
    prompt.Update();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kLoop);
    // The loop never ends by itself.
    for (int i = 0; i < 200; ++i) {
        Pool().Update();
        prompt.Update();
        ASSERT_EQ(prompt.state, CommonButtonPrompt::kLoop) << "update " << i;
    }
    for (void (CommonButtonPrompt::*phase)() :
         {&CommonButtonPrompt::PlayPush, &CommonButtonPrompt::PlayOut, &CommonButtonPrompt::Close}) {
        prompt.PlayLoop();
        (prompt.*phase)();
        const int32_t playing = prompt.state;
        prompt.Update();
        EXPECT_EQ(prompt.state, playing); // not yet played
        ASSERT_GT(RunUntilFinished(prompt, 100), 0);
        prompt.Update();
        EXPECT_EQ(prompt.state, CommonButtonPrompt::kHidden);
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_FALSE(LayoutAnim::IsVisible(prompt.buttonAnims[side]));
            EXPECT_FALSE(LayoutAnim::IsVisible(prompt.touchAnims[side]));
        }
    }
    // Hide at once.
    prompt.PlayLoop();
    prompt.state = CommonButtonPrompt::kHideNow;
    prompt.Update();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kHidden);
}

TEST_F(CommonButtonPromptTest, NothingPlaysBeforeSetupAndBadKindsAreIgnored) {
    CommonButtonPrompt prompt;
    const LayoutAnimHandle button = prompt.buttonAnims[0];
    ASSERT_NE(button, 0u);
    EXPECT_EQ(Anim(prompt.touchAnims[0])->sceneIndex, 13);
    EXPECT_FALSE(LayoutAnim::IsVisible(button));
    prompt.PlayIn();
    prompt.PlayPush();
    prompt.Close();
    prompt.Move(1.0f, 1.0f);
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kHidden);
    EXPECT_EQ(prompt.kind, -1);
    EXPECT_EQ(prompt.buttonAnims[0], button);
    EXPECT_FALSE(LayoutAnim::IsVisible(button));

    for (int32_t kind : {12, -1, 1000}) {
        prompt.Setup(kind);
        EXPECT_EQ(prompt.kind, -1) << kind;
        EXPECT_EQ(prompt.buttonAnims[0], button) << kind;
    }
    EXPECT_TRUE(Testing::LogHas("Layout", "button prompt: kind 12 is not one of the 12 kinds; ignored"));
}

TEST_F(CommonButtonPromptTest, SideOneStaysRegisteredWithTheInputIconBinder) {
    Menu::InputIconBinder binder;
    binder.SetControllerGlyphs(true);
    EXPECT_EQ(binder.RegisteredCount(), 0u);
    {
        CommonButtonPrompt prompt;
        EXPECT_EQ(binder.RegisteredCount(), 2u);
        EXPECT_EQ(Anim(prompt.buttonAnims[1])->patternFrame, 1.0f);
        prompt.Setup(3);
        EXPECT_EQ(binder.RegisteredCount(), 2u);
        prompt.PlayPush(); // recreates side 1's button animation: the new one gets the glyph frame
        EXPECT_EQ(binder.RegisteredCount(), 2u);
        EXPECT_EQ(Anim(prompt.buttonAnims[1])->patternFrame, 1.0f);
        binder.SetControllerGlyphs(false);
        EXPECT_EQ(Anim(prompt.buttonAnims[1])->patternFrame, 0.0f);
    }
    EXPECT_EQ(binder.RegisteredCount(), 0u);
}

TEST_F(CommonButtonPromptTest, WithoutAPoolThePhasesSeeFinishedAnimationsAndMoveOn) {
    manager->Terminate();
    CommonButtonPrompt prompt;
    prompt.Setup(0);
    EXPECT_EQ(prompt.buttonAnims[0], 0u);
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kIn);
    prompt.Update();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kLoop);
    prompt.PlayPush();
    prompt.Update();
    EXPECT_EQ(prompt.state, CommonButtonPrompt::kHidden);
}

} // namespace
} // namespace Vantor::Velk
