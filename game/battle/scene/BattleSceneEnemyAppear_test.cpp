#include "game/battle/scene/BattleSceneEnemyAppear.h"

#include "game/battle/BattleChara.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/layout/FrameTime.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using Scene = BattleSceneEnemyAppear;

TEST(BattleSceneEnemyAppearTables, TheFourTimingRows) {
    struct Row {
        int32_t kind;
        Scene::Timing timing;
    };
    const Row rows[] = {
        {0, {258, 90, 363, 150, 513, 180}},
        {1, {535, 90, 785, 150, 940, 180}},
        {2, {440, 90, 550, 150, 700, 180}},
        {3, {700, 90, 890, 150, 1050, 180}},
    };
    for (const Row& row : rows) {
        const Scene::Timing& t = Scene::TimingOf(row.kind);
        EXPECT_EQ(t.bannerTime, row.timing.bannerTime) << row.kind;
        EXPECT_EQ(t.plateTime, row.timing.plateTime) << row.kind;
        EXPECT_EQ(t.goalTime, row.timing.goalTime) << row.kind;
        EXPECT_EQ(t.goalLength, row.timing.goalLength) << row.kind;
    }
}

TEST(BattleSceneEnemyAppearTables, EndFormsAndPlateScenesFollowTheUnitCount) {
    const std::string folder = Scene::kFormFolder;
    EXPECT_EQ(Scene::EndFormPath(0, false, 3), folder + "etc_cmn_entry_end_ki_0.xml");
    EXPECT_EQ(Scene::EndFormPath(0, false, 4), folder + "etc_cmn_entry_end_gu_0.xml");
    EXPECT_EQ(Scene::EndFormPath(0, true, 3), folder + "etc_cmn_entry_end_ki_b_0.xml");
    EXPECT_EQ(Scene::EndFormPath(0, true, 4), folder + "etc_cmn_entry_end_gu_b_0.xml");
    EXPECT_NE(Scene::EndFormPath(BattleChara::kSpecialGiant, false, 3).find("boss_01"), std::string::npos);
    EXPECT_NE(Scene::EndFormPath(BattleChara::kSpecialWishWyrm, false, 3).find("boss_02"), std::string::npos);
    // Odd parity: scenes i + 10 and i + 11; even: i + 2 and i + 3.
    EXPECT_EQ(Scene::UnitPlateScene(0, 3, false), 10);
    EXPECT_EQ(Scene::UnitPlateScene(1, 3, true), 12);
    EXPECT_EQ(Scene::UnitPlateScene(0, 4, false), 2);
    EXPECT_EQ(Scene::UnitPlateScene(2, 4, true), 5);
}

TEST(BattleSceneEnemyAppearTables, OpponentNumbersAndCues) {
    const std::pair<int32_t, int32_t> sizes[] = {{0, 0}, {100, 0}, {101, 1}, {1000, 1}, {1001, 2}};
    for (const auto& [number, size] : sizes) {
        EXPECT_EQ(Scene::OpponentSizeIndex(number), size) << number;
    }
    EXPECT_EQ(Scene::OpponentDigits(1001), (std::vector<int32_t>{1, 0, 0, 1}));
    // Seven digits do not fit the six digit animations: the most that fits is shown.
    EXPECT_EQ(Scene::OpponentDigits(1234567), (std::vector<int32_t>{9, 9, 9, 9, 9, 9}));
    struct Cue {
        bool live;
        int32_t boss;
        int32_t level;
        int32_t cue;
    };
    const Cue cues[] = {{true, 0, 3, 99},   {false, 0, 3, 152},  {false, 1, 0, 177},  {false, -1, 0, 183},
                        {false, -1, 3, 191}, {false, -1, 4, 191}, {false, -1, 8, 183}, {false, -1, 12, 102},
                        {false, -1, 13, 183}};
    for (const Cue& c : cues) {
        EXPECT_EQ(Scene::EntryBgmCue(c.live, c.boss, c.level), c.cue) << c.level;
    }
    EXPECT_EQ(Scene::EntryVoiceCue(0, 12, false), 12);
    EXPECT_EQ(Scene::EntryVoiceCue(0, 12, true), 67);
    EXPECT_EQ(Scene::EntryVoiceCue(1, 0, false), 68);
}

class BattleSceneEnemyAppearTest : public TestSupport::FlowSceneFixture {
protected:
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        FlowSceneFixture::TearDown();
    }
};

TEST_F(BattleSceneEnemyAppearTest, ABossMovesTheStageTimesPastTheEntryFormOnce) {
    manager->GetTeam(1)->GetUnit(1)->chara.specialKind = BattleChara::kSpecialWishWyrm;
    auto scene = std::make_unique<Scene>();
    Scene* raw = scene.get();
    manager->RequestScene(std::move(scene));
    EXPECT_EQ(raw->GetEntryKind(), 3);
    EXPECT_EQ(raw->GetPlateParity(), 2); // three units, one of them the boss
    ASSERT_EQ(raw->IsReady(), 1);
    const int32_t length = raw->GetEntryLength();
    EXPECT_EQ(raw->GetTimes().bannerTime, 700 + length);
    ASSERT_EQ(raw->IsReady(), 1);
    EXPECT_EQ(raw->GetTimes().goalTime, 1050 + length);
}

TEST_F(BattleSceneEnemyAppearTest, TheTalkShowsOnlyBeforeTheFirstStoryValue) {
    session.battleId = 21001;
    for (int32_t storyValue : {0, 1}) {
        session.storyValues[21001] = storyValue;
        Scene* scene = Place(std::make_unique<Scene>());
        manager->Update(); // entry form of no length: its end at once
        EXPECT_EQ(scene->GetState(), storyValue == 1 ? Scene::kEndForm : Scene::kTalk) << storyValue;
    }
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

class BattleSceneEnemyAppearSkipTest : public TestSupport::FlowSceneFixture {
protected:
    // The scene with forms of 300 and 700 frames, running.
    Scene* PlaceWithForms() {
        Scene* scene = Place(std::make_unique<Scene>());
        EXPECT_NE(scene->GetEntryForm(), nullptr);
        EXPECT_NE(scene->GetEndForm(), nullptr);
        if (scene->GetEntryForm() != nullptr && scene->GetEndForm() != nullptr) {
            scene->GetEntryForm()->SetLength(0, FrameTime(300.0f));
            scene->GetEndForm()->SetLength(0, FrameTime(700.0f));
        }
        return scene;
    }
    void RunTo(Scene* scene, int32_t totalFrame) {
        for (int32_t i = 0; i < 2000 && scene->GetTotalFrame() < totalFrame; ++i) {
            manager->Update();
        }
    }
    void Skip() {
        GameInput::InjectButton(BattleManager::kDecideMask);
        GameInput::LatchInjectedButtons();
        manager->Update();
        GameInput::LatchInjectedButtons();
    }
};

TEST_F(BattleSceneEnemyAppearSkipTest, ASkipBeforeTheBannersChangesNothing) {
    Scene* scene = PlaceWithForms();
    RunTo(scene, 100);
    Skip();
    EXPECT_EQ(scene->GetTotalFrame(), 101);
    EXPECT_EQ(scene->GetStage(), 0);
    EXPECT_EQ(scene->GetState(), Scene::kEntryForm);
}

TEST_F(BattleSceneEnemyAppearSkipTest, ASkipAfterTheBannersJumpsToTheGoalAndAnotherEndsTheScene) {
    Scene* scene = PlaceWithForms();
    RunTo(scene, 260);
    EXPECT_EQ(scene->GetStage(), 11); // the banners show
    Skip();
    EXPECT_EQ(scene->GetStage(), 31); // straight to the goal plate
    EXPECT_EQ(scene->GetState(), Scene::kEndForm);
    EXPECT_EQ(scene->GetStageEnd(), 513 + 180);
    Skip();
    EXPECT_EQ(scene->GetState(), Scene::kHandOver);
    EXPECT_EQ(scene->GetTotalFrame(), 1000);
}

TEST_F(BattleSceneEnemyAppearSkipTest, StagesStartOneAtATimeOnTheTiming) {
    Scene* scene = PlaceWithForms();
    const std::pair<int32_t, int32_t> marks[] = {{258, 11}, {348, 10}, {363, 21}, {513, 20}, {514, 31}, {693, 30}};
    for (const auto& [frame, stage] : marks) {
        RunTo(scene, frame);
        EXPECT_EQ(scene->GetStage(), stage) << frame;
    }
}

} // namespace
} // namespace Vantor::Velk
