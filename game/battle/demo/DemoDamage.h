#pragma once
// The arithmetic of a battle's attack: the power curve, the per-target damage rate, the damage of one
// unit's own attack and of the acting order's joint attack, and the joint-attack factor. Every random
// draw comes from the shared battle seed in a fixed order, so two peers that start from the same seed
// compute the same figures. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class BattleUnit;
class DemoSequencer;
struct DemoCut;

// (65^2.7 x x + 531^2.7)^0.37037036 x 0.06666667 in single precision.
float PowerCurve(float x);
// The damage rate of one hit of the attacker (may be null) on the target: guard, damage-taken and
// damage-dealt factors, doubled once for a target without stamina or a team without attacking units,
// and a random factor in [0.9, 1.1) drawn once when withRandom is non-zero.
float ComputeDamageRate(const BattleUnit* attacker, const BattleUnit& target, int32_t ignoreGuard,
                        int32_t ignoreTargetFactor, const BattleUnit* referenceTarget, int32_t withRandom);
// The damage of the attacker's own attack against the sequencer's defenderOrder. Draws once; 0 and no
// draw with an empty defenderOrder.
int32_t ComputeAttackDamage(const DemoSequencer& sequencer, const BattleUnit& attacker);
// Fills the cut's hpDamage, bonusDamage and staminaDamage from the sequencer's attackerOrder and
// defenderOrder: power swings, then the attackers' stamina rolls, then the damage draw.
void ComputeComboAttackDamage(const DemoSequencer& sequencer, DemoCut& cut);
// 1.2 for a hero leader and 1.4 for a berserker leader of an acting entry of two units or more, else 1.0.
float GetComboDamageFactor();

// The random factor of a draw: float(v & 0xFFFFFF) x 1.1920929e-8 + 0.9.
float DamageRandomFactor(uint32_t draw);

} // namespace Vantor::Velk
