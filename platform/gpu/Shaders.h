#pragma once
// Shaders and input layouts. A shader keeps a copy of the bytecode it was created from.

#include "platform/gpu/Device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gpu {

class Shader : public DeviceChild {
public:
    ShaderStage Stage() const { return m_stage; }
    const std::vector<uint8_t>& Bytecode() const { return m_bytecode; }

protected:
    Shader(ObjectKind kind, Device* device, ShaderStage stage, const void* bytecode, size_t length);
    ~Shader() override = default;

private:
    ShaderStage m_stage;
    std::vector<uint8_t> m_bytecode;
};

class VertexShader : public Shader {
public:
    VertexShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::VertexShader, device, ShaderStage::Vertex, bytecode, length) {}

protected:
    ~VertexShader() override = default;
};

class HullShader : public Shader {
public:
    HullShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::HullShader, device, ShaderStage::Hull, bytecode, length) {}

protected:
    ~HullShader() override = default;
};

class DomainShader : public Shader {
public:
    DomainShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::DomainShader, device, ShaderStage::Domain, bytecode, length) {}

protected:
    ~DomainShader() override = default;
};

class GeometryShader : public Shader {
public:
    GeometryShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::GeometryShader, device, ShaderStage::Geometry, bytecode, length) {}

protected:
    ~GeometryShader() override = default;
};

class PixelShader : public Shader {
public:
    PixelShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::PixelShader, device, ShaderStage::Pixel, bytecode, length) {}

protected:
    ~PixelShader() override = default;
};

class ComputeShader : public Shader {
public:
    ComputeShader(Device* device, const void* bytecode, size_t length)
        : Shader(ObjectKind::ComputeShader, device, ShaderStage::Compute, bytecode, length) {}

protected:
    ~ComputeShader() override = default;
};

// One element of an input layout as created, with its own copy of the semantic name and the
// byte offset resolved (kAppendAlignedElement replaced).
struct InputLayoutElement {
    std::string semanticName;
    uint32_t semanticIndex = 0;
    Format format = Format::Unknown;
    uint32_t inputSlot = 0;
    uint32_t byteOffset = 0;
    InputClassification inputSlotClass = InputClassification::PerVertexData;
    uint32_t instanceDataStepRate = 0;
};

class InputLayout : public DeviceChild {
public:
    const std::vector<InputLayoutElement>& Elements() const { return m_elements; }
    InputLayout(Device* device, std::vector<InputLayoutElement> elements);

protected:
    ~InputLayout() override = default;

private:
    std::vector<InputLayoutElement> m_elements;
};

} // namespace Platform::Gpu
