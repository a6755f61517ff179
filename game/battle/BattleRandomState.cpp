#include "game/battle/BattleRandomState.h"

#include "engine/core/RandomGenerator.h"

namespace Vantor::Velk {

namespace {

uint32_t g_battleRandomState = BattleRandomState::kInitial;

} // namespace

uint32_t BattleRandomState::Get() {
    return g_battleRandomState;
}

void BattleRandomState::Set(uint32_t state) {
    g_battleRandomState = state;
}

uint32_t NextBattleRandom() {
    g_battleRandomState = RandomGenerator::Step(g_battleRandomState);
    return g_battleRandomState;
}

int32_t NextBattleRandomInRange(int32_t lo, int32_t hi) {
    return RandomGenerator::MapToRange(NextBattleRandom(), lo, hi);
}

} // namespace Vantor::Velk
