#include "game/battle/ability_cinematics/AbilityScene.h"

#include "game/battle/AbilityLinkEffect.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/EnergyPlate.h"
#include "game/battle/HpPlate.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/battle/demo/DemoDamage.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/resource/layout/CountdownTimer.h"

#include <algorithm>
#include <array>

namespace Vantor::Velk {

namespace {

constexpr std::array<int32_t, 13> kSharedColumns = {36, 37, 39, 40, 42, 43, 44, 45, 47, 48, 49, 50, 52};
constexpr int32_t kResourceCategory = 0;
constexpr int32_t kRemovedState = 16;

class ProductionSlotTable final : public AbilitySlotTable {
public:
    void AssignSlot(int32_t column, int32_t row) override {
        if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
            table->AssignSlot(kResourceCategory, column, row, 0);
        }
    }
    void LoadSlot(int32_t column) override {
        if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
            table->LoadSlot(kResourceCategory, column);
        }
    }
    bool AreAllSlotsLoaded() override {
        BattleResourceTable* table = BattleResourceTable::GetInstance();
        return table == nullptr || table->AreAllSlotsLoaded();
    }
    void ReleaseSlot(int32_t column) override {
        if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
            table->ReleaseSlot(kResourceCategory, column);
        }
    }
};

AbilitySlotTable* g_slotTable = nullptr;

AbilitySlotTable& SlotTable() {
    static ProductionSlotTable production;
    return g_slotTable != nullptr ? *g_slotTable : production;
}

bool IsSpecialColumn(int32_t column) {
    return column >= AbilityScene::kFirstSpecialColumn && column <= AbilityScene::kLastSpecialColumn;
}

BattleTeam* TeamOf(int32_t side) {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr && (side == 0 || side == 1) ? manager->GetTeam(side).get() : nullptr;
}

// The sides an operation reaches: side -1 both.
template <typename F>
void ForSides(int32_t side, F&& f) {
    for (int32_t s = 0; s < 2; ++s) {
        if (side == -1 || side == s) {
            if (BattleTeam* team = TeamOf(s)) {
                f(*team, s);
            }
        }
    }
}

void RecomputeTint(BattleUnit& unit) {
    unit.tint = unit.stamina.stamina > 0 ? 0u : BattleUnit::kExhaustedTint;
}

BattleCharaModel* ModelOf(BattleUnit* unit) {
    return unit != nullptr ? unit->chara.model.get() : nullptr;
}

void DamageStamina(BattleUnit& unit, const CardAbility* ability, bool positiveOnly) {
    if (unit.stamina.stamina <= 0) {
        unit.stamina.stamina = std::min(unit.stamina.stamina + UnitStamina::kFull, UnitStamina::kFull);
        RecomputeTint(unit);
        return;
    }
    if (ability == nullptr || ability->staminaDamage == 0 || (positiveOnly && ability->staminaDamage < 0)) {
        return;
    }
    unit.stamina.Damage(ability->staminaDamage, 0, 0);
}

} // namespace

void SetAbilitySlotTable(AbilitySlotTable* table) {
    g_slotTable = table;
}

AbilityScene::AbilityScene(std::string name) : BattleScene(std::move(name)) {
    flags |= kAbilityCinematic;
}

AbilityScene::~AbilityScene() {
    ReleaseSlots();
}

void AbilityScene::OnTerminate(BattleScene* /*successor*/) {
    ReleaseSlots();
}

void AbilityScene::RequestSlot(int32_t column, int32_t row) {
    if (m_columns.empty()) {
        m_columns.reserve(8);
    }
    m_columns.push_back(column);
    AbilitySlotTable& table = SlotTable();
    table.AssignSlot(column, row);
    table.LoadSlot(column);
    m_loaded = 0;
}

bool AbilityScene::AreSlotsLoaded() {
    if (m_loaded != 0) {
        return true;
    }
    if (!SlotTable().AreAllSlotsLoaded()) {
        return false;
    }
    if (DemoPlayer* player = DemoPlayer::GetInstance()) {
        for (int32_t column : m_columns) {
            if (IsSpecialColumn(column)) {
                player->abilitySlotOverride = column;
            }
        }
    }
    m_loaded = 1;
    return true;
}

void AbilityScene::ReleaseSlots() {
    for (int32_t column : m_columns) {
        ReleaseAbilitySlot(column);
    }
    m_columns.clear();
    m_columns.shrink_to_fit();
    m_loaded = 0;
}

void ReleaseAbilitySlot(int32_t column) {
    const bool shared = std::find(kSharedColumns.begin(), kSharedColumns.end(), column) != kSharedColumns.end();
    if (column >= 0 && !shared) {
        SlotTable().ReleaseSlot(column);
        return;
    }
    DemoPlayer* player = DemoPlayer::GetInstance();
    const int32_t current = player != nullptr ? player->lastAbilitySlot : -1;
    for (int32_t sharedColumn : kSharedColumns) {
        if (sharedColumn != current) {
            SlotTable().ReleaseSlot(sharedColumn);
        }
    }
    if (player != nullptr) {
        player->abilitySlotOverride = IsSpecialColumn(current) ? current : -1;
    }
}

void AbilityScene::LoadDemoActorMotions() {
    ClearDemoCharacters();
    const DemoPlayer* player = DemoPlayer::GetInstance();
    if (player == nullptr) {
        return;
    }
    for (int32_t i = 0; i < DemoPlayer::kActorCount; ++i) {
        if (BattleCharaModel* model = player->GetActorModel(i)) {
            AddDemoCharacter(model, kFirstSpecialColumn);
        }
    }
    for (int32_t i = 0; i < DemoPlayer::kActorCount; ++i) {
        if (BattleCharaModel* model = player->GetDefenderActorModel(i)) {
            AddDemoCharacter(model, kFirstSpecialColumn);
        }
    }
}

void AbilityScene::AddDemoCharacter(BattleCharaModel* model, int32_t column) {
    if (model == nullptr) {
        return;
    }
    if (m_demoCharacters.empty()) {
        m_demoCharacters.reserve(9);
        m_demoReady = 0;
    }
    model->AddBattleMotionSet(kResourceCategory, column, 3);
    model->Reload();
    model->motionSet = -1;
    model->motionNumber = -1;
    model->motionIndex = -1;
    m_demoCharacters.push_back(model);
}

bool AbilityScene::AreDemoCharactersReady() {
    if (m_demoReady != 0) {
        return true;
    }
    for (BattleCharaModel* model : m_demoCharacters) {
        if (model->UpdateLoading() != 1) {
            return false;
        }
    }
    for (size_t i = 0; i < m_demoCharacters.size(); ++i) {
        m_demoCharacters[i]->motionIndex = static_cast<int32_t>(i);
    }
    m_demoReady = 1;
    return true;
}

void AbilityScene::ClearDemoCharacters() {
    m_demoCharacters.clear();
    m_demoCharacters.shrink_to_fit();
    m_demoReady = 0;
}

void AbilityScene::SetDemoActorsForAbility(int32_t type) {
    DemoPlayer* player = DemoPlayer::GetInstance();
    if (player == nullptr) {
        return;
    }
    player->ClearActors();
    auto bind = [&](bool attacker, int32_t index, BattleUnit* unit) {
        if (unit == nullptr) {
            return; // a missing actor is skipped
        }
        if (attacker) {
            player->SetActor(index, &unit->chara, ModelOf(unit));
        } else {
            player->SetDefenderActor(index, &unit->chara, ModelOf(unit));
        }
    };
    switch (type) {
    case 0:
    case 1:
        bind(true, 0, actingUnit);
        bind(false, 0, targetUnit);
        break;
    case 2:
        bind(true, 0, targetUnit);
        bind(false, 0, actingUnit);
        break;
    default:
        return;
    }
    if (type == 1 && targetUnit != nullptr && targetUnit->team != nullptr) {
        int32_t next = 1;
        for (const std::unique_ptr<BattleUnit>& unit : targetUnit->team->units) {
            if (unit && unit.get() != targetUnit && unit->chara.specialKind <= 2 && next < DemoPlayer::kActorCount) {
                bind(false, next++, unit.get());
            }
        }
    }
}

BattleUnit* AbilityScene::PickRandomUnit(int32_t side) {
    BattleManager* manager = GetBattleManager();
    BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field == nullptr) {
        return nullptr;
    }
    if (side == -1) {
        side = field->GetDefendingTeam();
    }
    const uint32_t draw = NextBattleRandom();
    const int32_t count = field->GetTargetCount(side);
    BattleUnit* unit = count > 0 ? field->GetTargetUnit(static_cast<int32_t>(draw % static_cast<uint32_t>(count)), side)
                                 : nullptr;
    if (unit == nullptr) {
        if (BattleTeam* team = TeamOf(side)) {
            for (const std::unique_ptr<BattleUnit>& candidate : team->units) {
                if (candidate) {
                    unit = candidate.get();
                    break;
                }
            }
        }
    }
    manager->GetState().currentTarget = unit;
    targetUnit = unit;
    return unit;
}

float AbilityScene::ComputeAbilityDamage(float a, float b, const CardAbility* ability, float c) {
    float damage = PowerCurve(a) * b;
    if (actingUnit != nullptr && targetUnit != nullptr) {
        damage *= ComputeDamageRate(actingUnit, *targetUnit, 0, 0, nullptr, 1);
    }
    if (c != 1.0f) {
        damage *= c;
    }
    if (ability != nullptr) {
        damage *= ability->damageFactor;
    }
    return damage;
}

void AbilityScene::ApplyStaminaDamage(const CardAbility* ability, BattleUnit* unit) {
    BattleUnit* hit = unit != nullptr ? unit : targetUnit;
    if (hit != nullptr) {
        DamageStamina(*hit, ability, false);
    }
}

void SetDemoActorsFromTeam(int32_t side) {
    DemoPlayer* player = DemoPlayer::GetInstance();
    if (player == nullptr) {
        return;
    }
    player->ClearActors();
    player->attackerTeam = side;
    BattleTeam* team = TeamOf(side);
    if (team == nullptr) {
        return;
    }
    int32_t next = 0;
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (!unit || unit->chara.specialKind > 2 || next >= DemoPlayer::kActorCount) {
            continue;
        }
        if (unit->stamina.stamina <= 0) {
            unit->stamina.SetStamina(1);
            RecomputeTint(*unit);
        }
        player->SetActor(next++, &unit->chara, ModelOf(unit.get()));
    }
}

void ApplyStaminaDamageToEnemies(const CardAbility& ability) {
    const int32_t ownerTeam = ability.owner != nullptr ? ability.owner->teamIndex : 0;
    BattleTeam* team = TeamOf(1 - ownerTeam);
    if (team == nullptr) {
        return;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (unit && unit->present != 0 && unit->chara.specialKind < kRemovedState) {
            DamageStamina(*unit, &ability, true);
        }
    }
}

void SetTeamGaugesVisible(bool show, int32_t side) {
    ForSides(side, [show](BattleTeam& team, int32_t) {
        if (HpPlate* plate = team.GetHpPlate()) {
            plate->SetVisible(show ? 1 : 0, 0);
        }
        if (EnergyPlate* gauge = team.GetEnergyPlate()) {
            gauge->SetVisible(show ? 1 : 0);
        }
    });
}

void ShowHpPlates(int32_t side) {
    ForSides(side, [](BattleTeam& team, int32_t) {
        if (HpPlate* plate = team.GetHpPlate()) {
            plate->SetVisible(1, 0);
        }
    });
}

void SetUnitPowerPlatesShown(bool show) {
    ForSides(-1, [show](BattleTeam& team, int32_t) {
        for (const std::unique_ptr<BattleUnit>& unit : team.units) {
            if (unit && unit->present != 0 && unit->chara.specialKind < kRemovedState && unit->powerDisplay) {
                if (show) {
                    unit->powerDisplay->Show();
                } else {
                    unit->powerDisplay->Hide();
                }
            }
        }
    });
}

void ForEachTeamUnitsReset(int32_t mode, int32_t side) {
    ForSides(side, [mode](BattleTeam& team, int32_t) { team.BlendUnitEffectsToDefault(mode != 0); });
}

void SetLinkEffectsVisible(int32_t side, bool visible) {
    ForSides(side, [visible](BattleTeam& team, int32_t) {
        for (const std::unique_ptr<BattleUnit>& unit : team.units) {
            if (!unit || unit->present == 0 || unit->chara.specialKind >= kRemovedState) {
                continue;
            }
            for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
                CardAbility* ability = unit->chara.GetAbility(slot);
                if (ability == nullptr || ability->activationKind != CardAbility::kLinkActivationKind) {
                    continue;
                }
                for (uint32_t& flags : ability->effectInstanceFlags) {
                    flags = visible ? (flags & ~0x8u) : (flags | 0x8u);
                }
                if (ability->linkEffect) {
                    if (visible) {
                        ability->linkEffect->Show();
                    } else {
                        ability->linkEffect->Hide();
                    }
                }
            }
        }
    });
}

int32_t GetTimerFrames60() {
    BattleManager* manager = GetBattleManager();
    const CountdownTimer* timer = manager != nullptr ? manager->GetTimer() : nullptr;
    if (timer == nullptr || timer->framesPerUnit == 0) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<float>(timer->remaining) / static_cast<float>(timer->framesPerUnit) * 60.0f);
}

} // namespace Vantor::Velk
