#pragma once
// For the binding factories only: slots of the two material parameter pools.

#include <cstdint>

namespace Vantor::MaterialParamSlots {

// The storage of a newly allocated slot and its handle, or null (handle none) when the pool is
// missing or full.
void* AllocateScene(uint32_t* handle);
void* AllocateValue(uint32_t* handle);
// Frees a slot's handle; a stale handle or a missing pool is ignored.
void FreeScene(uint32_t handle);
void FreeValue(uint32_t handle);

} // namespace Vantor::MaterialParamSlots
