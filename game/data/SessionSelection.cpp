#include "game/data/SessionSelection.h"

namespace Vantor::Velk {

SessionSelection& SessionSelection::GetInstance() {
    static SessionSelection selection;
    return selection;
}

uint32_t PlayRecord::Reset() {
    SessionSelection& record = SessionSelection::GetInstance();
    const uint32_t playNumber = record.playNumber + 1;
    record = SessionSelection{};
    record.playNumber = playNumber;
    return playNumber;
}

} // namespace Vantor::Velk
