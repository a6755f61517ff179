#include "engine/graphics/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Vantor {
namespace {

TEST(ViewFrustumTest, QuarterTurnFieldOfViewAtSixteenByNine) {
    ViewFrustum frustum;
    frustum.SetPerspective(std::numbers::pi_v<float> / 2.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
    EXPECT_FLOAT_EQ(frustum.fieldOfView, std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(frustum.aspect, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(frustum.nearDistance, 1.0f);
    EXPECT_FLOAT_EQ(frustum.farDistance, 1000.0f);
    EXPECT_NEAR(frustum.nearHeight, 2.0f, 1e-6f);
    EXPECT_NEAR(frustum.nearWidth, 3.5555556f, 1e-6f);
    EXPECT_NEAR(frustum.horizontalPlane[0], 0.4902612f, 1e-6f);
    EXPECT_NEAR(frustum.horizontalPlane[1], 0.8715755f, 1e-6f);
    EXPECT_NEAR(frustum.verticalPlane[0], 0.7071068f, 1e-6f);
    EXPECT_NEAR(frustum.verticalPlane[1], 0.7071068f, 1e-6f);
}

TEST(ViewFrustumTest, SidePlanesAreUnitNormalsAndReturnTheVerticalLength) {
    ViewFrustum frustum;
    frustum.nearWidth = 6.0f;
    frustum.nearHeight = 8.0f;
    frustum.nearDistance = 3.0f;
    const float r = frustum.UpdateSidePlanes();
    EXPECT_FLOAT_EQ(r, 5.0f); // sqrt(16 + 9)
    EXPECT_FLOAT_EQ(frustum.verticalPlane[0], 0.6f);
    EXPECT_FLOAT_EQ(frustum.verticalPlane[1], 0.8f);
    const float k = 1.0f / std::sqrt(9.0f + 9.0f);
    EXPECT_FLOAT_EQ(frustum.horizontalPlane[0], 3.0f * k);
    EXPECT_FLOAT_EQ(frustum.horizontalPlane[1], 3.0f * k);
    EXPECT_NEAR(frustum.horizontalPlane[0] * frustum.horizontalPlane[0] +
                    frustum.horizontalPlane[1] * frustum.horizontalPlane[1],
                1.0f, 1e-6f);
}

} // namespace
} // namespace Vantor
