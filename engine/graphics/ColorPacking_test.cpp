#include "engine/graphics/ColorPacking.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vantor {
namespace {

TEST(ColorPackingTest, ChannelsAreScaledTruncatedAndLimited) {
    struct Case {
        float colour[4];
        uint32_t packed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, 0xFFFF7F00u},
        {{2.0f, -1.0f, 0.999f, 0.5f}, 0x7FFF00FEu},
        {{nan, 1.0f, nan, nan}, 0x0000FF00u},
        {{inf, -inf, 0.0f, 1.0f}, 0xFFFF0000u},
        {{0.0039f, 0.0f, 0.0f, 0.0f}, 0x00000000u}, // 0.99 truncates to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.packed, PackColorArgb(c.colour)) << c.colour[0] << " " << c.colour[1];
        EXPECT_EQ(c.packed, PackColorArgbComponents(c.colour[0], c.colour[1], c.colour[2], c.colour[3]));
    }
}

} // namespace
} // namespace Vantor
