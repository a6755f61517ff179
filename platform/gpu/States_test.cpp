#include "platform/gpu/States.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/ShaderBlob.h"
#include "platform/gpu/Shaders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Platform::Gpu {
namespace {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(
            CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
            Status::Ok);
    }
    void TearDown() override {
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked";
    }

    Ref<Device> device;
};

TEST_F(StateTest, EqualDescriptionsGiveTheSameObject) {
    SamplerDesc desc;
    desc.filter = Filter::MinMagMipPoint;
    desc.addressU = TextureAddressMode::Wrap;
    Ref<SamplerState> first;
    Ref<SamplerState> second;
    ASSERT_EQ(device->CreateSamplerState(&desc, first.Put()), Status::Ok);
    ASSERT_EQ(device->CreateSamplerState(&desc, second.Put()), Status::Ok);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(Harness::OutsideReferences(first.Get()), 2u);
    desc.maxLod = 8.0f;
    Ref<SamplerState> third;
    ASSERT_EQ(device->CreateSamplerState(&desc, third.Put()), Status::Ok);
    EXPECT_NE(third.Get(), first.Get());
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::SamplerState), 2u);
}

TEST_F(StateTest, EachStateKindDeduplicates) {
    BlendDesc blend;
    blend.renderTarget[0].blendEnable = 1;
    blend.renderTarget[0].srcBlend = Blend::SrcAlpha;
    blend.renderTarget[0].destBlend = Blend::InvSrcAlpha;
    Ref<BlendState> b1, b2;
    ASSERT_EQ(device->CreateBlendState(&blend, b1.Put()), Status::Ok);
    blend.renderTarget[0].blendEnable = 5; // any non-zero value means on
    ASSERT_EQ(device->CreateBlendState(&blend, b2.Put()), Status::Ok);
    EXPECT_EQ(b1.Get(), b2.Get());

    DepthStencilDesc depth;
    depth.depthFunc = ComparisonFunc::LessEqual;
    Ref<DepthStencilState> d1, d2;
    ASSERT_EQ(device->CreateDepthStencilState(&depth, d1.Put()), Status::Ok);
    ASSERT_EQ(device->CreateDepthStencilState(&depth, d2.Put()), Status::Ok);
    EXPECT_EQ(d1.Get(), d2.Get());

    RasterizerDesc raster;
    raster.cullMode = CullMode::None;
    raster.slopeScaledDepthBias = 0.5f;
    Ref<RasterizerState> r1, r2;
    ASSERT_EQ(device->CreateRasterizerState(&raster, r1.Put()), Status::Ok);
    ASSERT_EQ(device->CreateRasterizerState(&raster, r2.Put()), Status::Ok);
    EXPECT_EQ(r1.Get(), r2.Get());
    raster.slopeScaledDepthBias = 0.25f;
    ASSERT_EQ(device->CreateRasterizerState(&raster, r2.Put()), Status::Ok);
    EXPECT_NE(r1.Get(), r2.Get());
}

TEST_F(StateTest, UnusedTargetsDoNotSplitBlendStatesWithoutIndependentBlend) {
    BlendDesc a;
    BlendDesc b;
    b.renderTarget[3].blendEnable = 1;
    Ref<BlendState> first, second;
    ASSERT_EQ(device->CreateBlendState(&a, first.Put()), Status::Ok);
    ASSERT_EQ(device->CreateBlendState(&b, second.Put()), Status::Ok);
    EXPECT_EQ(first.Get(), second.Get());
    b.independentBlendEnable = 1;
    ASSERT_EQ(device->CreateBlendState(&b, second.Put()), Status::Ok);
    EXPECT_NE(first.Get(), second.Get());
}

TEST_F(StateTest, ReleasedStateIsForgottenAndMadeAnew) {
    SamplerDesc desc;
    Ref<SamplerState> first;
    ASSERT_EQ(device->CreateSamplerState(&desc, first.Put()), Status::Ok);
    const ObjectId firstId = first->Id();
    first.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::SamplerState), 0u);
    Ref<SamplerState> again;
    ASSERT_EQ(device->CreateSamplerState(&desc, again.Put()), Status::Ok);
    EXPECT_NE(again->Id(), firstId);
    EXPECT_EQ(Harness::OutsideReferences(again.Get()), 1u);
}

TEST_F(StateTest, GetDescGivesTheDescriptionBack) {
    DepthStencilDesc desc;
    desc.stencilEnable = 1;
    desc.stencilReadMask = 0x0F;
    desc.frontFace.stencilPassOp = StencilOp::Replace;
    Ref<DepthStencilState> state;
    ASSERT_EQ(device->CreateDepthStencilState(&desc, state.Put()), Status::Ok);
    DepthStencilDesc read;
    state->GetDesc(&read);
    EXPECT_EQ(read.stencilReadMask, 0x0F);
    EXPECT_EQ(read.frontFace.stencilPassOp, StencilOp::Replace);
    EXPECT_EQ(read.backFace.stencilPassOp, StencilOp::Keep);
}

TEST_F(StateTest, InvalidDescriptionsAreRefused) {
    SamplerDesc sampler;
    sampler.filter = static_cast<Filter>(0x02);
    EXPECT_EQ(device->CreateSamplerState(&sampler, nullptr), Status::InvalidArg);
    sampler = SamplerDesc{};
    sampler.maxAnisotropy = 17;
    EXPECT_EQ(device->CreateSamplerState(&sampler, nullptr), Status::InvalidArg);
    sampler = SamplerDesc{};
    sampler.filter = Filter::ComparisonMinMagMipLinear;
    sampler.comparisonFunc = ComparisonFunc::LessEqual;
    EXPECT_EQ(device->CreateSamplerState(&sampler, nullptr), Status::False);

    BlendDesc blend;
    blend.renderTarget[0].srcBlend = static_cast<Blend>(12);
    EXPECT_EQ(device->CreateBlendState(&blend, nullptr), Status::InvalidArg);
    RasterizerDesc raster;
    raster.fillMode = static_cast<FillMode>(1);
    EXPECT_EQ(device->CreateRasterizerState(&raster, nullptr), Status::InvalidArg);
    DepthStencilDesc depth;
    depth.backFace.stencilFunc = static_cast<ComparisonFunc>(9);
    EXPECT_EQ(device->CreateDepthStencilState(&depth, nullptr), Status::InvalidArg);
    EXPECT_EQ(device->CreateDepthStencilState(nullptr, nullptr), Status::InvalidArg);
}

TEST_F(StateTest, AtMost4096DistinctStatesOfAKind) {
    std::vector<Ref<RasterizerState>> states(4096);
    for (int i = 0; i < 4096; ++i) {
        RasterizerDesc desc;
        desc.depthBias = i;
        ASSERT_EQ(device->CreateRasterizerState(&desc, states[i].Put()), Status::Ok) << i;
    }
    RasterizerDesc extra;
    extra.depthBias = 5000;
    Ref<RasterizerState> refused;
    EXPECT_EQ(device->CreateRasterizerState(&extra, refused.Put()), Status::TooManyUniqueStateObjects);
    RasterizerDesc existing;
    existing.depthBias = 7;
    Ref<RasterizerState> shared;
    EXPECT_EQ(device->CreateRasterizerState(&existing, shared.Put()), Status::Ok);
    EXPECT_EQ(shared.Get(), states[7].Get());
    BlendDesc otherKind;
    Ref<BlendState> blend;
    EXPECT_EQ(device->CreateBlendState(&otherKind, blend.Put()), Status::Ok);
    states[0].Reset();
    EXPECT_EQ(device->CreateRasterizerState(&extra, refused.Put()), Status::Ok);
}

TEST_F(StateTest, ConcurrentCreateAndReleaseShareOneLiveObject) {
    // Failures are counted rather than asserted inside the threads.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, &failures] {
            SamplerDesc desc;
            desc.filter = Filter::Anisotropic;
            desc.maxAnisotropy = 8;
            for (int i = 0; i < 2000; ++i) {
                Ref<SamplerState> sampler;
                if (device->CreateSamplerState(&desc, sampler.Put()) != Status::Ok) {
                    ++failures;
                    continue;
                }
                SamplerDesc read;
                sampler->GetDesc(&read);
                failures += read.maxAnisotropy == 8 ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::SamplerState), 0u);
    SamplerDesc desc;
    Ref<SamplerState> a, b;
    ASSERT_EQ(device->CreateSamplerState(&desc, a.Put()), Status::Ok);
    ASSERT_EQ(device->CreateSamplerState(&desc, b.Put()), Status::Ok);
    EXPECT_EQ(a.Get(), b.Get()) << "the cache is still consistent";
}

TEST_F(StateTest, InjectedStateFailure) {
    Harness::FailNext(Harness::Fault::SamplerState, 1, Status::OutOfMemory);
    SamplerDesc desc;
    Ref<SamplerState> sampler;
    EXPECT_EQ(device->CreateSamplerState(&desc, sampler.Put()), Status::OutOfMemory);
    EXPECT_FALSE(sampler);
    EXPECT_EQ(device->CreateSamplerState(&desc, sampler.Put()), Status::Ok);
}

TEST_F(StateTest, QueriesHaveTheirDataSizes) {
    const std::pair<QueryType, uint32_t> cases[] = {{QueryType::Event, 4},
                                                    {QueryType::Occlusion, 8},
                                                    {QueryType::Timestamp, 8},
                                                    {QueryType::TimestampDisjoint, 16},
                                                    {QueryType::PipelineStatistics, 88},
                                                    {QueryType::OcclusionPredicate, 4}};
    for (auto [type, size] : cases) {
        QueryDesc desc{type, 0};
        Ref<Query> query;
        ASSERT_EQ(device->CreateQuery(&desc, query.Put()), Status::Ok);
        EXPECT_EQ(query->GetDataSize(), size);
    }
    QueryDesc unknown{static_cast<QueryType>(40), 0};
    EXPECT_EQ(device->CreateQuery(&unknown, nullptr), Status::InvalidArg);
}

// Shaders and input layouts.

std::vector<uint8_t> VertexBlob(std::vector<std::pair<std::string, uint32_t>> inputs) {
    ShaderBlobDesc blob;
    blob.stage = ShaderStage::Vertex;
    for (auto& [name, index] : inputs) {
        SignatureParameter p;
        p.semanticName = name;
        p.semanticIndex = index;
        blob.inputs.push_back(p);
    }
    blob.code = {1, 2, 3};
    return BuildShaderBlob(blob);
}

TEST_F(StateTest, ShadersKeepTheirBytecode) {
    const std::vector<uint8_t> opaque = {0xDE, 0xAD, 0xBE, 0xEF};
    Ref<PixelShader> pixel;
    ASSERT_EQ(device->CreatePixelShader(opaque.data(), opaque.size(), nullptr, pixel.Put()), Status::Ok);
    EXPECT_EQ(Harness::Bytecode(pixel.Get()), opaque);
    EXPECT_EQ(pixel->Stage(), ShaderStage::Pixel);
    EXPECT_EQ(device->CreatePixelShader(nullptr, 4, nullptr, pixel.Put()), Status::InvalidArg);
    EXPECT_EQ(device->CreatePixelShader(opaque.data(), 0, nullptr, pixel.Put()), Status::InvalidArg);
}

TEST_F(StateTest, ShaderBlobMustNameTheStage) {
    const std::vector<uint8_t> vertex = VertexBlob({{"POSITION", 0}});
    Ref<VertexShader> vs;
    EXPECT_EQ(device->CreateVertexShader(vertex.data(), vertex.size(), nullptr, vs.Put()), Status::Ok);
    Ref<PixelShader> ps;
    EXPECT_EQ(device->CreatePixelShader(vertex.data(), vertex.size(), nullptr, ps.Put()), Status::InvalidArg);
    std::vector<uint8_t> truncated(vertex.begin(), vertex.end() - 1);
    EXPECT_EQ(device->CreateVertexShader(truncated.data(), truncated.size(), nullptr, vs.Put()), Status::InvalidArg);
    Harness::FailNext(Harness::Fault::ComputeShader, 1, Status::OutOfMemory);
    const uint8_t code[] = {1};
    Ref<ComputeShader> cs;
    EXPECT_EQ(device->CreateComputeShader(code, 1, nullptr, cs.Put()), Status::OutOfMemory);
}

TEST_F(StateTest, InputLayoutResolvesAppendedOffsets) {
    const InputElementDesc elements[] = {
        {"POSITION", 0, Format::R32G32B32_Float, 0, 0, InputClassification::PerVertexData, 0},
        {"COLOR", 0, Format::B8G8R8A8_Unorm, 0, kAppendAlignedElement, InputClassification::PerVertexData, 0},
        {"TEXCOORD", 0, Format::R32G32_Float, 0, kAppendAlignedElement, InputClassification::PerVertexData, 0},
        {"INSTDATA", 0, Format::R32G32B32A32_Float, 1, kAppendAlignedElement, InputClassification::PerInstanceData, 1},
    };
    const std::vector<uint8_t> blob = VertexBlob({{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 0}});
    Ref<InputLayout> layout;
    ASSERT_EQ(device->CreateInputLayout(elements, 4, blob.data(), blob.size(), layout.Put()), Status::Ok);
    const std::vector<InputLayoutElement>& read = layout->Elements();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[1].byteOffset, 12u);
    EXPECT_EQ(read[2].byteOffset, 16u);
    EXPECT_EQ(read[3].byteOffset, 0u);
    EXPECT_EQ(read[3].instanceDataStepRate, 1u);
}

TEST_F(StateTest, InputLayoutMustFeedEveryShaderInput) {
    const InputElementDesc position[] = {
        {"position", 0, Format::R32G32B32_Float, 0, 0, InputClassification::PerVertexData, 0}};
    const std::vector<uint8_t> needsNormal = VertexBlob({{"POSITION", 0}, {"NORMAL", 0}});
    const std::vector<uint8_t> needsPosition = VertexBlob({{"POSITION", 0}});
    Ref<InputLayout> layout;
    EXPECT_EQ(device->CreateInputLayout(position, 1, needsNormal.data(), needsNormal.size(), layout.Put()),
              Status::InvalidArg);
    EXPECT_EQ(device->CreateInputLayout(position, 1, needsPosition.data(), needsPosition.size(), layout.Put()),
              Status::Ok)
        << "semantic names match without case";
}

TEST_F(StateTest, InputElementsAreChecked) {
    const uint8_t code[] = {7};
    const InputElementDesc duplicate[] = {
        {"TEXCOORD", 1, Format::R32G32_Float, 0, 0, InputClassification::PerVertexData, 0},
        {"TEXCOORD", 1, Format::R32G32_Float, 0, 8, InputClassification::PerVertexData, 0}};
    EXPECT_EQ(device->CreateInputLayout(duplicate, 2, code, 1, nullptr), Status::InvalidArg);
    const InputElementDesc steppedVertex[] = {
        {"POSITION", 0, Format::R32G32B32_Float, 0, 0, InputClassification::PerVertexData, 1}};
    EXPECT_EQ(device->CreateInputLayout(steppedVertex, 1, code, 1, nullptr), Status::InvalidArg);
    const InputElementDesc badSlot[] = {
        {"POSITION", 0, Format::R32G32B32_Float, 32, 0, InputClassification::PerVertexData, 0}};
    EXPECT_EQ(device->CreateInputLayout(badSlot, 1, code, 1, nullptr), Status::InvalidArg);
    const InputElementDesc fine[] = {
        {"POSITION", 0, Format::R32G32B32_Float, 31, 0, InputClassification::PerVertexData, 0}};
    EXPECT_EQ(device->CreateInputLayout(fine, 1, code, 1, nullptr), Status::False);
    EXPECT_EQ(device->CreateInputLayout(fine, 1, nullptr, 0, nullptr), Status::InvalidArg);
    std::vector<InputElementDesc> many(33, fine[0]);
    EXPECT_EQ(device->CreateInputLayout(many.data(), 33, code, 1, nullptr), Status::InvalidArg);
}

} // namespace
} // namespace Platform::Gpu
