#include "game/resource/layout/CommonButtonPrompt.h"

#include "engine/core/Log.h"
#include "game/menu/widgets/InputIconBinder.h"
#include "game/resource/layout/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kPromptLogChannel = "Layout";

// Every kind's in, loop, push and out ranges, then the touch-effect scene and pattern.
using Row = CommonButtonPrompt::Row;
constexpr Row kPromptRows[CommonButtonPrompt::kKindCount] = {
    {{{{0, 0, 15}, {0, 30, 90}, {0, 105, 130}, {0, 140, 155}}}, 13, -1},
    {{{{1, 0, 15}, {1, 30, 90}, {1, 105, 130}, {1, 140, 155}}}, 14, -1},
    {{{{2, 0, 15}, {2, 30, 90}, {2, 105, 130}, {2, 140, 155}}}, 15, -1},
    {{{{3, 0, 15}, {3, 30, 90}, {4, 0, 60}, {5, 0, 60}}}, -1, -1},
    {{{{6, 0, 15}, {6, 30, 90}, {4, 0, 60}, {5, 0, 60}}}, -1, -1},
    {{{{7, 0, 15}, {7, 30, 90}, {8, 0, 60}, {8, 45, 60}}}, -1, -1},
    {{{{9, 0, 15}, {9, 30, 90}, {10, 0, 60}, {10, 45, 60}}}, -1, -1},
    {{{{11, 0, 15}, {11, 30, 90}, {11, 105, 130}, {11, 140, 155}}}, 16, 1},
    {{{{12, 0, 15}, {12, 30, 90}, {12, 105, 130}, {12, 140, 155}}}, 17, -1},
    {{{{18, 0, 15}, {18, 30, 90}, {18, 105, 130}, {18, 140, 155}}}, 13, -1},
    {{{{19, 0, 15}, {19, 30, 90}, {19, 105, 130}, {19, 140, 155}}}, 20, 0},
    {{{{21, 0, 15}, {21, 30, 90}, {21, 105, 130}, {21, 140, 155}}}, 22, 1},
};

// The kind that Setup plays in place of kind 5.
constexpr int32_t kReplacedKind = 5;
constexpr int32_t kReplacementKind = 7;
// The scene the constructor gives the touch-effect animations.
constexpr int32_t kInitialTouchScene = 13;
// SetupRaised: the kind and the y offset.
constexpr int32_t kRaisedKind = 1;
constexpr float kRaisedOffsetY = 100.0f;

LayoutAnimHandle CreatePromptAnim(int32_t side, int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr
               ? manager->Create(0, CommonButtonPrompt::kSheet, CommonButtonPrompt::kFirstLayoutFile + side, scene)
               : 0;
}

// Plays the range on one animation: once and holding its end frame, or looping.
void PlayRange(LayoutAnimHandle handle, const CommonButtonPrompt::PhaseRange& range, bool loop) {
    using namespace LayoutAnimFlag;
    LayoutAnim* record = LayoutAnim::FromHandle(handle);
    if (record == nullptr) {
        return;
    }
    record->loopStart = range.start;
    record->loopEnd = range.end;
    record->frame = range.start;
    if (loop) {
        record->flags = (record->flags & ~(StopAtLoopEnd | Paused)) | Loop;
    } else {
        record->flags = (record->flags & ~(Loop | Paused)) | StopAtLoopEnd;
        record->frameAfterLoop = range.end;
    }
    LayoutAnim::SeekRange(handle, range.start, range.end);
}

} // namespace

const CommonButtonPrompt::Row& CommonButtonPrompt::GetRow(int32_t rowKind) {
    return kPromptRows[rowKind];
}

CommonButtonPrompt::CommonButtonPrompt() {
    for (int32_t side = 0; side < kSides; ++side) {
        buttonAnims[side] = CreatePromptAnim(side, 0);
        touchAnims[side] = CreatePromptAnim(side, kInitialTouchScene);
        LayoutAnim::Hide(buttonAnims[side]);
        LayoutAnim::Hide(touchAnims[side]);
    }
    RegisterSideOne(true, true);
}

CommonButtonPrompt::~CommonButtonPrompt() {
    UnregisterSideOne(true, true);
    for (int32_t side = 0; side < kSides; ++side) {
        LayoutAnim::Release(&buttonAnims[side]);
        LayoutAnim::Release(&touchAnims[side]);
    }
}

void CommonButtonPrompt::RegisterSideOne(bool button, bool touch) {
    Menu::InputIconBinder* binder = Menu::InputIconBinder::GetInstance();
    if (binder == nullptr) {
        return;
    }
    if (button) {
        binder->Register(&buttonAnims[1]);
    }
    if (touch) {
        binder->Register(&touchAnims[1]);
    }
}

void CommonButtonPrompt::UnregisterSideOne(bool button, bool touch) {
    Menu::InputIconBinder* binder = Menu::InputIconBinder::GetInstance();
    if (binder == nullptr) {
        return;
    }
    if (button) {
        binder->Unregister(&buttonAnims[1]);
    }
    if (touch) {
        binder->Unregister(&touchAnims[1]);
    }
}

void CommonButtonPrompt::Setup(int32_t newKind) {
    if (newKind < 0 || newKind >= kKindCount) {
        LogPrint(kPromptLogChannel, "button prompt: kind %d is not one of the %d kinds; ignored", newKind, kKindCount);
        return;
    }
    kind = newKind == kReplacedKind ? kReplacementKind : newKind;
    const Row& row = GetRow(kind);
    UnregisterSideOne(true, true);
    for (int32_t side = 0; side < kSides; ++side) {
        LayoutAnim::Release(&buttonAnims[side]);
        LayoutAnim::Release(&touchAnims[side]);
        buttonAnims[side] = CreatePromptAnim(side, row.phases[static_cast<size_t>(Phase::In)].scene);
        if (row.touchScene >= 0) {
            touchAnims[side] = CreatePromptAnim(side, row.touchScene);
        }
    }
    RegisterSideOne(true, true);
    touchPattern = row.touchScene < 0 ? -1 : (row.touchPattern == -1 ? 0 : row.touchPattern);
    for (int32_t side = 0; side < kSides; ++side) {
        LayoutAnim::SetPatternFrame(touchAnims[side], static_cast<float>(touchPattern));
    }
    for (int32_t side = 0; side < kSides; ++side) {
        LayoutAnim::SetVisible(buttonAnims[side], true);
        LayoutAnim::SetVisible(touchAnims[side], touchPattern != -1);
        sideShown[side] = 1;
    }
    PlayIn();
}

void CommonButtonPrompt::WriteSideOffset(int32_t side, const float offset[4]) {
    for (LayoutAnimHandle handle : {buttonAnims[side], touchAnims[side]}) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
            for (int i = 0; i < 4; ++i) {
                record->offset[i] = offset[i];
            }
            record->flags |= LayoutAnimFlag::Offset;
        }
    }
}

void CommonButtonPrompt::SetupRaised() {
    Setup(kRaisedKind);
    for (int32_t side = 0; side < kSides; ++side) {
        if (const LayoutAnim* button = LayoutAnim::FromHandle(buttonAnims[side])) {
            const float offset[4] = {button->offset[0], kRaisedOffsetY, button->offset[2], button->offset[3]};
            WriteSideOffset(side, offset);
        }
    }
}

void CommonButtonPrompt::Move(float dx, float dy) {
    for (int32_t side = 0; side < kSides; ++side) {
        if (const LayoutAnim* button = LayoutAnim::FromHandle(buttonAnims[side])) {
            const float offset[4] = {button->offset[0] + dx, button->offset[1] + dy, button->offset[2],
                                     button->offset[3]};
            WriteSideOffset(side, offset);
        }
    }
}

void CommonButtonPrompt::PlayPhase(Phase phase, int32_t newState) {
    if (kind < 0 || kind >= kKindCount) {
        return;
    }
    const PhaseRange& range = GetRow(kind).phases[static_cast<size_t>(phase)];
    const bool loop = phase == Phase::Loop;
    UnregisterSideOne(true, false);
    for (int32_t side = 0; side < kSides; ++side) {
        const LayoutAnim* button = LayoutAnim::FromHandle(buttonAnims[side]);
        if (button == nullptr || button->sceneIndex != range.scene) {
            LayoutAnim::Release(&buttonAnims[side]);
            buttonAnims[side] = CreatePromptAnim(side, range.scene);
        }
        PlayRange(buttonAnims[side], range, loop);
        PlayRange(touchAnims[side], range, loop);
        LayoutAnim::SetVisible(buttonAnims[side], sideShown[side] == 1);
        LayoutAnim::SetVisible(touchAnims[side], sideShown[side] == 1 && touchPattern != -1);
    }
    RegisterSideOne(true, false);
    state = newState;
}

void CommonButtonPrompt::PlayIn() {
    PlayPhase(Phase::In, kIn);
}

void CommonButtonPrompt::PlayLoop() {
    PlayPhase(Phase::Loop, kLoop);
}

void CommonButtonPrompt::PlayPush() {
    PlayPhase(Phase::Push, kPush);
}

void CommonButtonPrompt::PlayOut() {
    PlayPhase(Phase::Out, kOut);
}

void CommonButtonPrompt::Close() {
    PlayPhase(Phase::Out, kClosing);
}

void CommonButtonPrompt::Update() {
    switch (state) {
    case kIn:
        if (LayoutAnim::IsFinished(buttonAnims[0]) != 0) {
            PlayLoop();
        }
        break;
    case kPush:
    case kOut:
    case kClosing:
        if (LayoutAnim::IsFinished(buttonAnims[0]) != 0) {
            Hide();
        }
        break;
    case kHideNow:
        Hide();
        break;
    default:
        break;
    }
}

void CommonButtonPrompt::Hide() {
    for (int32_t side = 0; side < kSides; ++side) {
        LayoutAnim::Hide(buttonAnims[side]);
        LayoutAnim::Hide(touchAnims[side]);
    }
    state = kHidden;
}

} // namespace Vantor::Velk
