#include "engine/graphics/DebugShapes.h"

#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/RenderCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Vantor {
namespace {

using Kestra::EmDrawContext;

// One draw packet read back from the recorded words.
struct DebugShapesTestDraw {
    uint32_t opcode = 0;
    uint32_t topology = 0;
    uint32_t primitives = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    const uint8_t* vertices = nullptr;

    DebugDrawVertex Vertex(uint32_t i) const {
        DebugDrawVertex v;
        std::memcpy(&v, vertices + i * stride, sizeof(v));
        return v;
    }
};

class DebugShapesTest : public ::testing::Test {
protected:
    // Every DrawUser / DrawIndexedUser packet, in order; the vertex-constant uploads counted.
    std::vector<DebugShapesTestDraw> Draws() {
        std::vector<DebugShapesTestDraw> out;
        const size_t end = recording.Words();
        for (size_t i = 0; i < end;) {
            const uint64_t* p = &recording.packets[i];
            const uint32_t opcode = PacketOpcodeOf(p[0]);
            const uint32_t length = PacketLengthOf(p[0]);
            if (opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
                out.push_back({opcode, static_cast<uint32_t>(p[1]), static_cast<uint32_t>(p[2]),
                               static_cast<uint32_t>(p[4]), 0, nullptr, reinterpret_cast<const uint8_t*>(p[5])});
            } else if (opcode == static_cast<uint32_t>(PacketOpcode::DrawIndexedUser)) {
                out.push_back({opcode, static_cast<uint32_t>(p[1]), static_cast<uint32_t>(p[2]),
                               static_cast<uint32_t>(p[4]), static_cast<uint32_t>(p[5]),
                               reinterpret_cast<const uint16_t*>(p[6]), reinterpret_cast<const uint8_t*>(p[7])});
            } else if (opcode == static_cast<uint32_t>(PacketOpcode::SetVertexConstants)) {
                uploads.push_back(p);
            }
            EXPECT_GT(length, 0u);
            i += length == 0 ? 1 : length;
        }
        return out;
    }

    static void ExpectVertex(const DebugDrawVertex& v, float x, float y, float z, uint32_t colour) {
        EXPECT_NEAR(x, v.x, 1e-5f);
        EXPECT_NEAR(y, v.y, 1e-5f);
        EXPECT_NEAR(z, v.z, 1e-5f);
        EXPECT_EQ(colour, v.colour);
    }

    RecordingDrawContext recording{4096};
    EmDrawContext* draw = &recording.draw;
    std::vector<const uint64_t*> uploads;
};

TEST_F(DebugShapesTest, NullContextOrNoWriterDrawsNothing) {
    const Vector4 zero;
    const float origin[3] = {};
    const float rect[4] = {0, 0, 1, 1};
    const uint32_t colours[4] = {};
    EmDrawContext::DrawAxes(nullptr);
    EmDrawContext::DrawUnitBox(nullptr);
    EmDrawContext::DrawLine(nullptr, zero, zero);
    EmDrawContext::DrawArrow(nullptr, origin, zero, 0);
    EmDrawContext::DrawCircle(nullptr, zero, zero, zero, 0, 4);
    EmDrawContext::DrawSphere(nullptr, zero, 1.0f, 0, 4);
    EmDrawContext::DrawCone(nullptr, zero, zero, 1.0f, 0);
    EmDrawContext::DrawColorRect(nullptr, rect, colours);
    EmDrawContext::FillScreenGradient(nullptr, colours);
    EmDrawContext::SetDebugTransform(nullptr, true, nullptr);

    EmDrawContext unattached;
    EmDrawContext::DrawAxes(&unattached);
    EmDrawContext::DrawCone(&unattached, zero, Vector4{0, 1, 0, 0}, 1.0f, 0);
    EmDrawContext::FillScreenGradient(&unattached, colours);
    EmDrawContext::SetDebugTransform(&unattached, false, nullptr);
    EXPECT_EQ(0u, recording.Words());
}

TEST_F(DebugShapesTest, FixedShapesCarryTheirVerticesColoursAndTopologies) {
    EmDrawContext::DrawAxes(draw);
    EmDrawContext::DrawUnitBox(draw);
    EmDrawContext::DrawLine(draw, Vector4{1, 2, 3, 0}, Vector4{4, 5, 6, 0});
    EmDrawContext::DrawGrid(draw, Vector4{1, 0, 0, 0}, Vector4{0, 0, 2, 0}, Vector4{10, 0, 0, 0}, 0xFF123456u);
    const auto draws = Draws();
    ASSERT_EQ(4u, draws.size());

    const auto& axes = draws[0];
    EXPECT_EQ(DebugTopology::kLineList, axes.topology);
    EXPECT_EQ(3u, axes.primitives);
    EXPECT_EQ(16u, axes.stride);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(axes.vertices) % 16);
    ExpectVertex(axes.Vertex(1), 0.1f, 0, 0, 0xFFFF0000u);
    ExpectVertex(axes.Vertex(3), 0, 0.1f, 0, 0xFF00FF00u);
    ExpectVertex(axes.Vertex(5), 0, 0, 0.1f, 0xFF0000FFu);
    ExpectVertex(axes.Vertex(4), 0, 0, 0, 0xFF0000FFu);

    const auto& box = draws[1];
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::DrawIndexedUser), box.opcode);
    EXPECT_EQ(DebugTopology::kLineList, box.topology);
    EXPECT_EQ(12u, box.primitives);
    EXPECT_EQ(8u, box.vertexCount);
    ExpectVertex(box.Vertex(0), -1, -1, -1, 0xFF00FF00u);
    ExpectVertex(box.Vertex(2), 1, -1, 1, 0xFF00FF00u);
    ExpectVertex(box.Vertex(6), 1, 1, 1, 0xFF00FF00u);
    const std::vector<uint16_t> edges(box.indices, box.indices + 24);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7}), edges);

    ExpectVertex(draws[2].Vertex(0), 1, 2, 3, 0xFFFFFFFFu);
    ExpectVertex(draws[2].Vertex(1), 4, 5, 6, 0xFFFF00FFu);
    EXPECT_EQ(1u, draws[2].primitives);

    const auto& grid = draws[3];
    EXPECT_EQ(6u, grid.primitives);
    // s = -1 along A: from centre - A - B to centre - A + B; then s = +1 along B.
    ExpectVertex(grid.Vertex(0), 9, 0, -2, 0xFF123456u);
    ExpectVertex(grid.Vertex(1), 9, 0, 2, 0xFF123456u);
    ExpectVertex(grid.Vertex(10), 9, 0, 2, 0xFF123456u);
    ExpectVertex(grid.Vertex(11), 11, 0, 2, 0xFF123456u);
}

TEST_F(DebugShapesTest, CircleStripClosesAndSegmentCountsOutsideTheRangeDrawNothing) {
    const Vector4 centre{1, 2, 3, 0};
    const Vector4 axis1{2, 0, 0, 0};
    const Vector4 axis2{0, 2, 0, 0};
    EmDrawContext::DrawCircle(draw, centre, axis1, axis2, 7u, 1);
    EmDrawContext::DrawCircle(draw, centre, axis1, axis2, 7u, 4);
    EmDrawContext::DrawCircle(draw, centre, axis1, axis2, 7u, 0);
    EmDrawContext::DrawSphere(draw, centre, 1.0f, 7u, 0);
    EmDrawContext::DrawSphere(draw, centre, 1.0f, 7u, 33);
    auto draws = Draws();
    ASSERT_EQ(2u, draws.size());

    EXPECT_EQ(DebugTopology::kLineStrip, draws[0].topology);
    EXPECT_EQ(1u, draws[0].primitives);
    ExpectVertex(draws[0].Vertex(0), 3, 2, 3, 7u);
    ExpectVertex(draws[0].Vertex(1), 3, 2, 3, 7u);

    // Vertex k at angle (N - k) * 2pi / N: k = 1 is three quarters round, k = 4 back at the start.
    EXPECT_EQ(4u, draws[1].primitives);
    ExpectVertex(draws[1].Vertex(0), 3, 2, 3, 7u);
    ExpectVertex(draws[1].Vertex(1), 1, 0, 3, 7u);
    ExpectVertex(draws[1].Vertex(2), -1, 2, 3, 7u);
    ExpectVertex(draws[1].Vertex(3), 1, 4, 3, 7u);
    ExpectVertex(draws[1].Vertex(4), 3, 2, 3, 7u);

    EmDrawContext::DrawSphere(draw, centre, 1.0f, 7u, 32);
    draws = Draws();
    ASSERT_EQ(5u, draws.size());
    // Circles in the y-z, z-x and x-y planes, each starting on its first axis.
    ExpectVertex(draws[2].Vertex(0), 1, 3, 3, 7u);
    ExpectVertex(draws[3].Vertex(0), 1, 2, 4, 7u);
    ExpectVertex(draws[4].Vertex(0), 2, 2, 3, 7u);
    EXPECT_EQ(32u, draws[4].primitives);
}

TEST_F(DebugShapesTest, ArrowBarbsAndZeroVector) {
    const float origin[3] = {1, 1, 1};
    EmDrawContext::DrawArrow(draw, origin, Vector4{4, 0, 0, 0}, 9u);
    EmDrawContext::DrawArrow(draw, origin, Vector4{0, 0, 2, 0}, 9u);
    EmDrawContext::DrawArrow(draw, origin, Vector4{}, 9u);
    const auto draws = Draws();
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(DebugTopology::kLineStrip, draws[0].topology);
    EXPECT_EQ(2u, draws[0].primitives);
    // Along x the barb side is (0, 1, 0): 0.1625 * 4 = 0.65.
    ExpectVertex(draws[0].Vertex(1), 5, 1, 1, 9u);
    ExpectVertex(draws[0].Vertex(2), 4, 1.65f, 1, 9u);
    // Along z the side is (0, 2, 0) normalised.
    ExpectVertex(draws[1].Vertex(2), 1, 1.325f, 2.5f, 9u);
    for (uint32_t i = 0; i < 3; ++i) {
        ExpectVertex(draws[2].Vertex(i), 1, 1, 1, 9u);
    }
}

TEST_F(DebugShapesTest, ConeLinesEndOnTheBaseCircleAndRadiusZeroDrawsOnlyTheLines) {
    const Vector4 apex{0, 5, 0, 0};
    const Vector4 axis{0, -3, 0, 0};
    EmDrawContext::DrawCone(draw, apex, axis, 2.0f, 5u);
    EmDrawContext::DrawCone(draw, apex, axis, 0.0f, 5u);
    const auto draws = Draws();
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(8u, draws[0].primitives); // the base circle
    EXPECT_EQ(DebugTopology::kLineStrip, draws[0].topology);
    const auto& lines = draws[1];
    EXPECT_EQ(DebugTopology::kLineList, lines.topology);
    EXPECT_EQ(8u, lines.primitives);
    for (uint32_t k = 0; k < 8; ++k) {
        ExpectVertex(lines.Vertex(2 * k), 0, 5, 0, 5u);
        const DebugDrawVertex end = lines.Vertex(2 * k + 1);
        EXPECT_NEAR(2.0f, end.y, 1e-5f);
        EXPECT_NEAR(2.0f, std::sqrt(end.x * end.x + end.z * end.z), 1e-5f) << k;
    }
    for (uint32_t k = 0; k < 8; ++k) {
        ExpectVertex(draws[2].Vertex(2 * k + 1), 0, 2, 0, 5u);
    }
}

TEST_F(DebugShapesTest, RectanglesGoTopLeftTopRightBottomLeftBottomRight) {
    const float rect[4] = {10, 20, 110, 70};
    const float texRect[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const uint32_t colours[4] = {1, 2, 3, 4}; // TL, TR, BR, BL
    EmDrawContext::DrawColorRect(draw, rect, colours);
    EmDrawContext::DrawTexturedRect(draw, rect, texRect);
    EmDrawContext::DrawTexturedColorRect(draw, rect, texRect, colours);
    const auto draws = Draws();
    ASSERT_EQ(3u, draws.size());
    for (const auto& d : draws) {
        EXPECT_EQ(DebugTopology::kTriangleStrip, d.topology);
        EXPECT_EQ(2u, d.primitives);
    }
    ExpectVertex(draws[0].Vertex(0), 10, 20, 0, 1);
    ExpectVertex(draws[0].Vertex(1), 110, 20, 0, 2);
    ExpectVertex(draws[0].Vertex(2), 10, 70, 0, 4);
    ExpectVertex(draws[0].Vertex(3), 110, 70, 0, 3);

    ASSERT_EQ(20u, draws[1].stride);
    TexturedRectVertex t[4];
    std::memcpy(t, draws[1].vertices, sizeof(t));
    EXPECT_FLOAT_EQ(110.0f, t[3].x);
    EXPECT_FLOAT_EQ(70.0f, t[3].y);
    EXPECT_FLOAT_EQ(0.75f, t[1].u);
    EXPECT_FLOAT_EQ(0.5f, t[1].v);
    EXPECT_FLOAT_EQ(0.25f, t[2].u);
    EXPECT_FLOAT_EQ(1.0f, t[2].v);

    ASSERT_EQ(24u, draws[2].stride);
    TexturedColorRectVertex c[4];
    std::memcpy(c, draws[2].vertices, sizeof(c));
    EXPECT_EQ(4u, c[2].colour);
    EXPECT_EQ(3u, c[3].colour);
    EXPECT_FLOAT_EQ(0.75f, c[3].u);
    EXPECT_FLOAT_EQ(1.0f, c[3].v);
}

TEST_F(DebugShapesTest, ScreenGradientUploadsTheScreenProjectionAndCoversTheTarget) {
    draw->viewState.SetScreenSize(640, 360);
    const uint32_t colours[4] = {0xFF000000u, 0xFF000000u, 0x80FFFFFFu, 0x80FFFFFFu};
    EmDrawContext::FillScreenGradient(draw, colours);
    const auto draws = Draws();
    ASSERT_EQ(1u, draws.size());
    ASSERT_EQ(1u, uploads.size());
    Matrix44 uploaded;
    std::memcpy(&uploaded.m[0][0], &uploads[0][4], sizeof(Matrix44));
    EXPECT_EQ(0, std::memcmp(&draw->viewState.screenTransform, &uploaded, sizeof(Matrix44)));
    ExpectVertex(draws[0].Vertex(3), 640, 360, 0, 0x80FFFFFFu);
    ExpectVertex(draws[0].Vertex(2), 0, 360, 0, 0x80FFFFFFu);
    ExpectVertex(draws[0].Vertex(1), 640, 0, 0, 0xFF000000u);
}

TEST_F(DebugShapesTest, DebugTransformUploadsTheGivenWorldAndLeavesTheWorldAsItWas) {
    ViewState& state = draw->viewState;
    state.view = Matrix44::Identity();
    state.projection = Matrix44::Identity();
    state.world = Matrix44::Identity();
    state.world.m[3][0] = 5.0f; // translate x by 5
    const Matrix44 before = state.world;
    Matrix44 scale = Matrix44::Identity();
    scale.m[0][0] = 2.0f;

    EmDrawContext::SetDebugTransform(draw, true, &scale);
    EmDrawContext::SetDebugTransform(draw, false, nullptr);
    Draws();
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ(0, std::memcmp(&before, &state.world, sizeof(Matrix44)));

    // Transposed scale x translate: row 0 = (2, 0, 0, 5).
    Matrix44 uploaded;
    Matrix44 reference;
    GetWorldViewProjectionTransposed(state, &reference); // the restored world
    std::memcpy(&uploaded.m[0][0], &uploads[0][4], sizeof(Matrix44));
    EXPECT_FLOAT_EQ(2.0f, uploaded.m[0][0]);
    EXPECT_FLOAT_EQ(5.0f, uploaded.m[0][3]);
    std::memcpy(&uploaded.m[0][0], &uploads[1][4], sizeof(Matrix44));
    EXPECT_FLOAT_EQ(1.0f, uploaded.m[0][0]);
    EXPECT_FLOAT_EQ(0.0f, uploaded.m[0][3]);
    EXPECT_FLOAT_EQ(5.0f, reference.m[0][3]);
}

TEST_F(DebugShapesTest, BindingADebugTechniqueRefreshesThePerDrawConstantsFirst) {
    ViewState& state = draw->viewState;
    state.view = Matrix44::Identity();
    state.view.m[3][2] = 2.0f; // view-space depth = point z + 2
    state.projectionScalePoint = Vector4{0.0f, 0.0f, 2.0f, 0.5f};
    struct Case {
        const char* name;
        int32_t flag;
        float z; // point z
        bool vector;
    };
    const Case cases[] = {
        {"switch on, in front", 1, 2.0f, true},
        {"switch on, behind the camera", 1, -3.0f, false},
        {"switch off", 0, 2.0f, false},
    };
    for (const Case& c : cases) {
        recording.fixed->Reset();
        state.projectionScaleFlag = c.flag;
        state.projectionScalePoint.z = c.z;
        EmDrawContext::BindDebugTechnique(draw, DebugTechnique::kColor);
        // The switch in vertex integer register 2, then (1/z, 1/z, 0, w) in vertex register 45.
        const uint64_t* p = recording.packets.data();
        ASSERT_EQ(static_cast<uint32_t>(PacketOpcode::SetVertexIntConstants), PacketOpcodeOf(p[0])) << c.name;
        EXPECT_EQ((2u << 16) | 1u, static_cast<uint32_t>(p[1])) << c.name;
        EXPECT_EQ(c.flag, static_cast<int32_t>(p[3] & 0xFFFFFFFFu)) << c.name;
        const uint64_t* next = p + PacketLengthOf(p[0]);
        const bool vector = next < recording.packets.data() + recording.Words() &&
                            PacketOpcodeOf(next[0]) == static_cast<uint32_t>(PacketOpcode::SetVertexConstant);
        ASSERT_EQ(c.vector, vector) << c.name;
        if (vector) {
            EXPECT_EQ(45u, static_cast<uint32_t>(next[1]));
            float v[4];
            std::memcpy(v, &next[4], sizeof(v));
            EXPECT_FLOAT_EQ(0.25f, v[0]);
            EXPECT_FLOAT_EQ(0.25f, v[1]);
            EXPECT_FLOAT_EQ(0.0f, v[2]);
            EXPECT_FLOAT_EQ(0.5f, v[3]);
        }
    }
    // Without a writer nothing is refreshed or bound.
    draw->commandContext.AttachWriter(nullptr);
    EmDrawContext::BindDebugTechnique(draw, DebugTechnique::kColor);
}

TEST(DebugShapesOrthoTest, OrthoOffCenterFillsTheMatrixFromTheBounds) {
    Matrix44 m;
    MakeOrthoOffCenter(&m, 0.0f, 1280.0f, 720.0f, 0.0f, 0.0f, 1.0f);
    const float expected[16] = {2.0f / 1280, 0, 0, 0, 0, -2.0f / 720, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(expected[i], m[i]) << i;
    }
    MakeOrthoOffCenter(nullptr, 0, 1, 0, 1, 0, 1);
    EXPECT_STREQ("Color", DebugTechnique::NameOf(DebugTechnique::kColor));
    EXPECT_STREQ("Decal", DebugTechnique::NameOf(DebugTechnique::kDecal));
    EXPECT_EQ(nullptr, DebugTechnique::NameOf(4));
    EXPECT_EQ(nullptr, DebugTechnique::NameOf(-1));
}

} // namespace
} // namespace Vantor
