#include "game/battle/BattleSortLayer.h"

#include "engine/graphics/DrawContext.h"

#include <algorithm>

namespace Vantor::Velk {

int32_t BattleSortLayerCounter = 0;

int32_t AdvanceBattleSortLayer(Kestra::EmDrawContext* context) {
    BattleSortLayerCounter = std::min(BattleSortLayerCounter + kBattleSortLayerStep, kBattleSortLayerCap);
    if (context != nullptr) {
        context->commandContext.SetLayer(static_cast<uint32_t>(BattleSortLayerCounter));
        context->commandContext.ApplyState();
    }
    return BattleSortLayerCounter;
}

} // namespace Vantor::Velk
