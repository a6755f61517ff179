#include "engine/graphics/PostEffectService.h"

namespace Vantor {

bool HighTextureQuality = false;

namespace {
PostEffectService* g_instance = nullptr;
}

PostEffectService::PostEffectService() {
    g_instance = this;
}

PostEffectService::~PostEffectService() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

PostEffectService* PostEffectService::GetInstance() {
    return g_instance;
}

void PostEffectService::SetUpPass(int32_t step) {
    if (step == 0) {
        Shutdown();
    }
    if (step >= 0 && step < kPassCount) {
        m_passes[step] = true;
    }
}

void PostEffectService::Shutdown() {
    for (bool& pass : m_passes) {
        pass = false;
    }
    m_enabled = false;
}

bool PostEffectService::IsPassSetUp(int32_t step) const {
    return step >= 0 && step < kPassCount && m_passes[step];
}

void PostEffectService::SetEnabled(bool enabled) {
    m_enabled = enabled && !m_disabled;
}

} // namespace Vantor
