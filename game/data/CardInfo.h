#pragma once
// The card detail object: everything the game needs from the card database about one card as it takes
// part in a battle or is shown in a detail window, gathered once: the record, its special-move kind, the
// special move in use (with its power adjusted for the card's special-move level), its abilities, its
// team-combo unit, battle type, rarity and the boss and special presentation classes. It also applies
// the battle's accessory overrides and the avatar's own choices for the player's avatar card.
//
// Plain data owned by its creator. It refers into the card database image and is valid until the next
// load of the database (its owner rebuilds it after a load). Build it only while the database is loaded.
// Main thread only.
//
// The battle and the avatar status are reached through the sources registered with SetSources (each may
// be null: no overrides, no avatar data, no special-move items).

#include "game/data/CardDatabaseFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// The battle's accessory overrides: cards re-assigned by equipped accessories, per side (0 or 1).
class CardAccessoryOverrides {
public:
    virtual ~CardAccessoryOverrides() = default;
    // True when the side has overrides.
    virtual bool HasOverrides(int32_t side) const = 0;
    // The card index the overrides map a card index to (the index itself when unmapped).
    virtual int32_t MapCardIndex(int32_t index) const = 0;
    // Owner character name of the special move given to a card index; null when the side has none for it.
    virtual const std::string* FindSpecialMoveOwner(int32_t side, int32_t index) const = 0;
    // Ability names given to a card index; null when the side has no entry for it.
    virtual const std::vector<std::string>* FindAbilityNames(int32_t side, int32_t index) const = 0;
    // Accessory group member id of a card index; false when the card is in no group.
    virtual bool FindMemberId(int32_t side, int32_t index, int32_t* memberId) const = 0;
    // Member ids of the group a member id belongs to (leader first); null when unknown.
    virtual const std::vector<int32_t>* FindGroupMembers(int32_t side, int32_t memberId) const = 0;
};

// The avatar's own choices for the player's avatar card.
class CardAvatarChoices {
public:
    virtual ~CardAvatarChoices() = default;
    // True when the player's avatar card data applies to the side.
    virtual bool AppliesTo(int32_t side) const = 0;
    // The avatar's chosen special move name of the side ("" when none).
    virtual std::string GetSpecialMoveName(int32_t side) const = 0;
    // The avatar's ability name k (0..6) of the side ("" when none).
    virtual std::string GetAbilityName(int32_t side, int32_t k) const = 0;
};

// A special-move item (accessory kind 4) found by move name.
struct SpecialMoveItem {
    std::string characterName;
    std::string moveName;
    int32_t level = 0;
};

class SpecialMoveItems {
public:
    virtual ~SpecialMoveItems() = default;
    // The item whose name is the move name; false when there is none.
    virtual bool FindByName(const char* moveName, SpecialMoveItem* out) const = 0;
};

struct CardInfoSources {
    const CardAccessoryOverrides* overrides = nullptr;
    const CardAvatarChoices* avatar = nullptr;
    const SpecialMoveItems* items = nullptr;
};

class CardInfo {
public:
    static constexpr int32_t kAbilitySlotCount = 10;
    static constexpr int32_t kMinAdjustedPower = 5;
    static constexpr int32_t kMaxAdjustedPower = 70;
    static constexpr int32_t kPowerPerLevel = 5;

    // Fills the object for a card index and a side (0 or 1). An out-of-range index or a record whose
    // valid flag is not exactly 1 gives an object describing row 0 with no special-move kind, move,
    // abilities or unit (index 0).
    CardInfo(int32_t index, int32_t side);

    // Replaces the sources (not owned; the registrant keeps them alive while registered and clears them
    // with an empty CardInfoSources before destroying them).
    static void SetSources(const CardInfoSources& sources);
    static const CardInfoSources& GetSources();

    // True when the card's character name equals the name.
    bool IsCharacter(const char* name) const;
    // The card's character code with ASCII characters turned full-width.
    void GetCharacterCodeFullWidth(std::string* out) const;
    // The style of the first plate-style entry with the card's character name and form; 0 when none.
    int32_t GetPlateStyle() const;
    // The last two construction steps: the giant boss class and the special presentation class.
    void ResolveBossKind();
    void ResolveSpecialTypeIndex();

    int32_t index = 0;
    const CardData::CardRecord* record = nullptr;
    const CardData::SpecialMoveKindRecord* moveKind = nullptr;
    const CardData::SpecialMoveRecord* move = nullptr; // a table record or &ownMove
    std::array<const CardData::AbilityRecord*, kAbilitySlotCount> abilities{};
    const CardData::UnitRecord* unit = nullptr; // the default unit record when the card has none
    int32_t battleType = 0;
    std::string rarity;
    int32_t bossKind = 0;
    int32_t specialTypeIndex = 0;
    int32_t groupLeader = 0;   // set only for cards in an accessory group
    int32_t groupPosition = 0; // 0 = leader
    int32_t groupLast = 0;     // member count - 1
    CardData::SpecialMoveRecord ownMove{};

    CardInfo(const CardInfo& other);
    CardInfo& operator=(const CardInfo& other);

private:
    void FixOwnMove(const CardInfo& other);
};

// The unit record of a card without a unit: every text empty, every integer 0.
const CardData::UnitRecord& DefaultUnitRecord();

} // namespace Vantor::Velk
