// Scroll list input: cursor keys with auto-repeat and paging, touch selection and dragging, and the
// dispatch that turns them into cursor moves, decisions and cancels.
#include "game/menu/widgets/ScrollList.h"

#include "engine/core/input/PointerState.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

namespace {

// A fresh trigger (input not locked) or the auto-repeat of a held key or pad button.
bool IsPressed(uint64_t action) {
    const bool triggered = GameInputLock == 0 && GameInput::IsButtonTriggered(action);
    const bool repeated = GameInput::IsButtonRepeated(action);
    return triggered || repeated;
}

bool IsTriggered(uint64_t action) {
    return GameInputLock == 0 && GameInput::IsButtonTriggered(action);
}

int32_t Limit(int32_t value, int32_t count) {
    return value < 0 ? 0 : std::min(value, count - 1);
}

} // namespace

bool ScrollList::StepCursor(bool forward, int32_t* cursorOut) {
    const int32_t n = GetItemCount();
    if (n <= 0) {
        return false;
    }
    const int32_t tries = skipUnselectable != 0 ? n : 1;
    for (int32_t t = 0; t < tries; ++t) {
        int32_t candidate = forward ? *cursorOut + t + 1 : *cursorOut - t - 1;
        candidate = wrap != 0 ? ((candidate % n) + n) % n : Limit(candidate, n);
        if (skipUnselectable == 0 || IsItemSelectable(candidate) != 0) {
            *cursorOut = candidate;
            return true;
        }
    }
    return true; // no selectable candidate: the cursor stays, still reported as a move
}

int32_t ScrollList::PageTarget(bool forward) {
    const int32_t n = GetItemCount();
    int32_t target = Limit(forward ? cursor + pageSize : cursor - pageSize, n);
    if (skipUnselectable == 0) {
        return target;
    }
    auto searchForward = [&](int32_t from) {
        for (int32_t i = from; i < n; ++i) {
            if (IsItemSelectable(i) != 0) {
                return i;
            }
        }
        return -1;
    };
    auto searchBackward = [&](int32_t from) {
        for (int32_t i = from; i >= 0; --i) {
            if (IsItemSelectable(i) != 0) {
                return i;
            }
        }
        return -1;
    };
    const int32_t first = forward ? searchForward(target) : searchBackward(target);
    if (first >= 0) {
        target = first;
    }
    const int32_t second = forward ? searchBackward(target) : searchForward(target);
    if (second >= 0) {
        target = second;
    }
    if (IsItemSelectable(target) == 0) {
        target = cursor;
    }
    return target;
}

int32_t ScrollList::MoveCursorByInput(float*, int32_t* cursorOut, int32_t* moved, int32_t* decided,
                                      int32_t* cancelled) {
    if (keysEnabled == 0) {
        return 0;
    }
    const bool hasItems = GetItemCount() > 0;
    if (direction == 0 || direction == 1) {
        const uint64_t back = direction == 0 ? kLeft : kUp;
        const uint64_t forward = direction == 0 ? kRight : kDown;
        int32_t step = 0;
        if (IsPressed(back)) {
            step = -1;
        } else if (IsPressed(forward)) {
            step = 1;
        }
        if (step != 0) {
            // Without items there is nothing to move to: the key does nothing.
            if (!hasItems || !StepCursor(step > 0, cursorOut)) {
                return 0;
            }
            *moved = 1;
            return 1;
        }
    }
    bool pagingPressed = false;
    if (IsPressed(kPagePrevious)) {
        pagingPressed = pagingEnabled != 0;
        if (pagingPressed && hasItems) {
            *cursorOut = PageTarget(false);
            *moved = 1;
            return 1;
        }
    } else if (IsPressed(kPageNext)) {
        pagingPressed = pagingEnabled != 0;
        if (pagingPressed && hasItems) {
            *cursorOut = PageTarget(true);
            *moved = 1;
            return 1;
        }
    }
    if (pagingPressed) {
        return 0; // paging an empty list does nothing
    }
    if (IsTriggered(kDecide)) {
        *decided = 1;
        return 1;
    }
    if (IsTriggered(kCancel)) {
        *cancelled = 1;
        return 1;
    }
    return 0;
}

int32_t ScrollList::HandleTouch(float* positionOut, int32_t* cursorOut, int32_t* moved, int32_t* decided,
                                int32_t*) {
    if (touchEnabled == 0) {
        return 0;
    }
    const Vantor::Input::PointerState pointer = Vantor::Input::GetPointerState();
    const ListPoint point = {pointer.x, pointer.y};
    if (pointer.triggered != 0) {
        if (highlighted != 0) {
            if (touchUpCallback) {
                touchUpCallback(touchedIndex);
            }
            highlighted = 0;
        }
        if (ListItemBase* cell = FindItemAt(point)) {
            highlighted = 1;
            touchedIndex = cell->index;
            if (touchDownCallback) {
                touchDownCallback(cell->index);
            }
        }
    } else if (pointer.released != 0 && highlighted != 0) {
        if (touchUpCallback) {
            touchUpCallback(touchedIndex);
        }
        highlighted = 0;
    }
    if (pointer.triggered != 0) {
        if (Contains(point) == 0) {
            return 0;
        }
        pressPoint = point;
        lastPoint = point;
        pressed = 1;
        dragging = 0;
        dragDelta = 0.0f;
        inertiaActive = 0;
        timedActive = 0;
        return 1;
    }
    if (pointer.held != 0 && pressed != 0) {
        const int32_t dx = point.x - pressPoint.x;
        const int32_t dy = point.y - pressPoint.y;
        if (static_cast<float>(dx * dx + dy * dy) >= dragThreshold) {
            dragging = 1;
        }
        const float d = static_cast<float>(direction == 0 ? lastPoint.x - point.x : lastPoint.y - point.y);
        lastPoint = point;
        dragDelta = d;
        if (dragging != 0 && d != 0.0f) {
            *positionOut += d;
        }
        return 1;
    }
    if (pointer.released != 0 && pressed != 0) {
        if (dragging != 0) {
            StartInertia(dragDelta);
        } else if (ListItemBase* cell = FindItemAt(point)) {
            if (IsItemSelectable(cell->index) != 0) {
                if (cell->index == *cursorOut) {
                    *decided = 1;
                } else {
                    *moved = 1;
                    *cursorOut = cell->index;
                }
            } else if (skipUnselectable == 0) {
                *moved = 1;
                *cursorOut = cell->index;
            }
        }
        pressed = 0;
        return 1;
    }
    return 0;
}

void ScrollList::ApplyMove(int32_t oldCursor, int32_t newCursor) {
    const int32_t n = GetItemCount();
    const auto inner = [n](int32_t index) { return 0 < index && index < n - 1; };
    const float seconds = inner(oldCursor) || inner(newCursor) ? -1.0f : 0.0f;
    SetCursor(newCursor);
    ScrollToIndex(newCursor, seconds);
}

void ScrollList::HandleInput() {
    int32_t localCursor = cursor;
    float localPosition = position;
    int32_t moved = 0;
    int32_t decided = 0;
    int32_t cancelled = 0;
    // A decision or cancel ends the step; otherwise a drag's position is taken over.
    const auto settle = [&] {
        if (decided != 0) {
            Decide();
        } else if (cancelled != 0) {
            Cancel();
        } else if (localPosition != position) {
            position = localPosition;
        }
    };
    MoveCursorByInput(&localPosition, &localCursor, &moved, &decided, &cancelled);
    if (moved == 0 && decided == 0 && cancelled == 0) {
        HandleTouch(&localPosition, &localCursor, &moved, &decided, &cancelled);
    }
    if (moved == 0 || cursorEnabled == 0) {
        settle();
        return;
    }
    ApplyMove(cursor, localCursor);
}

void ScrollList::PageUp() {
    if (pagingEnabled == 0 || keysEnabled == 0 || IsTriggered(kPagePrevious) || GetItemCount() <= 0) {
        return;
    }
    ApplyMove(cursor, PageTarget(false));
}

void ScrollList::PageDown() {
    if (pagingEnabled == 0 || keysEnabled == 0 || IsTriggered(kPageNext) || GetItemCount() <= 0) {
        return;
    }
    ApplyMove(cursor, PageTarget(true));
}

} // namespace Vantor::Velk::Menu
