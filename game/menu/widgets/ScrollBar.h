#pragma once
// The optional scroll bar of a scroll list: a knob animation whose frame shows the knob length for the
// ratio of view to content, moved along the list's axis with the scroll position, and an optional
// track animation that stays put. Both are drawn by the layout animation system. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Velk::Menu {

class ScrollList;

class ScrollBar : public Vantor::HeapObject {
public:
    explicit ScrollBar(ScrollList* owner);
    virtual ~ScrollBar();
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    virtual void Setup(float minKnobLength, float maxKnobLength, int32_t frameAtMin, int32_t frameAtMax,
                       float trackLength, float viewLength, float contentStart, float contentEnd);
    // Creates the knob (and the track for a scene of 0 or more), playing from frame -1.
    virtual void Create(int32_t sheet, int32_t layoutFile, int32_t knobScene, int32_t trackScene);
    virtual void ReleaseAnims();
    virtual void UpdateKnobSize();
    virtual void UpdateKnobPosition();
    virtual void Draw(Vantor::Kestra::EmDrawContext& context);
    virtual void SetViewLength(float value);
    virtual void SetContentStart(float value);
    virtual void SetContentEnd(float value);
    virtual void SetDrawLayer(int32_t layer);
    virtual void SetVisible(int32_t visible);
    virtual LayoutAnimSlot* GetKnobSlot();
    virtual LayoutAnimSlot* GetTrackSlot();

    void SetPosition(float x, float y);
    float GetKnobLength() const;
    float GetKnobFrame() const;
    // The knob's offset along the axis for the list's position (0 when the divisor is not positive).
    float GetKnobOffset() const;

    ScrollList* owner;
    float minKnobLength = 0.0f;
    float maxKnobLength = 0.0f;
    int32_t frameAtMin = 0;
    int32_t frameAtMax = 0;
    float trackLength = 0.0f;
    float viewLength = 0.0f;
    float contentStart = 0.0f;
    float contentEnd = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::unique_ptr<LayoutAnimSlot> knob;
    std::unique_ptr<LayoutAnimSlot> track;
};

} // namespace Vantor::Velk::Menu
