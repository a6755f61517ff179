#include "engine/graphics/RenderManager.h"

#include "engine/graphics/MaterialParam.h"

#include "engine/core/Heap.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/MaterialParam.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <new>

namespace Vantor {

namespace {

constexpr uint32_t kReleaseQueueCapacities[RenderManager::kReleaseQueueCount] = {1024, 1024, 1024, 4096,
                                                                                 1024, 1024, 64,   256};

bool IsPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// A table of 1 << exponent entries unless it exists already.
void CreateTable(std::unique_ptr<HandleTable<GpuObject*>>& table, int32_t exponent, uint32_t tag) {
    if (!table) {
        table = std::make_unique<HandleTable<GpuObject*>>(static_cast<uint32_t>(exponent), tag);
    }
}

// Drops the platform textures still held by the live records of the texture pool.
void ReleaseTextureRecords(TexturePoolTable* pool) {
    if (pool == nullptr) {
        return;
    }
    pool->GetLock().Acquire();
    for (uint32_t i = 0; i < pool->GetCapacity(); ++i) {
        if (!pool->IsInUse(i)) {
            continue;
        }
        Texture& record = pool->EntryAt(i);
        if (record.platformTexture != nullptr) {
            record.platformTexture->Release();
            record.platformTexture = nullptr;
        }
    }
    pool->GetLock().Release();
}


// Queues 1, 3, 4 and 5: a GPU object reference, dropped under the device lock.
void ReleaseQueuedObject(void* element, GraphicsDevice* device, void*) {
    DeviceLockGuard lock(device);
    static_cast<GpuObject*>(element)->Release();
}

// Queue 0: a texture-pool record; its platform texture is dropped and its handle freed.
void ReleaseQueuedTextureSlot(void* element, GraphicsDevice*, void*) {
    TextureRecord::Destroy(static_cast<Texture*>(element));
}

// Queue 6: a render target; its texture and views are released under the device lock.
void ReleaseQueuedRenderTarget(void* element, GraphicsDevice* device, void*) {
    auto* target = static_cast<RenderTarget*>(element);
    {
        DeviceLockGuard lock(device);
        target->ReleaseObjects();
    }
    delete target;
}

// Queue 2: the 3D renderer releases its own objects.
void ReleaseQueuedRendererObject(void* element, GraphicsDevice*, void* user) {
    static_cast<RenderManager*>(user)->ReleaseRendererObjectNow(element);
}

// Queue 7: a model instance, destroyed by the 3D renderer.
void ReleaseQueuedModelInstance(void* element, GraphicsDevice*, void* user) {
    static_cast<RenderManager*>(user)->DestroyModelInstanceNow(element);
}

} // namespace

// ---- DeferredReleaseQueue ------------------------------------------------------------------------------

DeferredReleaseQueue::DeferredReleaseQueue() : m_action(&ReleaseQueuedObject) {
    m_slots = static_cast<void**>(Allocate(sizeof(void*), 16, 0, -1, 0));
    if (m_slots != nullptr) {
        m_slots[0] = nullptr;
        m_capacity = 1;
    }
}

DeferredReleaseQueue::~DeferredReleaseQueue() {
    Flush(nullptr);
    Free(m_slots);
}

uint32_t DeferredReleaseQueue::Advance(uint32_t position) const {
    return m_powerOfTwo ? (position + 1) & (m_capacity - 1) : (position + 1) % m_capacity;
}

bool DeferredReleaseQueue::Grow(uint32_t capacity) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (capacity == 0 || capacity < m_count) {
        return false;
    }
    auto* slots = static_cast<void**>(Allocate(sizeof(void*) * capacity, 16, 0, -1, 0));
    if (slots == nullptr) {
        return false;
    }
    uint32_t read = m_read;
    for (uint32_t i = 0; i < capacity; ++i) {
        slots[i] = nullptr;
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        read = Advance(read);
        slots[i] = m_slots[read];
    }
    Free(m_slots);
    m_slots = slots;
    m_capacity = capacity;
    m_powerOfTwo = IsPowerOfTwo(capacity);
    m_read = capacity - 1;
    m_write = m_count % capacity;
    return true;
}

void DeferredReleaseQueue::SetFlushAction(FlushAction action, void* user) {
    m_lock.Acquire();
    m_action = action != nullptr ? action : &ReleaseQueuedObject;
    m_user = user;
    m_lock.Release();
}

bool DeferredReleaseQueue::Push(void* object) {
    if (object == nullptr) {
        return false;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_count >= m_capacity && !Grow(std::max<uint32_t>(1, m_capacity * 2))) {
        return false;
    }
    m_slots[m_write] = object;
    m_write = Advance(m_write);
    ++m_count;
    return true;
}

void* DeferredReleaseQueue::Pop() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_count == 0) {
        return nullptr;
    }
    m_read = Advance(m_read);
    void* object = m_slots[m_read];
    m_slots[m_read] = nullptr;
    --m_count;
    return object;
}

uint32_t DeferredReleaseQueue::Flush(GraphicsDevice* device) {
    m_lock.Acquire();
    const uint32_t count = m_count;
    const FlushAction action = m_action;
    void* user = m_user;
    m_lock.Release();
    uint32_t released = 0;
    for (uint32_t i = 0; i < count; ++i) {
        void* element = Pop();
        if (element == nullptr) {
            break;
        }
        action(element, device, user);
        ++released;
    }
    return released;
}

// ---- RenderManager -----------------------------------------------------------------------------

RenderManager& RenderManager::GetInstance() {
    static RenderManager instance;
    return instance;
}

RenderManager::RenderManager() {
    m_releaseQueues[kTextureQueue].SetFlushAction(&ReleaseQueuedTextureSlot, this);
    m_releaseQueues[kRendererQueue].SetFlushAction(&ReleaseQueuedRendererObject, this);
    m_releaseQueues[kRenderTargetQueue].SetFlushAction(&ReleaseQueuedRenderTarget, this);
    m_releaseQueues[kModelInstanceQueue].SetFlushAction(&ReleaseQueuedModelInstance, this);
}

RenderManager::~RenderManager() {
    Shutdown();
}

void RenderManager::Initialize(const RenderManagerParams& params) {
    if (m_views) {
        Shutdown();
    }
    const int32_t count = std::max(0, params.viewCount);
    m_views.reset(new (std::nothrow) Kestra::EmDrawContext[static_cast<size_t>(count)]);
    m_viewCount = m_views ? count : 0;
    for (int32_t i = 0; i < m_viewCount; ++i) {
        Kestra::EmDrawContext& view = m_views[i];
        view.viewIndex = i;
        view.commandContext.ResetToDefaults();
        // Without a command pool the view keeps no writer and draws nothing.
        if (GE::MergeCmdPool::GetInstance() != nullptr) {
            view.commandContext.CreateWriter();
        }
        view.viewState.commandContext = &view.commandContext;
        view.viewState.sink = &view.commandContext.GetSink();
    }
    for (int32_t q = 0; q < kReleaseQueueCount; ++q) {
        if (m_releaseQueues[q].GetCapacity() < kReleaseQueueCapacities[q]) {
            m_releaseQueues[q].Grow(kReleaseQueueCapacities[q]);
        }
    }
    m_flags = static_cast<uint32_t>(params.flags);
    if (!m_renderTargets) {
        m_renderTargets =
            std::make_unique<RenderTargetTable>(static_cast<uint32_t>(params.renderTargetTableSize), this);
    }
    if (!m_textures) {
        m_textures = std::make_unique<TexturePoolTable>(static_cast<uint32_t>(params.textureTableSize),
                                                        HandleTag::kTexture, HandleEntries::Unconstructed);
    }
    if (!m_samplerPool) {
        m_samplerPool = std::make_unique<SamplerStatePool>(static_cast<uint32_t>(params.samplerPoolSize), this);
    }
    if (!m_vertexBuffers) {
        m_vertexBuffers =
            std::make_unique<VertexBufferTable>(static_cast<uint32_t>(params.vertexBufferTableSize), this);
    }
    if (!m_indexBuffers) {
        m_indexBuffers = std::make_unique<IndexBufferTable>(static_cast<uint32_t>(params.indexBufferTableSize), this);
    }
    CreateTable(m_spareA, params.spareTableASize, HandleTag::kSpareFirst);
    CreateTable(m_spareB, params.spareTableBSize, HandleTag::kSpareSecond);
    InitValueParamPool(params.valueParameterPoolSize);
    InitSceneParamPool(params.sceneParameterPoolSize);
    m_paramPools = true;
    m_modelInstances = std::make_unique<ModelInstancePool>(static_cast<uint32_t>(params.modelInstancePoolSize), 0);
    MaterialSetRegistry::Create(static_cast<uint32_t>(params.materialSetRegistrySize));
}

void RenderManager::InitValueParamPool(int32_t sizeExponent) {
    Vantor::InitValueParamPool(sizeExponent);
}

void RenderManager::InitSceneParamPool(int32_t sizeExponent) {
    Vantor::InitSceneParamPool(sizeExponent);
}

ValueParamPool* RenderManager::GetValueParamPool() const {
    return m_paramPools ? Vantor::GetValueParamPool() : nullptr;
}

SceneParamPool* RenderManager::GetSceneParamPool() const {
    return m_paramPools ? Vantor::GetSceneParamPool() : nullptr;
}

void RenderManager::Shutdown() {
    FlushReleases();
    for (int32_t i = 0; i < m_viewCount; ++i) {
        m_views[i].commandContext.Release();
    }
    m_views.reset();
    m_viewCount = 0;
    ReleaseTextureRecords(m_textures.get());
    m_renderTargets.reset();
    m_textures.reset();
    m_samplerPool.reset();
    m_vertexBuffers.reset();
    m_indexBuffers.reset();
    m_spareA.reset();
    m_spareB.reset();
    if (m_paramPools) {
        DestroyValueParamPool();
        DestroySceneParamPool();
        m_paramPools = false;
    }
    m_modelInstances.reset();
    MaterialSetRegistry::Destroy();
    // The sampler pool queued what it still held; nothing may outlive the shutdown.
    FlushReleases();
    m_devicePointers[0] = m_devicePointers[1] = nullptr;
    m_device = nullptr;
    m_output = nullptr;
}

void RenderManager::Resize() {
    RenderScale::GetInstance();
    if (m_renderTargets) {
        m_renderTargets->RecreateScreenTargets();
    }
    if (m_views && m_viewCount > 0) {
        m_views[0].viewState.SetScreenSize(m_width, m_height);
    }
    ++m_resizeCount;
}

void RenderManager::ReleaseScreenTargets() {
    if (m_renderTargets) {
        m_renderTargets->ReleaseScreenTargets();
    }
    FlushReleases();
    ++m_releaseCount;
}

uint32_t RenderManager::FlushReleases() {
    uint32_t dropped = 0;
    for (DeferredReleaseQueue& queue : m_releaseQueues) {
        dropped += queue.Flush(m_device);
    }
    return dropped;
}

bool RenderManager::PushRelease(int32_t queue, GpuObject* object) {
    if (queue < 0 || queue >= kReleaseQueueCount || queue == kTextureQueue || queue == kRendererQueue ||
        queue == kRenderTargetQueue || queue == kModelInstanceQueue) {
        return false;
    }
    return m_releaseQueues[queue].Push(object);
}

bool RenderManager::PushTextureRecord(Texture* record) {
    return m_releaseQueues[kTextureQueue].Push(record);
}

bool RenderManager::PushRendererObject(void* object) {
    return m_rendererHooks != nullptr && m_releaseQueues[kRendererQueue].Push(object);
}

bool RenderManager::PushRenderTarget(RenderTarget* target) {
    return m_releaseQueues[kRenderTargetQueue].Push(target);
}

bool RenderManager::ReleaseModelInstance(void* instance) {
    if (instance == nullptr) {
        return false;
    }
    if ((m_flags & kDeferModelInstances) != 0 && m_releaseQueues[kModelInstanceQueue].Push(instance)) {
        return true;
    }
    DestroyModelInstanceNow(instance);
    return true;
}

void RenderManager::ReleaseRendererObjectNow(void* object) {
    if (m_rendererHooks != nullptr) {
        m_rendererHooks->ReleaseRendererObject(object);
    }
}

void RenderManager::DestroyModelInstanceNow(void* instance) {
    if (m_rendererHooks != nullptr) {
        m_rendererHooks->DestroyModelInstance(instance);
    } else {
        Model::Destroy(static_cast<Model*>(instance));
    }
}

Kestra::EmDrawContext* RenderManager::GetView(int32_t index) const {
    return index >= 0 && index < m_viewCount ? &m_views[index] : nullptr;
}

void RenderManager::SetSize(int32_t width, int32_t height) {
    m_width = std::max(width, kMinimumWidth);
    m_height = std::max(height, kMinimumHeight);
}

void RenderManager::SetOutput(GraphicsDevice* device, const DeviceInfo* output) {
    m_device = device;
    m_output = output;
    m_devicePointers[0] = output != nullptr ? output->device : nullptr;
    m_devicePointers[1] = output != nullptr ? output->context : nullptr;
    if (m_views && m_viewCount > 0) {
        m_views[0].devicePointers[0] = m_devicePointers[0];
        m_views[0].devicePointers[1] = m_devicePointers[1];
    }
}

} // namespace Vantor
