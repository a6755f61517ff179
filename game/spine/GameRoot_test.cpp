#include "game/spine/GameRoot.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/TaskSystem.h"
#include "game/battle/BattleResourceTable.h"
#include "game/data/CardDatabase.h"
#include "game/data/SaveDataManager.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileLoader.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/spine/GameHost.h"
#include "game/spine/event/EventManager.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/audio/AudioHarness.h"
#include "platform/os/OsHarness.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"
#include "tools/SampleArchives.h"
#include "tools/SampleData.h"
#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vantor::Velk {
namespace {

// What the root reported: "+field" on creation, "-field" on deletion.
struct ServiceRecord {
    std::vector<std::string> created;
    std::vector<std::string> deleted;
};

void RecordService(const char* field, bool created, void* context) {
    auto* record = static_cast<ServiceRecord*>(context);
    (created ? record->created : record->deleted).emplace_back(field);
}

void RecordStep(const char* step, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(step);
}

using Vantor::Testing::LogHas;

// Each test runs in a working folder of its own holding the sample resource tree, with Steam, the
// archive and audio kits fresh and the archives bound, as the engine layer leaves them.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("velk-spine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_previousFolder = std::filesystem::current_path();
        std::string error;
        ASSERT_TRUE(::Velk::Tools::SampleData::Write(m_folder, &error)) << error;
        std::filesystem::current_path(m_folder);
        Platform::Steam::Harness::Reset();
        ASSERT_TRUE(Platform::Steam::Init());
        Platform::Audio::Harness::Reset();
        ASSERT_TRUE(Platform::Archive::Harness::Reset());
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    }

    void TearDown() override {
        GameRoot::SetServiceObserver(nullptr, nullptr);
        GameRoot::SetStepObserver(nullptr, nullptr);
        StopBinders();
        Platform::Steam::Shutdown();
        Platform::Audio::Harness::Reset();
        Platform::Archive::Harness::Reset();
        std::filesystem::current_path(m_previousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void StartBinders() {
        m_binders = new CpkBinderManager();
        ASSERT_NE(nullptr, m_binders);
        m_binders->Initialize();
    }

    void StopBinders() {
        if (m_binders != nullptr) {
            m_binders->Finalize();
            delete m_binders;
            m_binders = nullptr;
        }
    }

    // Removes a loose sample file and packs the archives again without it.
    void RemoveSampleFile(const char* relativePath) {
        std::filesystem::remove(m_folder / relativePath);
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(m_folder, &error)) << error;
    }

    // One frame as the game layer and the engine layer run it.
    static void Frame(GameRoot& root) {
        if (root.userTaskSystem != nullptr) {
            root.userTaskSystem->Run();
        }
        root.Update();
        FileLoader::GetInstance().Update();
        // Loads complete on the loader's threads: give them time, as a paced frame would.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Runs frames until the start-up task has ended or the limit is reached; the frames run.
    static int RunStartup(GameRoot& root, int limit) {
        int frames = 0;
        while (root.userTask != nullptr && frames < limit) {
            Frame(root);
            ++frames;
        }
        return frames;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previousFolder;
    CpkBinderManager* m_binders = nullptr;
};

// The two creation lists of the root, in order (the deck id holder and the default camera holder
// are not part of this build).
const std::vector<std::string> kFirstHalf = {"saveManager",     "addOnManager",  "postEffects",
                                             "formDrawLayer",   "formResources", "formTracks",
                                             "cardPlayerTable", "phaseState",    "chatStamps"};
const std::vector<std::string> kSecondHalf = {
    "soundState",    "gameSystem",      "playerSession",   "menuParts",       "resourceRegistry", "layoutAnims",
    "soundManager",  "battleResources", "battleLayout",    "battleLoadState", "moviePlayer",      "playStats",
    "drawResources", "drawResources2",  "textureCache",    "itemIcons",       "characterSlots",   "shaderPack",
    "battleFiles",   "battleHudState",  "battleHud",       "characterParts",  "avatarTextures",   "screenFade",
    "modelLoader",   "viewports",       "viewportBinding", "menuCharacters",  "modelSets",        "shaderPackHolder",
    "soundState2",   "formFlags",       "formDrawList",    "gameData",        "cardEditJobs",     "inputBindings",
    "spriteSheets",  "bgmSettings"};
// The tear-down order: DestroyManagers, then Finalize.
const std::vector<std::string> kTeardown = {
    "shaderPack", "inputBindings", "spriteSheets", "gameData", "screenFade", "addOnManager", "cardEditJobs",
    "saveManager", "formDrawList", "formFlags", "soundState2", "shaderPackHolder", "modelSets", "menuCharacters",
    "viewportBinding", "viewports", "modelLoader", "avatarTextures", "characterParts", "battleHud", "battleHudState",
    "battleFiles", "moviePlayer", "battleLoadState", "battleResources", "battleLayout", "soundManager", "layoutAnims",
    "resourceRegistry", "menuParts", "playerSession", "gameSystem", "soundState", "playStats", "drawResources",
    "drawResources2", "characterSlots", "textureCache", "itemIcons", "bgmSettings",
    // Finalize
    "chatStamps", "phaseState", "cardPlayerTable", "formTracks", "formDrawLayer", "formResources", "postEffects"};

TEST_F(GameStartTest, ServicesAreCreatedAndDeletedInTheOrderOfTheTables) {
    StartBinders();
    ServiceRecord record;
    GameRoot::SetServiceObserver(&RecordService, &record);
    {
        GameHost host;
        GameRoot& root = *host.GetRoot();
        ASSERT_EQ(0, root.Initialize());
        EXPECT_EQ(kFirstHalf, record.created);
        record.created.clear();
        ASSERT_EQ(0, root.CreateManagers());
        EXPECT_EQ(kSecondHalf, record.created);
        ASSERT_NE(nullptr, root.userTaskSystem);
        EXPECT_STREQ("UserTaskSystem", root.userTaskSystem->GetName());
        EXPECT_STREQ("UserTask", root.userTaskSystem->GetTaskName(&root.userTask));
        root.DestroyManagers();
        root.Finalize();
        EXPECT_EQ(kTeardown, record.deleted);
        EXPECT_EQ(nullptr, root.userTaskSystem);
        record.deleted.clear();
    }
    // Everything was already gone: the root's own destructor deleted nothing more.
    EXPECT_TRUE(record.deleted.empty());
}

TEST_F(GameStartTest, DestroyingTheRootDeletesWhatIsLeftLastFieldFirst) {
    StartBinders();
    ServiceRecord record;
    GameRoot::SetServiceObserver(&RecordService, &record);
    {
        GameHost host;
        ASSERT_EQ(0, host.GetRoot()->Initialize());
    }
    const std::vector<std::string> reversed(kFirstHalf.rbegin(), kFirstHalf.rend());
    EXPECT_EQ(reversed, record.deleted);
}

TEST_F(GameStartTest, StartUpReachesTheTitleMenuAndEndsTheTask) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    const int frames = RunStartup(root, 3000);
    ASSERT_LT(frames, 3000) << "the start-up task did not end";
    ASSERT_NE(nullptr, root.GetEventRegistry());
    EXPECT_TRUE(root.GetEventManager().HasRunner());
    for (int i = 0; i < 120 && !LogHas("Event", "\"EventMenuAdvertiseMenu\" active"); ++i) {
        Frame(root);
    }
    EXPECT_TRUE(LogHas("Event", "\"EventMenuAdvertiseMenu\" active"));
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, PerFrameStepsRunInTheirOrder) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    std::vector<std::string> steps;
    GameRoot::SetStepObserver(&RecordStep, &steps);
    root.Update();
    GameRoot::SetStepObserver(nullptr, nullptr);
    const std::vector<std::string> expected = {"AdvanceClock",    "UpdateActivePad",  "RunCallbacks", "Sound",
                                               "itemIcons",       "playerSession",    "moviePlayer",  "drawResources",
                                               "drawResources2",  "resourceRegistry", "cardEditJobs", "addOnManager",
                                               "eventManager",    "formDrawLayer",    "saveManager",  "gameData",
                                               "battleResources", "UiButtonLatch"};
    EXPECT_EQ(expected, steps);
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, ASaveInProgressDelaysTheStartUp) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    ASSERT_NE(nullptr, root.saveManager);
    // A save is running whenever the task looks: the start-up keeps waiting, loads or not.
    for (int frame = 0; frame < 300; ++frame) {
        while (root.saveManager->IsBusy()) {
            root.saveManager->Update();
        }
        root.saveManager->RequestSave(SaveDataManager::kCommonBlock);
        ASSERT_TRUE(root.saveManager->IsSaving());
        Frame(root);
    }
    EXPECT_TRUE(BattleResourceTable::GetInstance()->IsLoaded());
    EXPECT_EQ(nullptr, root.GetEventRegistry());
    EXPECT_NE(nullptr, root.userTask);
    // Once the saves stop, the start-up completes.
    EXPECT_LT(RunStartup(root, 3000), 3000);
    EXPECT_NE(nullptr, root.GetEventRegistry());
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, PrepareReloadsTheCardDataAndRebuildsItsTables) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_NE(nullptr, root.cardPlayerTable);

    // Waiting form: the tables are rebuilt before it returns.
    EXPECT_TRUE(root.Prepare(false));
    EXPECT_NE(nullptr, root.cardPlayerTable);
    EXPECT_NE(nullptr, root.phaseState);
    EXPECT_TRUE(root.IsPrepared());

    // Asynchronous form: the tables go at once and come back once IsPrepared sees the file loaded.
    EXPECT_TRUE(root.Prepare(true));
    EXPECT_EQ(nullptr, root.cardPlayerTable);
    EXPECT_EQ(nullptr, root.phaseState);
    int polls = 0;
    while (!root.IsPrepared() && polls < 3000) {
        FileLoader::GetInstance().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++polls;
    }
    EXPECT_LT(polls, 3000);
    EXPECT_NE(nullptr, root.cardPlayerTable);
    EXPECT_NE(nullptr, root.phaseState);
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, MissingCardDatabaseEndsTheStartWithMinus7) {
    // Without the battle archive the card database cannot be opened.
    std::filesystem::remove(m_folder / "data_00_win.cpk");
    StartBinders();
    GameHost host;
    EXPECT_EQ(-7, host.GetRoot()->Initialize());
    host.GetRoot()->DestroyManagers();
    host.GetRoot()->Finalize();
}

TEST_F(GameStartTest, MissingBattleTableEndsTheStartWithMinus7) {
    RemoveSampleFile("resource/Battle/QVFileTable64.bin");
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    for (int i = 0; i < 3000 && Application::GetInstance()->GetModeParameter() != -7; ++i) {
        Frame(root);
    }
    EXPECT_EQ(-7, Application::GetInstance()->GetModeParameter());
    EXPECT_EQ(static_cast<int32_t>(RunState::ExitRequested), Application::GetInstance()->GetState());
    // The task no longer waits: the event tree was never installed.
    EXPECT_EQ(nullptr, root.GetEventRegistry());
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, MissingOptionalInputIconsStillFinishTheStart) {
    RemoveSampleFile(Menu::InputIconSprites::kIconFile);
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    EXPECT_LT(RunStartup(root, 3000), 3000);
    EXPECT_NE(nullptr, root.GetEventRegistry());
    root.DestroyManagers();
    root.Finalize();
}

} // namespace
} // namespace Vantor::Velk
