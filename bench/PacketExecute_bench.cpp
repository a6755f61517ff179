// One frame of 10,000 groups of five packets (a vertex register, a redundant depth test and blend
// word, the same shader resource, an indexed draw; 50,000 packets) executed by the D3D11 device over
// the gpu stand-in with its call log off, against a loop that makes the same native calls straight
// to the stand-in (map, copy, unmap, resources, topology, draw per group). The frame is recorded
// again outside the timed part, as executing it drops the packets' references.
// Counters (medians over the iterations): "ratio_to_native" (goal: at most 1.5) and, for
// information, "ratio_to_plain_walk", the ratio to a walk of the same blocks that only steps over
// the packets.

#include "engine/core/DisplaySettings.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3D11Device.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

namespace Gpu = Platform::Gpu;
using Clock = std::chrono::steady_clock;

constexpr int kPacketBenchGroups = 10000;

void RecordPacketBenchFrame(Vantor::CommandWriter& writer, const void* view) {
    writer.BeginBlock(0);
    const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    for (int group = 0; group < kPacketBenchGroups; ++group) {
        Vantor::RenderPackets::WriteSetVertexConstant(writer, 10, value);
        Vantor::RenderPackets::WriteSetDepthTest(writer, 1);
        Vantor::RenderPackets::WriteSetBlend(writer, 0, Vantor::BlendWord::kDisabled);
        Vantor::RenderPackets::WriteSetShaderResourceNative(writer, 4, 0, view);
        Vantor::RenderPackets::WriteDrawIndexed(writer, 4, 1, 0, 3, 0);
    }
    Vantor::RenderPackets::WriteEndBlock(writer);
}

// Walks the blocks, stepping over every packet (no handler), as the plain reference.
uint64_t WalkPacketBenchBlocks(const Vantor::FixedCommandWriter* list) {
    uint64_t packets = 0;
    for (const Vantor::CommandBlockEntry* entry = list->BlocksBegin(); entry != list->BlocksEnd(); ++entry) {
        packets += Vantor::ReleaseBlockObjects(entry->start);
    }
    return packets;
}

double PacketBenchMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void BM_PacketExecution(benchmark::State& state) {
    Gpu::Harness::Reset();
    Vantor::D3D11Device device;
    Vantor::DeviceCreateParams params;
    const uint16_t vs[8] = {40, 13, 20, 26, 72, 72, 6, 0};
    for (int i = 0; i < 8; ++i) {
        params.vertexConstantBuffers[i] = Vantor::ConstantBufferLayout{vs[i], static_cast<uint16_t>(vs[i] ? 4096 : 0)};
        params.pixelConstantBuffers[i] = Vantor::ConstantBufferLayout{static_cast<uint16_t>(i == 0 ? 16 : 0), 0};
    }
    Vantor::BlockHeap* heap = Vantor::BlockHeap::Create({1, 64u << 20, 0x1000});
    Vantor::DisplaySettings settings;
    settings.fullScreenMode = 0;
    settings.displays[0] = Vantor::DisplayMode{640, 360, 0.0f};
    if (device.Create(params) != 0 || heap == nullptr ||
        device.GetMergeCmdPool()->Init(8u << 20, 2, heap) != 0) {
        state.SkipWithError("device set-up failed");
        return;
    }
    device.SetPresentSettings(settings);
    device.SetWindow(0, reinterpret_cast<void*>(0x10000));
    if (device.Initialize() != 0) {
        state.SkipWithError("device start failed");
        return;
    }
    Gpu::Harness::SetRecording(false);
    Gpu::Device* native = static_cast<Gpu::Device*>(device.GetDeviceInfo()->device);
    Gpu::Ref<Gpu::DeviceContext> context;
    native->GetImmediateContext(context.Put());
    Gpu::Texture2DDesc textureDesc;
    textureDesc.width = 4;
    textureDesc.height = 4;
    textureDesc.format = Gpu::Format::R8G8B8A8_Unorm;
    textureDesc.bindFlags = Gpu::BindFlag::ShaderResource;
    Gpu::Ref<Gpu::Texture2D> texture;
    Gpu::Ref<Gpu::ShaderResourceView> view;
    native->CreateTexture2D(&textureDesc, nullptr, texture.Put());
    native->CreateShaderResourceView(texture.Get(), nullptr, view.Put());
    Gpu::BufferDesc bufferDesc;
    bufferDesc.byteWidth = 640;
    bufferDesc.usage = Gpu::Usage::Dynamic;
    bufferDesc.bindFlags = Gpu::BindFlag::ConstantBuffer;
    bufferDesc.cpuAccessFlags = Gpu::CpuAccess::Write;
    Gpu::Ref<Gpu::Buffer> constants;
    native->CreateBuffer(&bufferDesc, nullptr, constants.Put());

    // Per iteration, so that the figures are medians: a shared machine's bursts stay out of them.
    std::vector<double> deviceMicros;
    std::vector<double> walkMicros;
    std::vector<double> nativeMicros;
    for (auto _ : state) {
        Vantor::PooledCommandWriter writer(device.GetMergeCmdPool());
        device.GetFrameCommandSet()->ClearAll();
        device.GetFrameCommandSet()->Register(&writer, 0);
        RecordPacketBenchFrame(writer, view.Get());
        device.GetFrameCommandSet()->Flip();
        const uint64_t walked = WalkPacketBenchBlocks(device.GetFrameCommandSet()->GetExecutableList());
        if (walked < 5u * kPacketBenchGroups) {
            state.SkipWithError("the frame did not fit the command memory");
            break;
        }

        auto start = Clock::now();
        benchmark::DoNotOptimize(WalkPacketBenchBlocks(device.GetFrameCommandSet()->GetExecutableList()));
        walkMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

        start = Clock::now();
        device.ExecuteFrame();
        deviceMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        device.GetFrameCommandSet()->ClearAll();

        const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        Gpu::ShaderResourceView* views[1] = {view.Get()};
        start = Clock::now();
        for (int group = 0; group < kPacketBenchGroups; ++group) {
            Gpu::MappedSubresource mapped;
            if (Gpu::Succeeded(context->Map(constants.Get(), 0, Gpu::MapType::WriteDiscard, 0, &mapped))) {
                std::memcpy(static_cast<uint8_t*>(mapped.data) + 160, value, sizeof(value));
                context->Unmap(constants.Get(), 0);
            }
            context->SetShaderResources(Gpu::ShaderStage::Pixel, 0, 1, views);
            context->SetPrimitiveTopology(Gpu::PrimitiveTopology::TriangleList);
            context->DrawIndexed(3, 0, 0);
        }
        nativeMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double deviceMedian = PacketBenchMedian(deviceMicros);
    const double nativeMedian = PacketBenchMedian(nativeMicros);
    const double walkMedian = PacketBenchMedian(walkMicros);
    state.counters["device_us"] = deviceMedian;
    state.counters["native_us"] = nativeMedian;
    state.counters["plain_walk_us"] = walkMedian;
    state.counters["ratio_to_native"] = nativeMedian > 0.0 ? deviceMedian / nativeMedian : 0.0;
    state.counters["ratio_to_plain_walk"] = walkMedian > 0.0 ? deviceMedian / walkMedian : 0.0;
    device.GetMergeCmdPool()->Terminate();
    device.Shutdown();
    Vantor::BlockHeap::Destroy(heap);
    Gpu::Harness::Reset();
}

BENCHMARK(BM_PacketExecution)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
