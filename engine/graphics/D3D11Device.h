#pragma once
// The Direct3D 11 graphics device over the gpu platform layer: the device and its immediate
// context, one swap chain per display with its back-buffer and depth targets, the settings
// clamping, the update sub-steps and frame pacing on the performance counter, and the reset of a
// lost or reconfigured device. Threads: see GraphicsDevice.h.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DeviceExecutorState.h"
#include "engine/graphics/FrameConstantBuffers.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/PipelineState.h"
#include "engine/graphics/TextureDecoders.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Dxgi.h"
#include "platform/gpu/SwapChain.h"
#include "platform/gpu/Views.h"
#include "platform/os/Sync.h"

#include <cstdint>
#include <vector>

namespace Vantor {

class BlockHeap;
class GpuSurfaceView;
class GpuTexture;

class D3D11Device;

namespace GE {
// The device's packet executors by opcode (0-78): Create enters every set entry's handler object
// in the execute table. Opcodes 4-59 and 65-77 run on the immediate context; 60-64 and 78 do
// nothing.
struct PacketHandlerTable {
    using Executor = void (D3D11Device::*)(const uint64_t* packet);
    // Makes the entry's handler object: it holds the device and calls the executor.
    using MakeHandler = std::unique_ptr<PacketHandler> (*)(D3D11Device* device);
    struct Entry {
        Executor executor = nullptr;
        MakeHandler make = nullptr;
    };
    // kHandlerSlots entries, empty where none is set.
    static const Entry* Entries();
};
} // namespace GE

class D3D11Device : public GraphicsDevice {
public:
    // The executor of opcodes that do nothing on this device.
    void ExecuteNothing(const uint64_t* packet);
    // Packet executors (D3D11DeviceExecutors.cpp). State packets only change the pending state;
    // targets, clears, the viewport, draws and dispatches reach the context.
    void ExecuteTargetPacket(const uint64_t* packet);   // 0x04-0x07, 0x41, 0x42
    void ExecuteClearPacket(const uint64_t* packet);    // 0x08-0x0D
    void ExecuteViewport(const uint64_t* packet);       // 0x0E
    void ExecuteStatePacket(const uint64_t* packet);    // 0x0F-0x1C, 0x1E
    void ExecuteDrawPacket(const uint64_t* packet);     // 0x1F-0x25
    void ExecuteDispatchPacket(const uint64_t* packet); // 0x26, 0x27
    void ExecuteBindingPacket(const uint64_t* packet);  // 0x1D, 0x28-0x2D, 0x36-0x3B, 0x43-0x4D
    void ExecuteRegisterPacket(const uint64_t* packet); // 0x2E-0x35
    // Enters the executors above in a handler table of kHandlerSlots entries.
    static void EnterPacketExecutors(GE::PacketHandlerTable::Entry* table);

    // Sets the pending targets when any differs from what is bound: first unbinds every shader
    // resource of stages 0, 4 and 5 and the unordered-access views, so the next draw sends them all.
    void ApplyRenderTargets();
    // The apply steps of a draw after the fixed-function state: vertex buffers (memoryDraw: only
    // slot 0), the vertex stage and the pixel stage (input layout, shader, dirty register buffers,
    // integer constants and bank bindings); and the compute stage of a dispatch.
    void ApplyVertexBuffers(bool memoryDraw);
    void ApplyVertexStage();
    void ApplyPixelStage();
    void ApplyComputeStage();
    // The executors' register shadows and bindings (pending and applied).
    const GE::ConstantRegisterStage& GetVertexShadow() const { return m_vertexShadow; }
    const GE::ConstantRegisterStage& GetPixelShadow() const { return m_pixelShadow; }
    const GE::PipelineBindings& GetPendingBindings() const { return m_pendingBindings; }
    const GE::PipelineBindings& GetAppliedBindings() const { return m_appliedBindings; }
    GE::InputLayoutCache& GetInputLayouts() { return m_inputLayouts; }

    D3D11Device();
    ~D3D11Device() override;

    int32_t Create(const DeviceCreateParams& params) override;
    int32_t Initialize() override;
    void ExecuteFrame() override;
    int32_t EndSubStep(float renderDelta) override;
    // 1 when a test present of any swap chain fails with anything but success or occlusion.
    int32_t IsDeviceLost();
    int32_t IsResetReady() override;
    int32_t Reset() override;
    void* GetDisplayColorTarget(int32_t displayIndex) override;
    void* GetDisplayDepthTarget(int32_t displayIndex) override;
    void SetWindow(int32_t displayIndex, void* window) override;
    void SetExternalTargets(uint64_t first, uint64_t second) override;
    // Presents every output's swap chain once more, without waiting for a vertical blank.
    void Repaint(const DeviceInfo* output) override;
    void Shutdown() override;
    // Clears the context's state, releases the targets and every object of the object manager, the
    // context too unless the device is attached; state NotRunning.
    void Terminate();
    // Takes a device owned by a host (used with DeviceCreateFlag::AttachedDevice): stores both,
    // reads the feature level and publishes the device information.
    void AttachDevice(Platform::Gpu::Device* device, Platform::Gpu::DeviceContext* context);

    uint64_t GetExternalTarget(int32_t index) const { return index == 0 ? m_externalTargets[0] : m_externalTargets[1]; }
    Platform::Gpu::SwapChain* GetSwapChain(int32_t displayIndex) const;
    // The per-frame constant buffers (made with the targets) and the command context's cache pairs.
    FrameConstantBuffers& GetFrameConstantBuffers() { return m_frameBuffers; }
    FrameCachePairs& GetFrameCachePairs() { return m_cachePairs; }
    // The lazy pipeline state the frame's draws and dispatches apply.
    GE::PipelineStateApplier& GetPipelineState() { return m_pipeline; }

    // Constant registers of one stage: each buffer's first register and length, and for each of
    // the 256 registers the buffer that holds it.
    struct RegisterMap {
        uint16_t start[kConstantBufferSlots] = {};
        uint16_t length[kConstantBufferSlots] = {};
        uint8_t bufferOf[256] = {};
    };
    static constexpr uint32_t kRegisterCount = 256;
    const RegisterMap& GetVertexRegisterMap() const { return m_vertexRegisters; }
    const RegisterMap& GetPixelRegisterMap() const { return m_pixelRegisters; }
    // Slots of the timestamp ring (min(bufferCount + 2, 16) when timestamps work, else 0).
    static constexpr int32_t kMaxTimestampSlots = 16;
    int32_t GetTimestampSlotCount() const { return m_timestampCount; }
    bool IsAttached() const { return m_attached; }

    // A display's target record: the view pair the packets name, then the texture.
    struct TargetRecord {
        Platform::Gpu::RenderTargetView* renderTarget = nullptr;
        Platform::Gpu::DepthStencilView* depthStencil = nullptr;
        Platform::Gpu::Texture2D* texture = nullptr;
    };
    const TargetRecord& GetColourRecord(int32_t display) const { return m_colourRecords[display]; }
    const TargetRecord& GetDepthRecord(int32_t display) const { return m_depthRecords[display]; }
    // The off-screen target display i's scene is drawn into (null without one).
    GpuTexture* GetSceneTexture(int32_t display) const { return m_sceneTextures[display]; }
    GpuSurfaceView* GetSceneView(int32_t display) const { return m_sceneViews[display]; }
    Platform::Gpu::SamplerState* GetCompositionSampler() const { return m_compositionSampler.Get(); }
    // Bytes of the composition writer's packet and block buffers.
    static constexpr size_t kCompositionPacketBytes = 2048;
    static constexpr size_t kCompositionBlockBytes = 256;
    // Records the composition pass (each display's scene target drawn onto its back buffer with
    // the gamma bias) into the composition writer, which it resets first.
    void RecordCompositionPass();
    const FixedCommandWriter& GetCompositionWriter() const { return m_compositionWriter; }

protected:
    // Around a callback packet: the graphics apply steps of a draw before it; afterwards nothing
    // counts as applied any more (the callback may have bound anything), except the targets.
    void ApplyPendingState() override;
    void ResetStateTracking() override;

private:
    struct Output {
        void* window = nullptr;
        Platform::Gpu::SwapChainDesc desc;
        Platform::Gpu::Ref<Platform::Gpu::SwapChain> swapChain;
        Platform::Gpu::Ref<Platform::Gpu::Texture2D> backBuffer;
        Platform::Gpu::Ref<Platform::Gpu::RenderTargetView> colourView;
        Platform::Gpu::Ref<Platform::Gpu::Texture2D> depthBuffer;
        Platform::Gpu::Ref<Platform::Gpu::DepthStencilView> depthView;
    };

    void BuildSwapChainDescs();
    void CreateSwapChains();
    int32_t CreateTargets();
    void ReleaseTargets();
    void ReleaseSwapChains();
    void PublishDeviceInfo();
    // Fills the caps from the feature level and the adapter's outputs.
    void QueryCaps(const DeviceCreateParams& params);
    void WaitForFrame();
    void WaitForUpdateStep();
    // Destroys the video-memory block heap made by Create, if any.
    void DestroyCreatedHeap();
    // The register maps from the layouts of the parameters; false when a stage's sizes add up to
    // more than 256 registers.
    bool BuildRegisterMaps();
    // Create's device creation (without an attached device) and the mode listing of output 0.
    int32_t CreateNativeDevice(const DeviceCreateParams& params);
    int32_t ListModes();
    void CreateTimestampRing();
    // The composition writer's buffers, the scene targets and the composition sampler.
    int32_t CreateFrameResources();
    void ReleaseFrameResources();
    // Reads the GPU time of the slot the cursor advances to and starts timing this frame's slot
    // (returned; null without a ring).
    int32_t BeginGpuTiming();
    void EndGpuTiming(int32_t slot);

    int32_t m_outputCount = 0;

    Platform::Gpu::Ref<Platform::Gpu::Factory> m_factory;
    Platform::Gpu::Ref<Platform::Gpu::Adapter> m_adapter;
    Platform::Gpu::Ref<Platform::Gpu::Device> m_device;
    Platform::Gpu::Ref<Platform::Gpu::DeviceContext> m_context;
    Platform::Gpu::FeatureLevel m_featureLevel = Platform::Gpu::FeatureLevel::Level9_1;
    Output m_outputs[kMaxDisplays];
    uint64_t m_externalTargets[2] = {0, 0};

    FrameConstantBuffers m_frameBuffers;
    std::vector<uint8_t> m_constantScratch; // constant-buffer data padded to whole registers
    FrameCachePairs m_cachePairs;
    GE::PipelineStateApplier m_pipeline;
    // The video-memory block heap that Create made for the command pool's frame regions (also the
    // process-wide heap while it lives); destroyed by Shutdown after the pool gave its regions back.
    BlockHeap* m_createdHeap = nullptr;
    // The texture-file formats appended to the image loader list by Create: the general decoder
    // first, then the DDS reader.
    GeneralImageLoader m_generalLoader;
    DdsImageLoader m_ddsLoader;
    bool m_loadersRegistered = false;

    bool m_attached = false;
    RegisterMap m_vertexRegisters;
    RegisterMap m_pixelRegisters;
    struct TimestampSlot {
        Platform::Gpu::Ref<Platform::Gpu::Query> start;
        Platform::Gpu::Ref<Platform::Gpu::Query> end;
        Platform::Gpu::Ref<Platform::Gpu::Query> disjoint;
    };
    TimestampSlot m_timestamps[kMaxTimestampSlots];
    int32_t m_timestampCount = 0;
    int32_t m_timestampCursor = 0;

    // Executors (D3D11DeviceExecutors.cpp): start of a command list, the per-draw apply steps and
    // the once-a-frame log of packets naming slots, stages or registers out of range.
    void ResetExecutorState();
    // The four state caches opened before a frame's lists run and closed after them.
    void OpenStateCaches();
    void CloseStateCaches();
    void ApplyDrawSteps(bool memoryDraw);
    // False when the vertex (0) or pixel (4) stage has nothing to send: its shaders (and input
    // declaration) are applied, no register buffer, integer constants or bank binding is dirty and
    // no constant-buffer slot was set.
    bool StageHasWork(uint32_t stage) const {
        const GE::PipelineBindings& pending = m_pendingBindings;
        const GE::PipelineBindings& applied = m_appliedBindings;
        if (stage == 0) {
            return pending.inputDeclaration != applied.inputDeclaration || pending.vertexShader != applied.vertexShader ||
                   m_vertexShadow.dirtyMask != 0 || (m_stageDirty & 0x50u) != 0 || pending.constantCount[0] != 0;
        }
        return pending.pixelShader != applied.pixelShader || m_pixelShadow.dirtyMask != 0 ||
               (m_stageDirty & 0xA0u) != 0 || pending.constantCount[4] != 0;
    }
    void FinishApplySteps();
    void NoteOutOfRange(uint32_t opcode);
    Platform::Gpu::Buffer* CreateImmutableBuffer(uint32_t bindFlags, const void* data, uint32_t bytes);
    GE::ConstantRegisterStage m_vertexShadow;
    GE::ConstantRegisterStage m_pixelShadow;
    GE::PipelineBindings m_pendingBindings;
    GE::PipelineBindings m_appliedBindings;
    GE::InputLayoutCache m_inputLayouts;
    // Dirty bits 0x10/0x20 (integer constants) and 0x40/0x80 (bank bindings) of the executors.
    uint32_t m_stageDirty = 0;
    // Stages (bit per stage) whose sampler, resource, view or constant-buffer counts a packet
    // raised since the last draw: the draw's last step zeroes only theirs.
    uint32_t m_countedStages = 0;
    bool m_outOfRangeLogged = false;

    TargetRecord m_colourRecords[kMaxDisplays];
    TargetRecord m_depthRecords[kMaxDisplays];
    GpuTexture* m_sceneTextures[kMaxDisplays] = {};
    GpuSurfaceView* m_sceneViews[kMaxDisplays] = {};
    Platform::Gpu::Ref<Platform::Gpu::SamplerState> m_compositionSampler;
    FixedCommandWriter m_compositionWriter;
    uint64_t* m_compositionPackets = nullptr;
    CommandBlockEntry* m_compositionBlocks = nullptr;
};

} // namespace Vantor
