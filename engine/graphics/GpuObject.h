#pragma once
// Reference-counted wrappers of native GPU objects. An object starts with one reference; the
// holder of the last reference does not destroy it: the object goes to the GPU object manager's
// released list and is destroyed only when the device says no command buffer can still use it.

#include "engine/core/Heap.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Vantor {

class GpuObjectManager;

enum class GpuObjectKind : uint32_t {
    Texture = 1,
    SurfaceView = 3,
    InputLayout = 4,
    VertexBuffer = 5,
    IndexBuffer = 6,
    VertexShader = 9,
    PixelShader = 13,
    ComputeShader = 14,
    SamplerState = 15,
};

// Base of every kind. Reference counts change atomically from any thread; everything else is
// guarded by the manager's lock.
class GpuObject : public HeapObject {
public:
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;

    // Frees the payload; native objects must have been released (ReleaseNative) before.
    virtual ~GpuObject();
    // The kind's main native interface, or null.
    virtual void* GetNative() const { return nullptr; }
    // A second native pointer, or null.
    virtual void* GetNativeExtra() const { return nullptr; }
    // Bytes of GPU memory, or 0.
    virtual uint64_t GetMemorySize() const { return 0; }
    // Releases the native object(s) and clears them.
    virtual void ReleaseNative() {}
    virtual void OnDeviceEvent() {}
    virtual int32_t QueryDeviceEvent() { return 0; }

    GpuObjectKind GetKind() const { return m_kind; }

    // Adds a reference; returns the new count.
    uint32_t AddRef();
    // Adds a reference only while the count is not 0; false when the object is already retired.
    bool TryAddRef();
    // Drops a reference; returns the remaining count. The last one hands the object to the
    // manager that registered it (or, for an object never registered, to the current manager);
    // with no manager at all the object is destroyed at once.
    uint32_t Release();
    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    bool IsRegistered() const { return m_manager != nullptr; }

protected:
    explicit GpuObject(GpuObjectKind kind) : m_kind(kind) {}

private:
    friend class GpuObjectManager;

    GpuObjectKind m_kind;
    std::atomic<int32_t> m_refCount{1};
    uint32_t m_reserved = 0;
    GpuObject* m_previous = nullptr; // towards newer objects; the released list's link
    GpuObject* m_next = nullptr;     // towards older objects
    GpuObjectManager* m_manager = nullptr;
};

} // namespace Vantor
