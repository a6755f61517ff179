#pragma once
// What the battle resource table asks of the running battle when it releases a slot or plans a
// technique voice sheet: the effects effect manager 1 made from the slot's table entries, the
// motion event images the characters' models hold, and the battle state's per-unit flags. The
// battle context installs one for its manager while it exists. Main thread only.

#include "game/battle/load/BattleResourceTable.h"

#include <cstdint>

namespace Vantor::Velk {

class BattleManager;

class BattleResourceUsers : public BattleSlotUsers {
public:
    explicit BattleResourceUsers(BattleManager* manager) : m_manager(manager) {}

    // Marks for deletion the live effects of effect manager 1 made from table entries of (category,
    // column); effects made from packages are left alone.
    void ReleaseSlotEffects(int32_t category, int32_t column) override;
    // Nulls the image in the motion event maps of every character model of both teams.
    void ForgetMotionEvents(const uint8_t* image) override;
    // The battle state's per-unit flag of (side, column); 0 outside 0-1 / 0-8 or without a state.
    uint8_t GetUnitVoiceFlag(int32_t side, int32_t column) const override;

    // Installs this object on the table (when there is one); Uninstall removes it when it is still
    // the installed one.
    void Install();
    void Uninstall();

private:
    BattleManager* m_manager;
};

} // namespace Vantor::Velk
