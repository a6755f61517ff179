#include "game/resource/timeline/TimelineFile.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/BgInfo.h"
#include "game/resource/timeline/CameraInfo.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/EffectInfo.h"
#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/LightInfo.h"
#include "game/resource/timeline/LodInfo.h"
#include "game/resource/timeline/PostEffectInfo.h"
#include "game/resource/timeline/SoundInfo.h"
#include "game/resource/timeline/SpriteInfo.h"
#include "game/resource/timeline/SystemFontInfo.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Vantor::Velk {

namespace {

constexpr int32_t kTimelineFileRead = 0;
constexpr int32_t kTimelineFileNoLine = -1;
constexpr int32_t kTimelineFileMalformed = -4;
constexpr std::string_view kTimelineRootName = "TimelineResourceAdapter";

} // namespace

const std::array<std::string_view, LineType::kSlotCount>& TimelineTypeNames() {
    static const std::array<std::string_view, LineType::kSlotCount> kNames = {
        "Camera",     "ManualCamera", "CameraOption", "Light",    "Animation",       "Lod",       "Null",
        "Bg",         "Effect",       "Sprite",       "Movie",    "TransformTarget", "Sound",     "SoundTable",
        "SystemFont", "FadeInOut",    "Timeline",     "Priority", "Speed",           "LineSpeed", "Flag",
        "Group",      "PostEffect",   "FadeTarget",   "BlackOut"};
    return kNames;
}

TimelineLineType TimelineTypeOfName(std::string_view name) {
    const auto& names = TimelineTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<TimelineLineType>(i);
        }
    }
    return LineType::None;
}

void ReadNoneInfo(const XmlNode& line, TimelineLine& target) {
    for (const XmlNode* element = line.first_node("NoneInfo"); element != nullptr;
         element = element->next_sibling("NoneInfo")) {
        int32_t start = -1;
        if (!ReadTimelineInt(*element, "Start", start)) {
            continue;
        }
        TimelineKey& key = target.FindOrAddKey(start);
        ReadTimelineIntFrame(*element, "End", key.endFrame);
    }
}

const std::array<KeyElementReaderFunction, 26>& TimelineKeyReaders() {
    static const std::array<KeyElementReaderFunction, 26> kReaders = {
        &ReadCameraInfo,          // Camera
        &ReadManualCameraInfo,    // ManualCamera
        &ReadCameraOptionInfo,    // CameraOption
        &ReadLightInfo,           // Light
        &ReadAnimInfo,            // Animation
        &ReadLodInfo,             // Lod
        &ReadNullInfo,            // Null
        &ReadBgInfo,              // Bg
        &ReadEffectInfo,          // Effect
        &ReadSpriteInfo,          // Sprite
        &ReadMovieInfo,           // Movie
        &ReadTransformTargetInfo, // TransformTarget
        &ReadSoundInfo,           // Sound
        &ReadSoundTableInfo,      // SoundTable
        &ReadSystemFontInfo,      // SystemFont
        &ReadFadeInOutInfo,       // FadeInOut
        &ReadTimelineInfo,        // Timeline
        &ReadPriorityInfo,        // Priority
        &ReadSpeedInfo,           // Speed
        &ReadLineSpeedInfo,       // LineSpeed
        &ReadFlagInfo,            // Flag
        &ReadGroupInfo,           // Group
        &ReadNoneInfo,            // None
        &ReadPostEffectInfo,      // PostEffect
        &ReadFadeTargetInfo,      // FadeTarget
        &ReadBlackOutInfo,        // BlackOut
    };
    return kReaders;
}

int32_t ReadTimelineFile(TimelineData& data, const XmlDocument& document) {
    const XmlNode* root = document.first_node(kTimelineRootName.data(), kTimelineRootName.size());
    if (root == nullptr) {
        return kTimelineFileMalformed;
    }
    const XmlNode* line = root->first_node("Line");
    if (line == nullptr) {
        return kTimelineFileNoLine;
    }
    for (; line != nullptr; line = line->next_sibling("Line")) {
        const XmlNode* name = FindXmlChild(*line, "Name");
        if (name == nullptr) {
            return kTimelineFileMalformed;
        }
        const std::string lineName(TimelineText(*name));
        data.AppendLineName(lineName);
        TimelineLine& target = data.FindOrAddLine(lineName);
        const XmlNode* type = FindXmlChild(*line, "Type");
        if (type == nullptr) {
            return kTimelineFileMalformed;
        }
        target.type = TimelineTypeOfName(TimelineText(*type));
        for (KeyElementReaderFunction reader : TimelineKeyReaders()) {
            if (reader != nullptr) {
                reader(*line, target);
            }
        }
    }
    return kTimelineFileRead;
}

} // namespace Vantor::Velk
