#include "game/resource/model/CharacterModelSlot.h"

#include <cstddef>

namespace Vantor::Velk {

namespace {
std::array<CharacterModelSlot, CharacterModelSlot::kSlotCount>& CharacterModelSlotTable() {
    static std::array<CharacterModelSlot, CharacterModelSlot::kSlotCount> table;
    return table;
}
} // namespace

void CharacterModelSlot::ResetAura() {
    current = base;
    scale = 1.0f;
    auraLevel = 0;
}

void CharacterModelSlot::ApplyAura(int32_t level, float auraScale) {
    if (level >= 1 && level <= kAuraLevels) {
        current = levels[static_cast<size_t>(level - 1)];
        auraLevel = level;
    } else {
        current = base;
        auraLevel = 0;
    }
    scale = auraScale;
}

void CharacterModelSlot::ApplySpecialAura() {
    current = special;
    specialRender = 1;
}

CharacterModelSlot* GetCharacterModelSlot(int32_t renderSlot) {
    if (renderSlot < 0 || renderSlot >= CharacterModelSlot::kSlotCount) {
        return nullptr;
    }
    return &CharacterModelSlotTable()[static_cast<size_t>(renderSlot)];
}

void ResetCharacterModelSlots() {
    CharacterModelSlotTable().fill(CharacterModelSlot{});
}

} // namespace Vantor::Velk
