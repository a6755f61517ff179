#include "game/resource/model/CharacterModelSlot.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(CharacterModelSlotTest, AuraLevelsBaseAndSpecialValues) {
    ResetCharacterModelSlots();
    EXPECT_EQ(nullptr, GetCharacterModelSlot(-1));
    EXPECT_EQ(nullptr, GetCharacterModelSlot(CharacterModelSlot::kSlotCount));
    CharacterModelSlot& slot = *GetCharacterModelSlot(5);
    slot.base = {0.5f, 0.25f};
    slot.levels = {{{1.0f, 1.5f}, {2.0f, 2.5f}, {3.0f, 3.5f}}};
    slot.special = {9.0f, 9.5f};
    slot.ApplyAura(2, 1.25f);
    EXPECT_EQ((CharacterModelSlot::AuraPair{2.0f, 2.5f}), slot.current);
    EXPECT_FLOAT_EQ(1.25f, slot.scale);
    slot.ApplyAura(4, 1.4f); // no such level: the base
    EXPECT_EQ(slot.base, slot.current);
    slot.ApplySpecialAura();
    EXPECT_EQ(slot.special, slot.current);
    EXPECT_EQ(1, slot.specialRender);
    slot.ResetAura();
    EXPECT_EQ(slot.base, slot.current);
    EXPECT_FLOAT_EQ(1.0f, slot.scale);
    ResetCharacterModelSlots();
    EXPECT_EQ((CharacterModelSlot::AuraPair{0.0f, 0.0f}), GetCharacterModelSlot(5)->base);
}

} // namespace
} // namespace Vantor::Velk
