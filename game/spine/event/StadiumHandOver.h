#pragma once

#include <cstdint>

namespace Vantor::Velk {

// State carried between the online stadium screens. Always copied whole.
struct StadiumHandOver {
    std::int32_t returned = 0;     // 1 when back from a battle's save screen or the online tutorial
    std::int32_t mode = -1;        // 0 regular, 1 gachi, 2 team, 3 deck random, 4 friend, 5 fes, 6 local, 8 tutorial,
                                   // 9 stamp editor; -1 none
    std::int32_t sceneValue0 = -1; // filled and read by the stadium scenes only
    std::int32_t sceneValue1 = -1; // filled and read by the stadium scenes only
    std::int32_t afterSave = 0;    // 1 when the record comes from the save screen after a battle
    std::int32_t extra = 0;        // copied with the record

    bool operator==(const StadiumHandOver&) const = default;
};

} // namespace Vantor::Velk
