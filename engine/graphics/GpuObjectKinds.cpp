#include "engine/graphics/GpuObjectKinds.h"

#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/SamplerCache.h"

#include "platform/gpu/Resources.h"

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

void RegisterObject(GpuObject* object) {
    if (GpuObjectManager* manager = GpuObjectManager::GetInstance()) {
        manager->Register(object);
    }
}

int32_t CreateBufferObject(GpuObjectKind kind, const BufferDescription& description, GpuBuffer** out) {
    *out = nullptr;
    GpuBuffer* object = new GpuBuffer(kind);
    if (object == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    BufferPayload& payload = object->GetPayload();
    payload.description = description;
    Gpu::Buffer* buffer = nullptr;
    const int32_t result = kind == GpuObjectKind::VertexBuffer ? CreateD3DVertexBuffer(description, &buffer)
                                                               : CreateD3DIndexBuffer(description, &buffer);
    if (result != GpuResult::kOk) {
        delete object;
        return result;
    }
    payload.buffer = Gpu::Ref<Gpu::Buffer>::Adopt(buffer);
    if (kind == GpuObjectKind::VertexBuffer) {
        payload.description.initialData = nullptr;
    }
    RegisterObject(object);
    *out = object;
    return GpuResult::kOk;
}

int32_t CreateShaderObject(GpuObjectKind kind, const void* bytecode, uint64_t length, GpuShader** out,
                           int32_t (*create)(const void*, uint64_t, ShaderRecord**)) {
    *out = nullptr;
    GpuShader* object = new GpuShader(kind);
    if (object == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    ShaderRecord* record = nullptr;
    const int32_t result = create(bytecode, length, &record);
    object->SetRecord(std::unique_ptr<ShaderRecord>(record));
    if (result != GpuResult::kOk) {
        delete object;
        return result;
    }
    RegisterObject(object);
    *out = object;
    return GpuResult::kOk;
}

} // namespace

uint64_t GpuBuffer::GetMemorySize() const {
    if (!m_payload.buffer) {
        return 0;
    }
    Gpu::BufferDesc desc;
    m_payload.buffer->GetDesc(&desc);
    return desc.byteWidth;
}

void GpuShader::ReleaseNative() {
    if (m_record) {
        m_record->shader.Reset();
    }
}

void GpuSampler::ReleaseNative() {
    if (m_holder) {
        m_holder->state.Reset();
    }
}

int32_t CreateInputLayoutObject(const VertexElement* elements, uint32_t count, GpuInputLayout** out) {
    *out = nullptr;
    GpuInputLayout* object = new GpuInputLayout();
    if (object == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    InputElementBlock* block = nullptr;
    const int32_t result = BuildInputElements(elements, count, &block);
    if (result != GpuResult::kOk) {
        delete object;
        return result;
    }
    object->SetElements(std::unique_ptr<InputElementBlock>(block));
    RegisterObject(object);
    *out = object;
    return GpuResult::kOk;
}

int32_t CreateVertexBufferObject(const BufferDescription& description, GpuBuffer** out) {
    return CreateBufferObject(GpuObjectKind::VertexBuffer, description, out);
}

int32_t CreateIndexBufferObject(const BufferDescription& description, GpuBuffer** out) {
    return CreateBufferObject(GpuObjectKind::IndexBuffer, description, out);
}

int32_t CreateVertexShaderObject(const void* bytecode, uint64_t length, GpuShader** out) {
    return CreateShaderObject(GpuObjectKind::VertexShader, bytecode, length, out, &CreateD3DVertexShader);
}

int32_t CreatePixelShaderObject(const void* bytecode, uint64_t length, GpuShader** out) {
    return CreateShaderObject(GpuObjectKind::PixelShader, bytecode, length, out, &CreateD3DPixelShader);
}

int32_t CreateComputeShaderObject(const void* bytecode, uint64_t length, GpuShader** out) {
    return CreateShaderObject(GpuObjectKind::ComputeShader, bytecode, length, out, &CreateD3DComputeShader);
}

int32_t GetOrCreateSampler(const SamplerDescription& description, GpuSampler** out) {
    *out = nullptr;
    GpuObjectManager* manager = GpuObjectManager::GetInstance();

    if (manager != nullptr) {
        RecursiveLock& lock = manager->GetSamplerCacheLock();
        lock.Acquire();
        RecursiveLock::ReleaseGuard guard(lock);
        if (SamplerCache* cache = manager->GetSamplerCache()) {
            if (GpuSampler* cached = cache->Find(description)) {
                if (cached->TryAddRef()) {
                    *out = cached;
                    return GpuResult::kOk;
                }
                cache->Erase(description);
            }
        }
    }

    // The cache lock is not held here: registering takes the manager lock, which always comes
    // first.
    GpuSampler* object = new GpuSampler();
    if (object == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    object->m_description = description;
    object->m_holder.reset(new SamplerHolder());
    if (!object->m_holder) {
        delete object;
        return GpuResult::kOutOfMemory;
    }
    const int32_t result = CreateD3DSampler(description, object->m_holder.get());
    if (result != GpuResult::kOk) {
        object->ReleaseNative();
        delete object;
        return result;
    }
    RegisterObject(object);

    if (manager != nullptr) {
        RecursiveLock& lock = manager->GetSamplerCacheLock();
        lock.Acquire();
        RecursiveLock::ReleaseGuard guard(lock);
        if (SamplerCache* cache = manager->GetSamplerCache()) {
            int32_t failure = GpuResult::kOk;
            if (GpuSampler* cached = cache->Find(description)) {
                if (cached->GetRefCount() > 0) {
                    failure = GpuResult::kFailed; // another thread cached an equal sampler first
                } else {
                    cache->Erase(description);
                }
            }
            if (failure == GpuResult::kOk && !cache->Insert(description, object)) {
                failure = GpuResult::kOutOfMemory;
            }
            if (failure != GpuResult::kOk) {
                guard.Disarm();
                lock.Release();
                object->Release(); // retired: destroyed with the next released objects
                return failure;
            }
        }
    }
    *out = object;
    return GpuResult::kOk;
}

} // namespace Vantor
