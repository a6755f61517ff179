#include "game/battle/TeamBattleSystem.h"

#include "game/resource/GlobalRandom.h"
#include "engine/core/RandomGenerator.h"

#include <algorithm>
#include <cstdint>

namespace Vantor::Velk {

TeamBattleSystem& TeamBattleSystem::GetInstance() {
    static TeamBattleSystem system;
    return system;
}

void TeamBattleSystem::NotifyEnd() {
    if (m_endCallback) {
        // A copy: the callback may clear the slot while it runs.
        EndCallback callback = m_endCallback;
        callback(0);
    }
}

int32_t TeamBattleSystem::PlayAbilityCall(int32_t side) {
    if (side != 0 && side != 1) {
        return -1;
    }
    RandomGenerator* random = *GetGlobalRandom();
    const int32_t bit = random != nullptr ? static_cast<int32_t>(random->NextUInt() & 1u) : 0;
    m_lastCall = side * 2 + bit;
    return m_lastCall;
}

void TeamBattleSystem::SetSubTeamPower(int32_t side, int32_t subTeam, int32_t power) {
    if (side < 0 || side > 1 || subTeam < 0 || subTeam > 2) {
        return;
    }
    m_subTeamPowers[static_cast<size_t>(subTeam)][static_cast<size_t>(side)] = power;
}

int32_t TeamBattleSystem::GetSideTotalPower(int32_t side) const {
    if (side < 0 || side > 1) {
        return 0;
    }
    int64_t total = 0;
    for (const std::array<int32_t, 2>& powers : m_subTeamPowers) {
        total += powers[static_cast<size_t>(side)];
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, 99999));
}

void TeamBattleSystem::ResendTeamState(int32_t side) {
    if (side == 0) {
        ++m_resends;
    }
}

} // namespace Vantor::Velk
