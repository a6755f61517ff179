#include "game/battle/TouchTracker.h"

#include "engine/core/Application.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/TouchDevice.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kLayoutWidth = 1280;
constexpr int32_t kLayoutHeight = 720;
constexpr int32_t kHeldRadiusSquared = 225;  // 15 pixels
constexpr int32_t kFlickStepSquared = 120;
constexpr int32_t kRawPressed = 1;
constexpr int32_t kRawMoved = 2;
constexpr int32_t kRawReleased = 3;

bool g_touchMouseHeld = false;

} // namespace

void TouchHistory::PushSample(TouchSample sample) {
    if (sampleCount < kSamples) {
        samples[(firstSample + sampleCount) % kSamples] = sample;
        ++sampleCount;
    } else {
        samples[firstSample] = sample;
        firstSample = (firstSample + 1) % kSamples;
    }
}

void TouchHistory::ClearSamples() {
    sampleCount = 0;
    firstSample = 0;
}

TouchTracker::TouchTracker() {
    touches.reserve(kReservedTouches);
    m_events.reserve(kReservedTouches * 2);
    m_raw.reserve(kReservedTouches * 2);
    m_handled.reserve(kReservedTouches * 2);
    InstanceSlot<TouchTracker>::SetInstance(this);
}

TouchTracker::~TouchTracker() {
    InstanceSlot<TouchTracker>::ClearInstance(this);
}

TouchTracker* TouchTracker::GetInstance() {
    return InstanceSlot<TouchTracker>::GetInstance();
}

bool TouchTracker::IsMouseHeld() {
    return g_touchMouseHeld;
}

void TouchTracker::ResetMouseHeld() {
    g_touchMouseHeld = false;
}

void TouchTracker::Update() {
    TouchTrackerInput input;
    InputManager& inputs = InputManager::GetInstance();
    const TouchDeviceBase& touch = inputs.GetTouch();
    const int32_t count = touch.GetTouchEventCount(0);
    m_events.clear();
    for (int32_t index = 0; index < count; ++index) {
        m_events.push_back(*touch.GetTouchEvent(0, index));
    }
    input.events = m_events.data();
    input.eventCount = m_events.size();
    input.mouse = &GetMainPointer(inputs.GetMouse());
    if (const Application* application = Application::GetInstance();
        application != nullptr && application->GetViewportCount() > 0) {
        const Viewport& viewport = application->GetViewport(0);
        input.viewportX = viewport.x;
        input.viewportY = viewport.y;
        input.viewportWidth = viewport.width;
        input.viewportHeight = viewport.height;
    }
    Update(input);
}

void TouchTracker::UpdateMouse(const MouseState* mouse) {
    if (mouse == nullptr) {
        return;
    }
    if ((mouse->pressed & MouseButtonBit::kLeft) != 0) {
        m_mouseActive = 1;
        m_mousePoint = {0, kRawPressed, mouse->x, mouse->y};
        g_touchMouseHeld = true;
        return;
    }
    if (!g_touchMouseHeld) {
        return;
    }
    if ((mouse->buttons & MouseButtonBit::kLeft) == 0) {
        m_mousePoint.state = kRawReleased;
        g_touchMouseHeld = false;
    } else if (m_mouseActive == 0) {
        m_mousePoint.state = kRawMoved;
    } else {
        return;
    }
    m_mouseActive = 1;
    m_mouseDelta[0] = mouse->x - m_mousePoint.x;
    m_mouseDelta[1] = mouse->y - m_mousePoint.y;
    m_mousePoint.x = mouse->x;
    m_mousePoint.y = mouse->y;
}

bool TouchTracker::IsHandled(int32_t id) const {
    return std::find(m_handled.begin(), m_handled.end(), id) != m_handled.end();
}

void TouchTracker::Update(const TouchTrackerInput& input) {
    // 1. The mouse as finger 0.
    UpdateMouse(input.mouse);

    // 2. Raw points in layout coordinates; none when the viewport has no area.
    m_raw.clear();
    m_handled.clear();
    if (input.viewportWidth > 0 && input.viewportHeight > 0) {
        auto toLayout = [&](RawPoint point) {
            point.x = static_cast<int32_t>(static_cast<int64_t>(point.x - input.viewportX) * kLayoutWidth /
                                           input.viewportWidth);
            point.y = static_cast<int32_t>(static_cast<int64_t>(point.y - input.viewportY) * kLayoutHeight /
                                           input.viewportHeight);
            return point;
        };
        for (size_t index = 0; index < input.eventCount && input.events != nullptr; ++index) {
            const TouchEvent& event = input.events[index];
            if (event.kind == TouchEventKind::kDown || event.kind == TouchEventKind::kMove ||
                event.kind == TouchEventKind::kUp) {
                m_raw.push_back(toLayout({event.id, event.kind, event.x, event.y}));
            }
        }
        if (m_mouseActive == 1) {
            m_raw.push_back(toLayout(m_mousePoint));
        }
    }
    auto reported = [&](int32_t id) {
        return std::any_of(m_raw.begin(), m_raw.end(), [id](const RawPoint& raw) { return raw.id == id; });
    };

    // 3. Ageing.
    size_t kept = 0;
    for (size_t index = 0; index < touches.size(); ++index) {
        TouchPoint touch = touches[index];
        switch (touch.state) {
        case 0:
        case TouchState::kDragReleasedLate:
        case TouchState::kTappedLate:
        case TouchState::kFlickedLate:
            continue;
        case TouchState::kDragReleased:
        case TouchState::kTapped:
        case TouchState::kFlicked:
            if (reported(touch.id)) {
                continue;
            }
            touch.state *= 8;
            break;
        default:
            break;
        }
        touches[kept++] = touch;
    }
    touches.resize(kept);

    // 4. Presses.
    for (const RawPoint& raw : m_raw) {
        if (raw.state != kRawPressed) {
            continue;
        }
        const bool pressed = std::any_of(touches.begin(), touches.end(), [&](const TouchPoint& touch) {
            return touch.id == raw.id && touch.state == TouchState::kPressed;
        });
        if (!pressed) {
            touches.push_back({raw.id, TouchState::kPressed, raw.x, raw.y, raw.x, raw.y, 0, 0});
            m_handled.push_back(raw.id);
        }
    }

    // 5. Releases.
    for (const RawPoint& raw : m_raw) {
        if (raw.state != kRawReleased) {
            continue;
        }
        const auto touch = std::find_if(touches.begin(), touches.end(),
                                        [&](const TouchPoint& candidate) { return candidate.id == raw.id; });
        if (touch != touches.end()) {
            if (touch->state == TouchState::kDragged) {
                touch->state = touch->dx * touch->dx + touch->dy * touch->dy > kFlickStepSquared
                                   ? TouchState::kFlicked
                                   : TouchState::kDragReleased;
            } else {
                touch->state = TouchState::kTapped;
            }
        }
        m_handled.push_back(raw.id);
    }

    // 6. Moves: only the first raw point of the frame.
    if (!m_raw.empty() && m_raw.front().state == kRawMoved && !IsHandled(m_raw.front().id)) {
        const RawPoint& raw = m_raw.front();
        const auto touch = std::find_if(touches.begin(), touches.end(),
                                        [&](const TouchPoint& candidate) { return candidate.id == raw.id; });
        if (touch != touches.end()) {
            const int32_t moveX = raw.x - touch->x;
            const int32_t moveY = raw.y - touch->y;
            touch->x = raw.x;
            touch->y = raw.y;
            const int32_t fromStartX = raw.x - touch->startX;
            const int32_t fromStartY = raw.y - touch->startY;
            if (fromStartX * fromStartX + fromStartY * fromStartY > kHeldRadiusSquared ||
                touch->state == TouchState::kDragged) {
                touch->state = TouchState::kDragged;
                touch->dx = moveX;
                touch->dy = moveY;
            } else {
                touch->state = TouchState::kHeld;
            }
        }
    }

    // 7. Histories; 8. the mouse point is used up.
    UpdateHistories();
    m_mouseActive = 0;
}

TouchHistory* TouchTracker::FindHistory(int32_t id) {
    for (size_t index = 0; index < m_historyCount; ++index) {
        TouchHistory& history = m_histories[(m_firstHistory + index) % kHistories];
        if (history.id == id) {
            return &history;
        }
    }
    return nullptr;
}

TouchHistory& TouchTracker::PushHistory() {
    if (m_historyCount < kHistories) {
        return m_histories[(m_firstHistory + m_historyCount++) % kHistories];
    }
    TouchHistory& oldest = m_histories[m_firstHistory];
    m_firstHistory = (m_firstHistory + 1) % kHistories;
    oldest = TouchHistory();
    return oldest;
}

void TouchTracker::UpdateHistories() {
    for (TouchHistory& history : m_histories) {
        history.updated = 0;
    }
    for (const TouchPoint& touch : touches) {
        if (touch.state == TouchState::kPressed) {
            TouchHistory* history = FindHistory(touch.id);
            if (history == nullptr) {
                history = &PushHistory();
            }
            history->id = touch.id;
            history->ClearSamples();
        }
    }
    for (const TouchPoint& touch : touches) {
        if (touch.state == TouchState::kDragged) {
            if (TouchHistory* history = FindHistory(touch.id)) {
                history->PushSample({touch.dx, touch.dy});
                history->updated = 1;
            }
        }
    }
    for (size_t index = 0; index < m_historyCount; ++index) {
        TouchHistory& history = m_histories[(m_firstHistory + index) % kHistories];
        if (history.updated == 0 && history.sampleCount > 0) {
            history.PushSample({0, 0});
        }
        if (history.sampleCount > 0) {
            int64_t sumX = 0;
            int64_t sumY = 0;
            for (size_t sample = 0; sample < history.sampleCount; ++sample) {
                sumX += history.GetSample(sample).dx;
                sumY += history.GetSample(sample).dy;
            }
            const float n = static_cast<float>(history.sampleCount);
            history.velocity[0] = static_cast<float>(sumX) / n;
            history.velocity[1] = static_cast<float>(sumY) / n;
        } else if (std::any_of(history.velocity.begin(), history.velocity.end(), [](float v) { return v != 0.0f; })) {
            history.velocity.fill(0.0f);
        }
    }
}

int32_t TouchTracker::HasCompletedTap() const {
    return std::any_of(touches.begin(), touches.end(),
                       [](const TouchPoint& touch) { return touch.state == TouchState::kTappedLate; })
               ? 1
               : 0;
}

} // namespace Vantor::Velk
