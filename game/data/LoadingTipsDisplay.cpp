#include "game/data/LoadingTipsDisplay.h"

#include "engine/graphics/DrawContext.h"
#include "game/resource/layout/PlayerViewportHolder.h"

namespace Vantor::Velk {

LoadingTipsDisplay& LoadingTipsDisplay::GetInstance() {
    static LoadingTipsDisplay display;
    return display;
}

void LoadingTipsDisplay::Draw() {
    if (!active) {
        return;
    }
    const PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, -1) || context == nullptr) {
        return;
    }
    context->commandContext.ClearTarget(16, 0xff000000u, 1.0f, 0);
    ++drawCount;
    viewport->End();
}

} // namespace Vantor::Velk
