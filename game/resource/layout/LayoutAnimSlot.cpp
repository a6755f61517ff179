#include "game/resource/layout/LayoutAnimSlot.h"

#include "game/battle/TouchTracker.h"
#include "game/menu/widgets/InputIconBinder.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"

namespace Vantor::Velk {

LayoutAnim* LayoutAnimSlot::Record() const {
    return LayoutAnimManager::GetInstance() != nullptr ? LayoutAnim::FromHandle(handle) : nullptr;
}

void LayoutAnimSlot::AfterCreate(bool visible) {
    Stop();
    SetVisible(visible);
}

void LayoutAnimSlot::Create(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, bool visible) {
    Release();
    if (LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        handle = manager->Create(playerType, sheetId, fileIndex, sceneIndex);
    }
    AfterCreate(visible);
}

void LayoutAnimSlot::CreateFromLayout(int32_t playerType, const LayoutFileResource* layout,
                                      Vantor::TexturePack* textures, int32_t sceneIndex, bool visible) {
    Release();
    if (LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        handle = manager->CreateFromLayout(playerType, layout, textures, sceneIndex);
    }
    AfterCreate(visible);
}

void LayoutAnimSlot::CreateFromLayoutData(const uint8_t* layoutData, Vantor::TexturePack* textures,
                                          int32_t sceneIndex, bool visible) {
    Release();
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    if (manager != nullptr && manager->GetPool() != nullptr) {
        LayoutAnim* record = manager->GetPool()->CreateFromLayoutData(layoutData, textures, sceneIndex);
        if (record != nullptr) {
            record->playerMask = 1;
        }
        handle = LayoutAnim::ToHandle(record);
    }
    AfterCreate(visible);
}

void LayoutAnimSlot::Release() {
    if (iconRegistered) {
        if (Menu::InputIconBinder* binder = Menu::InputIconBinder::GetInstance()) {
            binder->Unregister(&handle);
        }
        iconRegistered = false;
    }
    LayoutAnim::Release(&handle);
}

void LayoutAnimSlot::Play(float start, float end, bool loop, bool hideWhenDone) {
    using namespace LayoutAnimFlag;
    LayoutAnim* record = Record();
    if (record == nullptr) {
        return;
    }
    record->flags = start > end ? (record->flags | Reverse) : (record->flags & ~Reverse);
    record->flags &= ~Loop;
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
    if (loop) {
        record->loopStart = start;
        record->loopEnd = end;
        record->flags = (record->flags & ~(Paused | StopAtLoopEnd)) | Loop;
        record->frame = start;
    } else {
        record->frame = start;
        record->rangeStart = start;
        record->rangeEnd = end;
        LayoutAnim::ApplyFrame(record);
    }
    queuedAction = hideWhenDone ? LayoutAnimSlotAction::Hide : LayoutAnimSlotAction::None;
}

void LayoutAnimSlot::SetFrame(float frame) {
    LayoutAnim* record = Record();
    if (record == nullptr) {
        return;
    }
    record->flags &= ~(LayoutAnimFlag::Reverse | LayoutAnimFlag::Loop);
    record->frame = frame;
    record->rangeStart = frame;
    record->rangeEnd = frame;
    LayoutAnim::ApplyFrame(record);
    queuedAction = LayoutAnimSlotAction::None;
}

void LayoutAnimSlot::Stop() {
    if (const LayoutAnim* record = Record()) {
        SetFrame(record->frame);
    }
}

void LayoutAnimSlot::PlayFrom(float frame) {
    LayoutAnim* record = Record();
    if (record == nullptr) {
        return;
    }
    record->flags &= ~(LayoutAnimFlag::Reverse | LayoutAnimFlag::Paused);
    record->frame = frame;
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
    LayoutAnim::ApplyFrame(record);
    queuedAction = LayoutAnimSlotAction::None;
}

void LayoutAnimSlot::Update() {
    if (Record() == nullptr || queuedAction == LayoutAnimSlotAction::None || LayoutAnim::IsFinished(handle) == 0) {
        return;
    }
    switch (queuedAction) {
    case LayoutAnimSlotAction::LoopRange:
        Play(queuedStart, queuedEnd, true, false);
        break;
    case LayoutAnimSlotAction::StopAtFrame:
        SetFrame(queuedStopFrame);
        break;
    case LayoutAnimSlotAction::Hide:
        Record()->flags |= LayoutAnimFlag::Hidden;
        break;
    default:
        break;
    }
    queuedAction = LayoutAnimSlotAction::None;
}

bool LayoutAnimSlot::IsFinished() const {
    return Record() != nullptr && queuedAction == LayoutAnimSlotAction::None && LayoutAnim::IsFinished(handle) != 0;
}

bool LayoutAnimSlot::IsBusy() const {
    if (handle == 0) {
        return false;
    }
    if (queuedAction != LayoutAnimSlotAction::None) {
        return true;
    }
    const LayoutAnim* record = Record();
    return record != nullptr && (record->flags & (LayoutAnimFlag::Loop | LayoutAnimFlag::Keep)) != 0;
}

void LayoutAnimSlot::SetVisible(bool visible) {
    if (Record() != nullptr) {
        LayoutAnim::SetVisible(handle, visible);
    }
}

bool LayoutAnimSlot::IsVisible() const {
    return Record() != nullptr && LayoutAnim::IsVisible(handle);
}

float LayoutAnimSlot::GetFrame() const {
    const LayoutAnim* record = Record();
    return record != nullptr ? record->frame : 0.0f;
}

int32_t LayoutAnimSlot::GetSceneIndex() const {
    const LayoutAnim* record = Record();
    return record != nullptr ? record->sceneIndex : -1;
}

void LayoutAnimSlot::SetPatternFrame(float frame) {
    if (Record() != nullptr) {
        LayoutAnim::SetPatternFrame(handle, frame);
    }
}

void LayoutAnimSlot::SetOffset(float x, float y, float z) {
    if (Record() != nullptr) {
        LayoutAnim::SetOffset(handle, x, y, z);
    }
}

bool LayoutAnimSlot::HitTest(const LayoutAnimSlotPoint& point) const {
    return Record() != nullptr && LayoutAnim::HitTest(handle, point.x, point.y) == 1;
}

bool LayoutAnimSlot::IsTouched(uint32_t stateMask) const {
    const TouchTracker* tracker = TouchTracker::GetInstance();
    if (tracker == nullptr || Record() == nullptr) {
        return false;
    }
    for (const TouchPoint& point : tracker->touches) {
        if ((static_cast<uint32_t>(point.state) & stateMask) != 0 &&
            LayoutAnim::HitTest(handle, static_cast<float>(point.x), static_cast<float>(point.y)) == 1) {
            return true;
        }
    }
    return false;
}

void LayoutAnimSlot::RegisterInputIcon() {
    if (handle == 0 || iconRegistered) {
        return;
    }
    Menu::InputIconBinder* binder = Menu::InputIconBinder::GetInstance();
    iconRegistered = true;
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->patternFrame = binder != nullptr && binder->GetControllerGlyphs() ? 1.0f : 0.0f;
    }
    if (binder != nullptr) {
        binder->AddPatternSwitch(handle);
    }
}

bool SetDigitSlots(LayoutAnimSlot* const* slots, int32_t count, int32_t value, bool showLeadingZeros) {
    if (slots == nullptr) {
        return false;
    }
    if (count > 19) {
        return false; // the divisor would not fit 64 bits
    }
    int64_t divisor = 1;
    for (int32_t i = 1; i < count; ++i) {
        divisor *= 10;
    }
    if (count <= 0) {
        return true;
    }
    const bool manager = LayoutAnimManager::GetInstance() != nullptr;
    int64_t rest = value;
    bool leading = true;
    for (int32_t i = count - 1; i >= 0; --i) {
        LayoutAnimSlot* slot = slots[i];
        if (slot == nullptr || slot->handle == 0) {
            return false;
        }
        const int64_t digit = rest / divisor;
        LayoutAnim* record = LayoutAnim::FromHandle(slot->handle);
        if (manager) {
            record->patternFrame = static_cast<float>(digit);
        }
        if (digit != 0 || showLeadingZeros || !leading || i == 0) {
            if (manager) {
                record->flags &= ~LayoutAnimFlag::Hidden;
            }
            leading = false;
        } else if (manager) {
            record->flags |= LayoutAnimFlag::Hidden;
        }
        rest %= divisor;
        divisor /= 10;
    }
    return true;
}

} // namespace Vantor::Velk
