#pragma once
// Test support of the battle's particle effects: the capacities of a small particle engine.

#include "engine/effect/EmParticleEngine.h"

namespace Vantor::Velk::TestSupport {

inline Kestra::EmEngineDesc SmallParticleEngineDesc() {
    Kestra::EmEngineDesc desc;
    desc.effectCount = 4;
    desc.runtimeCount = 16;
    desc.instanceCount = 64;
    desc.textureCount = 8;
    desc.fieldCount = 64;
    desc.placementCount = 64;
    return desc;
}

} // namespace Vantor::Velk::TestSupport
