#include "tools/SampleForms.h"

#include "tools/TimelineWriter.h"

#include <vector>

namespace Velk::Tools {

bool WriteSampleForms(const std::filesystem::path& root, std::string* error) {
    const std::vector<TimelineFileLine> sample = {
        {"SampleCamera", "Camera", {{"CameraInfo", {{"Start", "0"}, {"End", "120"}, {"Fovy", "40"}}}}},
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
    return true;
}

} // namespace Velk::Tools
