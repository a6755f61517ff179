#pragma once
// The key record of PostEffect lines: depth of field, glare, blur and fish-eye settings for the
// frames of a key. The defaults are the renderer's start-up settings. The field order is fixed:
// the playing side hands runs of consecutive fields on as blocks.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

namespace Vantor::Velk {

class TimelineLine;

class PostEffectInfo : public KeyInfo {
public:
    PostEffectInfo() { type = LineType::PostEffect; }

    int32_t DepthEnable = 0;
    float DepthStartBgin = 0.1f;
    float DepthStartEnd = 20.0f;
    float DepthGoalBgin = 0.1f;
    float DepthGoalEnd = 20.0f;
    // Blend from the start pair to the goal pair over the key; never read from the file.
    RateCurve Rate;

    int32_t GlareEnable = 0;
    float GlareThreshold = 0.1f;
    float GlareColorR = 1.0f;
    float GlareColorG = 1.0f;
    float GlareColorB = 1.0f;
    float GlareColorIntensity = 1.0f;
    float GlareWidth = 1.0f;
    float GlareIntensity = 1.0f;
    float GlareRate = 1.0f;

    int32_t BlurEnable = 0;
    int32_t BlurStretchEnable = 1;
    float BlurThreshold = 0.1f;
    float BlurCharaIntensity = 0.75f;
    float BlurStretchIntensity = 0.5f;
    float BlurAlpha = 1.0f;
    float BlurWidth = 2.0f;
    float BlurBlendScale = 5.0f;
    int32_t BlurRadialEnable = 0;
    float BlurRadialX = 0.0f;
    float BlurRadialY = 0.0f;
    float BlurRadialZ = 0.0f;
    float BlurRadialIntensity = 1.0f;
    int32_t BlurFeedbackEnable = 0;
    float BlurFeedbackAlpha = 0.0f;
    float BlurFeedbackScale = 0.0f;

    int32_t FishEyeEnable = 0;
    int32_t FishEyeReverse = 0;
    float FishEyeDistortion = 1.0f;
};

// Reads every "PostEffectInfo" child of the line into the PostEffect slot of its key.
void ReadPostEffectInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
