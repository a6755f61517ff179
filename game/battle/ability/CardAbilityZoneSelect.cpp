#include "game/battle/ability/CardAbilityZoneSelect.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

CardAbilityZoneSelect::CardAbilityZoneSelect(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kKind) {}

int32_t CardAbilityZoneSelect::CheckCondition() {
    return AbilityFamily::ConditionAfterRound1(*this);
}

int32_t CardAbilityZoneSelect::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kCapsule);
}

std::vector<BattleUnit*> CardAbilityZoneSelect::MarkedUnits() {
    std::vector<BattleUnit*> marked;
    BattleTeam* team = side == 1 ? GetOpposingTeam() : GetTeam();
    ForEachPresentUnit(team, [&](BattleUnit& unit) {
        if (AbilityFamily::IsStanding(unit) && zoneMarks[unit.zone != 0 ? 1 : 0] != 0) {
            marked.push_back(&unit);
        }
    });
    return marked;
}

void CardAbilityZoneSelect::PlayActivationEffects() {
    AbilityServices& services = GetAbilityServices();
    const bool enemy = side == 1;
    for (BattleUnit* unit : MarkedUnits()) {
        float at[4];
        unit->GetWorldPosition(at);
        services.PlayEffect(enemy ? AbilityServices::kDebuffEffect : AbilityServices::kBuffEffect, at);
        services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet,
                           enemy ? AbilityServices::kDebuffSound : AbilityServices::kBuffSound, 0);
    }
}

int32_t CardAbilityZoneSelect::OnExecute() {
    for (BattleUnit* unit : MarkedUnits()) {
        if (side == 1) {
            ApplyToEnemyUnit(*unit);
        } else {
            ApplyToOwnUnit(*unit);
        }
    }
    return 0;
}

void CardAbilityZoneSelect::SelectZones(int32_t newCount, int32_t newSide, int32_t z1, int32_t z2, int32_t z3) {
    count = newCount < 0 ? 0 : (newCount > 3 ? 3 : newCount);
    side = newSide;
    SelectVariantRecord(side, 0);
    zoneMarks = {};
    const int32_t zones[3] = {z1, z2, z3};
    for (int32_t at = 0; at < count; ++at) {
        if (zones[at] >= 0 && zones[at] <= 3) {
            zoneMarks[static_cast<size_t>(zones[at])] = 1;
        }
    }
}

} // namespace Vantor::Velk
