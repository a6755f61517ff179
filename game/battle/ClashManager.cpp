#include "game/battle/ClashManager.h"

namespace Vantor::Velk {

ClashManager& ClashManager::GetInstance() {
    static ClashManager instance;
    return instance;
}

ClashPrompt* ClashManager::CreatePrompt() {
    if (!prompt) {
        prompt = std::make_unique<ClashPrompt>();
    }
    return prompt.get();
}

int32_t ClashManager::GetOutcome() {
    if (!prompt) {
        return kNoPrompt;
    }
    switch (prompt->winner) {
    case 1:
        prompt->outcome = 2;
        break;
    case 2:
        prompt->outcome = 3;
        break;
    default:
        prompt->outcome = 0;
        break;
    }
    return prompt->outcome;
}

} // namespace Vantor::Velk
