#include "game/data/SavePlayData.h"

namespace Vantor::Velk {

SavePlayData& SavePlayData::GetInstance() {
    static SavePlayData instance;
    return instance;
}

void SavePlayData::StoreFromPlayData() {
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions != nullptr) {
        m_stored = *possessions;
    }
}

} // namespace Vantor::Velk
