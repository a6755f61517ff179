#include "game/spine/GameSystem.h"

#include "engine/core/Application.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TaskSystem.h"
#include "engine/graphics/TaskSystemPool.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/battle/ItemBox.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleRootValues.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/menu/reward/RewardItemModel.h"
#include "game/menu/stadium/BattleStadiumManager.h"
#include "game/menu/stadium/ChatStampService.h"
#include "game/menu/stadium/LevelUpReward.h"
#include "game/menu/stadium/StampCollection.h"
#include "game/menu/stadium/StampMasterTable.h"
#include "game/menu/stadium/VexilManager.h"
#include "game/menu/widgets/BattleBonusList.h"
#include "game/menu/widgets/BonusDraw.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/spine/CabinetDevice.h"
#include "game/spine/DefaultCameraHolder.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vantor::Velk {

Camera* GameSystem::GetSceneCamera() const {
    DefaultCameraHolder* holder = DefaultCameraHolder::GetInstance();
    return holder != nullptr ? holder->GetCamera() : nullptr;
}

namespace {

constexpr const char* kGameSystemLogChannel = "Game";
constexpr const char* kParticleEngineName = "ParticleEngine";
constexpr const char* kGameTaskSystemName = "GameTaskSystem";
constexpr uint32_t kAsyncAcquire = 1;
// The card record field (byte 148) that marks a unit for CheckSelectedRecordUnits.
constexpr size_t kUnitMarkOffset = 0x94;

// The application's configuration profile, or null.
Profile* const* ApplicationProfile() {
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetProfile() : nullptr;
}

} // namespace

GameSystem::GameSystem(uint32_t clockSeed) : m_clockSeed(clockSeed) {
    InstanceSlot<GameSystem>::SetInstance(this);
    sessionRecord = std::make_shared<SessionRecord>();
    rewardModel = std::make_unique<RewardItemModel>();
    smallTable = std::make_unique<Menu::BonusDraw>();
    avatarStatus = std::make_unique<AvatarStatus>();
    tournament = std::make_unique<Menu::Vexil::VexilManager>();
    phaseHelper = std::make_unique<MissionPhaseHelper>();
    stadium = std::make_unique<Menu::BattleStadium::BattleStadiumManager>();
    sessionCounters = std::make_unique<SessionCounters>();
    stampTable = std::make_unique<StampMasterTable>();
    levelUp = std::make_unique<LevelUpReward>();
    battleSeed = static_cast<int32_t>(clockSeed);
    playerCards[0] = std::make_shared<PlayerCardList>();
    playerCards[1] = std::make_shared<PlayerCardList>();
    ResetSessionRecord();
    BattleSession::SetInstance(this);
    MasterDataRandom::SetGenerator(&randomClock);
}

GameSystem::~GameSystem() {
    battle.reset();
    textLabels.reset();
    characterValues.reset();
    itemBox.reset();
    levelUp.reset();
    stampTable.reset();
    sessionCounters.reset();
    stadium.reset();
    phaseHelper.reset();
    tournament.reset();
    avatarStatus.reset();
    smallTable.reset();
    rewardModel.reset();
    sessionRecord.reset();
    if (BattleSession::GetInstance() == this) {
        BattleSession::SetInstance(nullptr);
    }
    if (MasterDataRandom::GetGenerator() == &randomClock) {
        MasterDataRandom::SetGenerator(nullptr);
    }
    InstanceSlot<GameSystem>::ClearInstance(this);
}

GameSystem* GameSystem::GetInstance() {
    return InstanceSlot<GameSystem>::GetInstance();
}

void GameSystem::AttachClock(const int32_t* stepCount, uint8_t* clockEnabled) {
    m_stepCount = stepCount;
    m_clockEnabled = clockEnabled;
}

void GameSystem::Start(const GameSystemStartLinks& links) {
    // 1. The clock generator.
    randomClock.SetSeed(m_clockSeed);
    firstClockDraw = static_cast<int32_t>(randomClock.NextUInt());

    // 2. Player 0's start-up cards.
    const CardDatabase* database = CardDatabase::GetInstance();
    for (int32_t cardId : kStartCardIds) {
        const int32_t index = database != nullptr ? database->FindIndexById(cardId) : -1;
        if (!playerCards[0]->Append(index)) {
            break;
        }
    }

    // 3. The particle engine.
    particleEngine = Kestra::EmParticleEngineManager::GetInstance().CreateEngine(kParticleEngineName,
                                                                                &Kestra::kGameEngineDesc, nullptr);
    if (particleEngine == nullptr) {
        LogPrint(kGameSystemLogChannel, "particle engine not created");
    } else {
        particleEngine->SetReuseEnabled(0);
        if (particleEngine->IsCreated() == 0) {
            LogPrint(kGameSystemLogChannel, "particle engine \"%s\" failed to create its pools", kParticleEngineName);
        }
        Kestra::EmEngineDesc capacity;
        particleEngine->GetPoolCapacity(&capacity);
        LogPrint(kGameSystemLogChannel, "particle engine \"%s\": %u %u %u %u %u %u", kParticleEngineName,
                 capacity.effectCount, capacity.runtimeCount, capacity.instanceCount, capacity.textureCount,
                 capacity.fieldCount, capacity.placementCount);
    }

    // 4. The item box and the battle bonus lists.
    itemBox = std::make_unique<ItemBox>();
    characterValues = std::make_unique<Menu::BattleBonusList>();

    // 5. The game task system, with the parameters of the start-up task system.
    gameTaskSystem = TaskSystemPool::GetInstance().Create(nullptr);
    if (gameTaskSystem != nullptr) {
        gameTaskSystem->SetName(kGameTaskSystemName);
    } else {
        LogPrint(kGameSystemLogChannel, "task system %s not created", kGameTaskSystemName);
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

    // 9. The text labels.
    textLabels = std::make_unique<Menu::TextLabelRegistry>();

    // 10. The hardware value.
    hardwareValue = links.hardwareValue;
    hardwareLimit = kHardwareLimit;

    // 11.
    ResetSessionRecord();

    // 12. The phase presentations, the bonus numbers and the table loads that the game root finishes.
    phaseHelper->StartLoad();
    smallTable->DrawNumbers([this] { return randomGame.NextUInt(); });
    stampTable->StartLoad();
    levelUp->StartLoad();

    // 13.
    startState = 1;
}

void GameSystem::FinishStart() {
    if (startState != 1) {
        return;
    }
    const bool stamps = stampTable->FinishLoad();
    const bool rules = levelUp->FinishLoad();
    if (stamps && rules) {
        startState = 2;
    }
}

int32_t GameSystem::ReadHardwareValue(const HardwareInput& hardware) {
    const CabinetDevice* device = hardware.GetDevice(kHardwareValueDevice);
    return device != nullptr ? device->GetStatus() : 0;
}

int32_t GameSystem::ReadHardwareValue() {
    return ReadHardwareValue(HardwareInput::GetInstance());
}

void GameSystem::Stop() {
    textLabels.reset();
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
    characterValues.reset();
    if (gameTaskSystem != nullptr) {
        gameTaskSystem->Release();
        gameTaskSystem = nullptr;
    }
    if (particleEngine != nullptr) {
        Kestra::EmParticleEngineManager::GetInstance().DestroyEngine(particleEngine);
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
    const int32_t peerFlag = BattleContext::ComputePeerFlag();
    battle = std::make_unique<BattleContext>();
    battle->manager->Begin();
    battle->peerBattleAtStart = peerFlag;
    battle->peerBattle = peerFlag;
    // The cabinet's series chooses the ability banner's pattern.
    GetBattleRootValues().hardwareSeries = Hardware::GetSeries();
    BattleRandomState::Set(static_cast<uint32_t>(battleSeed));
}

void GameSystem::EndBattle() {
    battleSeed = static_cast<int32_t>(BattleRandomState::Get());
    if (Profile* const* profile = ApplicationProfile(); profile != nullptr && *profile != nullptr) {
        constexpr const char* kKey = "$Zud/DefaultScene";
        ProfileString* value = (*profile)->Contains(kKey)
                                   ? (*profile)->Get(kKey)
                                   : (*profile)->CreateInteger(kKey, std::numeric_limits<int64_t>::min(),
                                                               std::numeric_limits<int64_t>::max());
        value->SetInteger(1);
    }
    if (battle && battle->manager) {
        battle->manager->GetState().ReleaseBattleObjects();
    }
    battle.reset();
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
    if (characterValues) {
        characterValues->Reset();
    }
    heroLotteryId = -1;
    goodbyeMark = 0;
    stadium->ResetSession();
    sessionCounters->Clear();
    modeSelectNetDone = 0;
    SetSessionFlag(false);
    selectedMission = -1;
    missionSubSelection = 0;
    perPlayCount = 0;
    licenceValueA = 0;
    licenceValueB = 0;
    levelUp->ResetSession();
    if (StampCollection* collection = StampCollection::GetInstance()) {
        collection->Clear();
    }
    if (ChatStampService* stamps = ChatStampService::GetInstance()) {
        stamps->Reset();
    }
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

void GameSystem::ClearBattleDeck() {
    if (playerCards[1] == nullptr) {
        playerCards[1] = std::make_shared<PlayerCardList>();
    }
    playerCards[1]->Clear();
}

bool GameSystem::AppendBattleDeck(int32_t cardIndex) {
    if (playerCards[1] == nullptr) {
        playerCards[1] = std::make_shared<PlayerCardList>();
    }
    return playerCards[1]->Append(cardIndex);
}

void GameSystem::SelectDataRecord(int32_t id) {
    selectedMission = id;
    const CardDatabase* database = id >= 0 ? CardDatabase::GetInstance() : nullptr;
    missionSubSelection = database != nullptr ? database->GetMissionField4c(id) : 0;
}

void GameSystem::SelectDefaultDataRecord() {
    stampTable->MarkFirstEntry();
    SelectDataRecord(kDefaultDataRecord);
    sessionCounters->Clear();
}

int32_t GameSystem::GetSelectedRecordKind() const {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (selectedMission < 0 || database == nullptr) {
        return -1;
    }
    return database->GetMissionSeries(selectedMission);
}

void GameSystem::LoadLicenceValues() {
    // The values come from the licence record's avatar slot; the player data of this build keeps none.
    licenceValueA = 0;
    licenceValueB = 0;
}

bool GameSystem::CheckSelectedRecordUnits() const {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr || !battle || GetSelectedRecordKind() != kMarkedUnitsKind) {
        return false;
    }
    const BattleTeam* team = battle->manager ? battle->manager->GetTeam(0).get() : nullptr;
    if (team == nullptr) {
        return false;
    }
    for (const auto& unit : team->units) {
        const CardData::CardRecord* record = unit ? database->GetCardRecord(unit->cardIndex) : nullptr;
        if (record == nullptr) {
            continue;
        }
        int32_t mark = 0;
        std::memcpy(&mark, reinterpret_cast<const uint8_t*>(record) + kUnitMarkOffset, sizeof(mark));
        if (mark != 0) {
            return true;
        }
    }
    return false;
}

void GameSystem::FillTournamentEntry() {
    const PlayerSession* session = PlayerSession::GetInstance();
    if (!IsNormalPlay() || session == nullptr || !battle ||
        !battle->HasFlag(kBattleFlagOver)) {
        return;
    }
    Menu::Vexil::VexilEntryRecord& entry = tournament->entry;
    entry.filled = true;
    if (avatarStatus != nullptr) {
        entry.avatarRace = avatarStatus->race;
        entry.avatarKind = avatarStatus->kind;
        entry.avatarStatTotal = avatarStatus->statTotal;
    }
    if (itemBox) {
        entry.itemCount = static_cast<int32_t>(itemBox->items.size());
        entry.accessoryCount = static_cast<int32_t>(itemBox->accessories.size());
        entry.itemCounters = {itemBox->counterA, itemBox->counterB};
    }
}

void GameSystem::SeedRandom() {
    if (PlayerSession::GetInstance() == nullptr) {
        randomGame.SetSeed(randomClock.NextUInt());
        return;
    }
    // A player's sequence continues from the seed the last session left in the licence record.
    if (const uint8_t* license = PlayerRecord::GetLicenseRecord()) {
        randomGame.SetSeed(PlayerRecord::GetSeed(license));
    }
}

uint32_t GameSystem::Random() {
    if (PlayerSession::GetInstance() != nullptr) {
        if (uint8_t* license = PlayerRecord::GetLicenseRecord()) {
            PlayerRecord::WriteCommonField(license, randomClock.NextUInt(), 0);
        }
    }
    return randomGame.NextUInt();
}

void GameSystem::SetSessionFlag(bool on) {
    // In the level event (hardware event type 3) the flag raises the player's event level, and a
    // cleared flag resets the licence record's current level (field 46) with the raise mode (field 47).
    if (Hardware::GetEventType() == 3) {
        if (on) {
            levelUp->RaiseLevel();
        } else if (uint8_t* license = PlayerRecord::GetLicenseRecord()) {
            PlayerRecord::WriteCommonField8(license, 0, 46);
            PlayerRecord::WriteCommonField8(license, levelUp->mode, 47);
        }
    }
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
