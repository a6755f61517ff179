#pragma once
// The key record of Effect lines: which effect a key places (from a package file, the battle's
// effect packages or the stage's), the points it sits on and travels to, and its look over the key.

#include "game/resource/layout/FrameTime.h"
#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

// One point an effect sits on: a bone of the model of another line, with an offset.
struct EffectTarget {
    std::string TargetLine;
    std::string Connect;
    std::array<float, 3> StartAdd{0.0f, 0.0f, 0.0f};
    std::array<float, 3> StartAddRot{0.0f, 0.0f, 0.0f}; // kept and copied only
    int32_t StartIsWorldAxis = 0;
};

class EffectInfo : public KeyInfo {
public:
    EffectInfo() { type = LineType::Effect; }

    std::string Eepk; // package path, stored as written
    int32_t PackageId = 0;
    std::string SpeedLine;
    int32_t UseVelk = 0;
    int32_t CategoryId = 0;
    int32_t FileId = 0;
    std::string WhoseKidan;
    int32_t IntermediatePos = 0;
    int32_t NoRollTarget = 0;
    int32_t UseBg = 0;
    int32_t BgFileId = 0;
    int32_t IsTrail = 0;
    std::array<EffectTarget, 2> Targets; // [1] used only with IntermediatePos 1
    int32_t IsValidRotate = 0;
    FrameTime ConnectFrame; // -1.0: the effect never leaves its target
    std::string GoalTargetLine;
    std::string GoalConnect;
    std::array<float, 3> GoalAdd{0.0f, 0.0f, 0.0f};
    std::string GoalTransformLine;
    int32_t GoalIsWorldAxis = 0;
    int32_t UseBillboard = 0;
    float BillboardDist = 0.0f;
    float BaseScale = 1.0f;
    std::array<float, 3> BaseRot{0.0f, 0.0f, 0.0f}; // degrees
    std::array<float, 4> Color{1.0f, 1.0f, 1.0f, 1.0f};
    RateCurve Fade;
    RateCurve GoalRate;
};

// Reads every "EffectInfo" child of the line into the Effect slot of its key.
void ReadEffectInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
