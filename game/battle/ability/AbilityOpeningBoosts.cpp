#include "game/battle/ability/AbilityOpeningBoosts.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;

constexpr int32_t kBarrageRolls = 5;
constexpr int32_t kBarrageLoss = 100;



} // namespace

int32_t AbilityPotentialUnlock::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityPotentialUnlock::OnExecute() {
    AddOwnerStat(*this, 17, 1000, StatLayer::Battle);
    return 0;
}

int32_t AbilityGoodFortune::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityGoodFortune::OnExecute() {
    AddOwnerStat(*this, 27, 20, StatLayer::Battle);
    return 0;
}

int32_t AbilitySteadfastPromise::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilitySteadfastPromise::OnExecute() {
    if (owner != nullptr) {
        owner->chara.SetFlag(33, true, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityStrongWill::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityStrongWill::OnExecute() {
    if (owner != nullptr) {
        owner->stamina.AddInt(UnitStamina::kEndureCode, 1, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityBrainwashed::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

void AbilityBrainwashed::PlayActivationEffects() {
    PresentTeamOrOwner(*this, teamWide);
}

int32_t AbilityBrainwashed::OnExecute() {
    const auto brainwash = [](BattleUnit& unit) {
        unit.stamina.SetStateFlag(UnitStamina::kKeepOneFlag, true, StatLayer::Battle);
        const int32_t recovery = unit.stamina.recoveryBase + unit.stamina.recoveryBonus;
        unit.stamina.AddInt(UnitStamina::kRecoveryCode, -(recovery / 2), StatLayer::Battle);
    };
    if (teamWide == 0) {
        if (owner != nullptr) {
            brainwash(*owner);
        }
    } else {
        ForEachPresentUnit(GetTeam(), brainwash);
    }
    return 0;
}

AbilitySquadBond::AbilitySquadBond(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                   int32_t memberCount, int32_t teamWide)
    : CardAbility(owner, record, kind), memberCount(memberCount), teamWide(teamWide) {
    const AbilityNameTables& names = AbilityNameTables::Get();
    for (size_t at = 0; at < squad.size(); ++at) {
        squad[at] = names.GetFixedName("AbilitySquadBond." + std::to_string(at + 1));
    }
}

int32_t AbilitySquadBond::IsTiming(int32_t code) {
    if (code != Timing::kStartThird) {
        return 0;
    }
    std::array<bool, 5> found{};
    ForEachPresentUnit(GetTeam(), [&](BattleUnit& unit) {
        const std::string name = CharacterNameOf(unit);
        for (size_t at = 0; at < squad.size(); ++at) {
            if (!found[at] && !squad[at].empty() && name == squad[at]) {
                found[at] = true;
                ++memberCount;
            }
        }
    });
    // The count is not cleared before counting: the opening comes once a battle.
    memberCount = std::min(memberCount, 5) - 1;
    return memberCount > 0 ? 1 : 0;
}

void AbilitySquadBond::PlayActivationEffects() {
    PresentTeamOrOwner(*this, teamWide);
}

int32_t AbilitySquadBond::OnExecute() {
    const int32_t gain = memberCount * 1000;
    if (teamWide == 0) {
        AddOwnerStat(*this, 0, gain, StatLayer::Battle);
    } else {
        ForEachPresentUnit(GetTeam(), [gain](BattleUnit& unit) { unit.chara.AddInt(0, gain, StatLayer::Battle); });
    }
    return 0;
}

AbilityTributeToLeader::AbilityTributeToLeader(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                               int32_t leaderFound)
    : CardAbility(owner, record, kind), leaderFound(leaderFound),
      leader(AbilityNameTables::Get().GetFixedName("AbilityTributeToLeader.Leader")) {}

int32_t AbilityTributeToLeader::IsTiming(int32_t code) {
    if (code != Timing::kStartThird) {
        return 0;
    }
    bool stop = false;
    ForEachPresentUnit(GetTeam(), [&](BattleUnit& unit) {
        if (!stop && &unit != owner && !leader.empty() && CharacterNameOf(unit) == leader) {
            SelectVariantRecord(1, 0);
            leaderFound = 1;
            stop = true;
        }
    });
    return 1;
}

int32_t AbilityTributeToLeader::OnExecute() {
    const int32_t gain = leaderFound != 0 ? 1000 : 500;
    AddOwnerStat(*this, 0, gain, StatLayer::Battle);
    AddOwnerStat(*this, 2, gain, StatLayer::Battle);
    return 0;
}

AbilityOrbitalBarrage::AbilityOrbitalBarrage(BattleUnit* owner, const CardData::AbilityRecord* record,
                                             int32_t halving)
    : CardAbility(owner, record, 0), halving(halving) {
    cameraView = 2;
    plateStyle = 3;
}

int32_t AbilityOrbitalBarrage::IsTiming(int32_t code) {
    if (code != Timing::kAfterAppMain) {
        return 0;
    }
    BattleContext* context = GetBattleContext();
    const uint32_t draw = context != nullptr ? context->random.NextUInt() : 0u;
    roll = static_cast<int32_t>(draw % kBarrageRolls);
    SelectVariantRecord(roll, 0);
    targetType = roll >= 3 ? -1 : roll;
    return 1;
}

void AbilityOrbitalBarrage::PlayActivationEffects() {
    const int32_t type = targetType;
    ForEachPresentUnit(GetOpposingTeam(), [type](BattleUnit& unit) {
        if (type < 0 || unit.chara.battleType == type) {
            unit.PlayDebuffEffect(0);
        }
    });
}

int32_t AbilityOrbitalBarrage::OnExecute() {
    ++usesLeft;
    const int32_t rolled = roll;
    const bool halve = halving != 0;
    ForEachPresentUnit(GetOpposingTeam(), [rolled, halve](BattleUnit& unit) {
        int32_t& stamina = unit.stamina.stamina;
        if (unit.stamina.immune || stamina <= 0) {
            return;
        }
        // The stamina is written directly: no layers, no loss reduction.
        if (rolled <= 2) {
            if (unit.chara.battleType != rolled) {
                return;
            }
            stamina = std::max(halve ? stamina - stamina / 2 : stamina - kBarrageLoss, 1);
        } else if (rolled == 3) {
            stamina = std::max(stamina - 1, 1);
        } else {
            stamina = std::max(stamina - stamina / 2, 1);
        }
    });
    return 0;
}

int32_t AbilityLastStand::IsTiming(int32_t code) {
    const HpPlate* plate = TeamHpPlate(*this, teamIndex);
    if (code != Timing::kAfterAppMainLate || plate == nullptr || plate->maxHp <= 0) {
        return 0;
    }
    const double ratio = static_cast<double>(plate->hp) / static_cast<double>(plate->maxHp);
    return ratio <= static_cast<double>(threshold) ? 1 : 0;
}

int32_t AbilityLastStand::OnExecute() {
    if (powerAdd != 0) {
        AddOwnerStat(*this, 0, powerAdd, StatLayer::Battle);
    }
    if (attackFactor != 1.0f && owner != nullptr) {
        owner->chara.MulFloat(4, attackFactor, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityFallenComradeRage::IsTiming(int32_t code) {
    if (code != Timing::kAfterAppMainLate) {
        return 0;
    }
    bool fallen = false;
    ForEachPresentUnit(GetTeam(), [&fallen](BattleUnit& unit) { fallen = fallen || unit.stamina.stamina <= 0; });
    return fallen ? 1 : 0;
}

int32_t AbilityFallenComradeRage::OnExecute() {
    ++usesLeft;
    if (owner == nullptr) {
        return 0;
    }
    if (attackFactor != 1.0f) {
        owner->chara.MulFloat(4, attackFactor, StatLayer::Round);
    }
    if (statOneBoost != 0) {
        owner->chara.AddInt(1, 10000, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkTargetWeightDown::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->chara.AddInt(20, -1, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkBind::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->chara.SetFlag(42, true, StatLayer::Round);
        linkTarget->chara.SetFlag(43, true, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkGuidance::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->chara.SetFlag(41, true, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkGuardGift::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->chara.AddInt(2, 1000, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityReignOfFear::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

void AbilityReignOfFear::PlayActivationEffects() {
    PresentEnemyTeamPose(*this);
}

int32_t AbilityReignOfFear::OnExecute() {
    ++usesLeft;
    const int32_t loss = staminaLoss;
    ForEachPresentUnit(GetOpposingTeam(),
                       [loss](BattleUnit& unit) { unit.stamina.AddInt(UnitStamina::kLossCode, loss, StatLayer::Battle); });
    return 0;
}

int32_t AbilityEnergyCurse::IsTiming(int32_t code) {
    if (code != Timing::kEndRound) {
        return 0;
    }
    return round < 0 || round == CurrentRound(*this) ? 1 : 0;
}

void AbilityEnergyCurse::PlayActivationEffects() {
    PresentEnemyTeamPose(*this);
}

int32_t AbilityEnergyCurse::OnExecute() {
    if (round < 0) {
        ++usesLeft;
    }
    if (BattleTeam* other = GetOpposingTeam()) {
        other->AddInt(8, -energyLoss, StatLayer::Battle);
    }
    return 0;
}

} // namespace Vantor::Velk
