#include "game/data/BgmSettings.h"

namespace Vantor::Velk {

namespace {
BgmSettings* g_instance = nullptr;
}

BgmSettings::BgmSettings() {
    g_instance = this;
}

BgmSettings::~BgmSettings() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

BgmSettings* BgmSettings::GetInstance() {
    return g_instance;
}

int32_t BgmSettings::Get(int32_t screenKind) const {
    auto found = m_cues.find(screenKind);
    return found != m_cues.end() ? found->second : kNoCue;
}

} // namespace Vantor::Velk
