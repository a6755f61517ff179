#pragma once
// The interface every menu element implements: its owner (a menu scene or a parent part) drives
// loading, building, opening, the per-frame update and layered drawing through it. Draw is called once
// per draw layer in a frame; an element draws only on its own layer (texts it queues through
// MenuDrawLayers::DrawText it may queue on every call). Elements live on the engine heap and are
// deleted by their owner. Main thread only.

#include "engine/core/Heap.h"

#include <climits>
#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class MenuElement : public Vantor::HeapObject {
public:
    MenuElement() = default;
    virtual ~MenuElement();
    MenuElement(const MenuElement&) = delete;
    MenuElement& operator=(const MenuElement&) = delete;

    // Requests every resource the element needs.
    virtual void StartLoad() = 0;
    // True when every requested resource has finished loading.
    virtual bool IsReady() = 0;
    // Creates the drawables from the loaded resources; called once IsReady turned true.
    virtual void Build() = 0;
    // Starts the element's appearing.
    virtual void Open() = 0;
    // Per-frame step: input, state, animation.
    virtual void Update() = 0;
    // Per-frame step before any layer is drawn (off-screen rendering). Nothing here.
    virtual void PreDraw();
    // Draws what belongs to the layer and nothing else.
    virtual void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) = 0;

    // Answered by GetSoleDrawLayer when any Draw call may draw or queue something.
    static constexpr int32_t kAnyDrawLayer = INT32_MIN;
    // The one layer whose Draw call can have an effect (Draw for any other layer does nothing), or
    // kAnyDrawLayer. An owner drawing layer by layer reads it once before the first layer and may skip
    // the element's Draw calls for the other layers. An element overriding Draw must keep it true.
    virtual int32_t GetSoleDrawLayer() const;
};

} // namespace Vantor::Velk::Menu
