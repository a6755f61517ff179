#include "game/menu/widgets/BonusDraw.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

void BonusDraw::DrawNumbers(const std::function<uint32_t()>& next) {
    size_t count = 0;
    for (int32_t draws = 0; count < kNumberCount; ++draws) {
        if (draws >= kMaxDraws) {
            // A source stuck on numbers already held: the lowest free numbers complete the set.
            LogPrint("Menu", "bonus draw: %d draws gave %zu different numbers", draws, count);
            for (uint8_t number = 0; count < kNumberCount; ++number) {
                if (std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(count), number) ==
                    numbers.begin() + static_cast<std::ptrdiff_t>(count)) {
                    numbers[count++] = number;
                }
            }
            break;
        }
        const auto number = static_cast<uint8_t>(next() % 100u);
        if (std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(count), number) !=
            numbers.begin() + static_cast<std::ptrdiff_t>(count)) {
            continue;
        }
        numbers[count++] = number;
    }
    m_drawn = true;
}

void BonusDraw::Decide(int32_t series, int32_t eventType, const std::function<uint32_t()>& next) {
    hit = 0;
    if (series != 1 || static_cast<uint32_t>(eventType) <= 3u) {
        return;
    }
    const auto value = static_cast<int8_t>(next() & 0xffu);
    for (uint8_t number : numbers) {
        if (value == static_cast<int8_t>(number)) {
            hit = 1;
            return;
        }
    }
}

} // namespace Vantor::Velk::Menu
