#include "game/resource/FormDrawLayer.h"

namespace Vantor::Velk {

namespace {
FormDrawLayer* g_formDrawLayer = nullptr;
}

FormDrawLayer::FormDrawLayer() {
    g_formDrawLayer = this;
}

FormDrawLayer::~FormDrawLayer() {
    if (g_formDrawLayer == this) {
        g_formDrawLayer = nullptr;
    }
}

FormDrawLayer* FormDrawLayer::GetInstance() {
    return g_formDrawLayer;
}

int32_t FormDrawLayer::AdvanceLayer() {
    m_state = m_state + kLayerStep < kTopLayer ? m_state + kLayerStep : kTopLayer;
    return m_state;
}

} // namespace Vantor::Velk
