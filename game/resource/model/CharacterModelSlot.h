#pragma once
// The per-render-slot state of a character model that battles change: its aura values (the current
// pair, the base pair, one pair per aura level 1-3 and the special pair, from the model's data), the
// aura scale and the special-render mark. One record per character render slot 0-63. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct CharacterModelSlot {
    static constexpr int32_t kSlotCount = 64;
    static constexpr int32_t kAuraLevels = 3;
    using AuraPair = std::array<float, 2>;

    // The base values with scale 1.0.
    void ResetAura();
    // Level 1-3 takes that level's values, another level the base values; the scale is set as given.
    void ApplyAura(int32_t level, float auraScale);
    // The special values; the model is marked for its special render.
    void ApplySpecialAura();

    AuraPair current{};
    AuraPair base{};
    std::array<AuraPair, kAuraLevels> levels{};
    AuraPair special{};
    float scale = 1.0f;
    int32_t auraLevel = 0;
    int32_t specialRender = 0;
};

// The record of a render slot, or null outside 0-63.
CharacterModelSlot* GetCharacterModelSlot(int32_t renderSlot);
// Every record back to its first state (a new battle's models, tests).
void ResetCharacterModelSlots();

} // namespace Vantor::Velk
