#include "game/battle/ClashManager.h"

#include "game/battle/ClashDuel.h"
#include "game/battle/ClashRunner.h"
#include "game/battle/ClashState.h"

namespace Vantor::Velk {

ClashPrompt::ClashPrompt() : duel(std::make_unique<ClashDuel>()), runner(std::make_unique<ClashRunner>(duel.get())) {}

ClashPrompt::~ClashPrompt() = default;

void ClashPrompt::Reset(int32_t levelA, int32_t levelB) {
    runner->Enter(ClashRunner::kSetup);
    duel->ResetSides();
    duel->ShowLevelLamps(levelA, levelB);
    ClashState::GetInstance().ClearResult();
}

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
    switch (ClashState::GetInstance().winner) {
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
