#pragma once
// The common shape of a menu scene owned by a scene-wrapper event: start, per-frame update and draw, a
// readiness query, a flag word (bit value 2 = finished) and a 32-bit result. The scene is ready when
// the named resource registry has no package loading. Scenes finish when the player decides; without
// input they keep running. The scene owns its menu elements (AddElement): each frame Update clears the
// menu sound record and updates them; Draw runs their pre-draw steps, then draws layer by layer (the
// layout animations of the layer, the elements, the queued texts) into player 0's viewport and resets
// the draw layers. Main thread only.

#include "game/menu/widgets/MenuElement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class MenuScene {
public:
    static constexpr uint32_t kFlagStart = 0x1;
    static constexpr uint32_t kFlagFinished = 0x2;
    static constexpr uint32_t kFlagBit2 = 0x4;
    static constexpr uint32_t kFlagBit3 = 0x8;

    MenuScene() = default;
    virtual ~MenuScene();
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    // Takes ownership of an element (null is ignored); elements are updated and drawn in the order added.
    void AddElement(MenuElement* element);
    const std::vector<std::unique_ptr<MenuElement>>& GetElements() const { return elements; }

    virtual void Start(int32_t argument = 0);
    virtual void Update();
    virtual void Draw();
    // 1 when ready: no package of the named resource registry loading (1 without a registry). The first
    // 1 marks the scene ready.
    virtual int32_t IsReady();

    // Ends the scene with a result (sets the finished bit).
    void Finish(int32_t value);
    bool IsFinished() const { return (flags & kFlagFinished) != 0; }
    bool IsStarted() const { return started; }
    bool IsMarkedReady() const { return ready; }
    uint32_t Frames() const { return frames; }

    uint32_t flags = 0;
    int32_t result = 0;
    // Also draw the overlay layers 0x10004-0x10006 after the ordinary ones.
    bool overlays = false;

protected:
    // Every element's PreDraw, then the layers into player 0's viewport (taken and given back here),
    // then the draw layers are reset (also when the viewport could not be taken).
    void DrawScene();
    // The layers alone into a context the caller holds.
    void DrawLayers(Vantor::Kestra::EmDrawContext& context);

    std::vector<std::unique_ptr<MenuElement>> elements;
    // Per drawn layer, the elements DrawLayers calls (listed at its start from their sole draw layers).
    std::vector<std::vector<MenuElement*>> layerElements;

    bool started = false;
    bool ready = false;
    uint32_t frames = 0;
};

} // namespace Vantor::Velk::Menu
