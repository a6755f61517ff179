#pragma once
// The immediate context: pipeline bindings, clears, draws and dispatches, resource updates and
// queries. Every call is recorded (Recording.h); each draw and dispatch also records a snapshot of
// the bound pipeline. The context belongs to one thread at a time, as the real one does.
//
// A bound object is kept alive by the binding (an inside reference) until it is replaced or
// unbound. Calls without a result that get unusable arguments (a slot range past the end, a
// resource that cannot be written) change nothing and are recorded with InvalidArg.

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Object.h"

#include <array>
#include <cstdint>

namespace Platform::Gpu {

enum class Call : uint32_t;
class Buffer;
class BlendState;
class ComputeShader;
class DepthStencilState;
class DepthStencilView;
class Device;
class DomainShader;
class GeometryShader;
class HullShader;
class InputLayout;
class PixelShader;
class Query;
class RasterizerState;
class RenderTargetView;
class Resource;
class SamplerState;
class Shader;
class ShaderResourceView;
class UnorderedAccessView;
class VertexShader;
struct CallRecord;
struct DrawArguments;
struct DrawRecord;

class DeviceContext : public Object {
public:
    // References to the context are references to its device.
    uint32_t AddRef() override;
    uint32_t Release() override;
    void GetDevice(Device** out) const;

    // Input assembler.
    void SetInputLayout(InputLayout* layout);
    void SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers, const uint32_t* strides,
                          const uint32_t* offsets);
    // Format must be R16_UINT or R32_UINT (or Unknown with a null buffer).
    void SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset);
    void SetPrimitiveTopology(PrimitiveTopology topology);

    // Shader stages. A null array unbinds the range.
    void SetVertexShader(VertexShader* shader);
    void SetHullShader(HullShader* shader);
    void SetDomainShader(DomainShader* shader);
    void SetGeometryShader(GeometryShader* shader);
    void SetPixelShader(PixelShader* shader);
    void SetComputeShader(ComputeShader* shader);
    void SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count, Buffer* const* buffers);
    void SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count, ShaderResourceView* const* views);
    void SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count, SamplerState* const* samplers);
    // initialCounts (may be null): per view, the new hidden counter, or 0xFFFFFFFF to keep it.
    void SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count, UnorderedAccessView* const* views,
                                        const uint32_t* initialCounts);

    // Rasterizer.
    void SetRasterizerState(RasterizerState* state);
    void SetViewports(uint32_t count, const Viewport* viewports);
    void SetScissorRects(uint32_t count, const Rect* rects);

    // Output merger. SetRenderTargets binds views 0..count-1 and unbinds the rest.
    void SetRenderTargets(uint32_t count, RenderTargetView* const* views, DepthStencilView* depthStencil);
    void SetRenderTargetsAndUnorderedAccessViews(uint32_t count, RenderTargetView* const* views,
                                                 DepthStencilView* depthStencil, uint32_t uavStartSlot,
                                                 uint32_t uavCount, UnorderedAccessView* const* uavs,
                                                 const uint32_t* initialCounts);
    // blendFactor null means (1, 1, 1, 1).
    void SetBlendState(BlendState* state, const float* blendFactor, uint32_t sampleMask);
    void SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef);

    // Clears write the value into the covered subresources for the common 8-bit, 16-bit float,
    // 32-bit float and depth formats; other formats are only recorded.
    void ClearRenderTargetView(RenderTargetView* view, const float color[4]);
    void ClearDepthStencilView(DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil);
    void ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]);
    void ClearUnorderedAccessViewFloat(UnorderedAccessView* view, const float values[4]);

    // Work: recorded with a snapshot of the bound pipeline; nothing is rendered.
    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex);
    void DrawInstanced(uint32_t verticesPerInstance, uint32_t instanceCount, uint32_t startVertex,
                       uint32_t startInstance);
    void DrawIndexedInstanced(uint32_t indicesPerInstance, uint32_t instanceCount, uint32_t startIndex,
                              int32_t baseVertex, uint32_t startInstance);
    void DrawInstancedIndirect(Buffer* arguments, uint32_t offset);
    void DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset);
    void Dispatch(uint32_t x, uint32_t y, uint32_t z);
    void DispatchIndirect(Buffer* arguments, uint32_t offset);

    // Map gives the subresource's memory. Dynamic resources: WriteDiscard (fresh memory filled
    // with Harness::kDiscardFill; a buffer's old contents are gone) or, for buffers,
    // WriteNoOverwrite (the same memory, contents kept). Staging resources: Read / Write /
    // ReadWrite as their CPU access allows. Anything else, or a subresource already mapped, is
    // InvalidArg.
    Status Map(Resource* resource, uint32_t subresource, MapType mapType, uint32_t flags, MappedSubresource* mapped);
    void Unmap(Resource* resource, uint32_t subresource);
    // Default-usage resources only (not depth-stencil, not multisampled); box null: the whole
    // subresource; constant buffers take no box.
    void UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box, const void* data,
                           uint32_t rowPitch, uint32_t depthPitch);
    // Same kind, size, levels and bytes per pixel; the destination not immutable and not the source.
    void CopyResource(Resource* destination, Resource* source);
    void CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x, uint32_t y,
                               uint32_t z, Resource* source, uint32_t sourceSubresource, const Box* sourceBox);
    void CopyStructureCount(Buffer* destination, uint32_t offset, UnorderedAccessView* source);
    void GenerateMips(ShaderResourceView* view);

    // Queries. Begin is for occlusion, predicate, statistics and disjoint queries; End captures
    // the value (timestamps read the harness GPU clock). GetData: InvalidCall before End; False
    // while the harness delays the data; InvalidArg for a size that does not match.
    void Begin(Query* query);
    void End(Query* query);
    Status GetData(Query* query, void* data, uint32_t size, uint32_t flags);

    // Unbinds everything and restores the default values.
    void ClearState();
    void Flush();

    // Made by the device, which owns the context.
    explicit DeviceContext(Device* device);
    // The bound pipeline as a draw record (used for draw snapshots and by the harness).
    void Snapshot(DrawRecord& record) const;
    // Drops every binding without recording (the device going away).
    void DropBindings();

protected:
    ~DeviceContext() override;

private:
    friend void DestroyContext(DeviceContext* context);

    struct StageBindings {
        Hold<Shader> shader;
        std::array<Hold<Buffer>, kConstantBufferSlots> constantBuffers;
        std::array<Hold<ShaderResourceView>, kShaderResourceSlots> shaderResources;
        std::array<Hold<SamplerState>, kSamplerSlots> samplers;
    };
    struct VertexBufferSlot {
        Hold<Buffer> buffer;
        uint32_t stride = 0;
        uint32_t offset = 0;
    };

    void SetShader(ShaderStage stage, Shader* shader);
    void RecordWork(CallRecord& call, const DrawArguments& arguments);
    // Records a draw or dispatch whose arguments lie in a buffer.
    void RecordIndirect(Call kind, Buffer* arguments, uint32_t offset);
    void ResetBindings();

    Device* m_device; // the owner; outlives the context
    Hold<InputLayout> m_inputLayout;
    std::array<VertexBufferSlot, kVertexBufferSlots> m_vertexBuffers;
    Hold<Buffer> m_indexBuffer;
    Format m_indexFormat = Format::Unknown;
    uint32_t m_indexOffset = 0;
    PrimitiveTopology m_topology = PrimitiveTopology::Undefined;
    std::array<StageBindings, kStageCount> m_stages;
    std::array<Hold<UnorderedAccessView>, kUnorderedAccessSlots> m_computeUavs;
    Hold<RasterizerState> m_rasterizer;
    std::array<Viewport, kViewportSlots> m_viewports{};
    uint32_t m_viewportCount = 0;
    std::array<Rect, kViewportSlots> m_scissors{};
    uint32_t m_scissorCount = 0;
    std::array<Hold<RenderTargetView>, kRenderTargetSlots> m_renderTargets;
    Hold<DepthStencilView> m_depthStencil;
    std::array<Hold<UnorderedAccessView>, kUnorderedAccessSlots> m_pixelUavs;
    Hold<BlendState> m_blend;
    std::array<float, 4> m_blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_sampleMask = 0xFFFFFFFF;
    Hold<DepthStencilState> m_depthStencilState;
    uint32_t m_stencilRef = 0;
};

} // namespace Platform::Gpu
