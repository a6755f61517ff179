#pragma once
// The effect controller of one battle unit, its values: the display number the team gives it, the
// level of its zone effect and a blend of that level towards a target over 30 frames. Main thread
// only.

#include <cstdint>

namespace Vantor::Velk {

class UnitEffectController {
public:
    static constexpr int32_t kBlendFrames = 30;
    // 1/30 in single precision.
    static constexpr float kBlendStep = 0.033333335f;

    virtual ~UnitEffectController() = default;

    // Back to the default level at once.
    void Reset() {
        level = defaultLevel;
        blendLeft = 0;
        blendStep = 0.0f;
        ++resets;
    }
    // Starts a blend of the level towards the target over 30 frames.
    void StartBlend(float target) {
        blendStep = (target - level) * kBlendStep;
        blendLeft = kBlendFrames;
    }
    // One frame of the blend.
    void Update() {
        if (blendLeft > 0) {
            level += blendStep;
            if (--blendLeft == 0) {
                blendStep = 0.0f;
            }
        }
    }

    int32_t displayNumber = 0;
    float level = 0.0f;
    float defaultLevel = 0.0f;
    float blendStep = 0.0f;
    int32_t blendLeft = 0;
    int32_t resets = 0;
};

} // namespace Vantor::Velk
