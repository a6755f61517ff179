#include "game/spine/CabinetRequestTimer.h"

namespace Vantor::Velk {

namespace {

bool IsSide(int32_t side) {
    return side == 0 || side == 1;
}

} // namespace

void CabinetRequestTimer::Update(float /*deltaSeconds*/) {
    for (int32_t& countdown : m_countdowns) {
        if (countdown > 0) {
            --countdown;
        }
    }
}

bool CabinetRequestTimer::Start() {
    if (m_countdowns[0] > 0 || m_countdowns[1] > 0) {
        return false;
    }
    m_countdowns[1] = kRequestTimerFrames;
    m_done[1] = 2;
    m_state = 1;
    return true;
}

int32_t CabinetRequestTimer::GetResult(int32_t* state) const {
    if (state != nullptr) {
        *state = m_state;
    }
    switch (m_state) {
    case 0:
        return m_done[0];
    case 1:
        return m_done[1];
    default:
        return 0;
    }
}

int32_t CabinetRequestTimer::GetValue(int32_t side) const {
    return IsSide(side) ? m_values[static_cast<size_t>(side)] : -1;
}

void CabinetRequestTimer::SetValue(int32_t side, int32_t value) {
    if (IsSide(side)) {
        m_values[static_cast<size_t>(side)] = value;
    }
}

int32_t CabinetRequestTimer::GetCountdown(int32_t side) const {
    return IsSide(side) ? m_countdowns[static_cast<size_t>(side)] : -1;
}

} // namespace Vantor::Velk
