#include "game/menu/title/MenuSceneMainMenu.h"
#include "game/menu/title/TitleScenes.h"

#include "engine/graphics/TaskSystem.h"
#include "engine/graphics/TaskSystemPool.h"
#include "game/data/SaveDataManager.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

#include <thread>

namespace Vantor::Velk::Menu {
namespace {

TEST(MenuSceneMainMenu, ReadsAndClearsTheBackToTitleMarkAndWritesTheChoice) {
    MenuFlow::ToTitle = 1;
    MenuFlow::TitleChoice = 0;
    Advertise::MenuSceneMainMenu scene;
    EXPECT_TRUE(scene.CameBack());
    EXPECT_EQ(MenuFlow::ToTitle, 0);
    EXPECT_EQ(scene.IsReady(), 1); // no registry: nothing loading
    scene.Update();
    scene.Draw();
    EXPECT_EQ(scene.IsFinishedChoice(), 0);
    scene.Choose(Advertise::MenuSceneMainMenu::kChoiceOptions);
    scene.Choose(Advertise::MenuSceneMainMenu::kChoiceNewGame); // the first choice counts
    EXPECT_NE(scene.IsFinishedChoice(), 0);
    EXPECT_EQ(scene.Choice(), 3);
    EXPECT_EQ(MenuFlow::TitleChoice, 3);
    Advertise::MenuSceneMainMenu second;
    EXPECT_FALSE(second.CameBack());
}

class RecordingSaves : public SaveDataManager {
public:
    void RequestSave(uint32_t mask) override {
        masks.push_back(mask);
        SaveDataManager::RequestSave(mask);
    }
    std::vector<uint32_t> masks;
};

TEST(MenuSceneSave, WaitsForTheStartBitThenSavesEveryBlockAndFinishesWhenIdle) {
    RecordingSaves saves;
    EXPECT_EQ(SaveDataManager::GetInstance(), &saves);
    MenuSceneSave scene(1, 1);
    scene.Update();
    EXPECT_TRUE(saves.masks.empty());
    scene.flags |= MenuScene::kFlagStart;
    scene.Update();
    EXPECT_EQ(saves.masks, (std::vector<uint32_t>{SaveDataManager::kAllBlocks}));
    int frames = 0;
    while (!scene.IsFinished() && frames < 1000000) {
        saves.Update();
        scene.Update();
        ++frames;
        std::this_thread::yield();
    }
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_EQ(scene.result, 0); // no save folder: the save failed and says so
    EXPECT_EQ(saves.masks.size(), 1u);
}

TEST(MenuSceneSave, RunsAsTheMenuSaveTaskOfTheGameTaskSystem) {
    GameSystem system(0);
    system.gameTaskSystem = Vantor::TaskSystemPool::GetInstance().Create(nullptr);
    ASSERT_NE(system.gameTaskSystem, nullptr);
    {
        MenuSceneSave scene(0, 1);
        ASSERT_TRUE(scene.HasTask());
        Vantor::Task* task = system.gameTaskSystem->GetFirstTask();
        ASSERT_NE(task, nullptr);
        EXPECT_STREQ(task->name, "MenuSave");
        system.gameTaskSystem->RunFiltered(2, 1, 1, 1); // another group: not run
        EXPECT_EQ(scene.Frames(), 0u);
        system.gameTaskSystem->RunFiltered(1, 1, 1, 1);
        EXPECT_EQ(scene.Frames(), 1u);
        scene.flags |= MenuScene::kFlagStart;
        system.gameTaskSystem->RunFiltered(1, 1, 1, 1);
        EXPECT_TRUE(scene.IsFinished()) << "no save manager: the save ends as failed";
        EXPECT_EQ(scene.result, 0);
    }
    system.gameTaskSystem->Run(); // purges the removed task
    EXPECT_EQ(system.gameTaskSystem->GetCount(), 0);
    system.gameTaskSystem->Release();
    system.gameTaskSystem = nullptr;

    MenuSceneSave orphan(1, 1); // without a game system nothing runs it
    EXPECT_FALSE(orphan.HasTask());
}

TEST(MenuSceneBye, ClearsTheGoodbyeMark) {
    GameSystem system(0);
    system.goodbyeMark = 1;
    MenuSceneBye scene;
    EXPECT_EQ(system.goodbyeMark, 0);
}

TEST(MenuSceneByeAfterBonus, FinishesWhenEveryPageHasLoadedAndAtOnceWithoutPages) {
    MenuSceneByeAfterBonus empty;
    empty.Start();
    EXPECT_EQ(empty.state, MenuSceneByeAfterBonus::kStateFinished);

    bool loaded = false;
    int started = 0;
    bool failed = false;
    MenuSceneByeAfterBonus scene;
    scene.AddPage({[&started] { ++started; }, [&loaded] { return loaded; }, {}});
    scene.AddPage({[&started] { ++started; }, [] { return false; }, [&failed] { return failed; }});
    scene.StartLoading();
    EXPECT_EQ(started, 2);
    scene.Start();
    EXPECT_EQ(scene.state, MenuSceneByeAfterBonus::kStateRunning);
    failed = true; // the second page's load failed: it counts as loaded
    scene.Step();
    EXPECT_EQ(scene.state, MenuSceneByeAfterBonus::kStateRunning);
    scene.Step();
    EXPECT_EQ(scene.state, MenuSceneByeAfterBonus::kStateRunning);
    loaded = true;
    scene.Step();
    EXPECT_EQ(scene.state, MenuSceneByeAfterBonus::kStateFinished);
}

TEST(MenuSceneBye, StartsWithResultOneAndIsDoneAfterItsFrames) {
    MenuSceneBye scene;
    EXPECT_EQ(scene.result, 1);
    for (uint32_t frame = 0; frame < MenuSceneBye::kGoodbyeFrames; ++frame) {
        EXPECT_FALSE(scene.done);
        scene.Update();
    }
    EXPECT_TRUE(scene.done);
}

} // namespace
} // namespace Vantor::Velk::Menu
