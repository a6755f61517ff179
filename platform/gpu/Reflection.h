#pragma once
// Shader reflection over the layer's shader blobs (ShaderBlob.h): the signatures, constant buffers
// with their variables and the bound resources a blob declares. Lookups past the end or by an
// unknown name give an empty stand-in object whose GetDesc answers Fail, never null, so chained
// calls are safe. Names point into the reflection object and live as long as it does.

#include "platform/gpu/Object.h"
#include "platform/gpu/ShaderBlob.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gpu {

struct ShaderDesc {
    // (program type << 16) | (5 << 4): the program type is 0 pixel, 1 vertex, 2 geometry, 3 hull,
    // 4 domain, 5 compute; shader model 5.0.
    uint32_t version = 0;
    ShaderStage stage = ShaderStage::Vertex;
    uint32_t constantBuffers = 0;
    uint32_t boundResources = 0;
    uint32_t inputParameters = 0;
    uint32_t outputParameters = 0;
};

struct SignatureParameterDesc {
    const char* semanticName = nullptr;
    uint32_t semanticIndex = 0;
    uint32_t registerIndex = 0;
    uint32_t systemValueType = 0;
    RegisterComponentType componentType = RegisterComponentType::Unknown;
    uint8_t mask = 0;
};

struct ShaderBufferDesc {
    const char* name = nullptr;
    uint32_t type = 0;
    uint32_t variables = 0;
    uint32_t size = 0;
};

struct ShaderVariableDesc {
    const char* name = nullptr;
    uint32_t startOffset = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
};

struct ShaderInputBindDesc {
    const char* name = nullptr;
    ShaderInputType type = ShaderInputType::ConstantBuffer;
    uint32_t bindPoint = 0;
    uint32_t bindCount = 0;
    uint32_t dimension = 0;
};

class ShaderReflectionVariable {
public:
    explicit ShaderReflectionVariable(const ShaderVariable* variable) : m_variable(variable) {}
    Status GetDesc(ShaderVariableDesc* desc) const;

private:
    const ShaderVariable* m_variable; // null for the stand-in
};

class ShaderReflectionConstantBuffer {
public:
    explicit ShaderReflectionConstantBuffer(const ConstantBufferInfo* buffer);
    Status GetDesc(ShaderBufferDesc* desc) const;
    ShaderReflectionVariable* GetVariableByIndex(uint32_t index);
    ShaderReflectionVariable* GetVariableByName(const char* name);

private:
    const ConstantBufferInfo* m_buffer; // null for the stand-in
    std::vector<ShaderReflectionVariable> m_variables;
    ShaderReflectionVariable m_missing{nullptr};
};

class ShaderReflection : public Object {
public:
    Status GetDesc(ShaderDesc* desc) const;
    ShaderReflectionConstantBuffer* GetConstantBufferByIndex(uint32_t index);
    ShaderReflectionConstantBuffer* GetConstantBufferByName(const char* name);
    // InvalidArg past the end or for an unknown name.
    Status GetResourceBindingDesc(uint32_t index, ShaderInputBindDesc* desc) const;
    Status GetResourceBindingDescByName(const char* name, ShaderInputBindDesc* desc) const;
    Status GetInputParameterDesc(uint32_t index, SignatureParameterDesc* desc) const;
    Status GetOutputParameterDesc(uint32_t index, SignatureParameterDesc* desc) const;

    explicit ShaderReflection(ShaderBlobDesc blob);

protected:
    ~ShaderReflection() override;

private:
    ShaderBlobDesc m_blob;
    std::vector<std::unique_ptr<ShaderReflectionConstantBuffer>> m_buffers;
    ShaderReflectionConstantBuffer m_missing{nullptr};
};

// Reflects a shader blob. InvalidArg for null or malformed bytes (anything ParseShaderBlob
// refuses); an injected Reflect fault answers its status. Writes null on failure.
Status Reflect(const void* bytecode, size_t length, ShaderReflection** out);

} // namespace Platform::Gpu
