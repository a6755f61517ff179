// The D3D11 device's packet executors: state packets write the pending pipeline state and mark
// what became dirty; targets, clears, the viewport, draws and dispatches reach the context, each
// draw and dispatch after the apply steps that send what differs from the applied state.

#include "engine/core/Log.h"
#include "engine/graphics/D3D11Device.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/FrameConstantBuffers.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/RenderCommand.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Enums.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/Views.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace Vantor {

namespace {

namespace ExecGpu = Platform::Gpu;

constexpr uint32_t kExecVertexStage = 0;
constexpr uint32_t kExecPixelStage = 4;
constexpr uint32_t kExecComputeStage = 5;
constexpr uint32_t kExecGraphicsStages = (1u << kExecVertexStage) | (1u << kExecPixelStage);
constexpr uint32_t kVertexIntegerDirty = 0x10;
constexpr uint32_t kPixelIntegerDirty = 0x20;
constexpr uint32_t kVertexBankDirty = 0x40;
constexpr uint32_t kPixelBankDirty = 0x80;
constexpr uint32_t kBankBindingCount = 9;

uint32_t ExecWord(const uint64_t* packet, int index) {
    return static_cast<uint32_t>(packet[index]);
}

float ExecFloat(const uint64_t* packet, int index) {
    return std::bit_cast<float>(static_cast<uint32_t>(packet[index]));
}

template <class T> T* ExecPointer(const uint64_t* packet, int index) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(packet[index]));
}

// The packet's object (its reference is dropped by the caller through DropPacketObject).
GpuObject* ExecObject(const uint64_t* packet, int index) {
    return ExecPointer<GpuObject>(packet, index);
}

void DropPacketObject(GpuObject* object) {
    if (object != nullptr) {
        object->Release();
    }
}

ExecGpu::RenderTargetView* RenderTargetOfObject(GpuObject* object) {
    if (object != nullptr && object->GetKind() == GpuObjectKind::SurfaceView) {
        if (SurfaceViewHolder* holder = static_cast<GpuSurfaceView*>(object)->GetHolder()) {
            return holder->renderTargetView.Get();
        }
    }
    return nullptr;
}

ExecGpu::DepthStencilView* DepthViewOfObject(GpuObject* object) {
    if (object != nullptr && object->GetKind() == GpuObjectKind::SurfaceView) {
        if (SurfaceViewHolder* holder = static_cast<GpuSurfaceView*>(object)->GetHolder()) {
            return holder->depthStencilView.Get();
        }
    }
    return nullptr;
}

ExecGpu::ShaderResourceView* ResourceViewOfObject(GpuObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (object->GetKind() == GpuObjectKind::Texture) {
        return static_cast<ExecGpu::ShaderResourceView*>(object->GetNative());
    }
    if (object->GetKind() == GpuObjectKind::SurfaceView) {
        if (GpuTexture* texture = static_cast<GpuSurfaceView*>(object)->GetPayload().texture) {
            return static_cast<ExecGpu::ShaderResourceView*>(texture->GetNative());
        }
    }
    return nullptr;
}

ExecGpu::UnorderedAccessView* AccessViewOfObject(GpuObject* object) {
    if (object != nullptr && object->GetKind() == GpuObjectKind::Texture) {
        if (NativeTextureHolder* holder = static_cast<GpuTexture*>(object)->GetHolder()) {
            return holder->unorderedAccessView.Get();
        }
    }
    return nullptr;
}

// The object's three views as a part selector names them: for a texture its holder's texture,
// shader-resource view and unordered-access view; for a surface view its resource, render-target
// view and depth-stencil view. Null for another selector, kind or a missing view.
ExecGpu::Object* PartOfObject(GpuObject* object, uint32_t selector) {
    if (object == nullptr || selector > 2) {
        return nullptr;
    }
    if (object->GetKind() == GpuObjectKind::Texture) {
        const NativeTextureHolder* holder = static_cast<GpuTexture*>(object)->GetHolder();
        if (holder == nullptr) {
            return nullptr;
        }
        ExecGpu::Object* const parts[3] = {
            holder->texture ? static_cast<ExecGpu::Object*>(holder->texture.Get()) : holder->otherResource.Get(),
            holder->shaderResourceView.Get(), holder->unorderedAccessView.Get()};
        return parts[selector];
    }
    if (object->GetKind() == GpuObjectKind::SurfaceView) {
        const SurfaceViewHolder* holder = static_cast<GpuSurfaceView*>(object)->GetHolder();
        if (holder == nullptr) {
            return nullptr;
        }
        ExecGpu::Object* const parts[3] = {holder->resource.Get(), holder->renderTargetView.Get(),
                                           holder->depthStencilView.Get()};
        return parts[selector];
    }
    return nullptr;
}

// The selected view when it is of the kind the packet binds, else null.
template <class View> View* PartViewOfObject(GpuObject* object, uint32_t selector, ExecGpu::ObjectKind kind) {
    ExecGpu::Object* part = PartOfObject(object, selector);
    return part != nullptr && part->Kind() == kind ? static_cast<View*>(part) : nullptr;
}

ExecGpu::Buffer* BufferOfObject(GpuObject* object) {
    if (object != nullptr &&
        (object->GetKind() == GpuObjectKind::VertexBuffer || object->GetKind() == GpuObjectKind::IndexBuffer)) {
        return static_cast<GpuBuffer*>(object)->GetBuffer();
    }
    return nullptr;
}

ExecGpu::SamplerState* SamplerOfObject(GpuObject* object) {
    if (object != nullptr && object->GetKind() == GpuObjectKind::SamplerState) {
        return static_cast<GpuSampler*>(object)->GetState();
    }
    return nullptr;
}

const ShaderRecord* ShaderOfObject(GpuObject* object) {
    if (object != nullptr && (object->GetKind() == GpuObjectKind::VertexShader ||
                              object->GetKind() == GpuObjectKind::PixelShader ||
                              object->GetKind() == GpuObjectKind::ComputeShader)) {
        return static_cast<GpuShader*>(object)->GetRecord();
    }
    return nullptr;
}

const InputElementBlock* DeclarationOfObject(GpuObject* object) {
    if (object != nullptr && object->GetKind() == GpuObjectKind::InputLayout) {
        return static_cast<GpuInputLayout*>(object)->GetElements();
    }
    return nullptr;
}

ExecGpu::Format IndexFormatOfCode(uint32_t code) {
    const ExecGpu::Format format = FormatFromCode(code & 0xFFu);
    return format == ExecGpu::Format::R32_Uint ? ExecGpu::Format::R32_Uint : ExecGpu::Format::R16_Uint;
}

} // namespace

namespace {

// Enters one executor for opcodes first..last, with the maker of its handler object.
template <void (D3D11Device::*Executor)(const uint64_t*)>
void EnterExecutorRange(GE::PacketHandlerTable::Entry* table, uint32_t first, uint32_t last) {
    const GE::PacketHandlerTable::MakeHandler make = [](D3D11Device* device) -> std::unique_ptr<PacketHandler> {
        return std::make_unique<FixedMemberPacketHandler<D3D11Device, Executor>>(device);
    };
    for (uint32_t opcode = first; opcode <= last; ++opcode) {
        table[opcode] = GE::PacketHandlerTable::Entry{Executor, make};
    }
}

} // namespace

void D3D11Device::EnterPacketExecutors(GE::PacketHandlerTable::Entry* table) {
    EnterExecutorRange<&D3D11Device::ExecuteTargetPacket>(table, 0x04, 0x07);
    EnterExecutorRange<&D3D11Device::ExecuteClearPacket>(table, 0x08, 0x0D);
    EnterExecutorRange<&D3D11Device::ExecuteViewport>(table, 0x0E, 0x0E);
    EnterExecutorRange<&D3D11Device::ExecuteStatePacket>(table, 0x0F, 0x1E);
    EnterExecutorRange<&D3D11Device::ExecuteBindingPacket>(table, 0x1D, 0x1D);
    EnterExecutorRange<&D3D11Device::ExecuteDrawPacket>(table, 0x1F, 0x25);
    EnterExecutorRange<&D3D11Device::ExecuteDispatchPacket>(table, 0x26, 0x27);
    EnterExecutorRange<&D3D11Device::ExecuteBindingPacket>(table, 0x28, 0x2D);
    EnterExecutorRange<&D3D11Device::ExecuteRegisterPacket>(table, 0x2E, 0x35);
    EnterExecutorRange<&D3D11Device::ExecuteBindingPacket>(table, 0x36, 0x3B);
    EnterExecutorRange<&D3D11Device::ExecuteTargetPacket>(table, 0x41, 0x42);
    EnterExecutorRange<&D3D11Device::ExecuteBindingPacket>(table, 0x43, 0x4D);
}

void D3D11Device::NoteOutOfRange(uint32_t opcode) {
    if (!m_outOfRangeLogged) {
        m_outOfRangeLogged = true;
        LogPrint("Graphics", "packet 0x%02X names a stage, slot or register out of range; that part is ignored",
                 opcode);
    }
}

void D3D11Device::ResetExecutorState() {
    m_pendingBindings = GE::PipelineBindings();
    m_appliedBindings = GE::PipelineBindings(); // the context's state was cleared
    m_vertexShadow.SetLayout(m_vertexRegisters.start, m_vertexRegisters.length, m_vertexRegisters.bufferOf);
    m_pixelShadow.SetLayout(m_pixelRegisters.start, m_pixelRegisters.length, m_pixelRegisters.bufferOf);
    m_vertexShadow.MarkAll();
    m_pixelShadow.MarkAll();
    m_stageDirty = kVertexIntegerDirty | kPixelIntegerDirty | kVertexBankDirty | kPixelBankDirty;
    m_countedStages = (1u << GE::PipelineState::kStageCount) - 1;
    m_outOfRangeLogged = false;
    OpenStateCaches();
    m_pipeline.SetColorTargets(nullptr, 0);
    m_pipeline.SetGraphicsBindingsHook([this] {
        ApplyVertexBuffers(false);
        ApplyVertexStage();
        ApplyPixelStage();
        FinishApplySteps();
    });
    m_pipeline.SetComputeBindingsHook([this] { ApplyComputeStage(); });
}

void D3D11Device::OpenStateCaches() {
    m_inputLayouts.Objects().Open();
    m_pipeline.Rasterizers().Objects().Open();
    m_pipeline.DepthStencils().Objects().Open();
    m_pipeline.Blends().Objects().Open();
}

void D3D11Device::CloseStateCaches() {
    m_inputLayouts.Objects().Close();
    m_pipeline.Rasterizers().Objects().Close();
    m_pipeline.DepthStencils().Objects().Close();
    m_pipeline.Blends().Objects().Close();
}

// ---- targets -----------------------------------------------------------------------------------

void D3D11Device::ExecuteTargetPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    GE::PipelineBindings& pending = m_pendingBindings;
    switch (opcode) {
    case 0x04: {
        GpuObject* object = ExecObject(packet, 2);
        const uint32_t slot = ExecWord(packet, 1);
        if (slot < 8) {
            pending.targets[slot] = RenderTargetOfObject(object);
            pending.targetPairs[slot] = nullptr;
        } else {
            NoteOutOfRange(opcode);
        }
        DropPacketObject(object);
        break;
    }
    case 0x05: {
        GpuObject* object = ExecObject(packet, 1);
        pending.depth = DepthViewOfObject(object);
        pending.depthPair = nullptr;
        DropPacketObject(object);
        break;
    }
    case 0x06:
        ApplyRenderTargets();
        break;
    case 0x07: {
        const uint32_t display = ExecWord(packet, 1);
        if (display >= static_cast<uint32_t>(kMaxDisplays)) {
            NoteOutOfRange(opcode);
            break; // no such display: nothing is bound
        }
        pending.targets[0] = static_cast<ExecGpu::RenderTargetView*>(GetDisplayColorTarget(static_cast<int32_t>(display)));
        pending.depth = static_cast<ExecGpu::DepthStencilView*>(GetDisplayDepthTarget(static_cast<int32_t>(display)));
        pending.depthPair = nullptr;
        for (uint32_t i = 0; i < 8; ++i) {
            pending.targetPairs[i] = nullptr;
            if (i != 0) {
                pending.targets[i] = nullptr;
            }
        }
        ApplyRenderTargets();
        break;
    }
    case 0x41: {
        const uint32_t slot = ExecWord(packet, 1);
        if (slot < 8) {
            pending.targetPairs[slot] = ExecPointer<void* const>(packet, 2);
            pending.targets[slot] = nullptr;
        }
        break;
    }
    case 0x42:
        pending.depthPair = ExecPointer<void* const>(packet, 1);
        pending.depth = nullptr;
        break;
    default:
        break;
    }
}

void D3D11Device::ApplyRenderTargets() {
    if (!m_context) {
        return;
    }
    GE::PipelineBindings& pending = m_pendingBindings;
    GE::PipelineBindings& applied = m_appliedBindings;
    // View pairs are read now, so a target made again since the packet needs no new packet.
    ExecGpu::RenderTargetView* targets[8];
    for (uint32_t i = 0; i < 8; ++i) {
        targets[i] = pending.targetPairs[i] != nullptr ? static_cast<ExecGpu::RenderTargetView*>(pending.targetPairs[i][0])
                                                       : pending.targets[i];
    }
    ExecGpu::DepthStencilView* depth =
        pending.depthPair != nullptr ? static_cast<ExecGpu::DepthStencilView*>(pending.depthPair[1]) : pending.depth;
    if (std::equal(targets, targets + 8, applied.targets) && depth == applied.depth) {
        return;
    }
    // A target may still be bound as a resource: unbind every resource and view first, and send
    // them all again with the next draw and dispatch.
    ExecGpu::ShaderResourceView* noResources[GE::PipelineState::kResourceSlots] = {};
    for (const ExecGpu::ShaderStage stage :
         {ExecGpu::ShaderStage::Vertex, ExecGpu::ShaderStage::Pixel, ExecGpu::ShaderStage::Compute}) {
        m_context->SetShaderResources(stage, 0, GE::PipelineState::kResourceSlots, noResources);
    }
    ExecGpu::UnorderedAccessView* noViews[GE::PipelineState::kViewSlots] = {};
    uint32_t boundTargets = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (applied.targets[i] != nullptr) {
            boundTargets = i + 1;
        }
    }
    if (boundTargets < GE::PipelineState::kViewSlots) {
        m_context->SetRenderTargetsAndUnorderedAccessViews(boundTargets, applied.targets, applied.depth, boundTargets,
                                                           GE::PipelineState::kViewSlots - boundTargets, noViews,
                                                           nullptr);
    }
    m_context->SetComputeUnorderedAccessViews(0, GE::PipelineState::kViewSlots, noViews, nullptr);
    GE::PipelineState& state = m_pipeline.Pending();
    state.forceResources = 1;
    state.forceViews = 1;
    m_context->SetRenderTargets(8, targets, depth);
    std::copy(targets, targets + 8, applied.targets);
    applied.depth = depth;
    m_pipeline.SetColorTargets(targets, 8, depth);
}

// ---- clears and viewport -----------------------------------------------------------------------

void D3D11Device::ExecuteClearPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    switch (opcode) {
    case 0x08: {
        const uint32_t flags = ExecWord(packet, 1);
        if ((flags & 0x0Fu) != 0) {
            const float rgba[4] = {ExecFloat(packet, 2), ExecFloat(packet, 3), ExecFloat(packet, 4),
                                   ExecFloat(packet, 5)};
            for (ExecGpu::RenderTargetView* target : m_appliedBindings.targets) {
                if (target != nullptr) {
                    m_context->ClearRenderTargetView(target, rgba);
                }
            }
        }
        const uint32_t depthFlags = (flags >> 4) & 3u;
        if (depthFlags != 0 && m_appliedBindings.depth != nullptr) {
            uint32_t native = 0;
            native |= (depthFlags & 1u) != 0 ? ExecGpu::ClearFlag::Depth : 0u;
            native |= (depthFlags & 2u) != 0 ? ExecGpu::ClearFlag::Stencil : 0u;
            m_context->ClearDepthStencilView(m_appliedBindings.depth, native, ExecFloat(packet, 6),
                                             static_cast<uint8_t>(packet[7] & 0xFFu));
        }
        break;
    }
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C: {
        GpuObject* object = ExecObject(packet, 1);
        const bool part = opcode >= 0x0B;
        const int first = part ? 3 : 2;
        ExecGpu::UnorderedAccessView* view =
            part ? PartViewOfObject<ExecGpu::UnorderedAccessView>(object, ExecWord(packet, 2),
                                                                  ExecGpu::ObjectKind::UnorderedAccessView)
                 : AccessViewOfObject(object);
        if (view != nullptr) {
            const uint32_t words[4] = {static_cast<uint32_t>(packet[first]), static_cast<uint32_t>(packet[first] >> 32),
                                       static_cast<uint32_t>(packet[first + 1]),
                                       static_cast<uint32_t>(packet[first + 1] >> 32)};
            if (opcode == 0x09 || opcode == 0x0B) {
                m_context->ClearUnorderedAccessViewUint(view, words);
            } else {
                const float values[4] = {std::bit_cast<float>(words[0]), std::bit_cast<float>(words[1]),
                                         std::bit_cast<float>(words[2]), std::bit_cast<float>(words[3])};
                m_context->ClearUnorderedAccessViewFloat(view, values);
            }
        }
        DropPacketObject(object);
        break;
    }
    case 0x0D: {
        GpuObject* destination = ExecObject(packet, 1);
        GpuObject* source = ExecObject(packet, 3);
        ExecGpu::Buffer* buffer = BufferOfObject(destination);
        ExecGpu::UnorderedAccessView* view = AccessViewOfObject(source);
        if (buffer != nullptr && view != nullptr) {
            m_context->CopyStructureCount(buffer, ExecWord(packet, 2), view);
        }
        DropPacketObject(destination);
        DropPacketObject(source);
        break;
    }
    default:
        break;
    }
}

void D3D11Device::ExecuteViewport(const uint64_t* packet) {
    ExecGpu::Viewport viewport;
    viewport.topLeftX = static_cast<float>((packet[1] >> 16) & 0xFFFFu);
    viewport.topLeftY = static_cast<float>(packet[1] & 0xFFFFu);
    viewport.width = static_cast<float>((packet[2] >> 16) & 0xFFFFu);
    viewport.height = static_cast<float>(packet[2] & 0xFFFFu);
    viewport.minDepth = ExecFloat(packet, 3);
    viewport.maxDepth = ExecFloat(packet, 4);
    m_context->SetViewports(1, &viewport);
}

// ---- render state ------------------------------------------------------------------------------

void D3D11Device::ExecuteStatePacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    GE::PipelineState& state = m_pipeline.Pending();
    const uint32_t value = ExecWord(packet, 1);
    // A value equal to the pending one changes nothing, so it leaves the dirty bits alone: the
    // apply step compares pending with applied whenever a bit is set.
    auto set = [&state](auto& field, auto wanted, uint32_t dirtyBit) {
        using Field = std::remove_reference_t<decltype(field)>;
        const auto next = static_cast<Field>(wanted);
        if (std::memcmp(&field, &next, sizeof(Field)) != 0) {
            field = next;
            state.dirty |= dirtyBit;
        }
    };
    switch (opcode) {
    case 0x0F:
        if (value < GE::PipelineState::kTargetCount) {
            set(state.writeMasks[value], ExecWord(packet, 2), GE::PipelineState::kBlendDirty);
        } else {
            NoteOutOfRange(opcode);
        }
        break;
    case 0x10:
        set(state.depthEnable, value, 2);
        break;
    case 0x11:
        set(state.depthWriteMask, value, 2);
        break;
    case 0x12:
        set(state.depthFunction, value, 2);
        break;
    case 0x13:
        set(m_pendingBindings.alphaTestEnable, value, GE::PipelineState::kBlendDirty);
        break;
    case 0x14:
        set(state.alphaTestFunction, value, GE::PipelineState::kBlendDirty);
        set(state.alphaTestReference, ExecWord(packet, 2), GE::PipelineState::kBlendDirty);
        break;
    case 0x15:
        set(state.stencilEnable, value, 4);
        break;
    case 0x16:
        set(state.stencilFunction, value, 4);
        set(state.stencilReference, ExecWord(packet, 2), 4);
        set(state.stencilReadMask, ExecWord(packet, 3), 4);
        break;
    case 0x17:
        set(state.stencilWriteMask, value, 4);
        break;
    case 0x18:
        set(state.stencilFail, value, 4);
        set(state.stencilDepthFail, ExecWord(packet, 2), 4);
        set(state.stencilPass, ExecWord(packet, 3), 4);
        break;
    case 0x19:
        set(state.fillMode, value, GE::PipelineState::kRasterizerDirty);
        break;
    case 0x1A:
        set(state.cullCode, value, GE::PipelineState::kRasterizerDirty);
        break;
    case 0x1B:
        set(state.depthBias, value, GE::PipelineState::kRasterizerDirty);
        set(state.slopeScaledDepthBias, ExecFloat(packet, 2), GE::PipelineState::kRasterizerDirty);
        break;
    case 0x1C:
        if (value < GE::PipelineState::kTargetCount) {
            set(state.blendWords[value], ExecWord(packet, 2), GE::PipelineState::kBlendDirty);
        } else {
            NoteOutOfRange(opcode);
        }
        break;
    case 0x1E:
        set(state.alphaToCoverage, value, GE::PipelineState::kBlendDirty);
        break;
    default:
        break;
    }
}

// ---- bindings ----------------------------------------------------------------------------------

void D3D11Device::ExecuteBindingPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    GE::PipelineState& state = m_pipeline.Pending();
    GE::PipelineBindings& pending = m_pendingBindings;
    // Stage-slot packets: stage in word 1, slot in word 2.
    const uint32_t stage = ExecWord(packet, 1);
    const uint32_t slot = ExecWord(packet, 2);
    const bool stageValid = stage < GE::PipelineState::kStageCount;
    auto setSampler = [&](ExecGpu::SamplerState* sampler) {
        if (!stageValid || slot >= GE::PipelineState::kSamplerSlots) {
            NoteOutOfRange(opcode);
            return;
        }
        GE::PipelineState::Stage& target = state.stages[stage];
        m_countedStages |= 1u << stage;
        target.samplers[slot] = sampler;
        target.samplerCount = static_cast<uint8_t>(std::max<uint32_t>(target.samplerCount, slot + 1));
    };
    auto setResource = [&](ExecGpu::ShaderResourceView* view) {
        if (!stageValid || slot >= GE::PipelineState::kResourceSlots) {
            NoteOutOfRange(opcode);
            return;
        }
        GE::PipelineState::Stage& target = state.stages[stage];
        m_countedStages |= 1u << stage;
        target.resources[slot] = view;
        target.resourceCount = static_cast<uint8_t>(std::max<uint32_t>(target.resourceCount, slot + 1));
    };
    auto setAccessView = [&](ExecGpu::UnorderedAccessView* view, uint32_t counter) {
        if (!stageValid || slot >= GE::PipelineState::kViewSlots) {
            NoteOutOfRange(opcode);
            return;
        }
        GE::PipelineState::Stage& target = state.stages[stage];
        m_countedStages |= 1u << stage;
        target.views[slot] = view;
        target.viewCounters[slot] = counter;
        target.viewCount = static_cast<uint8_t>(std::max<uint32_t>(target.viewCount, slot + 1));
    };
    auto setConstantBuffer = [&](ExecGpu::Buffer* buffer) {
        if (!stageValid || slot >= GE::PipelineBindings::kConstantSlots) {
            NoteOutOfRange(opcode);
            return;
        }
        m_countedStages |= 1u << stage;
        pending.constantBuffers[stage][slot] = buffer;
        pending.constantCount[stage] = static_cast<uint8_t>(std::max<uint32_t>(pending.constantCount[stage], slot + 1));
    };
    auto setVertexBuffer = [&](uint32_t vertexSlot, ExecGpu::Buffer* buffer) {
        if (vertexSlot >= GE::PipelineBindings::kVertexBufferSlots) {
            NoteOutOfRange(opcode);
            return;
        }
        pending.vertexBuffers[vertexSlot] = buffer;
        pending.offsets[vertexSlot] = static_cast<uint32_t>(packet[1] >> 16) & 0xFFFFu;
        pending.strides[vertexSlot] = static_cast<uint32_t>(packet[1]) & 0xFFFFu;
        pending.vertexBufferCount =
            static_cast<uint8_t>(std::max<uint32_t>(pending.vertexBufferCount, vertexSlot + 1));
    };
    auto setShader = [&](uint32_t kind, const ShaderRecord* record) {
        ExecGpu::Shader* shader = record != nullptr ? record->shader.Get() : nullptr;
        if (kind == 0) {
            pending.vertexShader = shader;
            pending.vertexBytecode = record != nullptr ? record->bytecode : nullptr;
            pending.vertexBytecodeLength = record != nullptr ? record->length : 0;
        } else if (kind == 1) {
            pending.pixelShader = shader;
        } else {
            pending.computeShader = shader;
        }
    };

    switch (opcode) {
    case 0x1D: {
        GpuObject* object = ExecObject(packet, 3);
        setSampler(SamplerOfObject(object));
        DropPacketObject(object);
        break;
    }
    case 0x28: {
        GpuObject* object = ExecObject(packet, 3);
        setVertexBuffer(slot, BufferOfObject(object));
        DropPacketObject(object);
        break;
    }
    case 0x29: {
        GpuObject* object = ExecObject(packet, 1);
        pending.indexBuffer = BufferOfObject(object);
        pending.indexFormat = static_cast<uint32_t>(
            object != nullptr && object->GetKind() == GpuObjectKind::IndexBuffer
                ? IndexFormatOfCode(static_cast<GpuBuffer*>(object)->GetPayload().description.strideOrFormat)
                : ExecGpu::Format::R16_Uint);
        DropPacketObject(object);
        break;
    }
    case 0x2A: {
        GpuObject* object = ExecObject(packet, 1);
        pending.inputDeclaration = DeclarationOfObject(object);
        DropPacketObject(object);
        break;
    }
    case 0x2B:
    case 0x2C:
    case 0x2D: {
        GpuObject* object = ExecObject(packet, 1);
        setShader(opcode - 0x2B, ShaderOfObject(object));
        DropPacketObject(object);
        break;
    }
    case 0x36: {
        GpuObject* object = ExecObject(packet, 3);
        setConstantBuffer(BufferOfObject(object));
        DropPacketObject(object);
        break;
    }
    case 0x37: {
        // A constant buffer is a whole number of registers: the data is copied into zeroed room of
        // the rounded size, never read past its own end.
        const uint32_t bytes = ExecWord(packet, 4);
        const auto* data = ExecPointer<const uint8_t>(packet, 3);
        const uint32_t rounded = (bytes + 15u) & ~15u;
        if (data != nullptr && rounded != bytes) {
            m_constantScratch.assign(rounded, 0);
            std::memcpy(m_constantScratch.data(), data, bytes);
            data = m_constantScratch.data();
        }
        ExecGpu::Buffer* buffer = CreateImmutableBuffer(ExecGpu::BindFlag::ConstantBuffer, data, rounded);
        if (buffer != nullptr) {
            m_frameBuffers.Retire(buffer); // released when this frame record is current again
        }
        setConstantBuffer(buffer);
        break;
    }
    case 0x38: {
        GpuObject* object = ExecObject(packet, 3);
        setResource(ResourceViewOfObject(object));
        DropPacketObject(object);
        break;
    }
    case 0x3A: {
        // Word 3 selects one of the object's views; a selector naming no resource view binds null.
        GpuObject* object = ExecObject(packet, 4);
        setResource(PartViewOfObject<ExecGpu::ShaderResourceView>(object, ExecWord(packet, 3),
                                                                  ExecGpu::ObjectKind::ShaderResourceView));
        DropPacketObject(object);
        break;
    }
    case 0x39: {
        GpuObject* object = ExecObject(packet, 3);
        setAccessView(AccessViewOfObject(object), GE::PipelineState::kKeepCounter);
        DropPacketObject(object);
        break;
    }
    case 0x3B: {
        GpuObject* object = ExecObject(packet, 4);
        setAccessView(PartViewOfObject<ExecGpu::UnorderedAccessView>(object, ExecWord(packet, 3),
                                                                     ExecGpu::ObjectKind::UnorderedAccessView),
                      ExecWord(packet, 5));
        DropPacketObject(object);
        break;
    }
    case 0x43:
        setSampler(ExecPointer<ExecGpu::SamplerState>(packet, 3));
        break;
    case 0x44:
        setVertexBuffer(ExecWord(packet, 2), ExecPointer<ExecGpu::Buffer>(packet, 3));
        break;
    case 0x45:
        pending.indexBuffer = ExecPointer<ExecGpu::Buffer>(packet, 1);
        pending.indexFormat = static_cast<uint32_t>(IndexFormatOfCode(ExecWord(packet, 2)));
        break;
    case 0x46:
        pending.inputDeclaration = ExecPointer<const InputElementBlock>(packet, 1);
        break;
    case 0x47:
    case 0x48:
        setShader(opcode - 0x47, ExecPointer<const ShaderRecord>(packet, 1));
        break;
    case 0x49:
        setConstantBuffer(ExecPointer<ExecGpu::Buffer>(packet, 3));
        break;
    case 0x4A:
        setResource(ExecPointer<ExecGpu::ShaderResourceView>(packet, 3));
        break;
    case 0x4C: // word 3 is reserved
        setResource(ExecPointer<ExecGpu::ShaderResourceView>(packet, 4));
        break;
    case 0x4B:
        setAccessView(ExecPointer<ExecGpu::UnorderedAccessView>(packet, 3), GE::PipelineState::kKeepCounter);
        break;
    case 0x4D: // word 3 is reserved
        setAccessView(ExecPointer<ExecGpu::UnorderedAccessView>(packet, 4), ExecWord(packet, 5));
        break;
    default:
        break;
    }
}

// ---- registers ---------------------------------------------------------------------------------

void D3D11Device::ExecuteRegisterPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    const bool pixel = opcode >= 0x32;
    GE::ConstantRegisterStage& shadow = pixel ? m_pixelShadow : m_vertexShadow;
    const uint32_t local = opcode - (pixel ? 0x32u : 0x2Eu);
    const uint32_t word = ExecWord(packet, 1);
    bool inRange = true;
    switch (local) {
    case 0: // registers inline
        inRange = shadow.Write(word >> 16, word & 0xFFFFu, packet + 4);
        break;
    case 1: // one register inline
        inRange = shadow.Write(word, 1, packet + 4);
        break;
    case 2: // registers from a pointer
        inRange = shadow.Write(word >> 16, word & 0xFFFFu, ExecPointer<const void>(packet, 2));
        break;
    case 3: // integer constants
        inRange = shadow.WriteIntegers(word >> 16, word & 0xFFFFu, reinterpret_cast<const int32_t*>(packet + 3));
        m_stageDirty |= pixel ? kPixelIntegerDirty : kVertexIntegerDirty;
        break;
    default:
        break;
    }
    if (!inRange) {
        NoteOutOfRange(opcode);
    }
}

// ---- apply steps -------------------------------------------------------------------------------

void D3D11Device::ApplyVertexBuffers(bool memoryDraw) {
    GE::PipelineBindings& pending = m_pendingBindings;
    GE::PipelineBindings& applied = m_appliedBindings;
    uint32_t considered = 0;
    if (memoryDraw) {
        considered = 1;
        pending.memoryDrawVertexBuffers = std::max(pending.memoryDrawVertexBuffers, pending.vertexBufferCount);
    } else {
        considered = std::max(pending.vertexBufferCount, pending.memoryDrawVertexBuffers);
        pending.memoryDrawVertexBuffers = 0;
    }
    bool changed = false;
    for (uint32_t i = 0; i < considered; ++i) {
        changed = changed || pending.vertexBuffers[i] != applied.vertexBuffers[i] ||
                  pending.strides[i] != applied.strides[i] || pending.offsets[i] != applied.offsets[i];
    }
    if (changed) {
        m_context->SetVertexBuffers(0, considered, pending.vertexBuffers, pending.strides, pending.offsets);
        std::copy(pending.vertexBuffers, pending.vertexBuffers + considered, applied.vertexBuffers);
        std::copy(pending.strides, pending.strides + considered, applied.strides);
        std::copy(pending.offsets, pending.offsets + considered, applied.offsets);
    }
    if ((pending.indexBuffer != applied.indexBuffer || pending.indexFormat != applied.indexFormat) &&
        pending.indexBuffer != nullptr) {
        m_context->SetIndexBuffer(pending.indexBuffer, static_cast<ExecGpu::Format>(pending.indexFormat), 0);
        applied.indexBuffer = pending.indexBuffer;
        applied.indexFormat = pending.indexFormat;
    }
}

namespace {

// Uploads the dirty register buffers of one stage into the current bank record, then its integer
// constants; a buffer that cannot be mapped keeps its old contents.
void UploadStageRegisters(ExecGpu::DeviceContext* context, GE::ConstantRegisterStage& shadow,
                          FrameConstantBuffers::FrameRecord& record, int32_t firstBuffer, int32_t integerBuffer,
                          bool integersDirty) {
    for (uint32_t mask = shadow.dirtyMask; mask != 0; mask &= mask - 1) {
        const auto b = static_cast<uint32_t>(std::countr_zero(mask));
        if (shadow.size[b] == 0) {
            continue;
        }
        ExecGpu::Buffer* buffer = record.buffers[firstBuffer + static_cast<int32_t>(b)];
        ExecGpu::MappedSubresource mapped;
        if (buffer == nullptr || ExecGpu::Failed(context->Map(buffer, 0, ExecGpu::MapType::WriteDiscard, 0, &mapped))) {
            continue;
        }
        const uint32_t count = std::min<uint32_t>(shadow.extent[b], GE::ConstantRegisterStage::kRegisters - shadow.start[b]);
        auto* to = static_cast<uint8_t*>(mapped.data);
        const uint8_t(*from)[16] = &shadow.registers[shadow.start[b]];
        for (uint32_t r = 0; r < count; ++r) {
            std::memcpy(to + static_cast<size_t>(r) * 16, from[r], 16);
        }
        context->Unmap(buffer, 0);
    }
    if (integersDirty) {
        ExecGpu::Buffer* buffer = record.buffers[integerBuffer];
        ExecGpu::MappedSubresource mapped;
        if (buffer != nullptr && ExecGpu::Succeeded(context->Map(buffer, 0, ExecGpu::MapType::WriteDiscard, 0, &mapped))) {
            std::memcpy(mapped.data, shadow.integers,
                        static_cast<size_t>(std::min(shadow.integerCount, GE::ConstantRegisterStage::kIntegers)) * 4);
            context->Unmap(buffer, 0);
        }
    }
}

void BindBank(ExecGpu::DeviceContext* context, ExecGpu::ShaderStage stage, FrameConstantBuffers::FrameRecord& record,
              int32_t firstBuffer, int32_t integerBuffer) {
    ExecGpu::Buffer* list[kBankBindingCount];
    for (int32_t i = 0; i < 8; ++i) {
        list[i] = record.buffers[firstBuffer + i];
    }
    list[8] = record.buffers[integerBuffer];
    context->SetConstantBuffers(stage, 0, kBankBindingCount, list);
}

// Constant-buffer bindings of a stage's slots 0..count-1 that differ from what is bound.
void ApplyStageConstantBuffers(ExecGpu::DeviceContext* context, ExecGpu::ShaderStage stage, uint32_t index,
                               GE::PipelineBindings& pending, GE::PipelineBindings& applied) {
    const uint32_t count = std::min<uint32_t>(pending.constantCount[index], GE::PipelineBindings::kConstantSlots);
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (pending.constantBuffers[index][slot] != applied.constantBuffers[index][slot]) {
            context->SetConstantBuffers(stage, slot, 1, &pending.constantBuffers[index][slot]);
            applied.constantBuffers[index][slot] = pending.constantBuffers[index][slot];
        }
    }
}

} // namespace

void D3D11Device::ApplyVertexStage() {
    GE::PipelineBindings& pending = m_pendingBindings;
    GE::PipelineBindings& applied = m_appliedBindings;
    if (!StageHasWork(kExecVertexStage)) {
        return; // nothing of the vertex stage to send
    }
    if (pending.inputDeclaration != applied.inputDeclaration || pending.vertexShader != applied.vertexShader) {
        m_context->SetInputLayout(m_inputLayouts.Get(m_device.Get(), pending));
        applied.inputDeclaration = pending.inputDeclaration;
    }
    if (pending.vertexShader != applied.vertexShader) {
        m_context->SetVertexShader(static_cast<ExecGpu::VertexShader*>(const_cast<void*>(pending.vertexShader)));
        applied.vertexShader = pending.vertexShader;
    }
    FrameConstantBuffers::FrameRecord& record = m_frameBuffers.GetCurrent();
    UploadStageRegisters(m_context.Get(), m_vertexShadow, record, 0, 2 * FrameConstantBuffers::kGroupSize,
                         (m_stageDirty & kVertexIntegerDirty) != 0);
    if ((m_stageDirty & kVertexBankDirty) != 0) {
        BindBank(m_context.Get(), ExecGpu::ShaderStage::Vertex, record, 0, 2 * FrameConstantBuffers::kGroupSize);
    }
    ApplyStageConstantBuffers(m_context.Get(), ExecGpu::ShaderStage::Vertex, kExecVertexStage, pending, applied);
}

void D3D11Device::ApplyPixelStage() {
    GE::PipelineBindings& pending = m_pendingBindings;
    GE::PipelineBindings& applied = m_appliedBindings;
    if (!StageHasWork(kExecPixelStage)) {
        return; // nothing of the pixel stage to send
    }
    if (pending.pixelShader != applied.pixelShader) {
        m_context->SetPixelShader(static_cast<ExecGpu::PixelShader*>(const_cast<void*>(pending.pixelShader)));
        applied.pixelShader = pending.pixelShader;
    }
    FrameConstantBuffers::FrameRecord& record = m_frameBuffers.GetCurrent();
    UploadStageRegisters(m_context.Get(), m_pixelShadow, record, FrameConstantBuffers::kGroupSize,
                         2 * FrameConstantBuffers::kGroupSize + 1, (m_stageDirty & kPixelIntegerDirty) != 0);
    if ((m_stageDirty & kPixelBankDirty) != 0) {
        BindBank(m_context.Get(), ExecGpu::ShaderStage::Pixel, record, FrameConstantBuffers::kGroupSize,
                 2 * FrameConstantBuffers::kGroupSize + 1);
    }
    ApplyStageConstantBuffers(m_context.Get(), ExecGpu::ShaderStage::Pixel, kExecPixelStage, pending, applied);
}

void D3D11Device::ApplyComputeStage() {
    GE::PipelineBindings& pending = m_pendingBindings;
    GE::PipelineBindings& applied = m_appliedBindings;
    if (pending.computeShader != applied.computeShader) {
        m_context->SetComputeShader(static_cast<ExecGpu::ComputeShader*>(const_cast<void*>(pending.computeShader)));
        applied.computeShader = pending.computeShader;
    }
    const uint32_t count = std::min<uint32_t>(pending.constantCount[kExecComputeStage], GE::PipelineBindings::kConstantSlots);
    if (count != 0) {
        m_context->SetConstantBuffers(ExecGpu::ShaderStage::Compute, 0, count, pending.constantBuffers[kExecComputeStage]);
        std::copy(pending.constantBuffers[kExecComputeStage], pending.constantBuffers[kExecComputeStage] + count,
                  applied.constantBuffers[kExecComputeStage]);
    }
    pending.constantCount[kExecComputeStage] = 0;
}

void D3D11Device::FinishApplySteps() {
    m_pipeline.Pending().dirty = 0;
    m_stageDirty = 0;
    m_vertexShadow.ClearDirty();
    m_pixelShadow.ClearDirty();
    m_pendingBindings.vertexBufferCount = 0;
    GE::PipelineState& state = m_pipeline.Pending();
    for (uint32_t stages = m_countedStages & ((1u << kExecComputeStage) - 1); stages != 0; stages &= stages - 1) {
        const auto stage = static_cast<uint32_t>(std::countr_zero(stages));
        state.stages[stage].samplerCount = 0;
        state.stages[stage].resourceCount = 0;
        state.stages[stage].viewCount = 0;
        m_pendingBindings.constantCount[stage] = 0;
    }
    m_countedStages &= 1u << kExecComputeStage;
}

void D3D11Device::ApplyDrawSteps(bool memoryDraw) {
    // Each step is entered only when it has something to compare or send: a step skipped here
    // would have found nothing pending that differs from what is applied.
    const GE::PipelineState& state = m_pipeline.Pending();
    m_pipeline.BeginGraphicsWork();
    if (state.dirty != 0 || state.stages[kExecVertexStage].samplerCount != 0 ||
        state.stages[kExecPixelStage].samplerCount != 0) {
        m_pipeline.ApplyFixedFunctionState();
    }
    if (state.forceResources != 0 || state.stages[kExecVertexStage].resourceCount != 0 ||
        state.stages[kExecPixelStage].resourceCount != 0) {
        m_pipeline.ApplyShaderResources(kExecGraphicsStages);
    }
    if (state.forceViews != 0 || state.stages[kExecPixelStage].viewCount != 0) {
        m_pipeline.ApplyUnorderedAccess(1u << kExecPixelStage);
    }
    const GE::PipelineBindings& pending = m_pendingBindings;
    if (memoryDraw || pending.vertexBufferCount != 0 || pending.memoryDrawVertexBuffers != 0 ||
        pending.indexBuffer != m_appliedBindings.indexBuffer || pending.indexFormat != m_appliedBindings.indexFormat) {
        ApplyVertexBuffers(memoryDraw);
    }
    if (StageHasWork(kExecVertexStage)) {
        ApplyVertexStage();
    }
    if (StageHasWork(kExecPixelStage)) {
        ApplyPixelStage();
    }
    FinishApplySteps();
}

void D3D11Device::ApplyPendingState() {
    if (m_context) {
        ApplyDrawSteps(false);
    }
}

void D3D11Device::ResetStateTracking() {
    m_pipeline.ResetStateTracking();
    // Bindings other than the targets are unknown now: values no binding uses make the next
    // apply send them all again.
    GE::PipelineBindings& applied = m_appliedBindings;
    GE::PipelineBindings unknown;
    ResetStateShadow(StateShadowBytes(unknown));
    std::copy(applied.targets, applied.targets + 8, unknown.targets);
    unknown.depth = applied.depth;
    applied = unknown;
    GE::PipelineState& state = m_pipeline.Pending();
    state.dirty = 0xFFFFFFFFu;
    state.forceResources = 1;
    state.forceViews = 1;
    m_pendingBindings.vertexBufferCount = GE::PipelineBindings::kVertexBufferSlots;
    for (uint32_t stage = 0; stage < GE::PipelineBindings::kStageCount; ++stage) {
        state.stages[stage].samplerCount = GE::PipelineState::kSamplerSlots;
    }
    m_countedStages = (1u << GE::PipelineState::kStageCount) - 1;
    m_vertexShadow.MarkAll();
    m_pixelShadow.MarkAll();
    m_stageDirty = kVertexIntegerDirty | kPixelIntegerDirty | kVertexBankDirty | kPixelBankDirty;
}

ExecGpu::Buffer* D3D11Device::CreateImmutableBuffer(uint32_t bindFlags, const void* data, uint32_t bytes) {
    if (!m_device || data == nullptr || bytes == 0) {
        return nullptr;
    }
    ExecGpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.usage = ExecGpu::Usage::Immutable;
    desc.bindFlags = bindFlags;
    ExecGpu::SubresourceData initial;
    initial.sysMem = data;
    ExecGpu::Buffer* buffer = nullptr;
    if (ExecGpu::Failed(m_device->CreateBuffer(&desc, &initial, &buffer))) {
        return nullptr;
    }
    return buffer;
}

// ---- draws and dispatches ----------------------------------------------------------------------

void D3D11Device::ExecuteDrawPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    const uint32_t topology = ExecWord(packet, 1);
    const auto nativeTopology = static_cast<ExecGpu::PrimitiveTopology>(topology);
    switch (opcode) {
    case 0x1F:
    case 0x21:
    case 0x22: {
        const uint32_t count = VertexCountForPrimitives(topology, ExecWord(packet, 2));
        if (count == 0) {
            return; // a topology that draws nothing
        }
        ApplyDrawSteps(false);
        m_context->SetPrimitiveTopology(nativeTopology);
        if (opcode == 0x1F) {
            m_context->Draw(count, ExecWord(packet, 4));
        } else if (opcode == 0x21) {
            m_context->DrawIndexed(count, ExecWord(packet, 6), static_cast<int32_t>(ExecWord(packet, 4)));
        } else {
            m_context->DrawIndexedInstanced(count, ExecWord(packet, 3), ExecWord(packet, 6),
                                            static_cast<int32_t>(ExecWord(packet, 4)), 0);
        }
        return;
    }
    case 0x20:
    case 0x23: {
        GpuObject* object = ExecObject(packet, 2);
        if (ExecGpu::Buffer* arguments = BufferOfObject(object)) {
            ApplyDrawSteps(false);
            m_context->SetPrimitiveTopology(nativeTopology);
            if (opcode == 0x20) {
                m_context->DrawInstancedIndirect(arguments, ExecWord(packet, 3));
            } else {
                m_context->DrawIndexedInstancedIndirect(arguments, ExecWord(packet, 3));
            }
        }
        DropPacketObject(object);
        return;
    }
    case 0x24:
    case 0x25: {
        const bool indexed = opcode == 0x25;
        const uint32_t count = VertexCountForPrimitives(topology, ExecWord(packet, 2));
        const uint32_t stride = ExecWord(packet, 4);
        const uint32_t vertexCount = indexed ? ExecWord(packet, 5) : count;
        const void* vertices = ExecPointer<const void>(packet, indexed ? 7 : 5);
        if (count == 0 || vertexCount == 0 || stride == 0) {
            LogPrint("Graphics", "draw from command memory with no vertices: nothing drawn");
            return;
        }
        ExecGpu::Buffer* vertexBuffer = CreateImmutableBuffer(ExecGpu::BindFlag::VertexBuffer, vertices,
                                                              vertexCount * stride);
        ExecGpu::Buffer* indexBuffer =
            indexed ? CreateImmutableBuffer(ExecGpu::BindFlag::IndexBuffer, ExecPointer<const void>(packet, 6), count * 2)
                    : nullptr;
        // The buffers live until this frame record is current again.
        if (vertexBuffer != nullptr) {
            m_frameBuffers.Retire(vertexBuffer);
        }
        if (indexBuffer != nullptr) {
            m_frameBuffers.Retire(indexBuffer);
        }
        if (vertexBuffer == nullptr || (indexed && indexBuffer == nullptr)) {
            LogPrint("Graphics", "draw from command memory: buffer of %u bytes not made; nothing drawn",
                     vertexCount * stride);
            return;
        }
        GE::PipelineBindings& pending = m_pendingBindings;
        pending.vertexBuffers[0] = vertexBuffer;
        pending.strides[0] = stride;
        pending.offsets[0] = 0;
        if (indexed) {
            pending.indexBuffer = indexBuffer;
            pending.indexFormat = static_cast<uint32_t>(ExecGpu::Format::R16_Uint);
        }
        ApplyDrawSteps(true);
        m_context->SetPrimitiveTopology(nativeTopology);
        if (indexed) {
            m_context->DrawIndexed(count, 0, 0);
        } else {
            m_context->Draw(count, 0);
        }
        // The next draw binds its own buffers again.
        for (GE::PipelineBindings* bindings : {&m_pendingBindings, &m_appliedBindings}) {
            bindings->vertexBuffers[0] = nullptr;
            if (indexed) {
                bindings->indexBuffer = nullptr;
            }
        }
        return;
    }
    default:
        return;
    }
}

void D3D11Device::ExecuteDispatchPacket(const uint64_t* packet) {
    const uint32_t opcode = PacketOpcodeOf(packet[0]);
    GpuObject* object = opcode == 0x27 ? ExecObject(packet, 1) : nullptr;
    ExecGpu::Buffer* arguments = BufferOfObject(object);
    if (opcode == 0x26 || arguments != nullptr) {
        m_pipeline.BeginComputeWork();
        m_pipeline.FlushWork(1);
        if (opcode == 0x26) {
            m_context->Dispatch(ExecWord(packet, 1), ExecWord(packet, 2), ExecWord(packet, 3));
        } else {
            m_context->DispatchIndirect(arguments, ExecWord(packet, 2));
        }
    }
    DropPacketObject(object);
}

} // namespace Vantor
