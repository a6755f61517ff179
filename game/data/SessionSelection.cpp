#include "game/data/SessionSelection.h"

namespace Vantor::Velk {

SessionSelection& SessionSelection::GetInstance() {
    static SessionSelection selection;
    return selection;
}

uint32_t ResetSessionSelection() {
    SessionSelection& selection = SessionSelection::GetInstance();
    const uint32_t serial = selection.serial + 1;
    selection = SessionSelection{};
    selection.serial = serial;
    return serial;
}

} // namespace Vantor::Velk
