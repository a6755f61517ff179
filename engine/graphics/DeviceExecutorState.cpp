#include "engine/graphics/DeviceExecutorState.h"

#include "engine/graphics/D3DResourceCreators.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Shaders.h"

#include <algorithm>
#include <cstring>

namespace Vantor::GE {

void ConstantRegisterStage::SetLayout(const uint16_t* starts, const uint16_t* sizes, const uint8_t* map) {
    for (uint32_t b = 0; b < kBuffers; ++b) {
        start[b] = starts[b];
        size[b] = sizes[b];
        extent[b] = 0;
    }
    std::memcpy(bufferOf, map, kRegisters);
    dirtyMask = 0;
}

bool ConstantRegisterStage::WriteRange(uint32_t first, uint32_t count, const void* data) {
    if (first >= kRegisters || count == 0) {
        return count == 0;
    }
    const uint32_t kept = std::min(count, kRegisters - first);
    if (data != nullptr) {
        std::memcpy(registers[first], data, static_cast<size_t>(kept) * 16);
    }
    const uint32_t end = first + kept;
    const uint32_t lastBuffer = bufferOf[end - 1];
    for (uint32_t b = bufferOf[first]; b <= lastBuffer && b < kBuffers; ++b) {
        dirtyMask = static_cast<uint8_t>(dirtyMask | (1u << b));
        const uint32_t reach = end > start[b] ? std::min<uint32_t>(end - start[b], size[b]) : 0;
        extent[b] = static_cast<uint16_t>(std::max<uint32_t>(extent[b], reach));
    }
    return kept == count;
}

bool ConstantRegisterStage::WriteIntegers(uint32_t first, uint32_t count, const int32_t* data) {
    if (first >= kIntegers || count == 0) {
        return count == 0;
    }
    const uint32_t kept = std::min(count, kIntegers - first);
    if (data != nullptr) {
        std::memcpy(&integers[first], data, static_cast<size_t>(kept) * 4);
    }
    integerCount = std::max(integerCount, first + kept);
    return kept == count;
}

void ConstantRegisterStage::MarkAll() {
    for (uint32_t b = 0; b < kBuffers; ++b) {
        if (size[b] != 0) {
            dirtyMask = static_cast<uint8_t>(dirtyMask | (1u << b));
            extent[b] = size[b];
        }
    }
    integerCount = kIntegers;
}

Platform::Gpu::InputLayout* InputLayoutCache::Get(Platform::Gpu::Device* device, const PipelineBindings& bindings) {
    if (device == nullptr || bindings.inputDeclaration == nullptr || bindings.vertexShader == nullptr ||
        !m_cache.IsOpen()) {
        return nullptr;
    }
    const void* key[2] = {bindings.inputDeclaration, bindings.vertexShader};
    if (Platform::Gpu::Object* found = m_cache.Find(key, sizeof(key))) {
        return static_cast<Platform::Gpu::InputLayout*>(found);
    }
    const auto* block = static_cast<const InputElementBlock*>(bindings.inputDeclaration);
    if (block->count == 0 || bindings.vertexBytecode == nullptr) {
        return nullptr;
    }
    m_cache.MakeRoom();
    Platform::Gpu::InputLayout* layout = nullptr;
    if (Platform::Gpu::Failed(device->CreateInputLayout(block->elements, block->count, bindings.vertexBytecode,
                                                        static_cast<size_t>(bindings.vertexBytecodeLength),
                                                        &layout)) ||
        layout == nullptr) {
        return nullptr;
    }
    m_cache.Insert(key, sizeof(key), layout);
    return layout;
}

} // namespace Vantor::GE
