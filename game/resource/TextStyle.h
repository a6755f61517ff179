#pragma once
// The constant table of 102 text styles: the cell sizes and arrangement every on-screen text block
// takes by row number. Read-only; any thread.

#include <cstdint>

namespace Vantor::Velk {

struct TextStyle {
    float baseCell[4];  // main font cell {w, h, 0, 1}
    float rubyCell[4];  // ruby font cell {w, h, 0, 1}; 0 x 0: no readings
    int32_t alignment;  // 0 left, 1 centred, 2 right, 3 left and vertically centred, 4 centred both ways
    float rubyOffset;   // base line below the position; negative: the ruby cell height
    float pitch;        // character pitch of the markup mode
    float linePitch;    // not above 0: base cell height + ruby cell height
};

class TextStyleTable {
public:
    static constexpr int32_t kRowCount = 102;
    // The row, or null outside 0..101.
    static const TextStyle* Get(int32_t row);
};

} // namespace Vantor::Velk
