#pragma once
// The form draw layer: holds the current render state value used by form drawing. The game root resets
// it to kFrameState each frame while the game shader pack exists. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class FormDrawLayer {
public:
    static constexpr int32_t kFrameState = 12;

    FormDrawLayer();
    ~FormDrawLayer();
    FormDrawLayer(const FormDrawLayer&) = delete;
    FormDrawLayer& operator=(const FormDrawLayer&) = delete;

    static FormDrawLayer* GetInstance();

    void ResetState() { m_state = kFrameState; }
    void SetState(int32_t state) { m_state = state; }
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state = 0;
};

} // namespace Vantor::Velk
