#include "game/data/GameDataManager.h"

#include "game/data/AccessoryTables.h"
#include "game/data/CreationData.h"
#include "game/data/PartySlots.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SaveCommonData.h"
#include "game/menu/widgets/AccessIndicator.h"

namespace Vantor::Velk {

namespace {

GameDataManager* g_gameDataManager = nullptr;

constexpr int32_t kStoryReleaseSteps = 2;

} // namespace

GameDataManager::GameDataManager()
    : m_accessoryTables(std::make_unique<AccessoryTables>()), m_possessions(std::make_unique<PlayerPossessions>()),
      m_creation(std::make_unique<CreationData>()), m_partySlots(std::make_unique<PartySlots>()),
      m_accessIndicator(std::make_unique<Menu::AccessIndicator>()), m_playData(std::make_unique<PlayDataFront>()) {
    PlayerPossessions::SetInstance(m_possessions.get());
    g_gameDataManager = this;
}

GameDataManager::~GameDataManager() {
    while (!m_members.empty()) {
        m_members.pop_back();
    }
    m_playData.reset();
    m_accessIndicator.reset();
    m_partySlots.reset();
    m_creation.reset();
    if (PlayerPossessions::GetInstance() == m_possessions.get()) {
        PlayerPossessions::SetInstance(nullptr);
    }
    m_possessions.reset();
    m_accessoryTables.reset();
    if (g_gameDataManager == this) {
        g_gameDataManager = nullptr;
    }
}

GameDataManager* GameDataManager::GetInstance() {
    return g_gameDataManager;
}

void GameDataManager::ClearSubMode() {
    m_subMode = 0;
    m_subModeValue = 0;
}

bool GameDataManager::IsOnlineSubMode3() const {
    return m_playMode == static_cast<int32_t>(PlayMode::OnlineStadium) &&
           m_subMode == static_cast<int32_t>(OnlineSubMode::Team);
}

bool GameDataManager::IsReady() const {
    for (const std::unique_ptr<GameDataManagerMember>& member : m_members) {
        if (!member->IsReady()) {
            return false;
        }
    }
    return true;
}

int32_t GameDataManager::FinishStartupLoad() {
    if (const SaveCommonData* common = SaveCommonData::GetInstance()) {
        for (int32_t slot = 0; slot < PlayDataFront::kSlotCount; ++slot) {
            m_playData->SetPlayTime(slot, common->GetImage().heroTownWords[slot]);
        }
    }
    m_accessoryTables->Load();
    m_accessoryTables->BuildIndexRanges();
    for (const std::unique_ptr<GameDataManagerMember>& member : m_members) {
        member->FinishStartupLoad();
    }
    return 0;
}

void GameDataManager::Update() {
    m_playData->CountFrame();
    m_accessIndicator->Update();
    for (const std::unique_ptr<GameDataManagerMember>& member : m_members) {
        member->Update();
    }
}

void GameDataManager::ReleaseStoryTables() {
    for (int32_t step = 0; step < kStoryReleaseSteps; ++step) {
        for (const std::unique_ptr<GameDataManagerMember>& member : m_members) {
            member->ReleaseStoryTables(step);
        }
    }
}

void GameDataManager::RecreateAvatarData() {
    m_playData.reset();
    m_playData = std::make_unique<PlayDataFront>();
    for (const std::unique_ptr<GameDataManagerMember>& member : m_members) {
        member->RecreateAvatarData();
    }
}

void GameDataManager::AttachMember(std::unique_ptr<GameDataManagerMember> member) {
    if (member != nullptr) {
        m_members.push_back(std::move(member));
    }
}

} // namespace Vantor::Velk
