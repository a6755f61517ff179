#pragma once
// The form draw layer: holds the current draw layer (the render state value form drawing writes into
// the layer field) and a saved layer. The game root resets the current layer to kFrameState each
// frame while the game shader pack exists; draw code advances it by 4 (at most kTopLayer) before a
// group of drawing that needs a layer of its own. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class FormDrawLayer {
public:
    static constexpr int32_t kFrameState = 12;
    static constexpr int32_t kLayerStep = 4;
    static constexpr int32_t kTopLayer = 59;

    FormDrawLayer();
    ~FormDrawLayer();
    FormDrawLayer(const FormDrawLayer&) = delete;
    FormDrawLayer& operator=(const FormDrawLayer&) = delete;

    static FormDrawLayer* GetInstance();

    void ResetState() { m_state = kFrameState; }
    void SetState(int32_t state) { m_state = state; }
    int32_t GetState() const { return m_state; }
    // The current layer + 4, held at kTopLayer; returns the new layer.
    int32_t AdvanceLayer();
    int32_t GetSavedLayer() const { return m_savedLayer; }
    void SetSavedLayer(int32_t layer) { m_savedLayer = layer; }

private:
    int32_t m_state = 0;
    int32_t m_savedLayer = kFrameState;
};

} // namespace Vantor::Velk
