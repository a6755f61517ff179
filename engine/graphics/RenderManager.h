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
class SamplerStatePool;
struct DeviceInfo;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// The twelve start-up values, in the order the engine layer passes them.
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
};

// A growable ring of GPU object references waiting to be dropped, with a re-entrant lock. Each
// queued pointer holds one reference, which the flush releases.
class ReleaseQueue {
public:
    // Capacity 1, empty.
    ReleaseQueue();
    ~ReleaseQueue();
    ReleaseQueue(const ReleaseQueue&) = delete;
    ReleaseQueue& operator=(const ReleaseQueue&) = delete;

    // Appends the object (its reference passes to the queue); a full queue doubles first. False
    // (nothing queued) for null or when the queue cannot grow.
    bool Push(GpuObject* object);
    // The oldest object (its reference passes to the caller), or null when empty.
    GpuObject* Pop();
    // Makes room for `capacity` entries, keeping the queued ones in order; false when memory ran out
    // (the queue is unchanged) or capacity is below the count.
    bool Grow(uint32_t capacity);
    // Drops the references of the entries queued when it starts, under the device's lock when a
    // device is given; entries pushed meanwhile stay for the next flush. Returns how many it dropped.
    uint32_t Flush(GraphicsDevice* device);

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint32_t Advance(uint32_t position) const;

    RecursiveLock m_lock;
    GpuObject** m_slots = nullptr; // engine heap, owned
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_read = 0; // the slot before the oldest entry
    uint32_t m_write = 0;
    bool m_powerOfTwo = true;
};

class RenderManager {
public:
    static constexpr int32_t kMinimumWidth = 640;
    static constexpr int32_t kMinimumHeight = 360;
    static constexpr int32_t kReleaseQueueCount = 8;
    // Queue holding sampler-state objects.
    static constexpr int32_t kSamplerQueue = 1;
    // Queue holding records whose GPU object is dropped (the general queue).
    static constexpr int32_t kObjectQueue = 3;

    // The process-wide manager, made on first use.
    static RenderManager& GetInstance();

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Creates the views (each draw context with its command writer over the current command pool;
    // a view whose writer cannot be made draws nothing), stores the flags and creates every handle
    // table that does not exist yet. A manager that was started before is shut down first.
    void Initialize(const RenderManagerParams& params);
    // Flushes the releases, frees the views and their writers and destroys the tables. Harmless when
    // not started.
    void Shutdown();
    // Gives the screen-sized state the current width and height (view 0's screen projection) and
    // counts the resize.
    void Resize();
    // Drops what depends on the old screen (the pending releases among it) and counts the release.
    void ReleaseScreenTargets();
    // Runs the flush of every release queue in queue order; returns the objects dropped.
    uint32_t FlushReleases();
    // Queues an object reference on a release queue (index 0 to 7); false for another index.
    bool PushRelease(int32_t queue, GpuObject* object);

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
    ReleaseQueue& GetReleaseQueue(int32_t index) { return m_releaseQueues[index & 7]; }

    // The tables made by Initialize (null before and after Shutdown).
    HandleTable<GpuObject*>* GetRenderTargetTable() const { return m_renderTargets.get(); }
    // The texture pool: records of Texture::Create.
    TexturePoolTable* GetTextureTable() const { return m_textures.get(); }
    HandleTable<GpuObject*>* GetVertexBufferTable() const { return m_vertexBuffers.get(); }
    HandleTable<GpuObject*>* GetIndexBufferTable() const { return m_indexBuffers.get(); }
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
    ReleaseQueue m_releaseQueues[kReleaseQueueCount];
    std::unique_ptr<HandleTable<GpuObject*>> m_renderTargets;
    std::unique_ptr<TexturePoolTable> m_textures;
    std::unique_ptr<SamplerStatePool> m_samplerPool;
    std::unique_ptr<HandleTable<GpuObject*>> m_vertexBuffers;
    std::unique_ptr<HandleTable<GpuObject*>> m_indexBuffers;
    std::unique_ptr<HandleTable<GpuObject*>> m_spareA;
    std::unique_ptr<HandleTable<GpuObject*>> m_spareB;
};

} // namespace Vantor
