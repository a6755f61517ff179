#include "engine/graphics/RenderCommandPackets.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/RenderCommand.h"

#include <cstring>
#include <initializer_list>

namespace Vantor::RenderPackets {

namespace {

constexpr uint32_t kPacketAlignment = 8;

uint64_t* Emit(CommandWriter& writer, PacketOpcode opcode, std::initializer_list<uint64_t> fields) {
    const uint32_t length = 1 + static_cast<uint32_t>(fields.size());
    uint64_t* packet = writer.Allocate(length, kPacketAlignment);
    if (packet == nullptr) {
        return nullptr;
    }
    packet[0] = EncodePacketHeader(opcode, length);
    uint64_t* word = packet + 1;
    for (const uint64_t field : fields) {
        *word++ = field;
    }
    return packet;
}

uint64_t ObjectWord(GpuObject* object) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}
uint64_t NativeWord(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}
uint64_t FloatWord(float value) {
    return PacketWordFromFloat(value);
}
uint64_t IntWord(int32_t value) {
    return PacketWordSigned(value);
}
uint64_t Packed16(uint32_t high, uint32_t low) {
    return ((high & 0xFFFFu) << 16) | (low & 0xFFFFu);
}
uint64_t PairWord(uint32_t low, uint32_t high) {
    return static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 32;
}

uint64_t FloatBits(float value) {
    return PacketWordFromFloat(value);
}

// Takes the packet's reference on each object once the packet exists.
uint64_t* Hold(uint64_t* packet, std::initializer_list<GpuObject*> objects) {
    if (packet != nullptr) {
        for (GpuObject* object : objects) {
            if (object != nullptr) {
                object->AddRef();
            }
        }
    }
    return packet;
}

uint64_t* WriteRegisters(CommandWriter& writer, PacketOpcode opcode, uint32_t firstRegister, const float* data,
                         uint32_t count) {
    const uint32_t length = Length::Constants(count);
    uint64_t* packet = writer.Allocate(length, kPacketAlignment);
    if (packet == nullptr) {
        return nullptr;
    }
    packet[0] = EncodePacketHeader(opcode, length);
    packet[1] = Packed16(firstRegister, count);
    packet[2] = 0;
    packet[3] = 0;
    if (count != 0) {
        std::memcpy(packet + 4, data, static_cast<size_t>(count) * 16);
    }
    return packet;
}

uint64_t* WriteOneRegister(CommandWriter& writer, PacketOpcode opcode, uint32_t registerIndex, const float data[4]) {
    uint64_t* packet = writer.Allocate(Length::kSetConstant, kPacketAlignment);
    if (packet == nullptr) {
        return nullptr;
    }
    packet[0] = EncodePacketHeader(opcode, Length::kSetConstant);
    packet[1] = registerIndex;
    packet[2] = 0;
    packet[3] = 0;
    std::memcpy(packet + 4, data, 16);
    return packet;
}

uint64_t* WriteIntegers(CommandWriter& writer, PacketOpcode opcode, uint32_t firstRegister, const int32_t* data,
                        uint32_t count) {
    const uint32_t length = Length::IntConstants(count);
    uint64_t* packet = writer.Allocate(length, kPacketAlignment);
    if (packet == nullptr) {
        return nullptr;
    }
    packet[0] = EncodePacketHeader(opcode, length);
    packet[1] = Packed16(firstRegister, count);
    packet[2] = 0;
    std::memset(packet + 3, 0, static_cast<size_t>(length - 3) * 8);
    if (count != 0) {
        std::memcpy(packet + 3, data, static_cast<size_t>(count) * 4);
    }
    return packet;
}

} // namespace

uint64_t* WriteEndBlock(CommandWriter& writer) {
    uint64_t* packet = writer.Allocate(Length::kEndBlock, kPacketAlignment);
    if (packet != nullptr) {
        packet[0] = kEndBlockHeader;
    }
    return packet;
}

uint64_t* WriteCallback(CommandWriter& writer, uint32_t slot, const uint64_t* data, uint32_t dataWords) {
    const uint32_t length = 2 + dataWords;
    uint64_t* packet = writer.Allocate(length, kPacketAlignment);
    if (packet == nullptr) {
        return nullptr;
    }
    packet[0] = EncodePacketHeader(PacketOpcode::Callback, length);
    packet[1] = slot;
    for (uint32_t i = 0; i < dataWords; ++i) {
        packet[2 + i] = data != nullptr ? data[i] : 0;
    }
    return packet;
}

uint64_t* WriteSetRenderTarget(CommandWriter& writer, uint32_t index, GpuObject* view) {
    return Hold(Emit(writer, PacketOpcode::SetRenderTarget, {index, ObjectWord(view)}), {view});
}

uint64_t* WriteSetDepthTarget(CommandWriter& writer, GpuObject* view) {
    return Hold(Emit(writer, PacketOpcode::SetDepthTarget, {ObjectWord(view)}), {view});
}

uint64_t* WriteApplyTargets(CommandWriter& writer) {
    return Emit(writer, PacketOpcode::ApplyTargets, {});
}

uint64_t* WriteSetViewTargets(CommandWriter& writer, uint32_t viewIndex) {
    return Emit(writer, PacketOpcode::SetViewTargets, {viewIndex});
}

uint64_t* WriteClear(CommandWriter& writer, uint32_t flags, float red, float green, float blue, float alpha,
                     float depth, uint32_t stencil) {
    return Emit(writer, PacketOpcode::Clear,
                {flags, FloatWord(red), FloatWord(green), FloatWord(blue), FloatWord(alpha), FloatWord(depth), stencil,
                 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

uint64_t* WriteClearUavUint(CommandWriter& writer, GpuObject* view, const uint32_t values[4]) {
    return Hold(Emit(writer, PacketOpcode::ClearUavUint,
                     {ObjectWord(view), PairWord(values[0], values[1]), PairWord(values[2], values[3])}),
                {view});
}

uint64_t* WriteClearUavFloat(CommandWriter& writer, GpuObject* view, const float values[4]) {
    return Hold(Emit(writer, PacketOpcode::ClearUavFloat,
                     {ObjectWord(view), FloatBits(values[0]) | FloatBits(values[1]) << 32,
                      FloatBits(values[2]) | FloatBits(values[3]) << 32}),
                {view});
}

uint64_t* WriteClearUavUintPart(CommandWriter& writer, GpuObject* object, uint32_t part, const uint32_t values[4]) {
    return Hold(Emit(writer, PacketOpcode::ClearUavUintPart,
                     {ObjectWord(object), part, PairWord(values[0], values[1]), PairWord(values[2], values[3])}),
                {object});
}

uint64_t* WriteClearUavFloatPart(CommandWriter& writer, GpuObject* object, uint32_t part, const float values[4]) {
    return Hold(Emit(writer, PacketOpcode::ClearUavFloatPart,
                     {ObjectWord(object), part, FloatBits(values[0]) | FloatBits(values[1]) << 32,
                      FloatBits(values[2]) | FloatBits(values[3]) << 32}),
                {object});
}

uint64_t* WriteCopyStructureCount(CommandWriter& writer, GpuObject* destination, uint32_t offset, GpuObject* source) {
    return Hold(Emit(writer, PacketOpcode::CopyStructureCount, {ObjectWord(destination), offset, ObjectWord(source)}),
                {destination, source});
}

uint64_t* WriteSetViewport(CommandWriter& writer, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           float minDepth, float maxDepth) {
    return Emit(writer, PacketOpcode::SetViewport,
                {Packed16(x, y), Packed16(width, height), FloatWord(minDepth), FloatWord(maxDepth)});
}

uint64_t* WriteSetColorWriteMask(CommandWriter& writer, uint32_t index, uint32_t mask) {
    return Emit(writer, PacketOpcode::SetColorWriteMask, {index, mask});
}

uint64_t* WriteSetDepthTest(CommandWriter& writer, uint32_t enabled) {
    return Emit(writer, PacketOpcode::SetDepthTest, {enabled});
}

uint64_t* WriteSetDepthWrite(CommandWriter& writer, uint32_t mask) {
    return Emit(writer, PacketOpcode::SetDepthWrite, {mask});
}

uint64_t* WriteSetDepthFunc(CommandWriter& writer, uint32_t function) {
    return Emit(writer, PacketOpcode::SetDepthFunc, {function});
}

uint64_t* WriteSetAuxValue(CommandWriter& writer, uint32_t value) {
    return Emit(writer, PacketOpcode::SetAuxValue, {value});
}

uint64_t* WriteSetAlphaTest(CommandWriter& writer, uint32_t function, uint32_t reference) {
    return Emit(writer, PacketOpcode::SetAlphaTest, {function, reference});
}

uint64_t* WriteSetStencilTest(CommandWriter& writer, uint32_t enabled) {
    return Emit(writer, PacketOpcode::SetStencilTest, {enabled});
}

uint64_t* WriteSetStencilFunc(CommandWriter& writer, uint32_t function, uint32_t reference, uint32_t readMask) {
    return Emit(writer, PacketOpcode::SetStencilFunc, {function, reference, readMask});
}

uint64_t* WriteSetStencilWriteMask(CommandWriter& writer, uint32_t mask) {
    return Emit(writer, PacketOpcode::SetStencilWriteMask, {mask});
}

uint64_t* WriteSetStencilOps(CommandWriter& writer, uint32_t fail, uint32_t depthFail, uint32_t pass) {
    return Emit(writer, PacketOpcode::SetStencilOps, {fail, depthFail, pass});
}

uint64_t* WriteSetFillMode(CommandWriter& writer, uint32_t mode) {
    return Emit(writer, PacketOpcode::SetFillMode, {mode});
}

uint64_t* WriteSetCullMode(CommandWriter& writer, uint32_t mode) {
    return Emit(writer, PacketOpcode::SetCullMode, {mode});
}

uint64_t* WriteSetDepthBias(CommandWriter& writer, int32_t bias, float slopeScaledBias) {
    return Emit(writer, PacketOpcode::SetDepthBias, {IntWord(bias), FloatWord(slopeScaledBias)});
}

uint64_t* WriteSetBlend(CommandWriter& writer, uint32_t index, uint32_t blendWord) {
    return Emit(writer, PacketOpcode::SetBlend, {index, blendWord});
}

uint64_t* WriteSetSampler(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* sampler) {
    return Hold(Emit(writer, PacketOpcode::SetSampler, {stage, slot, ObjectWord(sampler)}), {sampler});
}

uint64_t* WriteSetAlphaToCoverage(CommandWriter& writer, uint32_t enabled) {
    return Emit(writer, PacketOpcode::SetAlphaToCoverage, {enabled});
}

uint64_t* WriteDraw(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t firstVertex) {
    return Emit(writer, PacketOpcode::Draw, {topology, primitiveCount, 0, firstVertex});
}

uint64_t* WriteDrawInstancedIndirect(CommandWriter& writer, uint32_t topology, GpuObject* arguments, uint32_t offset) {
    return Hold(Emit(writer, PacketOpcode::DrawInstancedIndirect, {topology, ObjectWord(arguments), offset}),
                {arguments});
}

uint64_t* WriteDrawIndexed(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, int32_t baseVertex,
                           uint32_t vertexCount, uint32_t firstIndex) {
    return Emit(writer, PacketOpcode::DrawIndexed,
                {topology, primitiveCount, 0, IntWord(baseVertex), vertexCount, firstIndex});
}

uint64_t* WriteDrawIndexedInstanced(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount,
                                    uint32_t instanceCount, int32_t baseVertex, uint32_t firstIndex) {
    return Emit(writer, PacketOpcode::DrawIndexedInstanced,
                {topology, primitiveCount, instanceCount, IntWord(baseVertex), 0, firstIndex});
}

uint64_t* WriteDrawIndexedInstancedIndirect(CommandWriter& writer, uint32_t topology, GpuObject* arguments,
                                            uint32_t offset) {
    return Hold(Emit(writer, PacketOpcode::DrawIndexedInstancedIndirect, {topology, ObjectWord(arguments), offset}),
                {arguments});
}

uint64_t* WriteDrawUser(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t stride,
                        const void* vertices) {
    return Emit(writer, PacketOpcode::DrawUser, {topology, primitiveCount, 0, stride, NativeWord(vertices)});
}

uint64_t* WriteDrawIndexedUser(CommandWriter& writer, uint32_t topology, uint32_t primitiveCount, uint32_t stride,
                               uint32_t vertexCount, const uint16_t* indices, const void* vertices) {
    return Emit(writer, PacketOpcode::DrawIndexedUser,
                {topology, primitiveCount, 0, stride, vertexCount, NativeWord(indices), NativeWord(vertices)});
}

uint64_t* WriteDispatch(CommandWriter& writer, uint32_t x, uint32_t y, uint32_t z) {
    return Emit(writer, PacketOpcode::Dispatch, {x, y, z});
}

uint64_t* WriteDispatchIndirect(CommandWriter& writer, GpuObject* arguments, uint32_t offset) {
    return Hold(Emit(writer, PacketOpcode::DispatchIndirect, {ObjectWord(arguments), offset}), {arguments});
}

uint64_t* WriteSetVertexBuffer(CommandWriter& writer, uint32_t offset, uint32_t stride, uint32_t slot,
                               GpuObject* buffer) {
    return Hold(Emit(writer, PacketOpcode::SetVertexBuffer, {Packed16(offset, stride), slot, ObjectWord(buffer)}),
                {buffer});
}

uint64_t* WriteSetIndexBuffer(CommandWriter& writer, GpuObject* buffer) {
    return Hold(Emit(writer, PacketOpcode::SetIndexBuffer, {ObjectWord(buffer)}), {buffer});
}

uint64_t* WriteSetInputLayout(CommandWriter& writer, GpuObject* layout) {
    return Hold(Emit(writer, PacketOpcode::SetInputLayout, {ObjectWord(layout)}), {layout});
}

uint64_t* WriteSetVertexShader(CommandWriter& writer, GpuObject* shader) {
    return Hold(Emit(writer, PacketOpcode::SetVertexShader, {ObjectWord(shader)}), {shader});
}

uint64_t* WriteSetPixelShader(CommandWriter& writer, GpuObject* shader) {
    return Hold(Emit(writer, PacketOpcode::SetPixelShader, {ObjectWord(shader)}), {shader});
}

uint64_t* WriteSetComputeShader(CommandWriter& writer, GpuObject* shader) {
    return Hold(Emit(writer, PacketOpcode::SetComputeShader, {ObjectWord(shader)}), {shader});
}

uint64_t* WriteSetVertexConstants(CommandWriter& writer, uint32_t firstRegister, const float* data, uint32_t count) {
    return WriteRegisters(writer, PacketOpcode::SetVertexConstants, firstRegister, data, count);
}

uint64_t* WriteSetVertexConstant(CommandWriter& writer, uint32_t registerIndex, const float data[4]) {
    return WriteOneRegister(writer, PacketOpcode::SetVertexConstant, registerIndex, data);
}

uint64_t* WriteSetVertexConstantsFrom(CommandWriter& writer, uint32_t firstRegister, uint32_t count,
                                      const float* data) {
    return Emit(writer, PacketOpcode::SetVertexConstantsFrom, {Packed16(firstRegister, count), NativeWord(data)});
}

uint64_t* WriteSetVertexIntConstants(CommandWriter& writer, uint32_t firstRegister, const int32_t* data,
                                     uint32_t count) {
    return WriteIntegers(writer, PacketOpcode::SetVertexIntConstants, firstRegister, data, count);
}

uint64_t* WriteSetPixelConstants(CommandWriter& writer, uint32_t firstRegister, const float* data, uint32_t count) {
    return WriteRegisters(writer, PacketOpcode::SetPixelConstants, firstRegister, data, count);
}

uint64_t* WriteSetPixelConstant(CommandWriter& writer, uint32_t registerIndex, const float data[4]) {
    return WriteOneRegister(writer, PacketOpcode::SetPixelConstant, registerIndex, data);
}

uint64_t* WriteSetPixelConstantsFrom(CommandWriter& writer, uint32_t firstRegister, uint32_t count, const float* data) {
    return Emit(writer, PacketOpcode::SetPixelConstantsFrom, {Packed16(firstRegister, count), NativeWord(data)});
}

uint64_t* WriteSetPixelIntConstants(CommandWriter& writer, uint32_t firstRegister, const int32_t* data,
                                    uint32_t count) {
    return WriteIntegers(writer, PacketOpcode::SetPixelIntConstants, firstRegister, data, count);
}

uint64_t* WriteSetConstantBuffer(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* buffer) {
    return Hold(Emit(writer, PacketOpcode::SetConstantBuffer, {stage, slot, ObjectWord(buffer)}), {buffer});
}

uint64_t* WriteSetConstantBufferData(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* data,
                                     uint32_t bytes) {
    return Emit(writer, PacketOpcode::SetConstantBufferData, {stage, slot, NativeWord(data), bytes});
}

uint64_t* WriteSetShaderResource(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* object) {
    return Hold(Emit(writer, PacketOpcode::SetShaderResource, {stage, slot, ObjectWord(object)}), {object});
}

uint64_t* WriteSetUav(CommandWriter& writer, uint32_t stage, uint32_t slot, GpuObject* object) {
    return Hold(Emit(writer, PacketOpcode::SetUav, {stage, slot, ObjectWord(object)}), {object});
}

uint64_t* WriteSetShaderResourcePart(CommandWriter& writer, uint32_t stage, uint32_t slot, uint32_t part,
                                     GpuObject* object) {
    return Hold(Emit(writer, PacketOpcode::SetShaderResourcePart, {stage, slot, part, ObjectWord(object)}), {object});
}

uint64_t* WriteSetUavPart(CommandWriter& writer, uint32_t stage, uint32_t slot, uint32_t part, GpuObject* object,
                          int32_t initialCount) {
    const int32_t count = object != nullptr ? initialCount : -1;
    return Hold(Emit(writer, PacketOpcode::SetUavPart, {stage, slot, part, ObjectWord(object), IntWord(count)}),
                {object});
}

uint64_t* WriteSetRenderTargetView(CommandWriter& writer, uint32_t index, const void* viewPair) {
    return Emit(writer, PacketOpcode::SetRenderTargetView, {index, NativeWord(viewPair)});
}

uint64_t* WriteSetDepthTargetView(CommandWriter& writer, const void* viewPair) {
    return Emit(writer, PacketOpcode::SetDepthTargetView, {NativeWord(viewPair)});
}

uint64_t* WriteSetSamplerNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* sampler) {
    return Emit(writer, PacketOpcode::SetSamplerNative, {stage, slot, NativeWord(sampler)});
}

uint64_t* WriteSetVertexBufferNative(CommandWriter& writer, uint32_t offset, uint32_t stride, uint32_t slot,
                                     const void* buffer) {
    return Emit(writer, PacketOpcode::SetVertexBufferNative, {Packed16(offset, stride), slot, NativeWord(buffer)});
}

uint64_t* WriteSetIndexBufferNative(CommandWriter& writer, const void* buffer, uint32_t formatCode) {
    return Emit(writer, PacketOpcode::SetIndexBufferNative, {NativeWord(buffer), formatCode});
}

uint64_t* WriteSetInputLayoutNative(CommandWriter& writer, const void* layout) {
    return Emit(writer, PacketOpcode::SetInputLayoutNative, {NativeWord(layout)});
}

uint64_t* WriteSetVertexShaderNative(CommandWriter& writer, const void* shader) {
    return Emit(writer, PacketOpcode::SetVertexShaderNative, {NativeWord(shader)});
}

uint64_t* WriteSetPixelShaderNative(CommandWriter& writer, const void* shader) {
    return Emit(writer, PacketOpcode::SetPixelShaderNative, {NativeWord(shader)});
}

uint64_t* WriteSetConstantBufferNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* buffer) {
    return Emit(writer, PacketOpcode::SetConstantBufferNative, {stage, slot, NativeWord(buffer)});
}

uint64_t* WriteSetShaderResourceNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view) {
    return Emit(writer, PacketOpcode::SetShaderResourceNative, {stage, slot, NativeWord(view)});
}

uint64_t* WriteSetUavNative(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view) {
    return Emit(writer, PacketOpcode::SetUavNative, {stage, slot, NativeWord(view)});
}

uint64_t* WriteSetShaderResourceNativePart(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view) {
    return Emit(writer, PacketOpcode::SetShaderResourceNativePart, {stage, slot, 0, NativeWord(view)});
}

uint64_t* WriteSetUavNativeCount(CommandWriter& writer, uint32_t stage, uint32_t slot, const void* view,
                                 int32_t initialCount) {
    return Emit(writer, PacketOpcode::SetUavNativeCount, {stage, slot, 0, NativeWord(view), IntWord(initialCount)});
}

} // namespace Vantor::RenderPackets
