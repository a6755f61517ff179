#include "game/battle/demo/DemoPlayer.h"

#include "engine/core/InstanceSlot.h"
#include "game/battle/demo/DamageFigure.h"

namespace Vantor::Velk {

DemoPlayer::DemoPlayer() {
    InstanceSlot<DemoPlayer>::SetInstance(this);
}

DemoPlayer::~DemoPlayer() {
    InstanceSlot<DemoPlayer>::ClearInstance(this);
}

DemoPlayer* DemoPlayer::GetInstance() {
    return InstanceSlot<DemoPlayer>::GetInstance();
}

void DemoPlayer::SetActor(int32_t index, BattleChara* chara, BattleCharaModel* model) {
    if (index < 0 || index >= kActorCount) {
        return;
    }
    m_actors[static_cast<size_t>(index)] = chara;
    m_models[static_cast<size_t>(index)] = model;
}

BattleChara* DemoPlayer::GetActor(int32_t index) const {
    return index >= 0 && index < kActorCount ? m_actors[static_cast<size_t>(index)] : nullptr;
}

BattleCharaModel* DemoPlayer::GetActorModel(int32_t index) const {
    return index >= 0 && index < kActorCount ? m_models[static_cast<size_t>(index)] : nullptr;
}

void DemoPlayer::SetDefenderActor(int32_t index, BattleChara* chara, BattleCharaModel* model) {
    if (index < 0 || index >= kActorCount) {
        return;
    }
    m_defenders[static_cast<size_t>(index)] = chara;
    m_defenderModels[static_cast<size_t>(index)] = model;
}

BattleChara* DemoPlayer::GetDefenderActor(int32_t index) const {
    return index >= 0 && index < kActorCount ? m_defenders[static_cast<size_t>(index)] : nullptr;
}

BattleCharaModel* DemoPlayer::GetDefenderActorModel(int32_t index) const {
    return index >= 0 && index < kActorCount ? m_defenderModels[static_cast<size_t>(index)] : nullptr;
}

void DemoPlayer::ClearActors() {
    m_actors.fill(nullptr);
    m_models.fill(nullptr);
    m_defenders.fill(nullptr);
    m_defenderModels.fill(nullptr);
}

void DemoPlayer::DropActor(const BattleChara* chara, const BattleCharaModel* model) {
    auto drop = [&](std::array<BattleChara*, kActorCount>& actors, std::array<BattleCharaModel*, kActorCount>& models) {
        for (size_t index = 0; index < actors.size(); ++index) {
            if (chara != nullptr && actors[index] == chara) {
                actors[index] = nullptr;
            }
            if (model != nullptr && models[index] == model) {
                models[index] = nullptr;
            }
        }
    };
    drop(m_actors, m_models);
    drop(m_defenders, m_defenderModels);
}

void DemoPlayer::PlayDemoFromSlot(int32_t category, const std::string& name) {
    m_currentCategory = category;
    m_currentDemoName = name;
    m_tableRow = -1;
    m_tableColumn = -1;
    m_running = true;
}

void DemoPlayer::PlayTableEntry(int32_t row, int32_t column) {
    m_currentCategory = -1;
    m_currentDemoName.clear();
    m_tableRow = row;
    m_tableColumn = column;
    m_running = true;
}

} // namespace Vantor::Velk
