#pragma once
// The graphics quality choices of the configuration, applied once at start-up.

namespace Vantor {
class PostEffectService;
}

namespace Vantor::Velk {

// FXAA on exactly when "Graphics/Quality/FXAA" is 1 (1 when the key is missing), when the post effects
// exist; the renderer's high texture level exactly when "Graphics/Quality/TexturesLevel" is not 1.
void ApplyGraphicsQualitySettings(PostEffectService* postEffects);

} // namespace Vantor::Velk
