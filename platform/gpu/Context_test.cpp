#include "platform/gpu/Context.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Platform::Gpu {
namespace {

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr,
                               context.Put()),
                  Status::Ok);
    }
    void TearDown() override {
        context.Reset();
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked";
    }

    Ref<Buffer> MakeBuffer(uint32_t bind, uint32_t size = 64, Usage usage = Usage::Default) {
        BufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = bind;
        desc.usage = usage;
        desc.cpuAccessFlags = usage == Usage::Dynamic ? CpuAccess::Write : 0;
        Ref<Buffer> buffer;
        EXPECT_EQ(device->CreateBuffer(&desc, nullptr, buffer.Put()), Status::Ok);
        return buffer;
    }

    Ref<Texture2D> MakeTarget(Format format, uint32_t bind = BindFlag::RenderTarget | BindFlag::ShaderResource) {
        Texture2DDesc desc;
        desc.width = 2;
        desc.height = 2;
        desc.format = format;
        desc.bindFlags = bind;
        Ref<Texture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, texture.Put()), Status::Ok);
        return texture;
    }

    template <class T> Ref<T> MakeShader(Status (Device::*create)(const void*, size_t, void*, T**)) {
        const uint8_t code[] = {1, 2, 3};
        Ref<T> shader;
        EXPECT_EQ(((*device).*create)(code, sizeof(code), nullptr, shader.Put()), Status::Ok);
        return shader;
    }

    void WriteConstants(Buffer* buffer, float value) {
        MappedSubresource mapped;
        ASSERT_EQ(context->Map(buffer, 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
        std::memcpy(mapped.data, &value, sizeof(value));
        context->Unmap(buffer, 0);
    }

    Ref<Device> device;
    Ref<DeviceContext> context;
};

TEST_F(ContextTest, CallsAreLoggedInOrderWithTheirArguments) {
    Ref<Buffer> vertices = MakeBuffer(BindFlag::VertexBuffer);
    Buffer* raw = vertices.Get();
    const uint32_t stride = 24, offset = 8;
    context->SetPrimitiveTopology(PrimitiveTopology::TriangleStrip);
    context->SetVertexBuffers(3, 1, &raw, &stride, &offset);
    const Viewport viewport{0, 0, 1280, 720, 0, 1};
    context->SetViewports(1, &viewport);
    const std::vector<CallRecord> calls = Harness::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, Call::SetPrimitiveTopology);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{5}));
    EXPECT_EQ(calls[1].call, Call::SetVertexBuffers);
    EXPECT_EQ(calls[1].values, (std::vector<int64_t>{3, 1, 24, 8}));
    EXPECT_EQ(calls[1].objects, (std::vector<ObjectId>{vertices->Id()}));
    EXPECT_EQ(calls[2].floats, (std::vector<float>{0, 0, 1280, 720, 0, 1}));
    EXPECT_EQ(calls[0].target, context->Id());
    EXPECT_LT(calls[0].sequence, calls[1].sequence);
    EXPECT_LT(calls[1].sequence, calls[2].sequence);
}

TEST_F(ContextTest, DrawRecordsTheBoundPipeline) {
    Ref<VertexShader> vs = MakeShader(&Device::CreateVertexShader);
    Ref<PixelShader> ps = MakeShader(&Device::CreatePixelShader);
    Ref<Buffer> vertices = MakeBuffer(BindFlag::VertexBuffer);
    Ref<Buffer> indices = MakeBuffer(BindFlag::IndexBuffer);
    Ref<Texture2D> texture = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<ShaderResourceView> srv;
    ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), nullptr, srv.Put()), Status::Ok);
    SamplerDesc samplerDesc;
    Ref<SamplerState> sampler;
    ASSERT_EQ(device->CreateSamplerState(&samplerDesc, sampler.Put()), Status::Ok);
    Ref<Texture2D> target = MakeTarget(Format::B8G8R8A8_Unorm);
    Ref<RenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.Put()), Status::Ok);

    context->SetVertexShader(vs.Get());
    context->SetPixelShader(ps.Get());
    Buffer* vb = vertices.Get();
    const uint32_t stride = 20, offset = 0;
    context->SetVertexBuffers(0, 1, &vb, &stride, &offset);
    context->SetIndexBuffer(indices.Get(), Format::R16_Uint, 4);
    context->SetPrimitiveTopology(PrimitiveTopology::TriangleList);
    ShaderResourceView* view = srv.Get();
    context->SetShaderResources(ShaderStage::Pixel, 2, 1, &view);
    SamplerState* s = sampler.Get();
    context->SetSamplers(ShaderStage::Pixel, 0, 1, &s);
    RenderTargetView* targets[] = {rtv.Get()};
    context->SetRenderTargets(1, targets, nullptr);
    const float factor[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    context->SetBlendState(nullptr, factor, 0xFF);
    context->DrawIndexed(36, 6, -2);

    const std::vector<DrawRecord> draws = Harness::Draws();
    ASSERT_EQ(draws.size(), 1u);
    const DrawRecord& draw = draws[0];
    EXPECT_EQ(draw.call, Call::DrawIndexed);
    EXPECT_EQ(draw.arguments.indexCount, 36u);
    EXPECT_EQ(draw.arguments.startIndex, 6u);
    EXPECT_EQ(draw.arguments.baseVertex, -2);
    EXPECT_EQ(draw.topology, PrimitiveTopology::TriangleList);
    EXPECT_EQ(draw.Stage(ShaderStage::Vertex).shader, vs->Id());
    EXPECT_EQ(draw.Stage(ShaderStage::Pixel).shader, ps->Id());
    ASSERT_EQ(draw.vertexBuffers.size(), 1u);
    EXPECT_EQ(draw.vertexBuffers[0].buffer, vertices->Id());
    EXPECT_EQ(draw.vertexBuffers[0].stride, 20u);
    EXPECT_EQ(draw.indexBuffer, indices->Id());
    EXPECT_EQ(draw.indexFormat, Format::R16_Uint);
    EXPECT_EQ(draw.indexOffset, 4u);
    EXPECT_EQ(draw.Stage(ShaderStage::Pixel).shaderResources, (std::vector<ObjectId>{0, 0, srv->Id()}));
    EXPECT_EQ(draw.Stage(ShaderStage::Pixel).samplers, (std::vector<ObjectId>{sampler->Id()}));
    EXPECT_TRUE(draw.Stage(ShaderStage::Vertex).shaderResources.empty());
    EXPECT_EQ(draw.renderTargets, (std::vector<ObjectId>{rtv->Id()}));
    EXPECT_EQ(draw.blendFactor[0], 0.5f);
    EXPECT_EQ(draw.sampleMask, 0xFFu);
    // The draw is in the call log too, under the same sequence number.
    const std::vector<CallRecord> calls = Harness::CallsOf(Call::DrawIndexed);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sequence, draw.sequence);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{36, 6, -2}));
}

TEST_F(ContextTest, EachDrawKeepsTheConstantsItWasIssuedWith) {
    Ref<Buffer> constants = MakeBuffer(BindFlag::ConstantBuffer, 16, Usage::Dynamic);
    Buffer* cb = constants.Get();
    context->SetConstantBuffers(ShaderStage::Vertex, 1, 1, &cb);
    WriteConstants(cb, 1.0f);
    context->Draw(3, 0);
    WriteConstants(cb, 2.0f);
    context->Draw(3, 0);
    const std::vector<DrawRecord> draws = Harness::Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const StageSnapshot& stage = draws[i].Stage(ShaderStage::Vertex);
        ASSERT_EQ(stage.constantBuffers, (std::vector<ObjectId>{0, constants->Id()}));
        ASSERT_EQ(stage.constantData[1].size(), 16u);
        float value = 0;
        std::memcpy(&value, stage.constantData[1].data(), sizeof(value));
        EXPECT_EQ(value, static_cast<float>(i + 1));
        EXPECT_TRUE(stage.constantData[0].empty());
    }
}

TEST_F(ContextTest, DispatchRecordsComputeBindings) {
    Ref<ComputeShader> cs = MakeShader(&Device::CreateComputeShader);
    BufferDesc desc;
    desc.byteWidth = 64;
    desc.bindFlags = BindFlag::UnorderedAccess;
    desc.miscFlags = ResourceMisc::BufferStructured;
    desc.structureByteStride = 4;
    Ref<Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, buffer.Put()), Status::Ok);
    Ref<UnorderedAccessView> uav;
    ASSERT_EQ(device->CreateUnorderedAccessView(buffer.Get(), nullptr, uav.Put()), Status::Ok);
    context->SetComputeShader(cs.Get());
    UnorderedAccessView* views[] = {uav.Get()};
    context->SetComputeUnorderedAccessViews(1, 1, views, nullptr);
    context->Dispatch(8, 4, 1);
    const std::vector<DrawRecord> draws = Harness::Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].call, Call::Dispatch);
    EXPECT_EQ(draws[0].arguments.groupsX, 8u);
    EXPECT_EQ(draws[0].arguments.groupsY, 4u);
    EXPECT_EQ(draws[0].Stage(ShaderStage::Compute).shader, cs->Id());
    EXPECT_EQ(draws[0].computeUnorderedAccessViews, (std::vector<ObjectId>{0, uav->Id()}));
}

TEST_F(ContextTest, SlotRangesPastTheEndChangeNothing) {
    Ref<Buffer> constants = MakeBuffer(BindFlag::ConstantBuffer, 16);
    Buffer* cb = constants.Get();
    context->SetConstantBuffers(ShaderStage::Pixel, 14, 1, &cb);
    std::vector<ShaderResourceView*> views(129, nullptr);
    context->SetShaderResources(ShaderStage::Pixel, 0, 129, views.data());
    context->SetSamplers(static_cast<ShaderStage>(6), 0, 0, nullptr);
    const std::vector<CallRecord> calls = Harness::Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const CallRecord& call : calls) {
        EXPECT_EQ(call.result, Status::InvalidArg);
    }
    EXPECT_TRUE(Harness::CurrentBindings(context.Get()).Stage(ShaderStage::Pixel).constantBuffers.empty());
}

TEST_F(ContextTest, BuffersBindOnlyWhereTheirFlagsAllow) {
    Ref<Buffer> vertices = MakeBuffer(BindFlag::VertexBuffer);
    Buffer* vb = vertices.Get();
    context->SetConstantBuffers(ShaderStage::Vertex, 0, 1, &vb);
    context->SetIndexBuffer(vb, Format::R16_Uint, 0);
    Ref<Buffer> indices = MakeBuffer(BindFlag::IndexBuffer);
    context->SetIndexBuffer(indices.Get(), Format::R8_Uint, 0);
    const DrawRecord now = Harness::CurrentBindings(context.Get());
    EXPECT_TRUE(now.Stage(ShaderStage::Vertex).constantBuffers.empty());
    EXPECT_EQ(now.indexBuffer, 0u);
    for (const CallRecord& call : Harness::Calls()) {
        EXPECT_EQ(call.result, Status::InvalidArg);
    }
}

TEST_F(ContextTest, NullArrayUnbindsARange) {
    Ref<Texture2D> texture = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<ShaderResourceView> srv;
    ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), nullptr, srv.Put()), Status::Ok);
    std::vector<ShaderResourceView*> views(4, srv.Get());
    context->SetShaderResources(ShaderStage::Vertex, 0, 4, views.data());
    EXPECT_EQ(Harness::CurrentBindings(context.Get()).Stage(ShaderStage::Vertex).shaderResources.size(), 4u);
    context->SetShaderResources(ShaderStage::Vertex, 0, 128, nullptr);
    EXPECT_TRUE(Harness::CurrentBindings(context.Get()).Stage(ShaderStage::Vertex).shaderResources.empty());
}

TEST_F(ContextTest, SetRenderTargetsReplacesAllEightSlots) {
    Ref<Texture2D> a = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<Texture2D> b = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<RenderTargetView> ra, rb;
    ASSERT_EQ(device->CreateRenderTargetView(a.Get(), nullptr, ra.Put()), Status::Ok);
    ASSERT_EQ(device->CreateRenderTargetView(b.Get(), nullptr, rb.Put()), Status::Ok);
    RenderTargetView* both[] = {ra.Get(), rb.Get()};
    context->SetRenderTargets(2, both, nullptr);
    RenderTargetView* one[] = {rb.Get()};
    context->SetRenderTargets(1, one, nullptr);
    EXPECT_EQ(Harness::CurrentBindings(context.Get()).renderTargets, (std::vector<ObjectId>{rb->Id()}));
    std::vector<RenderTargetView*> nine(9, ra.Get());
    context->SetRenderTargets(9, nine.data(), nullptr);
    EXPECT_EQ(Harness::CallsOf(Call::SetRenderTargets).back().result, Status::InvalidArg);
}

TEST_F(ContextTest, UnorderedViewsFollowTheRenderTargets) {
    Ref<Texture2D> colour = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<RenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(colour.Get(), nullptr, rtv.Put()), Status::Ok);
    Ref<Texture2D> storage = MakeTarget(Format::R32_Float, BindFlag::UnorderedAccess);
    Ref<UnorderedAccessView> uav;
    ASSERT_EQ(device->CreateUnorderedAccessView(storage.Get(), nullptr, uav.Put()), Status::Ok);
    RenderTargetView* targets[] = {rtv.Get()};
    UnorderedAccessView* uavs[] = {uav.Get()};
    context->SetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 0, 1, uavs, nullptr);
    EXPECT_EQ(Harness::CallsOf(Call::SetRenderTargetsAndUnorderedAccessViews).back().result, Status::InvalidArg)
        << "views may not share a slot with a render target";
    context->SetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 1, 1, uavs, nullptr);
    DrawRecord now = Harness::CurrentBindings(context.Get());
    EXPECT_EQ(now.renderTargets, (std::vector<ObjectId>{rtv->Id()}));
    EXPECT_EQ(now.pixelUnorderedAccessViews, (std::vector<ObjectId>{0, uav->Id()}));
    context->SetRenderTargetsAndUnorderedAccessViews(0xFFFFFFFF, nullptr, nullptr, 0, 0, nullptr, nullptr);
    now = Harness::CurrentBindings(context.Get());
    EXPECT_EQ(now.renderTargets, (std::vector<ObjectId>{rtv->Id()})) << "targets kept";
    EXPECT_TRUE(now.pixelUnorderedAccessViews.empty());
}

TEST_F(ContextTest, ClearStateUnbindsEverythingAndRestoresDefaults) {
    Ref<Buffer> constants = MakeBuffer(BindFlag::ConstantBuffer, 16);
    Buffer* cb = constants.Get();
    context->SetConstantBuffers(ShaderStage::Pixel, 0, 1, &cb);
    const float factor[4] = {0, 0, 0, 0};
    context->SetBlendState(nullptr, factor, 1);
    context->SetDepthStencilState(nullptr, 3);
    context->SetPrimitiveTopology(PrimitiveTopology::LineList);
    const Rect scissor{0, 0, 4, 4};
    context->SetScissorRects(1, &scissor);
    context->ClearState();
    const DrawRecord now = Harness::CurrentBindings(context.Get());
    EXPECT_TRUE(now.Stage(ShaderStage::Pixel).constantBuffers.empty());
    EXPECT_EQ(now.blendFactor[0], 1.0f);
    EXPECT_EQ(now.sampleMask, 0xFFFFFFFFu);
    EXPECT_EQ(now.stencilRef, 0u);
    EXPECT_EQ(now.topology, PrimitiveTopology::Undefined);
    EXPECT_TRUE(now.scissorRects.empty());
    EXPECT_EQ(Harness::CountCalls(Call::ClearState), 1u);
}

TEST_F(ContextTest, ClearRenderTargetWritesTheColour) {
    struct Case {
        Format format;
        std::vector<uint8_t> texel;
    };
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const Case cases[] = {
        {Format::R8G8B8A8_Unorm, {255, 128, 0, 255}},
        {Format::B8G8R8A8_Unorm, {0, 128, 255, 255}},
        {Format::R16G16B16A16_Float, {0x00, 0x3C, 0x00, 0x38, 0x00, 0x00, 0x00, 0x3C}},
        {Format::R32_Float, {0x00, 0x00, 0x80, 0x3F}},
    };
    for (const Case& c : cases) {
        Ref<Texture2D> texture = MakeTarget(c.format);
        Ref<RenderTargetView> rtv;
        ASSERT_EQ(device->CreateRenderTargetView(texture.Get(), nullptr, rtv.Put()), Status::Ok);
        context->ClearRenderTargetView(rtv.Get(), colour);
        std::vector<uint8_t> expected;
        for (int i = 0; i < 4; ++i) {
            expected.insert(expected.end(), c.texel.begin(), c.texel.end());
        }
        EXPECT_EQ(Harness::Contents(texture.Get()), expected) << static_cast<uint32_t>(c.format);
    }
    const CallRecord last = Harness::CallsOf(Call::ClearRenderTargetView).back();
    EXPECT_EQ(last.floats, (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
}

TEST_F(ContextTest, AClearLeftPendingIsWrittenBeforeAnyoneLooksAndReplacedByTheNext) {
    Ref<Texture2D> texture = MakeTarget(Format::R8G8B8A8_Unorm);
    Ref<RenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(texture.Get(), nullptr, rtv.Put()), Status::Ok);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    context->ClearRenderTargetView(rtv.Get(), red);
    const uint8_t texel[4] = {9, 8, 7, 6};
    Box box;
    box.right = 1;
    box.bottom = 1;
    box.back = 1;
    context->UpdateSubresource(texture.Get(), 0, &box, texel, 4, 0);
    std::vector<uint8_t> bytes = Harness::Contents(texture.Get());
    ASSERT_EQ(16u, bytes.size());
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 6}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(bytes.begin() + 12, bytes.end()));
    context->ClearRenderTargetView(rtv.Get(), red);
    context->ClearRenderTargetView(rtv.Get(), blue);
    bytes = Harness::Contents(texture.Get());
    for (size_t at = 0; at < bytes.size(); at += 4) {
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4));
    }
}

TEST_F(ContextTest, ClearDepthStencilHonoursTheFlags) {
    Ref<Texture2D> depth = MakeTarget(Format::R24G8_Typeless, BindFlag::DepthStencil);
    DepthStencilViewDesc desc;
    desc.format = Format::D24_Unorm_S8_Uint;
    desc.viewDimension = DsvDimension::Texture2D;
    Ref<DepthStencilView> dsv;
    ASSERT_EQ(device->CreateDepthStencilView(depth.Get(), &desc, dsv.Put()), Status::Ok);
    context->ClearDepthStencilView(dsv.Get(), ClearFlag::Depth | ClearFlag::Stencil, 1.0f, 0x12);
    context->ClearDepthStencilView(dsv.Get(), ClearFlag::Stencil, 0.0f, 0x34);
    context->ClearDepthStencilView(dsv.Get(), ClearFlag::Depth, 0.5f, 0x56); // keeps the stencil
    const std::vector<uint8_t> bytes = Harness::Contents(depth.Get());
    ASSERT_FALSE(bytes.empty());
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        uint32_t texel = 0;
        std::memcpy(&texel, bytes.data() + at, 4);
        ASSERT_EQ(texel, 0x34800000u) << at;
    }
}

TEST_F(ContextTest, StructureCountComesFromTheViewCounter) {
    BufferDesc desc;
    desc.byteWidth = 64;
    desc.bindFlags = BindFlag::UnorderedAccess;
    desc.miscFlags = ResourceMisc::BufferStructured;
    desc.structureByteStride = 16;
    Ref<Buffer> items;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, items.Put()), Status::Ok);
    UnorderedAccessViewDesc uavDesc;
    uavDesc.viewDimension = UavDimension::Buffer;
    uavDesc.numElements = 4;
    uavDesc.flags = UavFlag::Append;
    Ref<UnorderedAccessView> uav;
    ASSERT_EQ(device->CreateUnorderedAccessView(items.Get(), &uavDesc, uav.Put()), Status::Ok);
    UnorderedAccessView* views[] = {uav.Get()};
    const uint32_t counts[] = {3};
    context->SetComputeUnorderedAccessViews(0, 1, views, counts);
    Ref<Buffer> args = MakeBuffer(BindFlag::ShaderResource, 16);
    context->CopyStructureCount(args.Get(), 8, uav.Get());
    const std::vector<uint8_t> bytes = Harness::Contents(args.Get());
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 8, 4);
    EXPECT_EQ(count, 3u);
    const uint32_t seven[4] = {7, 0, 0, 0};
    context->ClearUnorderedAccessViewUint(uav.Get(), seven);
    std::memcpy(&count, Harness::Contents(items.Get()).data() + 60, 4);
    EXPECT_EQ(count, 7u);
}

TEST_F(ContextTest, TimestampQueriesReadTheHarnessClock) {
    QueryDesc disjointDesc{QueryType::TimestampDisjoint, 0};
    QueryDesc stampDesc{QueryType::Timestamp, 0};
    Ref<Query> disjoint, start, end;
    ASSERT_EQ(device->CreateQuery(&disjointDesc, disjoint.Put()), Status::Ok);
    ASSERT_EQ(device->CreateQuery(&stampDesc, start.Put()), Status::Ok);
    ASSERT_EQ(device->CreateQuery(&stampDesc, end.Put()), Status::Ok);
    uint64_t value = 0;
    EXPECT_EQ(context->GetData(start.Get(), &value, 8, 0), Status::InvalidCall) << "never ended";

    Harness::SetTimestampFrequency(1000);
    Harness::SetGpuTimestamp(5000);
    context->Begin(disjoint.Get());
    context->End(start.Get());
    Harness::AdvanceGpuTimestamp(16);
    context->End(end.Get());
    context->End(disjoint.Get());

    uint64_t first = 0, second = 0;
    EXPECT_EQ(context->GetData(start.Get(), &first, 8, 0), Status::Ok);
    EXPECT_EQ(context->GetData(end.Get(), &second, 8, 0), Status::Ok);
    EXPECT_EQ(second - first, 16u);
    QueryDataTimestampDisjoint info;
    EXPECT_EQ(context->GetData(disjoint.Get(), &info, sizeof(info), 0), Status::Ok);
    EXPECT_EQ(info.frequency, 1000u);
    EXPECT_EQ(info.disjoint, 0);
    EXPECT_EQ(context->GetData(end.Get(), &first, 4, 0), Status::InvalidArg);
    context->Begin(end.Get());
    EXPECT_EQ(Harness::CallsOf(Call::Begin).back().result, Status::InvalidArg) << "timestamps take no Begin";
}

TEST_F(ContextTest, DelayedQueryAnswersFalseUntilReady) {
    Harness::SetQueryDelay(2);
    QueryDesc desc{QueryType::Event, 0};
    Ref<Query> event;
    ASSERT_EQ(device->CreateQuery(&desc, event.Put()), Status::Ok);
    context->End(event.Get());
    int32_t done = 0;
    EXPECT_EQ(context->GetData(event.Get(), &done, 4, 0), Status::False);
    EXPECT_EQ(context->GetData(event.Get(), nullptr, 0, 0), Status::False);
    EXPECT_EQ(context->GetData(event.Get(), &done, 4, 0), Status::Ok);
    EXPECT_EQ(done, 1);
}

TEST_F(ContextTest, RecordingCanBeSwitchedOffAndLimited) {
    Harness::SetRecording(false);
    context->Draw(3, 0);
    EXPECT_TRUE(Harness::Calls().empty());
    EXPECT_TRUE(Harness::Draws().empty());
    Harness::SetRecording(true);
    Harness::SetLogLimits(2, 1, 1);
    context->Flush();
    context->Draw(3, 0);
    context->Draw(6, 0);
    const std::vector<CallRecord> calls = Harness::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, Call::Draw);
    EXPECT_EQ(calls[1].values[0], 6);
    ASSERT_EQ(Harness::Draws().size(), 1u);
    EXPECT_EQ(Harness::Draws()[0].arguments.vertexCount, 6u);
    EXPECT_EQ(Harness::DroppedRecords(), 2u);
    Harness::ClearLogs();
    EXPECT_TRUE(Harness::Calls().empty());
}

} // namespace
} // namespace Platform::Gpu
