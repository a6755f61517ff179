#include "platform/gpu/Views.h"

#include "platform/gpu/Resources.h"
#include "platform/gpu/System.h"

namespace Platform::Gpu {

namespace {

constexpr uint32_t kAll = 0xFFFFFFFF;

template <class T> void ClearOut(T** out) {
    if (out) {
        *out = nullptr;
    }
}

// A view's format may differ from its resource's only within the same element size.
bool Compatible(Format view, Format resource) {
    if (view == resource) {
        return true;
    }
    return FormatBits(view) == FormatBits(resource) && IsBlockCompressed(view) == IsBlockCompressed(resource);
}

// Resolves a format that was left Unknown; false when the result cannot be used for a typed view.
bool ResolveFormat(Format& format, const Resource::Shape& shape) {
    if (format == Format::Unknown) {
        format = shape.format;
    }
    return format != Format::Unknown && !IsTypeless(format) && Compatible(format, shape.format);
}

bool MipRange(uint32_t first, uint32_t& count, uint32_t levels) {
    if (first >= levels) {
        return false;
    }
    if (count == kAll) {
        count = levels - first;
    }
    return count >= 1 && first + count <= levels;
}

bool SliceRange(uint32_t first, uint32_t& count, uint32_t slices) {
    if (count == kAll) {
        count = first < slices ? slices - first : 0;
    }
    return count >= 1 && first < slices && first + count <= slices;
}

// Byte size of one element of a buffer view.
uint32_t ElementBytes(const Resource::Shape& shape, Format format, bool raw) {
    if (raw) {
        return 4;
    }
    if ((shape.miscFlags & ResourceMisc::BufferStructured) != 0) {
        return 0; // the caller uses the stride
    }
    return FormatBits(format) / 8;
}

bool BufferRange(const Resource* resource, uint32_t first, uint32_t count, uint32_t elementBytes) {
    return elementBytes != 0 && count >= 1 &&
           (static_cast<uint64_t>(first) + count) * elementBytes <= resource->GetShape().width;
}

uint32_t StructureStride(Resource* resource) {
    auto* buffer = dynamic_cast<Buffer*>(resource);
    if (!buffer) {
        return 0;
    }
    BufferDesc desc;
    buffer->GetDesc(&desc);
    return (desc.miscFlags & ResourceMisc::BufferStructured) != 0 ? desc.structureByteStride : 0;
}

struct Range {
    uint32_t firstMip = 0, mipCount = 1, firstSlice = 0, sliceCount = 1;
};

// Checks a shader-resource view description (filling defaults) and gives the covered range.
bool CheckShaderResource(Resource* resource, ShaderResourceViewDesc& d, Range& range) {
    const Resource::Shape& shape = resource->GetShape();
    const bool cube = (shape.miscFlags & ResourceMisc::TextureCube) != 0;
    if (resource->GetType() == ResourceDimension::Buffer) {
        const uint32_t stride = StructureStride(resource);
        if (d.viewDimension == SrvDimension::Unknown && stride != 0) {
            d.viewDimension = SrvDimension::Buffer;
            d.numElements = shape.width / stride;
        }
        if (d.viewDimension != SrvDimension::Buffer && d.viewDimension != SrvDimension::BufferEx) {
            return false;
        }
        const bool raw = d.viewDimension == SrvDimension::BufferEx && (d.flags & 1) != 0;
        if (raw && (d.format != Format::R32_Typeless || (shape.miscFlags & ResourceMisc::BufferAllowRawViews) == 0)) {
            return false;
        }
        if (!raw && stride == 0 && (d.format == Format::Unknown || IsTypeless(d.format))) {
            return false;
        }
        return BufferRange(resource, d.firstElement, d.numElements,
                           stride != 0 ? stride : ElementBytes(shape, d.format, raw));
    }
    if (!ResolveFormat(d.format, shape) || IsDepthStencilFormat(d.format)) {
        return false;
    }
    if (d.viewDimension == SrvDimension::Unknown) {
        d.mostDetailedMip = 0;
        d.mipLevels = kAll;
        d.firstArraySlice = 0;
        d.arraySize = shape.arraySize;
        switch (resource->GetType()) {
        case ResourceDimension::Texture1D:
            d.viewDimension = shape.arraySize > 1 ? SrvDimension::Texture1DArray : SrvDimension::Texture1D;
            break;
        case ResourceDimension::Texture2D:
            if (shape.sampleCount > 1) {
                d.viewDimension = shape.arraySize > 1 ? SrvDimension::Texture2DMSArray : SrvDimension::Texture2DMS;
            } else if (cube) {
                d.viewDimension = shape.arraySize > 6 ? SrvDimension::TextureCubeArray : SrvDimension::TextureCube;
                d.arraySize = shape.arraySize / 6;
            } else {
                d.viewDimension = shape.arraySize > 1 ? SrvDimension::Texture2DArray : SrvDimension::Texture2D;
            }
            break;
        default:
            d.viewDimension = SrvDimension::Texture3D;
            break;
        }
    }
    range.firstMip = d.mostDetailedMip;
    range.mipCount = d.mipLevels;
    switch (d.viewDimension) {
    case SrvDimension::Texture1D:
    case SrvDimension::Texture1DArray:
        if (resource->GetType() != ResourceDimension::Texture1D) {
            return false;
        }
        break;
    case SrvDimension::Texture2D:
    case SrvDimension::Texture2DArray:
    case SrvDimension::TextureCube:
    case SrvDimension::TextureCubeArray:
        if (resource->GetType() != ResourceDimension::Texture2D || shape.sampleCount > 1) {
            return false;
        }
        break;
    case SrvDimension::Texture2DMS:
    case SrvDimension::Texture2DMSArray:
        if (resource->GetType() != ResourceDimension::Texture2D || shape.sampleCount <= 1) {
            return false;
        }
        range.mipCount = 1;
        break;
    case SrvDimension::Texture3D:
        if (resource->GetType() != ResourceDimension::Texture3D) {
            return false;
        }
        break;
    default:
        return false;
    }
    if (d.viewDimension != SrvDimension::Texture2DMS && d.viewDimension != SrvDimension::Texture2DMSArray &&
        !MipRange(range.firstMip, range.mipCount, shape.mipLevels)) {
        return false;
    }
    d.mipLevels = range.mipCount;
    switch (d.viewDimension) {
    case SrvDimension::Texture1DArray:
    case SrvDimension::Texture2DArray:
    case SrvDimension::Texture2DMSArray:
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, shape.arraySize);
    case SrvDimension::TextureCube:
        range.sliceCount = 6;
        return cube && shape.arraySize >= 6;
    case SrvDimension::TextureCubeArray:
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize * 6;
        return cube && d.arraySize >= 1 && SliceRange(range.firstSlice, range.sliceCount, shape.arraySize);
    default:
        return true;
    }
}

bool CheckRenderTarget(Resource* resource, RenderTargetViewDesc& d, Range& range) {
    const Resource::Shape& shape = resource->GetShape();
    if (resource->GetType() == ResourceDimension::Buffer) {
        return d.viewDimension == RtvDimension::Buffer && d.format != Format::Unknown && !IsTypeless(d.format) &&
               BufferRange(resource, d.firstElement, d.numElements, FormatBits(d.format) / 8);
    }
    if (!ResolveFormat(d.format, shape) || IsDepthStencilFormat(d.format)) {
        return false;
    }
    if (d.viewDimension == RtvDimension::Unknown) {
        d.mipSlice = 0;
        d.firstArraySlice = 0;
        d.arraySize = resource->GetType() == ResourceDimension::Texture3D ? shape.depth : shape.arraySize;
        switch (resource->GetType()) {
        case ResourceDimension::Texture1D:
            d.viewDimension = shape.arraySize > 1 ? RtvDimension::Texture1DArray : RtvDimension::Texture1D;
            break;
        case ResourceDimension::Texture2D:
            if (shape.sampleCount > 1) {
                d.viewDimension = shape.arraySize > 1 ? RtvDimension::Texture2DMSArray : RtvDimension::Texture2DMS;
            } else {
                d.viewDimension = shape.arraySize > 1 ? RtvDimension::Texture2DArray : RtvDimension::Texture2D;
            }
            break;
        default:
            d.viewDimension = RtvDimension::Texture3D;
            break;
        }
    }
    const ResourceDimension type = resource->GetType();
    const bool ms = shape.sampleCount > 1;
    switch (d.viewDimension) {
    case RtvDimension::Texture1D:
    case RtvDimension::Texture1DArray:
        if (type != ResourceDimension::Texture1D) {
            return false;
        }
        break;
    case RtvDimension::Texture2D:
    case RtvDimension::Texture2DArray:
        if (type != ResourceDimension::Texture2D || ms) {
            return false;
        }
        break;
    case RtvDimension::Texture2DMS:
    case RtvDimension::Texture2DMSArray:
        if (type != ResourceDimension::Texture2D || !ms) {
            return false;
        }
        d.mipSlice = 0;
        break;
    case RtvDimension::Texture3D:
        if (type != ResourceDimension::Texture3D) {
            return false;
        }
        break;
    default:
        return false;
    }
    range.firstMip = d.mipSlice;
    range.mipCount = 1;
    if (d.mipSlice >= shape.mipLevels) {
        return false;
    }
    switch (d.viewDimension) {
    case RtvDimension::Texture1DArray:
    case RtvDimension::Texture2DArray:
    case RtvDimension::Texture2DMSArray:
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, shape.arraySize);
    case RtvDimension::Texture3D:
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, std::max(1u, shape.depth >> d.mipSlice));
    default:
        return true;
    }
}

bool CheckDepthStencil(Resource* resource, DepthStencilViewDesc& d, Range& range) {
    const Resource::Shape& shape = resource->GetShape();
    const ResourceDimension type = resource->GetType();
    if (type == ResourceDimension::Buffer || type == ResourceDimension::Texture3D) {
        return false;
    }
    if (!ResolveFormat(d.format, shape) || !IsDepthStencilFormat(d.format) || (d.flags & ~3u) != 0) {
        return false;
    }
    const bool ms = shape.sampleCount > 1;
    if (d.viewDimension == DsvDimension::Unknown) {
        d.mipSlice = 0;
        d.firstArraySlice = 0;
        d.arraySize = shape.arraySize;
        if (type == ResourceDimension::Texture1D) {
            d.viewDimension = shape.arraySize > 1 ? DsvDimension::Texture1DArray : DsvDimension::Texture1D;
        } else if (ms) {
            d.viewDimension = shape.arraySize > 1 ? DsvDimension::Texture2DMSArray : DsvDimension::Texture2DMS;
        } else {
            d.viewDimension = shape.arraySize > 1 ? DsvDimension::Texture2DArray : DsvDimension::Texture2D;
        }
    }
    switch (d.viewDimension) {
    case DsvDimension::Texture1D:
    case DsvDimension::Texture1DArray:
        if (type != ResourceDimension::Texture1D) {
            return false;
        }
        break;
    case DsvDimension::Texture2D:
    case DsvDimension::Texture2DArray:
        if (type != ResourceDimension::Texture2D || ms) {
            return false;
        }
        break;
    case DsvDimension::Texture2DMS:
    case DsvDimension::Texture2DMSArray:
        if (type != ResourceDimension::Texture2D || !ms) {
            return false;
        }
        d.mipSlice = 0;
        break;
    default:
        return false;
    }
    range.firstMip = d.mipSlice;
    range.mipCount = 1;
    if (d.mipSlice >= shape.mipLevels) {
        return false;
    }
    if (d.viewDimension == DsvDimension::Texture1DArray || d.viewDimension == DsvDimension::Texture2DArray ||
        d.viewDimension == DsvDimension::Texture2DMSArray) {
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, shape.arraySize);
    }
    return true;
}

bool CheckUnorderedAccess(Resource* resource, UnorderedAccessViewDesc& d, Range& range) {
    const Resource::Shape& shape = resource->GetShape();
    const ResourceDimension type = resource->GetType();
    if (type == ResourceDimension::Buffer) {
        const uint32_t stride = StructureStride(resource);
        if (d.viewDimension == UavDimension::Unknown && stride != 0) {
            d.viewDimension = UavDimension::Buffer;
            d.numElements = shape.width / stride;
        }
        if (d.viewDimension != UavDimension::Buffer) {
            return false;
        }
        const bool raw = (d.flags & UavFlag::Raw) != 0;
        if (raw && (d.format != Format::R32_Typeless || (shape.miscFlags & ResourceMisc::BufferAllowRawViews) == 0)) {
            return false;
        }
        if ((d.flags & (UavFlag::Append | UavFlag::Counter)) != 0 && (stride == 0 || raw)) {
            return false;
        }
        if (!raw && stride == 0 && (d.format == Format::Unknown || IsTypeless(d.format))) {
            return false;
        }
        return BufferRange(resource, d.firstElement, d.numElements,
                           stride != 0 ? stride : ElementBytes(shape, d.format, raw));
    }
    if (!ResolveFormat(d.format, shape) || d.flags != 0 || shape.sampleCount > 1) {
        return false;
    }
    if (d.viewDimension == UavDimension::Unknown) {
        d.mipSlice = 0;
        d.firstArraySlice = 0;
        d.arraySize = type == ResourceDimension::Texture3D ? shape.depth : shape.arraySize;
        if (type == ResourceDimension::Texture1D) {
            d.viewDimension = shape.arraySize > 1 ? UavDimension::Texture1DArray : UavDimension::Texture1D;
        } else if (type == ResourceDimension::Texture2D) {
            d.viewDimension = shape.arraySize > 1 ? UavDimension::Texture2DArray : UavDimension::Texture2D;
        } else {
            d.viewDimension = UavDimension::Texture3D;
        }
    }
    const bool fits =
        (type == ResourceDimension::Texture1D &&
         (d.viewDimension == UavDimension::Texture1D || d.viewDimension == UavDimension::Texture1DArray)) ||
        (type == ResourceDimension::Texture2D &&
         (d.viewDimension == UavDimension::Texture2D || d.viewDimension == UavDimension::Texture2DArray)) ||
        (type == ResourceDimension::Texture3D && d.viewDimension == UavDimension::Texture3D);
    if (!fits || d.mipSlice >= shape.mipLevels) {
        return false;
    }
    range.firstMip = d.mipSlice;
    range.mipCount = 1;
    if (d.viewDimension == UavDimension::Texture1DArray || d.viewDimension == UavDimension::Texture2DArray) {
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, shape.arraySize);
    }
    if (d.viewDimension == UavDimension::Texture3D) {
        range.firstSlice = d.firstArraySlice;
        range.sliceCount = d.arraySize;
        return SliceRange(range.firstSlice, range.sliceCount, std::max(1u, shape.depth >> d.mipSlice));
    }
    return true;
}

template <class View, class Desc, class Check>
Status MakeView(Device* device, Resource* resource, const Desc* desc, uint32_t bindFlag, Harness::Fault fault,
                Check check, View** out) {
    ClearOut(out);
    if (!resource || (resource->GetShape().bindFlags & bindFlag) == 0) {
        return Status::InvalidArg;
    }
    Desc resolved = desc ? *desc : Desc{};
    Range range;
    if (!check(resource, resolved, range)) {
        return Status::InvalidArg;
    }
    if (Status injected = Detail::TakeFault(fault); Failed(injected)) {
        return injected;
    }
    if (!out) {
        return Status::False;
    }
    View* view = new View(device, resource, resolved);
    view->SetRange(range.firstMip, range.mipCount, range.firstSlice, range.sliceCount);
    *out = view;
    return Status::Ok;
}

} // namespace

View::View(ObjectKind kind, Device* device, Resource* resource) : DeviceChild(kind, device), m_resource(resource) {
    m_resource->AttachView(this);
}

View::~View() {
    m_resource->DetachView(this);
}

void View::GetResource(Resource** out) const {
    HandOut(m_resource.Get(), out);
}

void View::SetRange(uint32_t firstMip, uint32_t mipCount, uint32_t firstSlice, uint32_t sliceCount) {
    m_firstMip = firstMip;
    m_mipCount = mipCount;
    m_firstSlice = firstSlice;
    m_sliceCount = sliceCount;
}

ShaderResourceView::ShaderResourceView(Device* device, Resource* resource, const ShaderResourceViewDesc& desc)
    : View(ObjectKind::ShaderResourceView, device, resource), m_desc(desc) {}

RenderTargetView::RenderTargetView(Device* device, Resource* resource, const RenderTargetViewDesc& desc)
    : View(ObjectKind::RenderTargetView, device, resource), m_desc(desc) {}

DepthStencilView::DepthStencilView(Device* device, Resource* resource, const DepthStencilViewDesc& desc)
    : View(ObjectKind::DepthStencilView, device, resource), m_desc(desc) {}

UnorderedAccessView::UnorderedAccessView(Device* device, Resource* resource, const UnorderedAccessViewDesc& desc)
    : View(ObjectKind::UnorderedAccessView, device, resource), m_desc(desc) {}

Status Device::CreateShaderResourceView(Resource* resource, const ShaderResourceViewDesc* desc,
                                        ShaderResourceView** out) {
    return MakeView(this, resource, desc, BindFlag::ShaderResource, Harness::Fault::ShaderResourceView,
                    CheckShaderResource, out);
}

Status Device::CreateRenderTargetView(Resource* resource, const RenderTargetViewDesc* desc, RenderTargetView** out) {
    return MakeView(this, resource, desc, BindFlag::RenderTarget, Harness::Fault::RenderTargetView, CheckRenderTarget,
                    out);
}

Status Device::CreateDepthStencilView(Resource* resource, const DepthStencilViewDesc* desc, DepthStencilView** out) {
    return MakeView(this, resource, desc, BindFlag::DepthStencil, Harness::Fault::DepthStencilView, CheckDepthStencil,
                    out);
}

Status Device::CreateUnorderedAccessView(Resource* resource, const UnorderedAccessViewDesc* desc,
                                         UnorderedAccessView** out) {
    return MakeView(this, resource, desc, BindFlag::UnorderedAccess, Harness::Fault::UnorderedAccessView,
                    CheckUnorderedAccess, out);
}

} // namespace Platform::Gpu
