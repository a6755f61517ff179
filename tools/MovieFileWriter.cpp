#include "tools/MovieFileWriter.h"

#include <cstring>

namespace Velk::Tools {

namespace {

void AppendMovieWord(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    out.insert(out.end(), bytes, bytes + 4);
}

} // namespace

std::vector<uint8_t> BuildMovieFile(const MovieFileSpec& spec) {
    std::vector<uint8_t> out;
    AppendMovieWord(out, 0x564F4D56); // "VMOV"
    AppendMovieWord(out, 28);
    AppendMovieWord(out, spec.width);
    AppendMovieWord(out, spec.height);
    AppendMovieWord(out, spec.frameRate);
    AppendMovieWord(out, spec.frameCount);
    AppendMovieWord(out, spec.pattern ? 1 : 0);
    if (spec.pattern) {
        return out;
    }
    for (uint32_t n = 0; n < spec.frameCount; ++n) {
        for (uint32_t row = 0; row < spec.height; ++row) {
            out.insert(out.end(), spec.width, static_cast<uint8_t>((n * 3 + row) & 0xFF));
        }
        const size_t chroma = static_cast<size_t>(spec.width / 2) * (spec.height / 2);
        out.insert(out.end(), chroma, static_cast<uint8_t>(100 + n));
        out.insert(out.end(), chroma, static_cast<uint8_t>(200 - n));
    }
    return out;
}

} // namespace Velk::Tools
