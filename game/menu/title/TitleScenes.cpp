#include "game/menu/title/TitleScenes.h"

#include "engine/core/Log.h"
#include "engine/graphics/TaskSystem.h"
#include "game/data/SaveDataManager.h"
#include "game/spine/GameSystem.h"

namespace Vantor::Velk::Menu {

MenuSceneSave::MenuSceneSave(int32_t first, int32_t second) : m_first(first), m_second(second) {
    const GameSystem* system = GameSystem::GetInstance();
    m_taskSystem = system != nullptr ? system->gameTaskSystem : nullptr;
    if (m_taskSystem == nullptr) {
        Vantor::LogPrint("Menu", "MenuSceneSave: no game task system, the save does not run");
        return;
    }
    if (m_taskSystem->AddTask(&m_task, 0, kTaskMask1, kTaskMask2) == nullptr) {
        Vantor::LogPrint("Menu", "MenuSceneSave: task \"%s\" not added", kTaskName);
        return;
    }
    m_taskSystem->SetTaskName(&m_task, kTaskName);
    m_taskSystem->SetTaskCallback(&m_task, Vantor::MakeTaskCallback(this, &MenuSceneSave::RunTask));
}

MenuSceneSave::~MenuSceneSave() {
    if (m_taskSystem != nullptr && m_task != nullptr) {
        m_taskSystem->RemoveTask(&m_task);
    }
}

void MenuSceneSave::RunTask(void* context, Vantor::TaskHolder* task) {
    static_cast<MenuSceneSave*>(context)->Update();
}

void MenuSceneSave::Update() {
    MenuScene::Update();
    if (IsFinished() || (flags & kFlagStart) == 0) {
        return;
    }
    SaveDataManager* saves = SaveDataManager::GetInstance();
    if (saves == nullptr) {
        Vantor::LogPrint("Menu", "MenuSceneSave: no save manager, nothing saved");
        Finish(0);
        return;
    }
    if (!m_requested) {
        saves->RequestSave(SaveDataManager::kAllBlocks);
        m_requested = true;
        return;
    }
    if (!saves->IsBusy()) {
        const int32_t error = saves->GetLastError();
        if (error != SaveDataManager::kNoError) {
            Vantor::LogPrint("Menu", "MenuSceneSave: the save failed (error %d)", error);
        }
        Finish(error == SaveDataManager::kNoError ? 1 : 0);
    }
}

void MenuSceneSingleSelect::Choose(int32_t subMode, uint8_t netDone) {
    playSubMode = subMode;
    modeSelectNetDone = netDone;
    if (GameSystem* system = GameSystem::GetInstance()) {
        system->playSubMode = subMode;
        system->modeSelectNetDone = netDone;
    }
    Finish(subMode);
}

MenuSceneBye::MenuSceneBye() {
    result = 1;
}

void MenuSceneBye::Update() {
    MenuScene::Update();
    if (!done && Frames() >= kGoodbyeFrames) {
        done = true;
        flags |= kFlagFinished;
    }
}

void MenuSceneByeAfterBonus::Start() {
    for (Page& page : m_pages) {
        if (page.startLoading) {
            page.startLoading();
        }
    }
    state = kStateRunning;
    Step();
}

void MenuSceneByeAfterBonus::Step() {
    if (state != kStateRunning) {
        return;
    }
    for (const Page& page : m_pages) {
        if (page.isLoaded && !page.isLoaded()) {
            return;
        }
    }
    state = kStateFinished;
}

} // namespace Vantor::Velk::Menu
