#pragma once
// The form draw layer: maps each timeline line type to a draw layer and a depth mode of the packed
// render-state word, brackets a track's drawing with a push of that word, and sorts effects and
// animations within a layer by depth. Its state is the base layer (the render state value form
// drawing writes into the layer field) and a saved layer: the game root resets the base layer to
// kFrameState each frame while the game shader pack exists; draw code advances it by 4 (at most
// kTopLayer) before a group of drawing that needs a layer of its own. Main thread only.

#include <cstdint>

namespace Vantor {
struct Matrix44;
struct Vector4;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

class FormDrawLayer {
public:
    static constexpr int32_t kFrameState = 12;
    static constexpr int32_t kNoType = 26;
    // Flag bits: every line type uses the base layer (1), or the fixed layer (2).
    static constexpr int32_t kUseBaseLayer = 0x1;
    static constexpr int32_t kUseFixedLayer = 0x2;
    // Line types the draw layer treats apart.
    static constexpr int32_t kLineEffect = 8;
    static constexpr int32_t kLayerStep = 4;
    static constexpr int32_t kTopLayer = 59;

    FormDrawLayer();
    ~FormDrawLayer();
    FormDrawLayer(const FormDrawLayer&) = delete;
    FormDrawLayer& operator=(const FormDrawLayer&) = delete;

    static FormDrawLayer* GetInstance();

    // The base layer (camera, light and Bg lines).
    void ResetState() { m_state = kFrameState; }
    void SetState(int32_t state) { m_state = state; }
    int32_t GetState() const { return m_state; }
    void SetFlags(int32_t flags) { m_flags = flags; }
    int32_t GetFlags() const { return m_flags; }
    void SetFixedLayer(int32_t layer) { m_fixedLayer = layer; }
    int32_t GetLastType() const { return m_lastType; }

    // The layer of a line type: the fixed layer with flag 2, the base layer with flag 1; otherwise
    // base for Camera, ManualCamera, Light and Bg (0, 1, 3, 7), base + 1 for BlackOut (24), base + 3
    // for Effect and FadeInOut (8, 15) and base + 2 for every other type.
    int32_t LayerOf(int32_t lineType) const;
    // The depth mode of a line type, or -1 when the type leaves the mode unchanged.
    static int32_t DepthModeOf(int32_t lineType);
    // LayerOf without an instance: the defaults (base layer 12, no flags).
    static int32_t DefaultLayerOf(int32_t lineType);

    // Pushes the context's packed state (dropped when its stack is full), sets the type's layer and
    // applies it, sets its depth mode (when the type has one) and applies again; records the type.
    void Push(Kestra::EmDrawContext* context, int32_t lineType);
    // Push of the instance, or with the defaults when there is none.
    static void PushLine(Kestra::EmDrawContext* context, int32_t lineType);

    // The depth key of the position under the matrix and the context's view, within the view-space
    // depth range of the context's projection, into the state's 20-bit field, then applied: 1 at the
    // far end up to 0xffffd at the near end. Nothing without a context.
    static void SetDepthKey(Kestra::EmDrawContext* context, const Matrix44& matrix, const Vector4& position);
    // The key of a view-space depth for a projection's depth scale A and offset B (the elements 10
    // and 14 of a left-handed perspective projection); 1 when the range is empty.
    static uint32_t DepthKeyOf(float viewDepth, float scale, float offset);

    // The current layer + 4, held at kTopLayer; returns the new layer.
    int32_t AdvanceLayer();
    int32_t GetSavedLayer() const { return m_savedLayer; }
    void SetSavedLayer(int32_t layer) { m_savedLayer = layer; }

private:
    int32_t m_lastType = kNoType;
    int32_t m_state = kFrameState;
    int32_t m_flags = 0;
    int32_t m_fixedLayer = kFrameState;
    int32_t m_savedLayer = kFrameState;
};

} // namespace Vantor::Velk
