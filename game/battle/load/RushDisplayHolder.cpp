#include "game/battle/load/RushDisplayHolder.h"

#include "engine/core/InstanceSlot.h"
#include "game/battle/PerfectRushController.h"

namespace Vantor::Velk {

RushState::RushState() : display(std::make_unique<PerfectRushController>()) {}

RushState::~RushState() = default;

RushDisplayHolder::RushDisplayHolder() {
    InstanceSlot<RushDisplayHolder>::SetInstance(this);
}

RushDisplayHolder::~RushDisplayHolder() {
    End();
    InstanceSlot<RushDisplayHolder>::ClearInstance(this);
}

RushDisplayHolder* RushDisplayHolder::GetInstance() {
    return InstanceSlot<RushDisplayHolder>::GetInstance();
}

void RushDisplayHolder::Prepare() {
    if (m_rush == nullptr) {
        m_rush = std::make_unique<RushState>();
    }
    m_rush->display->Setup();
}

void RushDisplayHolder::End() {
    if (m_rush == nullptr) {
        return;
    }
    m_rush->display->ReleaseAnims();
    m_rush.reset();
}

} // namespace Vantor::Velk
