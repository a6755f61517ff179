#pragma once
// The shared steps ability classes are assembled from: timing tests (T-), conditions (C-),
// presentations (P-), round resets (R-), the team hit-point heal and raise, the two paired sets
// (link attack, support) and the steps the ability cinematics call. A class names the step it uses;
// timing tests answer 1 when the ability fires, conditions answer CanActivate codes (1 blocked now,
// 2 wrong place, 6 go on). Main thread only.

#include "game/battle/StatTarget.h"
#include "game/battle/ability/CardAbility.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class HpPlate;

namespace AbilityFamily {

// The current round (1 without a battle state).
int32_t CurrentRound(CardAbility& ability);
// The owner's battle character's body state is 2 or below (present units only).
bool IsStanding(const BattleUnit& unit);
// The battle timer gives the turn to the owner's team.
bool IsOwnersTurn(CardAbility& ability);
// The running attack's current target (null without a battle manager).
BattleUnit* CurrentTarget(CardAbility& ability);
// The character name of a unit's card ("" without a card database).
std::string CharacterNameOf(const BattleUnit& unit);
// Stat changes on the owner's battle character (nothing without an owner).
void AddOwnerStat(CardAbility& ability, int32_t channel, int32_t value, StatLayer layer);
void ScaleOwnerStat(CardAbility& ability, int32_t channel, float factor, StatLayer layer);
// The battle state's hit-point plate of a team (0 or 1), or null.
HpPlate* TeamHpPlate(CardAbility& ability, int32_t team);
// The energy stocks of a team (0 or 1; 0 without an energy plate).
int32_t TeamEnergy(CardAbility& ability, int32_t team);
// The uncapped energy points of a team (0 without an energy plate).
int32_t TeamEnergyPoints(CardAbility& ability, int32_t team);
// Related-card id n (0-4) of the owner's card record; -1 without an owner, card or database.
int32_t OwnerRelatedCardId(const BattleUnit* owner, int32_t n);
// The id when it is not negative and names a valid card of the database, else the fallback.
int32_t ValidCardIdOr(int32_t cardId, int32_t fallback);

// Timing tests.
int32_t TimingPlain(int32_t code, int32_t fireCode);
int32_t TimingActing(CardAbility& ability, int32_t code, int32_t fireCode);
int32_t TimingDefending22(CardAbility& ability, int32_t code);
// Codes 23 and 24: the owner's team defends, the owner has stamina and uses are left.
int32_t TimingLastStand(CardAbility& ability, int32_t code);
int32_t TimingSupport32(CardAbility& ability, int32_t code);
int32_t TimingComrade35(CardAbility& ability, int32_t code);
int32_t TimingComrades36(CardAbility& ability, int32_t code);
// 16 with two uses left (parameter 0), or 25 with one use left while the linked owner's team acts
// and the owner is in its team's current order entry (parameter 1).
int32_t TimingLink16Or25(CardAbility& ability, int32_t code, int32_t* parameter);
int32_t TimingAttacker29(CardAbility& ability, int32_t code);
int32_t TimingActingOrder25(CardAbility& ability, int32_t code);

// Conditions.
int32_t ConditionFromRound(CardAbility& ability, int32_t roundParameter);
int32_t ConditionAfterRound1(CardAbility& ability);
// Round 3 or 5 (both answer 1 without a battle state) or the class's round.
int32_t ConditionOnlyRound(CardAbility& ability, int32_t round);
int32_t ConditionMode3(CardAbility& ability);
int32_t ConditionSpecialReady(CardAbility& ability);
int32_t ConditionSupportOnly(CardAbility& ability, int32_t roundParameter);
int32_t ConditionAloneAttacking(CardAbility& ability);
int32_t ConditionAloneSupporting(CardAbility& ability, int32_t parameter);

// Presentations.
void PresentOwner(CardAbility& ability);
void PresentOwnTeam(CardAbility& ability);
void PresentOwnTeamPose(CardAbility& ability);
void PresentEnemyTeam(CardAbility& ability);
void PresentEnemyTeamPose(CardAbility& ability);
void PresentTeamOrOwner(CardAbility& ability, int32_t parameter);
void PresentOwnerAndTeam(CardAbility& ability, int32_t secondFlag);

// Round resets: the class's own step, before the base reset.
void ResetUseIt(CardAbility& ability);
void ResetTwoStage(CardAbility& ability);
void ResetText(CardAbility& ability, int32_t* counter);

// Team hit points of a team (0 or 1): heal by N (scaled while the team has hit points) and raise the
// maximum and heal by N; side 0 re-sends its team-battle state in the online team-battle round.
void HealTeam(int32_t team, int32_t amount);
void RaiseTeamHp(int32_t team, int32_t amount);

// Cinematic steps.
// The plate with entry 2 of message file 9; HUD item 1 goes to state 6.
void ShowPlateWithMessage(CardAbility& ability);
// Empties the plate text, forgets HUD items 1 and 2 and releases items 3 to 5.
void ResetPlate(CardAbility& ability);

} // namespace AbilityFamily

// The link-attack set: R-use-it, a timing test that remembers the last code and fires at 16 always
// and at 28 when linked, the owner's team acts, it is the owner's turn and the owner is in the acting
// order; OnExecute runs OnLinkedEffect. Created with activation kind 14 and two uses.
class CardAbilityLinkAttack : public CardAbility {
public:
    CardAbilityLinkAttack(BattleUnit* owner, const CardData::AbilityRecord* record);

    void Reset() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    virtual void OnAttackEffect() {}
    // Answers enabled (1).
    virtual int32_t IsEnabled() { return 1; }
    // The class's effect on the linked unit.
    virtual int32_t OnLinkedEffect() = 0;

    int32_t enabled = 0;
    int32_t linkValue = 0;
    int32_t hitCount = 0;
    int32_t extraValue = 0;
    int32_t lastCode = 0;
};

// The support set: R-text (clears the counter), C-support-only with the round parameter and T-support-32.
class CardAbilitySupportSet : public CardAbility {
public:
    CardAbilitySupportSet(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t roundParameter,
                          int32_t value);

    void Reset() override;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    virtual int32_t GetValue() { return value; }

    int32_t roundParameter = 0;
    int32_t value = 0;
    int32_t counter = 0;
};

} // namespace Vantor::Velk
