#include "game/menu/widgets/MenuScene.h"

#include "game/resource/NamedResourceRegistry.h"

namespace Vantor::Velk::Menu {

void MenuScene::Start(int32_t) {
    started = true;
}

void MenuScene::Update() {
    ++frames;
}

void MenuScene::Draw() {}

int32_t MenuScene::IsReady() {
    const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry != nullptr && registry->PendingCount() != 0) {
        return 0;
    }
    ready = true;
    return 1;
}

void MenuScene::Finish(int32_t value) {
    if (IsFinished()) {
        return;
    }
    result = value;
    flags |= kFlagFinished;
}

} // namespace Vantor::Velk::Menu
