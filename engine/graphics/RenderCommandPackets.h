#pragma once
// Writers of single render command packets. Each takes packet space from the command writer
// (alignment 8), writes the header and every field word (integers in the low 32 bits with the high
// bits 0, floats as their bit pattern, addresses whole) and returns the packet, or null when the
// writer had no space (nothing is written and no reference taken then).
// Object arguments are GPU objects: the packet takes one reference on a non-null object, which the
// executor (or the release walk of a dropped frame) drops. Native arguments are raw native
// pointers or view-slot addresses and take no reference: the caller keeps them alive until the
// frame has been executed.

#include <cstdint>

namespace Vantor {

class CommandWriter;
class GpuObject;

namespace RenderPackets {

// Lengths in words, header included, of the fixed-size packets.
namespace Length {
constexpr uint32_t kEndBlock = 1;
constexpr uint32_t kSetRenderTarget = 3;
constexpr uint32_t kSetDepthTarget = 2;
constexpr uint32_t kApplyTargets = 1;
constexpr uint32_t kSetViewTargets = 2;
constexpr uint32_t kClear = 17;
constexpr uint32_t kClearUav = 4;
constexpr uint32_t kClearUavPart = 5;
constexpr uint32_t kCopyStructureCount = 4;
constexpr uint32_t kSetViewport = 5;
constexpr uint32_t kSetColorWriteMask = 3;
constexpr uint32_t kOneValue = 2; // depth test, depth write, depth func, aux value, stencil test,
                                  // stencil write mask, fill mode, cull mode, alpha to coverage
constexpr uint32_t kSetAlphaTest = 3;
constexpr uint32_t kSetStencilFunc = 4;
constexpr uint32_t kSetStencilOps = 4;
constexpr uint32_t kSetDepthBias = 3;
constexpr uint32_t kSetBlend = 3;
constexpr uint32_t kSetSampler = 4;
constexpr uint32_t kDraw = 5;
constexpr uint32_t kDrawIndirect = 4;
constexpr uint32_t kDrawIndexed = 7;
constexpr uint32_t kDrawIndexedInstanced = 7;
constexpr uint32_t kDrawUser = 6;
constexpr uint32_t kDrawIndexedUser = 8;
constexpr uint32_t kDispatch = 4;
constexpr uint32_t kDispatchIndirect = 3;
constexpr uint32_t kSetVertexBuffer = 4;
constexpr uint32_t kSetObject = 2; // index buffer, input layout, shaders
constexpr uint32_t kSetConstant = 6;
constexpr uint32_t kSetConstantsFrom = 3;
constexpr uint32_t kSetConstantBuffer = 4;
constexpr uint32_t kSetConstantBufferData = 5;
constexpr uint32_t kSetShaderResource = 4;
constexpr uint32_t kSetUav = 4;
constexpr uint32_t kSetShaderResourcePart = 5;
constexpr uint32_t kSetUavPart = 6;
constexpr uint32_t kSetRenderTargetView = 3;
constexpr uint32_t kSetDepthTargetView = 2;
constexpr uint32_t kSetStageNative = 4; // sampler, constant buffer, shader resource, UAV (native)
constexpr uint32_t kSetVertexBufferNative = 4;
constexpr uint32_t kSetIndexBufferNative = 3;
constexpr uint32_t kSetNative = 2; // input layout, vertex and pixel shader (native)
constexpr uint32_t kSetShaderResourceNativePart = 5;
constexpr uint32_t kSetUavNativeCount = 6;
// Packets carrying n registers of four floats: 4 + 2n words.
constexpr uint32_t Constants(uint32_t count) {
    return 4 + 2 * count;
}
// Packets carrying n 32-bit integers: 3 + ceil(4n / 8) words.
constexpr uint32_t IntConstants(uint32_t count) {
    return 3 + (4 * count + 7) / 8;
}
} // namespace Length

uint64_t* WriteEndBlock(CommandWriter& writer);
// Callback packet: slot, then `dataWords` words of the callback's own data (copied from data,
// which may be null for zeros).
uint64_t* WriteCallback(CommandWriter& writer, uint32_t slot, const uint64_t* data, uint32_t dataWords);

uint64_t* WriteSetRenderTarget(CommandWriter& writer, uint32_t index, GpuObject* view);
uint64_t* WriteSetDepthTarget(CommandWriter& writer, GpuObject* view);
uint64_t* WriteApplyTargets(CommandWriter& writer);
uint64_t* WriteSetViewTargets(CommandWriter& writer, uint32_t viewIndex);
// Flags: any of bits 0-3 all colour targets, bit 4 depth, bit 5 stencil; the executor uses the
// low byte of the stencil value.
uint64_t* WriteClear(CommandWriter& writer, uint32_t flags, float red, float green, float blue, float alpha,
                     float depth, uint32_t stencil);
// The four values go two to a word, the first of each pair in the low half.
uint64_t* WriteClearUavUint(CommandWriter& writer, GpuObject* view, const uint32_t values[4]);
uint64_t* WriteClearUavFloat(CommandWriter& writer, GpuObject* view, const float values[4]);
uint64_t* WriteClearUavUintPart(CommandWriter& writer, GpuObject* object, uint32_t part, const uint32_t values[4]);
uint64_t* WriteClearUavFloatPart(CommandWriter& writer, GpuObject* object, uint32_t part, const float values[4]);
uint64_t* WriteCopyStructureCount(CommandWriter& writer, GpuObject* destination, uint32_t offset, GpuObject* source);
// x, y, width and height are kept in 16 bits each.
uint64_t* WriteSetViewport(CommandWriter& writer, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           float minDepth, float maxDepth);
uint64_t* WriteSetColorWriteMask(CommandWriter& writer, uint32_t index, uint32_t mask);
uint64_t* WriteSetDepthTest(CommandWriter& writer, uint32_t enabled);
uint64_t* WriteSetDepthWrite(CommandWriter& writer, uint32_t mask);
uint64_t* WriteSetDepthFunc(CommandWriter& writer, uint32_t function);
uint64_t* WriteSetAuxValue(CommandWriter& writer, uint32_t value);
uint64_t* WriteSetAlphaTest(CommandWriter& writer, uint32_t function, uint32_t reference);
uint64_t* WriteSetStencilTest(CommandWriter& writer, uint32_t enabled);
uint64_t* WriteSetStencilFunc(CommandWriter& writer, uint32_t function, uint32_t reference, uint32_t readMask);
uint64_t* WriteSetStencilWriteMask(CommandWriter& writer, uint32_t mask);
uint64_t* WriteSetStencilOps(CommandWriter& writer, uint32_t fail, uint32_t depthFail, uint32_t pass);
uint64_t* WriteSetFillMode(CommandWriter& writer, uint32_t mode);
uint64_t* WriteSetCullMode(CommandWriter& writer, uint32_t mode);
uint64_t* WriteSetDepthBias(CommandWriter& writer, int32_t bias, float slopeScaledBias);
uint64_t* WriteSetBlend(CommandWriter& writer, uint32_t index, uint32_t blendWord);
uint64_t* WriteSetSampler(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* sampler);
uint64_t* WriteSetAlphaToCoverage(CommandWriter& writer, uint32_t enabled);

uint64_t* WriteDraw(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t firstVertex);
uint64_t* WriteDrawInstancedIndirect(CommandWriter& writer, uint32_t topology, GpuObject* arguments, uint32_t offset);
uint64_t* WriteDrawIndexed(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, int32_t baseVertex,
                           uint32_t vertexCount, uint32_t firstIndex);
uint64_t* WriteDrawIndexedInstanced(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount,
                                    uint32_t instanceCount, int32_t baseVertex, uint32_t firstIndex);
uint64_t* WriteDrawIndexedInstancedIndirect(CommandWriter& writer, uint32_t topology, GpuObject* arguments,
                                            uint32_t offset);
uint64_t* WriteDrawUser(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t stride,
                        const void* vertices);
uint64_t* WriteDrawIndexedUser(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t stride,
                               uint32_t vertexCount, const uint16_t* indices, const void* vertices);
uint64_t* WriteDispatch(CommandWriter& writer, uint32_t x, uint32_t y, uint32_t z);
uint64_t* WriteDispatchIndirect(CommandWriter& writer, GpuObject* arguments, uint32_t offset);

// Offset and stride are kept in 16 bits each, the slot in 8.
uint64_t* WriteSetVertexBuffer(CommandWriter& writer, uint32_t offset, uint32_t stride, uint32_t slot,
                               GpuObject* buffer);
uint64_t* WriteSetIndexBuffer(CommandWriter& writer, GpuObject* buffer);
uint64_t* WriteSetInputLayout(CommandWriter& writer, GpuObject* layout);
uint64_t* WriteSetVertexShader(CommandWriter& writer, GpuObject* shader);
uint64_t* WriteSetPixelShader(CommandWriter& writer, GpuObject* shader);
uint64_t* WriteSetComputeShader(CommandWriter& writer, GpuObject* shader);

// count registers of four floats (16 bytes each) copied inline; first register and count are
// kept in 16 bits each.
uint64_t* WriteSetVertexConstants(CommandWriter& writer, uint32_t firstRegister, const float* data, uint32_t count);
uint64_t* WriteSetVertexConstant(CommandWriter& writer, uint32_t registerIndex, const float data[4]);
// The registers stay at `data` until execution (native: no copy).
uint64_t* WriteSetVertexConstantsFrom(CommandWriter& writer, uint32_t firstRegister, uint32_t count, const float* data);
uint64_t* WriteSetVertexIntConstants(CommandWriter& writer, uint32_t firstRegister, const int32_t* data,
                                     uint32_t count);
uint64_t* WriteSetPixelConstants(CommandWriter& writer, uint32_t firstRegister, const float* data, uint32_t count);
uint64_t* WriteSetPixelConstant(CommandWriter& writer, uint32_t registerIndex, const float data[4]);
uint64_t* WriteSetPixelConstantsFrom(CommandWriter& writer, uint32_t firstRegister, uint32_t count, const float* data);
uint64_t* WriteSetPixelIntConstants(CommandWriter& writer, uint32_t firstRegister, const int32_t* data, uint32_t count);

uint64_t* WriteSetConstantBuffer(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* buffer);
// The data stays at `data` until execution.
uint64_t* WriteSetConstantBufferData(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* data,
                                     uint32_t bytes);
uint64_t* WriteSetShaderResource(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* object);
uint64_t* WriteSetUav(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* object);
uint64_t* WriteSetShaderResourcePart(CommandWriter& writer, uint32_t stage, uint32_t slot, uint32_t part,
                                     GpuObject* object);
// The initial count word is -1 when the object is null.
uint64_t* WriteSetUavPart(CommandWriter& writer, uint32_t stage, uint32_t slot, uint32_t part, GpuObject* object,
                          int32_t initialCount);

// viewPair: the address of a render target's two view slots (colour view, depth view).
uint64_t* WriteSetRenderTargetView(CommandWriter& writer, uint32_t index, const void* viewPair);
uint64_t* WriteSetDepthTargetView(CommandWriter& writer, const void* viewPair);
uint64_t* WriteSetSamplerNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* sampler);
uint64_t* WriteSetVertexBufferNative(CommandWriter& writer, uint32_t offset, uint32_t stride, uint32_t slot,
                                     const void* buffer);
uint64_t* WriteSetIndexBufferNative(CommandWriter& writer, const void* buffer, uint32_t formatCode);
uint64_t* WriteSetInputLayoutNative(CommandWriter& writer, const void* layout);
uint64_t* WriteSetVertexShaderNative(CommandWriter& writer, const void* shader);
uint64_t* WriteSetPixelShaderNative(CommandWriter& writer, const void* shader);
uint64_t* WriteSetConstantBufferNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* buffer);
uint64_t* WriteSetShaderResourceNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view);
uint64_t* WriteSetUavNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view);
uint64_t* WriteSetShaderResourceNativePart(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view);
uint64_t* WriteSetUavNativeCount(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view,
                                 int32_t initialCount);

} // namespace RenderPackets
} // namespace Vantor
