#pragma once
// What the Direct3D 11 device's packet executors keep beside the lazy pipeline state: the shadow
// register files of the vertex and pixel stages with their per-buffer dirty bookkeeping, the
// pending and applied bindings of the input assembler, shaders, targets and constant-buffer
// slots, and the input layouts made for (vertex format, vertex shader) pairs. Rendering thread
// only.

#include "engine/graphics/StateObjectCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Platform::Gpu {
class Buffer;
class DepthStencilView;
class Device;
class InputLayout;
class RenderTargetView;
} // namespace Platform::Gpu

namespace Vantor {
class GpuInputLayout;
class GpuShader;
} // namespace Vantor

namespace Vantor::GE {

// One stage's 256 registers of 16 bytes, mapped onto up to 8 buffers, and its 16 integer
// constants.
struct ConstantRegisterStage {
    static constexpr uint32_t kRegisters = 256;
    static constexpr uint32_t kBuffers = 8;
    static constexpr uint32_t kIntegers = 16;

    alignas(16) uint8_t registers[kRegisters][16] = {};
    int32_t integers[kIntegers] = {};
    uint32_t integerCount = 0;
    uint8_t dirtyMask = 0;
    uint16_t extent[kBuffers] = {};
    uint16_t start[kBuffers] = {};
    uint16_t size[kBuffers] = {};
    uint8_t bufferOf[kRegisters] = {};

    // Sets the buffer map: buffer b covers `size[b]` registers from `start[b]`; map[r] names the
    // buffer of register r (values of 8 or more are never marked).
    void SetLayout(const uint16_t* starts, const uint16_t* sizes, const uint8_t* map);
    // Copies count registers from `first` into the shadow and marks the buffers they fall into:
    // each one's extent grows to min(first + count - start, size). Registers beyond 256 are left
    // out; returns false when some were.
    bool Write(uint32_t first, uint32_t count, const void* data) {
        if (count != 1 || first >= kRegisters) {
            return WriteRange(first, count, data);
        }
        // The common one-register write.
        if (data != nullptr) {
            std::memcpy(registers[first], data, 16);
        }
        const uint32_t b = bufferOf[first];
        if (b < kBuffers) {
            dirtyMask = static_cast<uint8_t>(dirtyMask | (1u << b));
            const uint32_t reach = first + 1 > start[b] ? std::min<uint32_t>(first + 1 - start[b], size[b]) : 0;
            extent[b] = static_cast<uint16_t>(std::max<uint32_t>(extent[b], reach));
        }
        return true;
    }
    // Write for any count.
    bool WriteRange(uint32_t first, uint32_t count, const void* data);
    // Copies count integers from `first`; the count to upload grows to first + count. Integers
    // beyond 16 are left out; returns false when some were.
    bool WriteIntegers(uint32_t first, uint32_t count, const int32_t* data);
    // Marks every buffer with a size as dirty over its whole size (a new command list).
    void MarkAll();
    void ClearDirty() {
        if (dirtyMask != 0) {
            dirtyMask = 0;
            std::fill(std::begin(extent), std::end(extent), static_cast<uint16_t>(0));
        }
        integerCount = 0;
    }
};

// Input-assembler, shader, target and constant-buffer bindings of the device context.
struct PipelineBindings {
    static constexpr uint32_t kVertexBufferSlots = 16;
    static constexpr uint32_t kConstantSlots = 14;
    static constexpr uint32_t kStageCount = 6;

    Platform::Gpu::Buffer* vertexBuffers[kVertexBufferSlots] = {};
    uint32_t strides[kVertexBufferSlots] = {};
    uint32_t offsets[kVertexBufferSlots] = {};
    Platform::Gpu::Buffer* indexBuffer = nullptr;
    uint32_t indexFormat = 0; // a Platform::Gpu::Format value
    // The input declaration (a vertex-format object, or the element block of a native one) and
    // the shaders (native shader objects).
    const void* inputDeclaration = nullptr;
    const void* vertexShader = nullptr;
    const void* pixelShader = nullptr;
    const void* computeShader = nullptr;
    // The vertex shader's bytecode (for the input layout).
    const void* vertexBytecode = nullptr;
    uint64_t vertexBytecodeLength = 0;
    Platform::Gpu::RenderTargetView* targets[8] = {};
    Platform::Gpu::DepthStencilView* depth = nullptr;
    // View pairs (colour view, depth view) named by address: read when the targets are applied.
    void* const* targetPairs[8] = {};
    void* const* depthPair = nullptr;
    int32_t alphaTestEnable = 0; // tracked only
    Platform::Gpu::Buffer* constantBuffers[kStageCount][kConstantSlots] = {};
    uint8_t constantCount[kStageCount] = {};
    uint8_t vertexBufferCount = 0;
    // The largest vertex-buffer count a memory draw used since the last ordinary draw.
    uint8_t memoryDrawVertexBuffers = 0;
};

// Native input layouts by (input declaration, vertex shader), a 16-byte key: the first Get of a
// pair creates the layout from the declaration's elements and the shader's bytecode; the cache
// holds one reference per layout until Release or eviction.
class InputLayoutCache {
public:
    InputLayoutCache() : m_cache(16) {}
    // Null while closed, when either part is null, the declaration has no elements, or creation
    // fails.
    Platform::Gpu::InputLayout* Get(Platform::Gpu::Device* device, const PipelineBindings& bindings);
    void Release() { m_cache.Release(); }
    size_t Size() const { return m_cache.Size(); }
    StateObjectCache& Objects() { return m_cache; }

private:
    StateObjectCache m_cache;
};

} // namespace Vantor::GE
