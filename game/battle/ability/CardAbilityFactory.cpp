#include "game/battle/ability/CardAbilityFactory.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityRecipeRegistry.h"
#include "game/battle/ability/AbilityRecipes.h"
#include "game/battle/ability/CardAbility.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"

#include <string>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFactorySideEntryNames = 7;
constexpr int32_t kFactoryCardAbilityNames = 3;

bool FactoryIsEmpty(const char* name) {
    return name == nullptr || name[0] == '\0';
}

} // namespace

namespace CardAbilityFactory {

std::unique_ptr<CardAbility> Create(const CardData::AbilityRecord* record, const char* name, BattleUnit* owner) {
    if (record == nullptr || FactoryIsEmpty(name)) {
        return nullptr;
    }
    return CreateForSeries(record->seriesType, name, record, owner);
}

std::unique_ptr<CardAbility> CreateForSeries(int32_t series, const char* name, const CardData::AbilityRecord* record,
                                             BattleUnit* owner) {
    if (!AbilityNameTables::HasFactory(series) || FactoryIsEmpty(name)) {
        return nullptr;
    }
    const int32_t entry = AbilityNameTables::Get().FindEntry(series, name);
    if (entry <= 0) {
        return nullptr;
    }
    if (const AbilityBuilder* builder = AbilityRecipeRegistry::GetInstance().Find(series, entry)) {
        return (*builder)(owner, record);
    }
    const std::string& key = AbilityNameTables::Get().GetRecipeKey(series, entry);
    const AbilityRecipe* recipe = key.empty() ? nullptr : AbilityRecipes::Find(series, key);
    return recipe != nullptr ? recipe->build(owner, record) : nullptr;
}

std::unique_ptr<CardAbility> CreateForUnitSlot(int32_t slot, BattleUnit* owner) {
    // Seven side-entry names and three card names: slots outside 0-6 have no name.
    if (owner == nullptr || slot < 0 || slot >= kFactorySideEntryNames) {
        return nullptr;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    if (owner->chara.isAvatar != 0) {
        const AvatarStatus::SideStatus* side = AvatarSide(owner->teamIndex);
        if (side != nullptr && side->present) {
            const std::string& name = side->abilityNames[static_cast<size_t>(slot)];
            const CardData::AbilityRecord* record =
                database != nullptr ? database->FindAbilityByName(name.c_str()) : nullptr;
            return Create(record, name.c_str(), owner);
        }
    }
    const CardData::AbilityRecord* record = owner->abilityRecords[static_cast<size_t>(slot)];
    const int32_t cardId = database != nullptr ? database->GetCardId(owner->cardIndex) : -1;
    const char* name = nullptr;
    if (CardDatabase::IsAvatarIdCardId(cardId)) {
        name = record != nullptr ? record->name : nullptr;
    } else if (slot < kFactoryCardAbilityNames) {
        const CardData::CardRecord* card = database != nullptr ? database->GetCardRecord(owner->cardIndex) : nullptr;
        name = card != nullptr ? card->abilityNames[slot] : nullptr;
    }
    return Create(record, name, owner);
}

CardAbility* StoreInSlot(BattleUnit& unit, int32_t slot, std::unique_ptr<CardAbility> ability) {
    if (slot < 0 || slot >= BattleChara::kAbilitySlots) {
        return nullptr;
    }
    unit.chara.SetAbility(slot, nullptr);
    CardAbility* stored = ability.get();
    if (stored == nullptr) {
        return nullptr;
    }
    unit.chara.SetAbility(slot, std::move(ability));
    stored->slotIndex = slot;
    stored->OnCreated();
    return stored;
}

void FillUnitSlots(BattleUnit& unit, bool fullAbilitySet) {
    if (fullAbilitySet) {
        for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
            unit.chara.SetAbility(slot, nullptr);
            const CardData::AbilityRecord* record = unit.abilityRecords[static_cast<size_t>(slot)];
            if (record != nullptr) {
                StoreInSlot(unit, slot, Create(record, record->name, &unit));
            }
        }
        return;
    }
    for (int32_t slot = 0; slot < kFactorySideEntryNames; ++slot) {
        unit.chara.SetAbility(slot, nullptr);
        StoreInSlot(unit, slot, CreateForUnitSlot(slot, &unit));
    }
}

void FillSummonedApp(BattleUnit& unit) {
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        unit.chara.SetAbility(slot, nullptr);
    }
    const std::string& name = AbilityNameTables::Get().supportEffectName;
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::AbilityRecord* record = database != nullptr ? database->FindAbilityByName(name.c_str()) : nullptr;
    StoreInSlot(unit, 0, Create(record, name.c_str(), &unit));
}

void FillAvatarTransformation(BattleUnit& unit, const CardData::CardRecord& card) {
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        unit.chara.SetAbility(slot, nullptr);
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    for (int32_t slot = 0; slot < 2; ++slot) {
        const char* name = card.abilityNames[slot];
        const CardData::AbilityRecord* record =
            database != nullptr && !FactoryIsEmpty(name) ? database->FindAbilityByName(name) : nullptr;
        if (record != nullptr) {
            StoreInSlot(unit, slot, Create(record, name, &unit));
        }
    }
}

} // namespace CardAbilityFactory

} // namespace Vantor::Velk
