#pragma once
// Abilities are made by name: the record's series picks the series' name list (AbilityNameTables),
// the first equal name gives the entry, and the builder registered for (series, entry)
// (AbilityRecipeRegistry) makes the class, else the series' recipe the entry's key names
// (AbilityRecipes). No match, no builder or a builder that builds nothing
// gives no ability; there is no default class. Also the choice of name and record for a unit's ability
// slot and the fillings of a unit's slots. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class CardAbility;
struct BattleUnit;
namespace CardData {
struct AbilityRecord;
struct CardRecord;
}

namespace CardAbilityFactory {

// The ability of a name for a record's series, or null (no record, no or empty name, a series without
// a factory, an unknown name, no builder, a failed allocation). The caller owns the result.
std::unique_ptr<CardAbility> Create(const CardData::AbilityRecord* record, const char* name, BattleUnit* owner);
// The factory of one series: the same without the series choice.
std::unique_ptr<CardAbility> CreateForSeries(int32_t series, const char* name, const CardData::AbilityRecord* record,
                                             BattleUnit* owner);
// The ability of a unit's slot 0-6 (null outside): the edited card's side entry names, an avatar
// card's instance records, or an ordinary card's three ability names.
std::unique_ptr<CardAbility> CreateForUnitSlot(int32_t slot, BattleUnit* owner);

// Stores an ability in a unit's slot (deleting the former one); a stored ability gets slotIndex and
// then OnCreated. Answers the stored ability or null.
CardAbility* StoreInSlot(BattleUnit& unit, int32_t slot, std::unique_ptr<CardAbility> ability);
// The unit's normal build: with full ability sets every slot 0-9 from the instance's records, else
// slots 0-6 by CreateForUnitSlot (7-9 keep what they hold).
void FillUnitSlots(BattleUnit& unit, bool fullAbilitySet);
// The summoned support app: every slot emptied, slot 0 the game data's support-effect ability.
void FillSummonedApp(BattleUnit& unit);
// An avatar transformation: every slot emptied, slots 0 and 1 the new card's first two ability names.
void FillAvatarTransformation(BattleUnit& unit, const CardData::CardRecord& card);

} // namespace CardAbilityFactory

} // namespace Vantor::Velk
