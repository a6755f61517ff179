#include "game/menu/tutorial/TutorialManager.h"

#include "game/resource/NamedResourceRegistry.h"

namespace Vantor::Velk::Menu {

namespace {
TutorialManager* g_tutorialManager = nullptr;
OnlineTutorialOverlay* g_overlay = nullptr;
} // namespace

TutorialManager::TutorialManager() {
    if (g_tutorialManager == nullptr) {
        g_tutorialManager = this;
    }
}

TutorialManager::~TutorialManager() {
    if (g_tutorialManager == this) {
        g_tutorialManager = nullptr;
    }
}

TutorialManager* TutorialManager::GetInstance() {
    return g_tutorialManager;
}

OnlineTutorialOverlay::OnlineTutorialOverlay() {
    if (g_overlay == nullptr) {
        g_overlay = this;
    }
}

OnlineTutorialOverlay::~OnlineTutorialOverlay() {
    if (g_overlay == this) {
        g_overlay = nullptr;
    }
}

OnlineTutorialOverlay* OnlineTutorialOverlay::GetInstance() {
    return g_overlay;
}

std::int32_t OnlineTutorialOverlay::IsReadyOrAbsent() {
    const OnlineTutorialOverlay* overlay = g_overlay;
    if (overlay == nullptr) {
        return 1;
    }
    const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry != nullptr && registry->PendingCount() != 0) {
        return 0;
    }
    if (overlay->focusGuide && !overlay->focusGuide->IsReady()) {
        return 0;
    }
    if (overlay->messageGuide && !overlay->messageGuide->IsReady()) {
        return 0;
    }
    return 1;
}

} // namespace Vantor::Velk::Menu
