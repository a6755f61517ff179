#pragma once
// The graphics quality choices of the configuration, applied once at start-up.

namespace Vantor::Velk {

class PostEffectHolder;

// Read by the battle drawing: set when "Graphics/Quality/TexturesLevel" is not 1.
extern bool HighTextureQuality;

// The post-effect chain's FXAA switch on exactly when "Graphics/Quality/FXAA" is 1 (1 when the key
// is missing), when the post effects exist; HighTextureQuality exactly when
// "Graphics/Quality/TexturesLevel" is not 1.
void ApplyGraphicsQualitySettings(PostEffectHolder* postEffects);

} // namespace Vantor::Velk
