#include "game/battle/ability/AbilityTiming.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityCardChange.h"
#include "game/battle/ability/CardAbilityTransform.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kTimingTeamCheck = 1;
constexpr int32_t kTimingBattleTypeNoWarnings = 3;
constexpr int32_t kTimingKind15 = 15;

// How an IsTiming answer is taken: any non-zero answer, or only 1.
enum class TimingAccept { AnyNonZero, OnlyOne };

// Step 3 of the firing filter: true when the ability fires; OnTiming follows an answer of 1.
bool TimingAccepts(CardAbility& ability, int32_t code, TimingAccept accept) {
    const int32_t answer = ability.IsTiming(code);
    if (answer == 0 || (accept == TimingAccept::OnlyOne && answer != 1)) {
        return false;
    }
    if (answer == 1) {
        ability.OnTiming(code);
    }
    return true;
}

bool TimingTeamFirstCode(int32_t code) {
    switch (code) {
    case Timing::kGiantForm:
    case Timing::kFusion:
    case Timing::kZAction:
    case Timing::kCapsule:
    case Timing::kTransformation:
    case Timing::kLockOn:
        return true;
    default:
        return false;
    }
}

// Calls visit(ability) for every ability of the team's units in slot order (present units only when
// presentOnly); stops and answers true as soon as visit answers true.
template <typename Visit>
bool TimingVisitTeam(BattleTeam* team, bool presentOnly, Visit&& visit) {
    if (team == nullptr) {
        return false;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (!unit || (presentOnly && !unit->IsActive())) {
            continue;
        }
        for (int32_t at = 0; at < BattleChara::kAbilitySlots; ++at) {
            CardAbility* ability = unit->chara.GetAbility(at);
            if (ability != nullptr && visit(*ability)) {
                return true;
            }
        }
    }
    return false;
}

bool TimingAnyTeamHasOrder(const BattleField& field) {
    return !field.orders[0].current.slots.empty() || !field.orders[1].current.slots.empty();
}

} // namespace

AbilitySuppression& GetAbilitySuppression() {
    static AbilitySuppression suppression;
    return suppression;
}

namespace AbilityTiming {

bool PassesActivation(CardAbility& ability, int32_t teamCheck) {
    const int32_t kind = ability.activationKind;
    if (kind != CardAbility::kUntestedKind) {
        if (ability.CanActivate(0, teamCheck) != AbilityAnswer::kMayAct ||
            ability.CheckCondition() != AbilityAnswer::kMayAct) {
            return false;
        }
    }
    return !(GetAbilitySuppression().kinds4To27 && kind >= 4 && kind <= 27);
}

bool PassesFilter(CardAbility& ability, int32_t code, int32_t teamCheck) {
    return PassesActivation(ability, teamCheck) && TimingAccepts(ability, code, TimingAccept::AnyNonZero);
}

void GetTeamOrder(int32_t code, int32_t* first, int32_t* second) {
    int32_t lead = 0;
    const BattleField* field = AbilityFieldOf(GetBattleManager());
    if (TimingTeamFirstCode(code) || field == nullptr) {
        lead = 0;
    } else if (code >= Timing::kSummon && code <= Timing::kZephrin) {
        lead = field->GetActingTeam();
    } else {
        lead = field->GetLeadingTeam();
    }
    *first = lead;
    *second = 1 - lead;
}

CardAbility* NextFiringAbility(int32_t code, BattleUnit* resumeUnit, int32_t resumeIndex) {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (GetAbilitySuppression().all || field == nullptr) {
        return nullptr;
    }
    BattleState& state = manager->GetState();
    int32_t order[2];
    GetTeamOrder(code, &order[0], &order[1]);
    if (code == Timing::kEndRound) {
        if (TimingAnyTeamHasOrder(*field)) {
            order[0] = field->GetLeadingTeam();
        } else if (state.hpPlates[0].hp != state.hpPlates[1].hp) {
            order[0] = state.hpPlates[0].hp > state.hpPlates[1].hp ? 0 : 1;
        } else {
            order[0] = GetBattleRootValues().GetTieFlag() != 0 ? 1 : 0;
        }
        order[1] = 1 - order[0];
    }
    size_t firstTeam = 0;
    if (resumeUnit != nullptr && resumeUnit->teamIndex == order[1]) {
        firstTeam = 1;
    }
    BattleUnit* anchor = resumeUnit;
    for (size_t teamAt = firstTeam; teamAt < 2; ++teamAt) {
        BattleTeam* team = manager->GetTeam(order[teamAt]).get();
        if (team == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr || !unit->IsActive()) {
                continue;
            }
            if (anchor == nullptr) {
                anchor = unit;
            }
            if (anchor->teamIndex == order[teamAt] && slot < anchor->slotIndex) {
                continue;
            }
            const int32_t firstSlot = unit == anchor ? resumeIndex : 0;
            for (int32_t at = firstSlot < 0 ? 0 : firstSlot; at < BattleChara::kAbilitySlots; ++at) {
                CardAbility* ability = unit->chara.GetAbility(at);
                if (ability == nullptr || !PassesActivation(*ability, kTimingTeamCheck) ||
                    !TimingAccepts(*ability, code, TimingAccept::OnlyOne)) {
                    continue;
                }
                if (code != Timing::kSummon) {
                    return ability;
                }
            }
        }
    }
    return nullptr;
}

int32_t CollectFiringAbilities(std::vector<CardAbility*>* list, int32_t code) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    BattleManager* manager = GetBattleManager();
    if (GetAbilitySuppression().all || AbilityFieldOf(manager) == nullptr) {
        return 0;
    }
    if (code == Timing::kStartBonuses) {
        CreateSystemBonuses(list);
    }
    int32_t order[2];
    GetTeamOrder(code, &order[0], &order[1]);
    for (int32_t side : order) {
        TimingVisitTeam(manager->GetTeam(side).get(), true, [&](CardAbility& ability) {
            if (PassesFilter(ability, code, kTimingTeamCheck)) {
                list->push_back(&ability);
            }
            return false;
        });
    }
    if (code == Timing::kAfterCapsuleLate || code == Timing::kAttackOrderFirst) {
        std::vector<CardAbility*> specials;
        CollectSpecialAbilities(&specials, code);
        list->insert(list->end(), specials.begin(), specials.end());
    }
    return static_cast<int32_t>(list->size());
}

int32_t CollectPendingAims(std::vector<CardAbility*>* list) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    BattleManager* manager = GetBattleManager();
    if (GetAbilitySuppression().all || manager == nullptr) {
        return 0;
    }
    for (int32_t side = 0; side < 2; ++side) {
        TimingVisitTeam(manager->GetTeam(side).get(), true, [&](CardAbility& ability) {
            const bool aimed = ability.activationKind == CardAbility::kAimKind ||
                               ability.activationKind == CardAbility::kAimKindAlt;
            if (aimed && ability.CanActivate(1, 1) == AbilityAnswer::kNoAim) {
                list->push_back(&ability);
            }
            return false;
        });
    }
    return static_cast<int32_t>(list->size());
}

int32_t CollectKind15Abilities(std::vector<CardAbility*>* list) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || manager->GetState().settings.battleType == kTimingBattleTypeNoWarnings) {
        return 0;
    }
    TimingVisitTeam(manager->GetTeam(0).get(), false, [&](CardAbility& ability) {
        if (ability.activationKind == kTimingKind15) {
            const int32_t answer = ability.CanActivate(1, 1);
            if (answer == AbilityAnswer::kWrongPlace || answer == AbilityAnswer::kMayAct) {
                list->push_back(&ability);
            }
        }
        return false;
    });
    return static_cast<int32_t>(list->size());
}

bool HasHalfHealthAbility(int32_t team) {
    BattleManager* manager = GetBattleManager();
    BattleTeam* members = manager != nullptr ? manager->GetTeam(team).get() : nullptr;
    if (members == nullptr || GetAbilitySuppression().all) {
        return false;
    }
    return TimingVisitTeam(members, true, [](CardAbility& ability) {
        return PassesActivation(ability, kTimingTeamCheck) &&
               TimingAccepts(ability, Timing::kHalfHealth, TimingAccept::AnyNonZero);
    });
}

CardAbility* FindSuperUnitArtsAbility() {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (GetAbilitySuppression().all || field == nullptr) {
        return nullptr;
    }
    const int32_t lead = field->GetLeadingTeam();
    CardAbility* found = nullptr;
    for (int32_t side : {lead, 1 - lead}) {
        if (TimingVisitTeam(manager->GetTeam(side).get(), true, [&](CardAbility& ability) {
                if (PassesActivation(ability, 0) &&
                    TimingAccepts(ability, Timing::kSuperUnitArts, TimingAccept::AnyNonZero)) {
                    found = &ability;
                }
                return found != nullptr;
            })) {
            return found;
        }
    }
    return nullptr;
}

int32_t CollectTransformations(std::vector<CardAbility*>* list) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    BattleManager* manager = GetBattleManager();
    if (GetAbilitySuppression().all || manager == nullptr) {
        return 0;
    }
    // The passes by demo variant; the last takes every variant of 2 or below or 10 or above.
    const auto inPass = [](int32_t pass, int32_t variant) {
        switch (pass) {
        case 0:
            return variant == 9;
        case 1:
            return variant == 3 || variant == 4;
        case 2:
            return variant == 6;
        case 3:
            return variant == 7 || variant == 8;
        case 4:
            return variant == 5;
        default:
            return variant <= 2 || variant >= 10;
        }
    };
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = manager->GetTeam(side).get();
        for (int32_t pass = 0; pass < 6; ++pass) {
            TimingVisitTeam(team, true, [&](CardAbility& ability) {
                auto* transform = dynamic_cast<CardAbilityTransform*>(&ability);
                if (ability.abilityGroup == CardAbilityTransform::kKind && transform != nullptr &&
                    inPass(pass, transform->demoVariant) &&
                    PassesFilter(ability, Timing::kTransformation, kTimingTeamCheck)) {
                    list->push_back(&ability);
                }
                return false;
            });
        }
    }
    return static_cast<int32_t>(list->size());
}

CardAbilityCardChange* FindBestCardChange() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return nullptr;
    }
    CardAbilityCardChange* best = nullptr;
    TimingVisitTeam(manager->GetTeam(0).get(), false, [&](CardAbility& ability) {
        auto* change = dynamic_cast<CardAbilityCardChange*>(&ability);
        if (change == nullptr || ability.activationKind != CardAbilityCardChange::kKind) {
            return false;
        }
        const int32_t answer = ability.CanActivate(1, 1);
        if (answer != AbilityAnswer::kWrongPlace && answer != AbilityAnswer::kMayAct) {
            return false;
        }
        if (best == nullptr) {
            best = change;
        } else if (best->IsModeConditionMet() == 0 && change->IsModeConditionMet() != 0) {
            best = change;
        } else if (change->GetMode() > best->GetMode()) {
            best = change;
        }
        return false;
    });
    return best;
}

} // namespace AbilityTiming

} // namespace Vantor::Velk
