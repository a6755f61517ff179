#include "game/resource/ScreenFade.h"

namespace Vantor::Velk {

namespace {
ScreenFade* g_screenFade = nullptr;
}

ScreenFade::ScreenFade() {
    g_screenFade = this;
}

ScreenFade::~ScreenFade() {
    if (g_screenFade == this) {
        g_screenFade = nullptr;
    }
}

ScreenFade* ScreenFade::GetInstance() {
    return g_screenFade;
}

void ScreenFade::FadeIn(int32_t type, float speed, int32_t player, int32_t value) {
    m_overlays.push_back(Overlay{type, speed, player, value, 0.0f});
}

void ScreenFade::Update() {
    for (Overlay& overlay : m_overlays) {
        overlay.progress = overlay.speed > 0.0f ? overlay.progress + overlay.speed : 100.0f;
    }
    std::erase_if(m_overlays, [](const Overlay& overlay) { return overlay.progress >= 100.0f; });
}

} // namespace Vantor::Velk
