#pragma once
// The battle field: the shared object through which every phase of a battle asks who attacks now,
// with whom, and whom they can hit. It holds both teams by shared pointer and, per team, the attack
// order of the round (groups of unit slots), the position reached in it, the target lists and the
// group attacking or defending in the current exchange. One field per battle, owned by the battle
// state. Main thread only.
//
// Slots are unit slot indexes 0-8 of the team; a slot of 9 or more in any list resolves to no unit.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vantor::Velk {

struct BattleTeam;
struct BattleUnit;

// The kinds of an order entry.
namespace OrderKind {
constexpr uint8_t kOrdinary = 0;
// A group of units in character states 3 and 4.
constexpr uint8_t kGiantGroup = 1;
// A group of units in character states 12 and 13.
constexpr uint8_t kSpecialStateGroup = 3;
} // namespace OrderKind

// One attack group, copied by value.
struct OrderEntry {
    // Slot indexes of the group's units, in attack order.
    std::vector<int32_t> slots;
    // 1 while every member's special move is of the blast category.
    int32_t rangedOnly = 1;
    uint8_t kind = OrderKind::kOrdinary;
    // 1 on the one entry of a round that was picked at random for the bonus mark.
    int32_t randomMark = 0;
    // 1 when an ability answered timing code 24 / 23 while the order was built.
    int32_t timing24 = 0;
    uint8_t timing23 = 0;
    // 1 for entries of a unit that already had an assigned target.
    uint8_t targeted = 0;

    // Back to the reset state: no slots, rangedOnly 1, every mark 0.
    void Reset() { *this = OrderEntry{}; }
};

// One team's order state for the round.
struct TeamOrder {
    // The round's order, built by BattleField::BuildOrder.
    std::vector<OrderEntry> attackOrder;
    // Position of the entry being played; -1 once the team has finished attacking for the round.
    int32_t orderIndex = 0;
    // Every orderIndex at which an attack was begun, with the index itself as value.
    std::map<int32_t, int32_t> startedIndexes;
    // The team's targetable units grouped by battle type 0, 1, 2 (one entry per type present).
    std::vector<OrderEntry> typeGroups;
    // Position in typeGroups of the group defending against the current attack.
    int32_t groupIndex = 0;
    // The attacking group (acting team) or defending group (other team) of the current exchange.
    OrderEntry current;
    // Present fighting units standing in a zone / outside every zone, ascending slots.
    std::vector<int32_t> zoneSlots;
    std::vector<int32_t> reserveSlots;
    // Slots of the units the other team may target, in priority order.
    std::vector<int32_t> targetSlots;
    // 1 while this team is the acting (attacking) team.
    int32_t acting = 0;
};

class BattleField {
public:
    // Stores both teams (either may be empty); both orders empty, comparison fields 0.
    BattleField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1);
    // Clears both orders, then releases the teams.
    ~BattleField();
    BattleField(const BattleField&) = delete;
    BattleField& operator=(const BattleField&) = delete;

    // The team's shared pointer; a static empty pointer for a team outside 0-1 (logged).
    const std::shared_ptr<BattleTeam>& GetTeam(int32_t team) const;
    // The team's order state, or null for a team outside 0-1.
    TeamOrder* GetTeamOrder(int32_t team);
    const TeamOrder* GetTeamOrder(int32_t team) const;

    // Team 0 acts while its acting flag is set, else team 1; the defending team is the other one.
    int32_t GetActingTeam() const { return orders[0].acting != 0 ? 0 : 1; }
    int32_t GetDefendingTeam() const { return 1 - GetActingTeam(); }
    // Team 0 leads while the lead value is non-zero (the strategy phase sets it from the hit points).
    int32_t GetLeadingTeam() const { return leadValue != 0 ? 0 : 1; }

    // Empties every entry and both entry lists, orderIndex and groupIndex 0; with clearActing also
    // the acting flag. Nothing for a team outside 0-1 (as for every list operation below).
    void ClearOrders(int32_t team, bool clearActing);
    // zoneSlots and reserveSlots from the team's fighting units.
    void CollectZoneSlots(int32_t team);
    // Fills targetSlots from the first non-empty of: zone units that are targetable, all zone units,
    // reserve units that are targetable, all reserve units. Answers the byte size (4 per slot) of
    // the last list examined.
    int32_t BuildTargetList(int32_t team);
    // Takes units of one team (that of the first unit): rebuilds its zone lists and makes their
    // slots its target list, in list order; empties the given list. An empty list does nothing.
    void SetTargetList(std::vector<BattleUnit*>* units);
    // typeGroups: one entry per battle type 0, 1, 2 with the target slots of that type.
    void BuildTypeGroups(int32_t team);
    // The team's attack order for the round (the order builder).
    void BuildOrder(int32_t team, bool clearActing);

    // True when both teams have finished attacking (both orderIndex -1).
    bool AreOrdersFinished() const;
    // Decides which team acts next, breaking a tie of equal powers.
    void DecideActingTeam();
    // Moves the acting team to its next playable entry, skipping entries whose units cannot act;
    // with forceEnd (or at the end) the team is finished (-1) and both current entries reset.
    void AdvanceOrder(int32_t forceEnd);
    // Records the start of the acting team's attack; with withDefence also sets up the defending
    // group of the current target.
    void BeginAttack(int32_t withDefence);
    // groupIndex := the first type group holding the current target's slot (0 when none).
    void FindTargetGroup(int32_t team);
    // The started index of the acting team's position (0 when none) and the defender's groupIndex.
    void GetStartedIndexes(int32_t* outAttacker, int32_t* outDefender) const;
    // Make the acting / defending team's current entry a copy of the entry; the entry is emptied.
    void SetAttackerEntry(OrderEntry* entry);
    void SetDefenderEntry(OrderEntry* entry);
    // Keeps the defending group's slots that can still be hit around the current target.
    void FilterDefenderEntry(OrderEntry* entry);

    // Copy of attackOrder[i] (i below 0: the entry at orderIndex); false past the end, for a
    // finished team or a team outside 0-1.
    bool GetOrderEntry(int32_t team, int32_t i, OrderEntry* out) const;
    // Copy of typeGroups[i] (i below 0: at the team's orderIndex); false past the end.
    bool GetGroupEntry(int32_t team, int32_t i, OrderEntry* out) const;
    // The unit of current.slots[i] of the acting / defending team, of targetSlots[i] and of
    // zoneSlots[i] (team -1: the defending team). A position past the list answers null and logs
    // "invalid vector<T> subscript"; a slot of 9 or more answers null.
    BattleUnit* GetOrderedUnit(int32_t i) const;
    BattleUnit* GetDefendingUnit(int32_t i) const;
    BattleUnit* GetTargetUnit(int32_t i, int32_t team = -1) const;
    BattleUnit* GetZoneUnit(int32_t i, int32_t team = -1) const;
    // Sizes of the acting / defending current entry, of targetSlots (team -1: defending) and of
    // attackOrder (team -1: acting); 0 for a team outside 0-1.
    int32_t GetOrderCount() const;
    int32_t GetDefenderOrderCount() const;
    int32_t GetTargetCount(int32_t team = -1) const;
    int32_t GetOrderLength(int32_t team = -1) const;
    // True when an entry of the team's attackOrder holds the unit.
    bool IsUnitInOrder(int32_t team, const BattleUnit* unit) const;
    // True when the acting team's current entry is rangedOnly.
    bool IsCurrentEntryRanged() const;
    // True when every attacking unit is in character state 3 or 4 and a defending unit holds a link
    // that is not done.
    bool IsLinkAnswerPending() const;

    // The unit of a team's slot, or null (team outside 0-1, slot outside 0-8, empty slot).
    BattleUnit* GetUnitAt(int32_t team, int32_t slot) const;

    std::array<TeamOrder, 2> orders;
    // 1 when the stock rule of a clash applies.
    int32_t stockMode = 0;
    // 0 / 1: the team that won the last power comparison of DecideActingTeam.
    int32_t comparisonWinner = 0;
    // 1 when the last comparison stayed tied after the tie-break.
    int32_t comparisonTie = 0;
    // Non-zero: team 0 leads.
    int32_t leadValue = 1;

private:
    BattleUnit* LookUp(const std::vector<int32_t>& slots, int32_t i, int32_t team) const;

    std::array<std::shared_ptr<BattleTeam>, 2> m_teams;
};

} // namespace Vantor::Velk
