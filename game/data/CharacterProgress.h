#pragma once
// Character experience and level of the current avatar slot: the 16-bit experience field of each
// character table row (progress field 36 + row) against the row's level cap for the running cabinet
// series. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CharacterProgress {
public:
    static constexpr int32_t kExpPerLevel = 25;
    static constexpr int32_t kExpLimit = 500;
    // What an invalid row or series version reads.
    static constexpr int32_t kInvalidLevel = 162;
    static constexpr int32_t kInvalidExpInLevel = 21;
    // The row whose level state is always 0.
    static constexpr int32_t kNoStateRow = 39;

    // min(e, cap * 25) / 25 and min(e, cap * 25) mod 25.
    static int32_t GetLevel(int32_t row);
    static int32_t GetExpInLevel(int32_t row);
    // Adds to the stored experience, capped at 500.
    static void AddExp(int32_t row, int32_t amount);
    // 0 for row 39 or no experience; 2 once the level reaches the cap; else 1.
    static int32_t GetLevelState(int32_t row);
};

} // namespace Vantor::Velk
