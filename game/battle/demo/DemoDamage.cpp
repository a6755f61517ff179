#include "game/battle/demo/DemoDamage.h"

#include "game/battle/BattleChara.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/demo/DemoSequencer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr const char* kDemoLogChannel = "battle";
constexpr int32_t kDamageUnitSlots = 9;
constexpr int32_t kNoAttackKindA = 5;
constexpr int32_t kNoAttackKindB = 8;
constexpr int32_t kFirstNonActorKind = 16;
constexpr int32_t kHeroType = 1;
constexpr int32_t kBerserkerType = 2;

float FloatBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

int32_t Int(const BattleUnit& unit, int32_t channel, StatLayer layer) {
    return unit.chara.GetInt(channel, layer);
}

float Float(const BattleUnit& unit, int32_t channel, StatLayer layer) {
    return unit.chara.GetFloat(channel, layer);
}

// Flags 30-32 count in the battle and round layers; 42-44 in all three.
bool HasFlag(const BattleUnit& unit, int32_t channel) {
    const BattleChara& chara = unit.chara;
    const bool inFirstTwo = chara.GetFlag(channel, StatLayer::Battle) || chara.GetFlag(channel, StatLayer::Round);
    return channel >= 42 ? inFirstTwo || chara.GetFlag(channel, StatLayer::Attack) : inFirstTwo;
}

float ProductOfLayers(const BattleUnit& unit, int32_t channel) {
    return Float(unit, channel, StatLayer::Round) * Float(unit, channel, StatLayer::Battle) *
           Float(unit, channel, StatLayer::Attack);
}

// The collectible ball's power bonus of a unit that carries one; balls are not carried yet.
int32_t BallPowerBonus(const BattleUnit& /*unit*/) {
    return 0;
}

float Curve(const BattleUnit& unit) {
    const float sum = static_cast<float>(unit.chara.GetPowerSum());
    const int32_t power = static_cast<int32_t>(std::max(sum, 0.0f)) + BallPowerBonus(unit);
    return PowerCurve(static_cast<float>(power));
}

int32_t DefendingTeam(const BattleField& field) {
    return field.orders[0].acting != 0 ? 1 : 0;
}

int32_t ActingTeam(const BattleField& field) {
    return field.orders[0].acting != 0 ? 0 : 1;
}

const BattleUnit* UnitAt(const BattleField* field, int32_t team, int32_t slot) {
    return field != nullptr && slot >= 0 && slot < kDamageUnitSlots ? field->GetUnitAt(team, slot) : nullptr;
}

// The summed rates of one attacker over defenderOrder (main target as the reference).
float SumRates(const BattleUnit& attacker, const BattleField& field, const OrderEntry& defenders,
               const BattleUnit* mainTarget) {
    float sum = 0.0f;
    for (const int32_t slot : defenders.slots) {
        if (const BattleUnit* target = UnitAt(&field, DefendingTeam(field), slot)) {
            sum += ComputeDamageRate(&attacker, *target, 0, 0, mainTarget, 0);
        }
    }
    return sum;
}

} // namespace

float PowerCurve(float x) {
    const float exponent = FloatBits(0x402CCCCDu);
    const float a = std::pow(65.0f, exponent);
    const float b = std::pow(531.0f, exponent);
    const float c = a * x + b;
    const float d = std::pow(c, FloatBits(0x3EBDA12Fu));
    return d * FloatBits(0x3D888889u);
}

float DamageRandomFactor(uint32_t draw) {
    return static_cast<float>(draw & 0xFFFFFFu) * FloatBits(0x324CCCCDu) + 0.9f;
}

float ComputeDamageRate(const BattleUnit* attacker, const BattleUnit& target, int32_t ignoreGuard,
                        int32_t ignoreTargetFactor, const BattleUnit* referenceTarget, int32_t withRandom) {
    float rate = ignoreGuard != 0 || (attacker != nullptr && HasFlag(*attacker, 42)) ? 1.0f
                                                                                      : target.chara.GetGuardFactor();
    if (ignoreTargetFactor == 0 && (attacker == nullptr || !HasFlag(*attacker, 43))) {
        rate *= HasFlag(target, 32) ? 1.0f : ProductOfLayers(target, 8);
    }
    const BattleUnit& reference = referenceTarget != nullptr ? *referenceTarget : target;
    if (attacker != nullptr && !HasFlag(reference, 44)) {
        rate *= HasFlag(*attacker, 30) ? 1.0f : ProductOfLayers(*attacker, 4);
    }
    bool doubled = target.stamina.stamina <= 0;
    if (!doubled) {
        const BattleField* field = DemoSequencer::Field();
        const int32_t team = target.team != nullptr ? target.teamIndex
                                                    : (field != nullptr ? DefendingTeam(*field) : target.teamIndex);
        const TeamOrder* order = field != nullptr ? field->GetTeamOrder(team) : nullptr;
        doubled = order != nullptr && order->zoneSlots.empty();
    }
    if (doubled) {
        rate = rate + rate;
    }
    if (withRandom != 0) {
        const uint32_t v = NextBattleRandom();
        rate *= static_cast<float>(v & 0xFFFFFFu) * FloatBits(0x33800000u) * FloatBits(0x3E4CCCCDu) + 0.9f;
    }
    return rate;
}

int32_t ComputeAttackDamage(const DemoSequencer& sequencer, const BattleUnit& attacker) {
    const BattleField* field = DemoSequencer::Field();
    const OrderEntry& defenders = sequencer.defenderOrder;
    if (field == nullptr || defenders.slots.empty()) {
        LogPrint(kDemoLogChannel, "DemoSequencer: attack damage without targets is 0");
        return 0;
    }
    const BattleUnit* mainTarget = UnitAt(field, DefendingTeam(*field), defenders.slots.front());
    const int32_t moveValue = attacker.chara.specialMoveValues[0];
    const float power = Curve(attacker) * static_cast<float>(moveValue);
    float sum = SumRates(attacker, *field, defenders, mainTarget);
    if (mainTarget == nullptr || !HasFlag(*mainTarget, 44)) {
        sum *= HasFlag(attacker, 30) ? 1.0f : ProductOfLayers(attacker, 12);
    }
    const float r = DamageRandomFactor(NextBattleRandom());
    const int32_t flat = TruncateToInt32(static_cast<float>(Int(attacker, 10, StatLayer::Battle)) *
                                         Float(attacker, 16, StatLayer::Battle));
    const float count = static_cast<float>(defenders.slots.size());
    return TruncateToInt32(((sum / count) * power) * r + static_cast<float>(flat));
}

void ComputeComboAttackDamage(const DemoSequencer& sequencer, DemoCut& cut) {
    BattleField* field = DemoSequencer::Field();
    const OrderEntry& defenders = sequencer.defenderOrder;
    if (field == nullptr || defenders.slots.empty()) {
        LogPrint(kDemoLogChannel, "DemoSequencer: joint attack damage without targets is 0");
        cut.hpDamage = cut.bonusDamage = cut.staminaDamage = 0;
        return;
    }
    const int32_t acting = ActingTeam(*field);
    const int32_t defending = DefendingTeam(*field);
    for (const int32_t team : {acting, defending}) {
        for (int32_t slot = 0; slot < kDamageUnitSlots; ++slot) {
            BattleUnit* unit = field->GetUnitAt(team, slot);
            if (unit == nullptr || unit->actionState == 0 || unit->chara.specialKind >= kFirstNonActorKind) {
                continue;
            }
            unit->chara.powerSwing = 0;
            const int32_t h = Int(*unit, 21, StatLayer::Battle) + Int(*unit, 21, StatLayer::Round);
            if (h > 0) {
                const uint32_t span = static_cast<uint32_t>(2 * h + 1);
                unit->chara.powerSwing = static_cast<int32_t>(NextBattleRandom() % span) - h;
            }
        }
    }
    const BattleUnit* mainTarget = UnitAt(field, defending, defenders.slots.front());
    const float count = static_cast<float>(defenders.slots.size());
    float total = 0.0f;
    float bonus = 0.0f;
    float stamina = 0.0f;
    for (const int32_t slot : sequencer.attackerOrder.slots) {
        const BattleUnit* unit = UnitAt(field, acting, slot);
        if (unit == nullptr || unit->chara.specialKind == kNoAttackKindA || unit->chara.specialKind == kNoAttackKindB) {
            continue;
        }
        const float power = Curve(*unit) * static_cast<float>(unit->chara.unitValues[0]);
        const float rates = SumRates(*unit, *field, defenders, mainTarget);
        total += power * (rates / count);
        const int32_t bonusSum = Int(*unit, 3, StatLayer::Attack) + Int(*unit, 3, StatLayer::Round) +
                                 Int(*unit, 3, StatLayer::Battle);
        bonus += static_cast<float>(TruncateToInt32(static_cast<float>(bonusSum) * Float(*unit, 16, StatLayer::Battle)));
        const int32_t high = unit->chara.unitValues[1];
        const int32_t low = unit->chara.unitValues[2];
        int32_t roll = high;
        if (low < high) {
            roll = low + static_cast<int32_t>(NextBattleRandom() % static_cast<uint32_t>(high - low + 1));
        }
        const float staminaFactor = Float(*unit, 5, StatLayer::Round) * Float(*unit, 5, StatLayer::Battle);
        const int32_t base = Int(*unit, 1, StatLayer::Round) + Int(*unit, 1, StatLayer::Battle) + roll;
        stamina += static_cast<float>(Int(*unit, 6, StatLayer::Attack) + Int(*unit, 6, StatLayer::Round) +
                                      Int(*unit, 6, StatLayer::Battle) +
                                      TruncateToInt32(static_cast<float>(base) * staminaFactor));
    }
    const float factor = GetComboDamageFactor();
    const float r = DamageRandomFactor(NextBattleRandom());
    cut.hpDamage = TruncateToInt32((total * factor) * r);
    cut.bonusDamage = TruncateToInt32(bonus);
    cut.staminaDamage = TruncateToInt32(stamina);
}

float GetComboDamageFactor() {
    const BattleField* field = DemoSequencer::Field();
    if (field == nullptr) {
        return 1.0f;
    }
    const OrderEntry& current = field->orders[static_cast<size_t>(ActingTeam(*field))].current;
    if (current.slots.size() < 2) {
        return 1.0f;
    }
    const BattleUnit* leader = UnitAt(field, ActingTeam(*field), current.slots.front());
    const int32_t type = leader != nullptr ? leader->chara.battleType : -1;
    return type == kHeroType ? 1.2f : type == kBerserkerType ? 1.4f : 1.0f;
}

} // namespace Vantor::Velk
