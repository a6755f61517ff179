#include "tools/MouthKeyWriter.h"

#include <cstring>

namespace Velk::Tools {

namespace {

template <typename T> void PutAt(std::vector<uint8_t>& out, size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof(T));
}

} // namespace

std::vector<uint8_t> MouthKeyWriter::Write() const {
    constexpr size_t kHeader = 28;
    constexpr size_t kTrack = 16;
    size_t size = kHeader + kTrack * tracks.size();
    for (const MouthKeyTrack& track : tracks) {
        size += 4 * track.keys.size();
    }
    std::vector<uint8_t> out(size, 0);
    std::memcpy(out.data() + 1, "AMK", 3);
    PutAt<int32_t>(out, 4, startWord);
    PutAt<int32_t>(out, 20, static_cast<int32_t>(tracks.size()));
    PutAt<uint32_t>(out, 24, static_cast<uint32_t>(kHeader));
    size_t keys = kHeader + kTrack * tracks.size();
    for (size_t n = 0; n < tracks.size(); ++n) {
        const size_t record = kHeader + kTrack * n;
        PutAt<int32_t>(out, record, tracks[n].frameCount);
        PutAt<int32_t>(out, record + 4, static_cast<int32_t>(tracks[n].keys.size()));
        PutAt<uint32_t>(out, record + 12, static_cast<uint32_t>(keys));
        for (const MouthKey& key : tracks[n].keys) {
            PutAt<int16_t>(out, keys, key.frame);
            PutAt<int8_t>(out, keys + 2, key.column);
            PutAt<int8_t>(out, keys + 3, key.row);
            keys += 4;
        }
    }
    return out;
}

} // namespace Velk::Tools
