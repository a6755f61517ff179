#include "engine/graphics/ViewState.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace Vantor {
namespace {

uint64_t F(float value) {
    return std::bit_cast<uint32_t>(value);
}
uint64_t Pair(float low, float high) {
    return F(low) | (F(high) << 32);
}
// A single-register packet of that opcode.
std::vector<uint64_t> Register(uint32_t opcode, uint64_t reg, float x, float y, float z, float w) {
    return {(uint64_t{opcode} << 16) | 6, reg, 0, 0, Pair(x, y), Pair(z, w)};
}
std::vector<uint64_t> IntRegister(uint32_t opcode, uint32_t reg, int32_t value) {
    return {(uint64_t{opcode} << 16) | 4, (uint64_t{reg} << 16) | 1, 0, static_cast<uint32_t>(value)};
}

class ViewStateUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_packets.assign(4096, 0);
        m_writer.SetBuffers(m_packets.data(), nullptr);
        m_sink.writer = &m_writer;
        m_sink.keyWord = &m_key;
        m_state.sink = &m_sink;
    }
    std::vector<uint64_t> Words() const {
        return std::vector<uint64_t>(m_packets.data(), static_cast<const uint64_t*>(m_writer.PacketPosition()));
    }
    static void Append(std::vector<uint64_t>& to, const std::vector<uint64_t>& words) {
        to.insert(to.end(), words.begin(), words.end());
    }

    std::vector<uint64_t> m_packets;
    FixedCommandWriter m_writer;
    uint32_t m_key = 0;
    PacketSink m_sink;
    ViewState m_state;
};

TEST(ViewStateTest, WorldViewIsCachedUntilItsDirtyBitIsSet) {
    ViewState state;
    state.world = Matrix44::Identity();
    state.world.m[3][0] = 2.0f;
    state.view = Matrix44::Identity();
    state.view.m[3][1] = 3.0f;
    state.matrixDirty |= ViewDirty::kWorldView;
    const Matrix44 expected = state.world * state.view;
    EXPECT_EQ(state.GetWorldView(), expected);
    EXPECT_EQ(state.matrixDirty & ViewDirty::kWorldView, 0u);
    state.view.m[3][1] = 7.0f; // not marked: the cache holds
    EXPECT_EQ(state.GetWorldView(), expected);
    state.matrixDirty |= ViewDirty::kWorldView;
    EXPECT_EQ(state.GetWorldView().m[3][1], 7.0f);
}

TEST_F(ViewStateUploadTest, DefaultFogUpload) {
    m_state.UploadFog();
    std::vector<uint64_t> expected;
    Append(expected, IntRegister(0x35, 2, 0));
    Append(expected, Register(0x2F, 51, 10.0f, 200.0f, 200.0f / 190.0f, -1.0f / 190.0f));
    Append(expected, Register(0x2F, 50, 1000.0f, 1.0f, 200.0f / 190.0f, -1.0f / 190.0f));
    Append(expected, Register(0x33, 8, 0.7f, 0.6f, 0.5f, 1.0f));
    Append(expected, Register(0x33, 9, 0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(expected, Words());
}

TEST_F(ViewStateUploadTest, ProjectionScaleWritesOnlyTheFlagBehindTheCamera) {
    m_state.view = Matrix44::Identity();
    struct Case {
        int32_t flag;
        float z;
        bool vector;
    };
    for (const Case& c : {Case{0, 4.0f, false}, Case{1, -2.0f, false}, Case{1, 0.0f, false}, Case{1, 4.0f, true}}) {
        m_writer.Reset();
        m_state.projectionScaleFlag = c.flag;
        m_state.projectionScalePoint = {0, 0, c.z, 0.5f};
        m_state.UploadProjectionScale();
        std::vector<uint64_t> expected = IntRegister(0x31, 2, c.flag);
        if (c.vector) {
            Append(expected, Register(0x2F, 45, 0.25f, 0.25f, 0.0f, 0.5f));
        }
        EXPECT_EQ(expected, Words()) << c.flag << " " << c.z;
    }
}

TEST_F(ViewStateUploadTest, OptionalPixelFeaturesAndFades) {
    m_state.SetPixelOption(0);
    m_state.SetDepthFade(1);
    m_state.UploadFadeColors();
    m_state.UploadAmbientOcclusion();
    std::vector<uint64_t> expected = IntRegister(0x35, 3, 0);
    Append(expected, IntRegister(0x35, 4, 1));
    const float range = 10.0f - 0.1f;
    Append(expected, Register(0x2F, 44, 0.1f, range, 10.0f / range, -1.0f / range));
    Append(expected, Register(0x33, 10, 1, 1, 1, 0));
    Append(expected, Register(0x33, 11, 0, 0, 0, 1));
    Append(expected, Register(0x33, 12, 0, 0, 0, 1));
    Append(expected, IntRegister(0x31, 3, 0));
    Append(expected, Register(0x2F, 40, 0, 0, 0, 1));
    EXPECT_EQ(expected, Words());
}

TEST_F(ViewStateUploadTest, WorldViewProjectionIsCachedAndTransposed) {
    m_state.world = Matrix44::Identity();
    m_state.view = Matrix44::Identity();
    m_state.projection = Matrix44::Identity();
    m_state.projection.m[3][0] = 5.0f; // a translation row
    Matrix44 out;
    GetWorldViewProjectionTransposed(m_state, &out);
    EXPECT_EQ(5.0f, out.m[0][3]);
    EXPECT_EQ(0u, m_state.matrixDirty & ViewDirty::kWorldViewProjection);
    m_state.projection.m[3][0] = 7.0f; // not dirty: the cache stays
    GetWorldViewProjectionTransposed(m_state, &out);
    EXPECT_EQ(5.0f, out.m[0][3]);

    m_state.UploadWorldViewProjection();
    const auto packets = TestSupport::DecodeBlock(m_packets.data(), {false, true, 1});
    ASSERT_EQ(1u, packets.size());
    EXPECT_TRUE(packets[0].Is(PacketOpcode::SetVertexConstants));
    EXPECT_EQ(Pair(0.0f, 5.0f), packets[0].Word(5)); // row 0: (1, 0, 0, 5)
}

TEST(ViewStateTest, ScreenSizeMapsPixelsToClipSpace) {
    ViewState state;
    state.SetScreenSize(0, -5);
    EXPECT_EQ(1u, state.screenWidth);
    EXPECT_EQ(2.0f, state.screenTransform.m[0][0]);
    EXPECT_EQ(-1.0f, state.screenTransform.m[0][3]);
    EXPECT_EQ(-2.0f, state.screenTransform.m[1][1]);
    EXPECT_EQ(1.0f, state.screenTransform.m[1][3]);
    state.SetScreenSize(1280, 720);
    EXPECT_FLOAT_EQ(2.0f / 1280.0f, state.screenTransform.m[0][0]);
}

TEST(ViewStateTest, DefaultsAndAmbientTerms) {
    ViewState state;
    EXPECT_EQ(31u, state.matrixDirty);
    EXPECT_EQ(7u, state.ambientDirty);
    EXPECT_EQ(1280u, state.screenWidth);
    EXPECT_EQ(0.5f + 1.0f / 2048.0f, state.shadowMapBias.m[3][0]);
    EXPECT_EQ(1024.0f, state.sceneValues[0]);
    // The default view looks from (7, 4, 7) at the origin: the origin lies on the view z axis.
    const float distance = std::sqrt(49.0f + 16.0f + 49.0f);
    EXPECT_NEAR(distance, state.view.m[3][2], 1e-4f);
    EXPECT_NEAR(0.0f, state.view.m[3][0], 1e-5f);
    state.ambientA = {0.8f, 0.8f, 0.8f, 0.5f}; // w scales the colour
    state.UpdateAmbientTerms();
    EXPECT_EQ(0u, state.ambientDirty);
    EXPECT_NEAR((0.4f + 0.2f - 1.0f) * 0.25f, state.ambientTerms[0].x, 1e-6f);
    EXPECT_NEAR((0.4f - 0.2f) * 0.5f, state.ambientTerms[1].y, 1e-6f);
    EXPECT_NEAR((0.4f + 1.0f + 0.2f) * 0.25f, state.ambientTerms[2].z, 1e-6f);
    EXPECT_EQ(1.0f, state.ambientTerms[0].w);
    state.PushMatrix(Matrix44::Identity());
    state.ResetViewState();
    EXPECT_EQ(0u, state.MatrixStackSize());
}

TEST(ViewStateTest, MatrixStackIsLastInFirstOut) {
    ViewState state;
    Matrix44 out = Matrix44::Identity();
    EXPECT_EQ(0, state.PopMatrix(&out));
    EXPECT_EQ(Matrix44::Identity(), out);
    Matrix44 a = Matrix44::Identity();
    a.m[0][1] = 2.0f;
    Matrix44 b = Matrix44::Identity();
    b.m[0][1] = 3.0f;
    state.PushMatrix(a);
    state.PushMatrix(b);
    EXPECT_EQ(1, state.PopMatrix(&out));
    EXPECT_EQ(b, out);
    EXPECT_EQ(1, state.PopMatrix(&out));
    EXPECT_EQ(a, out);
    EXPECT_EQ(0, state.PopMatrix(&out));
}

TEST(ViewStateTest, BoundsInView) {
    const ViewSettings settings;
    const Matrix44 identity = Matrix44::Identity();
    struct Case {
        float z;
        float halfExtent;
        float margin;
        int32_t expected;
    };
    const Case cases[] = {
        {50.0f, 0.5f, 0.0f, 1},    // well inside
        {0.1f, 1.0f, 0.0f, -1},    // straddles the near plane
        {-10.0f, 1.0f, 0.0f, 0},   // wholly behind the near plane
        {2000.0f, 1.0f, 0.0f, 0},  // beyond the far plane
        {50.0f, 0.5f, 100.0f, -1}, // inside, but within the margin
    };
    for (const Case& c : cases) {
        ViewBounds bounds;
        bounds.centre = {0, 0, c.z, 1};
        bounds.minimum = {-c.halfExtent, -c.halfExtent, -c.halfExtent, 0};
        bounds.maximum = {c.halfExtent, c.halfExtent, c.halfExtent, c.margin};
        Vector4 point;
        EXPECT_EQ(c.expected, TestBoundsInView(&point, identity, identity, settings.frustum, bounds)) << c.z;
        EXPECT_EQ(c.z, point.z);
    }
    // Far to the side of the frustum.
    ViewBounds side;
    side.centre = {500, 0, 50, 1};
    side.maximum = {1, 1, 1, 0};
    Vector4 point;
    EXPECT_EQ(0, TestBoundsInView(&point, identity, identity, settings.frustum, side));
}

TEST(ViewSettingsTest, Defaults) {
    const ViewSettings settings;
    EXPECT_EQ(0x87u, settings.flags);
    EXPECT_EQ(7u, settings.word1);
    EXPECT_EQ(4, settings.value);
    EXPECT_FLOAT_EQ(0.1f, settings.frustum.nearDistance);
    EXPECT_GT(settings.frustum.horizontalPlane[0], 0.0f);
    EXPECT_EQ(Matrix44::Identity(), settings.matrix);
}

} // namespace
} // namespace Vantor
