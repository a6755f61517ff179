#include "game/battle/BattleManager.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleInputServices.h"
#include "game/battle/BattlePauseMenu.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/PowerPlates.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencerHolder.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/data/StartupTables.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr int32_t kHeroLaboPlayMode = 5;
constexpr int32_t kPeerSyncConnectionValue = 2;
constexpr int32_t kPeerStateIdle = 0;
constexpr int32_t kPeerStateConnected = 3;

int32_t BattleManagerPlayMode() {
    const GameDataManager* gameData = GameDataManager::GetInstance();
    return gameData != nullptr ? gameData->GetPlayMode() : 0;
}

// Whether the running tutorial phase keeps battle input closed.
bool BattleManagerTutorialClosesInput() {
    const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
    return Menu::IsTutorialPhaseRunning() && phase != nullptr && phase->inputOpen == 0;
}

} // namespace

BattleManager::BattleManager() {
    FormDrawList::SetStageReset([this] {
        if (m_state.stage) {
            m_state.stage->ResetForms();
        }
    });
}

BattleManager::~BattleManager() {
    FormDrawList::SetStageReset(nullptr);
    if (m_relayMode != 1) {
        return;
    }
    if (Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance()) {
        if (online->references > 0 && --online->references == 0) {
            online->Finish();
        }
        if (online->spriteHandle >= 0) {
            ReleaseSpriteSheets(online->spriteHandle);
            if (!IsSpriteSheetReady(online->spriteHandle)) {
                online->spriteHandle = -1;
            }
        }
    }
}

void BattleManager::Begin() {
    m_state.ReleaseBattleObjects();
    m_state.CreateBattleObjects();
    m_state.ResetForBattle();
    BattleList::GetInstance().Clear();
    const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    const Network::CommunicationBase* connection = network != nullptr ? network->GetActiveConnection() : nullptr;
    if (connection != nullptr && network->GetConnectionKind() == kPeerSyncConnectionValue &&
        connection->GetPeerId() == 0) {
        m_state.peerSync.active = 1;
    }
    m_relayMode = BattleManagerPlayMode() == kRelayPlayMode ? 1 : 0;
    m_relayStarted = 0;
    if (m_relayMode == 1) {
        if (Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance()) {
            ++online->references;
            online->LoadSprites();
        }
    }
    m_begun = true;
    m_steps = 0;
}

bool BattleManager::IsHeld() const {
    const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
    if (phase != nullptr && phase->hold != 0) {
        return true;
    }
    const BattlePauseMenu* pause = BattlePauseMenu::GetInstance();
    if (pause != nullptr && pause->paused != 0) {
        return true;
    }
    if (m_relayMode != 0) {
        const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
        const int32_t peerState = network != nullptr ? network->GetSessionState() : kPeerStateIdle;
        if (peerState != kPeerStateIdle && peerState != kPeerStateConnected) {
            return true;
        }
    }
    const GameDataManager* gameData = GameDataManager::GetInstance();
    return gameData != nullptr && gameData->IsOnlineSubMode3() && TeamBattleSystem::GetInstance().HoldsBattle();
}

void BattleManager::Update() {
    ++m_steps;
    if (IsHeld()) {
        return;
    }
    m_state.Update(m_relayMode, &m_relayStarted);
    PostUpdate();
}

void BattleManager::PostUpdate() {
    // The card panel's physical-card tracking and the card-area refresh of summon-support units
    // belong to the card panel, which this build does not have.
}

void BattleManager::RequestScene(std::unique_ptr<BattleScene> scene) {
    if (!scene) {
        return;
    }
    std::unique_ptr<BattleScene>& slot = m_state.pendingScenes[static_cast<size_t>(m_state.pendingLevel)];
    slot = std::move(scene);
    slot->Prepare();
}

bool BattleManager::IsSceneChangeReady() const {
    const BattleScene* running = m_state.GetRunningScene();
    if (running != nullptr && !running->HasFlag(BattleScene::kChangeAllowed)) {
        return false;
    }
    BattleScene* pending = m_state.GetPendingScene();
    return pending == nullptr || pending->IsReady() != 0;
}

int32_t BattleManager::ApplySceneChange() {
    const size_t level = static_cast<size_t>(m_state.pendingLevel);
    if (m_state.top == m_state.pendingLevel && m_state.currentScenes[level]) {
        m_state.Retire(std::move(m_state.currentScenes[level]), m_state.pendingScenes[level].get());
    }
    if (m_state.pendingScenes[level]) {
        m_state.top = m_state.pendingLevel;
        m_state.currentScenes[level] = std::move(m_state.pendingScenes[level]);
    }
    return m_state.pendingLevel;
}

void BattleManager::ReplaceScene(std::unique_ptr<BattleScene> scene) {
    if (!scene) {
        return;
    }
    std::unique_ptr<BattleScene>& slot = m_state.currentScenes[static_cast<size_t>(m_state.top)];
    if (!slot) {
        m_state.LogMissingScene("replace");
    }
    m_state.Retire(std::move(slot), scene.get());
    slot = std::move(scene);
}

void BattleManager::PushScene(std::unique_ptr<BattleScene> scene) {
    if (!scene) {
        return;
    }
    if (m_state.top + 1 >= BattleState::kSceneLevels) {
        LogPrint("Battle", "scene %s refused: the scene stack is full", scene->GetName().c_str());
        return;
    }
    ++m_state.top;
    m_state.pendingLevel = m_state.top;
    m_state.currentScenes[static_cast<size_t>(m_state.top)] = std::move(scene);
}

void BattleManager::PopScene() {
    if (m_state.top <= 0) {
        return;
    }
    m_state.Retire(std::move(m_state.currentScenes[static_cast<size_t>(m_state.top)]), nullptr);
    // A pending successor of the popped level would otherwise run later as a terminated scene.
    if (std::unique_ptr<BattleScene> pending = std::move(m_state.pendingScenes[static_cast<size_t>(m_state.pendingLevel)])) {
        pending->Terminate(nullptr);
    }
    --m_state.top;
    m_state.pendingLevel = m_state.top;
    if (BattleScene* resumed = m_state.GetRunningScene()) {
        resumed->Resume(0);
    } else {
        m_state.LogMissingScene("pop");
    }
}

void BattleManager::UpdateTopScene() {
    if (BattleScene* running = m_state.GetRunningScene()) {
        running->LateUpdate();
    }
}

size_t BattleManager::GetSceneCount() const {
    return static_cast<size_t>(std::count_if(m_state.currentScenes.begin(), m_state.currentScenes.end(),
                                             [](const std::unique_ptr<BattleScene>& scene) { return scene != nullptr; }));
}

void BattleManager::LogBadIndex(const char* what, int32_t index) {
    LogPrint("Battle", "invalid vector<T> subscript: %s %d", what, index);
}

const std::shared_ptr<BattleTeam>& BattleManager::GetTeam(int32_t side) {
    static const std::shared_ptr<BattleTeam> kNoTeam;
    if (side < 0 || side > 1) {
        LogBadIndex("team", side);
        return kNoTeam;
    }
    return m_state.field ? m_state.field->GetTeam(side) : kNoTeam;
}

void BattleManager::CreateField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1) {
    if (!m_state.field) {
        m_state.field = std::make_unique<BattleField>(std::move(team0), std::move(team1));
    }
}

BattleCamera* BattleManager::GetTeamView(int32_t side) {
    if (side < 0 || side > 1) {
        LogBadIndex("team view", side);
        return nullptr;
    }
    return m_state.directors[static_cast<size_t>(side)].get();
}

CommonButtonPrompt* BattleManager::GetPrompt(int32_t index) {
    if (index < 0 || index >= BattleState::kPromptCount) {
        LogBadIndex("prompt", index);
        return nullptr;
    }
    return m_state.prompts[static_cast<size_t>(index)].get();
}

bool BattleManager::IsPastLastRound() {
    const int32_t lastRound = GetCreationRoundCount();
    if (BattleManagerPlayMode() == kHeroLaboPlayMode) {
        HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
        if (heroLabo != nullptr && heroLabo->running && heroLabo->roundLatch == 0 && heroLabo->mission) {
            if (heroLabo->mission->CheckRound(m_state.round, &heroLabo->roundLatch)) {
                heroLabo->roundConditionMet = 1;
            }
        }
    }
    return lastRound < m_state.round;
}

void BattleManager::AddUniqueUnit(std::vector<BattleUnit*>* list, BattleUnit* unit) {
    if (list != nullptr && std::find(list->begin(), list->end(), unit) == list->end()) {
        list->push_back(unit);
    }
}

void BattleManager::AddBonusObject(std::unique_ptr<CardAbility> object) {
    if (object) {
        m_state.bonusObjects.push_back(std::move(object));
    }
}

void BattleManager::AddRowObject(int32_t row, std::unique_ptr<CardAbility> object) {
    if (row < 0) {
        LogBadIndex("row", row);
        return;
    }
    if (object && row <= 1) {
        m_state.rowObjects[static_cast<size_t>(row)].push_back(std::move(object));
    }
}

bool BattleManager::ReachedSpecialOrbBurst() const {
    const std::string& burst = AbilityNameTables::Get().specialOrbBurstName;
    if (burst.empty()) {
        return false;
    }
    for (const std::unique_ptr<CardAbility>& ability : m_state.rowObjects[0]) {
        if (ability && ability->GetName() == burst && ability->usesLeft < 1) {
            return true;
        }
    }
    return false;
}

void BattleManager::SetAbilityCinematicMode(int32_t on) {
    if (on == 0) {
        m_state.flags &= ~BattleState::kCutScene;
        return;
    }
    m_state.flags |= BattleState::kCutScene;
    m_state.flags &= ~(BattleState::kInsertDemo | BattleState::kDemoRunning);
    const BattleScene* running = m_state.GetRunningScene();
    if (running != nullptr && running->HasFlag(BattleScene::kAbilityCinematic) && m_state.stage) {
        m_state.stage->HideStageCharacter(running->GetName());
    }
    if (DemoPlayer* demo = DemoPlayer::GetInstance()) {
        demo->ClearDemoFlag();
        demo->Reset(1);
        demo->ClearActors();
    }
}

void BattleManager::SetDemoPlayerMode(int32_t on) {
    if (on == 0) {
        m_state.flags &= ~BattleState::kDemoRunning;
        return;
    }
    m_state.flags |= BattleState::kDemoRunning;
    m_state.flags &= ~BattleState::kInsertDemo;
    if ((m_state.flags & BattleState::kCutScene) != 0) {
        m_state.flags &= ~BattleState::kCutScene;
        if (FormDrawList* drawList = FormDrawList::GetInstance()) {
            drawList->Clear();
        }
    }
    const BattleScene* running = m_state.GetRunningScene();
    if (running != nullptr && running->HasFlag(BattleScene::kAbilityCinematic) && m_state.stage &&
        m_state.stage->GetForm(BattleStage::kStageCharacter) != nullptr) {
        m_state.stage->HideStageCharacter(running->GetName());
    }
}

void BattleManager::SetSequencerMode() {
    m_state.flags |= BattleState::kInsertDemo;
    m_state.flags &= ~(BattleState::kCutScene | BattleState::kDemoRunning);
}

void BattleManager::ClearPresentationModes() {
    m_state.flags &= ~(BattleState::kInsertDemo | BattleState::kCutScene | BattleState::kDemoRunning);
}

void BattleManager::SetStateFlag80(int32_t on) {
    if (on != 0) {
        m_state.flags |= BattleState::kStateFlag80;
    } else {
        m_state.flags &= ~BattleState::kStateFlag80;
    }
}

void BattleManager::SetDemoView(int32_t on) {
    if (m_state.demoView == on) {
        return;
    }
    m_state.demoView = on;
    if (BattleContext* context = GetBattleContext(); context != nullptr && context->powerPlates) {
        context->powerPlates->visible = on != 0 ? 0 : 1;
    }
    constexpr std::array<float, 4> kNoFade = {0.0f, 0.0f, 0.0f, 0.0f};
    constexpr std::array<float, 4> kDimmed = {0.0f, 0.0f, 0.0f, 0.5f};
    BattleStage* stage = m_state.stage.get();
    if (on != 0) {
        m_state.savedStageColour = stage != nullptr ? stage->GetFadeColour() : kNoFade;
        if (m_state.savedStageColour == kNoFade && stage != nullptr) {
            stage->StartFade(kDimmed);
        }
    } else if (stage != nullptr) {
        if (m_state.savedStageColour == kNoFade) {
            stage->ResetFade();
        } else {
            stage->StartFade(m_state.savedStageColour);
            m_state.savedStageColour = kNoFade;
        }
    }
    m_state.demoViewApplied = on;
}

bool BattleManager::IsDecidePressed(int32_t usePointer, int32_t /*unused*/, int32_t pointerAnywhere, int32_t wideMask) {
    if (BattleManagerTutorialClosesInput()) {
        return false;
    }
    BattleInputServices& input = GetBattleInputServices();
    const Input::PointerState pointer = input.GetPointer();
    if (pointer.triggered != 0) {
        if (usePointer == 0 || pointerAnywhere != 0) {
            return true;
        }
        const CommonButtonPrompt* prompt = m_state.prompts[0].get();
        return prompt != nullptr &&
               input.HitTest(prompt->buttonAnims[0], static_cast<float>(pointer.x), static_cast<float>(pointer.y));
    }
    if (GameInputLock != 0) {
        return false;
    }
    return GameInput::IsButtonTriggered(wideMask != 0 ? kWideDecideMask : kDecideMask);
}

bool BattleManager::IsCancelPressed(int32_t which) {
    BattleInputServices& input = GetBattleInputServices();
    const Input::PointerState pointer = input.GetPointer();
    if (pointer.triggered != 0) {
        const CommonButtonPrompt* prompt = m_state.prompts[which == 0 ? 0 : 1].get();
        return prompt != nullptr &&
               input.HitTest(prompt->buttonAnims[0], static_cast<float>(pointer.x), static_cast<float>(pointer.y));
    }
    if (GameInputLock != 0) {
        return false;
    }
    return GameInput::IsButtonTriggered(kCancelMask);
}

DemoSequencer* BattleManager::GetDemoSequencer() {
    return m_state.demoSequencer ? m_state.demoSequencer->Get() : nullptr;
}

} // namespace Vantor::Velk
