#pragma once
// The touch tracker: the touch device's points of the main window, plus the first mouse acting as one
// more finger (id 0), turned once per frame into tracked touches in 1280 x 720 layout coordinates with a
// gesture state, and a short motion history per touch for a smoothed drag velocity. One instance for the
// whole run (created by the game root, which runs Update every frame); a global pointer refers to it.
// Readers iterate `touches` and the histories directly. Main thread only.

#include "engine/core/input/TouchTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor {
struct MouseState;
} // namespace Vantor

namespace Vantor::Velk {

// TouchPoint::state.
namespace TouchState {
constexpr int32_t kPressed = 1;
constexpr int32_t kHeld = 2;          // moved at most 15 pixels from its start
constexpr int32_t kDragged = 4;       // moved further; stays until release
constexpr int32_t kDragReleased = 8;  // released from 4 after a short last step
constexpr int32_t kTapped = 16;       // released from 1 or 2
constexpr int32_t kFlicked = 32;      // released from 4 after a long last step
constexpr int32_t kDragReleasedLate = 64; // one frame after 8, 16 and 32
constexpr int32_t kTappedLate = 128;
constexpr int32_t kFlickedLate = 256;
} // namespace TouchState

struct TouchPoint {
    int32_t id = 0;
    int32_t state = 0;
    int32_t startX = 0; // layout coordinates where the touch began
    int32_t startY = 0;
    int32_t x = 0; // current layout coordinates
    int32_t y = 0;
    int32_t dx = 0; // movement of the last move step
    int32_t dy = 0;
};
static_assert(sizeof(TouchPoint) == 32);

struct TouchSample {
    int32_t dx = 0;
    int32_t dy = 0;
};

// The recent movement of one touch: up to five samples, the oldest overwritten first.
struct TouchHistory {
    static constexpr size_t kSamples = 5;
    int32_t id = 0;
    std::array<TouchSample, kSamples> samples{};
    size_t sampleCount = 0;
    size_t firstSample = 0;
    std::array<float, 4> velocity{}; // mean dx, mean dy, two always zero
    uint32_t updated = 0;

    void PushSample(TouchSample sample);
    void ClearSamples();
    // Sample i, oldest first.
    const TouchSample& GetSample(size_t i) const { return samples[(firstSample + i) % kSamples]; }
};

// One frame's input for the tracker: the touch events of the main window, the first mouse and the
// rectangle of the first viewport in window pixels.
struct TouchTrackerInput {
    const TouchEvent* events = nullptr;
    size_t eventCount = 0;
    const MouseState* mouse = nullptr; // null: no mouse
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0; // 0 (or negative) maps no raw point this frame
    int32_t viewportHeight = 0;
};

class TouchTracker {
public:
    static constexpr size_t kReservedTouches = 10;
    static constexpr size_t kHistories = 3;

    TouchTracker();
    virtual ~TouchTracker();
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    // The instance (set by the constructor, cleared by the destructor), or null.
    static TouchTracker* GetInstance();

    // One frame: reads the touch device's events of window 0, the first mouse and viewport 0.
    void Update();
    // One frame over the given input.
    void Update(const TouchTrackerInput& input);
    // 1 when some touch is in state 128 (a tap completed last frame), else 0.
    int32_t HasCompletedTap() const;

    // The histories, oldest first.
    size_t GetHistoryCount() const { return m_historyCount; }
    const TouchHistory& GetHistory(size_t i) const { return m_histories[(m_firstHistory + i) % kHistories]; }

    // Whether the mouse button is down and not yet seen released (process-wide).
    static bool IsMouseHeld();
    // Forgets the mouse button (tests, and a new run of the game root).
    static void ResetMouseHeld();

    std::vector<TouchPoint> touches;

private:
    struct RawPoint {
        int32_t id = 0;
        int32_t state = 0; // 1 pressed, 2 moved, 3 released
        int32_t x = 0;     // window pixels
        int32_t y = 0;
    };

    void UpdateMouse(const MouseState* mouse);
    void UpdateHistories();
    TouchHistory* FindHistory(int32_t id);
    TouchHistory& PushHistory();
    bool IsHandled(int32_t id) const;

    std::array<TouchHistory, kHistories> m_histories{};
    size_t m_historyCount = 0;
    size_t m_firstHistory = 0;
    int32_t m_mouseActive = 0;
    RawPoint m_mousePoint;
    int32_t m_mouseDelta[2] = {0, 0};
    // Per-frame scratch, kept to avoid allocating each frame.
    std::vector<TouchEvent> m_events;
    std::vector<RawPoint> m_raw;
    std::vector<int32_t> m_handled;
};

} // namespace Vantor::Velk
