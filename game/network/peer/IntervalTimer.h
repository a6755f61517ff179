#pragma once
// A timer advanced by frame durations: it runs from Start until the elapsed time reaches its
// duration.

namespace Vantor::Network {

struct IntervalTimer {
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool running = false;

    void Start() {
        elapsed = 0.0f;
        running = true;
    }
    // Adds the frame's duration while running; at the duration the timer stops there.
    void Advance(float seconds) {
        if (!running) {
            return;
        }
        elapsed += seconds;
        if (elapsed >= duration) {
            elapsed = duration;
            running = false;
        }
    }
};

} // namespace Vantor::Network
