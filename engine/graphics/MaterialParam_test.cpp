#include "engine/graphics/MaterialParam.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/ParamNameInfo.h"
#include "engine/graphics/tests/support/ConstantUploads.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using TestSupport::ConstantUpload;

float ParamTestFloat(uint32_t word) {
    return std::bit_cast<float>(word);
}

class MaterialParamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, InitSceneParamPool(8));
        ASSERT_EQ(0, InitValueParamPool(8));
    }
    void TearDown() override {
        DestroySceneParamPool();
        DestroyValueParamPool();
    }

    std::vector<ConstantUpload> Uploads() const { return TestSupport::DecodeConstantUploads(m_context.packets.data()); }

    RecordingDrawContext m_context{8192};
};

// (stage, register, count) of every upload, in stream order.
std::vector<std::string> ParamTestShape(const std::vector<ConstantUpload>& uploads) {
    std::vector<std::string> shape;
    for (const ConstantUpload& upload : uploads) {
        const char* stage = upload.stage == ConstantUpload::Vertex      ? "v"
                            : upload.stage == ConstantUpload::Pixel     ? "p"
                            : upload.stage == ConstantUpload::VertexInt ? "vi"
                            : upload.stage == ConstantUpload::PixelInt  ? "pi"
                                                                        : "?";
        shape.push_back(std::string(stage) + std::to_string(upload.reg) + "x" + std::to_string(upload.count));
    }
    return shape;
}

TEST_F(MaterialParamTest, BuildFollowsTheMaskWordsInMaskRowOrder) {
    struct Case {
        const char* what;
        uint32_t masks[6];
        int32_t scene;
        int32_t value;
    };
    const Case cases[] = {
        {"all zero", {0, 0, 0, 0, 0, 0}, 0, 0},
        {"bits past each group's last row", {~0x3FFu, ~0x3FFFFFu, 0, ~0x1Fu, 0, ~0xFu}, 0, 0},
        {"a mixed line", {(1u << 6) | 1u, 1u << 14, (1u << 29) | 1u, 1u << 4, 1u, 1u << 3}, 3, 5},
        {"every row", {0x3FFu, 0x3FFFFFu, ~0u, 0x1Fu, ~0u, 0xFu}, 32, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaterialParamList list;
        list.Build(c.masks);
        EXPECT_EQ(c.scene, list.CountScene());
        EXPECT_EQ(c.value, list.CountValue());
    }

    const uint32_t mixed[6] = {(1u << 6) | 1u, 1u << 14, (1u << 29) | 1u, 1u << 4, 1u, 1u << 3};
    MaterialParamList list;
    list.Build(mixed);
    list.Apply(m_context.draw);
    const std::vector<std::string> expected = {"v0x4",  "v32x3", "v70x1", "v59x1", "vi8x4",
                                               "v97x1", "p22x1", "p60x1"};
    EXPECT_EQ(expected, ParamTestShape(Uploads()));
}

TEST_F(MaterialParamTest, AFullValuePoolLeavesTheValueListEmptyAndRoomForKGivesTheFirstRows) {
    std::vector<ValueParam*> fillers;
    while (ValueParam* param = CreateVertexValueParam(0)) {
        fillers.push_back(param);
    }
    ASSERT_EQ(256u, fillers.size());
    const uint32_t masks[6] = {1u, 1u, 0x7u, 0, 0x3u, 0};
    MaterialParamList list;
    list.Build(masks);
    EXPECT_EQ(2, list.CountScene());
    EXPECT_EQ(0, list.CountValue());

    fillers.back()->Destroy();
    fillers.pop_back();
    fillers.back()->Destroy();
    fillers.pop_back();
    list.Build(masks); // clears first, then builds again
    ASSERT_EQ(2, list.CountValue());
    list.Apply(m_context.draw);
    const std::vector<std::string> expected = {"v0x4", "v93x1", "v59x1", "v62x1"};
    EXPECT_EQ(expected, ParamTestShape(Uploads()));
    list.Clear();
    for (ValueParam* param : fillers) {
        param->Destroy();
    }
    EXPECT_EQ(0, GetValueParamPool()->table.GetUsed());
    EXPECT_EQ(0, GetSceneParamPool()->table.GetUsed());
}

TEST_F(MaterialParamTest, ClearFreesEverySlotOnceAndFreedHandlesNoLongerResolve) {
    const uint32_t masks[6] = {0x3u, 0x1u, 0x1u, 0, 0x1u, 0};
    MaterialParamList list;
    list.Clear(); // empty lists: nothing happens
    list.Build(masks);
    const uint32_t sceneHandle = list.GetSceneHead()->handle;
    const uint32_t valueHandle = list.GetValueHead()->handle;
    EXPECT_EQ(HandleTag::kMaterialSceneParameters, GpuHandle::TagOf(sceneHandle));
    EXPECT_EQ(HandleTag::kMaterialValueParameters, GpuHandle::TagOf(valueHandle));
    EXPECT_EQ(3, GetSceneParamPool()->table.GetUsed());
    EXPECT_EQ(2, GetValueParamPool()->table.GetUsed());
    list.Clear();
    list.Clear();
    EXPECT_EQ(nullptr, list.GetSceneHead());
    EXPECT_EQ(nullptr, list.GetValueHead());
    EXPECT_EQ(0, GetSceneParamPool()->table.GetUsed());
    EXPECT_EQ(0, GetValueParamPool()->table.GetUsed());
    EXPECT_EQ(nullptr, GetSceneParamPool()->table.Resolve(sceneHandle));
    EXPECT_EQ(nullptr, GetValueParamPool()->table.Resolve(valueHandle));
}

TEST_F(MaterialParamTest, PoolsRefuseAResetWhileBindingsLiveAndListsOutliveTheirPools) {
    const uint32_t masks[6] = {0x1u, 0, 0x1u, 0, 0, 0};
    MaterialParamList list;
    list.Build(masks);
    EXPECT_EQ(-1, InitSceneParamPool(8));
    EXPECT_EQ(-1, InitValueParamPool(8));
    EXPECT_EQ(1, GetSceneParamPool()->table.GetUsed()); // nothing was handed out again

    DestroySceneParamPool();
    DestroyValueParamPool();
    list.Clear(); // the bindings went with the pools: only the heads are dropped
    EXPECT_EQ(nullptr, list.GetSceneHead());
    EXPECT_EQ(nullptr, list.GetValueHead());
    EXPECT_EQ(nullptr, CreateMatrixParam(0));
    EXPECT_EQ(nullptr, CreatePixelValueParam(0));
    ASSERT_EQ(0, InitSceneParamPool(8));
    ASSERT_EQ(0, InitValueParamPool(8));
    EXPECT_EQ(nullptr, CreateMatrixParam(10));
    EXPECT_EQ(nullptr, CreateGlobalParam(-1));
    EXPECT_EQ(nullptr, CreateVertexValueParam(37));
    EXPECT_EQ(nullptr, CreatePixelValueParam(36));
}

TEST_F(MaterialParamTest, EveryValueKindStartsAtItsChannelDefaultsAndRefusesChannel102) {
    auto check = [](ValueParam* param, const char* kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(nullptr, param);
        uint32_t out[8] = {};
        int32_t owned = 0;
        for (int32_t channel = 0; channel < kParamChannelCount; ++channel) {
            if (param->GetValue(channel, out, 1) == 1) {
                ++owned;
                EXPECT_FLOAT_EQ(ParamChannelDefault(channel), ParamTestFloat(out[0])) << kParamChannels[channel].name;
            }
        }
        std::vector<uint8_t> file;
        EXPECT_EQ(owned, param->Write(file, false));
        EXPECT_EQ(static_cast<size_t>(owned) * sizeof(ParamRecord), file.size());
        const float one = 1.0f;
        EXPECT_EQ(0, param->SetValue(102, &one, 1));
        EXPECT_EQ(0, param->GetValue(102, out, 1));
        param->Destroy();
    };
    for (int32_t row = 0; row < static_cast<int32_t>(kVertexValueParamCount); ++row) {
        check(CreateVertexValueParam(row), kVertexValueParamNames[row].name);
    }
    for (int32_t row = 0; row < static_cast<int32_t>(kPixelValueParamCount); ++row) {
        check(CreatePixelValueParam(row), kPixelValueParamNames[row].name);
    }
}

TEST_F(MaterialParamTest, OneChannelSetsEveryKindThatOwnsIt) {
    const uint32_t masks[6] = {0, 0, (1u << 0) | (1u << 11), 0, (1u << 0) | (1u << 11), 0};
    MaterialParamList list;
    list.Build(masks);
    const float red = 0.25f;
    EXPECT_EQ(2, list.SetValue(FindParamChannel("matdifr"), &red, 1));
    for (ValueParam* param = list.GetValueHead(); param != nullptr; param = param->NextValue()) {
        uint32_t out = 0;
        if (param->GetValue(0, &out, 1) == 1) {
            EXPECT_EQ(0.25f, ParamTestFloat(out));
        }
    }
    // "Rim_VS" answers the specular-term channels, "Rim_PS" the rim channels.
    const float coefficient = 3.0f;
    EXPECT_EQ(1, list.SetValue(FindParamChannel("SpcCoeff"), &coefficient, 1));
    EXPECT_EQ(1, list.SetValue(FindParamChannel("RimCoeff"), &coefficient, 1));
    list.Apply(m_context.draw);
    const auto uploads = Uploads();
    ASSERT_EQ(4u, uploads.size());
    EXPECT_EQ(72u, uploads[1].reg); // Rim_VS
    EXPECT_EQ(std::vector<float>({3.0f, 8.0f, 0.0f, 0.0f}), uploads[1].floats);
    EXPECT_EQ(35u, uploads[3].reg); // Rim_PS
    EXPECT_EQ(std::vector<float>({3.0f, 8.0f, 0.0f, 0.0f}), uploads[3].floats);
    EXPECT_EQ(-1, FindParamChannel("MatDifRX"));
    EXPECT_EQ(101, FindParamChannel("EDGEOFFSET"));
}

TEST_F(MaterialParamTest, VectorChannelsMoveAtMostTheComponentCount) {
    ValueParam* diffuse = CreateVertexValueParam(2);
    ASSERT_NE(nullptr, diffuse);
    const float values[8] = {2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(1, diffuse->SetValue(103, values, 8));
    EXPECT_EQ(2.0f, ParamTestFloat(diffuse->words[0]));
    EXPECT_EQ(5.0f, ParamTestFloat(diffuse->words[3]));
    EXPECT_EQ(2u, diffuse->words[4]); // the index word is untouched
    EXPECT_EQ(1, diffuse->SetValue(103, values + 4, -3));
    EXPECT_EQ(2.0f, ParamTestFloat(diffuse->words[0]));
    float out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(1, diffuse->GetValue(103, out, 8));
    EXPECT_EQ(5.0f, out[3]);
    EXPECT_EQ(-1.0f, out[4]);
    diffuse->Destroy();

    ValueParam* colour = CreatePixelValueParam(18); // colour 1
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(0, colour->SetValue(107, values, 4)); // colour 0's vector
    EXPECT_EQ(1, colour->SetValue(108, values, 4));
    EXPECT_EQ(1u, colour->words[0]);
    EXPECT_EQ(2.0f, ParamTestFloat(colour->words[1]));
    EXPECT_EQ(5.0f, ParamTestFloat(colour->words[4]));
    EXPECT_EQ(0, colour->SetValue(27, values, 1)); // "MatCol0R"
    EXPECT_EQ(1, colour->SetValue(31, values + 7, 1));
    EXPECT_EQ(9.0f, ParamTestFloat(colour->words[1]));
    colour->Destroy();
}

TEST_F(MaterialParamTest, FlagsTruncateTowardZeroAndSaturate) {
    ValueParam* flags = CreateVertexValueParam(29);
    ASSERT_NE(nullptr, flags);
    struct Case {
        float in;
        int32_t stored;
        float read;
    };
    const Case cases[] = {
        {1.9f, 1, 1.0f},
        {-0.7f, 0, 0.0f},
        {-2.5f, -2, -2.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
        {3.0e9f, std::numeric_limits<int32_t>::max(), 2147483648.0f},
        {-3.0e9f, std::numeric_limits<int32_t>::min(), -2147483648.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, flags->SetValue(76, &c.in, 1));
        EXPECT_EQ(c.stored, static_cast<int32_t>(flags->words[1])) << c.in;
        float read = -1.0f;
        EXPECT_EQ(1, flags->GetValue(76, &read, 1));
        EXPECT_EQ(c.read, read);
    }
    flags->Destroy();
}

TEST_F(MaterialParamTest, WriteEmitsRecordsWithTheirByteOrder) {
    ValueParam* flags = CreateVertexValueParam(29);
    const float one = 1.0f;
    flags->SetValue(75, &one, 1);
    std::vector<uint8_t> file;
    ASSERT_EQ(4, flags->Write(file, true));
    ASSERT_EQ(160u, file.size());
    EXPECT_STREQ("VsFlag0", reinterpret_cast<const char*>(file.data()));
    EXPECT_EQ(std::vector<uint8_t>({0, 1, 0, 0, 0, 0, 0, 1}), std::vector<uint8_t>(file.begin() + 32, file.begin() + 40));
    EXPECT_STREQ("VsFlag1", reinterpret_cast<const char*>(file.data() + 40));
    file.clear();
    ASSERT_EQ(4, flags->Write(file, false));
    EXPECT_EQ(std::vector<uint8_t>({1, 0, 0, 0, 1, 0, 0, 0}), std::vector<uint8_t>(file.begin() + 32, file.begin() + 40));
    flags->Destroy();

    ValueParam* incidence = CreateVertexValueParam(32);
    file.clear();
    ASSERT_EQ(3, incidence->Write(file, false));
    ParamRecord records[3];
    std::memcpy(records, file.data(), sizeof(records));
    EXPECT_STREQ("IncidencePower", records[0].name);
    EXPECT_STREQ("IncidenceAlphaBias", records[1].name);
    EXPECT_STREQ("IncidenceAlphaPower", records[2].name);
    EXPECT_EQ(0, records[2].valueType);
    EXPECT_EQ(8.0f, ParamTestFloat(records[2].value));
    incidence->Destroy();

    ValueParam* gradient = CreatePixelValueParam(32);
    file.clear();
    ASSERT_EQ(2, gradient->Write(file, true));
    EXPECT_STREQ("GradientSpeed", reinterpret_cast<const char*>(file.data() + 40));
    gradient->Destroy();
}

// A view state whose inputs give distinct, checkable products.
void ParamTestFixtureView(ViewState& state) {
    state.world = Matrix44::Identity();
    state.world.m[0][0] = 2.0f;
    state.world.m[3][0] = 1.0f;
    state.world.m[3][1] = 2.0f;
    state.world.m[3][2] = 3.0f;
    state.view = Matrix44::Identity();
    state.view.m[3][2] = 5.0f;
    state.projection = Matrix44::Identity();
    state.projection.m[2][3] = 1.0f;
    state.matrixDirty = ViewDirty::kAllMatrices;
}

TEST_F(MaterialParamTest, TransformKindsUploadTheirProducts) {
    ViewState& state = m_context.draw.viewState;
    ParamTestFixtureView(state);
    const uint32_t masks[6] = {0x3FFu, 0, 0, 0, 0, 0};
    MaterialParamList list;
    list.Build(masks);
    list.Apply(m_context.draw);
    const auto uploads = Uploads();
    const std::vector<std::string> expected = {"v0x4",  "v4x4",  "v24x4", "v28x4", "v8x4", "v12x4",
                                               "v32x3", "v36x3", "v16x4", "v20x4"};
    ASSERT_EQ(expected, ParamTestShape(uploads));
    const Matrix44 wvp = (state.world * state.view * state.projection).Transpose();
    EXPECT_EQ(std::vector<float>(&wvp.m[0][0], &wvp.m[0][0] + 16), uploads[0].floats);
    const Matrix44 vp = (state.view * state.projection).Transpose();
    EXPECT_EQ(std::vector<float>(&vp.m[0][0], &vp.m[0][0] + 16), uploads[1].floats);
    // "WIT": the inverse, not transposed: its translation row reaches register 15.
    EXPECT_EQ(0.5f, uploads[5].At(0));
    EXPECT_EQ(-0.5f, uploads[5].At(12));
    EXPECT_EQ(-3.0f, uploads[5].At(14));
    // "WV": columns 0-2 of W x V (column 2 carries the z translation 3 + 5).
    EXPECT_EQ(8.0f, uploads[6].At(11));
    // "W": column 0 is (2, 0, 0, 1).
    EXPECT_EQ(std::vector<float>({2, 0, 0, 1}), std::vector<float>(uploads[7].floats.begin(), uploads[7].floats.begin() + 4));

    // Changing W without dirty bits keeps the cached products of "WVP" and "WV".
    state.world.m[3][2] = 100.0f;
    m_context.fixed->SetBuffers(m_context.packets.data(), nullptr);
    std::fill(m_context.packets.begin(), m_context.packets.end(), 0);
    list.Apply(m_context.draw);
    const auto again = Uploads();
    EXPECT_EQ(uploads[0].floats, again[0].floats);
    EXPECT_EQ(8.0f, again[6].At(11));
    EXPECT_EQ(100.0f, again[7].At(11)); // "W" reads the world matrix itself
}

TEST_F(MaterialParamTest, GlobalKindsFollowTheirEdgeCases) {
    ViewState& state = m_context.draw.viewState;
    ParamTestFixtureView(state);
    state.world = Matrix44::Identity();
    state.matrixDirty = ViewDirty::kAllMatrices;
    state.lightDirections[0] = {0, 0, 0, 0};  // length 0: uploaded unnormalised
    state.lightDirections[2] = {0, 3, 0, 0};
    state.projectionScaleFlag = 1;
    state.projectionScalePoint = {0, 0, -10, 7}; // behind the camera: only the flag
    state.rimColour = {1, 0.5f, 0.25f, 2};
    state.rimLow = -1.0f;
    state.rimHigh = -2.0f;
    state.userFlags[2] = 9;
    // FadeColor, ProjScale, LightVec0_VS, LightVec2_PS, EyePos_PS, RimLight_VS, UserFlag2_VS.
    const uint32_t masks[6] = {0, (1u << 2) | (1u << 5) | (1u << 6) | (1u << 12) | (1u << 15) | (1u << 16) | (1u << 20),
                               0, 0, 0, 0};
    MaterialParamList list;
    list.Build(masks);
    list.Apply(m_context.draw);
    const auto uploads = Uploads();
    const std::vector<std::string> expected = {"p10x1", "p11x1", "p12x1", "vi2x1", "v58x1",
                                               "p27x1", "p33x1", "v54x1", "vi14x1"};
    ASSERT_EQ(expected, ParamTestShape(uploads));
    EXPECT_EQ(1, uploads[3].ints[0]);
    EXPECT_EQ(std::vector<float>({-0.0f, -0.0f, -0.0f, -0.0f}), uploads[4].floats);
    EXPECT_EQ(std::vector<float>({-0.0f, -1.0f, -0.0f, -0.0f}), uploads[5].floats);
    EXPECT_EQ(std::vector<float>({0.0f, 0.0f, -5.0f, 1.0f}), uploads[6].floats); // the eye behind the origin
    // d = 0 (view column 2 . (0, 0, 0)), h = 0.5: colours between the negative products, w 0.
    EXPECT_FLOAT_EQ(-3.0f, uploads[7].At(0));
    EXPECT_FLOAT_EQ(-1.5f, uploads[7].At(1));
    EXPECT_FLOAT_EQ(0.0f, uploads[7].At(3));
    EXPECT_EQ(9, uploads[8].ints[0]);

    // In front of the camera the projection scale is uploaded; with the flag 0 only the flag.
    state.projectionScalePoint = {0, 0, -1, 7};
    std::fill(m_context.packets.begin(), m_context.packets.end(), 0);
    m_context.fixed->SetBuffers(m_context.packets.data(), nullptr);
    const uint32_t scaleOnly[6] = {0, 1u << 5, 0, 0, 0, 0};
    MaterialParamList scale;
    scale.Build(scaleOnly);
    scale.Apply(m_context.draw);
    state.projectionScaleFlag = 0;
    scale.Apply(m_context.draw);
    const auto scaled = Uploads();
    ASSERT_EQ((std::vector<std::string>{"vi2x1", "v45x1", "vi2x1"}), ParamTestShape(scaled));
    EXPECT_EQ(std::vector<float>({0.25f, 0.25f, 0.0f, 7.0f}), scaled[1].floats);
    EXPECT_EQ(0, scaled[2].ints[0]);
}

TEST_F(MaterialParamTest, ValueKindsCombineTheirValuesWithTheContext) {
    ViewState& state = m_context.draw.viewState;
    state.lightDiffuse[0] = {0.5f, 1.0f, 1.0f, 2.0f};
    state.lightDiffuse[2] = {0.25f, 0.5f, 1.0f, 4.0f};
    state.ambientA = {1, 1, 1, 1};
    state.ambientB = {0, 0, 0, 1};
    state.ambientC = {1, 1, 1, 1};
    state.ambientDirty = ViewDirty::kAllAmbient;
    state.overrideMask = (1u << 17) | (1u << 1) | (1u << 5);
    state.scrollOverrides[1] = {7, 8, 9, 10};
    state.colourOverrides[1] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Pixel: MatDif0, MatDif2, MatAmb, TexScrl1, MatCol1, MatCol5, Edge.
    const uint32_t masks[6] = {0, 0, 0, 0, (1u << 0) | (1u << 2) | (1u << 9) | (1u << 14) | (1u << 18) | (1u << 22), 1u << 3};
    MaterialParamList list;
    list.Build(masks);
    const float half = 0.5f;
    list.SetValue(0, &half, 1);               // "MatDifR"
    list.SetValue(3, &half, 1);               // "MatDifScale": never uploaded
    list.SetValue(100, &half, 1);             // "EdgeScale": never uploaded
    list.Apply(m_context.draw);
    const auto uploads = Uploads();
    const std::vector<std::string> expected = {"p22x1", "p28x1", "p18x1", "p19x1", "p20x1",
                                               "p38x1", "p42x1", "p46x1", "p60x1"};
    ASSERT_EQ(expected, ParamTestShape(uploads));
    EXPECT_EQ(std::vector<float>({0.5f, 2.0f, 2.0f, 1.0f}), uploads[0].floats);  // c x R x a
    EXPECT_EQ(std::vector<float>({1.0f, 2.0f, 4.0f, 1.0f}), uploads[1].floats);  // light 2 only
    EXPECT_EQ(std::vector<float>({0.5f, 0.5f, 0.5f, 1.0f}), uploads[2].floats);  // Q1 = (A + C) / 4
    EXPECT_EQ(std::vector<float>({0.0f, 0.0f, 0.0f, 1.0f}), uploads[3].floats);  // Q2
    EXPECT_EQ(std::vector<float>({7.0f, 8.0f, 9.0f, 10.0f}), uploads[5].floats); // scroll override 1
    EXPECT_EQ(std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f}), uploads[6].floats);  // colour override 1
    EXPECT_EQ(std::vector<float>({1.0f, 1.0f, 1.0f, 1.0f}), uploads[7].floats);  // colour 5: its own
    EXPECT_EQ(std::vector<float>({1.0f, 1.0f, 1.0f, 1.0f}), uploads[8].floats);  // a fresh edge

    // Ambient terms stay until their dirty bits are set.
    state.ambientB = {1, 1, 1, 1};
    std::fill(m_context.packets.begin(), m_context.packets.end(), 0);
    m_context.fixed->SetBuffers(m_context.packets.data(), nullptr);
    list.Apply(m_context.draw);
    EXPECT_EQ(0.5f, Uploads()[2].At(0));
    state.ambientDirty = 1;
    std::fill(m_context.packets.begin(), m_context.packets.end(), 0);
    m_context.fixed->SetBuffers(m_context.packets.data(), nullptr);
    list.Apply(m_context.draw);
    EXPECT_EQ(0.0f, Uploads()[2].At(0)); // (1 + 1 - 2) / 4
}

} // namespace
} // namespace Vantor
