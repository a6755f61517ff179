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

void DemoPlayer::ClearActors() {
    m_actors.fill(nullptr);
    m_models.fill(nullptr);
}

void DemoPlayer::DropActor(const BattleChara* chara, const BattleCharaModel* model) {
    for (size_t index = 0; index < m_actors.size(); ++index) {
        if (chara != nullptr && m_actors[index] == chara) {
            m_actors[index] = nullptr;
        }
        if (model != nullptr && m_models[index] == model) {
            m_models[index] = nullptr;
        }
    }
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
