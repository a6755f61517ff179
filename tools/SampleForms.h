#pragma once
// The form files of the sample resource tree, written as loose files below "resource/form" (packed
// into the form archive by WriteSampleArchives): a timeline with lines of the sprite, movie and
// control kinds, a line name used twice, a Timeline key nesting the second sample form, and a
// Camera line whose keys have no reader in this build.

#include <filesystem>
#include <string>

namespace Velk::Tools {

inline constexpr const char* kSampleTimelinePath = "resource/form/sample/TimelineSample.xml";
inline constexpr const char* kSampleNestedTimelinePath = "resource/form/sample/TimelineNested.xml";

// Writes both sample forms below root (the folder that holds "resource"). False with *error when a
// file cannot be written.
bool WriteSampleForms(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
