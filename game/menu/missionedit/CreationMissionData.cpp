#include "game/menu/missionedit/CreationMissionData.h"

#include <cstring>

namespace Vantor::Velk {

void CreationMissionData::WriteImage(uint8_t* out) const {
    std::memcpy(out, m_content.data(), kImageSize);
}

} // namespace Vantor::Velk
