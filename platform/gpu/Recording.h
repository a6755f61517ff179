#pragma once
// What the recording device writes down: one record per context, swap-chain and factory call, one
// snapshot of the bound pipeline per draw or dispatch, one record per Present. Read through the
// harness face (Harness.h).

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Object.h"
#include "platform/gpu/Status.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform::Gpu {

// Recorded calls. Beside each: what goes to values / floats / objects of the record, in order.
enum class Call : uint32_t {
    // Pipeline bindings on the device context.
    SetInputLayout,                 // objects: layout
    SetVertexBuffers,               // values: start, count, then stride and offset per buffer; objects: buffers
    SetIndexBuffer,                 // values: format, offset; objects: buffer
    SetPrimitiveTopology,           // values: topology
    SetShader,                      // values: stage; objects: shader
    SetConstantBuffers,             // values: stage, start, count; objects: buffers
    SetShaderResources,             // values: stage, start, count; objects: views
    SetSamplers,                    // values: stage, start, count; objects: samplers
    SetComputeUnorderedAccessViews, // values: start, count, then the initial counters; objects: views
    SetRasterizerState,             // objects: state
    SetViewports,                   // values: count; floats: 6 per viewport
    SetScissorRects,                // values: count, then left, top, right, bottom per rectangle
    SetRenderTargets,               // values: count; objects: views, then the depth-stencil view
    SetRenderTargetsAndUnorderedAccessViews, // values: count, uav start, uav count, counters; objects:
                                             // render targets, depth-stencil view, unordered views
    SetBlendState,                           // values: sample mask; floats: blend factor (4); objects: state
    SetDepthStencilState,                    // values: stencil reference; objects: state
    // Clears.
    ClearRenderTargetView,         // floats: colour (4); objects: view
    ClearDepthStencilView,         // values: flags, stencil; floats: depth; objects: view
    ClearUnorderedAccessViewUint,  // values: 4 values; objects: view
    ClearUnorderedAccessViewFloat, // floats: 4 values; objects: view
    // Work.
    Draw,                         // values: vertex count, start vertex
    DrawIndexed,                  // values: index count, start index, base vertex
    DrawInstanced,                // values: vertices per instance, instances, start vertex, start instance
    DrawIndexedInstanced,         // values: indices per instance, instances, start index, base vertex, start instance
    DrawInstancedIndirect,        // values: offset; objects: argument buffer
    DrawIndexedInstancedIndirect, // values: offset; objects: argument buffer
    Dispatch,                     // values: x, y, z
    DispatchIndirect,             // values: offset; objects: argument buffer
    // Resources.
    Map,                   // values: subresource, map type, flags; objects: resource
    Unmap,                 // values: subresource; objects: resource
    UpdateSubresource,     // values: subresource, has box, box (6), row pitch, depth pitch; objects: resource
    CopyResource,          // objects: destination, source
    CopySubresourceRegion, // values: dst sub, x, y, z, src sub, has box, box (6); objects: destination, source
    CopyStructureCount,    // values: offset; objects: destination buffer, source view
    GenerateMips,          // objects: view
    Begin,                 // objects: query
    End,                   // objects: query
    GetData,               // values: size, flags; objects: query
    ClearState,            //
    Flush,                 //
    // Swap chain and factory.
    Present,               // values: sync interval, flags; objects: swap chain
    ResizeBuffers,         // values: count, width, height, format, flags; objects: swap chain
    ResizeTarget,          // values: width, height, refresh numerator, denominator, format; objects: swap chain
    SetFullscreenState,    // values: full screen; objects: swap chain, output
    CreateSwapChain,       // objects: device, the new swap chain
    MakeWindowAssociation, // values: flags; objects: factory
};

struct CallRecord {
    uint64_t sequence = 0; // order among all recorded calls, draws included
    Call call = Call::Flush;
    ObjectId target = 0; // the context, swap chain or factory called
    std::vector<int64_t> values;
    std::vector<float> floats;
    std::vector<ObjectId> objects; // 0 for a null object
    // What the call answered; for calls without a result, Ok or why it was ignored (InvalidArg).
    Status result = Status::Ok;
};

struct VertexBufferBinding {
    ObjectId buffer = 0;
    uint32_t stride = 0;
    uint32_t offset = 0;
};

// Bindings of one shader stage. Slot lists end at the last slot that holds something.
struct StageSnapshot {
    ObjectId shader = 0;
    std::vector<ObjectId> constantBuffers;
    // Contents of each bound constant buffer when the work was issued (empty for empty slots).
    std::vector<std::vector<uint8_t>> constantData;
    std::vector<ObjectId> shaderResources;
    std::vector<ObjectId> samplers;
};

struct DrawArguments {
    uint32_t vertexCount = 0;   // Draw, DrawInstanced (per instance)
    uint32_t indexCount = 0;    // DrawIndexed, DrawIndexedInstanced (per instance)
    uint32_t instanceCount = 0; // instanced draws; 1 for the others
    uint32_t startVertex = 0;
    uint32_t startIndex = 0;
    int32_t baseVertex = 0;
    uint32_t startInstance = 0;
    uint32_t groupsX = 0; // Dispatch
    uint32_t groupsY = 0;
    uint32_t groupsZ = 0;
    ObjectId argumentBuffer = 0; // indirect calls
    uint32_t argumentOffset = 0;
};

// The pipeline as bound when a draw or dispatch was issued.
struct DrawRecord {
    uint64_t sequence = 0; // the sequence number of the draw call in the call log
    Call call = Call::Draw;
    ObjectId context = 0;
    DrawArguments arguments;
    PrimitiveTopology topology = PrimitiveTopology::Undefined;
    ObjectId inputLayout = 0;
    std::vector<VertexBufferBinding> vertexBuffers;
    ObjectId indexBuffer = 0;
    Format indexFormat = Format::Unknown;
    uint32_t indexOffset = 0;
    std::array<StageSnapshot, kStageCount> stages; // indexed by ShaderStage
    ObjectId rasterizerState = 0;
    std::vector<Viewport> viewports;
    std::vector<Rect> scissorRects;
    ObjectId blendState = 0;
    std::array<float, 4> blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t sampleMask = 0xFFFFFFFF;
    ObjectId depthStencilState = 0;
    uint32_t stencilRef = 0;
    std::vector<ObjectId> renderTargets;
    ObjectId depthStencilView = 0;
    std::vector<ObjectId> pixelUnorderedAccessViews;   // output-merger slots 0..7
    std::vector<ObjectId> computeUnorderedAccessViews; // compute slots 0..7

    const StageSnapshot& Stage(ShaderStage stage) const { return stages[static_cast<uint32_t>(stage)]; }
};

struct PresentRecord {
    uint64_t sequence = 0;
    ObjectId swapChain = 0;
    uint32_t syncInterval = 0;
    uint32_t flags = 0;
    Status result = Status::Ok;
    uint32_t presentCount = 0; // frames the swap chain has presented after this call
};

} // namespace Platform::Gpu
