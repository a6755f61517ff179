#pragma once
// An on-screen button prompt (the battle keeps three): its phase and its layout animation. Phase 1 is
// the in animation, 2 the loop, 3 to 5 push and out animations, 6 hide at once; 0 hidden. Main thread
// only.

#include <cstdint>

namespace Vantor::Velk {

class CommonButtonPrompt {
public:
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kIn = 1;
    static constexpr int32_t kLoop = 2;
    static constexpr int32_t kPush = 3;
    static constexpr int32_t kOut = 4;
    static constexpr int32_t kOutFast = 5;
    static constexpr int32_t kHideNow = 6;

    CommonButtonPrompt() = default;
    // Releases the animation.
    ~CommonButtonPrompt();
    CommonButtonPrompt(const CommonButtonPrompt&) = delete;
    CommonButtonPrompt& operator=(const CommonButtonPrompt&) = delete;

    // Phase 2: the animation loops.
    void PlayLoop();
    // Phase 0: the animation is hidden.
    void Hide();
    // True when the current animation has finished (also without one).
    bool IsAnimFinished() const;
    // One frame of the battle's prompt step: phase 1 loops once its in animation has finished, phases
    // 3 to 5 hide once finished, phase 6 hides at once.
    void Step();

    int32_t phase = kHidden;
    uint64_t anim = 0; // layout animation handle (0 none); owned
};

} // namespace Vantor::Velk
