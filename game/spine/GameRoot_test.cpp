#include "game/spine/GameRoot.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/PadDevice.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TaskSystem.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"
#include "game/render/RenderCallbacks.h"
#include "game/render/SharedFileCache.h"
#include "game/render/TexturePackReloadList.h"
#include "game/battle/ItemEntry.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/CardDatabase.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SeriesProgress.h"
#include "game/resource/layout/LayoutNameDictionary.h"
#include "game/resource/layout/LayoutNameDictionaryHolder.h"
#include "game/resource/BattleAppItem.h"
#include "game/resource/ControllerVibration.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileLoader.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/spine/GameHost.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/event/EventBattleMain.h"
#include "game/spine/event/EventManager.h"
#include "game/spine/event/GoodbyeLeafEvents.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/PlayFlowMenuEvents.h"
#include "game/spine/event/TitleWrapperEvents.h"
#include "game/battle/BattleContext.h"
#include "game/data/GameDataManager.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/spine/GameSystem.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/audio/AudioHarness.h"
#include "platform/os/OsHarness.h"
#include "platform/pad/PadHarness.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/SampleArchives.h"
#include "tools/SampleData.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/MessageWindow.h"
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

using Vantor::Testing::LogCount;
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
        ASSERT_TRUE(::Velk::Tools::SampleData::Write(m_folder, &error, ::Velk::Tools::SampleCards::Small)) << error;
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
    // Polls the asynchronous reload of Prepare(true) until it is done (false when it never is).
    static bool WaitUntilPrepared(GameRoot& root) {
        for (int polls = 0; polls < 3000; ++polls) {
            if (root.IsPrepared()) {
                return true;
            }
            FileLoader::GetInstance().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return root.IsPrepared();
    }

    void RemoveSampleFile(const char* relativePath) {
        std::filesystem::remove(m_folder / relativePath);
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(m_folder, &error)) << error;
    }

public:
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

protected:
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

// The two creation lists of the root, in order.
const std::vector<std::string> kFirstHalf = {"saveManager",     "addOnManager",  "postEffects",
                                             "formDrawLayer",   "formResources", "formTracks",
                                             "cardPlayerTable", "phaseState",    "seriesProgress", "chatStamps",
                                             "rootHelper"};
const std::vector<std::string> kSecondHalf = {
    "soundState",    "gameSystem",       "playerSession",   "menuParts",       "resourceRegistry", "layoutAnims",
    "soundManager",  "battleResources",  "battleLayout",    "battleLoadState", "moviePlayer",      "currentPlay",
    "drawResources", "drawResources2",   "textureCache",    "itemIcons",       "characterSlots",   "shaderPack",
    "battleFiles",   "battleHudState",   "battleHud",       "characterParts",  "avatarTextures",   "screenFade",
    "modelLoader",   "viewports",        "viewportBinding", "layoutNames",     "defaultCamera",    "menuCharacters",
    "modelSets",     "shaderPackHolder", "soundState2",     "formFlags",       "formDrawList",     "gameData",
    "cardEditJobs",  "inputBindings",    "spriteSheets",    "bgmSettings"};
// The tear-down order: DestroyManagers, then Finalize.
const std::vector<std::string> kTeardown = {
    "shaderPack", "inputBindings", "spriteSheets", "gameData", "screenFade", "addOnManager", "cardEditJobs",
    "saveManager", "formDrawList", "formFlags", "soundState2", "shaderPackHolder", "modelSets", "menuCharacters",
    "defaultCamera", "layoutNames", "viewportBinding", "viewports", "modelLoader", "avatarTextures", "characterParts",
    "battleHud", "battleHudState", "battleFiles", "moviePlayer", "battleLoadState", "battleResources", "battleLayout",
    "soundManager", "layoutAnims", "resourceRegistry", "menuParts", "playerSession", "gameSystem", "soundState",
    "currentPlay", "drawResources", "drawResources2", "characterSlots", "textureCache", "itemIcons", "bgmSettings",
    // Finalize
    "rootHelper", "chatStamps", "seriesProgress", "phaseState", "cardPlayerTable", "formTracks", "formDrawLayer", "formResources",
    "postEffects"};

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
        // The layout names are registered once the holder exists.
        EXPECT_EQ(LayoutNameDictionaryHolder::GetInstance(), root.layoutNames);
        ASSERT_NE(nullptr, LayoutNameDictionary::GetInstance());
        EXPECT_EQ(8u, LayoutNameDictionary::GetInstance()->layoutFiles.size());
        ASSERT_NE(nullptr, root.userTaskSystem);
        EXPECT_STREQ("UserTaskSystem", root.userTaskSystem->GetName());
        EXPECT_STREQ("UserTask", root.userTaskSystem->GetTaskName(&root.userTask));
        EXPECT_NE(nullptr, SharedFileCache::GetInstance());
        EXPECT_NE(nullptr, TexturePackReloadList::GetInstance());
        root.DestroyManagers();
        EXPECT_EQ(nullptr, SharedFileCache::GetInstance());
        EXPECT_EQ(nullptr, TexturePackReloadList::GetInstance());
        EXPECT_EQ(nullptr, LayoutNameDictionary::GetInstance());
        EXPECT_EQ(nullptr, LayoutNameDictionaryHolder::GetInstance());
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

TEST_F(GameStartTest, TheRootBuildsThePostEffectChainOnTheRenderManagersTablesAndReleasesItAtTheEnd) {
    StartBinders();
    PublishedTestDevice device;
    ASSERT_TRUE(device.Create());
    RenderManagerParams params;
    params.textureTableSize = 4;
    params.samplerPoolSize = 4;
    RenderManager::GetInstance().Initialize(params);
    RenderTargetTable* targets = RenderManager::GetInstance().GetRenderTargetTable();
    const int32_t targetsBefore = targets->GetUsed();
    {
        GameHost host;
        GameRoot& root = *host.GetRoot();
        ASSERT_EQ(0, root.Initialize());
        ASSERT_NE(nullptr, root.postEffects);
        PostEffectManager* chain = root.postEffects->GetManager();
        ASSERT_NE(nullptr, chain);
        for (uint32_t handle : chain->colorTargets) {
            EXPECT_NE(nullptr, targets->Get(handle));
        }
        for (uint32_t handle : chain->depthTargets) {
            EXPECT_NE(nullptr, targets->Get(handle));
        }
        EXPECT_EQ(targetsBefore + 11, targets->GetUsed());
        EXPECT_NE(nullptr, SamplerStatePool::GetInstance()->Resolve(chain->sampler));
        EXPECT_EQ(1, chain->requestSwitch);
        EXPECT_EQ(1, chain->fxaaSwitch);
        EXPECT_TRUE(chain->GetPass(25)->callback);
        EXPECT_NE(nullptr, GetTimeConstantUpload());
        EXPECT_TRUE(LogHas("Game", "post effects: 8 of 8 colour targets, 3 of 3 depth targets, sampler made"));
        root.Finalize();
        EXPECT_EQ(targetsBefore, targets->GetUsed());
        EXPECT_EQ(nullptr, GetTimeConstantUpload());
    }
    RenderManager::GetInstance().Shutdown();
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
    EXPECT_FALSE(LogHas("Resource", "rejected")); // the sample layouts pass the layout check
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, StartUpWithoutTheWindowFrameImagesStillReachesTheTitle) {
    RemoveSampleFile("resource/mox7/test/CMN_WIN.dds");
    RemoveSampleFile("resource/mox7/test/CMN_WIN_ERROR.dds");
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    // The sample fonts load with their symbol and Cyrillic glyphs.
    EXPECT_TRUE(LogHas("Font", "symbols yes, Cyrillic yes"));
    EXPECT_NE(nullptr, GetMainFont().FindGlyph(0x0410));
    EXPECT_NE(nullptr, GetRubyFont().FindGlyph(0x3042));
    ASSERT_EQ(0, root.CreateManagers());
    const int frames = RunStartup(root, 3000);
    ASSERT_LT(frames, 3000) << "the start-up task did not end";
    for (int i = 0; i < 120 && !LogHas("Event", "\"EventMenuAdvertiseMenu\" active"); ++i) {
        Frame(root);
    }
    EXPECT_TRUE(LogHas("Event", "\"EventMenuAdvertiseMenu\" active"));
    EXPECT_TRUE(LogHas("MessageWindow", "message window frames: normal absent, error absent"));
    ASSERT_NE(nullptr, MessageWindow::GetCommon());
    EXPECT_FALSE(MessageWindow::GetCommon()->HasFrame(0));
    root.DestroyManagers();
    root.Finalize();
    EXPECT_EQ(nullptr, MessageWindow::GetCommon());
}

// Watches a set of leaves of the event tree and records each one's name when it becomes active.
class PlayWalkWatcher {
public:
    PlayWalkWatcher(GameRoot& root, std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            m_events.push_back(root.GetEventRegistry()->at(name));
            m_active.push_back(false);
        }
    }
    void Observe() {
        for (size_t i = 0; i < m_events.size(); ++i) {
            const bool active = m_events[i]->GetState() == System::Event::EventState::Active;
            if (active && !m_active[i]) {
                sequence.push_back(m_names[i]);
            }
            m_active[i] = active;
        }
    }
    template <class Leaf> Leaf* Get(const std::string& name) const {
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == name) {
                return dynamic_cast<Leaf*>(m_events[i].get());
            }
        }
        return nullptr;
    }
    bool IsActive(const std::string& name) const {
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == name) {
                return m_active[i];
            }
        }
        return false;
    }

    std::vector<std::string> sequence;

private:
    std::vector<std::string> m_names;
    std::vector<std::shared_ptr<System::Event::Event>> m_events;
    std::vector<bool> m_active;
};

// Frames until the leaf is active (at most limit); whether it became active.
bool PlayWalkUntilActive(GameRoot& root, PlayWalkWatcher& watcher, const std::string& name, int limit = 3000) {
    for (int frame = 0; frame < limit; ++frame) {
        watcher.Observe();
        if (watcher.IsActive(name)) {
            return true;
        }
        GameStartTest::Frame(root);
    }
    watcher.Observe();
    return watcher.IsActive(name);
}

// From the title through the avatar select and the hero town into a battle.
void PlayWalkIntoABattle(GameRoot& root, PlayWalkWatcher& watcher) {
    namespace Flow = MenuFlow;
    using namespace System::Event;
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuAdvertiseMenu"));
    auto* title = watcher.Get<EventMenuAdvertiseMenu>("EventMenuAdvertiseMenu");
    ASSERT_NE(title->GetScene(), nullptr);
    title->GetScene()->Choose(Menu::Advertise::MenuSceneMainMenu::kChoiceAvatarSelect);
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuAvatarSelect"));
    EXPECT_EQ(Flow::TitleChoice, 2);

    ASSERT_NE(StoryProgress::GetInstance(), nullptr) << "the game data holds the story manager";
    StoryProgress::GetInstance()->SetValue(11, 1);
    auto* select = watcher.Get<EventMenuAvatarSelect>("EventMenuAvatarSelect");
    ASSERT_NE(select->GetScene(), nullptr);
    select->GetScene()->body->choice = 0;
    select->GetScene()->body->step = Menu::MenuSceneAvatarSelect::kStepFinished;
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuHeroTown"));

    auto* town = watcher.Get<EventMenuHeroTown>("EventMenuHeroTown");
    ASSERT_NE(town->GetScene(), nullptr);
    town->GetScene()->exitKind = 3;
    town->GetScene()->finished = 1;
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventBattleMain"));
}

TEST_F(GameStartTest, OnePlayWalksFromTheTitleThroughABattleAndTheGoodbyeScreenBackToTheTitle) {
    using namespace System::Event;
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_EQ(0, root.CreateManagers());
    ASSERT_LT(RunStartup(root, 3000), 3000);
    PlayWalkWatcher watcher(root, {"EventMenuAdvertiseMenu", "EventMenuAvatarSelect", "EventMenuHeroTown",
                                   "EventBattleMain", "EventMenuBattleBonus", "EventMenuSave", "EventMenuStory",
                                   "EventByeBye", "EventByeByeAfterBonus"});

    // 1. Title (choice 2) -> avatar select (77; choice 0 with story value 11 = 1) -> hero town (60; exit
    //    kind 3) -> the battle screen.
    PlayWalkIntoABattle(root, watcher);
    ASSERT_FALSE(HasFatalFailure());

    // 2. The battle ends as a mission select battle leaves it: request 12 goes to the battle bonus (9),
    //    which goes to the save (18), which goes to the goodbye screen whether the save works or not.
    ASSERT_NE(root.gameData, nullptr);
    root.gameData->SetPlayMode(1);
    ASSERT_NE(root.gameSystem, nullptr);
    root.gameSystem->heroLotteryId = -1;
    ASSERT_NE(root.gameSystem->battle, nullptr);
    root.gameSystem->battle->SetFlag(kBattleFlagOver);
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuBattleBonus"));
    auto* bonus = watcher.Get<EventMenuBattleBonus>("EventMenuBattleBonus");
    ASSERT_NE(bonus->GetScene(), nullptr);
    bonus->GetScene()->Finish(0);
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuSave"));
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventByeBye"));
    EXPECT_TRUE(watcher.Get<EventMenuSave>("EventMenuSave")->GetState() != EventState::Active);

    // 3. The goodbye screen: its scene, its outro while the after-bonus pages load, then 2 back to the
    //    title.
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventByeByeAfterBonus"));
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuAdvertiseMenu"));
    EXPECT_EQ(watcher.sequence,
              (std::vector<std::string>{"EventMenuAdvertiseMenu", "EventMenuAvatarSelect", "EventMenuHeroTown",
                                        "EventBattleMain", "EventMenuBattleBonus", "EventMenuSave", "EventByeBye",
                                        "EventByeByeAfterBonus", "EventMenuAdvertiseMenu"}));

    // With play mode 0 the same battle leads to the story (61).
    watcher.sequence.clear();
    PlayWalkIntoABattle(root, watcher);
    ASSERT_FALSE(HasFatalFailure());
    root.gameData->SetPlayMode(0);
    root.gameSystem->battle->SetFlag(kBattleFlagOver);
    ASSERT_TRUE(PlayWalkUntilActive(root, watcher, "EventMenuStory"));
    EXPECT_EQ(MenuFlow::StoryEntry, 6);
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
    const std::vector<std::string> expected = {
        "AdvanceClock",  "UpdateActivePad", "RunCallbacks",        "Sound",          "itemIcons",
        "playerSession", "moviePlayer",     "drawResources",       "drawResources2", "resourceRegistry",
        "cardEditJobs",  "addOnManager",    "eventManager",        "formDrawLayer",  "saveManager",
        "gameData",      "battleResources", "LatchInjectedButtons"};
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
    EXPECT_TRUE(WaitUntilPrepared(root));
    EXPECT_NE(nullptr, root.cardPlayerTable);
    EXPECT_NE(nullptr, root.phaseState);
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, TheSeriesProgressIsBuiltAgainOnceTheGameSystemExistsAndAfterEachReload) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    ASSERT_NE(nullptr, root.seriesProgress);
    // Card data with a mission of series 3 after the first build: the rows do not know it yet.
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.AddMissionRow(7001, 0, 1, 3, 0, 0);
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    EXPECT_EQ(root.seriesProgress->GetMissionCount(3, -1), 0);
    ASSERT_EQ(0, root.CreateManagers());
    ASSERT_NE(nullptr, root.gameSystem);
    EXPECT_EQ(root.seriesProgress->GetMissionCount(3, -1), 1) << "built again once the game system exists";
    // A reload of the card data replaces the rows (they pointed into the old data).
    ASSERT_TRUE(root.Prepare(true));
    EXPECT_EQ(root.seriesProgress->GetMissionCount(3, -1), 0) << "emptied while the new data loads";
    ASSERT_TRUE(WaitUntilPrepared(root));
    EXPECT_EQ(root.seriesProgress->GetMissionCount(3, -1), 0) << "the sample data has no such mission";
    root.DestroyManagers();
    root.Finalize();
}

TEST_F(GameStartTest, AFailedReloadOfTheCardDatabaseEndsTheProgramWithMinus7) {
    StartBinders();
    GameHost host;
    GameRoot& root = *host.GetRoot();
    ASSERT_EQ(0, root.Initialize());
    // The language change reloads a card database that can no longer be opened.
    StopBinders();
    std::filesystem::remove(m_folder / "data_00_win.cpk");
    StartBinders();
    EXPECT_TRUE(root.Prepare(true));
    int polls = 0;
    while (Application::GetInstance()->GetModeParameter() != -7 && polls < 3000) {
        EXPECT_FALSE(root.IsPrepared());
        FileLoader::GetInstance().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++polls;
    }
    EXPECT_EQ(-7, Application::GetInstance()->GetModeParameter());
    EXPECT_FALSE(root.IsPrepared()) << "no tables without a database";
    EXPECT_EQ(nullptr, root.cardPlayerTable);
    EXPECT_EQ(1, LogCount("Game", "Can not open file.")) << "logged once";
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

// The root's controller vibration drives the pad stand-in: a started request reaches the pad on the
// next frames, ends after its time, and a network end in the battle drops what is pending.
TEST_F(GameStartTest, VibrationRequestsReachThePadUntilTheyEndOrABattleNetworkEndDropsThem) {
    StartBinders();
    Platform::Pad::Harness::Reset();
    ASSERT_EQ(0, Platform::Pad::Harness::ConnectXInputPad());
    InputManager& input = InputManager::GetInstance();
    input.Startup();
    ASSERT_EQ(0, input.InstallDevice(std::make_unique<PadDevice>(input.GetPadMappings())));
    input.Update();
    input.GetPad().SetVibrationEnabled(0, 1);
    Input::SetActivePad(0);

    {
        GameHost host;
        GameRoot& root = *host.GetRoot();
        ASSERT_EQ(0, root.Initialize());
        ASSERT_EQ(0, root.CreateManagers());
        VibrationManager* vibration = VibrationManager::GetInstance();
        ASSERT_NE(nullptr, vibration);
        // The manager switched the pad device's settings 0 and 8 on when it was made.
        EXPECT_EQ(1, input.GetPad().GetSetting(0));
        EXPECT_EQ(1, input.GetPad().GetSetting(8));
        ASSERT_GT(vibration->strengthScale, 0.0f) << "the default vibration level scales to nothing";
        const auto expectedSpeed = static_cast<uint16_t>(std::min(1.0f, vibration->strengthScale) * 65535.0f);

        const auto frame = [&] {
            root.Update();
            input.Update();
        };
        const auto motor = [] { return Platform::Pad::Harness::CurrentVibration(0).leftMotorSpeed; };

        // 0.05 s = 3 frames: sent on the first update, dropped on the fourth, 0 sent on it.
        vibration->Start(1.0f, 0.05f);
        frame();
        EXPECT_EQ(expectedSpeed, motor());
        EXPECT_EQ(expectedSpeed, Platform::Pad::Harness::CurrentVibration(0).rightMotorSpeed);
        frame();
        frame();
        EXPECT_EQ(expectedSpeed, motor());
        frame();
        EXPECT_EQ(0, motor());

        // A long request is cut by the battle's network end: the pad falls to 0 once.
        vibration->Start(1.0f, 10.0f);
        frame();
        ASSERT_EQ(expectedSpeed, motor());
        const size_t logged = Platform::Pad::Harness::VibrationLog().size();
        {
            System::Event::EventBattleMain battle;
            battle.OnNetworkEnd(0);
        }
        EXPECT_TRUE(vibration->Requests().empty());
        frame();
        frame();
        EXPECT_EQ(0, motor());
        const auto log = Platform::Pad::Harness::VibrationLog();
        ASSERT_EQ(logged + 1, log.size()) << "the fall to 0 is sent once";
        EXPECT_EQ(0, log.back().vibration.leftMotorSpeed);

        root.DestroyManagers();
        EXPECT_EQ(nullptr, VibrationManager::GetInstance());
        root.Finalize();
    }
    input.Shutdown();
    Input::SetActivePad(Input::kNoActivePad);
    Platform::Pad::Harness::Reset();
}

// Apps whose entry is pre-filled need the game system: the root answers for it while it lives.
TEST_F(GameStartTest, PreFilledAppsAreMadeOnlyWhileTheRootHasItsGameSystem) {
    constexpr int32_t kPreFilledApp = 4;
    ItemEntry entry;
    EXPECT_FALSE(MakeAppItemEntry(kPreFilledApp, &entry));
    StartBinders();
    {
        GameHost host;
        GameRoot& root = *host.GetRoot();
        ASSERT_EQ(0, root.Initialize());
        ASSERT_EQ(0, root.CreateManagers());
        EXPECT_TRUE(MakeAppItemEntry(kPreFilledApp, &entry));
        EXPECT_EQ(kPreFilledApp, entry.itemId);
        root.DestroyManagers();
        EXPECT_FALSE(MakeAppItemEntry(kPreFilledApp, &entry));
        root.Finalize();
    }
    EXPECT_FALSE(MakeAppItemEntry(kPreFilledApp, &entry));
    // An app that is not pre-filled never needed it.
    EXPECT_TRUE(MakeAppItemEntry(1, &entry));
}

} // namespace
} // namespace Vantor::Velk
