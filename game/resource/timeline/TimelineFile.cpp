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

namespace {

// The element name each reader of TimelineKeyReaders looks for, in the same order.
constexpr std::array<std::string_view, 26> kKeyElementNames = {
    "CameraInfo",     "ManualCameraInfo", "CameraOptionInfo", "LightInfo",     "AnimInfo",     "LodInfo",
    "NullInfo",       "BgInfo",           "EffectInfo",       "SpriteInfo",    "MovieInfo",    "TransformTargetInfo",
    "SoundInfo",      "SoundTableInfo",   "SystemFontInfo",   "FadeInOutInfo", "TimelineInfo", "PriorityInfo",
    "SpeedInfo",      "LineSpeedInfo",    "FlagInfo",         "GroupInfo",     "NoneInfo",     "PostEffectInfo",
    "FadeTargetInfo", "BlackOutInfo"};

// Bit n set when the line has a child element that reader n looks for; the other readers would
// find nothing there.
uint32_t KeyElementsPresent(const XmlNode& line) {
    uint32_t present = 0;
    for (const XmlNode* child = line.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element) {
            continue;
        }
        const std::string_view name(child->name(), child->name_size());
        for (size_t kind = 0; kind < kKeyElementNames.size(); ++kind) {
            if (kKeyElementNames[kind] == name) {
                present |= uint32_t{1} << kind;
                break;
            }
        }
    }
    return present;
}

} // namespace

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
        // Every reader runs on the line; one whose element the line lacks would read nothing.
        const uint32_t present = KeyElementsPresent(*line);
        const auto& readers = TimelineKeyReaders();
        for (size_t kind = 0; kind < readers.size(); ++kind) {
            if ((present & (uint32_t{1} << kind)) != 0) {
                readers[kind](*line, target);
            }
        }
    }
    return kTimelineFileRead;
}

} // namespace Vantor::Velk
