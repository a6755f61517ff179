#pragma once
// GPU object kinds over buffers, vertex declarations, shaders and sampler states, and their
// creation. Each creation returns 0 or a negative code and writes the new object (one reference,
// registered with the manager) or null to *out; on any error no object is left behind.

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuObject.h"

#include <cstdint>
#include <memory>

namespace Vantor {

// What a buffer object keeps: its description (for vertex buffers the data pointer is cleared
// after creation) and the native buffer.
struct BufferPayload {
    BufferDescription description;
    Platform::Gpu::Ref<Platform::Gpu::Buffer> buffer;
};

// Kinds 5 (vertex buffer) and 6 (index buffer).
class GpuBuffer final : public GpuObject {
public:
    explicit GpuBuffer(GpuObjectKind kind) : GpuObject(kind) {}

    // The native buffer.
    void* GetNative() const override { return m_payload.buffer.Get(); }
    // The byte width from the native description; 0 without a buffer.
    uint64_t GetMemorySize() const override;
    void ReleaseNative() override { m_payload.buffer.Reset(); }

    Platform::Gpu::Buffer* GetBuffer() const { return m_payload.buffer.Get(); }
    BufferPayload& GetPayload() { return m_payload; }
    const BufferPayload& GetPayload() const { return m_payload; }

private:
    BufferPayload m_payload;
};

// Kind 4: a built vertex declaration; the native input layout is made later from it.
class GpuInputLayout final : public GpuObject {
public:
    GpuInputLayout() : GpuObject(GpuObjectKind::InputLayout) {}

    // The element block.
    void* GetNative() const override { return m_elements.get(); }

    InputElementBlock* GetElements() const { return m_elements.get(); }
    void SetElements(std::unique_ptr<InputElementBlock> elements) { m_elements = std::move(elements); }

private:
    std::unique_ptr<InputElementBlock> m_elements;
};

// Kinds 9 (vertex), 13 (pixel) and 14 (compute shader).
class GpuShader final : public GpuObject {
public:
    explicit GpuShader(GpuObjectKind kind) : GpuObject(kind) {}

    // The shader record (bytecode, length, native shader).
    void* GetNative() const override { return m_record.get(); }
    void ReleaseNative() override;

    ShaderRecord* GetRecord() const { return m_record.get(); }
    Platform::Gpu::Shader* GetShader() const { return m_record ? m_record->shader.Get() : nullptr; }
    void SetRecord(std::unique_ptr<ShaderRecord> record) { m_record = std::move(record); }

private:
    std::unique_ptr<ShaderRecord> m_record;
};

// Kind 15: a sampler state with the description it was made from.
class GpuSampler final : public GpuObject {
public:
    GpuSampler() : GpuObject(GpuObjectKind::SamplerState) {}

    // The native holder.
    void* GetNativeExtra() const override { return m_holder.get(); }
    void ReleaseNative() override;

    const SamplerDescription& GetDescription() const { return m_description; }
    Platform::Gpu::SamplerState* GetState() const { return m_holder ? m_holder->state.Get() : nullptr; }

private:
    friend int32_t GetOrCreateSampler(const SamplerDescription& description, GpuSampler** out);

    SamplerDescription m_description;
    std::unique_ptr<SamplerHolder> m_holder;
};

int32_t CreateInputLayoutObject(const VertexElement* elements, uint32_t count, GpuInputLayout** out);
int32_t CreateVertexBufferObject(const BufferDescription& description, GpuBuffer** out);
int32_t CreateIndexBufferObject(const BufferDescription& description, GpuBuffer** out);
// The bytecode is not copied into the record: the caller keeps it alive for the object's life.
int32_t CreateVertexShaderObject(const void* bytecode, uint64_t length, GpuShader** out);
int32_t CreatePixelShaderObject(const void* bytecode, uint64_t length, GpuShader** out);
int32_t CreateComputeShaderObject(const void* bytecode, uint64_t length, GpuShader** out);

// The sampler of an equal description from the manager's cache with one more reference, or a new
// one that is cached. A cached object whose count fell to 0 is dropped from the cache and not
// returned. -1 when another thread cached an equal description first (the new object is
// released). Without a cache the new object is made and not cached.
int32_t GetOrCreateSampler(const SamplerDescription& description, GpuSampler** out);

} // namespace Vantor
