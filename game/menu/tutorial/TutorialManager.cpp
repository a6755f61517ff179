#include "game/menu/tutorial/TutorialManager.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/NamedResourceRegistry.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

TutorialManager::TutorialManager() {
    if (TutorialManager::GetInstance() == nullptr) {
        InstanceSlot<TutorialManager>::SetInstance(this);
    }
}

TutorialManager::~TutorialManager() {
    InstanceSlot<TutorialManager>::ClearInstance(this);
}

TutorialManager* TutorialManager::GetInstance() {
    return InstanceSlot<TutorialManager>::GetInstance();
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
    if (MissionEditTutorial::GetInstance() == nullptr) {
        InstanceSlot<MissionEditTutorial>::SetInstance(this);
    }
}

MissionEditTutorial::~MissionEditTutorial() {
    InstanceSlot<MissionEditTutorial>::ClearInstance(this);
}

MissionEditTutorial* MissionEditTutorial::GetInstance() {
    return InstanceSlot<MissionEditTutorial>::GetInstance();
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
    if (OnlineTutorialOverlay::GetInstance() == nullptr) {
        InstanceSlot<OnlineTutorialOverlay>::SetInstance(this);
    }
}

OnlineTutorialOverlay::~OnlineTutorialOverlay() {
    InstanceSlot<OnlineTutorialOverlay>::ClearInstance(this);
}

OnlineTutorialOverlay* OnlineTutorialOverlay::GetInstance() {
    return InstanceSlot<OnlineTutorialOverlay>::GetInstance();
}

std::int32_t OnlineTutorialOverlay::IsReadyOrAbsent() {
    const OnlineTutorialOverlay* overlay = OnlineTutorialOverlay::GetInstance();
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
