#include "game/menu/title/TitleScenes.h"

#include "engine/core/Log.h"
#include "engine/graphics/TaskSystem.h"
#include "game/data/SaveDataManager.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/PlayerViewportHolder.h"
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
    if (GameSystem* system = GameSystem::GetInstance()) {
        system->goodbyeMark = 0;
    }
}

void MenuSceneBye::Update() {
    MenuScene::Update();
    if (!done && Frames() >= kGoodbyeFrames) {
        done = true;
        flags |= kFlagFinished;
    }
}

void MenuSceneByeAfterBonus::StartLoading() {
    for (Page& page : m_pages) {
        if (page.startLoading) {
            page.startLoading();
        }
    }
}

bool MenuSceneByeAfterBonus::ArePagesLoaded() {
    bool loaded = true;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Page& page = m_pages[i];
        if (!page.isLoaded || page.isLoaded()) {
            continue;
        }
        if (page.hasFailed && page.hasFailed()) {
            if (!page.failureLogged) {
                Vantor::LogPrint("Menu", "MenuSceneByeAfterBonus: page %zu failed to load, shown without it", i);
                page.failureLogged = true;
            }
            continue;
        }
        loaded = false;
    }
    return loaded;
}

void MenuSceneByeAfterBonus::Draw() {
    const PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, -1) || context == nullptr) {
        return;
    }
    const LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    if (layouts != nullptr && layouts->GetPool() != nullptr) {
        for (int32_t layer = 1; layer <= 8; ++layer) {
            layouts->GetPool()->Draw(*context, 0, layer, 0);
        }
    }
    viewport->End();
}

void MenuSceneByeAfterBonus::Start() {
    state = kStateRunning;
    Step();
}

void MenuSceneByeAfterBonus::Step() {
    if (state != kStateRunning) {
        return;
    }
    if (ArePagesLoaded()) {
        state = kStateFinished;
    }
}

} // namespace Vantor::Velk::Menu
