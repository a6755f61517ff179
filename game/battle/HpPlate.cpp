#include "game/battle/HpPlate.h"

#include "game/data/GameDataManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kHpPlateOnlineMode = 4;
constexpr int32_t kHpPlateTeamBattleSubMode = 3;

} // namespace

bool IsOnlineTeamBattleRound() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr && data->GetPlayMode() == kHpPlateOnlineMode &&
           data->GetSubMode() == kHpPlateTeamBattleSubMode;
}

void HpPlate::AddHp(int32_t amount) {
    if (IsOnlineTeamBattleRound()) {
        return;
    }
    hp = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(hp) + amount, 0, std::max(maxHp, 0)));
}

void HpPlate::AddScaledHp(int32_t amount, int32_t /*flags*/) {
    AddHp(TruncateToInt32(static_cast<float>(amount) * recoveryFactor));
}

} // namespace Vantor::Velk
