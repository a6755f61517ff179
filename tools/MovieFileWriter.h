#pragma once
// Writes movie files of the movie kit's own format (platform/movie/MovieKit.h): the 28-byte header,
// then I420 frames, or, with the pattern flag, nothing (the kit generates frames whose Y bytes carry
// the frame number).

#include <cstdint>
#include <vector>

namespace Velk::Tools {

struct MovieFileSpec {
    uint32_t width = 64;
    uint32_t height = 36;
    uint32_t frameRate = 30;
    uint32_t frameCount = 3;
    bool pattern = false;
};

// The file image. Without the pattern flag frame n fills Y with (n * 3 + row) mod 256, U with 100 + n
// and V with 200 - n.
std::vector<uint8_t> BuildMovieFile(const MovieFileSpec& spec);

} // namespace Velk::Tools
