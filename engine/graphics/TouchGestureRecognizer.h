#pragma once
// Touch gesture recognizers: each follows the touches of a stream of touch events and, for every
// batch, rebuilds an array of result records that stays readable until the next batch. Kind 1
// finds taps, kind 2 drags, kind 3 two-finger gestures (pinch). They know nothing of windows or
// devices. Main thread only.

#include "engine/core/Heap.h"
#include "engine/core/input/TouchTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

// Kinds of CreateGestureRecognizer.
namespace GestureKind {
constexpr int32_t kNone = 0;
constexpr int32_t kTap = 1;
constexpr int32_t kDrag = 2;
constexpr int32_t kTwoFinger = 3;
} // namespace GestureKind

// The recognizer interface; the base answers kind 0 and ignores every batch.
class TouchGestureRecognizer : public HeapObject {
public:
    virtual ~TouchGestureRecognizer() = default;
    virtual int32_t GetKind() const { return GestureKind::kNone; }
    // Empties the results, then handles the events in order. events may be null when count is 0.
    // Event kinds: 1 down, 3 up, 4 cancel, any other value a move.
    virtual void Process(const TouchEvent* events, int32_t count) {}
};

// A tap: the touch went down and up within 500 ms and moved less than 10 pixels.
struct TapRecord {
    int32_t id = 0;
    int32_t x = 0; // the down position
    int32_t y = 0;
};
static_assert(sizeof(TapRecord) == 12);

class TapGestureRecognizer : public TouchGestureRecognizer {
public:
    static constexpr uint64_t kMaxTapMilliseconds = 500;
    static constexpr int64_t kMaxTapDistanceSquared = 100; // exclusive

    TapGestureRecognizer();
    int32_t GetKind() const override { return GestureKind::kTap; }
    // Reads the performance counter at entry and at every down. A down whose up arrives in the same
    // batch gives no tap once the counter has moved between the two reads.
    void Process(const TouchEvent* events, int32_t count) override;

    const std::vector<TapRecord>& GetTaps() const { return m_taps; }
    size_t GetActiveTouchCount() const { return m_touches.size(); }

private:
    struct Touch {
        int32_t id = 0;
        int32_t downX = 0;
        int32_t downY = 0;
        int64_t downTime = 0; // performance counter
    };
    std::vector<Touch> m_touches;
    std::vector<TapRecord> m_taps;
};

// One drag step: the event's type and id, its position and the movement since the touch's last
// position (0, 0 for the down).
struct DragRecord {
    int32_t type = 0;
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};
static_assert(sizeof(DragRecord) == 24);

class DragGestureRecognizer : public TouchGestureRecognizer {
public:
    DragGestureRecognizer();
    int32_t GetKind() const override { return GestureKind::kDrag; }
    void Process(const TouchEvent* events, int32_t count) override;

    const std::vector<DragRecord>& GetDrags() const { return m_drags; }
    size_t GetActiveTouchCount() const { return m_touches.size(); }

private:
    struct Touch {
        int32_t id = 0;
        int32_t lastX = 0;
        int32_t lastY = 0;
        int32_t startX = 0;
        int32_t startY = 0;
    };
    std::vector<Touch> m_touches;
    std::vector<DragRecord> m_drags;
};

// One step of a two-finger gesture. scale = squared distance of the current points / squared
// distance of the start points; scaleDelta = (current - previous squared distance) / squared start
// distance. Start points at the same position give an infinite or not-a-number scale.
struct TwoFingerRecord {
    int32_t type = 0;
    int32_t id0 = 0;
    int32_t id1 = 0;
    float scale = 0.0f;
    float scaleDelta = 0.0f;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t dx0 = 0;
    int32_t dy0 = 0;
    int32_t dx1 = 0;
    int32_t dy1 = 0;
};
static_assert(sizeof(TwoFingerRecord) == 52);

class TwoFingerGestureRecognizer : public TouchGestureRecognizer {
public:
    TwoFingerGestureRecognizer();
    int32_t GetKind() const override { return GestureKind::kTwoFinger; }
    void Process(const TouchEvent* events, int32_t count) override;

    const std::vector<TwoFingerRecord>& GetRecords() const { return m_records; }
    // The touch id of slot 0 or 1, -1 when free.
    int32_t GetSlotId(int32_t slot) const;

private:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    struct Slot {
        int32_t id = -1;
        Point current;
        Point previous;
        Point start;
    };
    std::array<Slot, 2> m_slots;
    std::vector<TwoFingerRecord> m_records;
};

// A new recognizer of kind 1, 2 or 3; null for any other kind or when memory is exhausted.
std::unique_ptr<TouchGestureRecognizer> CreateGestureRecognizer(int32_t kind);

} // namespace Vantor
