#include "game/battle/UnitStamina.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

size_t StaminaLayerIndex(StatLayer layer) {
    const int32_t index = static_cast<int32_t>(layer);
    return index >= 0 && index < 3 ? static_cast<size_t>(index) : 0;
}

} // namespace

void UnitStamina::AddInt(int32_t channel, int32_t amount, StatLayer layer) {
    switch (channel) {
    case kRecoveryCode:
        recovery[StaminaLayerIndex(layer)] = SaturateToInt32(static_cast<int64_t>(recovery[StaminaLayerIndex(layer)]) + amount);
        break;
    case kAddCode:
        value = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(value) + amount, kFull));
        break;
    case kLossCode:
        // Never below 1; a unit already at 1 or less keeps what it has.
        if (!immune && value > 1 && amount > 0) {
            value = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(value) - amount, 1));
        }
        break;
    default:
        break;
    }
}

void UnitStamina::MulFloat(int32_t channel, float factor, StatLayer layer) {
    if (channel == kLossFactorCode && layer == StatLayer::Battle) {
        lossFactor *= factor;
    }
}

void UnitStamina::SetFlag(int32_t channel, bool on, StatLayer layer) {
    if (channel != kNoLossFlag && channel != kKeepOneFlag) {
        return;
    }
    const uint32_t bit = 1u << channel;
    uint32_t& word = flags[StaminaLayerIndex(layer)];
    word = on ? (word | bit) : (word & ~bit);
}

int32_t UnitStamina::GetRecovery() const {
    return SaturateToInt32(static_cast<int64_t>(recovery[0]) + recovery[1] + recovery[2]);
}

bool UnitStamina::HasFlag(int32_t channel) const {
    if (channel < 0 || channel > 1) {
        return false;
    }
    const uint32_t bit = 1u << channel;
    return ((flags[0] | flags[1] | flags[2]) & bit) != 0;
}

void UnitStamina::SetStamina(int32_t v) {
    value = std::max(v, 0);
    shownStamina = value;
}

void UnitStamina::SetPreRound() {
    scale = 1.0f;
    restoreStamina = value;
    shownStamina = value;
    tension = 0;
}

void UnitStamina::Fill() {
    value = kFull;
    restoreStamina = kFull;
    shownStamina = kFull;
}

void UnitStamina::Update() {
    if (shownStamina > value) {
        shownStamina = value;
    } else if (shownStamina < value) {
        ++shownStamina;
    }
}

void UnitStamina::ResetRound() {
    recovery[1] = 0;
    flags[1] = 0;
}

} // namespace Vantor::Velk
