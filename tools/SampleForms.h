#pragma once
// The form files of the sample resource tree, written as loose files below "resource/form" (packed
// into the form archive by WriteSampleArchives): a timeline with a line of every kind, a line name
// used twice and a Timeline key nesting the second sample form.

#include "tools/TimelineWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

inline constexpr const char* kSampleTimelinePath = "resource/form/sample/TimelineSample.xml";
inline constexpr const char* kSampleNestedTimelinePath = "resource/form/sample/TimelineNested.xml";
// The four forms of the goodbye screen (two around the goodbye scene, two of its outro).
inline constexpr const char* kSampleByeByeForms[4] = {
    "resource/form/scene/event/game_over/byebye/byebye_main.xml",
    "resource/form/scene/event/game_over/byebye/byebye_sub.xml",
    "resource/form/scene/event/game_over/byebye/byebye_out_main.xml",
    "resource/form/scene/event/game_over/byebye/byebye_out_sub.xml",
};

// The entry forms of a battle: player 1's two forms, player 2's four line-up forms and the two boss
// entries.
inline constexpr const char* kSampleEntryForms[8] = {
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_start_0.xml",
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_start_b_0.xml",
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_end_ki_0.xml",
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_end_gu_0.xml",
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_end_ki_b_0.xml",
    "resource/form/scene/battle/demo/etc/cmn/entry/etc_cmn_entry_end_gu_b_0.xml",
    "resource/form/scene/battle/demo/boss/boss_01/boss_01_entry.xml",
    "resource/form/scene/battle/demo/boss/boss_02/boss_02_entry.xml",
};

// The lines of the first sample form (kSampleTimelinePath): one line of every kind and more.
std::vector<TimelineFileLine> SampleTimelineLines();

// Writes both sample forms and the goodbye forms below root (the folder that holds "resource"). False with *error when a
// file cannot be written.
bool WriteSampleForms(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
