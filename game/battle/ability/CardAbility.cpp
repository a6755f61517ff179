#include "game/battle/ability/CardAbility.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleRandomState.h"
#include "game/data/CardDatabaseFormat.h"

namespace Vantor::Velk {

BattleSideObject::BattleSideObject() : battleManager(Velk::GetBattleManager()) {}

BattleSideObject::~BattleSideObject() {
    battleManager = nullptr;
}

BattleManager* BattleSideObject::GetBattleManager() {
    if (battleManager == nullptr) {
        battleManager = Velk::GetBattleManager();
    }
    return battleManager;
}

CardAbility::CardAbility(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t activationKind)
    : abilityGroup(activationKind), owner(owner), activationKind(activationKind), record(record) {
    teamIndex = owner != nullptr ? owner->chara.side : 0;
}

CardAbility::~CardAbility() = default;

int32_t CardAbility::CheckCondition() {
    return 6;
}

void CardAbility::Reset() {
    linkTarget = nullptr;
    boundUnit = nullptr;
    sealed = 0;
    randomValue = static_cast<int32_t>(NextBattleRandom());
}

std::string CardAbility::GetName() const {
    return record != nullptr && record->displayName != nullptr ? std::string(record->displayName) : std::string();
}

bool CardAbility::IsPlainAccessory() const {
    const char* name = record != nullptr ? record->name : nullptr;
    if (name == nullptr || !IsAccessoryName(name)) {
        return false;
    }
    for (const std::string& awakening : BattleGameData::Get().awakeningNames) {
        if (!awakening.empty() && MakeAccessoryPrefix() + awakening == name) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
