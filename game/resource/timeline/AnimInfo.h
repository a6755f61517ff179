#pragma once
// Records and readers of the character lines: Animation keys ("AnimInfo"), placeholder Null keys
// ("NullInfo") and the TransformTarget keys ("TransformTargetInfo") whose transform other lines
// name to place their model.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

// A transform of a TransformTarget key: translation, rotation in degrees about X, Y and Z, scale.
// Only x, y and z are read; the fourth components stay as made (0 for translation and rotation, 1
// for scale).
class TransformValue {
public:
    TransformValue() = default;
    TransformValue(const TransformValue&) = default;
    TransformValue& operator=(const TransformValue&) = default;
    virtual ~TransformValue() = default;

    int32_t type = LineType::None;
    std::array<float, 4> Translate{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> Rotate{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> Scale{1.0f, 1.0f, 1.0f, 1.0f};
};

class AnimInfo : public KeyInfo {
public:
    AnimInfo() { type = LineType::Animation; }
    int32_t BaseType = 0; // 0 NodeStart, 1 NodeEnd, 2 NodeFrame, 3 Ground
    std::string NodeName;
    float MotionFrame = 0.0f;
    int32_t UseLipSync = 0;
    int32_t PrevKeyMerge = 0;
    int32_t PrevWaistPos = 0;
    int32_t TransformRotFlag = 0;
    AnimClip Clip;
    MergeClip Merge;
    std::string TransformLine;
    std::string SpeedLine;
    std::string FadeLine;
    // Set only on records built in memory: the clip played on once Clip reaches its last frame.
    int32_t FollowUp = 0;
    AnimClip FollowUpClip;
};

class NullInfo : public KeyInfo {
public:
    NullInfo() { type = LineType::Null; }
    AnimClip Clip;
    std::string TransformLine;
};

class TransformTargetInfo : public KeyInfo {
public:
    TransformTargetInfo() { type = LineType::TransformTarget; }
    std::array<TransformValue, 2> Transforms; // [0] "Before", [1] "After"
    int32_t IsNoFlipTransX = 0;
    int32_t IsNoFlipRotateY = 0;
};

void ReadAnimInfo(const XmlNode& line, TimelineLine& target);
void ReadNullInfo(const XmlNode& line, TimelineLine& target);
void ReadTransformTargetInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
