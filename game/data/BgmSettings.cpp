#include "game/data/BgmSettings.h"

namespace Vantor::Velk {

namespace {
BgmSettings* g_bgmSettings = nullptr;
}

BgmSettings::BgmSettings() {
    g_bgmSettings = this;
}

BgmSettings::~BgmSettings() {
    if (g_bgmSettings == this) {
        g_bgmSettings = nullptr;
    }
}

BgmSettings* BgmSettings::GetInstance() {
    return g_bgmSettings;
}

int32_t BgmSettings::Get(int32_t screenKind) const {
    auto found = m_cues.find(screenKind);
    return found != m_cues.end() ? found->second : kNoCue;
}

} // namespace Vantor::Velk
