#pragma once
// The holder screens and widgets embed for each layout animation they show: a handle plus one queued
// follow-up action (loop a range, hold a frame, or hide) that Update runs once the current play has
// finished. The slot owns its animation. SetDigitSlots shows a number on a row of digit slots.
// Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class LayoutFileResource;

enum class LayoutAnimSlotAction : int32_t { None = 0, LoopRange = 1, StopAtFrame = 2, Hide = 3 };

struct LayoutAnimSlotPoint {
    float x;
    float y;
};

class LayoutAnimSlot {
public:
    LayoutAnimSlot() = default;
    ~LayoutAnimSlot() { Release(); }
    LayoutAnimSlot(const LayoutAnimSlot&) = delete;
    LayoutAnimSlot& operator=(const LayoutAnimSlot&) = delete;

    void Create(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, bool visible);
    void CreateFromLayout(int32_t playerType, const LayoutFileResource* layout, Vantor::TexturePack* textures,
                          int32_t sceneIndex, bool visible);
    // Player 1 only.
    void CreateFromLayoutData(const uint8_t* layoutData, Vantor::TexturePack* textures, int32_t sceneIndex,
                              bool visible);
    void Release();
    void Play(float start, float end, bool loop, bool hideWhenDone);
    void Stop();
    void SetFrame(float frame);
    void PlayFrom(float frame);
    void Update();
    bool IsFinished() const;
    bool IsBusy() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    float GetFrame() const;
    int32_t GetSceneIndex() const;
    void SetPatternFrame(float frame);
    void SetOffset(float x, float y, float z);
    bool HitTest(const LayoutAnimSlotPoint& point) const;
    // Whether a current touch point of the touch tracker whose state shares a bit with the mask lies on
    // the animation (its integer position taken as floats); false without a tracker.
    bool IsTouched(uint32_t stateMask) const;
    void RegisterInputIcon();

    LayoutAnimHandle handle = 0;
    float queuedStart = 0.0f;
    float queuedEnd = 0.0f;
    float queuedStopFrame = 0.0f;
    LayoutAnimSlotAction queuedAction = LayoutAnimSlotAction::None;
    bool iconRegistered = false;

private:
    // The record when the slot has a handle and the manager exists.
    LayoutAnim* Record() const;
    void AfterCreate(bool visible);
};

// Digit slots from the lowest digit (index 0) to the highest (count - 1). False for a null array or a
// missing slot, and for more than 19 digits (before any slot changes).
bool SetDigitSlots(LayoutAnimSlot* const* slots, int32_t count, int32_t value, bool showLeadingZeros);

} // namespace Vantor::Velk
