#include "game/battle/BattleLoadTask.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleResourceTable.h"
#include "game/battle/BattleSession.h"

#include <memory>
#include <new>

namespace Vantor::Velk {

namespace {
int64_t g_presentationFrames = 0;
}

BattleLoadTask* BattleLoadTask::Create() {
    return new (std::nothrow) BattleLoadTask();
}

BattleLoadTask::~BattleLoadTask() {
    if (!m_begun) {
        return;
    }
    if (BattleSession* session = BattleSession::GetInstance()) {
        session->EndBattle();
        session->SetClockEnabled(true);
    }
}

int32_t BattleLoadTask::StepLoading() {
    BattleSession* session = BattleSession::GetInstance();
    switch (m_stage) {
    case BattleLoadStage::Setup:
        if (session == nullptr) {
            return 0;
        }
        // The root clock stays off while the battle loads, so the first battle frame is one step.
        session->SetClockEnabled(false);
        session->BeginBattle();
        m_begun = true;
        m_stage = BattleLoadStage::WaitResources;
        return 0;
    case BattleLoadStage::WaitResources: {
        BattleResourceTable* table = BattleResourceTable::GetInstance();
        if (table != nullptr && !table->AreAllSlotsLoaded()) {
            if (!table->HasFailedSlot()) {
                return 0;
            }
            // A file that failed never arrives: the battle goes on without it.
            if (!m_failureLogged) {
                LogPrint("Battle", "a battle resource file failed to load; the battle starts without it");
                m_failureLogged = true;
            }
        }
        BattleContext* battle = session != nullptr ? session->GetBattle() : nullptr;
        if (battle == nullptr) {
            return 0;
        }
        battle->manager->PushScene(std::make_unique<BattleSceneStart>());
        session->SetClockEnabled(true);
        m_stage = BattleLoadStage::Running;
        return 1;
    }
    case BattleLoadStage::Running:
        return 1;
    }
    return 0;
}

void BattleLoadTask::StepBattle() {
    if (m_stage != BattleLoadStage::Running) {
        return;
    }
    BattleSession* session = BattleSession::GetInstance();
    BattleContext* battle = session != nullptr ? session->GetBattle() : nullptr;
    if (battle != nullptr) {
        battle->manager->Step();
    }
}

void BattlePresentationStep() {
    ++g_presentationFrames;
}

int64_t GetBattlePresentationFrames() {
    return g_presentationFrames;
}

} // namespace Vantor::Velk
