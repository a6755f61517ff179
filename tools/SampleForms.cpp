#include "tools/SampleForms.h"

#include "tools/TimelineWriter.h"

#include <iterator>
#include <vector>

namespace Velk::Tools {

std::vector<TimelineFileLine> SampleTimelineLines() {
    return {
        {"SampleCamera",
         "Camera",
         {{"CameraInfo",
           {{"Start", "0"},
            {"End", "120"},
            {"Ean", "sample_camera.ean"},
            {"EmbAnimName", "CAM_SAMPLE"},
            {"OptionLine", "SampleShake"},
            {"Offset_Y", "1.5"}}}}},
        {"SampleManualCamera",
         "ManualCamera",
         {{"ManualCameraInfo",
           {{"Start", "0"},
            {"End", "60"},
            TimelineChild::Group("Before", {TimelineChild::Group("Pos", {{"Z", "-5"}}), {"FovY", "40"}}),
            TimelineChild::Group("After", {TimelineChild::Group("Pos", {{"X", "2"}, {"Z", "-4"}})})}}}},
        {"SampleShake", "CameraOption", {{"CameraOptionInfo", {{"Start", "10"}, {"End", "20"}, {"Pow", "0.2"}}}}},
        {"SampleLight",
         "Light",
         {{"LightInfo",
           {{"Start", "0"},
            {"End", "120"},
            TimelineChild::Group(
                "Light0", {TimelineChild::Group("Direction", {{"X", "0"}, {"Y", "-1"}, {"Z", "0.5"}})})}}}},
        {"SampleChara",
         "Animation",
         {{"AnimInfo",
           {{"Start", "0"},
            {"End", "120"},
            {"Ean", "sample_chara.ean"},
            {"EmbAnimName", "IDLE"},
            {"TransformLine", "SamplePlace"},
            {"FadeLine", "SampleTint"}}}}},
        {"SampleCharaL",
         "Lod",
         {{"LodInfo",
           {{"Start", "0"},
            TimelineChild::Group("Package", {{"Group", "lhand"}, {"Pattern", "_default"}}),
            TimelineChild::Group("Package", {{"Group", "rhand"}, {"Pattern", "open"}})}}}},
        {"SampleNull", "Null", {{"NullInfo", {{"Start", "0"}, {"End", "60"}, {"Ean", "sample_null.ean"}}}}},
        {"SampleStage", "Bg", {{"BgInfo", {{"Start", "0"}, {"End", "120"}, {"Path", "stage/sample_stage.emo"}}}}},
        {"SampleEffect",
         "Effect",
         {{"EffectInfo",
           {{"Start", "30"},
            {"End", "60"},
            {"TargetLine", "SampleChara"},
            {"Connect", "waist"},
            {"Eepk", "resource/effect/sample.eepk"}}}}},
        {"SamplePlace",
         "TransformTarget",
         {{"TransformTargetInfo",
           {{"Start", "0"},
            {"End", "120"},
            TimelineChild::Group("Before", {TimelineChild::Group("Translate", {{"X", "1"}})}),
            TimelineChild::Group("After", {TimelineChild::Group("Translate", {{"X", "3"}})})}}}},
        {"SampleSound", "Sound", {{"SoundInfo", {{"Start", "0"}, {"SoundType", "SE"}, {"SoundNo", "3"}}}}},
        {"SampleVoice",
         "SoundTable",
         {{"SoundTableInfo", {{"Start", "15"}, {"SoundType", "VOICE"}, {"TeamNo", "1"}, {"PlayID", "4"}}}}},
        {"SampleText",
         "SystemFont",
         {{"SystemFontInfo",
           {{"Start", "0"},
            {"End", "90"},
            {"File", "sample_message.msg"},
            {"Section", "sample"},
            {"Node", "title"},
            {"Layout", "1"}}}}},
        {"SampleFade",
         "FadeInOut",
         {{"FadeInOutInfo",
           {{"Start", "100"},
            {"End", "120"},
            TimelineChild::Group("Fade",
                                 {TimelineChild::Group("Key", {{"Frame", "0"}, {"Rate", "0.0"}}),
                                  TimelineChild::Group("Key", {{"Frame", "20"}, {"Rate", "1.0"}})})}}}},
        {"SamplePost",
         "PostEffect",
         {{"PostEffectInfo", {{"Start", "0"}, {"End", "120"}, TimelineChild::Group("Blur", {{"BlurEnable", "1"}})}}}},
        {"SampleTint",
         "FadeTarget",
         {{"FadeTargetInfo",
           {{"Start", "40"},
            {"End", "50"},
            TimelineChild::Group("Color", {{"R", "1"}, {"G", "0.5"}, {"B", "0"}})}}}},
        {"SampleBlackOut", "BlackOut", {{"BlackOutInfo", {{"Start", "0"}, {"End", "5"}}}}},
        {"SampleSprite",
         "Sprite",
         {{"SpriteInfo",
           {{"Start", "0"},
            {"End", "60"},
            {"Type", "overlay"},
            {"Ems", "sample_layout"},
            {"Emb", "sample_pack"},
            {"NodeName", "title"},
            {"TexFrame", "2"},
            {"Rewind", "30"},
            {"SpeedLine", "SampleSpeed"}}},
          {"SpriteInfo", {{"Start", "60"}, {"End", "90"}, {"Ems", "sample_layout"}}}}},
        {"SampleMovie", "Movie", {{"MovieInfo", {{"Start", "10"}, {"End", "70"}, {"Name", "sample_movie"}}}}},
        {"SampleNest",
         "Timeline",
         {{"TimelineInfo", {{"Start", "20"}, {"End", "80"}, {"Name", kSampleNestedTimelinePath}}}}},
        {"SamplePriority", "Priority", {{"PriorityInfo", {{"Start", "0"}, {"End", "120"}}}}},
        {"SampleSpeed",
         "Speed",
         {{"SpeedInfo", {{"Start", "30"}, {"Speed", "0.5"}}}, {"SpeedInfo", {{"Start", "31"}, {"Speed", "2.0"}}}}},
        {"SampleLineSpeed", "LineSpeed", {{"LineSpeedInfo", {{"Start", "40"}, {"End", "100"}, {"Speed", "1.5"}}}}},
        {"SampleFlag",
         "Flag",
         {{"FlagInfo", {{"Start", "50"}, {"End", "51"}, {"Type", "stop_frame"}, {"Param1", "1"}, {"Param2", "on"}}}}},
        {"SampleGroup", "Group", {{"GroupInfo", {{"Start", "0"}, {"End", "120"}, {"ItemNum", "3"}, {"Expand/", ""}}}}},
        {"SampleMarks", "Marks", {{"NoneInfo", {{"Start", "5"}, {"End", "15"}}}}},
        // The same name again: listed twice, its keys merge into the one line.
        {"SampleSprite", "Sprite", {{"SpriteInfo", {{"Start", "90"}, {"End", "120"}, {"Emb", "sample_pack_2"}}}}},
    };
}

bool WriteSampleForms(const std::filesystem::path& root, std::string* error) {
    const std::vector<TimelineFileLine> sample = SampleTimelineLines();
    const std::vector<TimelineFileLine> nested = {
        {"NestedMovie", "Movie", {{"MovieInfo", {{"Start", "0"}, {"End", "30"}, {"Name", "nested_movie"}}}}},
    };
    if (!WriteTimelineFile(root / kSampleTimelinePath, sample, error) ||
        !WriteTimelineFile(root / kSampleNestedTimelinePath, nested, error)) {
        return false;
    }
    // The goodbye forms: the outro plays frames 0 to 301.
    const std::vector<TimelineFileLine> byebye = {
        {"ByeByeMovie", "Movie", {{"MovieInfo", {{"Start", "0"}, {"End", "301"}, {"Name", "byebye"}}}}},
    };
    for (const char* path : kSampleByeByeForms) {
        if (!WriteTimelineFile(root / path, byebye, error)) {
            return false;
        }
    }
    // The battle entry: player 1's forms run 300 frames, player 2's 700.
    for (size_t i = 0; i < std::size(kSampleEntryForms); ++i) {
        const char* end = i < 2 ? "300" : "700";
        const std::vector<TimelineFileLine> entry = {
            {"EntryPriority", "Priority", {{"PriorityInfo", {{"Start", "0"}, {"End", end}}}}},
        };
        if (!WriteTimelineFile(root / kSampleEntryForms[i], entry, error)) {
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
