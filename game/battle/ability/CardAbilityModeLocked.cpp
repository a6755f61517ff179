#include "game/battle/ability/CardAbilityModeLocked.h"

#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kLinkOnlyMarkerPattern = 7;
constexpr int32_t kLinkOnlyRound = 3;

} // namespace

int32_t CardAbilityOpeningGate::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, parameter);
}

int32_t CardAbilityOpeningGate::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kZAction);
}

int32_t CardAbilityModeLocked::CheckCondition() {
    return AbilityFamily::ConditionMode3(*this);
}

int32_t CardAbilityModeLocked::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kLockOn);
}

AbilityLinkOnly::AbilityLinkOnly(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kLinkActivationKind) {
    linkMarkerPattern = kLinkOnlyMarkerPattern;
}

int32_t AbilityLinkOnly::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, round);
}

int32_t AbilityLinkOnly::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kStrategyEnd);
}

int32_t AbilityLinkOnlyRound3::CheckCondition() {
    return AbilityFamily::ConditionOnlyRound(*this, kLinkOnlyRound);
}

AbilityTiming37Marker::AbilityTiming37Marker(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t round)
    : CardAbility(owner, record, kKind), round(round) {}

int32_t AbilityTiming37Marker::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, round);
}

int32_t AbilityTiming37Marker::IsTiming(int32_t code) {
    return AbilityFamily::TimingActing(*this, code, Timing::kSparking);
}

} // namespace Vantor::Velk
