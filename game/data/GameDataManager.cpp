#include "game/data/GameDataManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/battle/load/BattleSideTables.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/CreationData.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/EditMissionTables.h"
#include "game/data/EditSealTables.h"
#include "game/data/HeroTownViewMemory.h"
#include "game/data/ItemShopTables.h"
#include "game/data/KeyBindings.h"
#include "game/data/LoadingTips.h"
#include "game/data/OnlineTables.h"
#include "game/data/PartySlots.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/RewardTables.h"
#include "game/data/SaveCommonData.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/TitleManager.h"
#include "game/menu/character/CharaSelectListState.h"
#include "game/menu/missionedit/CreationMissionStore.h"
#include "game/menu/storymap/SceneModelCache.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/menu/widgets/ButtonGuideBar.h"
#include "game/menu/widgets/InputIconBinder.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/menu/widgets/MenuOperationGuide.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/network/api/OnlineBattleFlow.h"
#include "game/network/api/OnlineRewardTable.h"
#include "game/resource/GamepadTextInput.h"
#include "game/resource/MessageWindow.h"
#include "game/resource/model/CharacterModelResources.h"

#include <new>
#include <stdexcept>
#include <string>

namespace Vantor::Velk {

namespace {

const GameDataManagerTestHooks* g_gameDataManagerHooks = nullptr;
std::function<int32_t()> g_editCardPartsCheck;

// The online modes that leave a mark in the online save block's flag word, by sub-mode.
uint32_t OnlineModeFlagBit(int32_t subMode) {
    switch (subMode) {
    case 1:
        return 0x2;
    case 2:
        return 0x4;
    case 3:
        return 0x8;
    case 4:
        return 0x10;
    case 6:
        return 0x20;
    default:
        return 0;
    }
}

} // namespace

template <class Member> void GameDataManager::MakeMember(std::unique_ptr<Member>& slot, int32_t number) {
    const GameDataManagerTestHooks* hooks = g_gameDataManagerHooks;
    if (hooks != nullptr && hooks->throwMember == number) {
        throw std::runtime_error("member " + std::to_string(number) + " failed to construct");
    }
    if (hooks != nullptr && hooks->failMember == number) {
        slot.reset();
    } else {
        slot.reset(new (std::nothrow) Member());
    }
    if (slot == nullptr) {
        LogPrint("GameData", "game data member %d could not be allocated; it stays absent", number);
        return;
    }
    if (hooks != nullptr && hooks->journal) {
        hooks->journal(number, true);
    }
}

template <class Member> void GameDataManager::DropMember(std::unique_ptr<Member>& slot, int32_t number) {
    if (slot == nullptr) {
        return;
    }
    slot.reset();
    const GameDataManagerTestHooks* hooks = g_gameDataManagerHooks;
    if (hooks != nullptr && hooks->journal) {
        hooks->journal(number, false);
    }
}

GameDataManager::GameDataManager() {
    InstanceSlot<GameDataManager>::SetInstance(this);
    try {
        m_possessions = std::make_unique<PlayerPossessions>();
        PlayerPossessions::SetInstance(m_possessions.get());
        m_creation = std::make_unique<CreationData>();
        m_battleSides = std::make_unique<BattleSideTables>();
        MakeMembers();
    } catch (...) {
        DropMembers();
        InstanceSlot<GameDataManager>::ClearInstance(this);
        throw;
    }
    if (m_commonWindow != nullptr) {
        m_commonWindow->RequestFrameFiles();
    }
    if (m_noticeWindow != nullptr) {
        m_noticeWindow->RequestFrameFiles();
    }
    MessageWindow::SetShared(m_commonWindow.get(), m_noticeWindow.get());
    if (m_buttonGuide != nullptr) {
        m_buttonGuide->IconSprites().Load();
    }
}

GameDataManager::~GameDataManager() {
    DropMembers();
    InstanceSlot<GameDataManager>::ClearInstance(this);
}

void GameDataManager::MakeMembers() {
    MakeMember(m_partySlots, 1);
    MakeMember(m_missionWorkspace, 2);
    MakeMember(m_heroLaboMissions, 3);
    MakeMember(m_heroTownViewMemory, 4);
    MakeMember(m_storyManager, 5);
    MakeMember(m_storyTables, 6);
    MakeMember(m_playData, 7);
    MakeMember(m_accessoryTables, 9);
    MakeMember(m_editMissionTables, 10);
    MakeMember(m_rewardTables, 11);
    MakeMember(m_editSealTables, 12);
    MakeMember(m_blankCardTables, 13);
    MakeMember(m_onlineTables, 14);
    MakeMember(m_itemShopTables, 15);
    MakeMember(m_operationGuide, 16);
    MakeMember(m_accessIndicator, 17);
    MakeMember(m_commonWindow, 18);
    MakeMember(m_noticeWindow, 19);
    MakeMember(m_textInput, 20);
    MakeMember(m_charaSelectList, 21);
    MakeMember(m_characterModels, 22);
    MakeMember(m_onlineBattleFlow, 23);
    MakeMember(m_onlineRewards, 24);
    MakeMember(m_onlineMenuCommon, 25);
    MakeMember(m_loadingTips, 26);
    MakeMember(m_missionStore, 27);
    MakeMember(m_titleManager, 28);
    MakeMember(m_sceneModels, 29);
    MakeMember(m_inputIconBinder, 30);
    MakeMember(m_buttonGuide, 31);
}

void GameDataManager::DropMembers() {
    DropMember(m_buttonGuide, 31);
    DropMember(m_inputIconBinder, 30);
    DropMember(m_sceneModels, 29);
    DropMember(m_titleManager, 28);
    DropMember(m_missionStore, 27);
    DropMember(m_loadingTips, 26);
    DropMember(m_onlineMenuCommon, 25);
    DropMember(m_onlineRewards, 24);
    DropMember(m_onlineBattleFlow, 23);
    DropMember(m_characterModels, 22);
    DropMember(m_charaSelectList, 21);
    if (MessageWindow::GetCommon() == m_commonWindow.get() && MessageWindow::GetNotice() == m_noticeWindow.get()) {
        MessageWindow::SetShared(nullptr, nullptr);
    }
    DropMember(m_textInput, 20);
    DropMember(m_noticeWindow, 19);
    DropMember(m_commonWindow, 18);
    DropMember(m_accessIndicator, 17);
    DropMember(m_operationGuide, 16);
    DropMember(m_itemShopTables, 15);
    DropMember(m_onlineTables, 14);
    DropMember(m_blankCardTables, 13);
    DropMember(m_editSealTables, 12);
    DropMember(m_rewardTables, 11);
    DropMember(m_editMissionTables, 10);
    DropMember(m_accessoryTables, 9);
    DropMember(m_playData, 7);
    DropMember(m_storyTables, 6);
    DropMember(m_storyManager, 5);
    DropMember(m_heroTownViewMemory, 4);
    DropMember(m_heroLaboMissions, 3);
    DropMember(m_missionWorkspace, 2);
    DropMember(m_partySlots, 1);
    m_battleSides.reset();
    m_creation.reset();
    if (m_possessions != nullptr && PlayerPossessions::GetInstance() == m_possessions.get()) {
        PlayerPossessions::SetInstance(nullptr);
    }
    m_possessions.reset();
}

GameDataManager* GameDataManager::GetInstance() {
    return InstanceSlot<GameDataManager>::GetInstance();
}

void GameDataManager::SetTestHooks(const GameDataManagerTestHooks* hooks) {
    g_gameDataManagerHooks = hooks;
}

void GameDataManager::SetEditCardPartsCheck(std::function<int32_t()> check) {
    g_editCardPartsCheck = std::move(check);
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
    for (const MessageWindow* window : {m_commonWindow.get(), m_noticeWindow.get()}) {
        if (window != nullptr && !window->AreFrameFilesLoaded()) {
            return false;
        }
    }
    return m_buttonGuide == nullptr || m_buttonGuide->IconSprites().IsFinished();
}

int32_t GameDataManager::FinishStartupLoad() {
    if (m_battleSides != nullptr) {
        m_battleSides->ClearSlotMaps();
    }
    const SaveCommonData* common = SaveCommonData::GetInstance();
    if (common != nullptr && m_playData != nullptr) {
        for (int32_t slot = 0; slot < PlayDataFront::kSlotCount; ++slot) {
            m_playData->SetPlayTime(slot, common->GetImage().heroTownWords[slot]);
        }
    }
    if (m_accessoryTables != nullptr) {
        m_accessoryTables->Load();
        m_accessoryTables->BuildIndexRanges();
    }
    if (m_itemShopTables != nullptr) {
        m_itemShopTables->Load();
    }
    for (MessageWindow* window : {m_commonWindow.get(), m_noticeWindow.get()}) {
        if (window != nullptr) {
            window->BuildFrames();
        }
    }
    if (m_commonWindow != nullptr) {
        LogPrint("MessageWindow", "message window frames: normal %s, error %s",
                 m_commonWindow->HasFrame(0) ? "built" : "absent", m_commonWindow->HasFrame(1) ? "built" : "absent");
    }
    if (m_editSealTables != nullptr) {
        m_editSealTables->AcquireCharacter();
        m_editSealTables->AcquireBackground();
        m_editSealTables->AcquireFrame();
        m_editSealTables->AcquireEffect();
        m_editSealTables->AcquireFilter();
    }
    if (m_blankCardTables != nullptr) {
        m_blankCardTables->Load();
    }
    if (m_loadingTips != nullptr) {
        m_loadingTips->Load();
    }
    if (m_buttonGuide != nullptr && m_buttonGuide->IconSprites().GetTextureSet() == nullptr) {
        m_buttonGuide->IconSprites().AcquireTextureSet();
    }
    return g_editCardPartsCheck ? g_editCardPartsCheck() : 0;
}

void GameDataManager::Update() {
    for (MessageWindow* window : {m_commonWindow.get(), m_noticeWindow.get()}) {
        if (window != nullptr) {
            window->Update();
        }
    }
    if (m_textInput != nullptr) {
        m_textInput->Update();
    }
    if (m_playData != nullptr) {
        m_playData->CountFrame();
    }
    if (m_accessIndicator != nullptr) {
        m_accessIndicator->Update();
    }
    if (m_titleManager != nullptr) {
        m_titleManager->Update();
    }
    KeyBindings* bindings = KeyBindings::GetInstance();
    if (m_inputIconBinder != nullptr && bindings != nullptr) {
        m_inputIconBinder->SetControllerGlyphs(bindings->DetectLastDevice() == 0);
    }
}

void GameDataManager::ReleaseStoryTables() {
    if (m_storyTables != nullptr) {
        m_storyTables->Release();
        m_storyTables->Unload();
    }
}

void GameDataManager::RecreateAvatarData() {
    DropMember(m_missionWorkspace, 2);
    MakeMember(m_missionWorkspace, 2);
    DropMember(m_heroLaboMissions, 3);
    MakeMember(m_heroLaboMissions, 3);
    DropMember(m_heroTownViewMemory, 4);
    MakeMember(m_heroTownViewMemory, 4);
    DropMember(m_storyManager, 5);
    MakeMember(m_storyManager, 5);
    DropMember(m_playData, 7);
    MakeMember(m_playData, 7);
    DropMember(m_characterModels, 22);
    MakeMember(m_characterModels, 22);
    DropMember(m_onlineBattleFlow, 23);
    MakeMember(m_onlineBattleFlow, 23);
    DropMember(m_onlineRewards, 24);
    MakeMember(m_onlineRewards, 24);
    DropMember(m_onlineMenuCommon, 25);
    MakeMember(m_onlineMenuCommon, 25);
}

void GameDataManager::SetOnlineModeFlag(bool on) {
    if (m_subMode == static_cast<int32_t>(OnlineSubMode::Friend) ||
        m_subMode == static_cast<int32_t>(OnlineSubMode::Local)) {
        return;
    }
    SaveOnlineData* online = SaveOnlineData::GetInstance();
    if (online == nullptr) {
        return;
    }
    const uint32_t bit = OnlineModeFlagBit(m_subMode);
    const uint32_t flags = online->GetFlagWord();
    online->SetFlagWord(on ? flags | bit : flags & ~bit);
    if (on) {
        const OnlineBattleFlow* flow = m_onlineBattleFlow.get();
        const int32_t value =
            flow == nullptr ? 0
                            : (m_subMode == static_cast<int32_t>(OnlineSubMode::Team) ? flow->teamRequestResult
                                                                                       : flow->requestResult);
        online->SetStoredValue(value);
    }
}

} // namespace Vantor::Velk
