#pragma once
// The on-screen countdown: counts frames down and shows the remaining time in whole units (two digits
// above 9, a danger digit from 9 to 1, "Timeout" at 0) with five layout animations of a timer layout,
// playing a tick cue when the shown number changes. Owned by its screen. Main thread only.

#include "game/battle/AnimSlotArray.h"

#include <cstdint>

namespace Vantor::Velk {

class CountdownTimer {
public:
    static constexpr uint32_t kRunning = 1;
    static constexpr uint32_t kShown = 2;
    static constexpr uint32_t kTimedOut = 4;
    static constexpr int32_t kSlotCount = 5;

    explicit CountdownTimer(int32_t style);
    virtual ~CountdownTimer();
    CountdownTimer(const CountdownTimer&) = delete;
    CountdownTimer& operator=(const CountdownTimer&) = delete;

    void BuildAnims();
    void SetStylePosition(int32_t style);
    // Refused (only the frames per unit change) when the shown number would exceed 99 or a unit has
    // no frames.
    void Start(uint16_t units, uint16_t framesPerUnit, bool show);
    void Show();
    void Hide();
    // Counts `elapsed` frames down; returns the remaining frames. Plays the tick cue only for
    // playSound exactly 1.
    uint32_t Tick(int32_t playSound, uint32_t elapsed);
    void Update();
    void ShowDigits(uint32_t number);
    void SetDigits(uint32_t number);
    void RestartDigits();
    // The remaining frames rounded up to whole units.
    uint32_t ShownNumber(uint32_t frames) const;

    AnimSlotArray slots;
    uint32_t flags = 0;
    uint32_t shownRemaining = 0;
    uint32_t remaining = 0;
    uint32_t total = 0;
    uint32_t framesPerUnit = 90;
    int32_t style = 0;
};

} // namespace Vantor::Velk
