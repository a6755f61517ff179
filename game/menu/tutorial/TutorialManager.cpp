#include "game/menu/tutorial/TutorialManager.h"

#include "game/resource/NamedResourceRegistry.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

namespace {
TutorialManager* g_tutorialManager = nullptr;
MissionEditTutorial* g_missionEditTutorial = nullptr;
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

bool TutorialManager::IsMessageWindowLocked() const {
    if (active == 0) {
        return false;
    }
    if (paused != 0 || pausedByMenu != 0) {
        return true;
    }
    return (flags & kFlagMessageWindowLocked) != 0;
}

bool TutorialManager::IsWindowChoiceAllowed(std::int32_t slot) const {
    if (active == 0 || allowedWindowSlots.empty()) {
        return true;
    }
    return std::find(allowedWindowSlots.begin(), allowedWindowSlots.end(), slot) != allowedWindowSlots.end();
}

MissionEditTutorial::MissionEditTutorial() {
    if (g_missionEditTutorial == nullptr) {
        g_missionEditTutorial = this;
    }
}

MissionEditTutorial::~MissionEditTutorial() {
    if (g_missionEditTutorial == this) {
        g_missionEditTutorial = nullptr;
    }
}

MissionEditTutorial* MissionEditTutorial::GetInstance() {
    return g_missionEditTutorial;
}

bool MissionEditTutorial::IsWindowChoiceAllowed(std::int32_t slot) const {
    if (running == 0 || (allowedSlots.empty() && allowedRanges.empty())) {
        return true;
    }
    if (std::find(allowedSlots.begin(), allowedSlots.end(), slot) == allowedSlots.end()) {
        return false;
    }
    return std::any_of(allowedRanges.begin(), allowedRanges.end(),
                       [slot](const SlotRange& range) { return slot >= range.low && slot <= range.high; });
}

bool MissionEditTutorial::AllowsWindowChoice(std::int32_t slot) const {
    if (running == 0 || (flags & kFlagWindowRestriction) == 0) {
        return true;
    }
    const bool objectRestricts = (flags & kFlagRestrictionObject) != 0 && restrictionObject != nullptr;
    return !objectRestricts && refuseChoices == 0 && IsWindowChoiceAllowed(slot);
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
