#include "game/battle/BattleResourceUsers.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/render/EffectManager.h"

namespace Vantor::Velk {

void BattleResourceUsers::ReleaseSlotEffects(int32_t category, int32_t column) {
    EffectManager* effects = BattleEffect::GetManager(1);
    if (effects == nullptr) {
        return;
    }
    for (size_t index = 0; index < EffectManager::kPoolSize; ++index) {
        EffectInstance* instance = effects->GetRecord(index);
        // Table-made instances have an effect and no package file.
        if (instance->effect != nullptr && instance->file == nullptr && instance->category == category &&
            instance->slot == column) {
            instance->flags |= kEffectKill;
        }
    }
}

void BattleResourceUsers::ForgetMotionEvents(const uint8_t* image) {
    if (m_manager == nullptr) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const BattleTeam* team = m_manager->GetTeam(side).get();
        for (int32_t slot = 0; team != nullptr && slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team->GetUnit(slot);
            if (unit != nullptr && unit->chara.GetModel() != nullptr) {
                unit->chara.GetModel()->ForgetMotionEvents(image);
            }
        }
    }
}

uint8_t BattleResourceUsers::GetUnitVoiceFlag(int32_t side, int32_t column) const {
    if (m_manager == nullptr || side < 0 || side > 1 || column < 0 || column > 8) {
        return 0;
    }
    return m_manager->GetState().unitOverrides[static_cast<size_t>(side * 9 + column)];
}

void BattleResourceUsers::Install() {
    if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
        table->SetSlotUsers(this);
    }
}

void BattleResourceUsers::Uninstall() {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (table != nullptr && table->GetSlotUsers() == this) {
        table->SetSlotUsers(nullptr);
    }
}

} // namespace Vantor::Velk
