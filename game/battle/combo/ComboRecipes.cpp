#include "game/battle/combo/ComboRecipes.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Vantor::Velk {

namespace {

using P = ComboPick;
using O = ComboOp;
using V = ComboValue;
using W = ComboWhen;
using S = ComboShow;

// Character stat codes.
constexpr int16_t kPower = 0;
constexpr int16_t kGuard = 2;
constexpr int16_t kAttack = 4;
constexpr int16_t kTaken = 8;
// Stamina codes: add (capped at 100), loss (never below 1), the set of the stamina itself.
constexpr int16_t kStaminaAdd = 8;
constexpr int16_t kStaminaLoss = 10;
// Durations.
constexpr int8_t kLasting = 0;
constexpr int8_t kRound = 1;
// Cameras.
constexpr int8_t kOwn = 0;
constexpr int8_t kField = 2;

constexpr int32_t kFilterFloor = 3000;
constexpr int32_t kStaminaCap = 30;

constexpr ComboStep Do(ComboPick pick, ComboOp op, int16_t code, float value = 0.0f, int8_t duration = kLasting) {
    ComboStep step;
    step.pick = pick;
    step.op = op;
    step.code = code;
    step.value = value;
    step.duration = duration;
    return step;
}
constexpr ComboStep Add(ComboPick pick, int16_t code, float value, int8_t duration = kLasting) {
    return Do(pick, O::CharaAdd, code, value, duration);
}
constexpr ComboStep Mul(ComboPick pick, int16_t code, float value, int8_t duration = kLasting) {
    return Do(pick, O::CharaMul, code, value, duration);
}
constexpr ComboStep Flag(ComboPick pick, int16_t code, int8_t duration = kLasting) {
    return Do(pick, O::CharaFlag, code, 1.0f, duration);
}
constexpr ComboStep Stamina(ComboPick pick, float value) {
    return Do(pick, O::StaminaAdd, kStaminaAdd, value);
}
constexpr ComboStep StaminaToOne(ComboPick pick) {
    return Do(pick, O::StaminaSet, kStaminaLoss, 1.0f);
}
constexpr ComboStep StaminaFlag(ComboPick pick, int16_t code, int8_t duration = kLasting) {
    return Do(pick, O::StaminaFlag, code, 1.0f, duration);
}

struct RecipeMaker {
    ComboRecipe recipe;
    constexpr RecipeMaker Demo() const {
        RecipeMaker made = *this;
        made.recipe.demo = 1;
        return made;
    }
    constexpr RecipeMaker CutIn(uint8_t value) const {
        RecipeMaker made = *this;
        made.recipe.cutIn = value;
        return made;
    }
    constexpr RecipeMaker Link(ComboLink link) const {
        RecipeMaker made = *this;
        made.recipe.link = link;
        return made;
    }
};

constexpr RecipeMaker R(ComboClass cls, const char* name, ComboShow show, int8_t camera, uint8_t paramCount,
                        uint8_t floatParams, std::initializer_list<ComboStep> steps) {
    RecipeMaker made;
    made.recipe.cls = cls;
    made.recipe.name = name;
    made.recipe.show = show;
    made.recipe.camera = camera;
    made.recipe.paramCount = paramCount;
    made.recipe.floatParams = floatParams;
    for (const ComboStep& step : steps) {
        made.recipe.steps[made.recipe.stepCount++] = step;
    }
    return made;
}

using C = ComboClass;

constexpr std::array<ComboRecipe, kComboClassCount> kRecipes = {
    R(C::ChosenBoost, "ChosenBoost", S::Chosen, kOwn, 0, 0, {Add(P::Stored, kPower, 20000), Stamina(P::Stored, 100)})
        .Demo()
        .Link(ComboLink::ChosenNames)
        .recipe,
    R(C::EnemyAttackDown, "EnemyAttackDown", S::OtherDebuff, kField, 1, 0b1,
      {Mul(P::Other, kAttack, 0, kRound).From(0, V::OneMinusParam)})
        .recipe,
    R(C::EnemyCollapse, "EnemyCollapse", S::OtherDebuff, kField, 0, 0,
      {Mul(P::Other, kAttack, 0.5f), StaminaToOne(P::Other),
       Do(P::OtherTeam, O::TeamAdd, 9, -1.0f).Computed(V::Energy)})
        .recipe,
    R(C::EnemyDamageUp, "EnemyDamageUp", S::OtherDebuff, kField, 1, 0b1,
      {Mul(P::Other, kTaken, 0, kRound).From(0, V::OnePlusParam)})
        .recipe,
    R(C::EnemyEnergyDown, "EnemyEnergyDown", S::OtherDebuff, kField, 1, 0,
      {Do(P::OtherTeam, O::TeamAdd, 8).From(0, V::NegParam)})
        .recipe,
    R(C::EnemyFlag30, "EnemyFlag30", S::OtherDebuff, kField, 0, 0, {Flag(P::Other, 30)}).recipe,
    R(C::EnemyFlag38, "EnemyFlag38", S::OtherDebuff, kField, 0, 0, {Flag(P::Other, 38)}).recipe,
    R(C::EnemyFlag40, "EnemyFlag40", S::OtherDebuff, kField, 0, 0, {Flag(P::Other, 40, kRound)}).recipe,
    R(C::EnemyFlagAndValue2, "EnemyFlagAndValue2", S::OtherDebuff, kField, 0, 0,
      {StaminaFlag(P::Other, 2, kRound), Do(P::OtherTeam, O::TeamSet, 2, 3000, kRound)})
        .recipe,
    R(C::EnemyGuardDown, "EnemyGuardDown", S::OtherDebuff, kField, 1, 0,
      {Add(P::Other, kGuard, 0).From(0, V::NegParam)})
        .recipe,
    R(C::EnemyGuardDownFixed, "EnemyGuardDownFixed", S::OtherDebuff, kField, 0, 0, {Add(P::Other, kGuard, -1000)})
        .recipe,
    R(C::EnemyHalfPowerGuard, "EnemyHalfPowerGuard", S::OtherDebuff, kField, 0, 0,
      {Mul(P::Other, kPower, 0.5f, kRound), Mul(P::Other, kGuard, 0.5f, kRound)})
        .recipe,
    R(C::EnemyPowerDown, "EnemyPowerDown", S::OtherDebuff, kField, 1, 0,
      {Add(P::Other, kPower, 0).From(0, V::NegParam)})
        .recipe,
    R(C::EnemyPowerGuardDown, "EnemyPowerGuardDown", S::OtherDebuff, kField, 2, 0,
      {Add(P::Other, kPower, 0, kRound).From(0, V::NegParam), Add(P::Other, kGuard, 0, kRound).From(1, V::NegParam)})
        .recipe,
    R(C::EnemyResistZero, "EnemyResistZero", S::OtherDebuff, kField, 0, 0, {Do(P::Other, O::StaminaSet, 5, 0, kRound)})
        .recipe,
    R(C::EnemyStaminaDown, "EnemyStaminaDown", S::OtherDebuff, kField, 0, 0,
      {Do(P::Other, O::StaminaAdd, kStaminaLoss, 50)})
        .recipe,
    R(C::EnemyStaminaFlag2, "EnemyStaminaFlag2", S::OtherDebuff, kField, 0, 0, {StaminaFlag(P::Other, 2, kRound)})
        .recipe,
    R(C::EnemyStat12, "EnemyStat12", S::OtherDebuff, kField, 0, 0, {Mul(P::Other, 12, 0.7f)}).recipe,
    R(C::EnemyStat20, "EnemyStat20", S::OtherDebuff, kField, 1, 0, {Add(P::Other, 20, 0, kRound).From(0)}).recipe,
    R(C::EnemyStat20Lasting, "EnemyStat20Lasting", S::OtherDebuff, kField, 0, 0, {Add(P::Other, 20, 2)}).recipe,
    R(C::EnemyStat21, "EnemyStat21", S::OtherDebuff, kField, 0, 0, {Add(P::Other, 21, 3, kRound)}).recipe,
    R(C::EnemyStat7Down, "EnemyStat7Down", S::OtherDebuff, kField, 1, 0,
      {Do(P::Other, O::StaminaAdd, 7).From(0, V::NegParam)})
        .recipe,
    R(C::EnemyTeamFlag3, "EnemyTeamFlag3", S::OtherDebuff, kField, 0, 0, {Do(P::OtherTeam, O::TeamFlag, 3, 1, kRound)})
        .recipe,
    R(C::EnemyTeamFlag4, "EnemyTeamFlag4", S::OtherDebuff, kField, 0, 0, {Do(P::OtherTeam, O::TeamFlag, 4, 1, kRound)})
        .recipe,
    R(C::EnemyTeamFlag6, "EnemyTeamFlag6", S::OtherDebuff, kField, 0, 0, {Do(P::OtherTeam, O::TeamFlag, 6, 1, kRound)})
        .recipe,
    R(C::EnemyTeamValue2, "EnemyTeamValue2", S::OtherDebuff, kField, 1, 0,
      {Do(P::OtherTeam, O::TeamSet, 2, 0, kRound).From(0)})
        .recipe,
    R(C::EnergyBoostBoth, "EnergyBoostBoth", S::BothBuff, kField, 0, 0, {Do(P::BothTeams, O::TeamAdd, 8, 10)}).recipe,
    R(C::EnergyDouble, "EnergyDouble", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::TeamAdd, 8, 1).Computed(V::Energy)})
        .recipe,
    R(C::EnergyDownFlag38, "EnergyDownFlag38", S::OtherDebuff, kField, 0, 0,
      {Do(P::OtherTeam, O::TeamAdd, 8, -5), Flag(P::Other, 38)})
        .recipe,
    R(C::EnergyDrainBoth, "EnergyDrainBoth", S::BothDebuff, kField, 0, 0, {Do(P::BothTeams, O::TeamAdd, 8, -10)})
        .recipe,
    R(C::EnergyLock, "EnergyLock", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::TeamFlag, 10, 1)}).recipe,
    R(C::EnergyLockFlag33, "EnergyLockFlag33", S::OwnBuff, kOwn, 0, 0,
      {Do(P::OwnTeam, O::TeamFlag, 10, 1), Flag(P::Own, 33)})
        .recipe,
    R(C::EnergyPower, "EnergyPower", S::OwnBuff, kOwn, 0, 0,
      {Add(P::Own, kPower, 3000, kRound).Computed(V::EnergyThreshold)})
        .recipe,
    R(C::EnergyPowerTeam, "EnergyPowerTeam", S::OwnBuff, kOwn, 0, 0,
      {Add(P::Own, kPower, 2000, kRound).Computed(V::Energy)})
        .recipe,
    R(C::EnergySwap, "EnergySwap", S::EnergySwap, kField, 0, 0,
      {Do(P::BothTeams, O::EnergySwap, 0), Do(P::Other, O::StaminaAdd, kStaminaLoss, 100)})
        .recipe,
    R(C::HealPower, "HealPower", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::Heal, 0, 2000), Add(P::Own, kPower, 2000)})
        .recipe,
    R(C::HealStamina, "HealStamina", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::Heal, 0, 5000), Stamina(P::Own, 50)})
        .recipe,
    R(C::HpPlateValue2, "HpPlateValue2", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::PlateSet, 2, 4000, kRound)}).recipe,
    R(C::HpPower, "HpPower", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, kPower, 1, kRound).Computed(V::TeamHp)}).recipe,
    R(C::HpRestore, "HpRestore", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::HpRestore, 0)}).recipe,
    R(C::IronBody, "IronBody", S::OwnBuff, kOwn, 0, 0,
      {Add(P::Own, 26, 100, kRound), Do(P::Own, O::StaminaMul, 4, 0, kRound)})
        .recipe,
    R(C::ModifierWipe, "ModifierWipe", S::OtherDebuff, kField, 2, 0,
      {Do(P::Other, O::WipePower, kPower).When(W::ParamNonZero, 0),
       Do(P::Other, O::WipeGuard, kGuard).When(W::ParamNonZero, 1)})
        .recipe,
    R(C::OwnerAttack, "OwnerAttack", S::OwnerBuff, kOwn, 0, 0, {Mul(P::Owner, kAttack, 2), Add(P::Owner, 20, -2)})
        .recipe,
    R(C::OwnerPowerGuard, "OwnerPowerGuard", S::OwnerBuff, kOwn, 1, 0,
      {Add(P::Owner, kPower, 0).From(0), Add(P::Owner, kGuard, 0).From(0)})
        .recipe,
    R(C::PartnerAttack, "PartnerAttack", S::PlacedButOwnerBuff, kOwn, 0, 0,
      {Add(P::PlacedButOwner, 20, -2, kRound), Mul(P::PlacedButOwner, kAttack, 3, kRound)})
        .recipe,
    R(C::PlacedAttack, "PlacedAttack", S::PlacedBuff, kOwn, 0, 0, {Mul(P::Placed, kAttack, 1.5f, kRound)}).recipe,
    R(C::PlacedDamageTaken, "PlacedDamageTaken", S::PlacedBuff, kOwn, 1, 0b1,
      {Mul(P::Placed, kTaken, 0, kRound).From(0)})
        .recipe,
    R(C::PlacedDoubleAttack, "PlacedDoubleAttack", S::PlacedBuff, kOwn, 0, 0, {Mul(P::Placed, kAttack, 2)}).recipe,
    R(C::PlacedEnergyPower, "PlacedEnergyPower", S::PlacedBuff, kOwn, 0, 0,
      {Add(P::Placed, kPower, 2500, kRound).Computed(V::EnergyThreshold)})
        .recipe,
    R(C::PlacedFlag41, "PlacedFlag41", S::PlacedBuff, kOwn, 0, 0, {Flag(P::Placed, 41)}).recipe,
    R(C::PlacedFlag42, "PlacedFlag42", S::PlacedBuff, kOwn, 0, 0, {Flag(P::Placed, 42)}).recipe,
    R(C::PlacedHalfDamage, "PlacedHalfDamage", S::PlacedBuff, kOwn, 0, 0, {Mul(P::Placed, kTaken, 0.5f)}).recipe,
    R(C::PlacedStamina, "PlacedStamina", S::PlacedBuff, kOwn, 0, 0, {Stamina(P::Placed, 100)}).recipe,
    R(C::PlacedStaminaStat17, "PlacedStaminaStat17", S::PlacedBuff, kOwn, 0, 0,
      {Stamina(P::Placed, 50), Add(P::Placed, 17, 1000)})
        .recipe,
    R(C::PlacedStaminaStat18, "PlacedStaminaStat18", S::PlacedBuff, kOwn, 0, 0,
      {Stamina(P::Placed, 100), Mul(P::Placed, 18, 2, kRound)})
        .recipe,
    R(C::PlacedStaminaStat20, "PlacedStaminaStat20", S::PlacedBuff, kOwn, 0, 0,
      {Stamina(P::Placed, 100), Add(P::Placed, 20, -2)})
        .recipe,
    R(C::PlacedStat12, "PlacedStat12", S::PlacedBuff, kOwn, 0, 0, {Mul(P::Placed, 12, 2)}).recipe,
    R(C::PlacedStat20, "PlacedStat20", S::PlacedBuff, kOwn, 0, 0, {Add(P::Placed, 20, -2)}).recipe,
    R(C::PlacedStat20And25, "PlacedStat20And25", S::PlacedBuff, kOwn, 0, 0,
      {Add(P::Placed, 20, -1, kRound), Add(P::Placed, 25, 1500, kRound)})
        .recipe,
    R(C::PlacedStat20And27, "PlacedStat20And27", S::PlacedBuff, kOwn, 0, 0,
      {Add(P::Placed, 20, -1), Add(P::Placed, 27, 20)})
        .recipe,
    R(C::PlacedStat25, "PlacedStat25", S::PlacedBuff, kOwn, 1, 0, {Add(P::Placed, 25, 0).From(0)}).recipe,
    R(C::PlacedStat25Fixed, "PlacedStat25Fixed", S::PlacedBuff, kOwn, 0, 0, {Add(P::Placed, 25, 2000)}).recipe,
    R(C::PlacedStat27, "PlacedStat27", S::PlacedBuff, kOwn, 0, 0, {Add(P::Placed, 27, 50, kRound)}).recipe,
    R(C::PlacedStat3And17, "PlacedStat3And17", S::OtherDebuff, kOwn, 0, 0,
      {Add(P::Placed, 3, 5000), Add(P::Placed, 17, 5000), Add(P::Other, 20, 5)})
        .recipe,
    R(C::PlacedStats, "PlacedStats", S::PlacedBuff, kOwn, 7, 0b1000,
      {Add(P::Placed, kPower, 0).From(0), Add(P::Placed, kGuard, 0).From(1), Add(P::Placed, 1, 0).From(2),
       Mul(P::Placed, 18, 0).From(3), StaminaFlag(P::Placed, 0).When(W::ParamNonZero, 4),
       Flag(P::Placed, 41, kRound).When(W::ParamNonZero, 5), StaminaFlag(P::Placed, 1).When(W::ParamNonZero, 6)})
        .recipe,
    R(C::PowerVsGuard, "PowerVsGuard", S::OwnBuffOtherDebuff, kField, 0, 0,
      {Add(P::Own, kPower, 1000), Add(P::Other, kGuard, -1000)})
        .recipe,
    R(C::Revival, "Revival", S::OwnBuff, kOwn, 1, 0, {Do(P::OwnTeam, O::Revival, 0).From(0)}).recipe,
    R(C::RoundPower, "RoundPower", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, kPower, 1000, kRound).Computed(V::Round)})
        .recipe,
    R(C::SquadBoost, "SquadBoost", S::OwnBuff, kOwn, 0, 0, {Add(P::Placed, kPower, 4000), Add(P::Placed, 1, 10000)})
        .Demo()
        .Link(ComboLink::SquadNames)
        .recipe,
    R(C::StaminaAndFlag40, "StaminaAndFlag40", S::OwnBuffOtherDebuff, kField, 0, 0,
      {Stamina(P::Own, 100), Flag(P::Other, 40, kRound)})
        .recipe,
    R(C::StaminaAndPressure, "StaminaAndPressure", S::OwnBuffOtherDebuff, kField, 0, 0,
      {Stamina(P::Own, 100), Add(P::Other, 20, 5)})
        .Demo()
        .recipe,
    R(C::StaminaBoth, "StaminaBoth", S::BothBuff, kField, 0, 0, {Stamina(P::Both, 100)}).recipe,
    R(C::StaminaCap30, "StaminaCap30", S::OtherDebuff, kField, 0, 0,
      {Do(P::Other, O::StaminaAdd, kStaminaLoss, kStaminaCap).Computed(V::StaminaOver).Only(ComboFilter::StaminaAbove)})
        .recipe,
    R(C::StaminaCrash, "StaminaCrash", S::BothDebuff, kField, 0, 0, {StaminaToOne(P::Both)}).recipe,
    R(C::StaminaFlag0, "StaminaFlag0", S::OwnBuff, kOwn, 0, 0, {StaminaFlag(P::Own, 0)}).recipe,
    R(C::StaminaFlag1, "StaminaFlag1", S::OwnBuff, kOwn, 0, 0, {StaminaFlag(P::Own, 1)}).recipe,
    R(C::StaminaSwap, "StaminaSwap", S::StaminaSwap, kField, 0, 0, {Do(P::Stored, O::StaminaSwap, 0)}).recipe,
    R(C::Stat20Both, "Stat20Both", S::Stat20Both, kField, 2, 0,
      {Add(P::Own, 20, 0, kRound).From(0).When(W::ParamNonZero, 0),
       Add(P::Other, 20, 0, kRound).From(1).When(W::ParamNonZero, 1)})
        .recipe,
    R(C::Stat7Double, "Stat7Double", S::OwnBuff, kOwn, 0, 0, {Do(P::Own, O::StaminaAdd, 7, 1).Computed(V::Recovery)})
        .recipe,
    R(C::StrongGuardSeal, "StrongGuardSeal", S::FilteredDebuff, kField, 0, 0,
      {Do(P::Other, O::CharaSet, kGuard, 1, kRound).Only(ComboFilter::GuardAtLeast)})
        .recipe,
    R(C::StrongPowerSeal, "StrongPowerSeal", S::FilteredDebuff, kField, 0, 0,
      {Do(P::Other, O::CharaSet, kPower, 1, kRound).Only(ComboFilter::PowerAtLeast)})
        .recipe,
    R(C::TallyPower, "TallyPower", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, kPower, 1).Computed(V::TeamHp)}).recipe,
    R(C::TeamDamageTaken, "TeamDamageTaken", S::OwnBuff, kOwn, 1, 0b1, {Mul(P::Own, kTaken, 0).From(0)}).recipe,
    R(C::TeamFlag33, "TeamFlag33", S::OwnBuff, kOwn, 0, 0, {Flag(P::Own, 33)}).recipe,
    R(C::TeamFlag41, "TeamFlag41", S::OwnBuff, kOwn, 1, 0, {Flag(P::Own, 41).RoundBy(0)}).recipe,
    R(C::TeamFlag43, "TeamFlag43", S::OwnBuff, kOwn, 0, 0, {Flag(P::Own, 43)}).recipe,
    R(C::TeamFortify, "TeamFortify", S::OwnBuff, kOwn, 0, 0,
      {Stamina(P::Own, 100), Mul(P::Own, kTaken, 0.5f), Mul(P::Own, kAttack, 2)})
        .Demo()
        .recipe,
    R(C::TeamHeal, "TeamHeal", S::OwnBuff, kOwn, 2, 0, {Do(P::OwnTeam, O::TeamHeal, 0)}).recipe,
    R(C::TeamPowerGuard, "TeamPowerGuard", S::OwnBuff, kOwn, 1, 0,
      {Add(P::Own, kPower, 0).From(0), Add(P::Own, kGuard, 0).From(0)})
        .recipe,
    R(C::TeamPowerStamina, "TeamPowerStamina", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, kPower, 5000), Stamina(P::Own, 50)})
        .recipe,
    R(C::TeamScale, "TeamScale", S::OwnBuff, kOwn, 2, 0b11,
      {Mul(P::Own, kPower, 0).From(0), Mul(P::Own, kGuard, 0).From(1)})
        .recipe,
    R(C::TeamStamina, "TeamStamina", S::OwnBuff, kOwn, 1, 0, {Stamina(P::Own, 0).From(0)}).recipe,
    R(C::TeamStat1, "TeamStat1", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, 1, 10000, kRound)}).recipe,
    R(C::TeamStat18, "TeamStat18", S::OwnBuff, kOwn, 0, 0, {Mul(P::Own, 18, 1.5f)}).CutIn(2).recipe,
    R(C::TeamStat18Round, "TeamStat18Round", S::OwnBuff, kOwn, 0, 0, {Mul(P::Own, 18, 1.5f, kRound)}).recipe,
    R(C::TeamStat20, "TeamStat20", S::OwnBuff, kOwn, 2, 0, {Add(P::Own, 20, 0).From(0).RoundBy(1)}).recipe,
    R(C::TeamStat27, "TeamStat27", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, 27, 10)}).recipe,
    R(C::TeamStat27And17, "TeamStat27And17", S::OwnBuff, kOwn, 0, 0, {Add(P::Own, 27, 20), Add(P::Own, 17, 1000)})
        .recipe,
    R(C::TeamStats, "TeamStats", S::OwnBuff, kOwn, 5, 0b1100,
      {Add(P::Own, kPower, 0).From(0).RoundBy(4), Add(P::Own, kGuard, 0).From(1).RoundBy(4),
       Mul(P::Own, kAttack, 0).From(2).RoundBy(4), Mul(P::Own, kTaken, 0).From(3).RoundBy(4)})
        .recipe,
    R(C::TeamValue0, "TeamValue0", S::OwnBuff, kOwn, 1, 0, {Do(P::OwnTeam, O::TeamAdd, 0, 0, kRound).From(0)}).recipe,
    R(C::TeamValue1, "TeamValue1", S::OwnBuff, kOwn, 1, 0, {Do(P::OwnTeam, O::TeamAdd, 1, 0, kRound).From(0)}).recipe,
    R(C::TeamValueAndCrash, "TeamValueAndCrash", S::OwnBuffOtherDebuff, kField, 0, 0,
      {Do(P::OwnTeam, O::TeamAdd, 0, 20000), StaminaToOne(P::Other)})
        .Demo()
        .recipe,
    R(C::TopThreeDown, "TopThreeDown", S::TopThreeByPower, kField, 2, 0,
      {Add(P::Stored, kPower, 0).From(0, V::NegParam).When(W::ParamPositive, 0),
       Add(P::Stored, kGuard, 0).From(0, V::NegParam).When(W::ParamPositive, 0),
       Add(P::Stored, 20, 0).From(1).When(W::ParamBelowOne, 0)})
        .recipe,
    R(C::TopThreeStat18, "TopThreeStat18", S::TopThreeByStamina, kField, 0, 0, {Mul(P::Stored, 18, 0.5f)}).recipe,
    R(C::TypeBonusOff, "TypeBonusOff", S::OtherDebuff, kField, 0, 0, {Do(P::OtherTeam, O::TypeBlock, 0)}).recipe,
    R(C::TypeBonusOn, "TypeBonusOn", S::OwnBuff, kOwn, 0, 0, {Do(P::OwnTeam, O::TypeSwitch, 0)}).recipe,
    R(C::TypeBonusUp, "TypeBonusUp", S::TypeBuff, kOwn, 1, 0, {Do(P::OwnTeam, O::TypeLevel, 0).From(0)}).recipe,
    R(C::TypeGuardSeal, "TypeGuardSeal", S::FilteredDebuff, kField, 1, 0,
      {Do(P::Other, O::CharaSet, kGuard, 1).Only(ComboFilter::TypeParam)})
        .recipe,
    R(C::TypePowerGuard, "TypePowerGuard", S::TypeBuff, kOwn, 3, 0,
      {Add(P::Own, kPower, 0, kRound).From(1).Only(ComboFilter::TypeParam),
       Add(P::Own, kGuard, 0, kRound).From(2).Only(ComboFilter::TypeParam)})
        .recipe,
    R(C::WeakRevive, "WeakRevive", S::FilteredBuff, kOwn, 0, 0,
      {Do(P::Own, O::WipePower, kPower).Only(ComboFilter::PowerBelowBase),
       Mul(P::Own, kAttack, 2).Only(ComboFilter::PowerBelowBase)})
        .recipe,
};

constexpr bool RecipesInClassOrder() {
    for (size_t index = 0; index < kRecipes.size(); ++index) {
        if (static_cast<size_t>(kRecipes[index].cls) != index) {
            return false;
        }
    }
    return true;
}
static_assert(RecipesInClassOrder(), "one recipe per class, in the order of the class list");

StatLayer LayerOf(int8_t duration) {
    return duration != 0 ? StatLayer::Round : StatLayer::Battle;
}

int32_t TruncateValue(float value) {
    return TruncateToInt32(value);
}

// The unit's character name (empty without a card).
std::string CharacterNameOf(const BattleUnit* unit) {
    std::string name;
    int32_t variant = 0;
    ComboUnit::ReadCandidate(unit, &name, &variant);
    return name;
}

void ForEachUnit(BattleTeam* team, void (*call)(BattleUnit*)) {
    for (BattleUnit* unit : PresentUnits(team)) {
        call(unit);
    }
}

void BuffUnit(BattleUnit* unit) {
    unit->PlayBuffEffect(0);
}

void DebuffUnit(BattleUnit* unit) {
    unit->PlayDebuffEffect(0);
}

} // namespace

const ComboRecipe& GetComboRecipe(ComboClass cls) {
    const size_t index = static_cast<size_t>(cls) < kRecipes.size() ? static_cast<size_t>(cls) : 0;
    return kRecipes[index];
}

const char* ComboClassName(ComboClass cls) {
    return GetComboRecipe(cls).name;
}

ComboEffectUnit::ComboEffectUnit(BattleUnit* ownerUnit, ComboMembership membership, ComboClass cls)
    : ComboUnit(ownerUnit, membership), m_recipe(&GetComboRecipe(cls)) {
    targets.reserve(3);
    ownPairs.reserve(9);
    otherPairs.reserve(9);
    m_floats.fill(0.0f);
}

void ComboEffectUnit::SetParam(int32_t index, double value) {
    if (index < 0 || index >= ComboRecipe::kMaxParams) {
        return;
    }
    if ((m_recipe->floatParams & (1u << index)) != 0) {
        m_floats[static_cast<size_t>(index)] = static_cast<float>(value);
    } else {
        m_ints[static_cast<size_t>(index)] = static_cast<int32_t>(std::lround(value));
    }
}

int32_t ComboEffectUnit::ParamInt(int32_t index) const {
    if (index < 0 || index >= ComboRecipe::kMaxParams) {
        return 0;
    }
    return (m_recipe->floatParams & (1u << index)) != 0 ? TruncateValue(m_floats[static_cast<size_t>(index)])
                                                        : m_ints[static_cast<size_t>(index)];
}

float ComboEffectUnit::ParamFloat(int32_t index) const {
    if (index < 0 || index >= ComboRecipe::kMaxParams) {
        return 0.0f;
    }
    return (m_recipe->floatParams & (1u << index)) != 0 ? m_floats[static_cast<size_t>(index)]
                                                        : static_cast<float>(m_ints[static_cast<size_t>(index)]);
}

bool ComboEffectUnit::ParamSet(int32_t index) const {
    return ParamFloat(index) != 0.0f;
}

BattleTeam* ComboEffectUnit::TeamAt(int32_t index) const {
    if (owner != nullptr && index == owner->teamIndex) {
        return OwnTeam();
    }
    return index >= 0 && index <= 1 ? OtherTeam() : nullptr;
}

void ComboEffectUnit::LinkMembers(const ComboSideList& list) {
    if (m_recipe->link == ComboLink::Members) {
        ComboUnit::LinkMembers(list);
        return;
    }
    const ComboUnitNameData& data = BattleGameData::Get().comboUnits;
    const bool squad = m_recipe->link == ComboLink::SquadNames;
    const size_t nameCount = squad ? data.squadNames.size() : data.chosenNames.size();
    const size_t units = std::min(static_cast<size_t>(std::max(GetUnitCount(), 0)), list.size());
    for (size_t index = 0; index < units && index < linked.size() && index < nameCount; ++index) {
        const std::string& fixed = squad ? data.squadNames[index] : data.chosenNames[index];
        for (size_t entry = 0; entry < units; ++entry) {
            const std::string name = CharacterNameOf(list[entry]);
            if (!name.empty() && (name == fixed || (squad && index == 0 && name == data.squadAlternate))) {
                linked[index] = list[entry];
                break;
            }
        }
    }
}

bool ComboEffectUnit::Passes(const ComboStep& step, const BattleUnit* unit) const {
    switch (step.filter) {
    case ComboFilter::None:
        return true;
    case ComboFilter::TypeParam:
        return unit->chara.battleType == ParamInt(0);
    case ComboFilter::PowerAtLeast:
        return ComputeUnitPower(unit->chara) >= kFilterFloor;
    case ComboFilter::GuardAtLeast:
        return unit->chara.GetGuardSum() >= kFilterFloor;
    case ComboFilter::StaminaAbove:
        return unit->stamina.stamina > kStaminaCap;
    case ComboFilter::PowerBelowBase: {
        const CardInfo* info = unit->chara.GetCardInfo();
        return info != nullptr && info->record != nullptr &&
               ComputeUnitPower(unit->chara) < info->record->battleParameter2;
    }
    }
    return false;
}

std::vector<BattleUnit*> ComboEffectUnit::PickUnits(const ComboStep& step, const ComboSideList& list) const {
    std::vector<BattleUnit*> units;
    auto addTeam = [&units](const BattleTeam* team) {
        const std::vector<BattleUnit*> present = PresentUnits(team);
        units.insert(units.end(), present.begin(), present.end());
    };
    const size_t placed = std::min(static_cast<size_t>(std::max(GetUnitCount(), 0)), list.size());
    switch (step.pick) {
    case P::Own:
        addTeam(OwnTeam());
        break;
    case P::Other:
        addTeam(OtherTeam());
        break;
    case P::Both:
        addTeam(OwnTeam());
        addTeam(OtherTeam());
        break;
    case P::Placed:
    case P::PlacedButOwner:
        for (size_t entry = 0; entry < placed; ++entry) {
            if (list[entry] != nullptr && (step.pick == P::Placed || list[entry] != owner)) {
                units.push_back(list[entry]);
            }
        }
        break;
    case P::Owner:
        if (owner != nullptr) {
            units.push_back(owner);
        }
        break;
    case P::Stored:
        units = targets;
        break;
    default:
        break;
    }
    std::erase_if(units, [&](const BattleUnit* unit) { return !Passes(step, unit); });
    return units;
}

int32_t ComboEffectUnit::IntValue(const ComboStep& step, const BattleUnit* unit, const BattleTeam* team) const {
    const int32_t constant = TruncateValue(step.value);
    switch (step.valueKind) {
    case V::Const:
        return constant;
    case V::Param:
        return ParamInt(step.param);
    case V::NegParam:
        return SaturateToInt32(-int64_t{ParamInt(step.param)});
    case V::OneMinusParam:
    case V::OnePlusParam:
        return TruncateValue(FloatValue(step));
    case V::EnergyThreshold:
        return SaturateToInt32((int64_t{TeamEnergy(OwnTeam())} + threshold) * constant);
    case V::Energy:
        return SaturateToInt32(int64_t{TeamEnergy(team != nullptr ? team : OwnTeam())} * constant);
    case V::TeamHp: {
        BattleManager* manager = GetBattleManager();
        const int32_t side = owner != nullptr ? owner->teamIndex : 0;
        return manager != nullptr && side >= 0 && side <= 1 ? manager->GetState().hpPlates[static_cast<size_t>(side)].hp
                                                            : 0;
    }
    case V::Round: {
        BattleManager* manager = GetBattleManager();
        return SaturateToInt32(int64_t{manager != nullptr ? manager->GetRound() : 1} * constant);
    }
    case V::Recovery:
        return unit != nullptr ? unit->stamina.GetRecovery() : 0;
    case V::StaminaOver:
        return unit != nullptr ? unit->stamina.stamina - constant : 0;
    }
    return constant;
}

float ComboEffectUnit::FloatValue(const ComboStep& step) const {
    switch (step.valueKind) {
    case V::Param:
        return ParamFloat(step.param);
    case V::NegParam:
        return -ParamFloat(step.param);
    case V::OneMinusParam:
        return 1.0f - ParamFloat(step.param);
    case V::OnePlusParam:
        return 1.0f + ParamFloat(step.param);
    default:
        return step.value;
    }
}

void ComboEffectUnit::RunUnitStep(const ComboStep& step, BattleUnit* unit) {
    const StatLayer layer =
        LayerOf(step.roundParam >= 0 ? (ParamSet(step.roundParam) ? kRound : kLasting) : step.duration);
    BattleChara& chara = unit->chara;
    switch (step.op) {
    case O::CharaAdd:
        chara.AddInt(step.code, IntValue(step, unit, nullptr), layer);
        break;
    case O::CharaMul:
        chara.MulFloat(step.code, FloatValue(step), layer);
        break;
    case O::CharaSet:
        chara.SetInt(step.code, IntValue(step, unit, nullptr), layer);
        break;
    case O::CharaFlag:
        chara.SetFlag(step.code, true, layer);
        break;
    case O::WipePower:
        chara.ClearIntChannel(kPower, StatLayer::Battle);
        chara.ClearIntChannel(kPower, StatLayer::Round);
        chara.ClearIntChannel(kPower, StatLayer::Attack);
        break;
    case O::WipeGuard:
        chara.ClearIntChannel(kGuard, StatLayer::Battle);
        chara.ClearIntChannel(kGuard, StatLayer::Round);
        break;
    case O::StaminaAdd:
        unit->stamina.AddInt(step.code, IntValue(step, unit, nullptr), layer);
        break;
    case O::StaminaSet:
        unit->stamina.SetInt(step.code, IntValue(step, unit, nullptr), layer);
        break;
    case O::StaminaMul:
        unit->stamina.MulFloat(step.code, FloatValue(step), layer);
        break;
    case O::StaminaFlag:
        unit->stamina.SetStateFlag(step.code, true, layer);
        break;
    default:
        break;
    }
}

void ComboEffectUnit::RunTeamStep(const ComboStep& step, int32_t teamIndex) {
    BattleTeam* team = TeamAt(teamIndex);
    if (team == nullptr) {
        return;
    }
    const StatLayer layer = LayerOf(step.duration);
    switch (step.op) {
    case O::TeamAdd:
        team->AddInt(step.code, IntValue(step, nullptr, team), layer);
        break;
    case O::TeamSet:
        team->SetInt(step.code, IntValue(step, nullptr, team), layer);
        break;
    case O::TeamFlag:
        team->SetFlag(step.code, true, layer);
        break;
    case O::Heal:
        AbilityFamily::HealTeam(teamIndex, IntValue(step, nullptr, team));
        break;
    case O::PlateSet:
        if (BattleManager* manager = GetBattleManager()) {
            manager->GetState().hpPlates[static_cast<size_t>(teamIndex)].SetInt(step.code,
                                                                                IntValue(step, nullptr, team), layer);
        }
        break;
    case O::Revival:
        if ((team->listBlock & 0x2u) == 0) {
            team->pendingList.push_back(IntValue(step, nullptr, team));
        }
        break;
    case O::TypeBlock:
        team->typeBonusBlock = 1;
        break;
    case O::TypeSwitch:
        team->typeBonusSwitch = 1;
        break;
    case O::TypeLevel: {
        const int32_t type = IntValue(step, nullptr, team);
        if (type >= 0 && type < static_cast<int32_t>(team->typeBonusLevel.size())) {
            ++team->typeBonusLevel[static_cast<size_t>(type)];
        }
        break;
    }
    case O::HpRestore: {
        BattleManager* manager = GetBattleManager();
        const int32_t round = manager != nullptr ? manager->GetRound() : 1;
        if (manager == nullptr || round < 2 || round > 5) {
            break;
        }
        const HpPlate& plate = manager->GetState().hpPlates[static_cast<size_t>(teamIndex)];
        const int32_t recorded = plate.roundHp[static_cast<size_t>(round - 2)];
        const int64_t difference = int64_t{recorded} - plate.hp;
        if (recorded >= 0 && difference >= 1) {
            AbilityFamily::HealTeam(teamIndex, SaturateToInt32(difference));
        }
        break;
    }
    case O::TeamHeal:
        if (ParamSet(1)) {
            AbilityFamily::RaiseTeamHp(teamIndex, ParamInt(0));
        } else {
            AbilityFamily::HealTeam(teamIndex, ParamInt(0));
        }
        break;
    default:
        break;
    }
}

void ComboEffectUnit::RunStep(const ComboStep& step, const std::vector<BattleUnit*>& units) {
    const int32_t own = owner != nullptr ? owner->teamIndex : 0;
    switch (step.pick) {
    case P::OwnTeam:
        RunTeamStep(step, own);
        return;
    case P::OtherTeam:
        RunTeamStep(step, 1 - own);
        return;
    case P::BothTeams:
        if (step.op == O::EnergySwap) {
            BattleTeam* ownTeam = OwnTeam();
            BattleTeam* otherTeam = OtherTeam();
            if (ownTeam != nullptr && otherTeam != nullptr) {
                const int32_t ownEnergy = TeamEnergy(ownTeam);
                const int32_t otherEnergy = TeamEnergy(otherTeam);
                ownTeam->AddInt(9, otherEnergy - ownEnergy, StatLayer::Battle);
                otherTeam->AddInt(9, ownEnergy - otherEnergy, StatLayer::Battle);
            }
            return;
        }
        RunTeamStep(step, own);
        RunTeamStep(step, 1 - own);
        return;
    default:
        break;
    }
    if (step.op == O::StaminaSwap) {
        const size_t pairs = std::min(ownPairs.size(), otherPairs.size());
        for (size_t pair = 0; pair < pairs; ++pair) {
            BattleUnit* first = ownPairs[pair];
            BattleUnit* second = otherPairs[pair];
            const int32_t difference = first->stamina.stamina - second->stamina.stamina;
            BattleUnit* loser = difference > 0 ? first : second;
            BattleUnit* gainer = difference > 0 ? second : first;
            const int32_t amount = difference > 0 ? difference : -difference;
            if (amount != 0) {
                loser->stamina.AddInt(UnitStamina::kLossCode, amount, StatLayer::Battle);
                gainer->stamina.AddInt(UnitStamina::kAddCode, amount, StatLayer::Battle);
            }
        }
        return;
    }
    for (BattleUnit* unit : units) {
        RunUnitStep(step, unit);
    }
}

void ComboEffectUnit::Apply(const ComboSideList& list, UnitActivationRecord* /*record*/) {
    // Every step's units are chosen before any step changes them.
    std::array<std::vector<BattleUnit*>, ComboRecipe::kMaxSteps> picked;
    for (uint8_t index = 0; index < m_recipe->stepCount; ++index) {
        picked[index] = PickUnits(m_recipe->steps[index], list);
    }
    for (uint8_t index = 0; index < m_recipe->stepCount; ++index) {
        const ComboStep& step = m_recipe->steps[index];
        const float condition = ParamFloat(step.whenParam);
        if ((step.when == W::ParamNonZero && condition == 0.0f) ||
            (step.when == W::ParamPositive && condition < 1.0f) ||
            (step.when == W::ParamBelowOne && condition >= 1.0f)) {
            continue;
        }
        RunStep(step, picked[index]);
    }
}

void ComboEffectUnit::FillTopThree(bool byStamina) {
    std::vector<BattleUnit*> units = PresentUnits(OtherTeam());
    auto key = [byStamina](const BattleUnit* unit) {
        return byStamina ? unit->stamina.stamina : ComputeUnitPower(unit->chara);
    };
    // For each position from the first, every later unit with a higher figure is exchanged into it.
    for (size_t position = 0; position < units.size(); ++position) {
        for (size_t later = position + 1; later < units.size(); ++later) {
            if (key(units[later]) > key(units[position])) {
                std::swap(units[later], units[position]);
            }
        }
    }
    units.resize(std::min<size_t>(units.size(), 3));
    targets = units;
}

void ComboEffectUnit::FillChosen(const ComboSideList& list) {
    chosenSlots.fill(0);
    targets.clear();
    const size_t placed = std::min(static_cast<size_t>(std::max(GetUnitCount(), 0)), list.size());
    for (size_t entry = 0; entry < placed; ++entry) {
        if (list[entry] != nullptr && list[entry]->slotIndex >= 0 && list[entry]->slotIndex < 9) {
            chosenSlots[static_cast<size_t>(list[entry]->slotIndex)] = 1;
        }
    }
    BattleTeam* team = OwnTeam();
    if (team == nullptr) {
        return;
    }
    const std::string& ability = BattleGameData::Get().comboUnits.chosenAbility;
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (!IsComboPresent(unit.get()) || ability.empty()) {
            continue;
        }
        for (const CardData::AbilityRecord* record : unit->abilityRecords) {
            if (record != nullptr && record->name != nullptr && ability == record->name) {
                chosenSlots[static_cast<size_t>(unit->slotIndex)] = 1;
                break;
            }
        }
    }
    for (size_t slot = 0; slot < chosenSlots.size(); ++slot) {
        BattleUnit* unit = chosenSlots[slot] != 0 ? team->GetUnit(static_cast<int32_t>(slot)) : nullptr;
        if (unit != nullptr) {
            targets.push_back(unit);
        }
    }
}

void ComboEffectUnit::FillStaminaPairs() {
    ownPairs = PresentUnits(OwnTeam());
    otherPairs = PresentUnits(OtherTeam());
    const size_t pairs = std::min(ownPairs.size(), otherPairs.size());
    ownPairs.resize(pairs);
    otherPairs.resize(pairs);
}

void ComboEffectUnit::PlayPresentation(const ComboSideList& list) {
    BattleTeam* ownTeam = OwnTeam();
    BattleTeam* otherTeam = OtherTeam();
    const ComboStep& first = m_recipe->steps[0];
    switch (m_recipe->show) {
    case S::OwnBuff:
        ForEachUnit(ownTeam, BuffUnit);
        break;
    case S::OtherDebuff:
        ForEachUnit(otherTeam, DebuffUnit);
        break;
    case S::OwnBuffOtherDebuff:
        ForEachUnit(ownTeam, BuffUnit);
        ForEachUnit(otherTeam, DebuffUnit);
        break;
    case S::BothBuff:
        ForEachUnit(ownTeam, BuffUnit);
        ForEachUnit(otherTeam, BuffUnit);
        break;
    case S::BothDebuff:
        ForEachUnit(ownTeam, DebuffUnit);
        ForEachUnit(otherTeam, DebuffUnit);
        break;
    case S::OwnerBuff:
        Buff(owner);
        break;
    case S::PlacedBuff:
    case S::PlacedButOwnerBuff: {
        ComboStep pick;
        pick.pick = m_recipe->show == S::PlacedBuff ? P::Placed : P::PlacedButOwner;
        for (BattleUnit* unit : PickUnits(pick, list)) {
            Buff(unit);
        }
        break;
    }
    case S::TypeBuff: {
        ComboStep pick = Do(P::Own, O::CharaAdd, 0).Only(ComboFilter::TypeParam);
        for (BattleUnit* unit : PickUnits(pick, list)) {
            Buff(unit);
        }
        break;
    }
    case S::FilteredDebuff:
    case S::FilteredBuff:
        for (BattleUnit* unit : PickUnits(first, list)) {
            m_recipe->show == S::FilteredBuff ? Buff(unit) : Debuff(unit);
        }
        break;
    case S::Chosen:
        FillChosen(list);
        for (BattleUnit* unit : targets) {
            Buff(unit);
        }
        break;
    case S::EnergySwap:
        ForEachUnit(ownTeam, TeamEnergy(ownTeam) > TeamEnergy(otherTeam) ? DebuffUnit : BuffUnit);
        ForEachUnit(otherTeam, DebuffUnit);
        break;
    case S::StaminaSwap:
        FillStaminaPairs();
        for (size_t pair = 0; pair < ownPairs.size(); ++pair) {
            const int32_t difference = ownPairs[pair]->stamina.stamina - otherPairs[pair]->stamina.stamina;
            if (difference != 0) {
                Debuff(difference > 0 ? ownPairs[pair] : otherPairs[pair]);
                Buff(difference > 0 ? otherPairs[pair] : ownPairs[pair]);
            }
        }
        break;
    case S::Stat20Both:
        for (auto [team, value] : {std::pair{ownTeam, ParamInt(0)}, std::pair{otherTeam, ParamInt(1)}}) {
            if (value != 0) {
                ForEachUnit(team, value < 0 ? BuffUnit : DebuffUnit);
            }
        }
        break;
    case S::TopThreeByPower:
    case S::TopThreeByStamina:
        FillTopThree(m_recipe->show == S::TopThreeByStamina);
        for (BattleUnit* unit : targets) {
            Debuff(unit);
        }
        break;
    }
}

} // namespace Vantor::Velk
