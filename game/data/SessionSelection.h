#pragma once
// The process-wide record of the current play: its identifiers, counters and the play serial number.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct SessionSelection {
    int32_t deckId = -1;
    int32_t missionId = -1;
    int32_t stageId = -1;
    int32_t battles = 0;
    int32_t wins = 0;
    uint32_t serial = 0;

    static SessionSelection& GetInstance();
};

// Resets the record (identifiers -1, counters 0), increments its serial number and returns the new
// serial.
uint32_t ResetSessionSelection();

} // namespace Vantor::Velk
