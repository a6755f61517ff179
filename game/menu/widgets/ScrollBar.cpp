#include "game/menu/widgets/ScrollBar.h"

#include "game/menu/widgets/ScrollList.h"
#include "game/resource/layout/LayoutAnimSlot.h"

namespace Vantor::Velk::Menu {

ScrollBar::ScrollBar(ScrollList* owner)
    : owner(owner), knob(std::make_unique<LayoutAnimSlot>()), track(std::make_unique<LayoutAnimSlot>()) {}

ScrollBar::~ScrollBar() {
    track.reset();
    knob.reset();
}

void ScrollBar::Setup(float minKnob, float maxKnob, int32_t frameMin, int32_t frameMax, float track,
                      float view, float start, float end) {
    minKnobLength = minKnob;
    maxKnobLength = maxKnob;
    frameAtMin = frameMin;
    frameAtMax = frameMax;
    trackLength = track;
    viewLength = view;
    contentStart = start;
    contentEnd = end;
}

void ScrollBar::Create(int32_t sheet, int32_t layoutFile, int32_t knobScene, int32_t trackScene) {
    knob->Create(0, sheet, layoutFile, knobScene, true);
    if (knob->handle != 0) {
        knob->PlayFrom(-1.0f);
    }
    if (trackScene >= 0) {
        track->Create(0, sheet, layoutFile, trackScene, true);
        track->PlayFrom(-1.0f);
    }
    knob->SetOffset(x, y, 0.0f);
    track->SetOffset(x, y, 0.0f);
}

void ScrollBar::ReleaseAnims() {
    knob->Release();
    track->Release();
}

void ScrollBar::UpdateKnobSize() {
    if (knob->handle != 0) {
        knob->SetFrame(GetKnobFrame());
    }
}

float ScrollBar::GetKnobLength() const {
    const float range = contentEnd - contentStart;
    const float ratio = range > 0.0f ? viewLength / range : 0.0f;
    const float length = trackLength * ratio;
    if (length < minKnobLength) {
        return minKnobLength;
    }
    return length < maxKnobLength ? length : maxKnobLength;
}

float ScrollBar::GetKnobFrame() const {
    const float length = GetKnobLength();
    if (!(length > minKnobLength)) {
        return static_cast<float>(frameAtMin);
    }
    if (length >= maxKnobLength) {
        return static_cast<float>(frameAtMax);
    }
    return (length - minKnobLength) / (maxKnobLength - minKnobLength) * static_cast<float>(frameAtMax - frameAtMin) +
           static_cast<float>(frameAtMin);
}

float ScrollBar::GetKnobOffset() const {
    const float range = contentEnd - contentStart;
    const float divisor = range - viewLength + (owner != nullptr ? owner->endMargin : 0.0f);
    if (!(divisor > 0.0f)) {
        return 0.0f; // content no longer than the view: the knob stays at the start
    }
    const float position = owner != nullptr ? owner->position : 0.0f;
    return (position - contentStart) / divisor * (trackLength - GetKnobLength());
}

void ScrollBar::UpdateKnobPosition() {
    if (knob->handle == 0 || owner == nullptr) {
        return;
    }
    const float p = GetKnobOffset();
    if (owner->direction == 0) {
        knob->SetOffset(x + p, y, 0.0f);
    } else if (owner->direction == 1) {
        knob->SetOffset(x, y + p, 0.0f);
    }
}

void ScrollBar::Draw(Vantor::Kestra::EmDrawContext&) {}

void ScrollBar::SetViewLength(float value) {
    viewLength = value;
}

void ScrollBar::SetContentStart(float value) {
    contentStart = value;
}

void ScrollBar::SetContentEnd(float value) {
    contentEnd = value;
}

void ScrollBar::SetDrawLayer(int32_t layer) {
    LayoutAnim::SetLayer(knob->handle, layer);
    LayoutAnim::SetLayer(track->handle, layer);
}

void ScrollBar::SetVisible(int32_t visible) {
    LayoutAnim::SetVisible(knob->handle, visible != 0);
    LayoutAnim::SetVisible(track->handle, visible != 0);
}

LayoutAnimSlot* ScrollBar::GetKnobSlot() {
    return knob.get();
}

LayoutAnimSlot* ScrollBar::GetTrackSlot() {
    return track.get();
}

void ScrollBar::SetPosition(float px, float py) {
    x = px;
    y = py;
    knob->SetOffset(px, py, 0.0f);
    track->SetOffset(px, py, 0.0f);
}

} // namespace Vantor::Velk::Menu
