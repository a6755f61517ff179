#include "game/battle/PerfectRushController.h"

#include "game/resource/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

LayoutAnimPool* RushAnimPool() {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->GetPool() : nullptr;
}

} // namespace

PerfectRushController::~PerfectRushController() {
    ReleaseAnims();
}

void PerfectRushController::Setup() {
    ReleaseAnims();
    if (LayoutAnimPool* pool = RushAnimPool()) {
        for (int32_t scene = 0; scene < kAnimCount; ++scene) {
            m_anims[static_cast<size_t>(scene)] = pool->Create(scene, 1, false);
        }
    }
    phase = kPhaseIdle;
}

void PerfectRushController::ReleaseAnims() {
    LayoutAnimPool* pool = RushAnimPool();
    for (int32_t scene = kAnimCount - 1; scene >= 0; --scene) {
        uint32_t& handle = m_anims[static_cast<size_t>(scene)];
        if (handle != 0 && pool != nullptr) {
            pool->Release(handle);
        }
        handle = 0;
    }
}

} // namespace Vantor::Velk
