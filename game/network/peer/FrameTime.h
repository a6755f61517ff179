#pragma once
// The frame time the peer services pace themselves with: the application's game clock (its time
// since start and the duration of the last frame). Tests install a source of their own. Main
// thread only.

namespace Vantor::Network {

class FrameTime {
public:
    virtual ~FrameTime() = default;
    virtual float Now() const = 0;
    virtual float Delta() const = 0;

    // The installed source, else the application's game clock (0 without an application).
    static float CurrentNow();
    static float CurrentDelta();
    // Installs a source (not owned); null restores the game clock.
    static void Install(const FrameTime* source);
};

// A frame time that only moves when told to: for tests.
class ManualFrameTime : public FrameTime {
public:
    float Now() const override { return m_now; }
    float Delta() const override { return m_delta; }
    // Ends a frame of the given duration.
    void Advance(float seconds) {
        m_now += seconds;
        m_delta = seconds;
    }

private:
    float m_now = 0.0f;
    float m_delta = 0.0f;
};

} // namespace Vantor::Network
