#pragma once
// The order builder: turns one team's units into the round's attack order of the battle field
// (groups of unit slots in the order in which they attack). It decides how many times each unit
// attacks, forms group attacks of units of one battle type, adds the groups of units in special
// character states, attaches linked units to their partners' entries and marks entries for the
// timing codes 23 and 24 and for one random bonus. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

namespace Vantor::Velk {

class BattleField;
struct BattleTeam;
struct BattleUnit;
struct OrderEntry;

// The unit and team tests of order building, shared with the battle field.
namespace OrderRules {
// Status bits of the character's status words.
constexpr uint32_t kUnableToAct = 0x200;
constexpr uint32_t kNoGroupAttack = 0x40;

// Present (action state not 0) with a character state below 16.
bool IsPresent(const BattleUnit& unit);
// Present with a character state 0-2.
bool IsFighting(const BattleUnit& unit);
// Stamina 0 or below.
bool IsExhausted(const BattleUnit& unit);
// Bit 0x200 in any of the character's three status words.
bool IsUnable(const BattleUnit& unit);
// Bit 0x40 in the first two status words.
bool IsExcludedFromGroups(const BattleUnit& unit);
// Present, character state 0-2, in a zone, stamina above 0 and not unable to act.
bool IsAble(const BattleUnit& unit);
// 1 + the character's two extra-attack counts.
int32_t MaxAttacks(const BattleUnit& unit);
// The team's power as its power gauge holds it, without the display cap.
int32_t TeamPower(const BattleTeam& team);
// True when the unit holds a link object that is not done.
bool HasOpenLink(const BattleUnit& unit);
} // namespace OrderRules

class BattleOrderBuilder {
public:
    // Builds the order of team 0 or 1 of the field (the field checks the team).
    BattleOrderBuilder(BattleField& field, int32_t team);
    // ClearOrders (team, clearActing), then the whole build into the team's attackOrder.
    void Build(bool clearActing);

private:
    void CollectCandidates();
    void RetargetBlockedTargets();
    void AddTargetedEntries();
    void AddGroupEntries();
    void AddSingleEntries();
    void AddGiantGroups();
    void AddSpecialStateGroup();
    void MarkRangedEntries();
    void StoreEntries();
    void MarkRandomEntry();
    void MarkTimingEntries();
    // Appends the unit's attacks as single entries (with the targeted mark given).
    void GiveAttacks(BattleUnit& unit, uint8_t targeted);
    BattleUnit* UnitAt(int32_t slot) const;

    BattleField& m_field;
    int32_t m_team;
    bool m_allBlocked = true;
    // The new entries (O) and the candidate units (L).
    std::vector<OrderEntry> m_entries;
    std::vector<BattleUnit*> m_candidates;
    // (battle-type-3 unit, unit its link ability is linked to).
    std::vector<std::pair<BattleUnit*, BattleUnit*>> m_linkPairs;
};

} // namespace Vantor::Velk
