#include "game/battle/ability/AbilitySystemBonus.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityRecipeRegistry.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/menu/town/TownScenes.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

#include <algorithm>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr int32_t kBonusKind = 0;
constexpr int32_t kBonusPlateStyle = 3;
constexpr int32_t kHitPointVoice = 76;
constexpr int32_t kEnergyVoice = 77;
constexpr int32_t kBlessingVoice = 79;
constexpr int32_t kItemVoice = 137;
constexpr int32_t kMiracleVoice = 256;
constexpr int32_t kHitPointsPerCount = 500;
constexpr int32_t kMiracleStatPerCount = 3;
constexpr int32_t kAvatarPower = 2000;
constexpr int32_t kAvatarLevelAbove = 98;
constexpr int32_t kItemMessageFile = 2;
constexpr int32_t kItemHitPointMessage = 14;
constexpr int32_t kItemPowerMessage = 15;
constexpr int32_t kItemGuardMessage = 16;
constexpr int32_t kBoostHitPoints = 2;
constexpr int32_t kBoostEnergy = 3;
constexpr int32_t kBoostMiracle = 7;
constexpr int32_t kQuellanRule = 3;
constexpr int32_t kQuellanTopLevel = 3;
constexpr int32_t kBonusNoSystemBonusType = 1;
constexpr const char* kBonusLogChannel = "Battle";

// One row of the blessing table: from this value on, the level (8 = MAX), hit points and stat 27.
struct BlessingRow {
    int32_t from;
    int32_t level;
    int32_t hitPoints;
    int32_t statBonus;
};
constexpr BlessingRow kBlessingRows[] = {
    {250, 8, 5000, 5}, {200, 7, 5000, 4}, {150, 6, 5000, 3}, {99, 5, 5000, 0},
    {75, 4, 4000, 0},  {50, 3, 3000, 0},  {25, 2, 2000, 0},  {10, 1, 1000, 0},
};
constexpr int32_t kBlessingMaxLevel = 8;

const CardData::AbilityRecord* BonusRecord(const std::string& name) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr && !name.empty() ? database->FindAbilityByName(name.c_str()) : nullptr;
}

std::string BonusMax() {
    return ToFullWidth("MAX");
}

// The unit in slot 0 of a team when it is present, else null.
BattleUnit* BonusOwnerOf(BattleManager& manager, int32_t team) {
    BattleTeam* members = manager.GetTeam(team).get();
    BattleUnit* unit = members != nullptr ? members->GetUnit(0) : nullptr;
    return unit != nullptr && unit->IsActive() ? unit : nullptr;
}

// Hands the ability to the system-ability list and appends it to the firing list.
void BonusAdd(BattleManager& manager, std::vector<CardAbility*>* list, std::unique_ptr<CardAbility> ability) {
    if (!ability) {
        return;
    }
    list->push_back(ability.get());
    manager.AddBonusObject(std::move(ability));
}

// A prepared boost of the kind: marked used once its record is looked up; null without a record.
const CardData::AbilityRecord* BonusTakeBoost(int32_t kind, float* amount) {
    Menu::HeroTownData::BattleBoost* boost = Menu::HeroTownData::Get().FindBattleBoost(kind);
    if (boost == nullptr) {
        return nullptr;
    }
    const CardData::AbilityRecord* record = BonusRecord(boost->abilityName);
    boost->used = true;
    *amount = boost->amount;
    return record;
}

void BonusSteps2To9(BattleManager& manager, BattleUnit* owner, std::vector<CardAbility*>* list) {
    const BattleRootValues& root = GetBattleRootValues();
    const AbilityNameTables& names = AbilityNameTables::Get();
    // 2-3: hit points.
    if (root.hpBonusCount > 0) {
        const int32_t shown = std::min(root.hpBonusCount, 10);
        const CardData::AbilityRecord* record = BonusRecord(names.hitPointBonusName + FormatFullWidthNumber(shown));
        BonusAdd(manager, list,
                 MakeCardAbility<AbilitySystemBonus>(owner, record, kHitPointsPerCount * root.hpBonusCount,
                                                     kHitPointVoice, 0));
    }
    float amount = 0.0f;
    if (const CardData::AbilityRecord* record = BonusTakeBoost(kBoostHitPoints, &amount)) {
        BonusAdd(manager, list,
                 MakeCardAbility<AbilitySystemBonus>(owner, record, TruncateToInt32(amount), kHitPointVoice, 0));
    }
    // 4-5: hero energy.
    if (root.energyBonusCount > 0) {
        const int32_t shown = std::min(root.energyBonusCount, 5);
        const CardData::AbilityRecord* record = BonusRecord(names.energyBonusName + FormatFullWidthNumber(shown));
        BonusAdd(manager, list, MakeCardAbility<AbilityEnergyBonus>(owner, record, root.energyBonusCount));
    }
    if (const CardData::AbilityRecord* record = BonusTakeBoost(kBoostEnergy, &amount)) {
        BonusAdd(manager, list, MakeCardAbility<AbilityEnergyBonus>(owner, record, TruncateToInt32(amount)));
    }
    // 6-7: miracle.
    if (root.miracleBonusCount > 0) {
        const int32_t count = root.miracleBonusCount;
        const int32_t shown = count >= 2 && count <= 4 ? count : 1;
        const CardData::AbilityRecord* record = BonusRecord(names.miracleBonusName + FormatFullWidthNumber(shown));
        BonusAdd(manager, list,
                 MakeCardAbility<AbilitySystemBonus>(owner, record, 0, kMiracleVoice, kMiracleStatPerCount * count));
    }
    if (const CardData::AbilityRecord* record = BonusTakeBoost(kBoostMiracle, &amount)) {
        BonusAdd(manager, list,
                 MakeCardAbility<AbilitySystemBonus>(owner, record, 0, kMiracleVoice, TruncateToInt32(amount)));
    }
    // 8: the blessing of the current avatar slot.
    const PlayerSession* session = PlayerSession::GetInstance();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (session != nullptr && progress != nullptr) {
        const int32_t blessing = PlayerRecord::GetCounter(progress);
        for (const BlessingRow& row : kBlessingRows) {
            if (blessing >= row.from) {
                const std::string level =
                    row.level == kBlessingMaxLevel ? BonusMax() : FormatFullWidthNumber(row.level);
                BonusAdd(manager, list,
                         MakeCardAbility<AbilitySystemBonus>(owner, BonusRecord(names.blessingName + level),
                                                             row.hitPoints, kBlessingVoice, row.statBonus));
                break;
            }
        }
    }
    // 9: the level-99 avatar.
    if (owner->chara.isAvatar != 0 && session != nullptr &&
        std::max(manager.GetState().settings.avatarLevel, PlayerRecord::GetSlotLevel(-1)) > kAvatarLevelAbove) {
        BonusAdd(manager, list, MakeCardAbility<AbilityAvatarBonus>(owner, BonusRecord(names.avatarLevelName)));
    }
}

// The teams that count for the Quellan-ball specials in scan order (team 1 only when the own-team
// value is 1).
std::vector<int32_t> QuellanTeams(BattleManager& manager, int32_t first) {
    std::vector<int32_t> teams;
    for (int32_t team : {first, 1 - first}) {
        if (team == 0 || manager.GetState().settings.ownTeam == 1) {
            teams.push_back(team);
        }
    }
    return teams;
}

int32_t QuellanLevelOf(const BattleTeam& team) {
    return team.hasQuellanLevel && !team.quellanLevel.disabled ? team.quellanLevel.level : 0;
}

// The first ball holder of a level-3 team whose explosion is unused, acting team first.
BattleUnit* QuellanExplosionHolder(BattleManager& manager, int32_t* holderTeam) {
    const BattleField* field = AbilityFieldOf(&manager);
    if (GetBattleRootValues().ruleValue != kQuellanRule || field == nullptr) {
        return nullptr;
    }
    for (int32_t side : QuellanTeams(manager, field->GetActingTeam())) {
        BattleTeam* team = manager.GetTeam(side).get();
        if (team == nullptr || QuellanLevelOf(*team) != kQuellanTopLevel || team->quellanLevel.explosionUsed) {
            continue;
        }
        for (const std::unique_ptr<BattleUnit>& unit : team->units) {
            if (unit && unit->IsActive() && unit->holdsBall != 0) {
                *holderTeam = side;
                return unit.get();
            }
        }
    }
    return nullptr;
}

} // namespace

AbilitySystemBonus::AbilitySystemBonus(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t hitPoints,
                                       int32_t callVoice, int32_t statBonus)
    : CardAbility(owner, record, kBonusKind), hitPointBonus(hitPoints), statBonus27(statBonus) {
    bannerVoice = callVoice;
    plateStyle = kBonusPlateStyle;
}

int32_t AbilitySystemBonus::IsTiming(int32_t code) {
    return code == Timing::kStartBonuses ? 1 : 0;
}

void AbilitySystemBonus::PlayActivationEffects() {
    PlayTeamActivationEffects(teamIndex);
}

int32_t AbilitySystemBonus::OnExecute() {
    AbilityFamily::RaiseTeamHp(teamIndex, hitPointBonus);
    ForEachPresentUnit(GetTeam(), [this](BattleUnit& unit) {
        unit.chara.AddInt(27, statBonus27, StatLayer::Battle);
        unit.chara.AddInt(0, powerBonus, StatLayer::Battle);
        unit.chara.AddInt(2, guardBonus, StatLayer::Battle);
        unit.chara.MulFloat(12, stat12Factor, StatLayer::Battle);
    });
    ForEachPresentUnit(GetOpposingTeam(),
                      [this](BattleUnit& unit) { unit.chara.MulFloat(8, enemyDamageTakenFactor, StatLayer::Battle); });
    return 0;
}

AbilityEnergyBonus::AbilityEnergyBonus(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t energy)
    : CardAbility(owner, record, kBonusKind), energyBonus(energy) {
    bannerVoice = kEnergyVoice;
    plateStyle = kBonusPlateStyle;
}

int32_t AbilityEnergyBonus::IsTiming(int32_t code) {
    return code == Timing::kStartBonuses ? 1 : 0;
}

void AbilityEnergyBonus::PlayActivationEffects() {
    PlayTeamActivationEffects(teamIndex);
}

int32_t AbilityEnergyBonus::OnExecute() {
    BattleTeam* team = GetTeam();
    if (team != nullptr && team->GetEnergyPlate() != nullptr) {
        team->GetEnergyPlate()->state = 1;
        team->AddInt(8, energyBonus, StatLayer::Battle);
    }
    return 0;
}

AbilityAvatarBonus::AbilityAvatarBonus(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kBonusKind) {
    plateStyle = kBonusPlateStyle;
}

int32_t AbilityAvatarBonus::IsTiming(int32_t code) {
    return code == Timing::kStartBonuses ? 1 : 0;
}

int32_t AbilityAvatarBonus::OnExecute() {
    if (owner != nullptr) {
        owner->chara.AddInt(0, kAvatarPower, StatLayer::Battle);
    }
    return 0;
}

AbilityItemBonus::AbilityItemBonus(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kBonusKind) {
    bannerVoice = kItemVoice;
    plateStyle = kBonusPlateStyle;
}

ItemEffectValues AbilityItemBonus::GetTotals() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return {};
    }
    const BattleState::Settings& settings = manager->GetState().settings;
    return teamIndex == 0 ? ItemBox::SumEffects(settings.ownEquippedItems, -1) : settings.opponentItemTotals;
}

int32_t AbilityItemBonus::IsTiming(int32_t code) {
    if (code == Timing::kStartBonuses) {
        const ItemEffectValues totals = GetTotals();
        const std::pair<int32_t, int32_t> lines[] = {
            {kItemHitPointMessage, totals.hitPoints}, {kItemPowerMessage, totals.power}, {kItemGuardMessage, totals.guard}};
        for (const auto& [message, total] : lines) {
            if (total <= 0) {
                continue;
            }
            if (!bonusText.empty()) {
                bonusText += '\n';
            }
            bonusText += GetText(message, kItemMessageFile);
            bonusText += FormatFullWidthNumber(total);
        }
    }
    return bonusText.empty() ? 0 : 1;
}

void AbilityItemBonus::PlayActivationEffects() {
    BattleManager* manager = GetBattleManager();
    if (manager != nullptr) {
        manager->GetState().effectPlate.Hide();
    }
    plateText = bonusText;
    ShowEffectPlate(3, 0, nullptr);
    ForEachPresentUnit(GetTeam(), [](BattleUnit& unit) { unit.PlayBuffEffect(0); });
}

int32_t AbilityItemBonus::OnExecute() {
    const ItemEffectValues totals = GetTotals();
    AbilityFamily::RaiseTeamHp(teamIndex, totals.hitPoints);
    ForEachPresentUnit(GetTeam(), [&totals](BattleUnit& unit) {
        unit.chara.AddInt(0, totals.power, StatLayer::Battle);
        unit.chara.AddInt(2, totals.guard, StatLayer::Battle);
    });
    return 0;
}

AbilityQuellanLevel::AbilityQuellanLevel(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t level)
    : CardAbility(owner, record, kBonusKind), level(level) {}

AbilityQuellanExplosion::AbilityQuellanExplosion(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kBonusKind) {}

namespace AbilityTiming {

void CreateSystemBonuses(std::vector<CardAbility*>* list) {
    BattleManager* manager = GetBattleManager();
    if (list == nullptr || manager == nullptr) {
        return;
    }
    const bool bonusesSkipped = manager->GetState().settings.battleType == kBonusNoSystemBonusType ||
                                GetBattleRootValues().BothPlayersHuman();
    if (!bonusesSkipped) {
        if (BattleUnit* owner = BonusOwnerOf(*manager, 0)) {
            BonusSteps2To9(*manager, owner, list);
        } else {
            LogPrint(kBonusLogChannel, "team 0 has no unit in slot 0: its system bonuses are skipped");
        }
    }
    // 10: the item bonus of each team.
    for (int32_t team = 0; team < 2; ++team) {
        BattleUnit* owner = BonusOwnerOf(*manager, team);
        if (owner == nullptr) {
            LogPrint(kBonusLogChannel, "team %d has no unit in slot 0: its item bonus is skipped", team);
            continue;
        }
        std::unique_ptr<CardAbility> item =
            MakeCardAbility<AbilityItemBonus>(owner, BonusRecord(AbilityNameTables::Get().avatarLevelName));
        if (item && PassesFilter(*item, Timing::kStartBonuses, 1)) {
            BonusAdd(*manager, list, std::move(item));
        }
    }
}

int32_t CollectSpecialAbilities(std::vector<CardAbility*>* list, int32_t code) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (field == nullptr || GetBattleRootValues().ruleValue != kQuellanRule) {
        return 0;
    }
    const AbilityNameTables& names = AbilityNameTables::Get();
    if (code == Timing::kAfterCapsuleLate) {
        int32_t first = 0;
        int32_t second = 1;
        GetTeamOrder(code, &first, &second);
        for (int32_t side : QuellanTeams(*manager, first)) {
            BattleTeam* team = manager->GetTeam(side).get();
            if (team == nullptr) {
                continue;
            }
            const int32_t level = QuellanLevelOf(*team);
            const std::string suffix =
                level <= 0 ? std::string() : (level >= kQuellanTopLevel ? BonusMax() : FormatFullWidthNumber(level));
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (!unit || !unit->IsActive() || unit->holdsBall == 0 ||
                    team->quellanLevel.levelUsed[static_cast<size_t>(std::clamp(level, 0, 3))]) {
                    continue;
                }
                std::unique_ptr<CardAbility> ability =
                    MakeCardAbility<AbilityQuellanLevel>(unit.get(), BonusRecord(names.quellanLevelName + suffix), level);
                if (ability) {
                    list->push_back(ability.get());
                    manager->AddRowObject(side, std::move(ability));
                }
            }
        }
    } else if (code == Timing::kAttackOrderFirst) {
        for (int32_t side : QuellanTeams(*manager, field->GetActingTeam())) {
            BattleTeam* team = manager->GetTeam(side).get();
            if (team == nullptr || QuellanLevelOf(*team) != kQuellanTopLevel || team->quellanLevel.explosionUsed) {
                continue;
            }
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (!unit || !unit->IsActive() || unit->holdsBall == 0) {
                    continue;
                }
                std::unique_ptr<CardAbility> ability =
                    MakeCardAbility<AbilityQuellanExplosion>(unit.get(), BonusRecord(names.quellanExplosionName));
                if (ability) {
                    list->push_back(ability.get());
                    manager->AddRowObject(side, std::move(ability));
                }
            }
        }
    }
    return static_cast<int32_t>(list->size());
}

bool IsQuellanExplosionReady() {
    BattleManager* manager = GetBattleManager();
    int32_t team = 0;
    return manager != nullptr && QuellanExplosionHolder(*manager, &team) != nullptr;
}

} // namespace AbilityTiming

} // namespace Vantor::Velk
