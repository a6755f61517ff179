#include "platform/gpu/ShaderBlob.h"

#include <cstring>

namespace Platform::Gpu {

namespace {

constexpr char kMagic[4] = {'V', 'S', 'H', 'B'};
constexpr size_t kHeaderSize = 32;

class Writer {
public:
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void Str(const std::string& text) {
        const size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
        m_bytes.push_back(static_cast<uint8_t>(length));
        m_bytes.push_back(static_cast<uint8_t>(length >> 8));
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    void Bytes(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Parameter(const SignatureParameter& p) {
        Str(p.semanticName);
        U32(p.semanticIndex);
        U32(p.registerIndex);
        U32(p.systemValue);
        U32(static_cast<uint32_t>(p.componentType));
        U32(p.mask);
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool U32(uint32_t& value) {
        if (m_size - m_offset < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(m_data[m_offset + i]) << (8 * i);
        }
        m_offset += 4;
        return true;
    }
    bool Str(std::string& text) {
        if (m_size - m_offset < 2) {
            return false;
        }
        const size_t length = m_data[m_offset] | (static_cast<size_t>(m_data[m_offset + 1]) << 8);
        m_offset += 2;
        if (m_size - m_offset < length) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(m_data + m_offset), length);
        m_offset += length;
        return true;
    }
    bool Bytes(size_t count, std::vector<uint8_t>& bytes) {
        if (m_size - m_offset < count) {
            return false;
        }
        bytes.assign(m_data + m_offset, m_data + m_offset + count);
        m_offset += count;
        return true;
    }
    bool Parameter(SignatureParameter& p) {
        uint32_t component = 0;
        if (!Str(p.semanticName) || !U32(p.semanticIndex) || !U32(p.registerIndex) || !U32(p.systemValue) ||
            !U32(component) || !U32(p.mask)) {
            return false;
        }
        p.componentType = static_cast<RegisterComponentType>(component);
        return true;
    }
    // Every record takes at least this many bytes, so counts beyond the rest are refused early.
    bool CanHold(uint32_t count, size_t minimumRecord) const { return count <= (m_size - m_offset) / minimumRecord; }
    bool AtEnd() const { return m_offset == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

} // namespace

std::vector<uint8_t> BuildShaderBlob(const ShaderBlobDesc& desc) {
    Writer writer;
    writer.Bytes(std::vector<uint8_t>(kMagic, kMagic + sizeof(kMagic)));
    writer.U32(kShaderBlobVersion);
    writer.U32(static_cast<uint32_t>(desc.stage));
    writer.U32(static_cast<uint32_t>(desc.inputs.size()));
    writer.U32(static_cast<uint32_t>(desc.outputs.size()));
    writer.U32(static_cast<uint32_t>(desc.constantBuffers.size()));
    writer.U32(static_cast<uint32_t>(desc.boundResources.size()));
    writer.U32(static_cast<uint32_t>(desc.code.size()));
    for (const SignatureParameter& p : desc.inputs) {
        writer.Parameter(p);
    }
    for (const SignatureParameter& p : desc.outputs) {
        writer.Parameter(p);
    }
    for (const ConstantBufferInfo& buffer : desc.constantBuffers) {
        writer.Str(buffer.name);
        writer.U32(buffer.size);
        writer.U32(buffer.type);
        writer.U32(static_cast<uint32_t>(buffer.variables.size()));
        for (const ShaderVariable& variable : buffer.variables) {
            writer.Str(variable.name);
            writer.U32(variable.startOffset);
            writer.U32(variable.size);
            writer.U32(variable.flags);
        }
    }
    for (const BoundResource& resource : desc.boundResources) {
        writer.Str(resource.name);
        writer.U32(static_cast<uint32_t>(resource.type));
        writer.U32(resource.bindPoint);
        writer.U32(resource.bindCount);
        writer.U32(resource.dimension);
    }
    writer.Bytes(desc.code);
    return writer.Take();
}

bool HasShaderBlobMagic(const void* data, size_t size) {
    return data != nullptr && size >= sizeof(kMagic) && std::memcmp(data, kMagic, sizeof(kMagic)) == 0;
}

bool ParseShaderBlob(const void* data, size_t size, ShaderBlobDesc& out) {
    if (!HasShaderBlobMagic(data, size) || size < kHeaderSize) {
        return false;
    }
    Reader reader(static_cast<const uint8_t*>(data) + sizeof(kMagic), size - sizeof(kMagic));
    uint32_t version = 0, stage = 0, inputs = 0, outputs = 0, buffers = 0, resources = 0, codeSize = 0;
    if (!reader.U32(version) || !reader.U32(stage) || !reader.U32(inputs) || !reader.U32(outputs) ||
        !reader.U32(buffers) || !reader.U32(resources) || !reader.U32(codeSize)) {
        return false;
    }
    if (version != kShaderBlobVersion || stage >= kStageCount) {
        return false;
    }
    constexpr size_t kParameterMin = 2 + 5 * 4;
    constexpr size_t kBufferMin = 2 + 3 * 4;
    constexpr size_t kVariableMin = 2 + 3 * 4;
    constexpr size_t kResourceMin = 2 + 4 * 4;
    ShaderBlobDesc desc;
    desc.stage = static_cast<ShaderStage>(stage);
    if (!reader.CanHold(inputs, kParameterMin)) {
        return false;
    }
    desc.inputs.resize(inputs);
    for (SignatureParameter& p : desc.inputs) {
        if (!reader.Parameter(p)) {
            return false;
        }
    }
    if (!reader.CanHold(outputs, kParameterMin)) {
        return false;
    }
    desc.outputs.resize(outputs);
    for (SignatureParameter& p : desc.outputs) {
        if (!reader.Parameter(p)) {
            return false;
        }
    }
    if (!reader.CanHold(buffers, kBufferMin)) {
        return false;
    }
    desc.constantBuffers.resize(buffers);
    for (ConstantBufferInfo& buffer : desc.constantBuffers) {
        uint32_t variables = 0;
        if (!reader.Str(buffer.name) || !reader.U32(buffer.size) || !reader.U32(buffer.type) ||
            !reader.U32(variables) || !reader.CanHold(variables, kVariableMin)) {
            return false;
        }
        buffer.variables.resize(variables);
        for (ShaderVariable& variable : buffer.variables) {
            if (!reader.Str(variable.name) || !reader.U32(variable.startOffset) || !reader.U32(variable.size) ||
                !reader.U32(variable.flags)) {
                return false;
            }
        }
    }
    if (!reader.CanHold(resources, kResourceMin)) {
        return false;
    }
    desc.boundResources.resize(resources);
    for (BoundResource& resource : desc.boundResources) {
        uint32_t type = 0;
        if (!reader.Str(resource.name) || !reader.U32(type) || !reader.U32(resource.bindPoint) ||
            !reader.U32(resource.bindCount) || !reader.U32(resource.dimension)) {
            return false;
        }
        resource.type = static_cast<ShaderInputType>(type);
    }
    if (!reader.Bytes(codeSize, desc.code) || !reader.AtEnd()) {
        return false;
    }
    out = std::move(desc);
    return true;
}

} // namespace Platform::Gpu
