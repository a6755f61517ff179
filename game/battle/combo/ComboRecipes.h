#pragma once
// The effects of team combo units as data. Each effect class is a constant recipe: the presentation it
// plays, where the activation camera looks, its parameters (ints, except the multipliers, which are
// floats) and a short list of steps. A step picks its targets (present units of a team, the placed
// units, the owner, a battle team or the own HP plate), optionally filters them, and runs one
// operation with a value that is a constant, a parameter or a small computed figure. One unit class,
// ComboEffectUnit, runs any recipe over either membership. Main thread only.

#include "game/battle/combo/ComboUnit.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

enum class ComboClass : uint8_t {
    ChosenBoost,
    EnemyAttackDown,
    EnemyCollapse,
    EnemyDamageUp,
    EnemyEnergyDown,
    EnemyFlag30,
    EnemyFlag38,
    EnemyFlag40,
    EnemyFlagAndValue2,
    EnemyGuardDown,
    EnemyGuardDownFixed,
    EnemyHalfPowerGuard,
    EnemyPowerDown,
    EnemyPowerGuardDown,
    EnemyResistZero,
    EnemyStaminaDown,
    EnemyStaminaFlag2,
    EnemyStat12,
    EnemyStat20,
    EnemyStat20Lasting,
    EnemyStat21,
    EnemyStat7Down,
    EnemyTeamFlag3,
    EnemyTeamFlag4,
    EnemyTeamFlag6,
    EnemyTeamValue2,
    EnergyBoostBoth,
    EnergyDouble,
    EnergyDownFlag38,
    EnergyDrainBoth,
    EnergyLock,
    EnergyLockFlag33,
    EnergyPower,
    EnergyPowerTeam,
    EnergySwap,
    HealPower,
    HealStamina,
    HpPlateValue2,
    HpPower,
    HpRestore,
    IronBody,
    ModifierWipe,
    OwnerAttack,
    OwnerPowerGuard,
    PartnerAttack,
    PlacedAttack,
    PlacedDamageTaken,
    PlacedDoubleAttack,
    PlacedEnergyPower,
    PlacedFlag41,
    PlacedFlag42,
    PlacedHalfDamage,
    PlacedStamina,
    PlacedStaminaStat17,
    PlacedStaminaStat18,
    PlacedStaminaStat20,
    PlacedStat12,
    PlacedStat20,
    PlacedStat20And25,
    PlacedStat20And27,
    PlacedStat25,
    PlacedStat25Fixed,
    PlacedStat27,
    PlacedStat3And17,
    PlacedStats,
    PowerVsGuard,
    Revival,
    RoundPower,
    SquadBoost,
    StaminaAndFlag40,
    StaminaAndPressure,
    StaminaBoth,
    StaminaCap30,
    StaminaCrash,
    StaminaFlag0,
    StaminaFlag1,
    StaminaSwap,
    Stat20Both,
    Stat7Double,
    StrongGuardSeal,
    StrongPowerSeal,
    TallyPower,
    TeamDamageTaken,
    TeamFlag33,
    TeamFlag41,
    TeamFlag43,
    TeamFortify,
    TeamHeal,
    TeamPowerGuard,
    TeamPowerStamina,
    TeamScale,
    TeamStamina,
    TeamStat1,
    TeamStat18,
    TeamStat18Round,
    TeamStat20,
    TeamStat27,
    TeamStat27And17,
    TeamStats,
    TeamValue0,
    TeamValue1,
    TeamValueAndCrash,
    TopThreeDown,
    TopThreeStat18,
    TypeBonusOff,
    TypeBonusOn,
    TypeBonusUp,
    TypeGuardSeal,
    TypePowerGuard,
    WeakRevive,
    Count
};
constexpr int32_t kComboClassCount = static_cast<int32_t>(ComboClass::Count);

// The activation's visuals.
enum class ComboShow : uint8_t {
    OwnBuff,            // buff on the own team's present units
    OtherDebuff,        // debuff on the other team's present units
    OwnBuffOtherDebuff, // both of the above
    BothBuff,           // buff on both teams' present units
    BothDebuff,         // debuff on both teams' present units
    OwnerBuff,          // buff on the owner
    PlacedBuff,         // buff on the placed units
    PlacedButOwnerBuff, // buff on the placed units except the owner
    TypeBuff,           // buff on the own present units of the type parameter (parameter 0)
    FilteredDebuff,     // debuff on the other team's present units passing the first step's filter
    FilteredBuff,       // buff on the own team's present units passing the first step's filter
    Chosen,             // ChosenBoost: buff on the chosen units, which it stores
    EnergySwap,         // own team debuff when its energy is the higher one, else buff; other team debuff
    StaminaSwap,        // pairs the units and stores them; debuff on each loser, buff on each gainer
    Stat20Both,         // per side: buff for a negative value, debuff for a positive one
    TopThreeByPower,    // the three strongest other units, stored; debuff on each
    TopThreeByStamina,  // the same by stamina
};

// Whom a step acts on.
enum class ComboPick : uint8_t {
    Own,            // the own team's present units
    Other,          // the other team's present units
    Both,           // both teams' present units
    Placed,         // the placed units (first GetUnitCount entries of the side list)
    PlacedButOwner, // the placed units except the owner
    Owner,          // the owner
    Stored,         // the units the presentation stored (the top three, the chosen units)
    OwnTeam,        // the own battle team
    OtherTeam,      // the other battle team
    BothTeams,      // both battle teams
};

enum class ComboFilter : uint8_t {
    None,
    TypeParam,      // battle type equals parameter 0
    PowerAtLeast,   // power at least 3000
    GuardAtLeast,   // guard at least 3000
    StaminaAbove,   // stamina above 30
    PowerBelowBase, // power below the card's base power
};

enum class ComboOp : uint8_t {
    CharaAdd,    // BattleChara AddInt (code, value, duration)
    CharaMul,    // BattleChara MulFloat
    CharaSet,    // BattleChara SetInt
    CharaFlag,   // BattleChara SetFlag (code, on, duration)
    WipePower,   // the lasting, round and attack power modifiers become 0
    WipeGuard,   // the lasting and round guard modifiers become 0
    StaminaAdd,  // UnitStamina AddInt (code, value, duration)
    StaminaSet,  // UnitStamina SetInt
    StaminaMul,  // UnitStamina MulFloat
    StaminaFlag, // UnitStamina SetFlag
    TeamAdd,     // BattleTeam AddInt (code, value, duration)
    TeamSet,     // BattleTeam SetInt
    TeamFlag,    // BattleTeam SetFlag
    Heal,        // the team's HP heal
    PlateSet,    // the team's HP plate SetInt (code, value, duration)
    Revival,     // appends the value to the team's pending list unless its list block (bit 1) is set
    TypeBlock,   // the same-type bonus block on
    TypeSwitch,  // the same-type bonus switch on
    TypeLevel,   // the same-type bonus level of the type (the value) + 1
    EnergySwap,  // the two teams exchange their energy (uncounted differences)
    StaminaSwap, // the stored pairs exchange their stamina
    HpRestore,   // rounds 2-5: heal back to the previous round's recorded hit points
    TeamHeal,    // the HP maximum raise (when parameter 1 is set) and heal of parameter 0
};

// Where a step's value comes from.
enum class ComboValue : uint8_t {
    Const,           // the step's constant
    Param,           // the parameter
    NegParam,        // minus the parameter
    OneMinusParam,   // 1 - the parameter
    OnePlusParam,    // 1 + the parameter
    EnergyThreshold, // (own energy + threshold) x the constant
    Energy,          // the team's energy x the constant (own energy for unit steps)
    TeamHp,          // the own team's current hit points
    Round,           // the round number x the constant
    Recovery,        // the unit's stamina recovery total
    StaminaOver,     // the unit's stamina - the constant
};

enum class ComboWhen : uint8_t {
    Always,
    ParamNonZero,  // the step's condition parameter is not 0
    ParamPositive, // ... is at least 1
    ParamBelowOne, // ... is below 1
};

struct ComboStep {
    ComboPick pick = ComboPick::Own;
    ComboOp op = ComboOp::CharaAdd;
    int16_t code = 0;
    float value = 0.0f;
    // 0 lasting, 1 this round.
    int8_t duration = 0;
    ComboValue valueKind = ComboValue::Const;
    int8_t param = -1;
    // A parameter that gives the duration (round when nonzero), -1 none.
    int8_t roundParam = -1;
    ComboFilter filter = ComboFilter::None;
    ComboWhen when = ComboWhen::Always;
    int8_t whenParam = -1;

    constexpr ComboStep From(int8_t index, ComboValue kind = ComboValue::Param) const {
        ComboStep step = *this;
        step.param = index;
        step.valueKind = kind;
        return step;
    }
    constexpr ComboStep Computed(ComboValue kind) const {
        ComboStep step = *this;
        step.valueKind = kind;
        return step;
    }
    constexpr ComboStep RoundBy(int8_t index) const {
        ComboStep step = *this;
        step.roundParam = index;
        return step;
    }
    constexpr ComboStep Only(ComboFilter only) const {
        ComboStep step = *this;
        step.filter = only;
        return step;
    }
    constexpr ComboStep When(ComboWhen condition, int8_t index) const {
        ComboStep step = *this;
        step.when = condition;
        step.whenParam = index;
        return step;
    }
};

// Fixed names that replace the member linking.
enum class ComboLink : uint8_t { Members, SquadNames, ChosenNames };

struct ComboRecipe {
    static constexpr int32_t kMaxParams = 7;
    static constexpr int32_t kMaxSteps = 7;

    ComboClass cls = ComboClass::Count;
    const char* name = "";
    ComboShow show = ComboShow::OwnBuff;
    // cameraSide: 0 own, 2 field.
    int8_t camera = 0;
    uint8_t paramCount = 0;
    // Bit i: parameter i is a float.
    uint8_t floatParams = 0;
    // hasDemo and longIntro.
    uint8_t demo = 0;
    // The cut-in every unit of the class gets (0 none).
    uint8_t cutIn = 0;
    ComboLink link = ComboLink::Members;
    uint8_t stepCount = 0;
    std::array<ComboStep, kMaxSteps> steps{};
};

// The recipe of a class.
const ComboRecipe& GetComboRecipe(ComboClass cls);
// The class's name without the common prefix ("TeamStats").
const char* ComboClassName(ComboClass cls);

// A unit that runs a recipe with its parameters.
class ComboEffectUnit : public ComboUnit {
public:
    ComboEffectUnit(BattleUnit* owner, ComboMembership membership, ComboClass cls);

    void LinkMembers(const ComboSideList& list) override;
    void PlayPresentation(const ComboSideList& list) override;
    void Apply(const ComboSideList& list, UnitActivationRecord* record) override;

    // Sets parameter index from a number (as an int or a float as the recipe says).
    void SetParam(int32_t index, double value);
    int32_t ParamInt(int32_t index) const;
    float ParamFloat(int32_t index) const;
    // Nonzero parameter (int or float).
    bool ParamSet(int32_t index) const;

    const ComboRecipe& GetRecipe() const { return *m_recipe; }
    ComboClass GetClass() const { return m_recipe->cls; }

    // Working data filled by the presentation and read by Apply: the top three or chosen units, and
    // the own and other units of the stamina pairs.
    std::vector<BattleUnit*> targets;
    std::vector<BattleUnit*> ownPairs;
    std::vector<BattleUnit*> otherPairs;
    std::array<uint8_t, 9> chosenSlots{};

private:
    // The units a pick gives, in slot order, with the step's filter applied.
    std::vector<BattleUnit*> PickUnits(const ComboStep& step, const ComboSideList& list) const;
    bool Passes(const ComboStep& step, const BattleUnit* unit) const;
    int32_t IntValue(const ComboStep& step, const BattleUnit* unit, const BattleTeam* team) const;
    float FloatValue(const ComboStep& step) const;
    void RunStep(const ComboStep& step, const std::vector<BattleUnit*>& units);
    void RunTeamStep(const ComboStep& step, int32_t teamIndex);
    void RunUnitStep(const ComboStep& step, BattleUnit* unit);
    BattleTeam* TeamAt(int32_t index) const;
    void FillTopThree(bool byStamina);
    void FillChosen(const ComboSideList& list);
    void FillStaminaPairs();

    const ComboRecipe* m_recipe = nullptr;
    std::array<int32_t, ComboRecipe::kMaxParams> m_ints{};
    std::array<float, ComboRecipe::kMaxParams> m_floats{};
};

} // namespace Vantor::Velk
