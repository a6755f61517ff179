#include "game/battle/UnitStamina.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

size_t StaminaLayerIndex(StatLayer layer) {
    const int32_t index = static_cast<int32_t>(layer);
    return index >= 0 && index < 3 ? static_cast<size_t>(index) : 0;
}

// Battle (0) and round (1) only.
bool StaminaTwoLayer(StatLayer layer) {
    return layer == StatLayer::Battle || layer == StatLayer::Round;
}

BattleState* StaminaBattleState() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

} // namespace

float UnitStamina::ClashFactor() const {
    if (unit == nullptr || (unit->teamIndex != 0 && unit->teamIndex != 1)) {
        return 1.0f;
    }
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field == nullptr || field->GetActingTeam() != unit->teamIndex) {
        return 1.0f;
    }
    if (ClashManager::GetInstance().GetOutcome() != unit->teamIndex + 2) {
        return 1.0f;
    }
    return clashFactor[1] * clashFactor[0];
}

bool UnitStamina::IsInPlay() const {
    return unit == nullptr || (unit->flags & BattleUnit::kFlagFullStamina) == 0;
}

void UnitStamina::RefreshTint() {
    if (unit != nullptr) {
        unit->tint = value <= 0 ? BattleUnit::kExhaustedTint : 0u;
    }
}

void UnitStamina::AddInt(int32_t channel, int32_t amount, StatLayer layer) {
    const size_t index = StaminaLayerIndex(layer);
    switch (channel) {
    case kReductionCode:
        if (StaminaTwoLayer(layer)) {
            reduction[index] = SaturateToInt32(int64_t{reduction[index]} + amount);
        }
        break;
    case kEndureCode:
        if (layer == StatLayer::Battle) {
            endureCharges = SaturateToInt32(int64_t{endureCharges} + amount);
        }
        break;
    case kRecoveryCode:
        recovery[index] = SaturateToInt32(int64_t{recovery[index]} + amount);
        break;
    case kAddCode:
        Recover(amount);
        break;
    case kLossCode:
        // Never below 1; a unit already at 1 or less keeps what it has.
        if (!immune && IsInPlay() && value > 1 && amount > 0) {
            value = static_cast<int32_t>(std::max<int64_t>(int64_t{value} - amount, 1));
        }
        break;
    case kHitCode:
        Damage(amount, 0, 0);
        break;
    case kLiveHitCode:
        if (value > 0) {
            Damage(amount, 1, 0);
        }
        break;
    default:
        break;
    }
}

void UnitStamina::MulFloat(int32_t channel, float factor, StatLayer layer) {
    if (channel == kLossFactorCode && layer == StatLayer::Battle) {
        lossFactor *= factor;
    } else if (channel == kClashFactorCode && StaminaTwoLayer(layer)) {
        clashFactor[StaminaLayerIndex(layer)] *= factor;
    } else if (channel == kRecoveryCode && layer == StatLayer::Battle) {
        recovery[0] = SaturateToInt32(int64_t{recovery[0]} +
                                      TruncateToInt32(static_cast<float>(int64_t{recoveryBase} + recovery[0]) * (factor - 1.0f)));
        recovery[1] = TruncateToInt32(static_cast<float>(recovery[1]) * factor);
    } else if (channel == kRecoveryCode && layer == StatLayer::Round) {
        const int64_t total = int64_t{recovery[0]} + recoveryBase + recovery[1];
        recovery[1] = SaturateToInt32(int64_t{recovery[1]} + TruncateToInt32(static_cast<float>(total) * (factor - 1.0f)));
    }
}

void UnitStamina::SetInt(int32_t channel, int32_t v, StatLayer layer) {
    switch (channel) {
    case kReductionCode:
    case kRecoveryCode: {
        int32_t* battle = channel == kReductionCode ? &reduction[0] : &recovery[0];
        int32_t* round = channel == kReductionCode ? &reduction[1] : &recovery[1];
        const int32_t base = channel == kReductionCode ? reductionBase : recoveryBase;
        if (layer == StatLayer::Battle) {
            *battle = SaturateToInt32(int64_t{v} - base);
            *round = 0;
        } else if (layer == StatLayer::Round) {
            *round = SaturateToInt32(int64_t{v} - *battle - base);
        }
        break;
    }
    case kRestoreCode:
        if (layer == StatLayer::Battle) {
            value = restoreStamina > 0 ? restoreStamina : 1;
        }
        break;
    case kLossCode:
        if (!immune && IsInPlay() && value > 0) {
            value = std::max(v, 1);
        }
        break;
    default:
        break;
    }
}

void UnitStamina::SetFlag(int32_t channel, bool on, StatLayer layer) {
    if (channel != kNoLossFlag && channel != kKeepOneFlag && channel != kLimitedRecoveryFlag) {
        return;
    }
    if (channel == kLimitedRecoveryFlag && !StaminaTwoLayer(layer)) {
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
    if (channel < 0 || channel > kLimitedRecoveryFlag) {
        return false;
    }
    const uint32_t bit = 1u << channel;
    return ((flags[0] | flags[1] | flags[2]) & bit) != 0;
}

void UnitStamina::ResetRound() {
    recovery[1] = 0;
    reduction[1] = 0;
    clashFactor[1] = 1.0f;
    flags[1] = 0;
    chargeCost = 0;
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

float UnitStamina::DamageFactor() const {
    const int64_t percent = std::clamp<int64_t>(int64_t{reduction[1]} + reduction[0] + reductionBase, 0, 100);
    const float kept = 1.0f - static_cast<float>(percent) * 0.01f;
    return ClashFactor() * kept * lossFactor;
}

bool UnitStamina::IsProtected() const {
    return DamageFactor() <= 0.0f || HasFlag(kNoLossFlag);
}

void UnitStamina::Recover(int32_t amount) {
    value = static_cast<int32_t>(std::min<int64_t>(int64_t{value} + amount, kFull));
    RefreshTint();
}

void UnitStamina::Damage(int32_t amount, int32_t keepAlive, int32_t flat) {
    if (!IsInPlay()) {
        return;
    }
    const bool ordinaryResting = unit != nullptr && unit->chara.specialKind <= 2 && unit->zone == 0;
    int64_t damage = 0;
    if (!ordinaryResting && !IsProtected()) {
        const int64_t raw = int64_t{amount} + attackDamageBonus;
        damage = flat == 1 ? raw : TruncateToInt32(DamageFactor() * static_cast<float>(raw));
    }
    const bool hadStamina = value > 0;
    value = SaturateToInt32(int64_t{value} - damage);
    if (value <= 0) {
        value = 0;
        const bool enduring = HasFlag(kKeepOneFlag);
        if (enduring || endureCharges > 0 || keepAlive == 1) {
            value = 1;
            if (endureCharges > 0 && !(enduring && endureCharges == 1)) {
                --endureCharges;
            }
        } else if (hadStamina && unit != nullptr && (unit->teamIndex == 0 || unit->teamIndex == 1)) {
            // Counted once, by the hit that empties the unit.
            if (BattleState* state = StaminaBattleState()) {
                ++state->exhaustedUnits[static_cast<size_t>(unit->teamIndex)];
            }
        }
    }
    RefreshTint();
    attackDamageBonus = 0;
    flags[2] = 0;
}

int32_t UnitStamina::RecoveryAmount() const {
    if (HasFlag(kLimitedRecoveryFlag)) {
        return 1;
    }
    return std::max(SaturateToInt32(int64_t{recovery[1]} + recovery[0] + recoveryBase), 1);
}

void UnitStamina::EndRound() {
    if (unit != nullptr && unit->chara.specialKind > 2) {
        return;
    }
    const int32_t zone = unit != nullptr ? unit->zone : 0;
    if (zone > 0) {
        if (chargeCost > 0 && IsInPlay() && value > 0) {
            value = static_cast<int32_t>(std::max<int64_t>(int64_t{value} - chargeCost, 1));
        }
    } else {
        value = static_cast<int32_t>(std::min<int64_t>(int64_t{value} + RecoveryAmount(), kFull));
        RefreshTint();
        if (unit != nullptr && unit->teamIndex == 0) {
            if (BattleState* state = StaminaBattleState()) {
                state->sideZeroRestCounter = 0;
            }
        }
    }
}

} // namespace Vantor::Velk
