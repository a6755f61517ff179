#include "platform/gpu/Resources.h"

#include "platform/gpu/System.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform::Gpu {

namespace {

template <class T> void ClearResourceOut(T** out) {
    if (out) {
        *out = nullptr;
    }
}

uint32_t MaxTextureSize(FeatureLevel level, bool volume) {
    const uint32_t n = static_cast<uint32_t>(level);
    if (volume) {
        return n >= static_cast<uint32_t>(FeatureLevel::Level10_0) ? 2048 : 256;
    }
    if (n >= static_cast<uint32_t>(FeatureLevel::Level11_0)) {
        return 16384;
    }
    if (n >= static_cast<uint32_t>(FeatureLevel::Level10_0)) {
        return 8192;
    }
    return n >= static_cast<uint32_t>(FeatureLevel::Level9_3) ? 4096 : 2048;
}

// The rules every resource follows for usage, CPU access and bind flags.
bool ValidUsage(Usage usage, uint32_t bindFlags, uint32_t cpuAccessFlags, bool hasData) {
    constexpr uint32_t kOutputs =
        BindFlag::RenderTarget | BindFlag::DepthStencil | BindFlag::UnorderedAccess | BindFlag::StreamOutput;
    if ((cpuAccessFlags & ~(CpuAccess::Read | CpuAccess::Write)) != 0 || (bindFlags & ~0xFFu) != 0) {
        return false;
    }
    switch (usage) {
    case Usage::Default:
        return cpuAccessFlags == 0;
    case Usage::Immutable:
        return cpuAccessFlags == 0 && hasData && (bindFlags & kOutputs) == 0;
    case Usage::Dynamic:
        return cpuAccessFlags == CpuAccess::Write && (bindFlags & kOutputs) == 0;
    case Usage::Staging:
        return bindFlags == 0 && cpuAccessFlags != 0;
    }
    return false;
}

// Formats and bind flags of a texture fit together.
bool ValidTextureFormat(Format format, uint32_t bindFlags) {
    if (!IsTextureFormat(format)) {
        return false;
    }
    if ((bindFlags & BindFlag::DepthStencil) != 0 && !IsDepthStencilFormat(format) && !IsTypeless(format)) {
        return false;
    }
    if ((bindFlags & (BindFlag::RenderTarget | BindFlag::UnorderedAccess)) != 0 &&
        (IsDepthStencilFormat(format) || IsBlockCompressed(format))) {
        return false;
    }
    if ((bindFlags &
         (BindFlag::VertexBuffer | BindFlag::IndexBuffer | BindFlag::ConstantBuffer | BindFlag::StreamOutput)) != 0) {
        return false;
    }
    return true;
}

template <class T> Status Finish(T* resource, const SubresourceData* initialData, T** out) {
    Status status = resource->Allocate(initialData);
    if (Failed(status)) {
        resource->Release();
        return status;
    }
    *out = resource;
    return Status::Ok;
}

} // namespace

uint32_t FullMipCount(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t largest = std::max({width, height, depth, 1u});
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

Resource::Resource(ObjectKind kind, Device* device, ResourceDimension dimension, const Shape& shape)
    : DeviceChild(kind, device), m_dimension(dimension), m_shape(shape) {}

namespace {

// Writes a pending clear into every row of every slice.
void WritePendingRows(Resource::Subresource& sub) {
    if (sub.pendingRow.empty()) {
        return;
    }
    const size_t rowBytes = std::min<size_t>(sub.pendingRow.size(), sub.rowPitch);
    for (uint32_t z = 0; z < sub.depth; ++z) {
        for (uint32_t y = 0; y < sub.height; ++y) {
            const size_t at = static_cast<size_t>(z) * sub.depthPitch + static_cast<size_t>(y) * sub.rowPitch;
            if (at + rowBytes <= sub.bytes.size()) {
                std::memcpy(sub.bytes.data() + at, sub.pendingRow.data(), rowBytes);
            }
        }
    }
    sub.pendingRow.clear();
}

} // namespace

Resource::Subresource* Resource::GetSubresource(uint32_t index) {
    if (index >= m_subresources.size()) {
        return nullptr;
    }
    WritePendingRows(m_subresources[index]);
    return &m_subresources[index];
}

const Resource::Subresource* Resource::GetSubresource(uint32_t index) const {
    if (index >= m_subresources.size()) {
        return nullptr;
    }
    WritePendingRows(m_subresources[index]);
    return &m_subresources[index];
}

Resource::Subresource* Resource::GetSubresourceToOverwrite(uint32_t index) {
    if (index >= m_subresources.size()) {
        return nullptr;
    }
    m_subresources[index].pendingRow.clear();
    return &m_subresources[index];
}

void Resource::AttachView(const Object* view) {
    std::lock_guard lock(m_viewMutex);
    m_views.push_back(view);
}

void Resource::DetachView(const Object* view) {
    std::lock_guard lock(m_viewMutex);
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

bool Resource::IsReferencedOutside() const {
    if (Harness::OutsideReferences(this) > 0) {
        return true;
    }
    std::lock_guard lock(m_viewMutex);
    return std::any_of(m_views.begin(), m_views.end(),
                       [](const Object* view) { return Harness::OutsideReferences(view) > 0; });
}

Status Resource::Allocate(const SubresourceData* initialData) {
    try {
        if (m_dimension == ResourceDimension::Buffer) {
            Subresource sub;
            sub.width = m_shape.width;
            sub.rowPitch = m_shape.width;
            sub.depthPitch = m_shape.width;
            sub.bytes.assign(m_shape.width, 0);
            m_subresources.push_back(std::move(sub));
        } else {
            m_subresources.reserve(static_cast<size_t>(m_shape.arraySize) * m_shape.mipLevels);
            for (uint32_t slice = 0; slice < m_shape.arraySize; ++slice) {
                for (uint32_t mip = 0; mip < m_shape.mipLevels; ++mip) {
                    Subresource sub;
                    sub.width = std::max(1u, m_shape.width >> mip);
                    sub.height = std::max(1u, m_shape.height >> mip);
                    sub.depth = std::max(1u, m_shape.depth >> mip);
                    const SurfacePitch pitch = ComputeSurfacePitch(m_shape.format, sub.width, sub.height);
                    sub.rowPitch = pitch.rowPitch;
                    sub.depthPitch = pitch.rowPitch * pitch.rows;
                    sub.bytes.assign(static_cast<size_t>(sub.depthPitch) * sub.depth, 0);
                    m_subresources.push_back(std::move(sub));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        m_subresources.clear();
        return Status::OutOfMemory;
    }
    if (!initialData) {
        return Status::Ok;
    }
    for (uint32_t i = 0; i < m_subresources.size(); ++i) {
        Subresource& sub = m_subresources[i];
        const SubresourceData& data = initialData[i];
        if (!data.sysMem) {
            return Status::InvalidArg;
        }
        if (m_dimension == ResourceDimension::Buffer) {
            std::memcpy(sub.bytes.data(), data.sysMem, sub.bytes.size());
            continue;
        }
        const uint32_t rows = sub.rowPitch == 0 ? 0 : sub.depthPitch / sub.rowPitch;
        if ((rows > 1 && data.sysMemPitch < sub.rowPitch) ||
            (sub.depth > 1 && data.sysMemSlicePitch < data.sysMemPitch * rows)) {
            return Status::InvalidArg;
        }
        const uint8_t* source = static_cast<const uint8_t*>(data.sysMem);
        for (uint32_t z = 0; z < sub.depth; ++z) {
            for (uint32_t row = 0; row < rows; ++row) {
                std::memcpy(sub.bytes.data() + static_cast<size_t>(z) * sub.depthPitch +
                                static_cast<size_t>(row) * sub.rowPitch,
                            source + static_cast<size_t>(z) * data.sysMemSlicePitch +
                                static_cast<size_t>(row) * data.sysMemPitch,
                            sub.rowPitch);
            }
        }
    }
    return Status::Ok;
}

namespace {

Resource::Shape BufferShape(const BufferDesc& d) {
    Resource::Shape shape;
    shape.usage = d.usage;
    shape.bindFlags = d.bindFlags;
    shape.cpuAccessFlags = d.cpuAccessFlags;
    shape.miscFlags = d.miscFlags;
    shape.width = d.byteWidth;
    return shape;
}

Resource::Shape Texture1DShape(const Texture1DDesc& d) {
    Resource::Shape shape;
    shape.usage = d.usage;
    shape.bindFlags = d.bindFlags;
    shape.cpuAccessFlags = d.cpuAccessFlags;
    shape.miscFlags = d.miscFlags;
    shape.format = d.format;
    shape.width = d.width;
    shape.mipLevels = d.mipLevels;
    shape.arraySize = d.arraySize;
    return shape;
}

Resource::Shape Texture2DShape(const Texture2DDesc& d) {
    Resource::Shape shape;
    shape.usage = d.usage;
    shape.bindFlags = d.bindFlags;
    shape.cpuAccessFlags = d.cpuAccessFlags;
    shape.miscFlags = d.miscFlags;
    shape.format = d.format;
    shape.width = d.width;
    shape.height = d.height;
    shape.mipLevels = d.mipLevels;
    shape.arraySize = d.arraySize;
    shape.sampleCount = d.sampleDesc.count;
    return shape;
}

Resource::Shape Texture3DShape(const Texture3DDesc& d) {
    Resource::Shape shape;
    shape.usage = d.usage;
    shape.bindFlags = d.bindFlags;
    shape.cpuAccessFlags = d.cpuAccessFlags;
    shape.miscFlags = d.miscFlags;
    shape.format = d.format;
    shape.width = d.width;
    shape.height = d.height;
    shape.depth = d.depth;
    shape.mipLevels = d.mipLevels;
    return shape;
}

} // namespace

Buffer::Buffer(Device* device, const BufferDesc& desc)
    : Resource(ObjectKind::Buffer, device, ResourceDimension::Buffer, BufferShape(desc)), m_desc(desc) {}

void Buffer::GetDesc(BufferDesc* desc) const {
    *desc = m_desc;
}

Texture1D::Texture1D(Device* device, const Texture1DDesc& desc)
    : Resource(ObjectKind::Texture1D, device, ResourceDimension::Texture1D, Texture1DShape(desc)), m_desc(desc) {}

void Texture1D::GetDesc(Texture1DDesc* desc) const {
    *desc = m_desc;
}

Texture2D::Texture2D(Device* device, const Texture2DDesc& desc)
    : Resource(ObjectKind::Texture2D, device, ResourceDimension::Texture2D, Texture2DShape(desc)), m_desc(desc) {}

void Texture2D::GetDesc(Texture2DDesc* desc) const {
    *desc = m_desc;
}

Texture3D::Texture3D(Device* device, const Texture3DDesc& desc)
    : Resource(ObjectKind::Texture3D, device, ResourceDimension::Texture3D, Texture3DShape(desc)), m_desc(desc) {}

void Texture3D::GetDesc(Texture3DDesc* desc) const {
    *desc = m_desc;
}

Status Device::CreateBuffer(const BufferDesc* desc, const SubresourceData* initialData, Buffer** out) {
    ClearResourceOut(out);
    if (!desc || desc->byteWidth == 0 || !ValidUsage(desc->usage, desc->bindFlags, desc->cpuAccessFlags, initialData)) {
        return Status::InvalidArg;
    }
    if ((desc->bindFlags & BindFlag::ConstantBuffer) != 0 &&
        (desc->bindFlags != BindFlag::ConstantBuffer || desc->byteWidth % 16 != 0 || desc->byteWidth > 65536)) {
        return Status::InvalidArg;
    }
    if ((desc->miscFlags & ResourceMisc::BufferStructured) != 0 &&
        (desc->structureByteStride == 0 || desc->byteWidth % desc->structureByteStride != 0)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Buffer); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    return Finish(new Buffer(this, *desc), initialData, out);
}

Status Device::CreateTexture1D(const Texture1DDesc* desc, const SubresourceData* initialData, Texture1D** out) {
    ClearResourceOut(out);
    if (!desc) {
        return Status::InvalidArg;
    }
    Texture1DDesc d = *desc;
    const uint32_t fullChain = FullMipCount(d.width);
    if (d.mipLevels == 0) {
        d.mipLevels = fullChain;
    }
    if (d.width == 0 || d.width > MaxTextureSize(m_featureLevel, false) || d.mipLevels > fullChain ||
        d.arraySize == 0 || d.arraySize > 2048 || !ValidTextureFormat(d.format, d.bindFlags) ||
        !ValidUsage(d.usage, d.bindFlags, d.cpuAccessFlags, initialData) || (d.miscFlags & ResourceMisc::TextureCube)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Texture1D); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    return Finish(new Texture1D(this, d), initialData, out);
}

Status Device::CreateTexture2D(const Texture2DDesc* desc, const SubresourceData* initialData, Texture2D** out) {
    ClearResourceOut(out);
    if (!desc) {
        return Status::InvalidArg;
    }
    Texture2DDesc d = *desc;
    const uint32_t fullChain = FullMipCount(d.width, d.height);
    if (d.mipLevels == 0) {
        d.mipLevels = d.sampleDesc.count > 1 ? 1 : fullChain;
    }
    const uint32_t limit = MaxTextureSize(m_featureLevel, false);
    if (d.width == 0 || d.height == 0 || d.width > limit || d.height > limit || d.mipLevels > fullChain ||
        d.arraySize == 0 || d.arraySize > 2048 || !ValidTextureFormat(d.format, d.bindFlags) ||
        !ValidUsage(d.usage, d.bindFlags, d.cpuAccessFlags, initialData) || d.sampleDesc.count == 0) {
        return Status::InvalidArg;
    }
    if (d.sampleDesc.count > 1) {
        uint32_t levels = 0;
        CheckMultisampleQualityLevels(d.format, d.sampleDesc.count, &levels);
        if (d.sampleDesc.quality >= levels || d.mipLevels != 1 || d.usage != Usage::Default || initialData) {
            return Status::InvalidArg;
        }
    } else if (d.sampleDesc.quality != 0) {
        return Status::InvalidArg;
    }
    if ((d.miscFlags & ResourceMisc::TextureCube) != 0 && (d.arraySize % 6 != 0 || d.width != d.height)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Texture2D); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    return Finish(new Texture2D(this, d), initialData, out);
}

Status Device::CreateTexture3D(const Texture3DDesc* desc, const SubresourceData* initialData, Texture3D** out) {
    ClearResourceOut(out);
    if (!desc) {
        return Status::InvalidArg;
    }
    Texture3DDesc d = *desc;
    const uint32_t fullChain = FullMipCount(d.width, d.height, d.depth);
    if (d.mipLevels == 0) {
        d.mipLevels = fullChain;
    }
    const uint32_t limit = MaxTextureSize(m_featureLevel, true);
    if (d.width == 0 || d.height == 0 || d.depth == 0 || d.width > limit || d.height > limit || d.depth > limit ||
        d.mipLevels > fullChain || !ValidTextureFormat(d.format, d.bindFlags) ||
        (d.bindFlags & BindFlag::DepthStencil) != 0 ||
        !ValidUsage(d.usage, d.bindFlags, d.cpuAccessFlags, initialData) || (d.miscFlags & ResourceMisc::TextureCube)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Texture3D); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    return Finish(new Texture3D(this, d), initialData, out);
}

namespace {

template <class T> Status QueryAs(Resource* resource, T** out) {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    if (!resource) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::InterfaceQuery); Failed(fault)) {
        return fault;
    }
    T* cast = dynamic_cast<T*>(resource);
    if (!cast) {
        return Status::NoInterface;
    }
    HandOut(cast, out);
    return Status::Ok;
}

} // namespace

Status QueryResource(Resource* resource, Buffer** out) {
    return QueryAs(resource, out);
}
Status QueryResource(Resource* resource, Texture1D** out) {
    return QueryAs(resource, out);
}
Status QueryResource(Resource* resource, Texture2D** out) {
    return QueryAs(resource, out);
}
Status QueryResource(Resource* resource, Texture3D** out) {
    return QueryAs(resource, out);
}

namespace Harness {

std::vector<uint8_t> Contents(const Resource* resource, uint32_t subresource) {
    const Resource::Subresource* sub = resource ? resource->GetSubresource(subresource) : nullptr;
    return sub ? sub->bytes : std::vector<uint8_t>{};
}

SubresourceLayout Layout(const Resource* resource, uint32_t subresource) {
    SubresourceLayout layout;
    const Resource::Subresource* sub = resource ? resource->GetSubresource(subresource) : nullptr;
    if (sub) {
        layout.width = sub->width;
        layout.height = sub->height;
        layout.depth = sub->depth;
        layout.rowPitch = sub->rowPitch;
        layout.depthPitch = sub->depthPitch;
        layout.size = sub->bytes.size();
        layout.mapped = sub->mapped;
    }
    return layout;
}

} // namespace Harness

} // namespace Platform::Gpu
