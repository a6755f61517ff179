#pragma once
// The game root: the single object at the top of the game. It creates the game's service objects
// in a fixed order, owns the event manager, the event registry and the task system
// "UserTaskSystem" that finishes the start-up, and keeps the 60 Hz fixed-step game clock.
// Made and deleted by the GameHost. Main thread only.

#include "engine/graphics/TaskSystem.h"
#include "game/spine/BattleDeckSetup.h"
#include "game/spine/event/EventRegistry.h"

#include <cstdint>
#include <memory>

namespace Vantor {
class DrawResourceServices;
class SaveDataLinks;
class GameShaderPack;
class ShaderPackHolder;
class TaskSystem;
} // namespace Vantor

namespace Vantor::System::Event {
class EventManager;
} // namespace Vantor::System::Event

namespace Vantor::Velk::Menu {
class MenuCharacterRegistry;
class MenuPartsService;
class SpriteSheetCache;
} // namespace Vantor::Velk::Menu

namespace Vantor::Velk {

// Services held by the root (each owned through its pointer field; see the two creation lists).
class AddOnManager;
class AvatarPartTextures;
class SharedFileCache;
class TexturePackReloadList;
class BattleResourceTable;
class BattleFileService;
class BattleHudService;
class BattleHudState;
class BattleLayoutState;
class BattleLoadState;
class TouchTracker;
class RushDisplayHolder;
class SharedEffectGroup;
class RouletteCarryover;
class StampCollection;
class BgmSettings;
class CardEditJobs;
class CharacterModelPartsService;
class CharacterModelSetService;
class CharacterResourceSlots;
class ChatStampService;
class DeckIdHolder;
class DefaultCameraHolder;
class GameRepeatSource;
class GameSystemPresence;
class PadVibrationOutput;
class VibrationManager;
class FormDrawLayer;
class PostEffectHolder;
class FormDrawList;
class FormFlagHandlerService;
class FormResourceService;
class FormTrackService;
class GameDataManager;
class GameSystem;
class ItemIconTextures;
class KeyBindings;
class LayoutAnimManager;
class MissionPhaseState;
class ModelResourceLoader;
class MoviePlayer;
class NamedResourceRegistry;
class PlayerCardTable;
class PlayerSession;
class SeriesProgress;
class PlayerViewportBinding;
class PlayerViewportHolder;
class LayoutNameDictionaryHolder;
class CurrentPlayRecord;
class SaveDataManager;
class ScreenFade;
class SoundManager;
class SoundState;
class TextureCache;

// The fixed step: 166,666 units of 100 ns (one 60th of a second) and its length in seconds.
constexpr int64_t kClockStep = 166666;
constexpr float kClockStepSeconds = 0.0166666f;
// A frame longer than this many seconds (four steps) runs a single step instead of catching up.
constexpr float kClockStallSeconds = 0.066666f;

class GameRoot {
public:
    // Observer of service creation and deletion (tests): field name, true when created.
    using ServiceObserver = void (*)(const char* field, bool created, void* context);

    // Stores the global instance pointer; clock as documented, every service null, the event
    // manager idle, no registry.
    GameRoot();
    // Deletes every service still set, last field first; then releases the registry and destroys
    // the event manager. Clears the global instance pointer.
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    // The live root, or null.
    static GameRoot* GetInstance();

    // First start-up half: the first list of services, fonts, the card database (waited for) and
    // the message tables. -7 when the card database cannot be loaded ("Can not open file."), else 0.
    int32_t Initialize();
    // Second start-up half: the second list of services, the battle tables and the task system
    // "UserTaskSystem" with its task "UserTask". Returns 0.
    int32_t CreateManagers();
    // Every frame (from GameLayer::Update), in the documented order.
    void Update();
    // The 60 Hz fixed step: sets stepCount and stepDelta for this frame.
    void AdvanceClock();
    // Tear-down, in the documented order (from GameLayer::Terminate).
    void DestroyManagers();
    // After DestroyManagers: the services of the first start-up half.
    void Finalize();

    // Reloads the card database; asynchronous: returns at once and IsPrepared is polled, otherwise
    // waits for it. false when the database failed to load.
    bool Prepare(bool asynchronous);
    // Builds the series progress again from the card database, the settings and the game system
    // (after each of them is made or replaced); nothing without one.
    void BuildSeriesProgress();
    // False while the card database is still loading; on the first call after it loaded, builds the
    // tables derived from it. Also false when it failed: no database is left then, so the first such
    // call logs "Can not open file." and asks the application to exit with -7.
    bool IsPrepared();

    // Builds the event registry and hands it to the event manager (by the start-up task).
    void InstallEventTree();

    // The event manager (embedded; never null while the root exists).
    System::Event::EventManager& GetEventManager() { return *m_eventManager; }
    const std::shared_ptr<System::Event::EventRegistry>& GetEventRegistry() const { return eventRegistry; }

    // Clock accessors.
    int32_t GetStepCount() const { return stepCount; }
    float GetStepDelta() const { return stepDelta; }
    int64_t GetAccumulator() const { return accumulator; }
    uint8_t GetClockEnabled() const { return clockEnabled; }
    void SetClockEnabled(bool enabled) { clockEnabled = enabled ? 1 : 0; }
    const int32_t* StepCountField() const { return &stepCount; }
    uint8_t* ClockEnabledField() { return &clockEnabled; }

    // Test hook: called for every service created and deleted (null: none).
    static void SetServiceObserver(ServiceObserver observer, void* context);
    // Test hook: called at each step of Update with the step's name (null: none).
    using StepObserver = void (*)(const char* step, void* context);
    static void SetStepObserver(StepObserver observer, void* context);

    // Fields, in declaration order.
    TaskSystem* userTaskSystem = nullptr; // "UserTaskSystem", from the task-system pool
    TaskHolder userTask = nullptr;        // the task "UserTask"

private:
    std::unique_ptr<System::Event::EventManager> m_eventManager;

public:
    std::shared_ptr<System::Event::EventRegistry> eventRegistry;

    // The local player's battle deck set-up (the party list is side 0's list of the game system).
    BattleDeckSetup deckSetup;

    // Created by Initialize, in this order.
    SaveDataManager* saveManager = nullptr;
    AddOnManager* addOnManager = nullptr;
    PostEffectHolder* postEffects = nullptr;
    FormDrawLayer* formDrawLayer = nullptr;
    FormResourceService* formResources = nullptr;
    FormTrackService* formTracks = nullptr;
    PlayerCardTable* cardPlayerTable = nullptr;
    MissionPhaseState* phaseState = nullptr;
    ChatStampService* chatStamps = nullptr;

    // Created by CreateManagers, in this order.
    SoundState* soundState = nullptr;
    GameSystem* gameSystem = nullptr;
    PlayerSession* playerSession = nullptr;
    SeriesProgress* seriesProgress = nullptr;
    Menu::MenuPartsService* menuParts = nullptr;
    NamedResourceRegistry* resourceRegistry = nullptr;
    LayoutAnimManager* layoutAnims = nullptr;
    SoundManager* soundManager = nullptr;
    TouchTracker* touchTracker = nullptr; // "battleResources" in the service order
    BattleLayoutState* battleLayout = nullptr;
    BattleLoadState* battleLoadState = nullptr;
    MoviePlayer* moviePlayer = nullptr;
    CurrentPlayRecord* currentPlay = nullptr;
    DrawResourceServices* drawResources = nullptr;
    DrawResourceServices* drawResources2 = nullptr;
    TextureCache* textureCache = nullptr;
    ItemIconTextures* itemIcons = nullptr;
    CharacterResourceSlots* characterSlots = nullptr;
    GameShaderPack* shaderPack = nullptr;
    BattleFileService* battleFiles = nullptr;
    BattleHudState* battleHudState = nullptr;
    BattleHudService* battleHud = nullptr;
    CharacterModelPartsService* characterParts = nullptr;
    AvatarPartTextures* avatarTextures = nullptr;
    ScreenFade* screenFade = nullptr;
    ModelResourceLoader* modelLoader = nullptr;
    PlayerViewportHolder* viewports = nullptr;
    PlayerViewportBinding* viewportBinding = nullptr;
    LayoutNameDictionaryHolder* layoutNames = nullptr;
    DefaultCameraHolder* defaultCamera = nullptr;
    Menu::MenuCharacterRegistry* menuCharacters = nullptr;
    CharacterModelSetService* modelSets = nullptr;
    ShaderPackHolder* shaderPackHolder = nullptr;
    SoundState* soundState2 = nullptr;
    FormFlagHandlerService* formFlags = nullptr;
    FormDrawList* formDrawList = nullptr;
    GameDataManager* gameData = nullptr;
    CardEditJobs* cardEditJobs = nullptr;
    KeyBindings* inputBindings = nullptr;
    Menu::SpriteSheetCache* spriteSheets = nullptr;
    BgmSettings* bgmSettings = nullptr;

    // Clock state.
    int32_t stepCount = 1;
    float stepDelta = kClockStepSeconds;
    uint64_t lastTime = 0;
    int64_t accumulator = -1;
    uint8_t clockEnabled = 1;

    // Created last by Initialize (the deck id holder with the unit placement tool).
    DeckIdHolder* rootHelper = nullptr;

    // The id of the package "mox7/common/mox7_common_sprite" acquired by CreateManagers, or -1.
    int32_t commonSpritePackage = -1;
    // Set when the card database failed at start-up (Initialize returned -7).
    bool startFailed = false;

private:
    template <class T> void Delete(T*& field, const char* name);
    template <class T> void Created(T* field, const char* name);
    // The card-derived tables, once the card database is loaded.
    void BuildCardTables();

    // Uninstalls and deletes the auto-repeat source (before the key bindings it reads go away).
    void ReleaseRepeatSource();

    bool m_tablesBuilt = false;
    bool m_reloadFailureReported = false; // the failed reload of Prepare(true) was reported
    BattleResourceTable* m_battleTable = nullptr; // owned; also reached through its GetInstance
    // The auto-repeat helpers' view of the key bindings; installed while inputBindings exists.
    std::unique_ptr<GameRepeatSource> m_repeatSource;
    // Controller vibration and its pad side: made after the listed services, updated every frame,
    // deleted before them.
    std::unique_ptr<PadVibrationOutput> m_vibrationOutput;
    std::unique_ptr<VibrationManager> m_vibration;
    std::unique_ptr<RushDisplayHolder> m_rushDisplays;
    std::unique_ptr<SharedEffectGroup> m_sharedEffects;
    std::unique_ptr<RouletteCarryover> m_rouletteCarryover;
    // Shared files and the texture packs waiting for theirs: swept every frame.
    std::unique_ptr<SharedFileCache> m_sharedFiles;
    std::unique_ptr<TexturePackReloadList> m_textureReloads;
    std::unique_ptr<StampCollection> m_stampCollection;
    // Tells the reward code whether the game system exists; installed while the services exist.
    std::unique_ptr<GameSystemPresence> m_gameSystemPresence;
    std::unique_ptr<SaveDataLinks> m_saveLinks; // installed while the save manager lives
};

} // namespace Vantor::Velk
