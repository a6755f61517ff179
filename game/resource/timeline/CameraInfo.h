#pragma once
// Key records of the camera lines: Camera keys play a camera motion clip ("CameraInfo"),
// ManualCamera keys give the camera at the key's start and end or bind it to nodes of other lines
// ("ManualCameraInfo"), and CameraOption keys hold the shake the other two name
// ("CameraOptionInfo").

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

// A vector of a camera record: x, y, z from the file, w always 1.
using CameraVector = std::array<float, 4>;

// One explicit camera set-up of a manual key.
class CameraState {
public:
    CameraState() = default;
    CameraState(const CameraState&) = default;
    CameraState& operator=(const CameraState&) = default;
    virtual ~CameraState() = default;

    alignas(16) CameraVector Pos{0.0f, 0.0f, -1.0f, 1.0f};
    alignas(16) CameraVector LookAt{0.0f, 0.0f, 0.0f, 1.0f};
    alignas(16) CameraVector Up{0.0f, 1.0f, 0.0f, 1.0f};
    float Roll = 0.0f;
    float FovY = 27.0f; // degrees
    float NearClip = 0.1f;
    float FarClip = 10000.0f;
};

class CameraInfo : public KeyInfo {
public:
    CameraInfo() { type = LineType::Camera; }
    AnimClip Clip;
    int32_t PrevKeyMerge = 0; // 1: blend in from the previous key by Merge's curve
    MergeClip Merge;
    std::string SpeedLine;
    std::string OptionLine;
    alignas(16) CameraVector Offset{0.0f, 0.0f, 0.0f, 1.0f};
};

class ManualCameraInfo : public KeyInfo {
public:
    ManualCameraInfo() { type = LineType::ManualCamera; }
    std::string PosLine;
    std::string PosNode;
    std::string LookAtLine;
    std::string LookAtNode;
    int32_t PrevKeyMerge = 0;
    MergeClip Merge; // only its curve drives a manual camera
    CameraState Before;
    CameraState After;
    std::string OptionLine;
    alignas(16) CameraVector AddLookAt{0.0f, 0.0f, 0.0f, 1.0f};
    alignas(16) CameraVector AddPos{0.0f, 0.0f, 0.0f, 1.0f};
};

class CameraOptionInfo : public KeyInfo {
public:
    CameraOptionInfo() { type = LineType::CameraOption; }
    int32_t StartAttenuate = 0; // frames after the start from which the shake fades; negative: never
    float Pow = 0.0f;
    float Coefficient = 0.0f;
};

// Read every child of the line with their element name into the slot of their type.
void ReadCameraInfo(const XmlNode& line, TimelineLine& target);
void ReadManualCameraInfo(const XmlNode& line, TimelineLine& target);
void ReadCameraOptionInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
