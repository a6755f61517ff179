#include "game/menu/widgets/MenuButtonPart.h"

#include "engine/core/Log.h"
#include "engine/core/input/PointerState.h"
#include "game/battle/TouchTracker.h"
#include "game/menu/widgets/DecideInput.h"
#include "game/menu/widgets/StepPart.h"
#include "game/resource/SoundManager.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimSlot.h"

namespace Vantor::Velk::Menu {

namespace {

constexpr float kOpenFrame = 9.0f;
constexpr float kTouchedStart = 10.0f;
constexpr float kTouchedEnd = 69.0f;
constexpr float kPressStart = 70.0f;
constexpr float kPressEnd = 90.0f;
constexpr float kFocusStart = 100.0f;
constexpr float kFocusEnd = 140.0f;
constexpr uint64_t kMenuButton = 0x1000000000000000ull;

bool IsWithin(const LayoutAnimSlot& slot, float first, float last) {
    const float frame = slot.GetFrame();
    return frame >= first && frame <= last;
}

void Loop(LayoutAnimSlot& slot, float first, float last) {
    if (slot.handle != 0 && !IsWithin(slot, first, last)) {
        slot.Play(first, last, true, false);
    }
}

bool MenuButtonTriggered(int32_t bit) {
    return GameInput::IsButtonTriggered(kMenuButton | (uint64_t{1} << bit));
}

} // namespace

MenuButtonPart::MenuButtonPart(int32_t partType) : type(partType) {
    sprites.Allocate(3);
}

MenuButtonPart::~MenuButtonPart() = default;

void MenuButtonPart::PlayCue(int32_t cue, int32_t mode) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySe(kSoundSheet, cue, mode);
    }
}

void MenuButtonPart::CreateSprite(int32_t index, int32_t sheet, int32_t scene, int32_t pattern,
                                  const float position[4]) {
    LayoutAnimSlot& slot = sprites[index];
    slot.Create(screen, sheet, kLayoutFile, scene, false);
    if (pattern >= 0) {
        slot.SetPatternFrame(static_cast<float>(pattern));
    }
    slot.SetOffset(position[0], position[1], 0.0f);
    LayoutAnim::SetLayer(slot.handle, layer);
}

void MenuButtonPart::Setup() {
    switch (type) {
    case 0:
        CreateSprite(0, kSheet, 0, -1, firstPosition);
        CreateSprite(1, kSheet, 1, -1, secondPosition);
        break;
    case 1:
        CreateSprite(0, kSheet, 3, 5, singlePosition);
        CreateSprite(1, kSheet, 3, 6, singlePosition);
        break;
    case 2:
        CreateSprite(2, kSheet, 2, 0, singlePosition);
        break;
    case 3:
        CreateSprite(2, kSheet, 3, 0, singlePosition);
        break;
    case 4:
        CreateSprite(2, kSheet, 2, 1, singlePosition);
        break;
    case 5:
        CreateSprite(2, kSheet, 2, 2, singlePosition);
        break;
    default:
        break;
    }
}

void MenuButtonPart::SetupFromSheets(int32_t firstSheet, int32_t secondSheet) {
    if (!IsTwoSprite()) {
        return;
    }
    constexpr int32_t kSheetScene = 19;
    CreateSprite(0, firstSheet, kSheetScene, 0, singlePosition);
    CreateSprite(1, secondSheet, kSheetScene, 1, singlePosition);
}

void MenuButtonPart::Open() {
    step = kOpening;
    touchTracking = 0;
    pointerTracking = 0;
    forcedDecide = 0;
    for (int32_t i = IsTwoSprite() ? 0 : 2; i < (IsTwoSprite() ? 2 : 3); ++i) {
        sprites[i].SetVisible(true);
        sprites[i].Play(0.0f, kOpenFrame, false, false);
    }
}

int32_t MenuButtonPart::ChosenSprite() const {
    if (!IsTwoSprite()) {
        return 2;
    }
    return focus == 1 ? 1 : 0;
}

bool MenuButtonPart::IsReady(int32_t sprite) {
    return IsWaitOver(sprites[sprite], "button part", m_waitLogged);
}

void MenuButtonPart::RestoreFocus() {
    if (IsTwoSprite()) {
        const int32_t focused = focus == 1 ? 1 : 0;
        Loop(sprites[focused], kFocusStart, kFocusEnd);
        sprites[1 - focused].SetFrame(kOpenFrame);
    } else {
        sprites[2].SetFrame(kOpenFrame);
    }
    touched = -1;
}

void MenuButtonPart::Press(int32_t sprite) {
    sprites[sprite].Play(kPressStart, kPressEnd, false, false);
}

void MenuButtonPart::Update() {
    switch (step) {
    case kOpening: {
        const int32_t watched = IsTwoSprite() ? 0 : 2;
        const LayoutAnimSlot& slot = sprites[watched];
        if (slot.GetFrame() >= kOpenFrame || IsReady(watched)) {
            if (IsTwoSprite()) {
                RestoreFocus();
            }
            step = kWaiting;
        }
        break;
    }
    case kWaiting:
        if (forcedDecide != 0) {
            Press(ChosenSprite());
            step = kDecided;
        } else if (HandleInput() == 1) {
            PlayCue(type == 4 ? kDecideCueType4 : kDecideCue, 0);
            step = kDecided;
        }
        break;
    case kDecided:
        if (IsReady(ChosenSprite())) {
            step = kClosing;
            for (int32_t i = IsTwoSprite() ? 0 : 2; i < (IsTwoSprite() ? 2 : 3); ++i) {
                sprites[i].Play(kOpenFrame, 0.0f, false, false);
            }
        }
        break;
    case kClosing:
        if (IsReady(IsTwoSprite() ? 0 : 2)) {
            step = kDone;
        }
        break;
    default:
        break;
    }
    for (int32_t i = 0; i < sprites.Count(); ++i) {
        sprites[i].Update();
    }
}

bool MenuButtonPart::IsOn(int32_t sprite, int32_t x, int32_t y) const {
    return sprites[sprite].handle != 0 &&
           sprites[sprite].HitTest(LayoutAnimSlotPoint{static_cast<float>(x), static_cast<float>(y)});
}

bool MenuButtonPart::Down(int32_t x, int32_t y) {
    if (IsTwoSprite()) {
        for (int32_t i = 0; i < 2; ++i) {
            if (IsOn(i, x, y)) {
                touched = i;
                Loop(sprites[i], kTouchedStart, kTouchedEnd);
                sprites[1 - i].SetFrame(kOpenFrame);
                return true;
            }
        }
        return false;
    }
    if (IsOn(2, x, y)) {
        touched = 0;
        Loop(sprites[2], kTouchedStart, kTouchedEnd);
        return true;
    }
    return false;
}

bool MenuButtonPart::SlidOff(int32_t x, int32_t y) const {
    if (IsTwoSprite()) {
        return (touched == 0 && !IsOn(0, x, y)) || (touched == 1 && !IsOn(1, x, y));
    }
    return !IsOn(2, x, y);
}

bool MenuButtonPart::Lift(int32_t x, int32_t y, bool& decided) {
    decided = false;
    bool handled = false;
    if (IsTwoSprite()) {
        for (int32_t i = 0; i < 2 && !handled; ++i) {
            if (IsOn(i, x, y) && touched == i) {
                handled = true;
                if (focus == i) {
                    decided = true;
                    Press(i);
                } else {
                    focus = i;
                    PlayCue(kCursorCue, 1);
                }
            }
        }
        if (!decided) {
            RestoreFocus();
        }
        return handled;
    }
    if (IsOn(2, x, y)) {
        handled = true;
        if (touched != -1) {
            decided = true;
            Press(2);
        }
    }
    if (!decided) {
        sprites[2].SetFrame(kOpenFrame);
    }
    return handled;
}

int32_t MenuButtonPart::HandleInput() {
    if (inputEnabled == 0) {
        return 0;
    }
    // Touches, unless a pointer press is being followed.
    const TouchTracker* tracker = TouchTracker::GetInstance();
    if (pointerTracking == 0 && tracker != nullptr && !tracker->touches.empty()) {
        const size_t first = touchTracking != 0 ? tracker->touches.size() - 1 : 0;
        for (size_t i = first; i < tracker->touches.size(); ++i) {
            const TouchPoint& point = tracker->touches[i];
            bool handled = false;
            bool decided = false;
            if (point.state == TouchState::kPressed) {
                handled = Down(point.x, point.y);
                touchTracking = 1;
            } else {
                if (SlidOff(point.x, point.y)) {
                    RestoreFocus();
                }
                if (point.state == TouchState::kDragged) {
                    touchTracking = 2;
                } else if ((point.state == TouchState::kDragReleasedLate || point.state == TouchState::kTappedLate) &&
                           touchTracking != 0) {
                    handled = Lift(point.x, point.y, decided);
                    touchTracking = 0;
                }
            }
            if (handled) {
                return decided ? 1 : 0;
            }
        }
    }
    // The pointer, while no touch is followed.
    if (touchTracking == 0) {
        const Input::PointerState pointer = Input::GetPointerState();
        bool handled = false;
        bool decided = false;
        if (pointer.triggered == 0) {
            if (SlidOff(pointer.x, pointer.y) && touched != -1) {
                RestoreFocus();
            }
        } else {
            handled = Down(pointer.x, pointer.y);
            pointerTracking = 1;
        }
        if (pointer.held != 0 && pointerTracking != 0 && pointer.dx * pointer.dx + pointer.dy * pointer.dy >= 4) {
            pointerTracking = 2;
        }
        if (pointer.released != 0 && pointerTracking != 0) {
            handled = Lift(pointer.x, pointer.y, decided) || handled;
            pointerTracking = 0;
        }
        if (handled) {
            return decided ? 1 : 0;
        }
    }
    if (GameInputLock != 0) {
        return 0;
    }
    // Keys: left and right move the focus of a pair.
    if (IsTwoSprite()) {
        int32_t wanted = focus;
        if (MenuButtonTriggered(7) || MenuButtonTriggered(9)) {
            wanted = 0;
        } else if (MenuButtonTriggered(8) || MenuButtonTriggered(10)) {
            wanted = 1;
        }
        if (wanted != focus) {
            focus = wanted;
            PlayCue(kCursorCue, 1);
            RestoreFocus();
        }
    }
    if (GameInput::IsButtonTriggered(kDecideButtonMask)) {
        Press(ChosenSprite());
        return 1;
    }
    return 0;
}

} // namespace Vantor::Velk::Menu
