#pragma once
// The bonus draw: five different numbers (0..99) drawn once at game-system start, against which the
// battle bonus screen checks one random value. Owned by the game system. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vantor::Velk::Menu {

class BonusDraw {
public:
    static constexpr size_t kNumberCount = 5;
    static constexpr int32_t kMaxDraws = 10000;

    // Draws values from `next` until five different numbers (value mod 100) are held; a number already
    // held is drawn again. After kMaxDraws draws the lowest numbers not yet held complete the set (logged),
    // so a source that keeps repeating itself cannot hold start-up.
    void DrawNumbers(const std::function<uint32_t()>& next);
    bool IsDrawn() const { return m_drawn; }

    // hit = 0; then, only when the cabinet series is 1 and the event type read as unsigned is above 3
    // (so also -1, no event open): hit = 1 when the lowest byte of the next value, read as signed,
    // equals one of the five numbers.
    void Decide(int32_t series, int32_t eventType, const std::function<uint32_t()>& next);

    std::array<uint8_t, kNumberCount> numbers{};
    uint8_t hit = 0;

private:
    bool m_drawn = false;
};

} // namespace Vantor::Velk::Menu
