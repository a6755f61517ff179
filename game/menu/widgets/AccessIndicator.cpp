#include "game/menu/widgets/AccessIndicator.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu {

AccessIndicator::AccessIndicator() {
    InstanceSlot<AccessIndicator>::SetInstance(this);
}

AccessIndicator::~AccessIndicator() {
    InstanceSlot<AccessIndicator>::ClearInstance(this);
}

AccessIndicator* AccessIndicator::GetInstance() {
    return InstanceSlot<AccessIndicator>::GetInstance();
}

void AccessIndicator::Show(int32_t kind) {
    m_kind = kind;
    m_framesLeft = kMinimumFrames;
    m_hidePending = false;
}

void AccessIndicator::Hide(bool immediately) {
    if (immediately || m_framesLeft <= 0) {
        m_kind = kNoKind;
        m_framesLeft = 0;
        m_hidePending = false;
        layer = kDefaultLayer;
        return;
    }
    m_hidePending = true;
}

void AccessIndicator::Update() {
    if (m_framesLeft > 0) {
        --m_framesLeft;
    }
    if (m_hidePending && m_framesLeft <= 0) {
        Hide(true);
    }
}

} // namespace Vantor::Velk::Menu
