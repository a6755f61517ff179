#include "platform/gpu/Reflection.h"

#include "platform/gpu/System.h"

#include <cstring>

namespace Platform::Gpu {

namespace {

uint32_t ProgramType(ShaderStage stage) {
    switch (stage) {
    case ShaderStage::Pixel:
        return 0;
    case ShaderStage::Vertex:
        return 1;
    case ShaderStage::Geometry:
        return 2;
    case ShaderStage::Hull:
        return 3;
    case ShaderStage::Domain:
        return 4;
    case ShaderStage::Compute:
        return 5;
    }
    return 0;
}

Status Describe(const std::vector<SignatureParameter>& parameters, uint32_t index, SignatureParameterDesc* desc) {
    if (!desc || index >= parameters.size()) {
        return Status::InvalidArg;
    }
    const SignatureParameter& p = parameters[index];
    desc->semanticName = p.semanticName.c_str();
    desc->semanticIndex = p.semanticIndex;
    desc->registerIndex = p.registerIndex;
    desc->systemValueType = p.systemValue;
    desc->componentType = p.componentType;
    desc->mask = static_cast<uint8_t>(p.mask);
    return Status::Ok;
}

void Describe(const BoundResource& resource, ShaderInputBindDesc* desc) {
    desc->name = resource.name.c_str();
    desc->type = resource.type;
    desc->bindPoint = resource.bindPoint;
    desc->bindCount = resource.bindCount;
    desc->dimension = resource.dimension;
}

} // namespace

Status ShaderReflectionVariable::GetDesc(ShaderVariableDesc* desc) const {
    if (!m_variable || !desc) {
        return Status::Fail;
    }
    desc->name = m_variable->name.c_str();
    desc->startOffset = m_variable->startOffset;
    desc->size = m_variable->size;
    desc->flags = m_variable->flags;
    return Status::Ok;
}

ShaderReflectionConstantBuffer::ShaderReflectionConstantBuffer(const ConstantBufferInfo* buffer) : m_buffer(buffer) {
    if (m_buffer) {
        m_variables.reserve(m_buffer->variables.size());
        for (const ShaderVariable& variable : m_buffer->variables) {
            m_variables.emplace_back(&variable);
        }
    }
}

Status ShaderReflectionConstantBuffer::GetDesc(ShaderBufferDesc* desc) const {
    if (!m_buffer || !desc) {
        return Status::Fail;
    }
    desc->name = m_buffer->name.c_str();
    desc->type = m_buffer->type;
    desc->variables = static_cast<uint32_t>(m_buffer->variables.size());
    desc->size = m_buffer->size;
    return Status::Ok;
}

ShaderReflectionVariable* ShaderReflectionConstantBuffer::GetVariableByIndex(uint32_t index) {
    return index < m_variables.size() ? &m_variables[index] : &m_missing;
}

ShaderReflectionVariable* ShaderReflectionConstantBuffer::GetVariableByName(const char* name) {
    for (size_t i = 0; name && m_buffer && i < m_buffer->variables.size(); ++i) {
        if (m_buffer->variables[i].name == name) {
            return &m_variables[i];
        }
    }
    return &m_missing;
}

ShaderReflection::ShaderReflection(ShaderBlobDesc blob)
    : Object(ObjectKind::ShaderReflection), m_blob(std::move(blob)) {
    for (const ConstantBufferInfo& buffer : m_blob.constantBuffers) {
        m_buffers.push_back(std::make_unique<ShaderReflectionConstantBuffer>(&buffer));
    }
}

ShaderReflection::~ShaderReflection() = default;

Status ShaderReflection::GetDesc(ShaderDesc* desc) const {
    if (!desc) {
        return Status::InvalidArg;
    }
    desc->version = (ProgramType(m_blob.stage) << 16) | 0x50;
    desc->stage = m_blob.stage;
    desc->constantBuffers = static_cast<uint32_t>(m_blob.constantBuffers.size());
    desc->boundResources = static_cast<uint32_t>(m_blob.boundResources.size());
    desc->inputParameters = static_cast<uint32_t>(m_blob.inputs.size());
    desc->outputParameters = static_cast<uint32_t>(m_blob.outputs.size());
    return Status::Ok;
}

ShaderReflectionConstantBuffer* ShaderReflection::GetConstantBufferByIndex(uint32_t index) {
    return index < m_buffers.size() ? m_buffers[index].get() : &m_missing;
}

ShaderReflectionConstantBuffer* ShaderReflection::GetConstantBufferByName(const char* name) {
    for (size_t i = 0; name && i < m_blob.constantBuffers.size(); ++i) {
        if (m_blob.constantBuffers[i].name == name) {
            return m_buffers[i].get();
        }
    }
    return &m_missing;
}

Status ShaderReflection::GetResourceBindingDesc(uint32_t index, ShaderInputBindDesc* desc) const {
    if (!desc || index >= m_blob.boundResources.size()) {
        return Status::InvalidArg;
    }
    Describe(m_blob.boundResources[index], desc);
    return Status::Ok;
}

Status ShaderReflection::GetResourceBindingDescByName(const char* name, ShaderInputBindDesc* desc) const {
    for (const BoundResource& resource : m_blob.boundResources) {
        if (name && desc && resource.name == name) {
            Describe(resource, desc);
            return Status::Ok;
        }
    }
    return Status::InvalidArg;
}

Status ShaderReflection::GetInputParameterDesc(uint32_t index, SignatureParameterDesc* desc) const {
    return Describe(m_blob.inputs, index, desc);
}

Status ShaderReflection::GetOutputParameterDesc(uint32_t index, SignatureParameterDesc* desc) const {
    return Describe(m_blob.outputs, index, desc);
}

Status Reflect(const void* bytecode, size_t length, ShaderReflection** out) {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    ShaderBlobDesc blob;
    if (!ParseShaderBlob(bytecode, length, blob)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Reflect); Failed(fault)) {
        return fault;
    }
    *out = new ShaderReflection(std::move(blob));
    return Status::Ok;
}

} // namespace Platform::Gpu
