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

    // What a battle side's avatar brings (side 0 the player, side 1 the opponent): set by the battle
    // set-up, cleared by ClearSides.
    struct SideStatus {
        bool present = false;
        int32_t partSet = 0;
        int32_t belt = 0;
        int32_t specialMoveCost = 0;
        std::string specialMoveName;
        std::array<std::string, 7> abilityNames;
        std::array<int32_t, 3> cardParameters{}; // HP, power, guard
        int32_t avatarCard = -1;                // the card the licence record selects
    };
    // The side's status, or null for a side other than 0 and 1 or a side without avatar status.
    const SideStatus* GetSide(int32_t side) const;
    void SetSide(int32_t side, const SideStatus& status);
    void ClearSides() { sides = {}; }
    // The avatar's HP (0), power (1) or guard (2) of the side; 0 without status or another index.
    int32_t GetCardParameter(int32_t side, int32_t index) const;

    std::array<SideStatus, 2> sides;

    int32_t race = -1;
    int32_t kind = -1;
    std::array<std::u16string, 3> names;
    int32_t statTotal = 0;
    bool built = false;
};

} // namespace Vantor::Velk
