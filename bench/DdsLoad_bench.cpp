// Creation of a texture from a 2048 x 2048 BC3 DDS file with 12 levels, in memory:
// CreateTextureFromData (the general decoder, the DDS loader and the native creation) against the
// gpu layer's CreateTexture2D plus a shader-resource view with the same subresources, built by
// hand. Goal: at most 1.2 times the baseline (the loader points into the file and never copies
// it). For information, a plain copy of the file.

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/TextureDecoders.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"
#include "tools/DdsImageWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

namespace Gpu = Platform::Gpu;

constexpr uint32_t kDdsBenchSide = 2048;
constexpr uint32_t kDdsBenchLevels = 12;

const std::vector<uint8_t>& DdsBenchFile() {
    static const std::vector<uint8_t> file = Velk::Tools::BuildBc3DdsImage(kDdsBenchSide, kDdsBenchSide, kDdsBenchLevels);
    return file;
}

struct DdsBenchDevice {
    Gpu::Ref<Gpu::Device> device;
    Gpu::Ref<Gpu::DeviceContext> context;

    DdsBenchDevice() {
        Gpu::Harness::Reset();
        Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0, Gpu::kSdkVersion, device.Put(), nullptr,
                          context.Put());
        Vantor::PublishNativeDevice({device.Get(), context.Get(), 1280, 720});
    }
    ~DdsBenchDevice() { Vantor::PublishNativeDevice({}); }
};

void BM_DdsCreateTextureFromData(benchmark::State& state) {
    DdsBenchDevice native;
    Vantor::ImageLoaderList loaders;
    Vantor::GeneralImageLoader general;
    loaders.Append(&general);
    const std::vector<uint8_t>& file = DdsBenchFile();
    for (auto _ : state) {
        Vantor::GpuTexture* texture = nullptr;
        if (Vantor::CreateTextureFromData({file.data(), file.size(), 0}, &texture) != 0) {
            state.SkipWithError("texture not made");
            break;
        }
        texture->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_DdsNativeCreationBaseline(benchmark::State& state) {
    DdsBenchDevice native;
    const std::vector<uint8_t>& file = DdsBenchFile();
    std::vector<Gpu::SubresourceData> levels;
    size_t offset = 128;
    uint32_t side = kDdsBenchSide;
    for (uint32_t level = 0; level < kDdsBenchLevels; ++level) {
        const uint32_t pitch = std::max(1u, (side + 3) / 4) * 16;
        const uint32_t size = pitch * std::max(1u, (side + 3) / 4);
        levels.push_back({file.data() + offset, pitch, size});
        offset += size;
        side = std::max(1u, side / 2);
    }
    Gpu::Texture2DDesc desc;
    desc.width = desc.height = kDdsBenchSide;
    desc.mipLevels = kDdsBenchLevels;
    desc.format = Gpu::Format::BC3_Unorm;
    desc.bindFlags = Gpu::BindFlag::ShaderResource;
    Gpu::ShaderResourceViewDesc viewDesc;
    viewDesc.format = desc.format;
    viewDesc.viewDimension = Gpu::SrvDimension::Texture2D;
    viewDesc.mipLevels = kDdsBenchLevels;
    for (auto _ : state) {
        Gpu::Ref<Gpu::Texture2D> texture;
        Gpu::Ref<Gpu::ShaderResourceView> view;
        native.device->CreateTexture2D(&desc, levels.data(), texture.Put());
        native.device->CreateShaderResourceView(texture.Get(), &viewDesc, view.Put());
        benchmark::DoNotOptimize(view.Get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_DdsFileCopy(benchmark::State& state) {
    const std::vector<uint8_t>& file = DdsBenchFile();
    std::vector<uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

BENCHMARK(BM_DdsCreateTextureFromData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DdsNativeCreationBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DdsFileCopy)->Unit(benchmark::kMicrosecond);

} // namespace
