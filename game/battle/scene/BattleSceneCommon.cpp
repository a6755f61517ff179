#include "game/battle/scene/BattleSceneCommon.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/data/GameDataManager.h"
#include "game/network/NetworkManager.h"

namespace Vantor::Velk {

bool IsLiveBattleKind(int32_t kind) {
    return kind == 102 || kind == 105;
}

int32_t GetSessionSideFlag() {
    const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    return network != nullptr && network->IsGuest() ? 1 : 0;
}

bool IsTeamBattleMode() {
    const GameDataManager* data = GameDataManager::GetInstance();
    if (data == nullptr) {
        return false;
    }
    return data->GetPlayMode() == 3 || IsOnlineTeamBattle();
}

bool IsOnlineTeamBattle() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr && data->GetPlayMode() == 4 && data->IsOnlineSubMode3();
}

bool IsPeerBattle() {
    const BattleContext* context = GetBattleContext();
    return context != nullptr && context->peerBattle != 0;
}

BattleTeam* SceneTeam(BattleManager& manager, int32_t side) {
    if (manager.GetField() == nullptr) {
        return nullptr;
    }
    return manager.GetTeam(side).get();
}

bool ApplyPendingWhenReady(BattleManager& manager) {
    BattleScene* pending = manager.GetState().GetPendingScene();
    if (pending == nullptr || pending->IsReady() == 0) {
        return false;
    }
    manager.ApplySceneChange();
    return true;
}

} // namespace Vantor::Velk
