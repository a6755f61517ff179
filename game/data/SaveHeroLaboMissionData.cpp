#include "game/data/SaveHeroLaboMissionData.h"

namespace Vantor::Velk {

void SaveHeroLaboMissionData::Reset() {
    m_image.Zero();
    m_image.Set<uint8_t>(0, 2);
    for (size_t i = 0; i < kFirstCount + kSecondCount; ++i) {
        const size_t at = kFirstTable + i * kEntrySize;
        m_image.Set<int16_t>(at, 0);
        m_image.Set<int32_t>(at + 4, 1);
        m_image.Set<int32_t>(at + 8, 0);
    }
}

bool SaveHeroLaboMissionData::HasMarkedEntry(bool secondTable) const {
    if (!secondTable) {
        for (size_t i = 0; i < kFirstCount; ++i) {
            if (m_image.Get<int32_t>(kFirstTable + i * kEntrySize + 4) != 0) {
                return true;
            }
        }
        return false;
    }
    size_t limit = kSecondCount;
    for (size_t i = 0; i < kSecondCount; ++i) {
        if (m_image.Get<int32_t>(kSecondTable + i * kEntrySize + 8) == 0) {
            limit = i < 8 ? 8 : (i < 17 ? 17 : kSecondCount);
            break;
        }
    }
    for (size_t i = 0; i < limit; ++i) {
        if (m_image.Get<int32_t>(kSecondTable + i * kEntrySize + 4) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor::Velk
