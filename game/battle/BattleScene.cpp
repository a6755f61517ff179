#include "game/battle/BattleScene.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"

namespace Vantor::Velk {

void BattleScene::Terminate(BattleScene* successor) {
    if ((flags & kTerminated) != 0) {
        return;
    }
    flags |= kTerminated;
    OnTerminate(successor);
}

void BattleScene::DrawEffectPlates(Kestra::EmDrawContext* context) {
    if (!BattleDrawAllows2D(context)) {
        return;
    }
    if (BattleManager* manager = GetBattleManager()) {
        manager->GetState().effectPlate.Draw(context);
    }
}

bool BattleDrawAllows2D(const Kestra::EmDrawContext* context) {
    return context != nullptr;
}

} // namespace Vantor::Velk
