#pragma once
// The post-effect switch that a battle stage owns: battle stages whose own drawing stands in for the
// post effects (the monitor stage) switch it off when they load, and every stage switches it off when
// it goes. The post-effect chain reads it. 0 off (the start value), non-zero on. Main thread only.

#include <cstdint>

namespace Vantor::Velk::PostEffects {

void SetStageSwitch(int32_t value);
int32_t GetStageSwitch();

} // namespace Vantor::Velk::PostEffects
