#pragma once
// The key record of Light lines: the scene's two directional lights, set from the file, from a
// light animation or with directions taken from the camera.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

// One light ("Light0" or "Light1"). A group present in the file sets each missing component to
// -1.0; an absent group keeps these defaults. The direction's w is never read and stays 0.
struct LightBlock {
    alignas(16) std::array<float, 4> Direction{0.0f, 0.0f, 0.0f, 0.0f};
    alignas(16) std::array<float, 4> Diffuse{1.0f, 1.0f, 1.0f, 1.0f};  // r, g, b, intensity
    alignas(16) std::array<float, 4> Specular{1.0f, 1.0f, 1.0f, 1.0f}; // r, g, b, intensity
};

class LightInfo : public KeyInfo {
public:
    LightInfo() { type = LineType::Light; }
    int32_t AnimationEnable = 0; // 1: the first light follows the clip (when it names an animation)
    AnimClip Clip;
    int32_t CameraDirection = 0; // 1: directions follow the camera
    std::array<LightBlock, 2> Lights;
    std::string SpeedLine;
};

// Reads every "LightInfo" child of the line into the Light slot of its key.
void ReadLightInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
