#include "game/battle/ability/CardAbilityCardChange.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/demo/DemoPackage.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/load/BattleResourceTable.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kChangeDefaultDemo = "ＧＡＴＴＡＩ";
constexpr const char* kChangePowerSuffix = "＿Ｐ";
constexpr const char* kChangeSideOneSuffix = "＿２Ｐ";
constexpr int32_t kChangeLastPresentBody = 15;
constexpr int32_t kChangeFirstExtraSlot = 59;
constexpr int32_t kChangeLastExtraSlot = 63;
constexpr int32_t kChangeModeEnergy = 5;
constexpr int32_t kChangeDefaultThreshold = 8;

} // namespace

CardAbilityCardChange::CardAbilityCardChange(BattleUnit* owner, const CardData::AbilityRecord* record,
                                             int32_t roundLimit, const char* demoName, const char* secondDemoName,
                                             int32_t changeValue, int32_t variantFlag, int32_t mode)
    : CardAbility(owner, record, kKind), roundLimit(roundLimit), variantFlag(variantFlag),
      hasValue(changeValue > 0 ? 1 : 0), changeValue(changeValue), mode(mode) {
    if (demoName != nullptr) {
        this->demoName = demoName;
    }
    if (secondDemoName != nullptr) {
        this->secondDemoName = secondDemoName;
    }
    if (owner != nullptr) {
        ComputeTargetCard();
    }
}

void CardAbilityCardChange::ComputeTargetCard() {
    targetCardId = AbilityFamily::OwnerRelatedCardId(owner, 0);
    if (mode == 6) {
        targetCardId += coin;
        SelectVariantRecord(coin * 2, 0);
    }
    targetCardId = AbilityFamily::ValidCardIdOr(targetCardId, hasValue != 0 ? kValueCard : kPlainCard);
    if (mode == 8) {
        targetCardId = AbilityFamily::OwnerRelatedCardId(owner, 0);
        secondCardId = AbilityFamily::OwnerRelatedCardId(owner, 1);
        for (int32_t n = 0; n < 3; ++n) {
            moreCardIds[static_cast<size_t>(n)] = AbilityFamily::OwnerRelatedCardId(owner, n + 2);
        }
    } else if (mode == 4) {
        secondCardId = AbilityFamily::OwnerRelatedCardId(owner, 1);
    }
}

int32_t CardAbilityCardChange::CheckCondition() {
    BattleTeam* team = GetTeam();
    if (skipTeamTest == 0) {
        bool payer = false;
        if (team != nullptr) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit->actionState != 0 && unit->chara.specialKind <= kChangeLastPresentBody &&
                    unit->chara.cardCostFlag != 0) {
                    payer = true;
                }
            }
        }
        if (!payer) {
            return AbilityAnswer::kCannotAct;
        }
    }
    if (team != nullptr && team->changeLock != 0) {
        return AbilityAnswer::kBlocked;
    }
    if (AbilityFamily::ConditionFromRound(*this, roundLimit) != AbilityAnswer::kMayAct) {
        return AbilityAnswer::kBlocked;
    }
    if (mode == 5 && team != nullptr && owner != nullptr) {
        for (BattleUnit* member : team->unitGroup) {
            if (member == owner) {
                return AbilityAnswer::kBlocked;
            }
        }
    }
    if (team != nullptr && team->heldCardChange != nullptr && team->heldCardChange != this) {
        return AbilityAnswer::kWrongPlace;
    }
    return AbilityAnswer::kMayAct;
}

int32_t CardAbilityCardChange::IsTiming(int32_t code) {
    if (code != Timing::kSummon || !IsOwnerActing()) {
        return 0;
    }
    if (mode == 6) {
        DrawCoin();
        if (owner != nullptr) {
            ComputeTargetCard();
        }
    }
    return 1;
}

int32_t CardAbilityCardChange::GetChangeValue() {
    if (mode == 7 && IsMode7() != 0) {
        return changeValue * 3 / 2;
    }
    return changeValue;
}

void CardAbilityCardChange::StartChange() {
    BattleUnit* unit = owner;
    if (mode == 5) {
        BattleTeam* team = GetTeam();
        unit = team != nullptr ? team->GetUnit(0) : nullptr;
    }
    if (unit != nullptr) {
        unit->PrepareCardChangeRow(targetCardId, -1, -1);
    }
}

bool CardAbilityCardChange::PackageHasDemo(int32_t category, const std::string& name) {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    uint8_t* package = table != nullptr ? table->GetSlotFile(category, kDemoSlot, 0) : nullptr;
    if (package == nullptr) {
        return false;
    }
    if (!DemoPackage::IsRelocated(package) &&
        !DemoPackage::Relocate(package, table->GetSlotFileSize(category, kDemoSlot, 0))) {
        return false;
    }
    return DemoPackage::FindDemo(package, name.c_str()) >= 0;
}

void CardAbilityCardChange::PlayDemo(int32_t category, const std::string& name) {
    if (DemoPlayer* player = DemoPlayer::GetInstance()) {
        player->PlayDemoFromSlot(category, name);
    }
}

void CardAbilityCardChange::ResetDemoControl() {
    BattleManager* manager = GetBattleManager();
    if (manager != nullptr) {
        manager->GetState().demoControl = {1, 0, 0};
    }
}

void CardAbilityCardChange::PlayChangeDemo() {
    int32_t category = kNamedDemoCategory;
    if (!demoName) {
        demoName = kChangeDefaultDemo;
        category = kDefaultDemoCategory;
    }
    const std::string& plain = *demoName;
    const std::string sideSuffix = teamIndex == 1 ? kChangeSideOneSuffix : "";
    if (mode == 2 || mode == 3) {
        const bool condition = IsModeConditionMet() != 0;
        const std::string name = plain + (condition ? kChangePowerSuffix : "") + sideSuffix;
        if (PackageHasDemo(category, name)) {
            PlayDemo(category, name);
        } else if (condition && PackageHasDemo(category, plain + kChangePowerSuffix)) {
            PlayDemo(category, plain + kChangePowerSuffix);
        } else {
            PlayDemo(category, plain);
        }
        return;
    }
    const std::string name = plain + sideSuffix;
    if (PackageHasDemo(category, name)) {
        PlayDemo(category, name);
        return;
    }
    PlayDemo(category, plain);
    ResetDemoControl();
}

int32_t CardAbilityCardChange::PlayEntryDemo() {
    if (hasValue != 0) {
        const BattleChara* pending = owner != nullptr ? owner->pendingChara.get() : nullptr;
        int32_t row = 7;
        int32_t column = -1;
        if (mode == 5 && owner != nullptr) {
            row = teamIndex + 5;
            column = owner->chara.resourceSlot % 9;
        } else if (pending != nullptr && pending->resourceSlot >= kChangeFirstExtraSlot &&
                   pending->resourceSlot <= kChangeLastExtraSlot) {
            column = pending->resourceSlot - kChangeFirstExtraSlot;
        } else {
            LogPrint("ability", "card change: no incoming character in an extra slot, entry demo skipped\n");
        }
        DemoPlayer* player = DemoPlayer::GetInstance();
        if (column >= 0 && player != nullptr) {
            player->PlayTableEntry(row, column);
        }
    } else {
        if (!secondDemoName) {
            secondDemoName = AbilityNameTables::Get().GetFixedName("CardAbilityCardChange.EntryDemo");
        }
        PlayDemo(kNamedDemoCategory, *secondDemoName);
    }
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetState().field.get() : nullptr;
    if (field != nullptr && field->GetActingTeam() == 1) {
        ResetDemoControl();
    }
    return variantFlag != 0 ? ChoosePlateText() : 0;
}

int32_t CardAbilityCardChange::ChoosePlateText() {
    int32_t variant = 1;
    if (mode == 6) {
        variant = coin * 2 + 1;
    } else if (mode != 7 && IsModeConditionMet() != 0) {
        variant = 2;
    }
    SelectVariantRecord(variant, useVariantName);
    return variant;
}

int32_t CardAbilityCardChange::OwnEnergy() {
    return AbilityFamily::TeamEnergy(*this, teamIndex);
}

int32_t CardAbilityCardChange::IsMode2() {
    return mode == 2 && OwnEnergy() > kChangeModeEnergy ? 1 : 0;
}

int32_t CardAbilityCardChange::IsMode3() {
    if (mode != 3) {
        return 0;
    }
    return energyThreshold < 1 ? (OwnEnergy() > kChangeDefaultThreshold ? 1 : 0)
                               : (OwnEnergy() >= energyThreshold ? 1 : 0);
}

int32_t CardAbilityCardChange::IsMode4() {
    if (mode != 4) {
        return 0;
    }
    return energyThreshold < 1 ? (OwnEnergy() > kChangeDefaultThreshold ? 1 : 0)
                               : (OwnEnergy() >= energyThreshold ? 1 : 0);
}

int32_t CardAbilityCardChange::IsMode7() {
    if (mode != 7) {
        return 0;
    }
    const HpPlate* plate = AbilityFamily::TeamHpPlate(*this, 1 - teamIndex);
    // A plate without hit points to lose never counts as half full.
    if (plate == nullptr || plate->maxHp <= 0) {
        return 0;
    }
    return static_cast<int64_t>(plate->hp) * 100 / plate->maxHp >= 50 ? 1 : 0;
}

int32_t CardAbilityCardChange::IsModeConditionMet() {
    switch (mode) {
    case 2:
        return IsMode2();
    case 3:
        return IsMode3();
    case 4:
        return IsMode4();
    case 7:
        return IsMode7();
    default:
        return 0;
    }
}

void CardAbilityCardChange::DrawCoin() {
    coin = static_cast<int32_t>(NextBattleRandom() & 1u);
}

} // namespace Vantor::Velk
