#include "engine/graphics/D3D11Device.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/RenderCommandPackets.h"

#include "platform/gpu/Enums.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

constexpr Gpu::Format kBackBufferFormat = Gpu::Format::R8G8B8A8_Unorm;
constexpr Gpu::Format kDepthBufferFormat = Gpu::Format::R24G8_Typeless;
constexpr Gpu::Format kDepthViewFormat = Gpu::Format::D24_Unorm_S8_Uint;
constexpr uint32_t kSwapChainBufferCount = 2;
constexpr uint32_t kAllowModeSwitch = 2;
constexpr uint32_t kNoWindowChangesNoAltEnter = 3;
constexpr int32_t kMinListedWidth = 800;
constexpr int32_t kMinListedHeight = 600;
// Lateness beyond this share of a frame interval counts towards dropping frames.
constexpr float kLateFraction = 0.01f;

// Results for which a device still counts as present.
bool IsPresentable(Gpu::Status status) {
    return status == Gpu::Status::Ok || status == Gpu::Status::Occluded;
}

} // namespace

namespace GE {

const PacketHandlerTable::Entry* PacketHandlerTable::Entries() {
    static const auto entries = [] {
        std::array<Entry, GraphicsDevice::kHandlerSlots> table{};
        D3D11Device::EnterPacketExecutors(table.data());
        const Entry nothing{&D3D11Device::ExecuteNothing, [](D3D11Device* device) -> std::unique_ptr<PacketHandler> {
                                return std::make_unique<FixedMemberPacketHandler<D3D11Device, &D3D11Device::ExecuteNothing>>(
                                    device);
                            }};
        for (int32_t opcode = 60; opcode <= 64; ++opcode) {
            table[static_cast<size_t>(opcode)] = nothing;
        }
        table[78] = nothing;
        return table;
    }();
    return entries.data();
}

} // namespace GE

D3D11Device::D3D11Device() = default;

void D3D11Device::ExecuteNothing(const uint64_t*) {}

void D3D11Device::DestroyCreatedHeap() {
    if (m_createdHeap != nullptr) {
        BlockHeap::Destroy(m_createdHeap);
        m_createdHeap = nullptr;
    }
}

D3D11Device::~D3D11Device() {
    Shutdown();
}

int32_t D3D11Device::Create(const DeviceCreateParams& params) {
    const GE::PacketHandlerTable::Entry* entries = GE::PacketHandlerTable::Entries();
    for (int32_t opcode = 0; opcode < kHandlerSlots; ++opcode) {
        if (entries[opcode].make != nullptr) {
            SetExecuteHandler(opcode, entries[opcode].make(this));
        }
    }
    m_params = params;
    if (!BuildRegisterMaps()) {
        LogPrint("Graphics", "constant buffer layouts exceed %u registers", kRegisterCount);
        return -3;
    }

    m_attached = (params.flags & static_cast<uint32_t>(DeviceCreateFlag::AttachedDevice)) != 0;
    Gpu::Status status = Gpu::Status::Ok;
    if (m_attached) {
        Gpu::Ref<Gpu::DxgiDevice> dxgi;
        if (!m_device || Gpu::Failed(m_device->QueryDxgiDevice(dxgi.Put()))) {
            return DeviceError::kNoDirectX11;
        }
        if (Gpu::Failed(dxgi->GetAdapter(m_adapter.Put()))) {
            return -1;
        }
        m_adapter->GetParent(m_factory.Put());
    } else {
        if (Gpu::Failed(Gpu::CreateFactory(m_factory.Put()))) {
            return DeviceError::kNoDirectX11;
        }
        status = m_factory->EnumAdapters(static_cast<uint32_t>(params.adapter), m_adapter.Put());
        if (Gpu::Failed(status)) {
            return -1;
        }
    }

    // The command pool's frame regions come from the video-memory block heap. A device configured
    // without command memory (no "Graphics/CommandSizePerFrame") leaves the pool uninitialised.
    if (params.commandSizePerFrame != 0) {
        if (GetMergeCmdPool() != nullptr) {
            GetMergeCmdPool()->Terminate();
        }
        DestroyCreatedHeap();
        if (params.videoMainMemory != 0 && params.videoMainBlock != 0) {
            m_createdHeap = BlockHeap::Create({1, params.videoMainMemory, params.videoMainBlock});
            BlockHeap::SetInstance(m_createdHeap);
        }
        if (GetMergeCmdPool() == nullptr) {
            return GE::MergeCmdPool::kOutOfMemory;
        }
        const uint64_t bufferCount = static_cast<uint64_t>(std::max(0, params.bufferCount));
        if (int32_t result = GetMergeCmdPool()->Init(params.commandSizePerFrame, bufferCount)) {
            return result;
        }
    }

    if (!m_loadersRegistered && GetImageLoaders() != nullptr) {
        GetImageLoaders()->Append(&m_generalLoader);
        GetImageLoaders()->Append(&m_ddsLoader);
        m_loadersRegistered = true;
    }

    if (!m_attached) {
        if (int32_t result = CreateNativeDevice(params)) {
            return result;
        }
    }
    QueryCaps(params);
    if (m_caps.vertexShaderMajor < 5) {
        return DeviceError::kNoShaderModel5;
    }
    return ListModes();
}

int32_t D3D11Device::CreateNativeDevice(const DeviceCreateParams& params) {
    Gpu::Adapter* adapter = nullptr;
    Gpu::DriverType driverType = Gpu::DriverType::Unknown;
    if (params.deviceType == 0) {
        adapter = m_adapter.Get();
    } else if (params.deviceType == 1) {
        driverType = Gpu::DriverType::Reference;
    } else {
        driverType = Gpu::DriverType::Null;
    }
    uint32_t flags = Gpu::CreateDeviceFlag::BgraSupport;
    if ((params.flags & static_cast<uint32_t>(DeviceCreateFlag::DebugMode)) != 0) {
        flags |= Gpu::CreateDeviceFlag::Debug;
    }
    const Gpu::FeatureLevel levels[] = {Gpu::FeatureLevel::Level11_0, Gpu::FeatureLevel::Level10_1,
                                        Gpu::FeatureLevel::Level10_0, Gpu::FeatureLevel::Level9_3};
    const Gpu::Status status = Gpu::CreateDevice(adapter, driverType, flags, levels, 4, Gpu::kSdkVersion,
                                                 m_device.Put(), &m_featureLevel, m_context.Put());
    if (Gpu::Failed(status)) {
        return DeviceError::kCreateFailed;
    }
    return 0;
}

int32_t D3D11Device::ListModes() {
    m_outputCount = 0;
    for (;;) {
        Gpu::Ref<Gpu::Output> probe;
        if (Gpu::Failed(m_adapter->EnumOutputs(static_cast<uint32_t>(m_outputCount), probe.Put()))) {
            break;
        }
        ++m_outputCount;
    }

    Gpu::Ref<Gpu::Output> output;
    if (Gpu::Failed(m_adapter->EnumOutputs(0, output.Put()))) {
        return -1;
    }
    uint32_t count = 0;
    output->GetDisplayModeList(kBackBufferFormat, 0, &count, nullptr);
    std::vector<Gpu::ModeDesc> modes(count);
    if (count > 0) {
        output->GetDisplayModeList(kBackBufferFormat, 0, &count, modes.data());
        modes.resize(count);
    }
    m_modes.clear();
    for (const Gpu::ModeDesc& mode : modes) {
        if (mode.width < static_cast<uint32_t>(kMinListedWidth) ||
            mode.height < static_cast<uint32_t>(kMinListedHeight)) {
            continue;
        }
        AddDisplayMode(DisplayMode{static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height),
                                   mode.refreshRate.denominator != 0
                                       ? static_cast<float>(mode.refreshRate.numerator) /
                                             static_cast<float>(mode.refreshRate.denominator)
                                       : 0.0f});
    }

    // The desktop mode: the output's desktop area, at the refresh of the listed mode of that size.
    Gpu::OutputDesc outputDesc;
    output->GetDesc(&outputDesc);
    m_desktopMode.width = outputDesc.desktopCoordinates.right - outputDesc.desktopCoordinates.left;
    m_desktopMode.height = outputDesc.desktopCoordinates.bottom - outputDesc.desktopCoordinates.top;
    for (const DisplayMode& mode : m_modes) {
        if (mode.width == m_desktopMode.width && mode.height == m_desktopMode.height) {
            m_desktopMode.refreshRate = mode.refreshRate;
            break;
        }
    }
    m_settings.displays[0] = m_desktopMode;
    m_caps.outputCount = m_outputCount;
    PublishDeviceInfo();
    return 0;
}

void D3D11Device::AttachDevice(Gpu::Device* device, Gpu::DeviceContext* context) {
    m_device = Gpu::Ref<Gpu::Device>(device);
    m_context = Gpu::Ref<Gpu::DeviceContext>(context);
    m_featureLevel = device != nullptr ? device->GetFeatureLevel() : Gpu::FeatureLevel::Level9_1;
    PublishDeviceInfo();
}

bool D3D11Device::BuildRegisterMaps() {
    const ConstantBufferLayout* layouts[2] = {m_params.vertexConstantBuffers, m_params.pixelConstantBuffers};
    RegisterMap* maps[2] = {&m_vertexRegisters, &m_pixelRegisters};
    for (int stage = 0; stage < 2; ++stage) {
        uint32_t total = 0;
        for (int32_t k = 0; k < kConstantBufferSlots; ++k) {
            total += layouts[stage][k].size;
        }
        if (total > kRegisterCount) {
            return false;
        }
    }
    for (int stage = 0; stage < 2; ++stage) {
        RegisterMap& map = *maps[stage];
        map = RegisterMap();
        uint16_t start = 0;
        for (int32_t k = 0; k < kConstantBufferSlots; ++k) {
            const uint16_t size = layouts[stage][k].size;
            map.start[k] = start;
            map.length[k] = size;
            for (uint32_t r = start; r < static_cast<uint32_t>(start) + size; ++r) {
                map.bufferOf[r] = static_cast<uint8_t>(k);
            }
            start = static_cast<uint16_t>(start + size);
        }
    }
    return true;
}

void D3D11Device::CreateTimestampRing() {
    m_timestampCount = 0;
    m_timestampCursor = 0;
    Gpu::QueryDesc timestamp;
    timestamp.query = Gpu::QueryType::Timestamp;
    Gpu::QueryDesc disjoint;
    disjoint.query = Gpu::QueryType::TimestampDisjoint;
    Gpu::Ref<Gpu::Query> probe;
    Gpu::Ref<Gpu::Query> probeDisjoint;
    if (Gpu::Failed(m_device->CreateQuery(&timestamp, probe.Put())) ||
        Gpu::Failed(m_device->CreateQuery(&disjoint, probeDisjoint.Put()))) {
        return;
    }
    const int32_t count = std::min(std::max(0, m_params.bufferCount) + 2, kMaxTimestampSlots);
    for (int32_t i = 0; i < count; ++i) {
        TimestampSlot& slot = m_timestamps[i];
        if (Gpu::Failed(m_device->CreateQuery(&timestamp, slot.start.Put())) ||
            Gpu::Failed(m_device->CreateQuery(&timestamp, slot.end.Put())) ||
            Gpu::Failed(m_device->CreateQuery(&disjoint, slot.disjoint.Put()))) {
            for (TimestampSlot& made : m_timestamps) {
                made = TimestampSlot();
            }
            return;
        }
    }
    m_timestampCount = count;
}

int32_t D3D11Device::BeginGpuTiming() {
    if (m_timestampCount == 0) {
        m_gpuFrameTime = 0.0f;
        return -1;
    }
    m_timestampCursor = (m_timestampCursor + 1) % m_timestampCount;
    TimestampSlot& read = m_timestamps[m_timestampCursor];
    uint64_t start = 0;
    uint64_t end = 0;
    Gpu::QueryDataTimestampDisjoint disjoint;
    const bool ready = m_context->GetData(read.start.Get(), &start, sizeof(start), 0) == Gpu::Status::Ok &&
                       m_context->GetData(read.end.Get(), &end, sizeof(end), 0) == Gpu::Status::Ok &&
                       m_context->GetData(read.disjoint.Get(), &disjoint, sizeof(disjoint), 0) == Gpu::Status::Ok;
    // A zero frequency would divide by zero: it reads as no measurement.
    m_gpuFrameTime = ready && disjoint.disjoint == 0 && disjoint.frequency != 0
                         ? static_cast<float>(static_cast<double>(end - start) / static_cast<double>(disjoint.frequency))
                         : 0.0f;
    const int32_t slot = (m_timestampCursor + m_timestampCount - 1) % m_timestampCount;
    m_context->Begin(m_timestamps[slot].disjoint.Get());
    m_context->End(m_timestamps[slot].start.Get());
    return slot;
}

void D3D11Device::EndGpuTiming(int32_t slot) {
    if (slot < 0) {
        return;
    }
    m_context->End(m_timestamps[slot].end.Get());
    m_context->End(m_timestamps[slot].disjoint.Get());
}

void D3D11Device::QueryCaps(const DeviceCreateParams& params) {
    int32_t major = 2;
    int32_t minor = 0;
    int32_t maxTexture = 2048;
    switch (m_featureLevel) {
    case Gpu::FeatureLevel::Level11_0:
        major = 5;
        maxTexture = 16384;
        break;
    case Gpu::FeatureLevel::Level10_1:
        major = 4;
        minor = 1;
        maxTexture = 8192;
        break;
    case Gpu::FeatureLevel::Level10_0:
        major = 4;
        maxTexture = 8192;
        break;
    case Gpu::FeatureLevel::Level9_3:
        major = 3;
        maxTexture = 4096;
        break;
    default:
        break;
    }
    m_caps = DeviceCaps();
    m_caps.deviceType = params.deviceType;
    m_caps.vertexShaderMajor = m_caps.pixelShaderMajor = major;
    m_caps.vertexShaderMinor = m_caps.pixelShaderMinor = minor;
    m_caps.outputCount = m_outputCount;
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = maxTexture;
    m_caps.instancing = 1;
    m_caps.separateAlphaBlend = 1;
}

void D3D11Device::BuildSwapChainDescs() {
    const bool exclusive = m_settings.fullScreenMode == static_cast<int32_t>(FullScreenMode::Exclusive);
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        const DisplayMode& mode = m_settings.displays[i];
        Gpu::SwapChainDesc& desc = m_outputs[i].desc;
        desc = Gpu::SwapChainDesc();
        desc.bufferDesc.width = static_cast<uint32_t>(std::max(0, mode.width));
        desc.bufferDesc.height = static_cast<uint32_t>(std::max(0, mode.height));
        desc.bufferDesc.refreshRate =
            exclusive ? Gpu::Rational{static_cast<uint32_t>(mode.refreshRate * 1000.0f), 1000} : Gpu::Rational{0, 1};
        desc.bufferDesc.format = kBackBufferFormat;
        desc.sampleDesc = Gpu::SampleDesc{1, 0};
        desc.bufferUsage = Gpu::DxgiUsage::RenderTargetOutput;
        desc.bufferCount = kSwapChainBufferCount;
        desc.outputWindow = m_outputs[i].window;
        desc.windowed = exclusive ? 0 : 1;
        desc.swapEffect = Gpu::SwapEffect::Discard;
        desc.flags = kAllowModeSwitch;
    }
}

void D3D11Device::CreateSwapChains() {
    if (m_outputs[0].swapChain || !m_device) {
        return;
    }
    for (int32_t i = 0; i < m_settings.displayCount; ++i) {
        Output& output = m_outputs[i];
        if (output.window == nullptr) {
            continue;
        }
        // A swap chain that cannot be made leaves its display without output; the others go on.
        if (Gpu::Succeeded(m_factory->CreateSwapChain(m_device.Get(), &output.desc, output.swapChain.Put()))) {
            m_factory->MakeWindowAssociation(output.window, kNoWindowChangesNoAltEnter);
        }
    }
}

int32_t D3D11Device::CreateTargets() {
    m_pipeline.Attach(m_device.Get(), m_context.Get());
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        Output& output = m_outputs[i];
        if (!output.swapChain) {
            continue;
        }
        if (Gpu::Failed(output.swapChain->GetBuffer(0, output.backBuffer.Put()))) {
            return -4;
        }
        if (Gpu::Failed(m_device->CreateRenderTargetView(output.backBuffer.Get(), nullptr, output.colourView.Put()))) {
            return -1;
        }
        Gpu::Texture2DDesc backDesc;
        output.backBuffer->GetDesc(&backDesc);
        Gpu::Texture2DDesc depthDesc;
        depthDesc.width = backDesc.width;
        depthDesc.height = backDesc.height;
        depthDesc.mipLevels = 1;
        depthDesc.arraySize = 1;
        depthDesc.format = kDepthBufferFormat;
        depthDesc.sampleDesc = Gpu::SampleDesc{1, 0};
        depthDesc.usage = Gpu::Usage::Default;
        depthDesc.bindFlags = Gpu::BindFlag::DepthStencil | Gpu::BindFlag::ShaderResource;
        if (Gpu::Failed(m_device->CreateTexture2D(&depthDesc, nullptr, output.depthBuffer.Put()))) {
            return -4;
        }
        Gpu::DepthStencilViewDesc viewDesc;
        viewDesc.format = kDepthViewFormat;
        viewDesc.viewDimension = Gpu::DsvDimension::Texture2D;
        if (Gpu::Failed(
                m_device->CreateDepthStencilView(output.depthBuffer.Get(), &viewDesc, output.depthView.Put()))) {
            return -1;
        }
        Gpu::RenderTargetView* views[1] = {output.colourView.Get()};
        m_context->SetRenderTargets(1, views, output.depthView.Get());
        m_colourRecords[i] = TargetRecord{output.colourView.Get(), nullptr, output.backBuffer.Get()};
        m_depthRecords[i] = TargetRecord{nullptr, output.depthView.Get(), output.depthBuffer.Get()};
    }
    ConstantBufferLayout sizes[2 * kConstantBufferSlots];
    for (int32_t i = 0; i < kConstantBufferSlots; ++i) {
        sizes[i] = m_params.vertexConstantBuffers[i];
        sizes[kConstantBufferSlots + i] = m_params.pixelConstantBuffers[i];
    }
    m_frameBuffers.Release();
    m_frameBuffers.Create(m_device.Get(), sizes);
    CreateTimestampRing();
    // Scene targets take the back buffer's size: publish it first.
    PublishDeviceInfo();
    return CreateFrameResources();
}

int32_t D3D11Device::CreateFrameResources() {
    m_compositionPackets = static_cast<uint64_t*>(
        ::operator new(kCompositionPacketBytes, std::align_val_t(4096), std::nothrow));
    m_compositionBlocks = static_cast<CommandBlockEntry*>(
        ::operator new(kCompositionBlockBytes, std::align_val_t(4096), std::nothrow));
    if (m_compositionPackets == nullptr || m_compositionBlocks == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    m_compositionWriter.SetBuffers(m_compositionPackets, m_compositionBlocks);
    GpuObjectManager* manager = GetObjectManager();
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        if (!m_outputs[i].swapChain) {
            continue; // a display without a swap chain has no scene to show
        }
        auto* texture = new GpuTexture();
        auto* view = new GpuSurfaceView();
        if (texture == nullptr || view == nullptr) {
            delete texture;
            delete view;
            return GpuResult::kOutOfMemory;
        }
        m_sceneTextures[i] = texture;
        m_sceneViews[i] = view;
        if (manager != nullptr) {
            manager->Register(texture);
            manager->Register(view);
        }
        TextureDesc desc;
        desc.formatCode = 1; // R8G8B8A8_UNORM
        desc.mipLevels = 1;
        desc.arraySize = 1;
        desc.flags = TextureFlag::kRenderTarget;
        desc.scale = 1.0f; // the back buffer's size
        if (int32_t result = texture->Create(desc)) {
            return result;
        }
        if (int32_t result = view->Create(texture)) {
            return result;
        }
    }
    Gpu::SamplerDesc sampler;
    sampler.filter = Gpu::Filter::MinMagMipPoint;
    sampler.addressU = sampler.addressV = sampler.addressW = Gpu::TextureAddressMode::Wrap;
    if (Gpu::Failed(m_device->CreateSamplerState(&sampler, m_compositionSampler.Put()))) {
        return -1;
    }
    return 0;
}

void D3D11Device::ReleaseFrameResources() {
    m_compositionSampler.Reset();
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        if (m_sceneViews[i] != nullptr) {
            m_sceneViews[i]->Release();
            m_sceneViews[i] = nullptr;
        }
        if (m_sceneTextures[i] != nullptr) {
            m_sceneTextures[i]->Release();
            m_sceneTextures[i] = nullptr;
        }
        m_colourRecords[i] = TargetRecord();
        m_depthRecords[i] = TargetRecord();
    }
    m_compositionWriter.SetBuffers(nullptr, nullptr);
    ::operator delete(m_compositionPackets, std::align_val_t(4096), std::nothrow);
    ::operator delete(m_compositionBlocks, std::align_val_t(4096), std::nothrow);
    m_compositionPackets = nullptr;
    m_compositionBlocks = nullptr;
}

void D3D11Device::RecordCompositionPass() {
    FixedCommandWriter& writer = m_compositionWriter;
    writer.Reset();
    if (writer.PacketBase() == nullptr) {
        return;
    }
    uint32_t key = 0xFFFFFFFFu;
    writer.BeginBlock(key);
    RenderPackets::WriteSetDepthTest(writer, 0);
    RenderPackets::WriteSetDepthWrite(writer, 0);
    RenderPackets::WriteSetBlend(writer, 0, 0x01220122u);
    if (m_compositionSampler) {
        RenderPackets::WriteSetSamplerNative(writer, 4, 0, m_compositionSampler.Get());
    }
    const float gamma = m_settings.gammaBias;
    const float gammaConstant[4] = {gamma, gamma, gamma, 1.0f};
    RenderPackets::WriteSetPixelConstant(writer, 0, gammaConstant);
    if (const ShaderSet* set = DefaultShaderSet::GetInstance().Get(7)) {
        RenderPackets::WriteSetInputLayout(writer, set->inputLayout);
        RenderPackets::WriteSetVertexShader(writer, set->vertexShader);
        RenderPackets::WriteSetPixelShader(writer, set->pixelShader);
    }
    PacketSink sink;
    sink.keyWord = &key;
    sink.writer = &writer;
    for (int32_t i = 0; i < m_settings.displayCount && i < kMaxDisplays; ++i) {
        if (m_sceneTextures[i] == nullptr) {
            continue; // a display whose swap chain could not be made
        }
        RenderPackets::WriteSetRenderTargetView(writer, 0, &m_colourRecords[i]);
        RenderPackets::WriteSetDepthTargetView(writer, &m_depthRecords[i]);
        RenderPackets::WriteApplyTargets(writer);
        const float width = m_settings.displays[i].width != 0 ? static_cast<float>(m_settings.displays[i].width) : 1.0f;
        const float height =
            m_settings.displays[i].height != 0 ? static_cast<float>(m_settings.displays[i].height) : 1.0f;
        const float matrix[16] = {2.0f / width, 0.0f, 0.0f, -1.0f, 0.0f, -2.0f / height, 0.0f, 1.0f,
                                  0.0f,         0.0f, 1.0f, 0.0f,  0.0f, 0.0f,           0.0f, 1.0f};
        sink.SetVertexConstants(0, matrix, 4);
        RenderPackets::WriteSetShaderResource(writer, 4, 0, m_sceneTextures[i]);
        const float rect[4] = {0.0f, 0.0f, width, height};
        const float texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        sink.DrawTexturedRect(rect, texRect, 0xFF000000u);
    }
    RenderPackets::WriteEndBlock(writer);
}

void D3D11Device::ReleaseTargets() {
    if (m_context) {
        m_context->SetRenderTargets(0, nullptr, nullptr);
        // The executors' bindings (bank buffers, per-draw buffers) go with the frame resources.
        m_context->ClearState();
    }
    ReleaseFrameResources();
    m_frameBuffers.Release();
    m_pipeline.Rasterizers().Release();
    m_pipeline.DepthStencils().Release();
    m_pipeline.Blends().Release();
    m_inputLayouts.Release();
    m_pipeline.Attach(nullptr, nullptr);
    for (Output& output : m_outputs) {
        output.depthView.Reset();
        output.depthBuffer.Reset();
        output.colourView.Reset();
        output.backBuffer.Reset();
    }
    for (TimestampSlot& slot : m_timestamps) {
        slot = TimestampSlot();
    }
    m_timestampCount = 0;
    m_timestampCursor = 0;
}

void D3D11Device::ReleaseSwapChains() {
    for (Output& output : m_outputs) {
        if (output.swapChain) {
            output.swapChain->SetFullscreenState(0, nullptr);
            output.swapChain.Reset();
        }
    }
}

int32_t D3D11Device::Initialize() {
    if (!m_device) {
        return DeviceError::kDeviceError;
    }
    if (GpuObjectManager* manager = GetObjectManager()) {
        manager->CreateSamplerCache();
    }
    BuildSwapChainDescs();
    CreateSwapChains();
    if (int32_t result = CreateTargets()) {
        ReleaseTargets();
        return result;
    }
    m_state = State::Running;
    m_lastFrameTime = Platform::Os::QueryPerformanceCounter();
    m_lastStepTime = m_lastFrameTime;
    PublishDeviceInfo();
    // The default shader set, when the engine data has been read before the device started.
    if (DefaultShaderSet::GetInstance().HasPackage()) {
        DefaultShaderSet::GetInstance().Build();
    }
    return 0;
}

void D3D11Device::ExecuteFrame() {
    FixedCommandWriter* blocks = GetFrameCommandSet() != nullptr ? GetFrameCommandSet()->GetExecutableList() : nullptr;
    if (!m_context || m_state != State::Running) {
        // Nothing runs: only the references the frame's packets hold are released.
        if (blocks != nullptr) {
            ReleaseList(blocks->BlocksBegin(), blocks->BlocksEnd());
        }
        return;
    }
    // The frame starts from the default state, and nothing counts as applied yet.
    m_pipeline.Pending().SetDefaults();
    m_pipeline.ResetStateTracking();
    m_frameBuffers.Switch();
    m_frameBuffers.ReleaseRetired();
    m_context->ClearState();
    ResetExecutorState();
    const int32_t timingSlot = BeginGpuTiming();
    if (m_threshold >= m_lateness) {
        m_cachePairs.ResetFront();
        if (blocks != nullptr) {
            ExecuteList(blocks->BlocksBegin(), blocks->BlocksEnd());
        }
        RecordCompositionPass();
        // The executors drop the references the pass's packets hold.
        ExecuteList(m_compositionWriter.BlocksBegin(), m_compositionWriter.BlocksEnd());
        m_compositionWriter.Reset();
        m_cachePairs.Swap();
    } else if (blocks != nullptr) {
        // A late frame is dropped: only the references its packets hold are released.
        ReleaseList(blocks->BlocksBegin(), blocks->BlocksEnd());
    }
    CloseStateCaches();
    Gpu::RenderTargetView* views[1] = {m_outputs[0].colourView.Get()};
    m_context->SetRenderTargets(1, views, nullptr);
    EndGpuTiming(timingSlot);
}

void D3D11Device::Repaint(const DeviceInfo* output) {
    if (output == nullptr || m_state != State::Running) {
        return;
    }
    for (int32_t i = 0; i < m_settings.displayCount && i < kMaxDisplays; ++i) {
        if (Gpu::SwapChain* swapChain = m_outputs[i].swapChain.Get()) {
            swapChain->Present(0, 0);
        }
    }
}

int32_t D3D11Device::EndSubStep(float renderDelta) {
    ++m_subStep;
    if (m_subStep < m_stepsPerFrame) {
        if (m_settings.ratesChanged != 0) {
            WaitForUpdateStep();
        }
        return 0;
    }
    m_subStep = 0;
    if (GpuObjectManager* manager = GetObjectManager()) {
        manager->DestroyRetired();
    }
    if (m_state == State::ResetDone) {
        m_state = State::Running;
    }
    m_syncChanged = 0;
    if (m_threshold >= m_lateness && m_outputs[0].swapChain) {
        for (int32_t i = 0; i < m_settings.displayCount; ++i) {
            Gpu::SwapChain* swapChain = m_outputs[i].swapChain.Get();
            if (swapChain != nullptr &&
                Gpu::Failed(swapChain->Present(static_cast<uint32_t>(std::clamp(m_syncInterval, 0, 4)), 0))) {
                return 1;
            }
        }
    }
    WaitForFrame();
    PublishDeviceInfo();
    return 0;
}

void D3D11Device::WaitForFrame() {
    const int64_t frequency = Platform::Os::QueryPerformanceFrequency();
    const int64_t previous = m_lastFrameTime;
    int64_t now = Platform::Os::QueryPerformanceCounter();
    m_lastFrameTime = now;
    float elapsed = static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(frequency));
    if (m_frameInterval > 0.0f) {
        if (m_lateness > m_threshold) {
            ++m_dropCount;
            m_dropState = 1;
            m_lateness -= m_frameInterval - elapsed;
            if (m_dropCount >= m_settings.dropFrameCount) {
                m_dropState = 2;
                m_dropCount = 0;
                m_lateness = 0.0f;
            }
        } else {
            const int64_t target =
                previous + static_cast<int64_t>(static_cast<double>(m_frameInterval) * static_cast<double>(frequency));
            while (now < target) {
                Platform::Os::Sleep(0);
                now = Platform::Os::QueryPerformanceCounter();
            }
            m_lastFrameTime = now;
            elapsed = static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(frequency));
            if (m_settings.dropFrameCount > 0) {
                m_dropCount = 0;
                m_dropState = 0;
                const float over = elapsed - m_frameInterval;
                if (over / m_frameInterval > kLateFraction) {
                    m_lateness += over;
                    if (m_lateness > m_threshold) {
                        m_dropState = 1;
                    }
                }
            }
        }
    }
    m_lastStepTime = m_lastFrameTime;
}

void D3D11Device::WaitForUpdateStep() {
    if (m_settings.updateRate <= 0.0f) {
        return;
    }
    const int64_t frequency = Platform::Os::QueryPerformanceFrequency();
    const int64_t target = m_lastStepTime + static_cast<int64_t>(static_cast<double>(frequency) /
                                                                 static_cast<double>(m_settings.updateRate));
    int64_t now = Platform::Os::QueryPerformanceCounter();
    while (now < target) {
        Platform::Os::Sleep(0);
        now = Platform::Os::QueryPerformanceCounter();
    }
    m_lastStepTime = now;
}

int32_t D3D11Device::IsDeviceLost() {
    for (const Output& output : m_outputs) {
        if (output.swapChain && !IsPresentable(output.swapChain->Present(0, Gpu::PresentFlag::Test))) {
            return 1;
        }
    }
    return 0;
}

int32_t D3D11Device::IsResetReady() {
    if (m_attached || m_state == State::NotRunning || m_state == State::Running) {
        return 0;
    }
    // A reset waits until some display can show a frame again (an occluded window counts).
    for (const Output& output : m_outputs) {
        if (output.swapChain && IsPresentable(output.swapChain->Present(0, Gpu::PresentFlag::Test))) {
            return 1;
        }
    }
    return 0;
}

int32_t D3D11Device::Reset() {
    if (!m_device) {
        return DeviceError::kDeviceError;
    }
    ReleaseTargets();
    if (GpuObjectManager* manager = GetObjectManager()) {
        manager->BroadcastDeviceEvent();
    }
    BuildSwapChainDescs();
    for (Output& output : m_outputs) {
        if (!output.swapChain) {
            continue; // a display whose swap chain could not be made
        }
        const Gpu::SwapChainDesc& desc = output.desc;
        if (Gpu::Failed(output.swapChain->ResizeBuffers(desc.bufferCount, desc.bufferDesc.width, desc.bufferDesc.height,
                                                        desc.bufferDesc.format, desc.flags))) {
            return DeviceError::kResetFailed;
        }
        if (desc.windowed == 0) {
            output.swapChain->ResizeTarget(&desc.bufferDesc);
        }
        int32_t fullscreen = 0;
        output.swapChain->GetFullscreenState(&fullscreen, nullptr);
        if ((fullscreen != 0) != (desc.windowed == 0)) {
            if (desc.windowed != 0) {
                output.swapChain->SetFullscreenState(0, nullptr);
            } else {
                Gpu::Ref<Gpu::Output> target;
                output.swapChain->GetContainingOutput(target.Put());
                output.swapChain->SetFullscreenState(1, target.Get());
                Gpu::ModeDesc mode = desc.bufferDesc;
                mode.refreshRate = Gpu::Rational{0, 0};
                output.swapChain->ResizeTarget(&mode);
            }
        }
    }
    if (CreateTargets() != 0) {
        ReleaseTargets();
        return DeviceError::kResetFailed;
    }
    if (GpuObjectManager* manager = GetObjectManager(); manager != nullptr && manager->QueryDeviceEvent() != 0) {
        return DeviceError::kResetFailed;
    }
    m_state = State::ResetDone;
    PublishDeviceInfo();
    return 0;
}

void* D3D11Device::GetDisplayColorTarget(int32_t displayIndex) {
    if (displayIndex < 0 || displayIndex >= kMaxDisplays) {
        return nullptr;
    }
    // The scene of a display is drawn into its scene target; the composition pass brings it to
    // the back buffer.
    if (GpuSurfaceView* view = m_sceneViews[displayIndex]; view != nullptr && view->GetHolder() != nullptr) {
        return view->GetHolder()->renderTargetView.Get();
    }
    return m_outputs[displayIndex].colourView.Get();
}

void* D3D11Device::GetDisplayDepthTarget(int32_t displayIndex) {
    if (displayIndex < 0 || displayIndex >= kMaxDisplays) {
        return nullptr;
    }
    return m_outputs[displayIndex].depthView.Get();
}

Gpu::SwapChain* D3D11Device::GetSwapChain(int32_t displayIndex) const {
    if (displayIndex < 0 || displayIndex >= kMaxDisplays) {
        return nullptr;
    }
    return m_outputs[displayIndex].swapChain.Get();
}

void D3D11Device::SetWindow(int32_t displayIndex, void* window) {
    if (displayIndex >= 0 && displayIndex < kMaxDisplays) {
        m_outputs[displayIndex].window = window;
    }
}

void D3D11Device::SetExternalTargets(uint64_t first, uint64_t second) {
    m_externalTargets[0] = first;
    m_externalTargets[1] = second;
}

void D3D11Device::PublishDeviceInfo() {
    m_info.device = m_device.Get();
    m_info.context = m_context.Get();
    m_info.featureLevel = static_cast<int32_t>(m_featureLevel);
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        m_info.swapChains[i] = m_outputs[i].swapChain.Get();
        m_info.colourTargets[i] = GetDisplayColorTarget(i);
        m_info.depthTargets[i] = m_outputs[i].depthView.Get();
    }
    // The resource creators work on the same device; textures sized from the screen need display
    // 0's back-buffer size.
    NativeDevice native;
    native.device = m_device.Get();
    native.context = m_context.Get();
    native.backBufferWidth = m_outputs[0].desc.bufferDesc.width;
    native.backBufferHeight = m_outputs[0].desc.bufferDesc.height;
    if (m_outputs[0].backBuffer) {
        Gpu::Texture2DDesc backDesc;
        m_outputs[0].backBuffer->GetDesc(&backDesc);
        native.backBufferWidth = backDesc.width;
        native.backBufferHeight = backDesc.height;
    }
    PublishNativeDevice(native);
}

void D3D11Device::Terminate() {
    if (m_context) {
        m_context->ClearState();
    }
    ReleaseTargets();
    DefaultShaderSet::GetInstance().Clear();
    if (GpuObjectManager* manager = GetObjectManager()) {
        manager->Shutdown();
    }
    if (!m_attached) {
        m_context.Reset();
    }
    m_state = State::NotRunning;
    PublishDeviceInfo();
}

void D3D11Device::Shutdown() {
    Terminate();
    if (!m_attached) {
        ReleaseSwapChains();
    }
    m_context.Reset();
    m_device.Reset();
    m_adapter.Reset();
    m_factory.Reset();
    m_modes.clear();
    if (GetMergeCmdPool() != nullptr) {
        GetMergeCmdPool()->Terminate();
    }
    DestroyCreatedHeap();
    if (m_loadersRegistered && GetImageLoaders() != nullptr) {
        GetImageLoaders()->Remove(&m_generalLoader);
        GetImageLoaders()->Remove(&m_ddsLoader);
    }
    m_loadersRegistered = false;
    m_state = State::NotRunning;
    PublishDeviceInfo();
}

} // namespace Vantor
