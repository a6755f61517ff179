#include "game/data/GraphicsQualitySettings.h"

#include "engine/core/Application.h"
#include "engine/core/Profile.h"
#include "engine/graphics/PostEffectService.h"

namespace Vantor::Velk {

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

void ApplyGraphicsQualitySettings(PostEffectService* postEffects) {
    if (postEffects != nullptr) {
        postEffects->SetFxaa(QualityProfileValue("Graphics/Quality/FXAA", 1) == 1);
    }
    HighTextureQuality = QualityProfileValue("Graphics/Quality/TexturesLevel", 0) != 1;
}

} // namespace Vantor::Velk
