#include "game/resource/UiButtonLatch.h"

namespace Vantor::Velk {

int32_t GameInputLock = 0;
int32_t GuidedBattleFlag = 0;

UiButtonLatch& UiButtonLatch::GetInstance() {
    static UiButtonLatch latch;
    return latch;
}

void UiButtonLatch::Trigger(int32_t mask, uint64_t bits) {
    if (mask == 0 || mask == 1) {
        m_current[mask] |= bits;
    }
}

void UiButtonLatch::Latch() {
    for (int i = 0; i < 2; ++i) {
        m_previous[i] = m_current[i];
        m_current[i] = 0;
    }
}

uint64_t UiButtonLatch::Previous(int32_t mask) const {
    return mask == 0 || mask == 1 ? m_previous[mask] : 0;
}

void UiButtonLatch::Clear() {
    for (int i = 0; i < 2; ++i) {
        m_previous[i] = 0;
        m_current[i] = 0;
    }
}

} // namespace Vantor::Velk
