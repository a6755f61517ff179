#include "game/data/GraphicsQualitySettings.h"

#include "engine/core/Application.h"
#include "engine/core/Profile.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"

namespace Vantor::Velk {

bool HighTextureQuality = false;

namespace {

int64_t QualityProfileValue(const char* path, int64_t fallback) {
    Application* application = Application::GetInstance();
    if (application == nullptr || *application->GetProfile() == nullptr ||
        !(*application->GetProfile())->Contains(path)) {
        return fallback;
    }
    return ProfileGet(application->GetProfile(), path)->GetInteger();
}

} // namespace

void ApplyGraphicsQualitySettings(PostEffectHolder* postEffects) {
    if (postEffects != nullptr && postEffects->GetManager() != nullptr) {
        postEffects->GetManager()->fxaaSwitch = QualityProfileValue("Graphics/Quality/FXAA", 1) == 1 ? 1 : 0;
    }
    HighTextureQuality = QualityProfileValue("Graphics/Quality/TexturesLevel", 0) != 1;
}

} // namespace Vantor::Velk
