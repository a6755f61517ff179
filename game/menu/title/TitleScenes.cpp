#include "game/menu/title/TitleScenes.h"

#include "game/data/SaveDataManager.h"

namespace Vantor::Velk::Menu {

MenuSceneSave::MenuSceneSave(int32_t first, int32_t second) : m_first(first), m_second(second) {}

void MenuSceneSave::Update() {
    MenuScene::Update();
    if (IsFinished() || (flags & kFlagStart) == 0) {
        return;
    }
    SaveDataManager* saves = SaveDataManager::GetInstance();
    if (saves == nullptr) {
        Finish(0);
        return;
    }
    if (!m_requested) {
        saves->RequestSave(SaveDataManager::kAllBlocks);
        m_requested = true;
        return;
    }
    if (!saves->IsBusy()) {
        Finish(saves->GetLastError() == SaveDataManager::kNoError ? 1 : 0);
    }
}

void MenuSceneSingleSelect::Choose(int32_t subMode, uint8_t netDone) {
    playSubMode = subMode;
    modeSelectNetDone = netDone;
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
