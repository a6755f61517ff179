#include "game/spine/GameRoot.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/input/InputManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "engine/graphics/DrawResourceServices.h"
#include "engine/graphics/GameShaderPack.h"
#include "engine/graphics/ShaderPackHolder.h"
#include "engine/graphics/TaskSystemPool.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/battle/BattleServices.h"
#include "game/battle/TouchTracker.h"
#include "game/battle/load/RushDisplayHolder.h"
#include "game/battle/demo/DemoCommandTable.h"
#include "game/data/AvatarStatus.h"
#include "game/data/BgmSettings.h"
#include "game/data/CardDatabase.h"
#include "game/data/GameDataManager.h"
#include "game/data/KeyBindings.h"
#include "game/data/SideCardSelector.h"
#include "game/data/PlayerCardTable.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveCommonData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SeriesProgress.h"
#include "game/spine/GameRootSaveLinks.h"
#include "game/menu/cardedit/CardEditScenes.h"
#include "game/menu/character/CharaTables.h"
#include "game/menu/login/AvatarPartTextures.h"
#include "game/menu/missionedit/MissionEditScenes.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/menu/stadium/ChatStampService.h"
#include "game/menu/stadium/StampCollection.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/menu/widgets/MenuPartsService.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/render/SharedFileCache.h"
#include "game/render/TexturePackReloadList.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/BattleAppItem.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/ControllerVibration.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/FileLoaderShaderSource.h"
#include "game/resource/form/FormDrawLayer.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"
#include "game/render/RenderCallbacks.h"
#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/ItemIconTextures.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/MessageTable.h"
#include "game/resource/ModelResourceLoader.h"
#include "game/resource/MessageWindow.h"
#include "game/resource/MoviePlayer.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/RouletteCarryover.h"
#include "game/resource/SharedEffectGroup.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutNameDictionary.h"
#include "game/resource/layout/LayoutNameDictionaryHolder.h"
#include "game/resource/layout/PlayerViewportHolder.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "game/resource/SoundState.h"
#include "game/resource/TextureCache.h"
#include "game/spine/DefaultCameraHolder.h"
#include "game/spine/GameLayer.h"
#include "game/spine/GameRepeatSource.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/PadVibrationOutput.h"
#include "game/spine/UnitPlacementTool.h"
#include "game/spine/UserTask.h"
#include "game/spine/event/EventManager.h"

#include "platform/os/Clock.h"
#include "platform/steam/Steam.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace Vantor::Velk {

namespace {

// Reads a file of the resource tree at once for the 2D draw resources.
bool ReadDrawResourceFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FileHandle* handle = FileHandle::Create();
    if (handle == nullptr) {
        return false;
    }
    bool read = false;
    if (handle->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0) == 1 && handle->GetData() != nullptr &&
        handle->GetSize() > 0) {
        const auto* data = static_cast<const uint8_t*>(handle->GetData());
        bytes->assign(data, data + handle->GetSize());
        read = true;
    }
    handle->Destroy();
    return read;
}

// Answers from the root's game system field: the game system exists while that field is set.
class RootGameSystemPresence : public GameSystemPresence {
public:
    explicit RootGameSystemPresence(GameSystem* const* field) : m_field(field) {}
    bool GameSystemExists() const override { return *m_field != nullptr; }

private:
    GameSystem* const* m_field;
};

GameRoot::ServiceObserver g_serviceObserver = nullptr;
void* g_serviceObserverContext = nullptr;
GameRoot::StepObserver g_stepObserver = nullptr;
void* g_stepObserverContext = nullptr;

void Step(const char* name) {
    if (g_stepObserver != nullptr) {
        g_stepObserver(name, g_stepObserverContext);
    }
}

// One step of the per-frame order: a service that was never created is skipped.
template <class T> bool UpdateService(T* service, const char* name) {
    if (service == nullptr) {
        return false;
    }
    Step(name);
    service->Update();
    return true;
}

// The creation parameters of "UserTaskSystem".
TaskSystemParams UserTaskSystemParams() {
    TaskSystemParams params;
    params.maxTasks = 256;
    params.taskDataSize = 32;
    params.extraBufferSize = 32;
    params.alignment = 16;
    return params;
}

constexpr const char* kLogChannel = "Game";
constexpr const char* kUserTaskSystemName = "UserTaskSystem";
constexpr const char* kUserTaskName = "UserTask";
constexpr const char* kCommonSpritePackage = "mox7/common/mox7_common_sprite";
// What a start-up that cannot open a required file returns ("Can not open file.").
constexpr int32_t kStartFailedCode = -7;

// Services whose class is not part of this build are never created; their fields stay null.
template <class T, class = void> struct IsComplete : std::false_type {};
template <class T> struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

} // namespace

template <class T> void GameRoot::Created(T* field, const char* name) {
    if (field != nullptr && g_serviceObserver != nullptr) {
        g_serviceObserver(name, true, g_serviceObserverContext);
    }
}

template <class T> void GameRoot::Delete(T*& field, const char* name) {
    if (field == nullptr) {
        return;
    }
    T* object = field;
    field = nullptr;
    if constexpr (IsComplete<T>::value) {
        delete object;
    }
    if (g_serviceObserver != nullptr) {
        g_serviceObserver(name, false, g_serviceObserverContext);
    }
}

GameRoot::GameRoot() : m_eventManager(std::make_unique<System::Event::EventManager>()) {
    InstanceSlot<GameRoot>::SetInstance(this);
}

GameRoot::~GameRoot() {
    m_textureReloads.reset();
    m_sharedFiles.reset();
    m_stampCollection.reset();
    m_rouletteCarryover.reset();
    m_sharedEffects.reset();
    m_rushDisplays.reset();
    ReleaseRepeatSource();
    // Every service still set, last field first.
    Delete(rootHelper, "rootHelper");
    Delete(bgmSettings, "bgmSettings");
    Delete(spriteSheets, "spriteSheets");
    Delete(inputBindings, "inputBindings");
    Delete(cardEditJobs, "cardEditJobs");
    Delete(gameData, "gameData");
    Delete(formDrawList, "formDrawList");
    Delete(formFlags, "formFlags");
    Delete(soundState2, "soundState2");
    Delete(shaderPackHolder, "shaderPackHolder");
    Delete(modelSets, "modelSets");
    Delete(menuCharacters, "menuCharacters");
    Delete(defaultCamera, "defaultCamera");
    Delete(layoutNames, "layoutNames");
    Delete(viewportBinding, "viewportBinding");
    Delete(viewports, "viewports");
    Delete(modelLoader, "modelLoader");
    Delete(screenFade, "screenFade");
    Delete(avatarTextures, "avatarTextures");
    Delete(characterParts, "characterParts");
    Delete(battleHud, "battleHud");
    Delete(battleHudState, "battleHudState");
    Delete(battleFiles, "battleFiles");
    Delete(shaderPack, "shaderPack");
    Delete(characterSlots, "characterSlots");
    Delete(itemIcons, "itemIcons");
    Delete(textureCache, "textureCache");
    Delete(drawResources2, "drawResources2");
    Delete(drawResources, "drawResources");
    Delete(currentPlay, "currentPlay");
    Delete(moviePlayer, "moviePlayer");
    Delete(battleLoadState, "battleLoadState");
    Delete(battleLayout, "battleLayout");
    Delete(touchTracker, "battleResources");
    Delete(soundManager, "soundManager");
    Delete(layoutAnims, "layoutAnims");
    Delete(resourceRegistry, "resourceRegistry");
    Delete(menuParts, "menuParts");
    Delete(playerSession, "playerSession");
    Delete(gameSystem, "gameSystem");
    Delete(soundState, "soundState");
    Delete(chatStamps, "chatStamps");
    Delete(seriesProgress, "seriesProgress");
    Delete(phaseState, "phaseState");
    Delete(cardPlayerTable, "cardPlayerTable");
    Delete(formTracks, "formTracks");
    Delete(formResources, "formResources");
    Delete(formDrawLayer, "formDrawLayer");
    Delete(postEffects, "postEffects");
    Delete(addOnManager, "addOnManager");
    Delete(saveManager, "saveManager");
    if (SaveDataLinks::Get() == m_saveLinks.get()) {
        SaveDataLinks::Install(nullptr);
    }
    m_saveLinks.reset();
    delete m_battleTable;
    m_battleTable = nullptr;
    if (userTaskSystem != nullptr) {
        TaskSystem::ReleaseHandle(&userTask);
        userTaskSystem->Release();
        userTaskSystem = nullptr;
    }
    eventRegistry.reset();
    m_eventManager.reset();
    InstanceSlot<GameRoot>::ClearInstance(this);
}

GameRoot* GameRoot::GetInstance() {
    return InstanceSlot<GameRoot>::GetInstance();
}

void GameRoot::SetServiceObserver(ServiceObserver observer, void* context) {
    g_serviceObserver = observer;
    g_serviceObserverContext = context;
}

void GameRoot::SetStepObserver(StepObserver observer, void* context) {
    g_stepObserver = observer;
    g_stepObserverContext = context;
}

void GameRoot::AdvanceClock() {
    if (accumulator < 0 || clockEnabled == 0) {
        stepCount = 1;
        stepDelta = kClockStepSeconds;
        accumulator = 0;
        lastTime = Platform::Os::GetSystemTimeAsFileTime();
        return;
    }
    const uint64_t now = Platform::Os::GetSystemTimeAsFileTime();
    const uint64_t elapsed = now >= lastTime ? now - lastTime : lastTime - now;
    stepCount = 1;
    accumulator += static_cast<int64_t>(elapsed) - kClockStep;
    stepDelta = static_cast<float>(static_cast<double>(elapsed) * 1e-7);
    while (accumulator >= kClockStep) {
        accumulator -= kClockStep;
        ++stepCount;
    }
    if (stepDelta > kClockStallSeconds) {
        stepCount = 1;
        stepDelta = kClockStepSeconds;
    }
    lastTime = now;
}

void GameRoot::ReleaseRepeatSource() {
    if (m_repeatSource != nullptr && Input::GetRepeatSource() == m_repeatSource.get()) {
        Input::SetRepeatSource(nullptr);
    }
    if (m_repeatSource != nullptr && GameInput::GetTriggerSource() == m_repeatSource.get()) {
        GameInput::SetTriggerSource(nullptr);
        ControllerKeyMap::SetQuery(nullptr);
    }
    m_repeatSource.reset();
}

int32_t GameRoot::Initialize() {
    // The cabinet's series rows match against the player's current card selection.
    Hardware::SetSeriesSelectorReader(&ReadSideCardSelector);
    m_saveLinks = std::make_unique<GameRootSaveLinks>(*this);
    SaveDataLinks::Install(m_saveLinks.get());
    saveManager = new SaveDataManager();
    Created(saveManager, "saveManager");
    if (saveManager != nullptr) {
        saveManager->ResetAllBlocks();
    }
    addOnManager = new SteamAddOnManager();
    Created(addOnManager, "addOnManager");
    if (saveManager != nullptr) {
        saveManager->LoadCommonBlock();
    }

    postEffects = new PostEffectHolder();
    Created(postEffects, "postEffects");
    if (PostEffectManager* chain = postEffects != nullptr ? postEffects->GetManager() : nullptr; chain != nullptr) {
        // The five set-up steps; the first is also the shutdown step.
        chain->ReleaseResources();
        chain->CreateColorTargets();
        chain->CreateDepthTargets();
        chain->CreateSampler();
        chain->SetUpPasses();
        chain->requestSwitch = 1;
        chain->fxaaSwitch = 1;
        const auto made = [](const uint32_t* handles, int32_t count) {
            return static_cast<int32_t>(std::count_if(handles, handles + count,
                                                      [](uint32_t handle) { return handle != kPostEffectKeep; }));
        };
        LogPrint(kLogChannel, "post effects: %d of %d colour targets, %d of %d depth targets, %s",
                 made(chain->colorTargets, PostEffectManager::kColorTargetCount), PostEffectManager::kColorTargetCount,
                 made(chain->depthTargets, PostEffectManager::kDepthTargetCount), PostEffectManager::kDepthTargetCount,
                 chain->sampler != kPostEffectKeep ? "sampler made" : "no sampler");
    }
    // The render callbacks upload the time constant through the game system.
    SetTimeConstantUpload(static_cast<TimeConstantUpload>(&UploadTimeConstant));

    formDrawLayer = new FormDrawLayer();
    Created(formDrawLayer, "formDrawLayer");
    formResources = new FormResourceService();
    Created(formResources, "formResources");
    formTracks = new FormTrackService();
    Created(formTracks, "formTracks");

    LoadFonts();

    // The card database is required: without it the game cannot start.
    CardDatabase::Load(false);
    while (!CardDatabase::IsLoaded()) {
        if (CardDatabase::IsFailed()) {
            LogPrint(kLogChannel, "card database could not be loaded");
            startFailed = true;
            return kStartFailedCode;
        }
        FileLoader::GetInstance().Update();
        Platform::Os::Sleep(1);
    }
    CardDatabase::BuildAccessoryIndex();
    // The character tables of the menus are built now, so that a refused section is logged at start.
    GetCharaTables();

    delete cardPlayerTable;
    cardPlayerTable = new PlayerCardTable();
    Created(cardPlayerTable, "cardPlayerTable");
    delete phaseState;
    phaseState = new MissionPhaseState();
    Created(phaseState, "phaseState");
    delete seriesProgress;
    seriesProgress = new SeriesProgress();
    Created(seriesProgress, "seriesProgress");
    chatStamps = new ChatStampService();
    Created(chatStamps, "chatStamps");

    const SaveCommonData* common = SaveCommonData::GetInstance();
    MessageTable::GetInstance().LoadAll(common != nullptr ? common->GetLanguage() : 0);
    rootHelper = new DeckIdHolder();
    Created(rootHelper, "rootHelper");
    if (rootHelper != nullptr) {
        rootHelper->Fill();
    }
    return 0;
}

int32_t GameRoot::CreateManagers() {
    soundState = new SoundState();
    Created(soundState, "soundState");
    gameSystem = new GameSystem(MakeClockSeed());
    Created(gameSystem, "gameSystem");
    if (gameSystem != nullptr) {
        gameSystem->AttachClock(&stepCount, &clockEnabled);
    }
    // The series progress was made before the game system, whose state decides the stadium series.
    BuildSeriesProgress();
    playerSession = new PlayerSession();
    Created(playerSession, "playerSession");
    menuParts = new Menu::MenuPartsService();
    Created(menuParts, "menuParts");
    resourceRegistry = new NamedResourceRegistry();
    Created(resourceRegistry, "resourceRegistry");
    layoutAnims = new LayoutAnimManager();
    Created(layoutAnims, "layoutAnims");
    soundManager = new SoundManager();
    Created(soundManager, "soundManager");
    touchTracker = new TouchTracker();
    Created(touchTracker, "battleResources");
    battleLayout = new BattleLayoutState();
    Created(battleLayout, "battleLayout");
    battleLoadState = new BattleLoadState();
    Created(battleLoadState, "battleLoadState");
    moviePlayer = new MoviePlayer();
    Created(moviePlayer, "moviePlayer");
    currentPlay = new CurrentPlayRecord();
    Created(currentPlay, "currentPlay");
    drawResources = new DrawResourceServices();
    Created(drawResources, "drawResources");
    if (drawResources != nullptr) {
        drawResources->SetFileReader(&ReadDrawResourceFile);
    }
    drawResources2 = new DrawResourceServices();
    Created(drawResources2, "drawResources2");
    textureCache = new TextureCache();
    Created(textureCache, "textureCache");
    itemIcons = new ItemIconTextures();
    Created(itemIcons, "itemIcons");
    characterSlots = new CharacterResourceSlots();
    Created(characterSlots, "characterSlots");
    shaderPack = new GameShaderPack(FileLoaderShaderSource::GetInstance());
    Created(shaderPack, "shaderPack");
    battleFiles = new BattleFileService();
    Created(battleFiles, "battleFiles");
    battleHudState = new BattleHudState();
    Created(battleHudState, "battleHudState");
    battleHud = new BattleHudService();
    Created(battleHud, "battleHud");
    characterParts = new CharacterModelPartsService();
    Created(characterParts, "characterParts");
    avatarTextures = new AvatarPartTextures();
    Created(avatarTextures, "avatarTextures");
    screenFade = new ScreenFade();
    Created(screenFade, "screenFade");
    modelLoader = new ModelResourceLoader();
    Created(modelLoader, "modelLoader");
    viewports = new PlayerViewportHolder();
    Created(viewports, "viewports");
    viewportBinding = new PlayerViewportBinding();
    Created(viewportBinding, "viewportBinding");
    layoutNames = new LayoutNameDictionaryHolder();
    Created(layoutNames, "layoutNames");
    RegisterLayoutNames();
    defaultCamera = new DefaultCameraHolder();
    Created(defaultCamera, "defaultCamera");
    menuCharacters = new Menu::MenuCharacterRegistry();
    Created(menuCharacters, "menuCharacters");
    modelSets = new CharacterModelSetService();
    Created(modelSets, "modelSets");
    shaderPackHolder = new ShaderPackHolder();
    Created(shaderPackHolder, "shaderPackHolder");
    soundState2 = new SoundState();
    Created(soundState2, "soundState2");
    formFlags = new FormFlagHandlerService();
    Created(formFlags, "formFlags");
    formDrawList = new FormDrawList();
    Created(formDrawList, "formDrawList");
    gameData = new GameDataManager();
    Created(gameData, "gameData");
    cardEditJobs = new CardEditJobs();
    Created(cardEditJobs, "cardEditJobs");
    inputBindings = new KeyBindings();
    Created(inputBindings, "inputBindings");
    m_repeatSource = std::make_unique<GameRepeatSource>(*inputBindings, InputManager::GetInstance());
    Input::SetRepeatSource(m_repeatSource.get());
    GameInput::SetTriggerSource(m_repeatSource.get());
    ControllerKeyMap::SetQuery(m_repeatSource.get());
    spriteSheets = new Menu::SpriteSheetCache();
    Created(spriteSheets, "spriteSheets");
    bgmSettings = new BgmSettings();
    Created(bgmSettings, "bgmSettings");

    m_gameSystemPresence = std::make_unique<RootGameSystemPresence>(&gameSystem);
    SetGameSystemPresence(m_gameSystemPresence.get());
    // The strength scale comes from the vibration level of the common save block loaded above.
    m_vibrationOutput = std::make_unique<PadVibrationOutput>();
    m_vibration = std::make_unique<VibrationManager>(m_vibrationOutput.get());
    // After the tabled services; deleted before them.
    m_rushDisplays = std::make_unique<RushDisplayHolder>();
    m_sharedEffects = std::make_unique<SharedEffectGroup>();
    if (!m_sharedEffects->CreateGroup()) {
        LogPrint(kLogChannel, "the shared effect group could not be made");
    }
    m_rouletteCarryover = std::make_unique<RouletteCarryover>();
    m_sharedFiles = std::make_unique<SharedFileCache>();
    m_textureReloads = std::make_unique<TexturePackReloadList>();
    m_stampCollection = std::make_unique<StampCollection>();

    if (resourceRegistry != nullptr) {
        commonSpritePackage = resourceRegistry->Acquire(kCommonSpritePackage, 1, 0);
        resourceRegistry->FixedId(NamedResourceRegistry::kTitleSprites) = commonSpritePackage;
    }

    m_battleTable = new BattleResourceTable();
    DemoCommandTable::Build();

    if (layoutAnims != nullptr) {
        layoutAnims->AttachPool(std::make_unique<LayoutAnimPool>());
    }
    if (soundManager != nullptr) {
        soundManager->LoadSystemSheets();
    }

    if (saveManager != nullptr) {
        if (!saveManager->IsLoadFailed()) {
            saveManager->LoadAll();
        }
        if (!saveManager->BlockFilesExist(SaveDataManager::kAllBlocks) || saveManager->IsLoadFailed()) {
            if (saveManager->IsLoadFailed()) {
                saveManager->ClearLoadFailed();
                saveManager->ResetAllBlocks();
            }
            ++saveManager->RequestCounter();
            saveManager->RequestSave(SaveDataManager::kAllBlocks);
        }
        if (saveManager->CommonStage() != SaveDataManager::kCurrentCommonStage) {
            saveManager->SetCommonStage(SaveDataManager::kCurrentCommonStage);
            ++saveManager->RequestCounter();
            saveManager->RequestSave(SaveDataManager::kCommonBlock);
        }
    }

    if (AvatarStatus* avatar = AvatarStatus::GetInstance()) {
        avatar->Rebuild();
    }
    if (gameSystem != nullptr) {
        gameSystem->SeedRandom();
    }

    const TaskSystemParams params = UserTaskSystemParams();
    userTaskSystem = TaskSystemPool::GetInstance().Create(&params);
    if (userTaskSystem != nullptr) {
        userTaskSystem->SetName(kUserTaskSystemName);
        userTaskSystem->AddTask(&userTask, 0, 0, 0);
        userTaskSystem->SetTaskCallback(&userTask, MakeTaskCallback(this, &UserTask));
        userTaskSystem->SetTaskName(&userTask, kUserTaskName);
    }

    if (shaderPack != nullptr) {
        shaderPack->StartLoad();
    }
    if (inputBindings != nullptr) {
        inputBindings->IconSprites().Load();
    }
    return 0;
}

void GameRoot::Update() {
    Step("AdvanceClock");
    AdvanceClock();
    Step("UpdateActivePad");
    Input::UpdateActivePad();
    Step("RunCallbacks");
    Platform::Steam::RunCallbacks();
    if (soundManager != nullptr) {
        Step("Sound");
        const float volume =
            std::clamp(static_cast<float>(HardwareInput::GetInstance().GetSpeakerVolume()) * 0.01f, 0.0f, 1.0f);
        if (SoundKitState* kit = SoundKitState::Current(); kit != nullptr && kit->masterVolume != volume) {
            kit->masterVolume = volume;
        }
        soundManager->Update();
        RunAudioKitServer();
    }
    if (m_vibration != nullptr) {
        m_vibration->Update();
    }
    UpdateService(itemIcons, "itemIcons");
    if (gameSystem != nullptr && gameSystem->startState == 1) {
        Step("gameSystem");
        gameSystem->FinishStart();
    }
    UpdateService(playerSession, "playerSession");
    if (moviePlayer != nullptr) {
        Step("moviePlayer");
        moviePlayer->Tick();
    }
    if (UpdateService(drawResources, "drawResources")) {
        drawResources->PurgeUnused();
    }
    if (UpdateService(drawResources2, "drawResources2")) {
        drawResources2->PurgeUnused();
    }
    if (resourceRegistry != nullptr) {
        Step("resourceRegistry");
        resourceRegistry->UpdatePending();
    }
    UpdateService(cardEditJobs, "cardEditJobs");
    UpdateService(addOnManager, "addOnManager");
    Step("eventManager");
    m_eventManager->Update();
    if (shaderPack != nullptr && formDrawLayer != nullptr) {
        Step("formDrawLayer");
        formDrawLayer->ResetState();
    }
    UpdateService(saveManager, "saveManager");
    UpdateService(gameData, "gameData");
    UpdateService(touchTracker, "battleResources");
    if (m_sharedFiles != nullptr) {
        m_sharedFiles->Sweep();
    }
    if (m_textureReloads != nullptr) {
        m_textureReloads->Sweep();
    }
    Step("LatchInjectedButtons");
    GameInput::LatchInjectedButtons();
}

void GameRoot::DestroyManagers() {
    m_textureReloads.reset();
    m_sharedFiles.reset();
    m_stampCollection.reset();
    m_rouletteCarryover.reset();
    m_sharedEffects.reset();
    m_rushDisplays.reset();
    m_vibration.reset();
    m_vibrationOutput.reset();
    SetGameSystemPresence(nullptr);
    m_gameSystemPresence.reset();

    m_eventManager->Reset();
    eventRegistry.reset();

    MissionEditorData::GetInstance().Release();
    if (gameData != nullptr) {
        gameData->ReleaseStoryTables();
    }
    if (StoryDataTables* storyTables = StoryDataTables::GetInstance()) {
        storyTables->Release();
    }

    if (shaderPack != nullptr) {
        shaderPack->Unload();
        Delete(shaderPack, "shaderPack");
    }
    if (gameSystem != nullptr) {
        gameSystem->Stop();
    }

    if (AvatarStatus* avatar = AvatarStatus::GetInstance()) {
        avatar->Release();
    }
    DemoCommandTable::Clear();
    delete m_battleTable;
    m_battleTable = nullptr;

    if (inputBindings != nullptr) {
        inputBindings->IconSprites().Unload();
    }
    ReleaseRepeatSource();
    Delete(inputBindings, "inputBindings");
    Delete(spriteSheets, "spriteSheets");
    Delete(gameData, "gameData");
    Delete(screenFade, "screenFade");

    if (layoutAnims != nullptr) {
        layoutAnims->Terminate();
    }
    if (soundManager != nullptr) {
        soundManager->Reset();
    }

    Delete(addOnManager, "addOnManager");
    Delete(cardEditJobs, "cardEditJobs");
    Delete(saveManager, "saveManager");
    Delete(formDrawList, "formDrawList");
    ClearFormFlagHandlers();
    Delete(formFlags, "formFlags");
    Delete(soundState2, "soundState2");
    Delete(shaderPackHolder, "shaderPackHolder");
    Delete(modelSets, "modelSets");
    Delete(menuCharacters, "menuCharacters");
    Delete(defaultCamera, "defaultCamera");
    LayoutNameDictionary::DeleteInstance();
    Delete(layoutNames, "layoutNames");
    Delete(viewportBinding, "viewportBinding");
    Delete(viewports, "viewports");
    Delete(modelLoader, "modelLoader");
    Delete(avatarTextures, "avatarTextures");
    Delete(characterParts, "characterParts");
    Delete(battleHud, "battleHud");
    Delete(battleHudState, "battleHudState");
    Delete(battleFiles, "battleFiles");
    Delete(moviePlayer, "moviePlayer");
    Delete(battleLoadState, "battleLoadState");
    Delete(touchTracker, "battleResources");
    Delete(battleLayout, "battleLayout");
    Delete(soundManager, "soundManager");
    Delete(layoutAnims, "layoutAnims");
    Delete(resourceRegistry, "resourceRegistry");
    Delete(menuParts, "menuParts");
    Delete(playerSession, "playerSession");
    Delete(gameSystem, "gameSystem");
    Delete(soundState, "soundState");
    Delete(currentPlay, "currentPlay");
    Delete(drawResources, "drawResources");
    Delete(drawResources2, "drawResources2");
    Delete(characterSlots, "characterSlots");
    Delete(textureCache, "textureCache");
    Delete(itemIcons, "itemIcons");
    Delete(bgmSettings, "bgmSettings");

    if (userTaskSystem != nullptr) {
        TaskSystem::ReleaseHandle(&userTask);
        userTaskSystem->Release();
        userTaskSystem = nullptr;
    }
}

void GameRoot::Finalize() {
    Hardware::SetSeriesSelectorReader(nullptr);
    Delete(rootHelper, "rootHelper");
    Delete(chatStamps, "chatStamps");
    Delete(seriesProgress, "seriesProgress");
    Delete(phaseState, "phaseState");
    Delete(cardPlayerTable, "cardPlayerTable");
    CardDatabase::Shutdown();
    UnloadFonts();
    Delete(formTracks, "formTracks");
    Delete(formDrawLayer, "formDrawLayer");
    Delete(formResources, "formResources");
    if (postEffects != nullptr && postEffects->GetManager() != nullptr) {
        postEffects->GetManager()->ReleaseResources();
    }
    Delete(postEffects, "postEffects");
    if (GetTimeConstantUpload() == static_cast<TimeConstantUpload>(&UploadTimeConstant)) {
        SetTimeConstantUpload(nullptr);
    }
}

void GameRoot::BuildCardTables() {
    CardDatabase::BuildAccessoryIndex();
    EditCardPartTexts::GetInstance().RebuildTexts();
    delete cardPlayerTable;
    cardPlayerTable = new PlayerCardTable();
    delete phaseState;
    phaseState = new MissionPhaseState();
    if (StoryDataTables* storyTables = StoryDataTables::GetInstance()) {
        storyTables->Load(-1);
    }
    // Its rows point into the card data just replaced.
    BuildSeriesProgress();
    m_tablesBuilt = true;
}

void GameRoot::BuildSeriesProgress() {
    if (seriesProgress != nullptr) {
        seriesProgress->Build();
    }
}

bool GameRoot::Prepare(bool asynchronous) {
    delete phaseState;
    phaseState = nullptr;
    delete cardPlayerTable;
    cardPlayerTable = nullptr;
    m_tablesBuilt = false;
    m_reloadFailureReported = false;
    CardDatabase::Load(asynchronous);
    // Emptied until the new card data is in (its rows pointed into the old).
    BuildSeriesProgress();
    if (asynchronous) {
        return true;
    }
    while (!CardDatabase::IsLoaded()) {
        if (CardDatabase::IsFailed()) {
            LogPrint(kLogChannel, "card database could not be loaded");
            return false;
        }
        FileLoader::GetInstance().Update();
        Platform::Os::Sleep(1);
    }
    BuildCardTables();
    return true;
}

bool GameRoot::IsPrepared() {
    if (m_tablesBuilt) {
        return true;
    }
    if (!CardDatabase::IsLoaded()) {
        // The reload has already shut the old database down: without a database the game cannot go
        // on, so the program ends as a start without its card database does.
        if (CardDatabase::IsFailed() && !m_reloadFailureReported) {
            m_reloadFailureReported = true;
            LogPrint(kLogChannel, "Can not open file.");
            if (Application* application = Application::GetInstance()) {
                application->RequestExit(kStartFailedCode);
            }
        }
        return false;
    }
    BuildCardTables();
    return true;
}

void GameRoot::InstallEventTree() {
    eventRegistry = std::make_shared<System::Event::EventRegistry>(8);
    eventRegistry->max_load_factor(1.0f);
    System::Event::BuildEventRegistry(eventRegistry);
    m_eventManager->SetRoot(eventRegistry);
}

} // namespace Vantor::Velk
