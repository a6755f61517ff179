#include "game/data/SideCardSelector.h"

namespace Vantor::Velk {

SideCardSelector& SideCardSelector::GetInstance() {
    static SideCardSelector selector;
    return selector;
}

void SideCardSelector::Set(int32_t side, int32_t cardId) {
    if (side >= 0 && side < kSideCount) {
        m_cardIds[side] = cardId;
    }
}

void SideCardSelector::Use(int32_t side) {
    if (side >= 0 && side < kSideCount) {
        m_side = side;
    }
}

void SideCardSelector::Reset() {
    m_cardIds[0] = 0;
    m_cardIds[1] = 0;
    m_side = 0;
}

int32_t ReadSideCardSelector() {
    return SideCardSelector::GetInstance().Current();
}

} // namespace Vantor::Velk
