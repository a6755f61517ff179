#include "game/data/SaveTitreData.h"

namespace Vantor::Velk {

void SaveTitreData::Serialize(uint8_t* destination) {
    std::memcpy(destination, m_image.Data(), kSize);
    changed = false;
}

void SaveTitreData::Reset() {
    m_image.Zero();
    m_image.Set<int32_t>(0, GetCurrentVersion());
    m_image.Set<int16_t>(7, -1);
    m_image.Set<int16_t>(16, 0);
    m_image.Set<uint32_t>(36, m_image.Get<uint32_t>(36) | 1u);
    m_image.Set<uint32_t>(64, m_image.Get<uint32_t>(64) | 1u);
}

} // namespace Vantor::Velk
