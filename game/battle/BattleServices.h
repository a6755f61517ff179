#pragma once
// The least battle services that the game root creates and deletes: the battle field layout state, the unit mask, the battle load state, the battle file service and the
// character model parts service. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// Flags and values the unit placement tool reads.
class BattleLayoutState {
public:
    bool hold = true;          // tool off
    bool wide = false;         // bounds extended by 0.25
    bool group = false;        // drag moves every unit
    int32_t selectedUnit = -1; // written by the tool
    float clampX = 1.0f;       // placement bounds
    float clampY = 1.0f;
};

// A mask of unit slots (bit per slot) of the current battle; masked slots are not moved or clamped.
class BattleUnitMask {
public:
    // The process-wide mask of the current battle.
    static BattleUnitMask& GetInstance() {
        static BattleUnitMask instance;
        return instance;
    }
    uint32_t mask = 0;
    bool IsMasked(int32_t slot) const { return slot >= 0 && slot < 32 && ((mask >> slot) & 1u) != 0; }
};

// The battle load state object.
class BattleLoadState {
public:
    virtual ~BattleLoadState() = default;
    int32_t stage = 0;
};

// The battle file service.
class BattleFileService {
public:
    virtual ~BattleFileService() = default;
};

// The character model parts service.
class CharacterModelPartsService {
public:
    virtual ~CharacterModelPartsService() = default;
};

} // namespace Vantor::Velk
