#pragma once
// A count of animation frames held as one 32-bit real, so that speeds and rates can give
// fractional frames. Every operation works in float and returns a new value; integers are
// converted to float first. Pure value type; any thread.

#include <cstdint>

namespace Vantor {
class Profile;
} // namespace Vantor

namespace Vantor::Velk {

class FrameTime {
public:
    FrameTime() = default;
    explicit FrameTime(float value) : frames(value) {}
    FrameTime(const FrameTime&) = default;
    FrameTime& operator=(const FrameTime&) = default;
    virtual ~FrameTime() = default;

    // True when the frames equal n converted to float.
    bool operator==(int32_t n) const { return frames == static_cast<float>(n); }
    // True when the frames are at least n converted to float.
    bool operator>=(int32_t n) const { return frames >= static_cast<float>(n); }

    FrameTime operator+(const FrameTime& other) const { return FrameTime(frames + other.frames); }
    FrameTime operator+(int32_t n) const { return FrameTime(frames + static_cast<float>(n)); }
    FrameTime operator-(const FrameTime& other) const { return FrameTime(frames - other.frames); }
    FrameTime operator-(float value) const { return FrameTime(frames - value); }
    FrameTime operator*(const FrameTime& other) const { return FrameTime(frames * other.frames); }
    // Plain float division: a zero divisor gives infinity or not-a-number.
    FrameTime operator/(const FrameTime& other) const { return FrameTime(frames / other.frames); }

    // The frame before this one: frames - 1.0.
    FrameTime Previous() const { return FrameTime(frames - 1.0f); }

    float frames = 0.0f;
};

inline FrameTime operator+(float value, const FrameTime& time) {
    return FrameTime(value + time.frames);
}
inline FrameTime operator-(int32_t n, const FrameTime& time) {
    return FrameTime(static_cast<float>(n) - time.frames);
}
inline FrameTime operator-(float value, const FrameTime& time) {
    return FrameTime(value - time.frames);
}

// Game updates per second: 30.0 when the integer value of "System/GameLoop/UpdateRate" is 1
// ("30FPS"), otherwise 60.0. The first form reads the running application's profile (60.0 when
// the application has no profile yet); the second reads the given one. Main thread only.
float GetGameLoopRate();
float GetGameLoopRate(Profile& profile);

} // namespace Vantor::Velk
