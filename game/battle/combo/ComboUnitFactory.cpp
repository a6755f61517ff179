#include "game/battle/combo/ComboUnitFactory.h"

#include "game/battle/BattleGameData.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/combo/ComboUnitMark.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"

#include <cstring>
#include <new>
#include <string_view>

namespace Vantor::Velk {

namespace {

using C = ComboClass;

// Series 1 to 18 and 101 to 105, by row.
constexpr ComboFactoryRow kRows[] = {
    {1, 1, C::SquadBoost, {}, 0},
    {1, 2, C::TeamPowerGuard, {3000}, 0},
    {1, 3, C::TeamPowerGuard, {3500}, 0},
    {1, 4, C::OwnerPowerGuard, {4000}, 0},
    {1, 5, C::OwnerPowerGuard, {5000}, 0},
    {1, 6, C::TeamStats, {4000, 0, 1.0, 1.0, 1}, 0},
    {1, 7, C::TeamStats, {3000, 0, 1.0, 1.0, 1}, 0},
    {1, 8, C::TeamStats, {2000, 2000, 1.0, 1.0, 1}, 1},
    {1, 9, C::TeamHeal, {2500, 0}, 0},
    {1, 10, C::TeamStats, {0, 1000, 1.0, 1.0, 1}, 0},
    {1, 11, C::TeamStamina, {50}, 0},
    {1, 12, C::TeamStamina, {100}, 0},
    {1, 13, C::IronBody, {}, 0},
    {1, 14, C::TeamStat20, {-5, 1}, 0},
    {1, 15, C::TeamStat18Round, {}, 0},
    {1, 16, C::TeamStat1, {}, 0},
    {1, 17, C::Revival, {1000}, 0},
    {1, 18, C::StaminaCap30, {}, 0},
    {1, 19, C::EnemyPowerGuardDown, {3000, 0}, 0},
    {1, 20, C::EnemyPowerGuardDown, {0, 1000}, 0},
    {1, 21, C::EnemyResistZero, {}, 0},
    {1, 22, C::EnemyStat20, {2}, 0},
    {1, 23, C::EnemyEnergyDown, {5}, 0},
    {2, 1, C::TeamPowerGuard, {4000}, 0},
    {2, 2, C::TeamPowerGuard, {4500}, 0},
    {2, 3, C::OwnerPowerGuard, {6000}, 0},
    {2, 4, C::OwnerPowerGuard, {7000}, 0},
    {2, 5, C::TeamStats, {4500, 0, 1.0, 1.0, 1}, 0},
    {2, 6, C::TeamStat18, {}, 0},
    {2, 7, C::HpRestore, {}, 0},
    {2, 8, C::TeamFlag41, {1}, 0},
    {2, 9, C::Stat7Double, {}, 0},
    {2, 10, C::TallyPower, {}, 0},
    {2, 11, C::StaminaFlag1, {}, 0},
    {2, 12, C::TeamScale, {2.0, 1.0}, 0},
    {2, 13, C::HpPower, {}, 0},
    {2, 14, C::HealPower, {}, 0},
    {2, 15, C::TeamStats, {0, 0, 1.0, 0.5, 1}, 0},
    {2, 16, C::TeamFlag33, {}, 0},
    {2, 17, C::TeamStat20, {-2, 0}, 0},
    {2, 18, C::TeamValue0, {2000}, 0},
    {2, 19, C::TeamStats, {2000, 0, 1.0, 1.0, 0}, 0},
    {2, 20, C::EnemyPowerDown, {1000}, 0},
    {2, 21, C::EnemyGuardDown, {1000}, 0},
    {2, 22, C::EnemyGuardDown, {2000}, 0},
    {2, 23, C::EnemyStat7Down, {10}, 0},
    {2, 24, C::EnemyStat7Down, {11}, 0},
    {2, 25, C::EnemyFlag38, {}, 0},
    {2, 26, C::StrongPowerSeal, {}, 0},
    {2, 27, C::EnemyFlag40, {}, 0},
    {2, 28, C::EnemyFlag30, {}, 0},
    {2, 29, C::Stat20Both, {-2, 2}, 0},
    {2, 30, C::Stat20Both, {-1, 1}, 0},
    {2, 31, C::StaminaAndPressure, {}, 0},
    {3, 1, C::TeamPowerGuard, {5000}, 0},
    {3, 2, C::OwnerPowerGuard, {8000}, 0},
    {3, 3, C::TeamValue0, {3000}, 0},
    {3, 4, C::TeamValue0, {4000}, 0},
    {3, 5, C::TeamStats, {3000, 0, 1.0, 1.0, 0}, 0},
    {3, 6, C::TeamStats, {4000, 0, 1.0, 1.0, 0}, 0},
    {3, 7, C::TeamStat27, {}, 0},
    {3, 8, C::TypePowerGuard, {1, 2000, 0}, 0},
    {3, 9, C::TypePowerGuard, {0, 2000, 0}, 0},
    {3, 10, C::TypePowerGuard, {2, 2000, 0}, 0},
    {3, 11, C::TeamFlag43, {}, 0},
    {3, 12, C::EnemyGuardDown, {3000}, 0},
    {3, 13, C::EnemyGuardDown, {4000}, 0},
    {3, 14, C::EnemyStat7Down, {12}, 0},
    {3, 15, C::EnemyStat7Down, {13}, 0},
    {3, 16, C::TopThreeDown, {1000, 0}, 0},
    {3, 17, C::TopThreeDown, {2000, 0}, 0},
    {3, 18, C::TopThreeDown, {0, 1}, 0},
    {3, 19, C::TopThreeDown, {0, 2}, 0},
    {3, 20, C::EnemyStaminaFlag2, {}, 0},
    {3, 21, C::EnemyPowerGuardDown, {2000, 2000}, 0},
    {3, 22, C::TypeGuardSeal, {1}, 0},
    {3, 23, C::TypeGuardSeal, {0}, 0},
    {3, 24, C::TypeGuardSeal, {2}, 0},
    {4, 1, C::TeamValue0, {5000}, 0},
    {4, 2, C::TeamValue0, {6000}, 0},
    {4, 3, C::TeamStats, {5000, 0, 1.0, 1.0, 0}, 0},
    {4, 4, C::TeamStats, {6000, 0, 1.0, 1.0, 0}, 0},
    {4, 5, C::TeamStamina, {50}, 0},
    {4, 6, C::TeamStamina, {60}, 0},
    {4, 7, C::TeamStamina, {75}, 0},
    {4, 8, C::TeamStamina, {90}, 0},
    {4, 9, C::TeamStamina, {100}, 0},
    {4, 10, C::Revival, {1000}, 0},
    {4, 11, C::Revival, {1100}, 0},
    {4, 12, C::Revival, {1200}, 0},
    {4, 13, C::Revival, {1300}, 0},
    {4, 14, C::Revival, {1500}, 0},
    {4, 15, C::RoundPower, {}, 0},
    {4, 16, C::TeamStats, {0, 0, 1.2, 1.0, 1}, 0},
    {4, 17, C::TypeBonusUp, {1}, 0},
    {4, 18, C::TypeBonusUp, {0}, 0},
    {4, 19, C::TypeBonusUp, {2}, 0},
    {4, 20, C::EnemyGuardDown, {5000}, 0},
    {4, 21, C::EnemyStat7Down, {100}, 0},
    {4, 22, C::TopThreeDown, {3000, 0}, 0},
    {4, 23, C::TopThreeDown, {4000, 0}, 0},
    {4, 24, C::TopThreeDown, {5000, 0}, 0},
    {4, 25, C::TopThreeDown, {0, 3}, 0},
    {4, 26, C::TopThreeDown, {0, 4}, 0},
    {4, 27, C::TopThreeDown, {0, 5}, 0},
    {4, 28, C::EnemyTeamFlag3, {}, 0},
    {4, 29, C::TypeBonusOff, {}, 0},
    {4, 30, C::StaminaSwap, {}, 0},
    {4, 31, C::StaminaCrash, {}, 0},
    {4, 32, C::PowerVsGuard, {}, 0},
    {4, 33, C::TeamValueAndCrash, {}, 0},
    {5, 1, C::StaminaFlag0, {}, 0},
    {5, 2, C::TeamFlag41, {0}, 0},
    {5, 3, C::EnergyPower, {}, 0},
    {5, 4, C::EnemyEnergyDown, {10}, 0},
    {5, 5, C::EnemyStat21, {}, 0},
    {5, 6, C::StrongGuardSeal, {}, 0},
    {5, 7, C::EnemyTeamValue2, {1000}, 0},
    {5, 8, C::EnemyTeamFlag4, {}, 0},
    {5, 9, C::StaminaBoth, {}, 0},
    {6, 1, C::TypeBonusOn, {}, 0},
    {6, 2, C::EnergyDouble, {}, 0},
    {6, 3, C::ChosenBoost, {}, 0},
    {6, 4, C::TeamScale, {2.0, 1.0}, 0},
    {6, 5, C::TeamScale, {1.0, 2.0}, 0},
    {6, 6, C::PlacedDamageTaken, {0.5}, 0},
    {6, 7, C::PlacedStat27, {}, 0},
    {6, 8, C::PlacedStats, {3000, 0, 0, 1.0, 0, 0, 0}, 0},
    {6, 9, C::PlacedStats, {0, 3000, 0, 1.0, 0, 0, 0}, 0},
    {6, 10, C::Stat20Both, {-3, -3}, 0},
    {6, 11, C::Stat20Both, {3, 3}, 0},
    {7, 1, C::PlacedStat25, {2000}, 0},
    {7, 2, C::EnergyLock, {}, 0},
    {7, 3, C::TeamFlag43, {}, 0},
    {7, 4, C::StaminaAndFlag40, {}, 0},
    {8, 1, C::PlacedStats, {3000, 3000, 0, 1.0, 0, 0, 0}, 0},
    {8, 2, C::PlacedStats, {0, 0, 10000, 1.0, 0, 0, 0}, 0},
    {8, 3, C::PlacedStats, {0, 0, 0, 2.0, 0, 0, 0}, 0},
    {8, 4, C::ModifierWipe, {1, 0}, 0},
    {8, 5, C::ModifierWipe, {0, 1}, 0},
    {8, 6, C::EnergyDrainBoth, {}, 0},
    {8, 7, C::EnergyBoostBoth, {}, 0},
    {9, 1, C::TeamHeal, {4000, 1}, 0},
    {9, 2, C::Revival, {1000}, 0},
    {9, 3, C::PlacedStats, {0, 0, 0, 1.0, 1, 0, 0}, 0},
    {9, 4, C::PlacedStats, {0, 0, 0, 1.0, 0, 1, 0}, 0},
    {9, 5, C::PlacedDamageTaken, {0.6}, 0},
    {9, 6, C::PlacedDamageTaken, {0.55}, 0},
    {9, 7, C::PlacedDamageTaken, {0.5}, 0},
    {9, 8, C::PlacedDamageTaken, {0.45}, 0},
    {9, 9, C::PlacedDamageTaken, {0.4}, 0},
    {9, 10, C::PlacedStat25, {1200}, 0},
    {9, 11, C::PlacedStat25, {1400}, 0},
    {9, 12, C::PlacedStat25, {1600}, 0},
    {9, 13, C::PlacedStat25, {1800}, 0},
    {9, 14, C::PlacedStat25, {2000}, 0},
    {9, 15, C::EnemyStat12, {}, 0},
    {9, 16, C::EnemyTeamValue2, {2000}, 0},
    {10, 1, C::PlacedStat25, {2500}, 0},
    {10, 2, C::PlacedStat12, {}, 0},
    {10, 3, C::PlacedFlag41, {}, 0},
    {10, 4, C::PlacedAttack, {}, 0},
    {10, 5, C::EnemyStat20, {3}, 0},
    {10, 6, C::PlacedStats, {0, 0, 0, 1.0, 0, 0, 1}, 0},
    {10, 7, C::PlacedStat20, {}, 0},
    {10, 8, C::EnemyTeamFlag6, {}, 0},
    {10, 9, C::EnemyStat20Lasting, {}, 0},
    {10, 10, C::EnemyStaminaDown, {}, 0},
    {10, 11, C::EnemyGuardDownFixed, {}, 0},
    {11, 1, C::PlacedStat20And27, {}, 0},
    {11, 2, C::HealStamina, {}, 0},
    {11, 3, C::PlacedStat25Fixed, {}, 0},
    {11, 4, C::PlacedStamina, {}, 0},
    {11, 5, C::PlacedStamina, {}, 0},
    {12, 1, C::PlacedStaminaStat17, {}, 0},
    {12, 2, C::PlacedEnergyPower, {}, 0},
    {13, 1, C::PlacedStaminaStat18, {}, 0},
    {13, 2, C::EnemyHalfPowerGuard, {}, 0},
    {14, 1, C::TeamFortify, {}, 0},
    {14, 2, C::PlacedStaminaStat20, {}, 0},
    {14, 3, C::PlacedStat20And25, {}, 0},
    {14, 4, C::TopThreeStat18, {}, 0},
    {15, 1, C::TeamDamageTaken, {0.9}, 0},
    {15, 2, C::TeamDamageTaken, {0.8}, 0},
    {15, 3, C::TeamDamageTaken, {0.7}, 0},
    {15, 4, C::TeamDamageTaken, {0.6}, 0},
    {15, 5, C::TeamDamageTaken, {0.5}, 0},
    {15, 6, C::TeamValue1, {5000}, 0},
    {15, 7, C::TeamValue1, {6000}, 0},
    {15, 8, C::TeamValue1, {7000}, 0},
    {15, 9, C::TeamValue1, {8000}, 0},
    {15, 10, C::TeamValue1, {10000}, 0},
    {15, 11, C::TeamStat27And17, {}, 0},
    {15, 12, C::PartnerAttack, {}, 0},
    {15, 13, C::EnergyDownFlag38, {}, 0},
    {16, 1, C::OwnerAttack, {}, 0},
    {17, 1, C::PlacedStat12, {}, 0},
    {17, 2, C::PlacedHalfDamage, {}, 0},
    {17, 3, C::PlacedDoubleAttack, {}, 0},
    {17, 4, C::EnemyCollapse, {}, 0},
    {17, 5, C::EnergySwap, {}, 0},
    {18, 1, C::HpPlateValue2, {}, 0},
    {18, 2, C::ModifierWipe, {1, 1}, 0},
    {18, 3, C::EnemyFlagAndValue2, {}, 0},
    {101, 1, C::EnergyPowerTeam, {}, 0},
    {101, 2, C::StaminaAndFlag40, {}, 0},
    {102, 1, C::PlacedFlag42, {}, 0},
    {102, 2, C::WeakRevive, {}, 0},
    {102, 3, C::EnemyAttackDown, {0.1}, 0},
    {102, 4, C::EnemyAttackDown, {0.2}, 0},
    {102, 5, C::EnemyAttackDown, {0.3}, 0},
    {102, 6, C::EnemyAttackDown, {0.4}, 0},
    {102, 7, C::EnemyAttackDown, {0.5}, 0},
    {102, 8, C::EnemyDamageUp, {0.1}, 0},
    {102, 9, C::EnemyDamageUp, {0.2}, 0},
    {102, 10, C::EnemyDamageUp, {0.3}, 0},
    {102, 11, C::EnemyDamageUp, {0.4}, 0},
    {102, 12, C::EnemyDamageUp, {0.5}, 0},
    {103, 1, C::EnergyLockFlag33, {}, 0},
    {103, 2, C::EnemyHalfPowerGuard, {}, 0},
    {104, 1, C::TeamPowerStamina, {}, 0},
    {104, 2, C::PlacedStat3And17, {}, 0},
    {105, 1, C::WeakRevive, {}, 0},
};
static_assert(std::size(kRows) == 223, "223 ordinary unit rows");

std::unique_ptr<ComboUnit> Build(const ComboFactoryRow& row, ComboMembership membership, BattleUnit* owner) {
    std::unique_ptr<ComboEffectUnit> unit(new (std::nothrow) ComboEffectUnit(owner, membership, row.cls));
    if (!unit) {
        return nullptr;
    }
    const ComboRecipe& recipe = unit->GetRecipe();
    for (int32_t index = 0; index < recipe.paramCount; ++index) {
        unit->SetParam(index, row.params[static_cast<size_t>(index)]);
    }
    unit->hasDemo = recipe.demo;
    unit->longIntro = recipe.demo;
    unit->cameraSide = recipe.camera;
    unit->cutIn = row.cutIn != 0 ? row.cutIn : recipe.cutIn;
    unit->isAccessory = membership == ComboMembership::Accessory ? 1 : 0;
    return unit;
}

// The ordinary row of the series (any ordinary series for -1) whose game-data name is the name.
const ComboFactoryRow* FindRow(int32_t series, std::string_view name) {
    const auto& names = BattleGameData::Get().comboUnits.unitNames;
    for (const ComboFactoryRow& row : kRows) {
        if (series != -1 && row.series != series) {
            continue;
        }
        const auto found = names.find({row.series, row.row});
        if (found != names.end() && !found->second.empty() && found->second == name) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::span<const ComboFactoryRow> ComboUnitFactory::Rows() {
    return kRows;
}

bool ComboUnitFactory::IsKnownSeries(int32_t series) {
    return (series >= 1 && series <= 18) || (series >= 101 && series <= 105) || series == kAccessorySeries;
}

std::unique_ptr<ComboUnit> ComboUnitFactory::Create(const char* unitName, BattleUnit* owner) {
    const CardInfo* info = owner != nullptr ? owner->chara.GetCardInfo() : nullptr;
    if (info == nullptr || info->record == nullptr) {
        return nullptr;
    }
    const int32_t series = info->record->unitSeries;
    if (info->record->markUnit == 1) {
        const ComboMembership membership =
            series == kAccessorySeries ? ComboMembership::Accessory : ComboMembership::Ordinary;
        std::unique_ptr<ComboUnitMark> mark(new (std::nothrow) ComboUnitMark(owner, membership));
        if (mark && membership == ComboMembership::Accessory) {
            mark->isAccessory = 1;
        }
        return mark;
    }
    if (!IsKnownSeries(series)) {
        return nullptr;
    }
    return CreateForSeries(series, unitName, owner);
}

std::unique_ptr<ComboUnit> ComboUnitFactory::CreateForSeries(int32_t series, const char* unitName, BattleUnit* owner) {
    if (unitName == nullptr) {
        return nullptr;
    }
    const std::string_view name(unitName);
    if (series == kAccessorySeries) {
        const std::string_view prefix(kAccessoryPrefix);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
            return nullptr;
        }
        const ComboFactoryRow* row = FindRow(-1, name.substr(prefix.size()));
        return row != nullptr ? Build(*row, ComboMembership::Accessory, owner) : nullptr;
    }
    if (!IsKnownSeries(series)) {
        return nullptr;
    }
    const ComboFactoryRow* row = FindRow(series, name);
    return row != nullptr ? Build(*row, ComboMembership::Ordinary, owner) : nullptr;
}

} // namespace Vantor::Velk
