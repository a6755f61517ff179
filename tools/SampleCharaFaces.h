#pragma once
// The menu character faces of the sample resource tree: the common menu character layout (scenes 0 to
// 82, each a full-screen drawable whose pattern track picks the face image by form) and, for a few
// sample characters, the face file of their picture variant and the language file of variant B0 in every
// language. Tests build the same files with these functions.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct SampleCharaData;

inline constexpr const char* kSampleCharaCommonLayoutPath = "resource/mox7/character/sprite/CHA_MN_CMN_mox7.ems";
inline constexpr int32_t kSampleCharaLayoutScenes = 83;
// Keys of each scene's pattern track: frames 0 to 15, one per form.
inline constexpr int32_t kSampleCharaPatternKeys = 16;

// The common layout's bytes.
std::vector<uint8_t> MakeCharaCommonLayout();

// One face: a character code and the picture stem (the variant code without its last character).
struct SampleCharaFace {
    std::string code;
    std::string stem;
};

// A file below "resource" of the tree: its path from the tree's root and its bytes.
struct SampleCharaFaceFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// The face file (`faceImages` images) and the nine language files of a face.
std::vector<SampleCharaFaceFile> MakeCharaFaceFiles(const SampleCharaFace& face, int32_t faceImages);

// The faces the tree holds: the first `count` non-avatar name rows of the sample tables, by the code and
// variant of their representative card.
std::vector<SampleCharaFace> SampleCharaFaces(const SampleCharaData& data, size_t count);

// Writes the common layout and the sample faces below root (the folder that holds "resource"). False
// with *error when a file cannot be written.
bool WriteSampleCharaFaces(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
