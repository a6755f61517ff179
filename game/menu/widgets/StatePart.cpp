#include "game/menu/widgets/StatePart.h"

namespace Vantor::Velk::Menu {

void StatePart::Run() {
    if (m_handler) {
        // The handler may replace itself; keep it alive while it runs.
        Handler running = m_handler;
        running(*this);
    }
}

void StatePart::Tick() {
    previousStateFrame = currentStateFrame;
    if (currentStateFrame != 0xFFFFFFFFu) {
        ++currentStateFrame;
    }
    Run();
}

} // namespace Vantor::Velk::Menu
