// The attack planner of the demo sequencer: who attacks and who is hit, the main target, the cut
// actors with their demo sets, the special-move inserts, the rush scene, and the loading check.

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashManager.h"
#include "game/battle/demo/DemoDamage.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/resource/form/TableResource.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr const char* kPlannerLogChannel = "battle";
constexpr int32_t kPlannerUnitSlots = 9;
constexpr int32_t kMaxCutActors = 4;
constexpr int32_t kFollowUpBelow = 3;
constexpr int32_t kRuleChannel = 29;
constexpr int32_t kBossKind = 12;
constexpr int32_t kWyrmKind = 13;
constexpr int32_t kFullCharge = 2;

bool IsGiant(const BattleUnit* unit) {
    return unit != nullptr && (unit->chara.specialKind == 3 || unit->chara.specialKind == 4);
}

bool TakesNoPart(const BattleUnit* unit) {
    return unit != nullptr && (unit->chara.specialKind == 5 || unit->chara.specialKind == 8);
}

bool HasAnyLayerFlag(const BattleUnit& unit, int32_t channel) {
    return unit.chara.GetFlag(channel, StatLayer::Battle) || unit.chara.GetFlag(channel, StatLayer::Round) ||
           unit.chara.GetFlag(channel, StatLayer::Attack);
}

float TargetRate(const BattleUnit& unit) {
    float rate = unit.chara.GetGuardFactor();
    rate *= HasAnyLayerFlag(unit, 32) ? 1.0f
                                      : unit.chara.GetFloat(8, StatLayer::Round) * unit.chara.GetFloat(8, StatLayer::Battle) *
                                            unit.chara.GetFloat(8, StatLayer::Attack);
    return unit.stamina.stamina <= 0 ? rate + rate : rate;
}

int32_t RuleEight(const BattleUnit& unit) {
    const BattleChara& chara = unit.chara;
    if (HasAnyLayerFlag(unit, 33)) {
        return chara.thirdValue;
    }
    const int32_t round24 = chara.GetInt(24, StatLayer::Round);
    if (round24 >= 0) {
        return round24;
    }
    return chara.GetInt(20, StatLayer::Battle) + chara.GetInt(20, StatLayer::Round) + chara.GetInt(20, StatLayer::Attack) +
           chara.powerSwing + chara.thirdValue + chara.GetInt(23, StatLayer::Round);
}

// The candidate the rule picks (ties keep the earlier), or null.
BattleUnit* PickByRule(int32_t rule, const std::vector<BattleUnit*>& candidates) {
    BattleUnit* pick = nullptr;
    float best = 0.0f;
    const auto consider = [&](BattleUnit* unit, float value, bool higher) {
        if (pick == nullptr || (higher ? value > best : value < best)) {
            pick = unit;
            best = value;
        }
    };
    for (BattleUnit* unit : candidates) {
        switch (rule) {
        case 1: {
            const int32_t power = std::max(unit->chara.GetPowerSum(), 0);
            if (power > 0) {
                consider(unit, static_cast<float>(power), true);
            }
            break;
        }
        case 2:
            if (unit->stamina.stamina > 0 && unit->stamina.stamina <= 100) {
                consider(unit, static_cast<float>(unit->stamina.stamina), false);
            }
            break;
        case 3:
            consider(unit, TargetRate(*unit), true);
            break;
        case 5:
        case 10:
            if (pick == nullptr && unit->stamina.stamina < 1) {
                pick = unit;
            }
            break;
        case 6:
        case 11:
            consider(unit, static_cast<float>(unit->stamina.stamina), true);
            break;
        case 8:
            consider(unit, static_cast<float>(RuleEight(*unit)), true);
            break;
        case 9:
            consider(unit, static_cast<float>(std::max(unit->chara.GetGuardSum(), 0)), false);
            break;
        default:
            return nullptr;
        }
    }
    return pick;
}

int32_t ActingTeamOf(int32_t actingFlag) {
    return actingFlag != 0 ? 0 : 1;
}

} // namespace

int32_t DemoSequencer::GetCandidateCount() const {
    const BattleField* field = Field();
    return field != nullptr ? field->GetTargetCount(-1) : 0;
}

BattleUnit* DemoSequencer::GetCandidate(int32_t i) const {
    const BattleField* field = Field();
    if (field == nullptr || i < 0 || i >= GetCandidateCount()) {
        return nullptr;
    }
    const int32_t defending = 1 - ActingTeamOf(ActingFlag());
    const int32_t slot = field->orders[static_cast<size_t>(defending)].targetSlots[static_cast<size_t>(i)];
    return slot < kPlannerUnitSlots ? field->GetUnitAt(defending, slot) : nullptr;
}

BattleUnit* DemoSequencer::GetOrderedAttacker(int32_t i) const {
    const BattleField* field = Field();
    if (field == nullptr || i < 0 || i >= static_cast<int32_t>(attackerOrder.slots.size())) {
        return nullptr;
    }
    const int32_t slot = attackerOrder.slots[static_cast<size_t>(i)];
    return slot < kPlannerUnitSlots ? field->GetUnitAt(ActingTeamOf(ActingFlag()), slot) : nullptr;
}

BattleUnit* DemoSequencer::GetOrderedTarget(int32_t i) const {
    const BattleField* field = Field();
    if (field == nullptr || i < 0 || i >= static_cast<int32_t>(defenderOrder.slots.size())) {
        return nullptr;
    }
    const int32_t slot = defenderOrder.slots[static_cast<size_t>(i)];
    return slot < kPlannerUnitSlots ? field->GetUnitAt(1 - ActingTeamOf(ActingFlag()), slot) : nullptr;
}

int32_t DemoSequencer::GetDemoKind() const {
    if ((flags & DemoFlag::AbilityCinematic) != 0) {
        return 0;
    }
    const BattleUnit* attacker = GetOrderedAttacker(0);
    const bool a = IsGiant(attacker);
    const bool b = IsGiant(GetOrderedTarget(0));
    if (a && b) {
        return 3;
    }
    if (a || b) {
        return a ? 1 : 2;
    }
    const int32_t kind = attacker != nullptr ? attacker->chara.specialKind : 0;
    return kind == kBossKind ? 4 : kind == kWyrmKind ? 5 : 0;
}

BattleUnit* DemoSequencer::ChooseMainTarget() {
    std::vector<BattleUnit*> candidates;
    for (int32_t i = 0; i < GetCandidateCount(); ++i) {
        BattleUnit* unit = GetCandidate(i);
        if (unit != nullptr && unit->notTargetable != 1) {
            candidates.push_back(unit);
        }
    }
    BattleUnit* leader = GetOrderedAttacker(0);
    BattleUnit* pick = nullptr;
    if (leader != nullptr) {
        int32_t rule = leader->chara.GetInt(kRuleChannel, StatLayer::Round);
        if (rule == 0) {
            rule = leader->chara.GetInt(kRuleChannel, StatLayer::Battle);
        }
        if ((rule == 10 || rule == 11) && attackerOrder.slots.size() > 1) {
            rule = 0;
        }
        pick = PickByRule(rule, candidates);
    }
    if (pick == nullptr) {
        if (candidates.empty()) {
            LogPrint(kPlannerLogChannel, "DemoSequencer: no target candidate: no main target");
        } else {
            pick = candidates[NextBattleRandom() % static_cast<uint32_t>(candidates.size())];
        }
    }
    if (leader != nullptr && leader->target != nullptr &&
        std::find(candidates.begin(), candidates.end(), leader->target) != candidates.end()) {
        pick = leader->target;
    }
    return pick;
}

void DemoSequencer::RequestAttack() {
    const BattleField* field = Field();
    if (field != nullptr) {
        const int32_t team = ActingFlag() == 1 ? 0 : 1;
        if (field->orders[static_cast<size_t>(team)].orderIndex != -1) {
            PlanAttack();
        }
    }
    flags &= ~DemoFlag::Ready;
}

void DemoSequencer::PlanAttack() {
    BattleField* field = Field();
    BattleManager* manager = GetBattleManager();
    if (field == nullptr || manager == nullptr) {
        return;
    }
    BattleState& state = manager->GetState();
    const int32_t acting = ActingTeamOf(ActingFlag());
    const int32_t defending = 1 - acting;
    attackerOrder = field->orders[static_cast<size_t>(acting)].current;
    BattleUnit* mainTarget = state.currentTarget;
    if (state.targetLatch == 0 || attackerOrder.targeted != 0) {
        mainTarget = ChooseMainTarget();
        state.currentTarget = mainTarget;
        state.targetHistory.clear();
        state.targetHistory.push_back(mainTarget);
        field->BeginAttack(1);
    }
    defenderOrder = field->orders[static_cast<size_t>(defending)].current;
    const std::shared_ptr<BattleTeam>& actingTeam = field->GetTeam(acting);
    const int32_t finishMark = actingTeam ? actingTeam->stateRecord : 0;

    const auto removeAbsentees = [&](OrderEntry& entry, int32_t team) {
        std::erase_if(entry.slots, [&](int32_t slot) {
            return slot < kPlannerUnitSlots && TakesNoPart(field->GetUnitAt(team, slot));
        });
    };
    removeAbsentees(attackerOrder, acting);
    removeAbsentees(defenderOrder, defending);
    for (size_t i = 0; i < defenderOrder.slots.size(); ++i) {
        if (mainTarget != nullptr && GetOrderedTarget(static_cast<int32_t>(i)) == mainTarget) {
            std::swap(defenderOrder.slots[0], defenderOrder.slots[i]);
            break;
        }
    }

    DemoRequest request;
    DemoCut main;
    DemoCut followUp;
    int32_t attackersLeft = static_cast<int32_t>(attackerOrder.slots.size());
    int32_t targetsLeft = static_cast<int32_t>(defenderOrder.slots.size());
    while (attackersLeft > 0 && targetsLeft > 0 && static_cast<int32_t>(main.actors.size()) < kMaxCutActors) {
        AddCutActor(main, attackerOrder, defenderOrder, &attackersLeft, &targetsLeft);
    }
    const bool followUpNeeded = attackersLeft > 0 && static_cast<int32_t>(main.actors.size()) < kFollowUpBelow;
    request.cuts.push_back(std::move(main));
    if (followUpNeeded) {
        AddFollowUpCut(followUp, attackerOrder, defenderOrder, attackersLeft);
        request.cuts.push_back(std::move(followUp));
    }
    finishCuts.clear();
    if (finishMark != 0) {
        finishCuts.emplace_back();
    }
    PlanInserts(request);
    request.damageFigure = std::make_unique<DamageFigure>();
    int32_t attackerIndex = 0;
    int32_t defenderIndex = 0;
    field->GetStartedIndexes(&attackerIndex, &defenderIndex);
    request.orderIndex[static_cast<size_t>(acting)] = attackerIndex;
    request.orderIndex[static_cast<size_t>(defending)] = defenderIndex;
    request.hasRushScene = PlanRushScene(request);
    requests.push_back(std::move(request));
    ComputePlannedDamage();
}

void DemoSequencer::BindCutUnits(FormBindingSet& bindings, const OrderEntry& attackers, int32_t firstAttacker,
                                 int32_t attackerCount, const OrderEntry& defenders, int32_t firstTarget,
                                 int32_t targetCount) const {
    const BattleField* field = Field();
    if (field == nullptr) {
        return;
    }
    const int32_t acting = ActingTeamOf(ActingFlag());
    const int32_t attackerTeam = (flags & DemoFlag::AbilityCinematic) != 0 ? 1 - acting : acting;
    FormBinding attackerBinding;
    FormBinding targetBinding;
    const auto fill = [&](FormBinding& binding, const OrderEntry& entry, int32_t first, int32_t count, int32_t team) {
        for (int32_t i = 0; i < count && i < FormBinding::kSlotCount; ++i) {
            const size_t at = static_cast<size_t>(first + i);
            if (at >= entry.slots.size() || entry.slots[at] >= kPlannerUnitSlots) {
                continue;
            }
            if (BattleUnit* unit = field->GetUnitAt(team, entry.slots[at])) {
                unit->chara.FillFormBinding(i, binding, unit);
            }
        }
    };
    fill(attackerBinding, attackers, firstAttacker, attackerCount, attackerTeam);
    fill(targetBinding, defenders, firstTarget, targetCount, 1 - acting);
    bindings.SetFirstOfRow0(attackerBinding);
    bindings.SetFirstOfRow1(targetBinding);
}

void DemoSequencer::AddCutActor(DemoCut& cut, const OrderEntry& attackers, const OrderEntry& defenders,
                                int32_t* attackersLeft, int32_t* targetsLeft) {
    auto set = std::make_shared<TableResource>();
    const int32_t firstAttacker = static_cast<int32_t>(attackers.slots.size()) - *attackersLeft;
    const int32_t firstTarget = static_cast<int32_t>(defenders.slots.size()) - *targetsLeft;
    const int32_t kind = GetDemoKind();
    const int32_t attackKind = attackers.rangedOnly;
    const DemoTableSet::CaseLists& lists = tables.GetAttackTable(attackKind, kind);
    int32_t a = 1;
    int32_t t = 1;
    if (kind == 0) {
        PickRatioCutSize(static_cast<int32_t>(cut.actors.size()), ratioRows[attackKind == 0 ? 0 : 1], *attackersLeft,
                         *targetsLeft, &a, &t);
    } else if (kind <= 3) {
        a = *attackersLeft;
        t = *targetsLeft;
    }
    if (!PickDemoFromTable(*set, lists, &a, &t)) {
        set.reset();
    }
    if (kind <= 3) {
        *attackersLeft -= a;
        *targetsLeft -= t;
    } else {
        *attackersLeft = 0;
        *targetsLeft = 0;
    }
    auto bindings = std::make_shared<FormBindingSet>();
    BindCutUnits(*bindings, attackers, firstAttacker, a, defenders, firstTarget, t);
    DemoActor actor;
    actor.placement = kind;
    actor.pendingSet = std::move(set);
    actor.bindings = std::move(bindings);
    if (cut.actors.empty()) {
        actor.visible = 1;
        cut.attackerOrder = attackerOrder;
        cut.defenderOrder = defenderOrder;
        cut.team0Attacks = ActingFlag() != 0 ? 1 : 0;
    }
    cut.actors.push_back(std::move(actor));
}

void DemoSequencer::AddFollowUpCut(DemoCut& cut, const OrderEntry& attackers, const OrderEntry& defenders,
                                   int32_t attackersLeft) {
    auto set = std::make_shared<TableResource>();
    const int32_t kind = GetDemoKind();
    const DemoTableSet::CaseLists& lists = tables.GetFollowUpTable(attackers.rangedOnly, kind);
    int32_t a = attackersLeft;
    int32_t t = 1;
    const int32_t firstAttacker = static_cast<int32_t>(attackers.slots.size()) - attackersLeft;
    const int32_t lastTarget = static_cast<int32_t>(defenders.slots.size()) - 1;
    if (!PickDemoFromTable(*set, lists, &a, &t)) {
        set.reset();
    }
    auto bindings = std::make_shared<FormBindingSet>();
    BindCutUnits(*bindings, attackers, firstAttacker, a, defenders, lastTarget, t);
    DemoActor actor;
    actor.kind = 1;
    actor.placement = kind;
    actor.pendingSet = std::move(set);
    actor.bindings = std::move(bindings);
    cut.actors.push_back(std::move(actor));
    cut.hpDamage = 0;
    cut.staminaDamage = 0;
    cut.attackerOrder = attackerOrder;
    cut.defenderOrder = defenderOrder;
    cut.team0Attacks = ActingFlag() != 0 ? 1 : 0;
}

void DemoSequencer::PlanInserts(DemoRequest& request) {
    BattleField* field = Field();
    if (field == nullptr) {
        return;
    }
    const int32_t acting = ActingTeamOf(ActingFlag());
    const OrderEntry entry = field->orders[static_cast<size_t>(acting)].current;
    const std::shared_ptr<BattleTeam>& team = field->GetTeam(acting);
    const bool locked = team && team->specialLock != 0;
    std::vector<BattleUnit*> users;
    for (const int32_t slot : entry.slots) {
        BattleUnit* unit = slot < kPlannerUnitSlots ? field->GetUnitAt(acting, slot) : nullptr;
        if (unit == nullptr || locked || unit->CanUseSpecial(1) != 1 ||
            unit->chara.GetFlag(40, StatLayer::Battle) || unit->chara.GetFlag(40, StatLayer::Round)) {
            continue;
        }
        users.push_back(unit);
        if (users.size() == FormBinding::kSlotCount) {
            break;
        }
    }
    BattleUnit* partner = GetOrderedTarget(0);
    for (BattleUnit* user : users) {
        DemoInsert insert;
        insert.attacker = user;
        insert.partner = partner;
        insert.attackerNumber = user->chara.resourceSlot;
        insert.kind = DemoInsert::kFormPair;
        insert.damage = ComputeAttackDamage(*this, *user);
        const int32_t high = user->chara.specialMoveValues[1];
        const int32_t low = std::min(user->chara.specialMoveValues[2], high);
        const uint32_t draw = NextBattleRandom();
        insert.staminaDamage = TruncateToInt32(
            static_cast<float>(low + static_cast<int32_t>(draw % static_cast<uint32_t>(high - low + 1))) *
            (user->chara.GetFloat(14, StatLayer::Round) * user->chara.GetFloat(14, StatLayer::Battle)));
        insert.active = request.inserts.empty() ? 1 : 0;
        request.inserts.push_back(std::move(insert));
    }
}

int32_t DemoSequencer::PlanRushScene(DemoRequest& request) {
    BattleField* field = Field();
    if (field == nullptr || request.cuts.empty()) {
        return 0;
    }
    const DemoCut& first = request.cuts.front();
    const int32_t acting = first.team0Attacks != 0 ? 0 : 1;
    const OrderEntry entry = field->orders[static_cast<size_t>(ActingTeamOf(ActingFlag()))].current;
    int32_t highest = 0;
    for (const int32_t slot : entry.slots) {
        if (const BattleUnit* unit = slot < kPlannerUnitSlots ? field->GetUnitAt(ActingTeamOf(ActingFlag()), slot) : nullptr) {
            highest = std::max(highest, unit->chargeLevel);
        }
    }
    if (highest != kFullCharge) {
        return 0;
    }
    DemoRushScene scene;
    scene.rushDamage = first.hpDamage;
    const int32_t placement = first.actors.empty() ? 0 : first.actors.front().placement;
    const std::vector<std::string>& oneOnOne = tables.GetRushTable(placement)[0];
    if (oneOnOne.empty() || !IsContainedResourcePath(oneOnOne.front())) {
        LogPrint(kPlannerLogChannel, "DemoSequencer: no rush demo: the rush scene has no forms");
    } else {
        TableResource set;
        set.LoadSync(oneOnOne.front());
        auto bindings = std::make_shared<FormBindingSet>();
        OrderEntry leader;
        if (!entry.slots.empty()) {
            leader.slots = {entry.slots.front()};
        }
        OrderEntry target;
        if (!first.defenderOrder.slots.empty()) {
            target.slots = {first.defenderOrder.slots.front()};
        }
        BindCutUnits(*bindings, leader, 0, 1, target, 0, 1);
        const Table* table = set.GetTable();
        const size_t rows = table != nullptr ? std::min<size_t>(table->rows.size(), DemoRushScene::kFormSlots) : 0;
        for (size_t row = 0; row < rows; ++row) {
            const std::string& path = table->rows[row].param;
            if (path.empty() || !IsContainedResourcePath(path)) {
                continue;
            }
            auto player = std::make_unique<FormPlayer>();
            std::string label;
            player->Load(label, path, 0);
            if (acting == 1) {
                player->SetPlayMode(1);
            }
            player->SetBindings(*bindings);
            player->Rebind();
            scene.forms[row] = std::move(player);
        }
    }
    rushScenes.push_back(std::move(scene));
    return 1;
}

void DemoSequencer::MirrorRequestForms(DemoRequest& request) {
    for (DemoCut& cut : request.cuts) {
        for (DemoActor& actor : cut.actors) {
            if (actor.placement == 4 || actor.placement == 5) {
                continue;
            }
            for (std::unique_ptr<FormPlayer>& form : actor.forms) {
                if (form) {
                    form->SetPlayMode(1);
                }
            }
        }
    }
    for (DemoInsert& insert : request.inserts) {
        for (std::unique_ptr<FormPlayer>& form : insert.forms) {
            if (form) {
                form->SetPlayMode(1);
            }
        }
    }
}

void DemoSequencer::PlanDuel(BattleUnit* attacker, BattleUnit* target) {
    if (attacker == nullptr || target == nullptr) {
        return;
    }
    OrderEntry attackers;
    attackers.slots = {attacker->slotIndex};
    attackers.rangedOnly = attacker->chara.energyAttack;
    OrderEntry defenders;
    defenders.slots = {target->slotIndex};
    DemoRequest request;
    DemoCut cut;
    int32_t attackersLeft = 1;
    int32_t targetsLeft = 1;
    AddCutActor(cut, attackers, defenders, &attackersLeft, &targetsLeft);
    request.cuts.push_back(std::move(cut));
    if (ActingFlag() == 0) {
        MirrorRequestForms(request);
    }
    request.damageFigure = std::make_unique<DamageFigure>();
    requests.push_back(std::move(request));
}

void DemoSequencer::CheckLoaded() {
    if ((flags & DemoFlag::Ready) != 0) {
        return;
    }
    if (tables.IsLoaded() != 1 || IndexRatioTable(ratioTables[0], ratioRows[0]) != 1 ||
        IndexRatioTable(ratioTables[1], ratioRows[1]) != 1) {
        return;
    }
    for (DemoRequest& request : requests) {
        if (request.AreCutsLoaded() == 0) {
            return;
        }
        for (DemoCut& cut : request.cuts) {
            if (cut.AreFormsReady() == 0) {
                return;
            }
        }
        if (!request.inserts.empty() && request.inserts.front().kind != DemoInsert::kDemoScript) {
            for (std::unique_ptr<FormPlayer>& form : request.inserts.front().forms) {
                if (form && form->IsReady() == 0) {
                    return;
                }
            }
        }
        if (ActingFlag() == 0) {
            MirrorRequestForms(request);
        }
    }
    for (DemoCut& cut : finishCuts) {
        if (cut.AreFormsReady() == 0) {
            return;
        }
    }
    for (DemoRushScene& scene : rushScenes) {
        for (std::unique_ptr<FormPlayer>& form : scene.forms) {
            if (form && form->IsReady() == 0) {
                return;
            }
        }
    }
    if (ClashManager::GetInstance().GetPrompt() != nullptr) {
        flags |= DemoFlag::Ready;
    }
}

} // namespace Vantor::Velk
