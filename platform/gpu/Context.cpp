#include "platform/gpu/Context.h"

#include "platform/gpu/ContextRecorder.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Views.h"

namespace Platform::Gpu {

using Detail::CallRecorder;

namespace {

constexpr uint32_t kKeepAll = 0xFFFFFFFF;

bool ValidStage(ShaderStage stage) {
    return static_cast<uint32_t>(stage) < kStageCount;
}

bool RangeFits(uint32_t start, uint32_t count, uint32_t slots) {
    return start <= slots && count <= slots - start;
}

// A buffer bound where its bind flags do not allow it binds nothing.
Buffer* Usable(Buffer* buffer, uint32_t bindFlag, bool& refused) {
    if (buffer && (buffer->GetShape().bindFlags & bindFlag) == 0) {
        refused = true;
        return nullptr;
    }
    return buffer;
}

template <class T, size_t N> std::vector<ObjectId> Trimmed(const std::array<Hold<T>, N>& slots) {
    size_t used = N;
    while (used > 0 && !slots[used - 1]) {
        --used;
    }
    std::vector<ObjectId> ids;
    ids.reserve(used);
    for (size_t i = 0; i < used; ++i) {
        ids.push_back(IdOf(slots[i].Get()));
    }
    return ids;
}

} // namespace

void DestroyContext(DeviceContext* context) {
    delete context;
}

DeviceContext::DeviceContext(Device* device) : Object(ObjectKind::DeviceContext), m_device(device) {}

DeviceContext::~DeviceContext() = default;

uint32_t DeviceContext::AddRef() {
    return m_device->AddRef();
}

uint32_t DeviceContext::Release() {
    return m_device->Release();
}

void DeviceContext::GetDevice(Device** out) const {
    HandOut(m_device, out);
}

void DeviceContext::SetInputLayout(InputLayout* layout) {
    CallRecorder(Call::SetInputLayout, Id()).Object(layout);
    m_inputLayout = Hold<InputLayout>(layout);
}

void DeviceContext::SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                                     const uint32_t* strides, const uint32_t* offsets) {
    CallRecorder rec(Call::SetVertexBuffers, Id());
    rec.Value(startSlot).Value(count);
    if (!RangeFits(startSlot, count, kVertexBufferSlots)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    bool refused = false;
    for (uint32_t i = 0; i < count; ++i) {
        Buffer* buffer = buffers ? buffers[i] : nullptr;
        const uint32_t stride = buffers && strides ? strides[i] : 0;
        const uint32_t offset = buffers && offsets ? offsets[i] : 0;
        rec.Value(stride).Value(offset).Object(buffer);
        VertexBufferSlot& slot = m_vertexBuffers[startSlot + i];
        slot.buffer = Hold<Buffer>(Usable(buffer, BindFlag::VertexBuffer, refused));
        slot.stride = slot.buffer ? stride : 0;
        slot.offset = slot.buffer ? offset : 0;
    }
    if (refused) {
        rec.Result(Status::InvalidArg);
    }
}

void DeviceContext::SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) {
    CallRecorder rec(Call::SetIndexBuffer, Id());
    rec.Value(static_cast<int64_t>(format)).Value(offset).Object(buffer);
    bool refused = false;
    if (buffer && format != Format::R16_Uint && format != Format::R32_Uint) {
        rec.Result(Status::InvalidArg);
        return;
    }
    m_indexBuffer = Hold<Buffer>(Usable(buffer, BindFlag::IndexBuffer, refused));
    m_indexFormat = m_indexBuffer ? format : Format::Unknown;
    m_indexOffset = m_indexBuffer ? offset : 0;
    if (refused) {
        rec.Result(Status::InvalidArg);
    }
}

void DeviceContext::SetPrimitiveTopology(PrimitiveTopology topology) {
    CallRecorder(Call::SetPrimitiveTopology, Id()).Value(static_cast<int64_t>(topology));
    m_topology = topology;
}

void DeviceContext::SetShader(ShaderStage stage, Shader* shader) {
    CallRecorder(Call::SetShader, Id()).Value(static_cast<int64_t>(stage)).Object(shader);
    m_stages[static_cast<uint32_t>(stage)].shader = Hold<Shader>(shader);
}

void DeviceContext::SetVertexShader(VertexShader* shader) {
    SetShader(ShaderStage::Vertex, shader);
}
void DeviceContext::SetHullShader(HullShader* shader) {
    SetShader(ShaderStage::Hull, shader);
}
void DeviceContext::SetDomainShader(DomainShader* shader) {
    SetShader(ShaderStage::Domain, shader);
}
void DeviceContext::SetGeometryShader(GeometryShader* shader) {
    SetShader(ShaderStage::Geometry, shader);
}
void DeviceContext::SetPixelShader(PixelShader* shader) {
    SetShader(ShaderStage::Pixel, shader);
}
void DeviceContext::SetComputeShader(ComputeShader* shader) {
    SetShader(ShaderStage::Compute, shader);
}

void DeviceContext::SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count, Buffer* const* buffers) {
    CallRecorder rec(Call::SetConstantBuffers, Id());
    rec.Value(static_cast<int64_t>(stage)).Value(startSlot).Value(count);
    for (uint32_t i = 0; buffers && i < count && i < kConstantBufferSlots; ++i) {
        rec.Object(buffers[i]);
    }
    if (!ValidStage(stage) || !RangeFits(startSlot, count, kConstantBufferSlots)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    bool refused = false;
    auto& slots = m_stages[static_cast<uint32_t>(stage)].constantBuffers;
    for (uint32_t i = 0; i < count; ++i) {
        slots[startSlot + i] = Hold<Buffer>(Usable(buffers ? buffers[i] : nullptr, BindFlag::ConstantBuffer, refused));
    }
    if (refused) {
        rec.Result(Status::InvalidArg);
    }
}

void DeviceContext::SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                       ShaderResourceView* const* views) {
    CallRecorder rec(Call::SetShaderResources, Id());
    rec.Value(static_cast<int64_t>(stage)).Value(startSlot).Value(count);
    for (uint32_t i = 0; views && i < count && i < kShaderResourceSlots; ++i) {
        rec.Object(views[i]);
    }
    if (!ValidStage(stage) || !RangeFits(startSlot, count, kShaderResourceSlots)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    auto& slots = m_stages[static_cast<uint32_t>(stage)].shaderResources;
    for (uint32_t i = 0; i < count; ++i) {
        slots[startSlot + i] = Hold<ShaderResourceView>(views ? views[i] : nullptr);
    }
}

void DeviceContext::SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count, SamplerState* const* samplers) {
    CallRecorder rec(Call::SetSamplers, Id());
    rec.Value(static_cast<int64_t>(stage)).Value(startSlot).Value(count);
    for (uint32_t i = 0; samplers && i < count && i < kSamplerSlots; ++i) {
        rec.Object(samplers[i]);
    }
    if (!ValidStage(stage) || !RangeFits(startSlot, count, kSamplerSlots)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    auto& slots = m_stages[static_cast<uint32_t>(stage)].samplers;
    for (uint32_t i = 0; i < count; ++i) {
        slots[startSlot + i] = Hold<SamplerState>(samplers ? samplers[i] : nullptr);
    }
}

void DeviceContext::SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                                   UnorderedAccessView* const* views, const uint32_t* initialCounts) {
    CallRecorder rec(Call::SetComputeUnorderedAccessViews, Id());
    rec.Value(startSlot).Value(count);
    for (uint32_t i = 0; i < count && i < kUnorderedAccessSlots; ++i) {
        rec.Value(initialCounts ? static_cast<int64_t>(initialCounts[i]) : -1);
        if (views) {
            rec.Object(views[i]);
        }
    }
    if (!RangeFits(startSlot, count, kUnorderedAccessSlots)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        UnorderedAccessView* view = views ? views[i] : nullptr;
        if (view && initialCounts && initialCounts[i] != kKeepAll) {
            view->SetCounter(initialCounts[i]);
        }
        m_computeUavs[startSlot + i] = Hold<UnorderedAccessView>(view);
    }
}

void DeviceContext::SetRasterizerState(RasterizerState* state) {
    CallRecorder(Call::SetRasterizerState, Id()).Object(state);
    m_rasterizer = Hold<RasterizerState>(state);
}

void DeviceContext::SetViewports(uint32_t count, const Viewport* viewports) {
    CallRecorder rec(Call::SetViewports, Id());
    rec.Value(count);
    if (count > kViewportSlots || (count > 0 && !viewports)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const Viewport& v = viewports[i];
        rec.Float(v.topLeftX).Float(v.topLeftY).Float(v.width).Float(v.height).Float(v.minDepth).Float(v.maxDepth);
        m_viewports[i] = v;
    }
    m_viewportCount = count;
}

void DeviceContext::SetScissorRects(uint32_t count, const Rect* rects) {
    CallRecorder rec(Call::SetScissorRects, Id());
    rec.Value(count);
    if (count > kViewportSlots || (count > 0 && !rects)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        rec.Value(rects[i].left).Value(rects[i].top).Value(rects[i].right).Value(rects[i].bottom);
        m_scissors[i] = rects[i];
    }
    m_scissorCount = count;
}

void DeviceContext::SetRenderTargets(uint32_t count, RenderTargetView* const* views, DepthStencilView* depthStencil) {
    CallRecorder rec(Call::SetRenderTargets, Id());
    rec.Value(count);
    for (uint32_t i = 0; views && i < count && i < kRenderTargetSlots; ++i) {
        rec.Object(views[i]);
    }
    rec.Object(depthStencil);
    if (count > kRenderTargetSlots) {
        rec.Result(Status::InvalidArg);
        return;
    }
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i) {
        m_renderTargets[i] = Hold<RenderTargetView>(i < count && views ? views[i] : nullptr);
    }
    m_depthStencil = Hold<DepthStencilView>(depthStencil);
}

void DeviceContext::SetRenderTargetsAndUnorderedAccessViews(uint32_t count, RenderTargetView* const* views,
                                                            DepthStencilView* depthStencil, uint32_t uavStartSlot,
                                                            uint32_t uavCount, UnorderedAccessView* const* uavs,
                                                            const uint32_t* initialCounts) {
    CallRecorder rec(Call::SetRenderTargetsAndUnorderedAccessViews, Id());
    rec.Value(count).Value(uavStartSlot).Value(uavCount);
    for (uint32_t i = 0; uavCount != kKeepAll && i < uavCount && i < kUnorderedAccessSlots; ++i) {
        rec.Value(initialCounts ? static_cast<int64_t>(initialCounts[i]) : -1);
    }
    for (uint32_t i = 0; views && count != kKeepAll && i < count && i < kRenderTargetSlots; ++i) {
        rec.Object(views[i]);
    }
    rec.Object(depthStencil);
    for (uint32_t i = 0; uavs && uavCount != kKeepAll && i < uavCount && i < kUnorderedAccessSlots; ++i) {
        rec.Object(uavs[i]);
    }
    const bool keepTargets = count == kKeepAll;
    const bool keepUavs = uavCount == kKeepAll;
    if ((!keepTargets && count > kRenderTargetSlots) ||
        (!keepUavs && (!RangeFits(uavStartSlot, uavCount, kUnorderedAccessSlots) ||
                       (!keepTargets && uavCount > 0 && uavStartSlot < count)))) {
        rec.Result(Status::InvalidArg);
        return;
    }
    if (!keepTargets) {
        for (uint32_t i = 0; i < kRenderTargetSlots; ++i) {
            m_renderTargets[i] = Hold<RenderTargetView>(i < count && views ? views[i] : nullptr);
        }
        m_depthStencil = Hold<DepthStencilView>(depthStencil);
    }
    if (!keepUavs) {
        for (uint32_t slot = 0; slot < kUnorderedAccessSlots; ++slot) {
            UnorderedAccessView* view = nullptr;
            if (slot >= uavStartSlot && slot < uavStartSlot + uavCount && uavs) {
                const uint32_t i = slot - uavStartSlot;
                view = uavs[i];
                if (view && initialCounts && initialCounts[i] != kKeepAll) {
                    view->SetCounter(initialCounts[i]);
                }
            }
            m_pixelUavs[slot] = Hold<UnorderedAccessView>(view);
        }
    }
}

void DeviceContext::SetBlendState(BlendState* state, const float* blendFactor, uint32_t sampleMask) {
    CallRecorder rec(Call::SetBlendState, Id());
    const std::array<float, 4> factor =
        blendFactor ? std::array<float, 4>{blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]}
                    : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    rec.Value(sampleMask).Float(factor[0]).Float(factor[1]).Float(factor[2]).Float(factor[3]).Object(state);
    m_blend = Hold<BlendState>(state);
    m_blendFactor = factor;
    m_sampleMask = sampleMask;
}

void DeviceContext::SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) {
    CallRecorder(Call::SetDepthStencilState, Id()).Value(stencilRef).Object(state);
    m_depthStencilState = Hold<DepthStencilState>(state);
    m_stencilRef = stencilRef;
}

void DeviceContext::RecordWork(CallRecord& call, const DrawArguments& arguments) {
    if (!Detail::Recording()) {
        return;
    }
    call.target = Id();
    DrawRecord draw;
    Snapshot(draw);
    draw.call = call.call;
    draw.context = Id();
    draw.arguments = arguments;
    Detail::RecordDraw(std::move(call), std::move(draw));
}

void DeviceContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    CallRecord call;
    call.call = Call::Draw;
    call.values = {vertexCount, startVertex};
    DrawArguments args;
    args.vertexCount = vertexCount;
    args.instanceCount = 1;
    args.startVertex = startVertex;
    RecordWork(call, args);
}

void DeviceContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    CallRecord call;
    call.call = Call::DrawIndexed;
    call.values = {indexCount, startIndex, baseVertex};
    DrawArguments args;
    args.indexCount = indexCount;
    args.instanceCount = 1;
    args.startIndex = startIndex;
    args.baseVertex = baseVertex;
    RecordWork(call, args);
}

void DeviceContext::DrawInstanced(uint32_t verticesPerInstance, uint32_t instanceCount, uint32_t startVertex,
                                  uint32_t startInstance) {
    CallRecord call;
    call.call = Call::DrawInstanced;
    call.values = {verticesPerInstance, instanceCount, startVertex, startInstance};
    DrawArguments args;
    args.vertexCount = verticesPerInstance;
    args.instanceCount = instanceCount;
    args.startVertex = startVertex;
    args.startInstance = startInstance;
    RecordWork(call, args);
}

void DeviceContext::DrawIndexedInstanced(uint32_t indicesPerInstance, uint32_t instanceCount, uint32_t startIndex,
                                         int32_t baseVertex, uint32_t startInstance) {
    CallRecord call;
    call.call = Call::DrawIndexedInstanced;
    call.values = {indicesPerInstance, instanceCount, startIndex, baseVertex, startInstance};
    DrawArguments args;
    args.indexCount = indicesPerInstance;
    args.instanceCount = instanceCount;
    args.startIndex = startIndex;
    args.baseVertex = baseVertex;
    args.startInstance = startInstance;
    RecordWork(call, args);
}

void DeviceContext::DrawInstancedIndirect(Buffer* arguments, uint32_t offset) {
    RecordIndirect(Call::DrawInstancedIndirect, arguments, offset);
}

void DeviceContext::DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) {
    RecordIndirect(Call::DrawIndexedInstancedIndirect, arguments, offset);
}

void DeviceContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    CallRecord call;
    call.call = Call::Dispatch;
    call.values = {x, y, z};
    DrawArguments args;
    args.groupsX = x;
    args.groupsY = y;
    args.groupsZ = z;
    RecordWork(call, args);
}

void DeviceContext::DispatchIndirect(Buffer* arguments, uint32_t offset) {
    RecordIndirect(Call::DispatchIndirect, arguments, offset);
}

void DeviceContext::RecordIndirect(Call kind, Buffer* arguments, uint32_t offset) {
    CallRecord call;
    call.call = kind;
    call.values = {offset};
    call.objects = {IdOf(arguments)};
    DrawArguments args;
    args.argumentBuffer = IdOf(arguments);
    args.argumentOffset = offset;
    RecordWork(call, args);
}

void DeviceContext::Snapshot(DrawRecord& record) const {
    record.topology = m_topology;
    record.inputLayout = IdOf(m_inputLayout.Get());
    size_t usedBuffers = kVertexBufferSlots;
    while (usedBuffers > 0 && !m_vertexBuffers[usedBuffers - 1].buffer) {
        --usedBuffers;
    }
    record.vertexBuffers.clear();
    for (size_t i = 0; i < usedBuffers; ++i) {
        const VertexBufferSlot& slot = m_vertexBuffers[i];
        record.vertexBuffers.push_back({IdOf(slot.buffer.Get()), slot.stride, slot.offset});
    }
    record.indexBuffer = IdOf(m_indexBuffer.Get());
    record.indexFormat = m_indexFormat;
    record.indexOffset = m_indexOffset;
    for (uint32_t s = 0; s < kStageCount; ++s) {
        const StageBindings& bindings = m_stages[s];
        StageSnapshot& stage = record.stages[s];
        stage.shader = IdOf(bindings.shader.Get());
        stage.constantBuffers = Trimmed(bindings.constantBuffers);
        stage.constantData.assign(stage.constantBuffers.size(), {});
        for (size_t i = 0; i < stage.constantBuffers.size(); ++i) {
            if (const Buffer* buffer = bindings.constantBuffers[i].Get()) {
                stage.constantData[i] = buffer->GetSubresource(0)->bytes;
            }
        }
        stage.shaderResources = Trimmed(bindings.shaderResources);
        stage.samplers = Trimmed(bindings.samplers);
    }
    record.rasterizerState = IdOf(m_rasterizer.Get());
    record.viewports.assign(m_viewports.begin(), m_viewports.begin() + m_viewportCount);
    record.scissorRects.assign(m_scissors.begin(), m_scissors.begin() + m_scissorCount);
    record.blendState = IdOf(m_blend.Get());
    record.blendFactor = m_blendFactor;
    record.sampleMask = m_sampleMask;
    record.depthStencilState = IdOf(m_depthStencilState.Get());
    record.stencilRef = m_stencilRef;
    record.renderTargets = Trimmed(m_renderTargets);
    record.depthStencilView = IdOf(m_depthStencil.Get());
    record.pixelUnorderedAccessViews = Trimmed(m_pixelUavs);
    record.computeUnorderedAccessViews = Trimmed(m_computeUavs);
}

void DeviceContext::ResetBindings() {
    m_inputLayout.Reset();
    for (VertexBufferSlot& slot : m_vertexBuffers) {
        slot = VertexBufferSlot{};
    }
    m_indexBuffer.Reset();
    m_indexFormat = Format::Unknown;
    m_indexOffset = 0;
    m_topology = PrimitiveTopology::Undefined;
    for (StageBindings& stage : m_stages) {
        stage.shader.Reset();
        for (auto& slot : stage.constantBuffers) {
            slot.Reset();
        }
        for (auto& slot : stage.shaderResources) {
            slot.Reset();
        }
        for (auto& slot : stage.samplers) {
            slot.Reset();
        }
    }
    for (auto& slot : m_computeUavs) {
        slot.Reset();
    }
    m_rasterizer.Reset();
    m_viewportCount = 0;
    m_scissorCount = 0;
    for (auto& slot : m_renderTargets) {
        slot.Reset();
    }
    m_depthStencil.Reset();
    for (auto& slot : m_pixelUavs) {
        slot.Reset();
    }
    m_blend.Reset();
    m_blendFactor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_sampleMask = 0xFFFFFFFF;
    m_depthStencilState.Reset();
    m_stencilRef = 0;
}

void DeviceContext::ClearState() {
    CallRecorder rec(Call::ClearState, Id());
    ResetBindings();
}

void DeviceContext::DropBindings() {
    ResetBindings();
}

void DeviceContext::Flush() {
    CallRecorder rec(Call::Flush, Id());
}

namespace Harness {

DrawRecord CurrentBindings(const DeviceContext* context) {
    DrawRecord record;
    record.call = Call::Flush;
    if (context) {
        record.context = context->Id();
        context->Snapshot(record);
    }
    return record;
}

} // namespace Harness

} // namespace Platform::Gpu
