#include "game/battle/ability/AbilityRivalResolve.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;

const std::string& FixedName(const char* key) {
    return AbilityNameTables::Get().GetFixedName(key);
}

// True when a present unit of the team (other than `skip`) carries the name (never for "").
bool TeamHasName(BattleTeam* team, const std::string& name, const BattleUnit* skip) {
    bool found = false;
    ForEachPresentUnit(team, [&](BattleUnit& unit) {
        found = found || (&unit != skip && !name.empty() && CharacterNameOf(unit) == name);
    });
    return found;
}

} // namespace

int32_t AbilityBrainwashedSurge::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

void AbilityBrainwashedSurge::PlayActivationEffects() {
    PresentTeamOrOwner(*this, teamWide);
}

int32_t AbilityBrainwashedSurge::OnExecute() {
    const auto surge = [](BattleUnit& unit) {
        unit.stamina.SetInt(UnitStamina::kLossCode, 1, StatLayer::Battle);
        unit.chara.AddInt(17, 3000, StatLayer::Battle);
    };
    if (teamWide == 0) {
        if (owner != nullptr) {
            surge(*owner);
        }
    } else {
        ForEachPresentUnit(GetTeam(), surge);
    }
    return 0;
}

AbilityRivalResolve::AbilityRivalResolve(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, 0), rival(FixedName("AbilityRivalResolve.Rival")),
      rivalVariant(FixedName("AbilityRivalResolve.RivalVariant")) {}

int32_t AbilityRivalResolve::IsTiming(int32_t code) {
    if (code != Timing::kStartThird) {
        return 0;
    }
    BattleTeam* other = GetOpposingTeam();
    return TeamHasName(other, rival, nullptr) || TeamHasName(other, rivalVariant, nullptr) ? 1 : 0;
}

void AbilityRivalResolve::OnTiming(int32_t code) {
    const int32_t count = CollectSameNameAbilities(&collected, code);
    SelectVariantRecord(std::min(count, 5), 0);
}

void AbilityRivalResolve::PlayActivationEffects() {
    if (owner != nullptr) {
        owner->PlayBuffEffect(0);
        owner->PlayAbilityPose(0);
    }
    for (CardAbility* ability : collected) {
        if (ability->owner != nullptr) {
            ability->owner->PlayBuffEffect(0);
            ability->owner->PlayAbilityPose(0);
        }
    }
}

int32_t AbilityRivalResolve::OnExecute() {
    const int32_t count = static_cast<int32_t>(collected.size());
    const float factor = std::min(1.6f + 0.1f * static_cast<float>(std::min(count, 4)), 2.0f);
    ScaleOwnerStat(*this, 4, factor, StatLayer::Battle);
    for (CardAbility* ability : collected) {
        if (ability->owner != nullptr) {
            ability->owner->chara.MulFloat(4, factor, StatLayer::Battle);
        }
        ability->usesLeft = 0;
    }
    return 0;
}

AbilityChildhoodBond::AbilityChildhoodBond(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                           int32_t friendFound)
    : CardAbility(owner, record, kind), friendFound(friendFound), friendName(FixedName("AbilityChildhoodBond.Friend")) {}

int32_t AbilityChildhoodBond::IsTiming(int32_t code) {
    if (code != Timing::kStartThird) {
        return 0;
    }
    if (TeamHasName(GetOpposingTeam(), friendName, nullptr)) {
        SelectVariantRecord(1, 0);
        friendFound = 1;
    }
    return 1;
}

int32_t AbilityChildhoodBond::OnExecute() {
    if (owner == nullptr) {
        return 0;
    }
    owner->chara.SetFlag(36, true, StatLayer::Battle);
    owner->stamina.SetStateFlag(UnitStamina::kKeepOneFlag, true, StatLayer::Battle);
    if (friendFound != 0) {
        owner->chara.AddInt(0, 2000, StatLayer::Battle);
    }
    return 0;
}

AbilityHenchmanGuard::AbilityHenchmanGuard(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                           int32_t leaderFound)
    : CardAbility(owner, record, kind), leaderFound(leaderFound), leader(FixedName("AbilityHenchmanGuard.Leader")) {}

int32_t AbilityHenchmanGuard::IsTiming(int32_t code) {
    if (code != Timing::kStartThird) {
        return 0;
    }
    if (TeamHasName(GetTeam(), leader, owner)) {
        leaderFound = 1;
        SelectVariantRecord(1, 0);
    }
    return 1;
}

void AbilityHenchmanGuard::PlayActivationEffects() {
    if (owner != nullptr) {
        owner->PlayBuffEffect(0);
        owner->PlayAbilityPose(0);
    }
    ForEachPresentUnit(GetTeam(), [this](BattleUnit& unit) {
        if (&unit != owner && !leader.empty() && CharacterNameOf(unit) == leader) {
            unit.PlayBuffEffect(0);
        }
    });
}

int32_t AbilityHenchmanGuard::OnExecute() {
    RaiseTeamHp(teamIndex, 2000);
    if (leaderFound == 0) {
        return 0;
    }
    AddOwnerStat(*this, 2, 2000, StatLayer::Battle);
    ForEachPresentUnit(GetTeam(), [this](BattleUnit& unit) {
        if (&unit != owner && !leader.empty() && CharacterNameOf(unit) == leader) {
            unit.chara.AddInt(2, 2000, StatLayer::Battle);
        }
    });
    return 0;
}

AbilityGutsLate::AbilityGutsLate(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
    : AbilityGuts(owner, record, kind), hero(FixedName("AbilityGutsLate.Hero")) {}

int32_t AbilityGutsLate::IsTiming(int32_t code) {
    return code == Timing::kStartThird && TeamHasName(GetTeam(), hero, owner) ? 1 : 0;
}

} // namespace Vantor::Velk
