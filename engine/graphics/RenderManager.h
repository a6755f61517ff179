#pragma once
// The render manager: the engine's rendering singleton. It owns one draw context per render view
// (each with its own pool-backed command writer), the GPU handle tables the graphics code uses, the
// render output size and the deferred-release queues through which GPU objects are dropped only
// once the frames that may still use them are past. The engine layer drives it: Initialize at
// start, FlushReleases once per frame, ReleaseScreenTargets and Resize around a device reset or a
// size change, Shutdown at termination.
//
// Threads: Initialize, Resize, ReleaseScreenTargets, FlushReleases and Shutdown run on the main
// thread between frames. The release queues may be pushed from any thread (each takes its lock).

#include "engine/core/RecursiveLock.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <memory>

namespace Vantor {

class GpuObject;
class GraphicsDevice;
class IndexBufferTable;
class RenderTargetTable;
class VertexBufferTable;
struct RenderTarget;
struct Texture;
class SamplerStatePool;
class SceneParamPool;
class ValueParamPool;
struct DeviceInfo;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// The start-up values, in the order the engine layer passes them.
struct RenderManagerParams {
    int32_t flags = 0;                   // stored as the manager's flags
    int32_t viewCount = 1;               // number of render views (draw contexts)
    int32_t renderTargetTableSize = 6;   // log2 capacity of the render-target table
    int32_t textureTableSize = 16;       // log2 capacity of the texture handle table (tag 251)
    int32_t samplerPoolSize = 16;        // log2 capacity of the sampler-state pool (tag 252)
    int32_t vertexBufferTableSize = 16;  // log2 capacity (tag 247)
    int32_t indexBufferTableSize = 16;   // log2 capacity (tag 248)
    int32_t spareTableASize = 12;        // log2 capacity (tag 249)
    int32_t spareTableBSize = 12;        // log2 capacity (tag 250)
    int32_t valueParameterPoolSize = 17; // log2 capacity of the material value-parameter pool
    int32_t sceneParameterPoolSize = 17; // log2 capacity of the material scene-parameter pool
    int32_t modelInstancePoolSize = 12;  // size parameter of the 3D renderer's instance pool
    int32_t materialSetRegistrySize = 12; // log2 capacity of the material-set registry (tag 254)
};

// A growable ring of elements waiting to be released, with a re-entrant lock. What an element is
// and how it is released is the queue's flush action (by default: a GPU object whose reference is
// dropped under the device lock).
class DeferredReleaseQueue {
public:
    // Releases one element; device is the flushing device (may be null), user the action's data.
    using FlushAction = void (*)(void* element, GraphicsDevice* device, void* user);

    // Capacity 1, empty, the GPU-object action.
    DeferredReleaseQueue();
    ~DeferredReleaseQueue();
    DeferredReleaseQueue(const DeferredReleaseQueue&) = delete;
    DeferredReleaseQueue& operator=(const DeferredReleaseQueue&) = delete;

    void SetFlushAction(FlushAction action, void* user);

    // Appends the element (what it holds passes to the queue); a full queue doubles first. False
    // (nothing queued) for null or when the queue cannot grow.
    bool Push(void* element);
    // The oldest element (passing to the caller), or null when empty.
    void* Pop();
    // Makes room for `capacity` entries, keeping the queued ones in order; false when memory ran out
    // (the queue is unchanged) or capacity is below the count.
    bool Grow(uint32_t capacity);
    // Runs the flush action on the elements queued when it starts; elements pushed meanwhile stay
    // for the next flush. Returns how many it released.
    uint32_t Flush(GraphicsDevice* device);

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint32_t Advance(uint32_t position) const;

    RecursiveLock m_lock;
    void** m_slots = nullptr; // engine heap, owned
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_read = 0; // the slot before the oldest entry
    uint32_t m_write = 0;
    bool m_powerOfTwo = true;
    FlushAction m_action;
    void* m_user = nullptr;
};

// What the 3D renderer releases for the render manager: its objects of queue 2, and model
// instances (deleting the instance, then releasing its model resource). Without hooks, queued
// model instances are Models (Model::Destroy).
class RendererReleaseHooks {
public:
    virtual ~RendererReleaseHooks() = default;
    virtual void ReleaseRendererObject(void* object) = 0;
    virtual void DestroyModelInstance(void* instance) = 0;
};

// The 3D renderer's pool of model instances (opaque slots until that renderer fills them).
using ModelInstancePool = HandleTable<void*>;

class RenderManager {
public:
    static constexpr int32_t kMinimumWidth = 640;
    static constexpr int32_t kMinimumHeight = 360;
    static constexpr int32_t kReleaseQueueCount = 8;
    // Queue holding texture-pool records (their platform texture is dropped, their handle freed).
    static constexpr int32_t kTextureQueue = 0;
    // Queue holding sampler-state objects.
    static constexpr int32_t kSamplerQueue = 1;
    // Queue holding the 3D renderer's objects.
    static constexpr int32_t kRendererQueue = 2;
    // Queue holding GPU objects whose reference is dropped (the general queue; buffer-table
    // entries hand their objects to it).
    static constexpr int32_t kObjectQueue = 3;
    // Queue holding render targets (textures and views released, the target deleted).
    static constexpr int32_t kRenderTargetQueue = 6;
    // Queue holding model instances.
    static constexpr int32_t kModelInstanceQueue = 7;
    // Flag bit: model instances are destroyed through the queue instead of at once.
    static constexpr uint32_t kDeferModelInstances = 2;

    // The process-wide manager, made on first use.
    static RenderManager& GetInstance();

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Creates the views (each draw context with its command writer over the current command pool;
    // a view whose writer cannot be made draws nothing), stores the flags and creates every handle
    // table that does not exist yet, then the two material parameter pools, the model-instance
    // pool and the material-set registry. A manager that was started before is shut down first.
    void Initialize(const RenderManagerParams& params);
    // Flushes the releases, frees the views and their writers and destroys the tables. Harmless when
    // not started.
    void Shutdown();
    // Re-creates the screen-relative render targets at the current width and height, sets view 0's
    // screen projection and counts the resize.
    void Resize();
    // Drops the textures and views of the screen-relative render targets, flushes the releases and
    // counts the release.
    void ReleaseScreenTargets();
    // Runs the flush action of every release queue in queue order; returns the elements released.
    uint32_t FlushReleases();
    // Queues a GPU object reference on an object queue (1, 3, 4 or 5); false for another queue.
    bool PushRelease(int32_t queue, GpuObject* object);
    // Queues a texture-pool record (queue 0), a 3D-renderer object (queue 2, only with hooks) or a
    // render target (queue 6). False when nothing was queued.
    bool PushTextureRecord(Texture* record);
    bool PushRendererObject(void* object);
    bool PushRenderTarget(RenderTarget* target);
    // The release function of model instances: queued on queue 7 with flag bit 1, else destroyed
    // at once. False for null.
    bool ReleaseModelInstance(void* instance);
    // Hands an object or a model instance to the renderer's hooks at once. Without hooks an object
    // is left alone and a model instance is a Model, destroyed with its resource released.
    void ReleaseRendererObjectNow(void* object);
    void DestroyModelInstanceNow(void* instance);
    // The material value- and scene-parameter pools (tags 242 and 243), made anew.
    void InitValueParamPool(int32_t sizeExponent);
    void InitSceneParamPool(int32_t sizeExponent);
    // The 3D renderer's release hooks (used, not owned; null detaches).
    void SetRendererHooks(RendererReleaseHooks* hooks) { m_rendererHooks = hooks; }

    bool IsInitialized() const { return m_views != nullptr; }
    int32_t GetViewCount() const { return m_viewCount; }
    // View i's draw context, or null when i is not below the count.
    Kestra::EmDrawContext* GetView(int32_t index) const;

    // The output: its size (each side at least 640 x 360 when set through SetSize), the device's
    // record and the device whose lock guards the releases (both used, not owned).
    void SetSize(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Points the manager and draw context 0 at the device's current output (null detaches).
    void SetOutput(GraphicsDevice* device, const DeviceInfo* output);
    GraphicsDevice* GetDevice() const { return m_device; }
    const DeviceInfo* GetOutput() const { return m_output; }
    void* GetDevicePointer(int32_t index) const { return m_devicePointers[index & 1]; }

    uint32_t GetFlags() const { return m_flags; }
    int32_t GetResizeCount() const { return m_resizeCount; }
    int32_t GetReleaseCount() const { return m_releaseCount; }
    DeferredReleaseQueue& GetReleaseQueue(int32_t index) { return m_releaseQueues[index & 7]; }

    // The tables made by Initialize (null before and after Shutdown).
    RenderTargetTable* GetRenderTargetTable() const { return m_renderTargets.get(); }
    // The texture pool: records of Texture::Create.
    TexturePoolTable* GetTextureTable() const { return m_textures.get(); }
    VertexBufferTable* GetVertexBufferTable() const { return m_vertexBuffers.get(); }
    IndexBufferTable* GetIndexBufferTable() const { return m_indexBuffers.get(); }
    // The process-wide material parameter pools while this manager is started.
    ValueParamPool* GetValueParamPool() const;
    SceneParamPool* GetSceneParamPool() const;
    ModelInstancePool* GetModelInstancePool() const { return m_modelInstances.get(); }
    SamplerStatePool* GetSamplerPool() const { return m_samplerPool.get(); }

private:
    std::unique_ptr<Kestra::EmDrawContext[]> m_views;
    int32_t m_viewCount = 0;
    int32_t m_width = 1280;
    int32_t m_height = 720;
    int32_t m_resizeCount = 0;
    int32_t m_releaseCount = 0;
    uint32_t m_flags = 0;
    void* m_devicePointers[2] = {};
    GraphicsDevice* m_device = nullptr;
    const DeviceInfo* m_output = nullptr;
    DeferredReleaseQueue m_releaseQueues[kReleaseQueueCount];
    RendererReleaseHooks* m_rendererHooks = nullptr;
    std::unique_ptr<RenderTargetTable> m_renderTargets;
    std::unique_ptr<TexturePoolTable> m_textures;
    std::unique_ptr<SamplerStatePool> m_samplerPool;
    std::unique_ptr<VertexBufferTable> m_vertexBuffers;
    std::unique_ptr<IndexBufferTable> m_indexBuffers;
    std::unique_ptr<HandleTable<GpuObject*>> m_spareA;
    std::unique_ptr<HandleTable<GpuObject*>> m_spareB;
    std::unique_ptr<ModelInstancePool> m_modelInstances;
    bool m_paramPools = false; // this manager made the material parameter pools
};

} // namespace Vantor
