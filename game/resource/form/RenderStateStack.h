#pragma once
// Preparing a draw context for form and layout drawing: the layer map back to identity and every
// layer's state-restoring blocks written again for the context's current target group. Main thread
// only (the thread drawing the context's view).

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

// Nothing without a context. Otherwise layer map entry i := i, then each of the 63 layers is reset
// for the current target group, which is kept.
void ResetRenderStateStack(Vantor::Kestra::EmDrawContext* context);

} // namespace Vantor::Velk
