#include "game/resource/timeline/CameraInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeCameraRecord() {
    return MakeKeyRecord<CameraInfo>();
}

std::shared_ptr<KeyInfo> MakeManualCameraRecord() {
    return MakeKeyRecord<ManualCameraInfo>();
}

std::shared_ptr<KeyInfo> MakeCameraOptionRecord() {
    return MakeKeyRecord<CameraOptionInfo>();
}

// The blend clip: clip elements and curve points inside the first "Merge".
void ReadCameraMerge(const XmlNode& element, MergeClip& merge) {
    if (const XmlNode* holder = FindXmlChild(element, "Merge")) {
        merge.Read(*holder);
    }
}

void ReadCameraVector(const XmlNode& parent, std::string_view name, CameraVector& vector) {
    ReadTimelineFloatGroup(parent, name, {"X", "Y", "Z"}, vector.data());
}

void ReadCameraState(const XmlNode& element, std::string_view name, CameraState& state) {
    const XmlNode* holder = FindXmlChild(element, name);
    if (holder == nullptr) {
        return;
    }
    ReadCameraVector(*holder, "Pos", state.Pos);
    ReadCameraVector(*holder, "LookAt", state.LookAt);
    ReadCameraVector(*holder, "Up", state.Up);
    ReadTimelineFloat(*holder, "Roll", state.Roll);
    ReadTimelineFloat(*holder, "FovY", state.FovY);
    ReadTimelineFloat(*holder, "NearClip", state.NearClip);
    ReadTimelineFloat(*holder, "FarClip", state.FarClip);
}

void FillCameraInfo(const XmlNode& element, KeyInfo& record) {
    auto& camera = static_cast<CameraInfo&>(record);
    camera.Clip.Read(element);
    ReadTimelineInt(element, "PrevKeyMerge", camera.PrevKeyMerge);
    ReadCameraMerge(element, camera.Merge);
    ReadTimelineString(element, "SpeedLine", camera.SpeedLine);
    ReadTimelineString(element, "OptionLine", camera.OptionLine);
    ReadTimelineFloat(element, "Offset_X", camera.Offset[0]);
    ReadTimelineFloat(element, "Offset_Y", camera.Offset[1]);
    ReadTimelineFloat(element, "Offset_Z", camera.Offset[2]);
}

void FillManualCameraInfo(const XmlNode& element, KeyInfo& record) {
    auto& camera = static_cast<ManualCameraInfo&>(record);
    ReadTimelineString(element, "PosLine", camera.PosLine);
    ReadTimelineString(element, "PosNode", camera.PosNode);
    ReadCameraVector(element, "AddPos", camera.AddPos);
    ReadTimelineString(element, "LookAtLine", camera.LookAtLine);
    ReadTimelineString(element, "LookAtNode", camera.LookAtNode);
    ReadCameraVector(element, "AddLookAt", camera.AddLookAt);
    ReadCameraState(element, "Before", camera.Before);
    ReadCameraState(element, "After", camera.After);
    ReadTimelineString(element, "OptionLine", camera.OptionLine);
    ReadTimelineInt(element, "PrevKeyMerge", camera.PrevKeyMerge);
    ReadCameraMerge(element, camera.Merge);
}

void FillCameraOptionInfo(const XmlNode& element, KeyInfo& record) {
    auto& option = static_cast<CameraOptionInfo&>(record);
    ReadTimelineInt(element, "StartAttenuate", option.StartAttenuate);
    ReadTimelineFloat(element, "Pow", option.Pow);
    ReadTimelineFloat(element, "Coefficient", option.Coefficient);
}

} // namespace

void ReadCameraInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"CameraInfo", LineType::Camera, KeyEndRule::ReadEnd, &MakeCameraRecord, &FillCameraInfo, false});
}

void ReadManualCameraInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"ManualCameraInfo", LineType::ManualCamera, KeyEndRule::ReadEnd, &MakeManualCameraRecord,
                     &FillManualCameraInfo, false});
}

void ReadCameraOptionInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"CameraOptionInfo", LineType::CameraOption, KeyEndRule::ReadEnd, &MakeCameraOptionRecord,
                     &FillCameraOptionInfo, false});
}

} // namespace Vantor::Velk
