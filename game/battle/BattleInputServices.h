#pragma once
// What the battle core asks of input and voice playback: the merged pointer, a hit test of a layout
// animation, and whether the voice slot plays (and stopping it). The production services use the
// engine's pointer, the layout animation pool and the sound manager; tests install a double.

#include "engine/core/input/PointerState.h"

#include <cstdint>

namespace Vantor::Velk {

class BattleInputServices {
public:
    virtual ~BattleInputServices() = default;
    virtual Input::PointerState GetPointer();
    // Whether the point lies inside the animation's scene tree (false for no animation).
    virtual bool HitTest(uint64_t anim, float x, float y);
    // SoundManager::IsVoicePlaying (false without a sound manager).
    virtual bool IsVoicePlaying();
    // SoundManager::StopVoice (nothing without a sound manager).
    virtual void StopVoice();
};

// Installs services (null restores the production ones); the caller keeps ownership.
void SetBattleInputServices(BattleInputServices* services);
BattleInputServices& GetBattleInputServices();

} // namespace Vantor::Velk
