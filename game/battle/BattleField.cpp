#include "game/battle/BattleField.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleOrderBuilder.h"
#include "game/battle/BattleRandomState.h"
#include "game/data/GameDataManager.h"
#include "game/network/NetworkManager.h"

#include <algorithm>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr const char* kBattleFieldLogChannel = "battle";
constexpr int32_t kBattleFieldTieBonus = 100;
constexpr int32_t kBattleFieldSlotBytes = 4;

bool BattleFieldValidTeam(int32_t team) {
    return team == 0 || team == 1;
}

// Play mode 3, or play mode 4 with sub-mode 3: the team battle system follows the team powers.
bool BattleFieldIsTeamBattleMode(bool* onlineSubMode3) {
    const GameDataManager* data = GameDataManager::GetInstance();
    const int32_t mode = data != nullptr ? data->GetPlayMode() : 0;
    *onlineSubMode3 = mode == 4 && data->IsOnlineSubMode3();
    return mode == 3 || *onlineSubMode3;
}

// The local session's side: 1 on the guest's machine (0 without a network session).
int32_t BattleFieldSessionSide() {
    const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    return network != nullptr && network->IsGuest() ? 1 : 0;
}

BattleUnit* BattleFieldCurrentTarget() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetCurrentTarget() : nullptr;
}

} // namespace

BattleField::BattleField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1)
    : m_teams{std::move(team0), std::move(team1)} {}

BattleField::~BattleField() {
    ClearOrders(0, true);
    ClearOrders(1, true);
}

const std::shared_ptr<BattleTeam>& BattleField::GetTeam(int32_t team) const {
    static const std::shared_ptr<BattleTeam> kNoTeam;
    if (!BattleFieldValidTeam(team)) {
        LogPrint(kBattleFieldLogChannel, "BattleField: team %d does not exist", team);
        return kNoTeam;
    }
    return m_teams[static_cast<size_t>(team)];
}

TeamOrder* BattleField::GetTeamOrder(int32_t team) {
    return BattleFieldValidTeam(team) ? &orders[static_cast<size_t>(team)] : nullptr;
}

const TeamOrder* BattleField::GetTeamOrder(int32_t team) const {
    return BattleFieldValidTeam(team) ? &orders[static_cast<size_t>(team)] : nullptr;
}

BattleUnit* BattleField::GetUnitAt(int32_t team, int32_t slot) const {
    if (!BattleFieldValidTeam(team)) {
        return nullptr;
    }
    const std::shared_ptr<BattleTeam>& held = m_teams[static_cast<size_t>(team)];
    return held ? held->GetUnit(slot) : nullptr;
}

// ---- Lists of a team ----

void BattleField::ClearOrders(int32_t team, bool clearActing) {
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        return;
    }
    for (OrderEntry& entry : order->attackOrder) {
        entry.slots.clear();
    }
    for (OrderEntry& entry : order->typeGroups) {
        entry.slots.clear();
    }
    order->attackOrder.clear();
    order->typeGroups.clear();
    order->orderIndex = 0;
    order->groupIndex = 0;
    if (clearActing) {
        order->acting = 0;
    }
}

void BattleField::CollectZoneSlots(int32_t team) {
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        return;
    }
    order->zoneSlots.clear();
    order->reserveSlots.clear();
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = GetUnitAt(team, slot);
        if (unit == nullptr || !OrderRules::IsFighting(*unit)) {
            continue;
        }
        (unit->zone != 0 ? order->zoneSlots : order->reserveSlots).push_back(slot);
    }
}

int32_t BattleField::BuildTargetList(int32_t team) {
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        return 0;
    }
    CollectZoneSlots(team);
    order->targetSlots.clear();
    int32_t examined = 0;
    const auto fill = [&](const std::vector<int32_t>& from, bool targetableOnly) {
        for (int32_t slot : from) {
            const BattleUnit* unit = GetUnitAt(team, slot);
            if (!targetableOnly || unit == nullptr || unit->notTargetable == 0) {
                order->targetSlots.push_back(slot);
            }
        }
        examined = static_cast<int32_t>(order->targetSlots.size()) * kBattleFieldSlotBytes;
        return !order->targetSlots.empty();
    };
    if (fill(order->zoneSlots, true) || fill(order->zoneSlots, false) || fill(order->reserveSlots, true)) {
        return examined;
    }
    fill(order->reserveSlots, false);
    return examined;
}

void BattleField::SetTargetList(std::vector<BattleUnit*>* units) {
    if (units == nullptr || units->empty()) {
        return;
    }
    const BattleUnit* first = units->front();
    const int32_t team = first != nullptr ? first->teamIndex : -1;
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        LogPrint(kBattleFieldLogChannel, "BattleField: target list of no team ignored");
        units->clear();
        return;
    }
    CollectZoneSlots(team);
    order->targetSlots.clear();
    for (const BattleUnit* unit : *units) {
        if (unit != nullptr) {
            order->targetSlots.push_back(unit->slotIndex);
        }
    }
    units->clear();
}

void BattleField::BuildTypeGroups(int32_t team) {
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        return;
    }
    for (int32_t type = 0; type <= 2; ++type) {
        OrderEntry group;
        for (int32_t slot : order->targetSlots) {
            const BattleUnit* unit = GetUnitAt(team, slot);
            if (unit != nullptr && unit->chara.battleType == type) {
                group.slots.push_back(slot);
            }
        }
        if (!group.slots.empty()) {
            order->typeGroups.push_back(std::move(group));
        }
    }
}

void BattleField::BuildOrder(int32_t team, bool clearActing) {
    if (!BattleFieldValidTeam(team)) {
        LogPrint(kBattleFieldLogChannel, "BattleField: order of team %d not built", team);
        return;
    }
    BattleOrderBuilder(*this, team).Build(clearActing);
}

// ---- Acting team and progress ----

bool BattleField::AreOrdersFinished() const {
    return orders[0].orderIndex == -1 && orders[1].orderIndex == -1;
}

void BattleField::DecideActingTeam() {
    const bool done0 = orders[0].orderIndex == -1;
    const bool done1 = orders[1].orderIndex == -1;
    if (done0 || done1) {
        if (!done0) {
            orders[0].acting = 1;
            orders[1].acting = 0;
        } else if (!done1) {
            orders[0].acting = 0;
            orders[1].acting = 1;
        }
        return;
    }

    std::array<int32_t, 2> power{};
    for (size_t team = 0; team < 2; ++team) {
        power[team] = m_teams[team] ? OrderRules::TeamPower(*m_teams[team]) : 0;
    }
    bool onlineSubMode3 = false;
    if (BattleFieldIsTeamBattleMode(&onlineSubMode3)) {
        TeamBattleSystem& system = TeamBattleSystem::GetInstance();
        const int32_t local = system.GetLocalSubTeam();
        system.SetSubTeamPower(0, local, power[0]);
        system.SetSubTeamPower(1, local, power[1]);
        power[0] = system.GetSideTotalPower(0);
        power[1] = system.GetSideTotalPower(1);
    }

    if (power[0] == power[1]) {
        const auto hasEntries = [&](int32_t team) { return !orders[static_cast<size_t>(team)].attackOrder.empty(); };
        const auto giveBonus = [&](int32_t team) {
            if (m_teams[static_cast<size_t>(team)]) {
                m_teams[static_cast<size_t>(team)]->tieBonus += kBattleFieldTieBonus;
            }
        };
        int32_t tieTeam = 0;
        const BattleContext* context = GetBattleContext();
        if (context != nullptr && context->peerBattle == 1) {
            tieTeam = static_cast<int32_t>(NextBattleRandom() & 1u);
            if (BattleFieldSessionSide() != 0) {
                tieTeam ^= 1;
            }
        }
        if (!hasEntries(tieTeam)) {
            tieTeam = 1 - tieTeam;
        }
        if (onlineSubMode3) {
            const int32_t side = BattleFieldSessionSide() != 0 ? 1 : 0;
            if (hasEntries(side)) {
                giveBonus(side);
            }
            power[0] = side == 0 ? kBattleFieldTieBonus : 0;
            power[1] = side == 0 ? 0 : kBattleFieldTieBonus;
        } else if (hasEntries(tieTeam)) {
            giveBonus(tieTeam);
            power[static_cast<size_t>(tieTeam)] += kBattleFieldTieBonus;
        }
    }

    if (power[0] == power[1]) {
        comparisonTie = 1;
        return;
    }
    const int32_t winner = power[0] > power[1] ? 0 : 1;
    orders[0].acting = winner == 0 ? 1 : 0;
    orders[1].acting = winner == 1 ? 1 : 0;
    comparisonWinner = winner;
    comparisonTie = 0;
}

void BattleField::AdvanceOrder(int32_t forceEnd) {
    const int32_t team = GetActingTeam();
    TeamOrder& order = orders[static_cast<size_t>(team)];
    while (order.orderIndex != -1) {
        ++order.orderIndex;
        if (order.orderIndex >= static_cast<int32_t>(order.attackOrder.size()) || forceEnd == 1) {
            order.orderIndex = -1;
            orders[0].current.Reset();
            orders[1].current.Reset();
            return;
        }
        order.current.Reset();
        // Units that can no longer act leave the entry for good; an emptied entry stays in the list.
        std::vector<int32_t>& slots = order.attackOrder[static_cast<size_t>(order.orderIndex)].slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [&](int32_t slot) {
                                       const BattleUnit* unit = GetUnitAt(team, slot);
                                       return unit == nullptr || OrderRules::IsExhausted(*unit) ||
                                              OrderRules::IsUnable(*unit);
                                   }),
                    slots.end());
        if (!slots.empty()) {
            order.current = order.attackOrder[static_cast<size_t>(order.orderIndex)];
            return;
        }
        forceEnd = 0;
    }
}

void BattleField::BeginAttack(int32_t withDefence) {
    TeamOrder& attacker = orders[static_cast<size_t>(GetActingTeam())];
    attacker.startedIndexes[attacker.orderIndex] = attacker.orderIndex;
    if (withDefence != 1) {
        return;
    }
    const int32_t defending = GetDefendingTeam();
    TeamOrder& defender = orders[static_cast<size_t>(defending)];
    FindTargetGroup(defending);
    defender.current.Reset();
    if (defender.groupIndex < 0 || defender.groupIndex >= static_cast<int32_t>(defender.typeGroups.size())) {
        return;
    }
    defender.current = defender.typeGroups[static_cast<size_t>(defender.groupIndex)];
    FilterDefenderEntry(&defender.current);
}

void BattleField::FindTargetGroup(int32_t team) {
    TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr) {
        return;
    }
    order->groupIndex = 0;
    const BattleUnit* target = BattleFieldCurrentTarget();
    if (target == nullptr) {
        return;
    }
    for (size_t at = 0; at < order->typeGroups.size(); ++at) {
        const std::vector<int32_t>& slots = order->typeGroups[at].slots;
        if (std::find(slots.begin(), slots.end(), target->slotIndex) != slots.end()) {
            order->groupIndex = static_cast<int32_t>(at);
            return;
        }
    }
}

void BattleField::GetStartedIndexes(int32_t* outAttacker, int32_t* outDefender) const {
    const TeamOrder& attacker = orders[static_cast<size_t>(GetActingTeam())];
    if (outAttacker != nullptr) {
        const auto found = attacker.startedIndexes.find(std::max(attacker.orderIndex, 0));
        *outAttacker = found != attacker.startedIndexes.end() ? found->second : 0;
    }
    if (outDefender != nullptr) {
        *outDefender = orders[static_cast<size_t>(GetDefendingTeam())].groupIndex;
    }
}

void BattleField::SetAttackerEntry(OrderEntry* entry) {
    OrderEntry& current = orders[static_cast<size_t>(GetActingTeam())].current;
    current.Reset();
    if (entry != nullptr) {
        current = *entry;
        entry->slots.clear();
    }
}

void BattleField::SetDefenderEntry(OrderEntry* entry) {
    OrderEntry& current = orders[static_cast<size_t>(GetDefendingTeam())].current;
    current.Reset();
    if (entry != nullptr) {
        current = *entry;
        entry->slots.clear();
    }
}

void BattleField::FilterDefenderEntry(OrderEntry* entry) {
    const BattleUnit* target = BattleFieldCurrentTarget();
    if (entry == nullptr || target == nullptr) {
        return;
    }
    const int32_t team = GetDefendingTeam();
    std::vector<int32_t>& slots = entry->slots;
    if (target->stamina.stamina > 0) {
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [&](int32_t slot) {
                                       const BattleUnit* unit = GetUnitAt(team, slot);
                                       return unit != target && (unit == nullptr || unit->stamina.stamina <= 0);
                                   }),
                    slots.end());
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [&](int32_t slot) {
                                       const BattleUnit* unit = GetUnitAt(team, slot);
                                       return unit != nullptr && unit->notTargetable != 0;
                                   }),
                    slots.end());
        return;
    }
    slots.assign(1, target->slotIndex);
}

// ---- Queries ----

bool BattleField::GetOrderEntry(int32_t team, int32_t i, OrderEntry* out) const {
    const TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr || out == nullptr) {
        return false;
    }
    const int32_t at = i < 0 ? order->orderIndex : i;
    if (at < 0 || at >= static_cast<int32_t>(order->attackOrder.size())) {
        return false;
    }
    *out = order->attackOrder[static_cast<size_t>(at)];
    return true;
}

bool BattleField::GetGroupEntry(int32_t team, int32_t i, OrderEntry* out) const {
    const TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr || out == nullptr) {
        return false;
    }
    const int32_t at = i < 0 ? order->orderIndex : i;
    if (at < 0 || at >= static_cast<int32_t>(order->typeGroups.size())) {
        return false;
    }
    *out = order->typeGroups[static_cast<size_t>(at)];
    return true;
}

BattleUnit* BattleField::LookUp(const std::vector<int32_t>& slots, int32_t i, int32_t team) const {
    if (i < 0 || i >= static_cast<int32_t>(slots.size())) {
        LogPrint(kBattleFieldLogChannel, "invalid vector<T> subscript");
        return nullptr;
    }
    return GetUnitAt(team, slots[static_cast<size_t>(i)]);
}

BattleUnit* BattleField::GetOrderedUnit(int32_t i) const {
    const int32_t team = GetActingTeam();
    return LookUp(orders[static_cast<size_t>(team)].current.slots, i, team);
}

BattleUnit* BattleField::GetDefendingUnit(int32_t i) const {
    const int32_t team = GetDefendingTeam();
    return LookUp(orders[static_cast<size_t>(team)].current.slots, i, team);
}

BattleUnit* BattleField::GetTargetUnit(int32_t i, int32_t team) const {
    const int32_t which = team == -1 ? GetDefendingTeam() : team;
    const TeamOrder* order = GetTeamOrder(which);
    return order != nullptr ? LookUp(order->targetSlots, i, which) : nullptr;
}

BattleUnit* BattleField::GetZoneUnit(int32_t i, int32_t team) const {
    const int32_t which = team == -1 ? GetDefendingTeam() : team;
    const TeamOrder* order = GetTeamOrder(which);
    return order != nullptr ? LookUp(order->zoneSlots, i, which) : nullptr;
}

int32_t BattleField::GetOrderCount() const {
    return static_cast<int32_t>(orders[static_cast<size_t>(GetActingTeam())].current.slots.size());
}

int32_t BattleField::GetDefenderOrderCount() const {
    return static_cast<int32_t>(orders[static_cast<size_t>(GetDefendingTeam())].current.slots.size());
}

int32_t BattleField::GetTargetCount(int32_t team) const {
    const TeamOrder* order = GetTeamOrder(team == -1 ? GetDefendingTeam() : team);
    return order != nullptr ? static_cast<int32_t>(order->targetSlots.size()) : 0;
}

int32_t BattleField::GetOrderLength(int32_t team) const {
    const TeamOrder* order = GetTeamOrder(team == -1 ? GetActingTeam() : team);
    return order != nullptr ? static_cast<int32_t>(order->attackOrder.size()) : 0;
}

bool BattleField::IsUnitInOrder(int32_t team, const BattleUnit* unit) const {
    const TeamOrder* order = GetTeamOrder(team);
    if (order == nullptr || unit == nullptr) {
        return false;
    }
    for (const OrderEntry& entry : order->attackOrder) {
        for (int32_t slot : entry.slots) {
            if (GetUnitAt(team, slot) == unit) {
                return true;
            }
        }
    }
    return false;
}

bool BattleField::IsCurrentEntryRanged() const {
    return orders[static_cast<size_t>(GetActingTeam())].current.rangedOnly == 1;
}

bool BattleField::IsLinkAnswerPending() const {
    const int32_t acting = GetActingTeam();
    const std::vector<int32_t>& attackers = orders[static_cast<size_t>(acting)].current.slots;
    if (attackers.empty()) {
        return false;
    }
    for (int32_t slot : attackers) {
        const BattleUnit* unit = GetUnitAt(acting, slot);
        if (unit == nullptr || (unit->chara.specialKind != 3 && unit->chara.specialKind != 4)) {
            return false;
        }
    }
    const int32_t defending = GetDefendingTeam();
    for (int32_t slot : orders[static_cast<size_t>(defending)].current.slots) {
        const BattleUnit* unit = GetUnitAt(defending, slot);
        if (unit != nullptr && OrderRules::HasOpenLink(*unit)) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor::Velk
