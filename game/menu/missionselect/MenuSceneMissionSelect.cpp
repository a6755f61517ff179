#include "game/menu/missionselect/MenuSceneMissionSelect.h"

namespace Vantor::Velk::Menu {

void MenuSceneMissionSelect::Update() {
    if (!m_presentation.IsFinished()) {
        m_presentation.Step();
    }
}

} // namespace Vantor::Velk::Menu
