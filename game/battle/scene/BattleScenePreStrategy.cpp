#include "game/battle/scene/BattleScenePreStrategy.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMusic.h"
#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneFireBreath.h"

#include <vector>

namespace Vantor::Velk {

void BattleScenePreStrategy::Start() {
    BattleScene::Start();
    wait = kStartWait;
    PlayBattleSecondBgm();
}

void BattleScenePreStrategy::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    if (step == 0) {
        if (wait != 0) {
            return;
        }
        std::vector<CardAbility*> firing;
        step = kStepReplace;
        if (AbilityTiming::CollectFiringAbilities(&firing, Timing::kPreStrategyCount) > 0) {
            manager->PushScene(std::make_unique<BattleSceneFireBreath>());
        }
        return;
    }
    if (step == kStepReplace) {
        manager->ReplaceScene(std::make_unique<BattleSceneAbilityField>(Timing::kPreStrategy));
    }
}

} // namespace Vantor::Velk
