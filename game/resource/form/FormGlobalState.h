#pragma once
// The two global objects of form playback: the hold of every timeline that a "stop_frame" key
// starts (FormStopFrame) and the word of form display switches (FormGlobalFlags). Both are owned by
// the form track service the game root creates; GetInstance answers null while it does not exist.
// Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <cstdint>

namespace Vantor::Velk {

class FormStopFrame {
public:
    // Null while no form track service exists.
    static FormStopFrame* GetInstance();

    // Active and fresh start 0, elapsed 0, stop frame -1.0.
    void Reset();
    FrameTime GetElapsed() const { return elapsed; }
    FrameTime GetStopFrame() const { return stopFrame; }

    // 1 while a stop holds the timelines that honour it.
    int32_t active = 0;
    // Set when a stop begins from the inactive state; cleared only by Reset.
    int32_t freshStart = 0;
    // Frames counted by the owner of the stop while it is active.
    FrameTime elapsed;
    // The form frame at which the stop took hold; -1.0 for none.
    FrameTime stopFrame{-1.0f};
};

struct FormGlobalFlags {
    // Camera and animation tracks skip their side mirroring.
    static constexpr uint32_t kCameraFlipDisabled = 0x1;
    // The animation track does not draw the character's attached effect.
    static constexpr uint32_t kCharacterEffectsHidden = 0x2;
    // Kept by the animation track.
    static constexpr uint32_t kAnimationState = 0x4;

    // Null while no form track service exists.
    static FormGlobalFlags* GetInstance();

    uint32_t word = 0;
};

} // namespace Vantor::Velk
