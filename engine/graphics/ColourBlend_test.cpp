#include "engine/graphics/ColourBlend.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

struct BlendCase {
    float colour[4];
    float target[4];
    float weight;
    float expected[4];
};

TEST(BlendColourTowardsTest, BlendsAndClampsAtZero) {
    const BlendCase cases[] = {
        // Weight 1 copies the target, negative components become 0.
        {{0.2f, 0.4f, 0.6f, 0.8f}, {1.0f, -0.5f, 0.25f, 2.0f}, 1.0f, {1.0f, 0.0f, 0.25f, 2.0f}},
        // Weight 0 leaves the colour untouched, negative components included.
        {{-1.0f, 0.5f, -0.25f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, {-1.0f, 0.5f, -0.25f, 1.0f}},
        // Halfway.
        {{0.0f, 1.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f, 0.0f}, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}},
        // A quarter of the way towards a negative target, clamped.
        {{0.1f, 1.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 1.0f, 1.0f}, 0.25f, {0.0f, 0.75f, 1.0f, 1.0f}},
    };
    for (const BlendCase& c : cases) {
        float colour[4] = {c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
        BlendColourTowards(colour, c.target, c.weight);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(colour[i], c.expected[i]) << "weight " << c.weight << " component " << i;
        }
    }
}

} // namespace
} // namespace Vantor
