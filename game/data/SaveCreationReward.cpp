#include "game/data/SaveCreationReward.h"

namespace Vantor::Velk {

void SaveCreationReward::Reset() {
    m_image.Zero();
    m_image.Set<int32_t>(0, GetCurrentVersion());
    m_image.Set<int64_t>(80, -1);
}

uint64_t SaveCreationReward::GetClaimedBits(int32_t kind) const {
    switch (kind) {
    case 0:
        return m_image.Get<uint32_t>(kCardEditClaimed);
    case 1:
        return m_image.Get<uint64_t>(kMissionEditClaimed);
    case 2:
        return m_image.Get<uint64_t>(kMissionPlayClaimed);
    default:
        return 0;
    }
}

void SaveCreationReward::SetClaimedBits(int32_t kind, uint64_t bits) {
    switch (kind) {
    case 0:
        m_image.Set<uint32_t>(kCardEditClaimed, static_cast<uint32_t>(bits));
        break;
    case 1:
        m_image.Set<uint64_t>(kMissionEditClaimed, bits);
        break;
    case 2:
        m_image.Set<uint64_t>(kMissionPlayClaimed, bits);
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
