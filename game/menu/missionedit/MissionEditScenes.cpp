#include "game/menu/missionedit/MissionEditScenes.h"

namespace Vantor::Velk {

MissionEditorData& MissionEditorData::GetInstance() {
    static MissionEditorData data;
    return data;
}

void MissionEditorData::Release() {
    m_held = false;
}

} // namespace Vantor::Velk
