#include "game/battle/load/RushDisplayHolder.h"

#include "game/battle/PerfectRushController.h"

namespace Vantor::Velk {

namespace {

RushDisplayHolder* g_rushDisplayHolder = nullptr;

} // namespace

RushState::RushState() : display(std::make_unique<PerfectRushController>()) {}

RushState::~RushState() = default;

RushDisplayHolder::RushDisplayHolder() {
    g_rushDisplayHolder = this;
}

RushDisplayHolder::~RushDisplayHolder() {
    End();
    if (g_rushDisplayHolder == this) {
        g_rushDisplayHolder = nullptr;
    }
}

RushDisplayHolder* RushDisplayHolder::GetInstance() {
    return g_rushDisplayHolder;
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
