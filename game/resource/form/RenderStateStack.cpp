#include "game/resource/form/RenderStateStack.h"

#include "engine/graphics/DrawContext.h"

namespace Vantor::Velk {

namespace {
constexpr uint32_t kRenderStateLayerCount = 63;
} // namespace

void ResetRenderStateStack(Vantor::Kestra::EmDrawContext* context) {
    if (context == nullptr) {
        return;
    }
    Vantor::RenderCommandContext& commands = context->commandContext;
    Vantor::RenderCommandContext::State& state = commands.GetMutableState();
    for (size_t i = 0; i < state.layerTable.size(); ++i) {
        state.layerTable[i] = static_cast<int32_t>(i);
    }
    const uint32_t group = state.pass;
    for (uint32_t layer = 0; layer < kRenderStateLayerCount; ++layer) {
        commands.ResetPassState(group, layer);
    }
    commands.SetPass(group);
}

} // namespace Vantor::Velk
