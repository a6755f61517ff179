#pragma once
// The avatar status: race and kind codes, three name records and stat totals computed from the player
// record (Rebuild). One process-wide instance. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class AvatarStatus {
public:
    static AvatarStatus& GetInstance();

    // Recomputes the codes, names and totals from the live player record; without a player record
    // everything is reset.
    void Rebuild();
    // Releases the status data (back to the empty state).
    void Release();

    int32_t race = -1;
    int32_t kind = -1;
    std::array<std::u16string, 3> names;
    int32_t statTotal = 0;
    bool built = false;
};

} // namespace Vantor::Velk
