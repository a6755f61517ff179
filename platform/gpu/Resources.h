#pragma once
// Buffers and textures. Every resource keeps its memory on the CPU side, one byte block per
// subresource (buffers: one; textures: mip + slice * mipLevels), laid out with the row and depth
// pitch Map reports. The context reads and writes it; tests read it through the harness.

#include "platform/gpu/Device.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform::Gpu {

class Resource : public DeviceChild {
public:
    ResourceDimension GetType() const { return m_dimension; }

    // Layer-internal from here on.
    struct Subresource {
        std::vector<uint8_t> bytes;
        uint32_t width = 1;
        uint32_t height = 1;
        uint32_t depth = 1;
        uint32_t rowPitch = 0;
        uint32_t depthPitch = 0;
        bool mapped = false;
        // A clear not yet written: when non-empty, the first bytes of every row hold this row.
        // GetSubresource writes it before anyone sees the bytes.
        std::vector<uint8_t> pendingRow;
    };
    struct Shape {
        Usage usage = Usage::Default;
        uint32_t bindFlags = 0;
        uint32_t cpuAccessFlags = 0;
        uint32_t miscFlags = 0;
        Format format = Format::Unknown; // Unknown for buffers
        uint32_t width = 1;              // bytes for buffers
        uint32_t height = 1;
        uint32_t depth = 1;
        uint32_t mipLevels = 1;
        uint32_t arraySize = 1;
        uint32_t sampleCount = 1;
    };
    const Shape& GetShape() const { return m_shape; }
    uint32_t SubresourceCount() const { return static_cast<uint32_t>(m_subresources.size()); }
    // The subresource with any pending clear written out.
    Subresource* GetSubresource(uint32_t index);
    const Subresource* GetSubresource(uint32_t index) const;
    // For a clear of every row: the subresource as it is, its pending clear dropped, so that the
    // caller can leave a new one pending. Null for an index out of range.
    Subresource* GetSubresourceToOverwrite(uint32_t index);

    // Views register themselves, so the swap chain can tell whether anyone still refers to a
    // back buffer through a view.
    void AttachView(const Object* view);
    void DetachView(const Object* view);
    // True when the resource, or any view over it, has outside references.
    bool IsReferencedOutside() const;

    // Lays out the subresources (zeroed) and copies the initial data. InvalidArg for data with a
    // null pointer or a pitch too small; OutOfMemory when the memory cannot be had.
    Status Allocate(const SubresourceData* initialData);

protected:
    Resource(ObjectKind kind, Device* device, ResourceDimension dimension, const Shape& shape);
    ~Resource() override = default;

private:
    ResourceDimension m_dimension;
    Shape m_shape;
    mutable std::vector<Subresource> m_subresources;
    mutable std::mutex m_viewMutex;
    std::vector<const Object*> m_views;
};

class Buffer : public Resource {
public:
    void GetDesc(BufferDesc* desc) const;
    Buffer(Device* device, const BufferDesc& desc);

protected:
    ~Buffer() override = default;

private:
    BufferDesc m_desc;
};

class Texture1D : public Resource {
public:
    void GetDesc(Texture1DDesc* desc) const;
    Texture1D(Device* device, const Texture1DDesc& desc);

protected:
    ~Texture1D() override = default;

private:
    Texture1DDesc m_desc;
};

class Texture2D : public Resource {
public:
    void GetDesc(Texture2DDesc* desc) const;
    Texture2D(Device* device, const Texture2DDesc& desc);

protected:
    ~Texture2D() override = default;

private:
    Texture2DDesc m_desc;
};

class Texture3D : public Resource {
public:
    void GetDesc(Texture3DDesc* desc) const;
    Texture3D(Device* device, const Texture3DDesc& desc);

protected:
    ~Texture3D() override = default;

private:
    Texture3DDesc m_desc;
};

// Number of levels of a full mip chain for the largest of the sizes.
uint32_t FullMipCount(uint32_t width, uint32_t height = 1, uint32_t depth = 1);

// Another reference to a resource as the given kind: NoInterface when it is not one (and
// InvalidArg for a null resource or out-pointer).
Status QueryResource(Resource* resource, Buffer** out);
Status QueryResource(Resource* resource, Texture1D** out);
Status QueryResource(Resource* resource, Texture2D** out);
Status QueryResource(Resource* resource, Texture3D** out);

} // namespace Platform::Gpu
