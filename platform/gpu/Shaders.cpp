#include "platform/gpu/Shaders.h"

#include "platform/gpu/Harness.h"

namespace Platform::Gpu {

Shader::Shader(ObjectKind kind, Device* device, ShaderStage stage, const void* bytecode, size_t length)
    : DeviceChild(kind, device), m_stage(stage),
      m_bytecode(static_cast<const uint8_t*>(bytecode), static_cast<const uint8_t*>(bytecode) + length) {}

InputLayout::InputLayout(Device* device, std::vector<InputLayoutElement> elements)
    : DeviceChild(ObjectKind::InputLayout, device), m_elements(std::move(elements)) {}

namespace Harness {

std::vector<uint8_t> Bytecode(const Shader* shader) {
    return shader ? shader->Bytecode() : std::vector<uint8_t>{};
}

} // namespace Harness

} // namespace Platform::Gpu
