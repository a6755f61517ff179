#include "game/menu/widgets/InputIconBinder.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/layout/LayoutAnim.h"

namespace Vantor::Velk::Menu {

InputIconBinder::InputIconBinder() {
    InstanceSlot<InputIconBinder>::SetInstance(this);
}

InputIconBinder::~InputIconBinder() {
    InstanceSlot<InputIconBinder>::ClearInstance(this);
}

InputIconBinder* InputIconBinder::GetInstance() {
    return InstanceSlot<InputIconBinder>::GetInstance();
}

void InputIconBinder::SetControllerGlyphs(bool on) {
    if (m_controllerGlyphs != on) {
        m_controllerGlyphs = on;
        RefreshPatternFrames();
    }
}

void InputIconBinder::Register(uint64_t* holder) {
    if (holder == nullptr) {
        return;
    }
    LayoutAnim::SetPatternFrame(*holder, m_controllerGlyphs ? 1.0f : 0.0f);
    m_holders.insert(holder);
}

void InputIconBinder::AddPatternSwitch(uint64_t handle) {
    if (handle != 0) {
        m_handles.insert(handle);
    }
}

void InputIconBinder::Unregister(uint64_t* holder) {
    if (holder == nullptr) {
        return;
    }
    m_holders.erase(holder);
    m_handles.erase(*holder);
}

void InputIconBinder::RefreshPatternFrames() {
    const float frame = m_controllerGlyphs ? 1.0f : 0.0f;
    for (uint64_t* holder : m_holders) {
        LayoutAnim::SetPatternFrame(*holder, frame);
    }
    for (uint64_t handle : m_handles) {
        LayoutAnim::SetPatternFrame(handle, frame);
    }
}

} // namespace Vantor::Velk::Menu
