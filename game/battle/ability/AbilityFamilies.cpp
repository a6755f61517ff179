#include "game/battle/ability/AbilityFamilies.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/resource/MessageTable.h"
#include "game/resource/layout/LayoutAnim.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFamilyStandingLimit = 2;
constexpr int32_t kFamilyModeLocked = 3;
constexpr int32_t kFamilyPlateMessageFile = 9;
constexpr int32_t kFamilyPlateMessageEntry = 2;
constexpr int32_t kFamilyPlateHudState = 6;

BattleState* FamilyState(CardAbility& ability) {
    BattleManager* manager = ability.GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

// Counts the other present units of the owner's team with stamina and standing.
int32_t FamilyStandingComrades(CardAbility& ability) {
    BattleTeam* team = ability.GetTeam();
    int32_t count = 0;
    if (team == nullptr) {
        return 0;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (unit && unit.get() != ability.owner && unit->IsActive() && unit->stamina.stamina > 0 &&
            unit->chara.specialKind <= kFamilyStandingLimit) {
            ++count;
        }
    }
    return count;
}

// True when another standing unit of the owner's team stands in the attack zone (or in the support
// zone with attackZone false).
bool FamilyOtherStandingIn(CardAbility& ability, bool attackZone) {
    BattleTeam* team = ability.GetTeam();
    if (team == nullptr) {
        return false;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (unit && unit.get() != ability.owner && unit->IsActive() && AbilityFamily::IsStanding(*unit) &&
            (unit->zone != 0) == attackZone) {
            return true;
        }
    }
    return false;
}

bool FamilyOwnerInCurrentEntry(CardAbility& ability) {
    const BattleField* field = AbilityFieldOf(ability.GetBattleManager());
    if (field == nullptr || ability.owner == nullptr) {
        return false;
    }
    OrderEntry entry;
    if (!field->GetOrderEntry(ability.teamIndex, -1, &entry)) {
        return false;
    }
    return std::find(entry.slots.begin(), entry.slots.end(), ability.owner->slotIndex) != entry.slots.end();
}

} // namespace

namespace AbilityFamily {

int32_t CurrentRound(CardAbility& ability) {
    BattleState* state = FamilyState(ability);
    return state != nullptr ? state->round : 1;
}

bool IsOwnersTurn(CardAbility& ability) {
    BattleState* state = FamilyState(ability);
    return state != nullptr && state->timer.GetTurnSide() == ability.teamIndex + 2;
}

HpPlate* TeamHpPlate(CardAbility& ability, int32_t team) {
    BattleState* state = FamilyState(ability);
    return state != nullptr && team >= 0 && team <= 1 ? &state->hpPlates[static_cast<size_t>(team)] : nullptr;
}

int32_t TeamEnergy(CardAbility& ability, int32_t team) {
    BattleManager* manager = ability.GetBattleManager();
    BattleTeam* members = manager != nullptr && team >= 0 && team <= 1 ? manager->GetTeam(team).get() : nullptr;
    const EnergyPlate* plate = members != nullptr ? members->GetEnergyPlate() : nullptr;
    return plate != nullptr ? plate->targetStocks : 0;
}

BattleUnit* CurrentTarget(CardAbility& ability) {
    BattleManager* manager = ability.GetBattleManager();
    return manager != nullptr ? manager->GetCurrentTarget() : nullptr;
}

std::string CharacterNameOf(const BattleUnit& unit) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->GetCharacterName(unit.cardIndex) : std::string();
}

void AddOwnerStat(CardAbility& ability, int32_t channel, int32_t value, StatLayer layer) {
    if (ability.owner != nullptr) {
        ability.owner->chara.AddInt(channel, value, layer);
    }
}

void ScaleOwnerStat(CardAbility& ability, int32_t channel, float factor, StatLayer layer) {
    if (ability.owner != nullptr) {
        ability.owner->chara.MulFloat(channel, factor, layer);
    }
}

int32_t TeamEnergyPoints(CardAbility& ability, int32_t team) {
    BattleManager* manager = ability.GetBattleManager();
    BattleTeam* members = manager != nullptr && team >= 0 && team <= 1 ? manager->GetTeam(team).get() : nullptr;
    const EnergyPlate* plate = members != nullptr ? members->GetEnergyPlate() : nullptr;
    return plate != nullptr ? plate->GetPoints(false) : 0;
}

int32_t OwnerRelatedCardId(const BattleUnit* owner, int32_t n) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::CardRecord* card =
        owner != nullptr && database != nullptr ? database->GetCardRecord(owner->cardIndex) : nullptr;
    if (card == nullptr || n < 0 || n > 4) {
        return -1;
    }
    // The five related-card ids follow one another in the record.
    return n == 0 ? card->ability3Value : card->unusedValues[n - 1];
}

int32_t ValidCardIdOr(int32_t cardId, int32_t fallback) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return cardId >= 0 && database != nullptr && database->FindIndexById(cardId) >= 0 ? cardId : fallback;
}

bool IsStanding(const BattleUnit& unit) {
    return unit.IsActive() && unit.chara.specialKind <= kFamilyStandingLimit;
}

int32_t TimingPlain(int32_t code, int32_t fireCode) {
    return code == fireCode ? 1 : 0;
}

int32_t TimingActing(CardAbility& ability, int32_t code, int32_t fireCode) {
    return code == fireCode && ability.IsOwnerActing() ? 1 : 0;
}

int32_t TimingDefending22(CardAbility& ability, int32_t code) {
    return code == Timing::kAttackOrderThird && ability.IsOwnerDefending() ? 1 : 0;
}

int32_t TimingLastStand(CardAbility& ability, int32_t code) {
    if (code != Timing::kHalfHealth && code != Timing::kExtraOrder) {
        return 0;
    }
    return ability.IsOwnerDefending() && ability.owner != nullptr && ability.owner->stamina.stamina > 0 &&
                   ability.usesLeft > 0
               ? 1
               : 0;
}

int32_t TimingSupport32(CardAbility& ability, int32_t code) {
    if (code != Timing::kMindBreak || ability.owner == nullptr) {
        return 0;
    }
    return IsStanding(*ability.owner) && ability.owner->zone == 0 && ability.IsOwnerActing() ? 1 : 0;
}

int32_t TimingComrade35(CardAbility& ability, int32_t code) {
    return code == Timing::kDouble && ability.IsOwnerActing() && FamilyStandingComrades(ability) > 0 ? 1 : 0;
}

int32_t TimingComrades36(CardAbility& ability, int32_t code) {
    return code == Timing::kTriple && ability.IsOwnerActing() && FamilyStandingComrades(ability) > 1 ? 1 : 0;
}

int32_t TimingLink16Or25(CardAbility& ability, int32_t code, int32_t* parameter) {
    if (code == Timing::kLockOn && ability.usesLeft == 2) {
        *parameter = 0;
        return 1;
    }
    if (code == Timing::kAttackPoint && ability.usesLeft == 1 && ability.IsOwnerActing() &&
        ability.linkTarget != nullptr && FamilyOwnerInCurrentEntry(ability)) {
        *parameter = 1;
        return 1;
    }
    return 0;
}

int32_t TimingAttacker29(CardAbility& ability, int32_t code) {
    BattleState* state = FamilyState(ability);
    return code == Timing::kStartCountdown && state != nullptr && ability.owner != nullptr &&
                   state->currentAttacker == ability.owner
               ? 1
               : 0;
}

int32_t TimingActingOrder25(CardAbility& ability, int32_t code) {
    return code == Timing::kAttackPoint && IsInActingOrder(ability.owner) ? 1 : 0;
}

int32_t ConditionFromRound(CardAbility& ability, int32_t roundParameter) {
    return CurrentRound(ability) < roundParameter ? AbilityAnswer::kBlocked : AbilityAnswer::kMayAct;
}

int32_t ConditionAfterRound1(CardAbility& ability) {
    BattleState* state = FamilyState(ability);
    return state != nullptr && state->round >= 2 ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t ConditionOnlyRound(CardAbility& ability, int32_t round) {
    BattleState* state = FamilyState(ability);
    if (state == nullptr && (round == 3 || round == 5)) {
        return AbilityAnswer::kBlocked;
    }
    return CurrentRound(ability) == round ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t ConditionMode3(CardAbility& ability) {
    BattleState* state = FamilyState(ability);
    return state != nullptr && state->modeValue == kFamilyModeLocked ? AbilityAnswer::kBlocked : AbilityAnswer::kMayAct;
}

int32_t ConditionSpecialReady(CardAbility& ability) {
    if (ability.owner == nullptr) {
        return AbilityAnswer::kBlocked;
    }
    return ability.owner->CanUseSpecial(1) == 1 ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t ConditionSupportOnly(CardAbility& ability, int32_t roundParameter) {
    if (CurrentRound(ability) < roundParameter) {
        return AbilityAnswer::kBlocked;
    }
    if (ability.owner == nullptr || !IsStanding(*ability.owner) || ability.owner->zone != 0) {
        return AbilityAnswer::kWrongPlace;
    }
    return AbilityAnswer::kMayAct;
}

int32_t ConditionAloneAttacking(CardAbility& ability) {
    return FamilyOtherStandingIn(ability, true) ? AbilityAnswer::kWrongPlace : AbilityAnswer::kMayAct;
}

int32_t ConditionAloneSupporting(CardAbility& ability, int32_t parameter) {
    if (parameter == 0) {
        return AbilityAnswer::kMayAct;
    }
    return FamilyOtherStandingIn(ability, false) ? AbilityAnswer::kWrongPlace : AbilityAnswer::kMayAct;
}

void PresentOwner(CardAbility& ability) {
    if (ability.activationKind == CardAbility::kLinkActivationKind || ability.owner == nullptr) {
        return;
    }
    ability.owner->PlayAbilityPose(0);
    ability.owner->PlayBuffEffect(0);
}

void PresentOwnTeam(CardAbility& ability) {
    ForEachPresentUnit(ability.GetTeam(), [](BattleUnit& unit) { unit.PlayBuffEffect(0); });
}

void PresentOwnTeamPose(CardAbility& ability) {
    PresentOwnTeam(ability);
    if (ability.owner != nullptr) {
        ability.owner->PlayAbilityPose(0);
    }
}

void PresentEnemyTeam(CardAbility& ability) {
    ForEachPresentUnit(ability.GetOpposingTeam(), [](BattleUnit& unit) { unit.PlayDebuffEffect(0); });
}

void PresentEnemyTeamPose(CardAbility& ability) {
    PresentEnemyTeam(ability);
    if (ability.owner != nullptr) {
        ability.owner->PlayAbilityPose(0);
    }
}

void PresentTeamOrOwner(CardAbility& ability, int32_t parameter) {
    if (parameter != 0) {
        ForEachPresentUnit(ability.GetTeam(), [](BattleUnit& unit) {
            unit.PlayBuffEffect(0);
            unit.PlayAbilityPose(0);
        });
    } else if (ability.owner != nullptr) {
        ability.owner->PlayBuffEffect(0);
        ability.owner->PlayAbilityPose(0);
    }
}

void PresentOwnerAndTeam(CardAbility& ability, int32_t secondFlag) {
    ForEachPresentUnit(ability.GetTeam(), [&](BattleUnit& unit) {
        if (&unit == ability.owner) {
            unit.PlayBuffEffect(0);
            unit.PlayAbilityPose(0);
        } else if (secondFlag != 0) {
            unit.PlayBuffEffect(0);
        }
    });
}

void ResetUseIt(CardAbility& ability) {
    if (ability.usesLeft == 1) {
        ability.usesLeft = 0;
    }
}

void ResetTwoStage(CardAbility& ability) {
    if (ability.usesLeft != 2) {
        ability.usesLeft = 0;
    }
}

void ResetText(CardAbility& ability, int32_t* counter) {
    if (counter != nullptr) {
        *counter = 0;
    }
    ability.plateText.clear();
}

void HealTeam(int32_t team, int32_t amount) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || team < 0 || team > 1) {
        return;
    }
    HpPlate& plate = manager->GetState().hpPlates[static_cast<size_t>(team)];
    if (plate.hp > 0) {
        plate.AddScaledHp(amount, 0);
    } else {
        plate.AddHp(amount);
    }
    if (IsOnlineTeamBattleRound() && team == 0) {
        TeamBattleSystem::GetInstance().ResendTeamState(team);
    }
}

void RaiseTeamHp(int32_t team, int32_t amount) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || team < 0 || team > 1) {
        return;
    }
    HpPlate& plate = manager->GetState().hpPlates[static_cast<size_t>(team)];
    const int32_t raise = IsOnlineTeamBattleRound() ? 0 : amount;
    plate.maxHp = SaturateToInt32(static_cast<int64_t>(plate.maxHp) + raise);
    plate.hp = std::min(plate.hp, plate.maxHp);
    plate.SetFigure(plate.hp);
    if (IsOnlineTeamBattleRound() && team == 0) {
        TeamBattleSystem::GetInstance().ResendTeamState(team);
    }
    HealTeam(team, amount);
}

void ShowPlateWithMessage(CardAbility& ability) {
    ability.plateText = GetText(kFamilyPlateMessageEntry, kFamilyPlateMessageFile);
    ability.ShowEffectPlate(0, 0, nullptr);
    if (BattleState* state = FamilyState(ability)) {
        state->hudItems[1].state = kFamilyPlateHudState;
    }
}

void ResetPlate(CardAbility& ability) {
    ability.plateText.clear();
    BattleState* state = FamilyState(ability);
    if (state == nullptr) {
        return;
    }
    state->hudItems[1] = BattleHudItem{};
    state->hudItems[2] = BattleHudItem{};
    for (size_t item = 3; item <= 5; ++item) {
        LayoutAnim::Release(&state->hudItems[item].anim);
    }
}

} // namespace AbilityFamily

CardAbilityLinkAttack::CardAbilityLinkAttack(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kAimKindAlt) {
    usesLeft = 2;
}

void CardAbilityLinkAttack::Reset() {
    AbilityFamily::ResetUseIt(*this);
    CardAbility::Reset();
}

int32_t CardAbilityLinkAttack::IsTiming(int32_t code) {
    lastCode = code;
    if (code == Timing::kLockOn) {
        return 1;
    }
    if (code != Timing::kBurst || linkTarget == nullptr || !IsOwnerActing()) {
        return 0;
    }
    return AbilityFamily::IsOwnersTurn(*this) && IsInActingOrder(owner) ? 1 : 0;
}

int32_t CardAbilityLinkAttack::OnExecute() {
    return OnLinkedEffect();
}

CardAbilitySupportSet::CardAbilitySupportSet(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                             int32_t roundParameter, int32_t value)
    : CardAbility(owner, record, kind), roundParameter(roundParameter), value(value) {}

void CardAbilitySupportSet::Reset() {
    AbilityFamily::ResetText(*this, &counter);
    CardAbility::Reset();
}

int32_t CardAbilitySupportSet::CheckCondition() {
    return AbilityFamily::ConditionSupportOnly(*this, roundParameter);
}

int32_t CardAbilitySupportSet::IsTiming(int32_t code) {
    return AbilityFamily::TimingSupport32(*this, code);
}

} // namespace Vantor::Velk
