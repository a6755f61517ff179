#include "game/spine/GameSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TaskSystem.h"
#include "engine/graphics/TaskSystemPool.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleResourceTable.h"
#include "game/battle/ItemBox.h"
#include "game/data/CardDatabase.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/menu/reward/RewardItemModel.h"
#include "game/resource/NamedResourceRegistry.h"

#include <algorithm>
#include <limits>

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Game";
constexpr const char* kParticleEngineName = "ParticleEngine";
constexpr const char* kGameTaskSystemName = "GameTaskSystem";
constexpr uint32_t kAsyncAcquire = 1;

GameSystem* g_instance = nullptr;

// The application's configuration profile, or null.
Profile* const* ApplicationProfile() {
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetProfile() : nullptr;
}

} // namespace

bool PlayerCardList::Append(int32_t cardIndex) {
    if (m_cards.size() >= kCapacity) {
        return false;
    }
    m_cards.push_back(cardIndex);
    return true;
}

GameSystem::GameSystem(uint32_t clockSeed) : m_clockSeed(clockSeed) {
    g_instance = this;
    sessionRecord = std::make_shared<SessionRecord>();
    rewardModel = std::make_unique<RewardItemModel>();
    phaseHelper = std::make_unique<MissionPhaseHelper>();
    sessionCounters = std::make_unique<SessionCounters>();
    battleSeed = static_cast<int32_t>(clockSeed);
    playerCards[0] = std::make_shared<PlayerCardList>();
    playerCards[1] = std::make_shared<PlayerCardList>();
    ResetSessionRecord();
    BattleSession::SetInstance(this);
}

GameSystem::~GameSystem() {
    battle.reset();
    phaseHelper.reset();
    sessionCounters.reset();
    rewardModel.reset();
    sessionRecord.reset();
    if (BattleSession::GetInstance() == this) {
        BattleSession::SetInstance(nullptr);
    }
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

GameSystem* GameSystem::GetInstance() {
    return g_instance;
}

void GameSystem::AttachClock(const int32_t* stepCount, uint8_t* clockEnabled) {
    m_stepCount = stepCount;
    m_clockEnabled = clockEnabled;
}

void GameSystem::Start(const GameSystemStartLinks& links) {
    // 1. The clock generator.
    randomClock.Seed(m_clockSeed);
    firstClockDraw = static_cast<int32_t>(randomClock.Next());

    // 2. Player 0's start-up cards.
    const CardDatabase* database = CardDatabase::GetInstance();
    for (int32_t cardId : kStartCardIds) {
        const int32_t index = database != nullptr ? database->FindIndexById(cardId) : -1;
        if (!playerCards[0]->Append(index)) {
            break;
        }
    }

    // 3. The particle engine.
    particleEngine = Kestra::EmParticleEngine::GetInstance().CreateInstance(kParticleEngineName,
                                                                            Kestra::kGameParticleEngineSizes, 0);
    if (particleEngine != nullptr) {
        particleEngine->Start(0);
    } else {
        Log::Print(kLogChannel, "particle engine not created");
    }

    // 4. The item box.
    itemBox = std::make_unique<ItemBox>();

    // 5. The game task system, with the parameters of the start-up task system.
    gameTaskSystem = TaskSystemPool::GetInstance().Create(nullptr);
    if (gameTaskSystem != nullptr) {
        gameTaskSystem->SetName(kGameTaskSystemName);
    } else {
        Log::Print(kLogChannel, "task system %s not created", kGameTaskSystemName);
    }

    // 6. The battle sprite packages.
    if (NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance()) {
        const auto& fixed = NamedResourceRegistry::FixedPackages();
        m_battleSpritesId = registry->Acquire(fixed[NamedResourceRegistry::kBattleSprites].name, kAsyncAcquire,
                                              fixed[NamedResourceRegistry::kBattleSprites].kind);
        m_techniqueSpritesId = registry->Acquire(fixed[NamedResourceRegistry::kTechniqueSprites].name, kAsyncAcquire,
                                                 fixed[NamedResourceRegistry::kTechniqueSprites].kind);
        registry->FixedId(NamedResourceRegistry::kBattleSprites) = m_battleSpritesId;
        registry->FixedId(NamedResourceRegistry::kTechniqueSprites) = m_techniqueSpritesId;
    }

    // 7. The battle effect managers.
    BattleEffect::CreateManagers();

    // 8. The battle base package, with its language folder.
    if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
        table->AssignSlot(0, 0, 0, -1);
        table->SetLanguageFolder(true);
        table->LoadSlot(0, 0);
        table->SetLanguageFolder(false);
    }

    // 10. The hardware value.
    hardwareValue = links.hardwareValue;
    hardwareLimit = kHardwareLimit;

    // 11.
    ResetSessionRecord();

    // 12. The table loads that the game root finishes.
    phaseHelper->StartLoad();

    // 13.
    startState = 1;
}

void GameSystem::FinishStart() {
    if (startState == 1) {
        startState = 2;
    }
}

void GameSystem::Stop() {
    if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
        table->ReleaseSlot(0, 0);
    }
    BattleEffect::ReleaseManagers();
    if (NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance()) {
        registry->Release(m_battleSpritesId);
        registry->Release(m_techniqueSpritesId);
        registry->FixedId(NamedResourceRegistry::kBattleSprites) = -1;
        registry->FixedId(NamedResourceRegistry::kTechniqueSprites) = -1;
    }
    m_battleSpritesId = -1;
    m_techniqueSpritesId = -1;
    itemBox.reset();
    if (gameTaskSystem != nullptr) {
        gameTaskSystem->Release();
        gameTaskSystem = nullptr;
    }
    if (particleEngine != nullptr) {
        Kestra::EmParticleEngine::GetInstance().DestroyInstance(particleEngine);
        particleEngine = nullptr;
    }
}

void GameSystem::SetSceneKeyForBattle() {
    if (Profile* const* profile = ApplicationProfile(); profile != nullptr && *profile != nullptr) {
        ProfileGet(profile, "System/DefaltScene")->SetInteger(0);
    }
}

void GameSystem::BeginBattle() {
    SetSceneKeyForBattle();
    const uint8_t flag = BattleContext::GetInstance().GetModeFlag();
    battle = std::make_unique<BattleHolder>();
    battle->manager.Begin();
    battle->flagA = flag;
    battle->flagB = flag;
    GetBattleRandom().Seed(static_cast<uint32_t>(battleSeed));
}

void GameSystem::EndBattle() {
    battleSeed = static_cast<int32_t>(GetBattleRandom().GetState());
    if (Profile* const* profile = ApplicationProfile(); profile != nullptr && *profile != nullptr) {
        constexpr const char* kKey = "$Zud/DefaultScene";
        ProfileString* value = (*profile)->Contains(kKey)
                                   ? (*profile)->Get(kKey)
                                   : (*profile)->CreateInteger(kKey, std::numeric_limits<int64_t>::min(),
                                                               std::numeric_limits<int64_t>::max());
        value->SetInteger(1);
    }
    if (battle) {
        battle->manager.FinishScenes();
        battle.reset();
    }
}

int32_t GameSystem::GetStepCount() const {
    return m_stepCount != nullptr ? *m_stepCount : 1;
}

void GameSystem::SetClockEnabled(bool enabled) {
    if (m_clockEnabled != nullptr) {
        *m_clockEnabled = enabled ? 1 : 0;
    }
}

void GameSystem::ResetSession() {
    if (itemBox) {
        itemBox->Clear();
    }
    rewardModel->Reset();
    heroLotteryId = -1;
    goodbyeMark = 0;
    perPlayCount = 0;
    sessionCounters->Clear();
    modeSelectNetDone = 0;
    SetSessionFlag(false);
    selectedMission = -1;
    missionSubSelection = 0;
    licenceValueA = 0;
    licenceValueB = 0;
}

void GameSystem::ResetSessionRecord() {
    SessionRecord& record = *sessionRecord;
    record.value = 0;
    std::fill(std::begin(record.ids), std::end(record.ids), -1);
    for (auto& row : record.values) {
        std::fill(std::begin(row), std::end(row), 0);
    }
    for (auto& row : record.rowIds) {
        std::fill(std::begin(row), std::end(row), -1);
    }
}

void GameSystem::SelectDataRecord(int32_t id) {
    selectedMission = id;
    // The card database offers no look-up of its mission table yet: no row matches.
    missionSubSelection = 0;
}

void GameSystem::SeedRandom() {
    // No player session exists in this build: the game generator follows the clock generator.
    randomGame.Seed(randomClock.Next());
}

uint32_t GameSystem::Random() {
    return randomGame.Next();
}

void GameSystem::SetSessionFlag(bool on) {
    storyAdvanceBlocked = on ? 1 : 0;
}

void UploadTimeConstant(Kestra::EmDrawContext& context) {
    Application* application = Application::GetInstance();
    UploadTimeConstant(context, application != nullptr ? application->GetGameClock().GetTime() : 0.0f);
}

void UploadTimeConstant(Kestra::EmDrawContext& context, float time) {
    const PacketSink& sink = context.commandContext.GetSink();
    if (sink.writer == nullptr) {
        return;
    }
    const float vector[4] = {time, 0.0f, 0.0f, 0.0f};
    sink.SetVertexConstants(52, vector, 1);
}

void UploadDefaultShadingConstants(Kestra::EmDrawContext& context) {
    const PacketSink& sink = context.commandContext.GetSink();
    if (sink.writer == nullptr) {
        return;
    }
    const float half[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    const float unitY[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float low[4] = {0.1f, 0.2f, 0.0f, 0.0f};
    sink.SetVertexConstants(243, half, 1);
    sink.SetPixelConstants(94, unitY, 1);
    sink.SetPixelConstants(96, zero, 1);
    sink.SetPixelConstants(97, low, 1);
    sink.SetPixelConstants(100, zero, 1);
    sink.SetPixelConstants(101, zero, 1);
}

} // namespace Vantor::Velk
