#pragma once
// Writes mouth key images (".amk") for tests and the sample data: marker byte (0 as written), "AMK",
// the start word at 4, track count at 20, track table offset at 24 (right after the 28-byte
// header), 16-byte track records (frame count, key count, 0, key table offset) and 4-byte keys
// (i16 frame, i8 column, i8 row). Little-endian.

#include <cstdint>
#include <vector>

namespace Velk::Tools {

struct MouthKey {
    int16_t frame = 0;
    int8_t column = 0;
    int8_t row = 0;
};

struct MouthKeyTrack {
    int32_t frameCount = 0;
    std::vector<MouthKey> keys;
};

struct MouthKeyWriter {
    int32_t startWord = 1;
    std::vector<MouthKeyTrack> tracks;
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
