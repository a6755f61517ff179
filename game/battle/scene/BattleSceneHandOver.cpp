#include "game/battle/scene/BattleSceneHandOver.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/scene/BattleSceneCommon.h"

namespace Vantor::Velk {

void BattleSceneHandOver::Start() {
    BattleScene::Start();
    if (BattleManager* manager = GetBattleManager()) {
        manager->RequestScene(MakeSuccessor());
    }
}

void BattleSceneHandOver::Update() {
    if (BattleManager* manager = GetBattleManager()) {
        ApplyPendingWhenReady(*manager);
    }
}

void BattleScenePopAtOnce::Update() {
    if (BattleManager* manager = GetBattleManager()) {
        manager->PopScene();
    }
}

void BattleSceneReplaceAtOnce::Update() {
    if (BattleManager* manager = GetBattleManager()) {
        manager->ReplaceScene(MakeSuccessor());
    }
}

} // namespace Vantor::Velk
