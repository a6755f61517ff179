#include "engine/graphics/TouchGestureRecognizer.h"

#include "platform/os/Clock.h"

namespace Vantor {

namespace {

bool IsEnd(int32_t kind) {
    return kind == TouchEventKind::kUp || kind == TouchEventKind::kCancel;
}

// floor(ticks * 1000 / frequency) without overflowing 64 bits.
uint64_t TicksToMilliseconds(uint64_t ticks, uint64_t frequency) {
    if (frequency == 0) {
        return UINT64_MAX;
    }
    const uint64_t whole = ticks / frequency;
    const uint64_t rest = ticks % frequency;
    if (whole > UINT64_MAX / 1000) {
        return UINT64_MAX;
    }
    return whole * 1000 + rest * 1000 / frequency;
}

int64_t SquaredDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    return dx * dx + dy * dy;
}

} // namespace

TapGestureRecognizer::TapGestureRecognizer() {
    m_taps.reserve(8);
}

void TapGestureRecognizer::Process(const TouchEvent* events, int32_t count) {
    m_taps.clear();
    const int64_t t0 = Platform::Os::QueryPerformanceCounter();
    const int64_t frequency = Platform::Os::QueryPerformanceFrequency();
    if (events == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const TouchEvent& event = events[i];
        if (event.kind == TouchEventKind::kDown) {
            m_touches.push_back(Touch{event.id, event.x, event.y, Platform::Os::QueryPerformanceCounter()});
            continue;
        }
        if (!IsEnd(event.kind)) {
            continue;
        }
        for (auto it = m_touches.begin(); it != m_touches.end(); ++it) {
            if (it->id != event.id) {
                continue;
            }
            if (event.kind == TouchEventKind::kUp) {
                // A down read after t0 makes the unsigned difference huge: no tap.
                const uint64_t elapsedTicks = static_cast<uint64_t>(t0) - static_cast<uint64_t>(it->downTime);
                const uint64_t elapsed = TicksToMilliseconds(elapsedTicks, static_cast<uint64_t>(frequency));
                if (elapsed <= kMaxTapMilliseconds &&
                    SquaredDistance(it->downX, it->downY, event.x, event.y) < kMaxTapDistanceSquared) {
                    m_taps.push_back(TapRecord{it->id, it->downX, it->downY});
                }
            }
            m_touches.erase(it);
            break;
        }
    }
}

DragGestureRecognizer::DragGestureRecognizer() {
    m_drags.reserve(8);
}

void DragGestureRecognizer::Process(const TouchEvent* events, int32_t count) {
    m_drags.clear();
    if (events == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const TouchEvent& event = events[i];
        if (event.kind == TouchEventKind::kDown) {
            m_touches.push_back(Touch{event.id, event.x, event.y, event.x, event.y});
        }
        for (auto it = m_touches.begin(); it != m_touches.end(); ++it) {
            if (it->id != event.id) {
                continue;
            }
            const int32_t dx = event.x - it->lastX;
            const int32_t dy = event.y - it->lastY;
            it->lastX = event.x;
            it->lastY = event.y;
            m_drags.push_back(DragRecord{event.kind, event.id, event.x, event.y, dx, dy});
            if (IsEnd(event.kind)) {
                m_touches.erase(it);
            }
            break;
        }
    }
}

TwoFingerGestureRecognizer::TwoFingerGestureRecognizer() {
    m_records.reserve(4);
}

int32_t TwoFingerGestureRecognizer::GetSlotId(int32_t slot) const {
    return slot >= 0 && slot < 2 ? m_slots[static_cast<size_t>(slot)].id : -1;
}

void TwoFingerGestureRecognizer::Process(const TouchEvent* events, int32_t count) {
    m_records.clear();
    if (events == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const TouchEvent& event = events[i];
        if (event.kind == TouchEventKind::kDown) {
            for (Slot& slot : m_slots) {
                if (slot.id == -1) {
                    slot.id = event.id;
                    slot.current = Point{event.x, event.y};
                    slot.start = slot.current;
                    break;
                }
            }
        }
        Slot* held = nullptr;
        for (Slot& slot : m_slots) {
            if (slot.id != -1 && slot.id == event.id) {
                held = &slot;
                break;
            }
        }
        if (held == nullptr) {
            continue;
        }
        for (Slot& slot : m_slots) {
            slot.previous = slot.current;
        }
        held->current = Point{event.x, event.y};
        const Slot& a = m_slots[0];
        const Slot& b = m_slots[1];
        if (a.id != -1 && b.id != -1) {
            const float startDistance = static_cast<float>(SquaredDistance(a.start.x, a.start.y, b.start.x, b.start.y));
            const float currentDistance =
                static_cast<float>(SquaredDistance(a.current.x, a.current.y, b.current.x, b.current.y));
            const float previousDistance =
                static_cast<float>(SquaredDistance(a.previous.x, a.previous.y, b.previous.x, b.previous.y));
            TwoFingerRecord record;
            record.type = event.kind;
            record.id0 = a.id;
            record.id1 = b.id;
            record.scale = currentDistance / startDistance;
            record.scaleDelta = (currentDistance - previousDistance) / startDistance;
            record.x0 = a.current.x;
            record.y0 = a.current.y;
            record.x1 = b.current.x;
            record.y1 = b.current.y;
            record.dx0 = a.current.x - a.previous.x;
            record.dy0 = a.current.y - a.previous.y;
            record.dx1 = b.current.x - b.previous.x;
            record.dy1 = b.current.y - b.previous.y;
            m_records.push_back(record);
        }
        if (IsEnd(event.kind)) {
            held->id = -1;
        }
    }
}

std::unique_ptr<TouchGestureRecognizer> CreateGestureRecognizer(int32_t kind) {
    switch (kind) {
    case GestureKind::kTap:
        return std::unique_ptr<TouchGestureRecognizer>(new TapGestureRecognizer());
    case GestureKind::kDrag:
        return std::unique_ptr<TouchGestureRecognizer>(new DragGestureRecognizer());
    case GestureKind::kTwoFinger:
        return std::unique_ptr<TouchGestureRecognizer>(new TwoFingerGestureRecognizer());
    default:
        return nullptr;
    }
}

} // namespace Vantor
