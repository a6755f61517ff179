#pragma once
// The key record of Bg lines: the background stage set a key loads, its cube map, animation clip,
// transform and speed lines and the stage fog it sets.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

// One fog block ("FogGround" or "FogSky"). The colours' fourth components are not read.
struct FogBlock {
    int32_t Enable = 0;
    float Near = 0.0f;
    float Far = 0.0f;
    float HeightFogTop = 0.0f;
    float HeightFogBottom = 0.0f;
    float HeightFogBegin = 0.0f;
    float HeightFogEnd = 0.0f;
    std::array<float, 4> MultiColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Nothing added unless the file says so.
    std::array<float, 4> AddColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class BgInfo : public KeyInfo {
public:
    BgInfo() {
        type = LineType::Bg;
        Fogs[1].AddColor = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    std::string Path; // the stage set requested as XML ("xml" in place of the last three letters)
    std::string CubeMapPath;
    AnimClip Clip;
    std::string TransformLine;
    std::string SpeedLine;
    int32_t FogEnable = 0;
    std::array<FogBlock, 2> Fogs; // [0] ground, [1] sky
};

// Reads every "BgInfo" child of the line into the Bg slot of its key.
void ReadBgInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
