#pragma once
// The battle draw's shared 2D sort-layer counter. Each 2D layer draw advances it by 4 (capped at 59)
// and writes it into the draw context's sort layer before drawing, so later draws sort above earlier
// ones. Main thread only.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

extern int32_t BattleSortLayerCounter;

constexpr int32_t kBattleSortLayerStep = 4;
constexpr int32_t kBattleSortLayerCap = 59;

// Advances the counter (capped) and applies it to the context's render state (nothing is applied
// without a context). Returns the new counter.
int32_t AdvanceBattleSortLayer(Kestra::EmDrawContext* context);

} // namespace Vantor::Velk
