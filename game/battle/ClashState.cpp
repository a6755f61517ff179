#include "game/battle/ClashState.h"

#include "engine/core/Log.h"
#include "game/battle/BattleUnit.h"

#include <algorithm>

namespace Vantor::Velk {

ClashState& ClashState::GetInstance() {
    static ClashState instance;
    return instance;
}

void ClashState::ClearResult() {
    winner = 0;
    perfect = {};
    goodStop = {};
    miracle = {};
}

int32_t ClashHitValue(const BattleUnit& unit, int32_t extraChannel) {
    const BattleChara& chara = unit.chara;
    if (chara.GetFlag(33, StatLayer::Battle) || chara.GetFlag(33, StatLayer::Round)) {
        return chara.thirdValue;
    }
    const int32_t round24 = chara.GetInt(24, StatLayer::Round);
    if (round24 >= 0) {
        return round24;
    }
    int64_t value = int64_t{chara.GetInt(20, StatLayer::Battle)} + chara.GetInt(20, StatLayer::Round) +
                    chara.GetInt(20, StatLayer::Attack) + chara.powerSwing + chara.thirdValue;
    if (extraChannel >= 0) {
        value += chara.GetInt(extraChannel, StatLayer::Round);
    }
    return SaturateToInt32(value);
}

void SetClashDuelist(int32_t side, BattleUnit* unit) {
    if (side != 0 && side != 1) {
        return;
    }
    ClashState::GetInstance().duelist[static_cast<size_t>(side)] = unit;
    LogPrint("Battle", "set %d %s\n", side, unit != nullptr ? unit->chara.characterCode.c_str() : "");
}

void SetupClash(BattleUnit* unitA, BattleUnit* unitB, int32_t side0Attacks) {
    ClashState& state = ClashState::GetInstance();
    const auto level = [](const BattleUnit* unit) {
        return unit != nullptr ? std::clamp(ClashHitValue(*unit), 0, ClashState::kMaxLevel) : 0;
    };
    state.baseLevel = {level(unitA), level(unitB)};
    SetClashDuelist(0, unitA);
    SetClashDuelist(1, unitB);
    state.side0Attacks = side0Attacks;
}

} // namespace Vantor::Velk
