#pragma once
// The text files of the sample resource tree: the main, Cyrillic and ruby font files with invented
// glyphs (ASCII, some kana, U+25A1, a few Cyrillic letters), their page images and the two message
// window frame images, all below root/"resource/mox7" (the mox7 archive's folder); and one movie of
// generated frames, "resource/movie/sample_movie.usm" (the movie archive's folder).

#include "tools/BmFontWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

// The sample fonts, also used by tests.
BmFontWriter SampleMainFont();
BmFontWriter SampleCyrillicFont();
BmFontWriter SampleRubyFont();
// A second of generated 128 x 72 frames at 30 frames per second.
std::vector<uint8_t> SampleMovie();

// Writes them below root (the folder that holds "resource"). Run before WriteSampleArchives. False
// with *error when a file cannot be written.
bool WriteSampleTextData(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
