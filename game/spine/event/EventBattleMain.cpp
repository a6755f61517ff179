#include "game/spine/event/EventBattleMain.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleSession.h"
#include "game/data/GameDataManager.h"
#include "game/resource/ControllerVibration.h"
#include "game/resource/UiButtonLatch.h"
#include "game/spine/event/BattleScreen.h"

#include <vector>

namespace Vantor::System::Event {

namespace {

using Vantor::Velk::BattleContext;
using Vantor::Velk::BattleLoadTask;
using Vantor::Velk::BattleSession;

BattleNetworkLink* g_networkLink = nullptr;

// The online team battle (battle mode 4 with sub-mode 3) reports its end through the team battle system.
bool IsOnlineTeamBattle() {
    const Vantor::Velk::GameDataManager* gameData = Vantor::Velk::GameDataManager::GetInstance();
    return gameData != nullptr && gameData->IsOnlineSubMode3();
}

BattleContext* CurrentBattle() {
    BattleSession* session = BattleSession::GetInstance();
    return session != nullptr ? session->GetBattle() : nullptr;
}

void UpdateTopScene(bool paused) {
    if (paused) {
        return;
    }
    if (BattleContext* battle = CurrentBattle(); battle != nullptr && battle->manager) {
        battle->manager->UpdateTopScene();
    }
}

} // namespace

BattleNetworkLink* BattleNetworkLink::GetInstance() {
    return g_networkLink;
}

void BattleNetworkLink::SetInstance(BattleNetworkLink* link) {
    g_networkLink = link;
}

EventBattleMain::EventBattleMain(BattleMainLinks links)
    : LeafEvent("EventBattleMain"), m_body(std::make_unique<BattleMainBody>()), m_links(std::move(links)) {}

EventBattleMain::~EventBattleMain() {
    ClearEndCallbacks();
    // A task that Enter created and Terminate never deleted ends its battle here.
    delete m_body->battleTask;
    m_body->battleTask = nullptr;
}

void EventBattleMain::Enter() {
    delete m_body->battleTask;
    m_body->battleTask = BattleLoadTask::Create();
    // A count or a result left from an earlier battle never carries into this one.
    m_body->leaveCountdown = 0.0f;
    m_body->resultReported = false;
    m_body->networkEnded = 0;
    SetEndCallback([this](uint64_t value) { OnNetworkEnd(value); });
}

void EventBattleMain::Activate() {}

void EventBattleMain::RequestLeave() {}

void EventBattleMain::Terminate() {
    ClearEndCallbacks();
    delete m_body->battleTask;
    m_body->battleTask = nullptr;
}

void EventBattleMain::ClearEndCallbacks() {
    if (BattleNetworkLink* link = BattleNetworkLink::GetInstance()) {
        link->SetConnectionEndCallback(nullptr);
    }
    // The team battle system would otherwise keep a callback bound to this event.
    Vantor::Velk::TeamBattleSystem::GetInstance().SetEndCallback(nullptr);
}

void EventBattleMain::Update() {
    BattleMainBody& body = *m_body;
    if (BattleLoadTask* task = body.battleTask) {
        BattleSession* session = BattleSession::GetInstance();
        const int32_t steps = session != nullptr ? session->GetStepCount() : 1;
        const bool paused = IsPaused();
        for (int32_t extra = 1; extra < steps; ++extra) {
            SetInputLock(true);
            task->StepBattle();
            UpdateTopScene(paused);
            SetInputLock(false);
        }
        task->StepBattle();
        Vantor::Velk::BattlePresentationStep();
        UpdateTopScene(paused);

        const BattleContext* battle = CurrentBattle();
        if (battle != nullptr && !body.resultReported && body.leaveCountdown == 0.0f &&
            (battle->HasFlag(Vantor::Velk::kBattleFlagOver) || battle->HasFlag(Vantor::Velk::kBattleFlagRetired))) {
            body.leaveCountdown = kLeaveFrames;
            body.resultReported = true;
            Broadcast(static_cast<int32_t>(battle->HasFlag(Vantor::Velk::kBattleFlagRetired) ? BattleCode::NewPlay
                                                                                      : BattleCode::AfterBattle));
        }
    }
    if (body.leaveCountdown > 0.0f) {
        body.leaveCountdown -= 1.0f;
        if (body.leaveCountdown <= 0.0f) {
            Broadcast(static_cast<int32_t>(BattleCode::LeaveDone));
        }
    }
    if (body.networkEnded == 1) {
        HandleNetworkEnd();
        body.networkEnded = 0;
    }
}

int32_t EventBattleMain::IsReady() {
    return m_body->battleTask != nullptr ? m_body->battleTask->StepLoading() : 0;
}

void EventBattleMain::OnNetworkEnd(uint64_t) {
    if (Vantor::Velk::VibrationManager* vibration = Vantor::Velk::VibrationManager::GetInstance()) {
        vibration->DropAll();
    }
    m_body->networkEnded = 1;
}

void EventBattleMain::HandleNetworkEnd() {
    if (m_body->resultReported) {
        // The battle's own result already sent the game on; a second request would restart the switch.
        LogPrint("Event", "network end after the battle result: ignored");
        SetEndCallback(nullptr);
        return;
    }
    int32_t result = 1;
    BattleNetworkLink* link = BattleNetworkLink::GetInstance();
    if (link != nullptr && link->HasConnection() && link->IsConnectionOffline()) {
        result = 2;
    } else if (link != nullptr) {
        if (link->HasConnection()) {
            link->StickyFailure() = link->StickyFailure() || link->HasConnectionFailed();
        }
        result = link->StickyFailure() ? 2 : 1;
    }
    m_body->resultReported = true;
    Broadcast(result == 2 ? static_cast<int32_t>(BattleCode::Stadium) : static_cast<int32_t>(BattleCode::AfterBattle));
    SetEndCallback(nullptr);
    Broadcast(static_cast<int32_t>(BattleCode::LeaveDone));
}

void EventBattleMain::SetEndCallback(std::function<void(uint64_t)> callback) {
    if (IsOnlineTeamBattle()) {
        Vantor::Velk::TeamBattleSystem::GetInstance().SetEndCallback(std::move(callback));
    } else if (BattleNetworkLink* link = BattleNetworkLink::GetInstance()) {
        link->SetConnectionEndCallback(std::move(callback));
    }
}

bool EventBattleMain::IsPaused() const {
    if (m_links.isPaused) {
        return m_links.isPaused();
    }
    const Vantor::Application* application = Vantor::Application::GetInstance();
    return application != nullptr && application->IsPaused() != 0;
}

void EventBattleMain::SetInputLock(bool on) const {
    if (m_links.setInputLock) {
        m_links.setInputLock(on);
        return;
    }
    Vantor::Velk::GameInputLock = on ? 1 : 0;
}

} // namespace Vantor::System::Event
