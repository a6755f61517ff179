#include "game/data/SaveCreationReward.h"

namespace Vantor::Velk {

void SaveCreationReward::Reset() {
    m_image.Zero();
    m_image.Set<int32_t>(0, GetCurrentVersion());
    m_image.Set<int64_t>(80, -1);
}

} // namespace Vantor::Velk
