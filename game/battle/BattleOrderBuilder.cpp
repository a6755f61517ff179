#include "game/battle/BattleOrderBuilder.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/ItemBox.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// The item type that enables the random order mark.
constexpr int32_t kOrderBuilderRandomMarkItem = 2;

bool OrderBuilderInSpecialGroup(const OrderEntry& entry) {
    return entry.kind == OrderKind::kGiantGroup || entry.kind == OrderKind::kSpecialStateGroup;
}

} // namespace

namespace OrderRules {

bool IsPresent(const BattleUnit& unit) {
    return unit.actionState != 0 && unit.chara.specialKind < 16;
}

bool IsFighting(const BattleUnit& unit) {
    return unit.actionState != 0 && unit.chara.specialKind >= 0 && unit.chara.specialKind <= 2;
}

bool IsExhausted(const BattleUnit& unit) {
    return unit.stamina.stamina <= 0;
}

bool IsUnable(const BattleUnit& unit) {
    for (uint32_t word : unit.chara.statusWords) {
        if ((word & kUnableToAct) != 0) {
            return true;
        }
    }
    return false;
}

bool IsExcludedFromGroups(const BattleUnit& unit) {
    return ((unit.chara.statusWords[0] | unit.chara.statusWords[1]) & kNoGroupAttack) != 0;
}

bool IsAble(const BattleUnit& unit) {
    return IsFighting(unit) && unit.zone != 0 && !IsExhausted(unit) && !IsUnable(unit);
}

int32_t MaxAttacks(const BattleUnit& unit) {
    return 1 + unit.chara.extraAttacks[0] + unit.chara.extraAttacks[1];
}

int32_t TeamPower(const BattleTeam& team) {
    return team.GetPower();
}

bool HasOpenLink(const BattleUnit& unit) {
    return unit.link != nullptr && unit.link->done == 0;
}

} // namespace OrderRules

BattleOrderBuilder::BattleOrderBuilder(BattleField& field, int32_t team) : m_field(field), m_team(team) {}

BattleUnit* BattleOrderBuilder::UnitAt(int32_t slot) const {
    return m_field.GetUnitAt(m_team, slot);
}

void BattleOrderBuilder::Build(bool clearActing) {
    m_field.ClearOrders(m_team, clearActing);
    m_field.BuildTypeGroups(m_team);
    m_allBlocked = true;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = UnitAt(slot);
        if (unit != nullptr && OrderRules::IsAble(*unit)) {
            m_allBlocked = false;
        }
    }
    CollectCandidates();
    RetargetBlockedTargets();
    AddTargetedEntries();
    AddGroupEntries();
    AddSingleEntries();
    if (!m_entries.empty() && !m_allBlocked) {
        AddGiantGroups();
        AddSpecialStateGroup();
    }
    MarkRangedEntries();
    StoreEntries();
    MarkRandomEntry();
    MarkTimingEntries();
    TeamOrder& order = *m_field.GetTeamOrder(m_team);
    order.current.Reset();
    if (!order.attackOrder.empty()) {
        order.current = order.attackOrder.front();
    }
}

// Counters back to 0 by battle type, link pairs of the type-3 units and the able units of types
// 0-2 as candidates (ordered by battle type, then slot).
void BattleOrderBuilder::CollectCandidates() {
    for (int32_t type = 0; type <= 3; ++type) {
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = UnitAt(slot);
            if (unit == nullptr || !OrderRules::IsPresent(*unit) || unit->chara.battleType != type) {
                continue;
            }
            unit->orderedCount = 0;
            unit->orderStep = 0;
            if (type == 3) {
                const int32_t state = unit->chara.specialKind;
                if (state != 5 && state != 8) {
                    continue;
                }
                const CardAbility* link = unit->chara.FindAbilityOfKind32();
                if (link != nullptr && link->linkTarget != nullptr) {
                    m_linkPairs.emplace_back(unit, link->linkTarget);
                }
            } else if (OrderRules::IsAble(*unit)) {
                m_candidates.push_back(unit);
            }
        }
    }
}

// Candidates whose assigned target may no longer be targeted aim at the first unit the other team
// offers instead.
void BattleOrderBuilder::RetargetBlockedTargets() {
    const int32_t other = 1 - m_team;
    const TeamOrder& otherOrder = *m_field.GetTeamOrder(other);
    std::vector<BattleUnit*> offered;
    std::vector<BattleUnit*> all;
    for (int32_t slot : otherOrder.targetSlots) {
        BattleUnit* unit = m_field.GetUnitAt(other, slot);
        if (unit == nullptr || !OrderRules::IsPresent(*unit)) {
            continue;
        }
        all.push_back(unit);
        if (unit->notTargetable == 0) {
            offered.push_back(unit);
        }
    }
    const std::vector<BattleUnit*>& choices = offered.empty() ? all : offered;
    if (choices.empty()) {
        return;
    }
    for (BattleUnit* unit : m_candidates) {
        if (unit->target != nullptr && unit->target->notTargetable != 0) {
            unit->target = choices.front();
        }
    }
}

void BattleOrderBuilder::GiveAttacks(BattleUnit& unit, uint8_t targeted) {
    const int32_t maxAttacks = OrderRules::MaxAttacks(unit);
    while (!unit.AdvanceOrderCount(true)) {
        OrderEntry entry;
        entry.slots.push_back(unit.slotIndex);
        entry.targeted = targeted;
        m_entries.push_back(std::move(entry));
        if (unit.orderedCount >= maxAttacks) {
            break;
        }
        ++unit.orderedCount;
        unit.orderStep = 0;
        if (unit.orderedCount >= maxAttacks) {
            break;
        }
    }
    unit.orderStep = 0;
}

// Units with an assigned target attack first; the others aiming at the same target follow at once.
void BattleOrderBuilder::AddTargetedEntries() {
    size_t at = 0;
    while (at < m_candidates.size()) {
        BattleUnit* unit = m_candidates[at];
        BattleUnit* target = unit->target;
        if (target == nullptr) {
            ++at;
            continue;
        }
        GiveAttacks(*unit, 1);
        m_candidates.erase(m_candidates.begin() + static_cast<std::ptrdiff_t>(at));
        size_t follower = at;
        while (follower < m_candidates.size()) {
            BattleUnit* other = m_candidates[follower];
            if (other->target == target) {
                GiveAttacks(*other, 1);
                m_candidates.erase(m_candidates.begin() + static_cast<std::ptrdiff_t>(follower));
            } else {
                ++follower;
            }
        }
    }
}

// Group attacks of two or more units of one battle type, as long as their attacks last.
void BattleOrderBuilder::AddGroupEntries() {
    const BattleTeam* team = m_field.GetTeam(m_team).get();
    if (team == nullptr || team->groupBlockBattle != 0 || team->groupBlockRound != 0) {
        return;
    }
    for (int32_t type = 0; type <= 2; ++type) {
        for (;;) {
            std::vector<int32_t> slots;
            for (BattleUnit* unit : m_candidates) {
                if (unit->chara.battleType == type && !OrderRules::IsExcludedFromGroups(*unit) &&
                    !unit->AdvanceOrderCount(true)) {
                    slots.push_back(unit->slotIndex);
                }
            }
            if (slots.empty()) {
                break;
            }
            if (slots.size() < 2) {
                continue;
            }
            OrderEntry entry;
            entry.slots = slots;
            m_entries.push_back(std::move(entry));
            m_candidates.erase(std::remove_if(m_candidates.begin(), m_candidates.end(),
                                              [&](BattleUnit* unit) {
                                                  if (std::find(slots.begin(), slots.end(), unit->slotIndex) ==
                                                      slots.end()) {
                                                      return false;
                                                  }
                                                  unit->AdvanceOrderCount(false);
                                                  return unit->orderedCount >= OrderRules::MaxAttacks(*unit);
                                              }),
                               m_candidates.end());
        }
    }
    for (BattleUnit* unit : m_candidates) {
        unit->orderStep = 0;
    }
}

// Units that may use their special attack first, then every other remaining candidate.
void BattleOrderBuilder::AddSingleEntries() {
    std::vector<BattleUnit*> rest;
    for (BattleUnit* unit : m_candidates) {
        if (unit->CanUseSpecial(1) != 0) {
            GiveAttacks(*unit, 0);
        } else {
            rest.push_back(unit);
        }
    }
    for (BattleUnit* unit : rest) {
        GiveAttacks(*unit, 0);
    }
    m_candidates.clear();
}

// Two passes of the giant-state group: units in state 3 lead (the latest first), state-4 units in a
// zone follow.
void BattleOrderBuilder::AddGiantGroups() {
    for (int32_t pass = 0; pass < 2; ++pass) {
        std::vector<int32_t> slots;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = UnitAt(slot);
            if (unit == nullptr || unit->actionState == 0) {
                continue;
            }
            const int32_t state = unit->chara.specialKind;
            if (state != 3 && !(state == 4 && unit->zone != 0)) {
                continue;
            }
            if (pass == 0 && OrderRules::IsExcludedFromGroups(*unit)) {
                continue;
            }
            if (unit->AdvanceOrderCount(true)) {
                continue;
            }
            if (state == 3) {
                slots.insert(slots.begin(), slot);
            } else {
                slots.push_back(slot);
            }
            if (unit->orderedCount < OrderRules::MaxAttacks(*unit)) {
                unit->AdvanceOrderCount(false);
            }
        }
        if (!slots.empty()) {
            OrderEntry entry;
            entry.slots = std::move(slots);
            entry.kind = OrderKind::kGiantGroup;
            m_entries.push_back(std::move(entry));
        }
    }
}

void BattleOrderBuilder::AddSpecialStateGroup() {
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = UnitAt(slot);
        if (unit == nullptr || unit->actionState == 0 ||
            (unit->chara.specialKind != 12 && unit->chara.specialKind != 13)) {
            continue;
        }
        if (unit->AdvanceOrderCount(true)) {
            continue;
        }
        slots.push_back(slot);
        unit->AdvanceOrderCount(false);
    }
    if (!slots.empty()) {
        OrderEntry entry;
        entry.slots = std::move(slots);
        entry.kind = OrderKind::kSpecialStateGroup;
        m_entries.push_back(std::move(entry));
    }
}

void BattleOrderBuilder::MarkRangedEntries() {
    for (OrderEntry& entry : m_entries) {
        for (int32_t slot : entry.slots) {
            const BattleUnit* unit = UnitAt(slot);
            if (unit != nullptr && unit->chara.rangedMove == 0) {
                entry.rangedOnly = 0;
            }
        }
    }
}

// Linked type-3 units join every entry holding a unit of their partner's card, then the entries go
// into the team's order.
void BattleOrderBuilder::StoreEntries() {
    TeamOrder& order = *m_field.GetTeamOrder(m_team);
    for (OrderEntry& entry : m_entries) {
        const std::vector<int32_t> members = entry.slots;
        for (int32_t slot : members) {
            const BattleUnit* member = UnitAt(slot);
            if (member == nullptr) {
                continue;
            }
            for (const auto& [linkedUnit, partner] : m_linkPairs) {
                if (partner->chara.cardIndex == member->chara.cardIndex) {
                    entry.slots.push_back(linkedUnit->slotIndex);
                }
            }
        }
        order.attackOrder.push_back(entry);
    }
}

// With the random-mark item equipped (the box's second side item for team 0, its first for team 1),
// one entry that is not among the trailing special groups gets the mark.
void BattleOrderBuilder::MarkRandomEntry() {
    const ItemBox* box = ItemBox::GetCurrent();
    if (m_entries.empty() || box == nullptr) {
        return;
    }
    const ItemBox::SideItem& item = box->sideItems[m_team == 0 ? 1 : 0];
    if (item.type != kOrderBuilderRandomMarkItem) {
        return;
    }
    const size_t count = m_entries.size();
    int32_t special = 0;
    for (size_t at = count >= 2 ? count - 2 : 0; at < count; ++at) {
        special += OrderBuilderInSpecialGroup(m_entries[at]) ? 1 : 0;
    }
    const uint32_t choices = static_cast<uint32_t>(count) - static_cast<uint32_t>(special);
    if (choices == 0) {
        return;
    }
    TeamOrder& order = *m_field.GetTeamOrder(m_team);
    order.attackOrder[NextBattleRandom() % choices].randomMark = 1;
}

// Timing 24 and 23 marks on the acting team's order when an ability answers the code.
void BattleOrderBuilder::MarkTimingEntries() {
    TeamOrder& acting = *m_field.GetTeamOrder(m_field.GetActingTeam());
    if (acting.attackOrder.empty()) {
        return;
    }
    std::vector<CardAbility*> firing;
    const bool mark24 = AbilityTiming::CollectFiringAbilities(&firing, Timing::kExtraOrder) > 0;
    for (OrderEntry& entry : acting.attackOrder) {
        if (mark24 && entry.randomMark == 0 && !OrderBuilderInSpecialGroup(entry)) {
            entry.timing24 = 1;
        }
    }
    const bool mark23 = AbilityTiming::CollectFiringAbilities(&firing, Timing::kHalfHealth) > 0;
    for (OrderEntry& entry : acting.attackOrder) {
        if (mark23 && entry.randomMark == 0 && !OrderBuilderInSpecialGroup(entry)) {
            entry.timing23 = 1;
        }
    }
}

} // namespace Vantor::Velk
