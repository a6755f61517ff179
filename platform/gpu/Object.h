#pragma once
// Reference-counted objects of the gpu layer and the two smart pointers over them.
//
// Every object has two counts: outside references (AddRef/Release, what callers hold) and inside
// references (what the layer holds: a view on its resource, a child on its device, a binding in the
// context). Release returns the outside count, as callers expect; the object is destroyed once
// both counts are 0. So an object released by its owner while still bound to the context stays
// valid until it is unbound, and the context never refers to a destroyed object.
// Counts change atomically; AddRef and Release may be called from any thread.

#include "platform/gpu/Status.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Platform::Gpu {

enum class ObjectKind : uint32_t {
    Factory,
    Adapter,
    Output,
    Device,
    DxgiDevice,
    DeviceContext,
    SwapChain,
    Buffer,
    Texture1D,
    Texture2D,
    Texture3D,
    ShaderResourceView,
    RenderTargetView,
    DepthStencilView,
    UnorderedAccessView,
    VertexShader,
    HullShader,
    DomainShader,
    GeometryShader,
    PixelShader,
    ComputeShader,
    InputLayout,
    BlendState,
    DepthStencilState,
    RasterizerState,
    SamplerState,
    Query,
    ShaderReflection,
    Count
};

// Serial number of an object, unique for the life of the process; 0 names no object.
using ObjectId = uint64_t;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Adds an outside reference; returns the new outside count.
    virtual uint32_t AddRef();
    // Drops an outside reference; returns the remaining outside count. The caller must not use
    // the object after its own last reference is gone.
    virtual uint32_t Release();

    ObjectKind Kind() const { return m_kind; }
    ObjectId Id() const { return m_id; }

protected:
    explicit Object(ObjectKind kind);
    virtual ~Object();

    // Called once each time the outside count drops to 0 (the object may live on through inside
    // references). Must not drop the object's own last inside reference.
    virtual void OnOutsideReleased() {}

    // Adds an outside reference unless the object is already being destroyed; for caches that
    // hand out existing objects. False when the object is gone.
    bool TryAddRef();

    uint32_t OutsideCount() const;

private:
    template <class T> friend class Hold;
    friend struct ObjectAccess;

    void AddHold();
    void DropHold();

    // Low 32 bits: outside references; high 32 bits: inside references.
    std::atomic<uint64_t> m_counts{1};
    ObjectKind m_kind;
    ObjectId m_id;
};

// An outside reference, as callers hold one: AddRef on copy, Release on reset or destruction.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes over a reference the caller already owns (what a creation call wrote out).
    static Ref Adopt(T* object) {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    // Adds a reference to an object the caller only uses.
    explicit Ref(T* object) : m_object(object) {
        if (m_object) {
            m_object->AddRef();
        }
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->Release();
        }
    }
    // Releases what is held and returns the address for a creation call to write a new reference to.
    T** Put() {
        Reset();
        return &m_object;
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
};

// An inside reference, held by the layer itself (bindings, parent links). Not for callers.
template <class T> class Hold {
public:
    Hold() = default;
    explicit Hold(T* object) : m_object(object) {
        if (m_object) {
            static_cast<Object*>(m_object)->AddHold();
        }
    }
    Hold(const Hold& other) : Hold(other.m_object) {}
    Hold(Hold&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Hold& operator=(Hold other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Hold() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) {
            static_cast<Object*>(object)->DropHold();
        }
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

inline ObjectId IdOf(const Object* object) {
    return object ? object->Id() : 0;
}

// Writes a new outside reference to *out when out is given; returns the object.
template <class T> T* HandOut(T* object, T** out) {
    if (out) {
        *out = object;
        if (object) {
            object->AddRef();
        }
    }
    return object;
}

} // namespace Platform::Gpu
