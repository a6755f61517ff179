#include "engine/graphics/GpuTexture.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/GpuObjectManager.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"

#include <algorithm>
#include <atomic>

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

constexpr uint32_t kCubeFaces = 6;

} // namespace

void NativeTextureHolder::ReleaseAll() {
    unorderedAccessView.Reset();
    shaderResourceView.Reset();
    texture.Reset();
    otherResource.Reset();
}

int32_t CreateNativeTexture(const NativeTextureDesc& desc, const Gpu::SubresourceData* initialData,
                            std::unique_ptr<NativeTextureHolder>* out) {
    out->reset();
    Gpu::Device* device = CurrentNativeDevice().device;
    if (device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    std::unique_ptr<NativeTextureHolder> holder(new NativeTextureHolder());
    if (!holder) {
        return GpuResult::kOutOfMemory;
    }
    const bool cube = desc.arraySize == kCubeFaces;

    Gpu::Texture2DDesc textureDesc;
    textureDesc.width = desc.width;
    textureDesc.height = desc.height;
    textureDesc.mipLevels = desc.mipLevels;
    textureDesc.arraySize = desc.arraySize;
    textureDesc.format = desc.format;
    textureDesc.sampleDesc.count = 1;
    textureDesc.sampleDesc.quality = 0;
    textureDesc.usage = desc.usage;
    textureDesc.bindFlags = desc.bindFlags;
    textureDesc.cpuAccessFlags = desc.cpuAccessFlags;
    textureDesc.miscFlags = cube ? Gpu::ResourceMisc::TextureCube : 0;
    Gpu::Status status = device->CreateTexture2D(&textureDesc, initialData, holder->texture.Put());
    if (Gpu::Failed(status)) {
        return MapNativeResult(status);
    }

    Gpu::ShaderResourceViewDesc viewDesc;
    viewDesc.format = desc.format;
    viewDesc.viewDimension = cube ? Gpu::SrvDimension::TextureCube : Gpu::SrvDimension::Texture2D;
    viewDesc.mostDetailedMip = 0;
    viewDesc.mipLevels = 0xFFFFFFFF;
    status = device->CreateShaderResourceView(holder->texture.Get(), &viewDesc, holder->shaderResourceView.Put());
    if (Gpu::Failed(status)) {
        holder->ReleaseAll();
        return MapNativeResult(status);
    }

    if ((desc.bindFlags & Gpu::BindFlag::UnorderedAccess) != 0) {
        Gpu::UnorderedAccessViewDesc uavDesc;
        uavDesc.format = desc.format;
        if (cube) {
            uavDesc.viewDimension = Gpu::UavDimension::Texture2DArray;
            uavDesc.mipSlice = 0;
            uavDesc.firstArraySlice = 0;
            uavDesc.arraySize = kCubeFaces;
        } else {
            uavDesc.viewDimension = Gpu::UavDimension::Texture2D;
            uavDesc.mipSlice = 0;
        }
        status = device->CreateUnorderedAccessView(holder->texture.Get(), &uavDesc, holder->unorderedAccessView.Put());
        if (Gpu::Failed(status)) {
            holder->ReleaseAll();
            return MapNativeResult(status);
        }
    }
    *out = std::move(holder);
    return GpuResult::kOk;
}

void* GpuTexture::GetNative() const {
    return m_payload.holder ? m_payload.holder->shaderResourceView.Get() : nullptr;
}

uint64_t GpuTexture::GetMemorySize() const {
    if (!m_payload.holder || !m_payload.holder->texture) {
        return 0;
    }
    const uint64_t bits = Gpu::FormatBits(m_payload.nativeDesc.format);
    const uint64_t width = m_payload.desc.width;
    const uint64_t height = m_payload.desc.height;
    const uint64_t surface = (bits * width / 8) * height;
    if (m_payload.desc.arraySize == 1) {
        return surface;
    }
    if (m_payload.desc.arraySize == kCubeFaces) {
        return kCubeFaces * static_cast<uint64_t>(m_payload.desc.mipLevels) * surface;
    }
    return 0;
}

void GpuTexture::ReleaseNative() {
    if (m_payload.holder) {
        m_payload.holder->ReleaseAll();
        m_payload.holder.reset();
    }
}

void GpuTexture::RefreshFromNative() {
    if (!m_payload.holder || !m_payload.holder->texture) {
        return;
    }
    Gpu::Texture2DDesc native;
    m_payload.holder->texture->GetDesc(&native);
    m_payload.desc.width = native.width;
    m_payload.desc.height = native.height;
    m_payload.desc.mipLevels = native.mipLevels;
    m_payload.desc.arraySize = native.arraySize;
    m_payload.desc.formatCode = static_cast<uint8_t>(CodeFromFormat(native.format));
    m_payload.nativeDesc.width = native.width;
    m_payload.nativeDesc.height = native.height;
    m_payload.nativeDesc.mipLevels = native.mipLevels;
    m_payload.nativeDesc.arraySize = native.arraySize;
    m_payload.nativeDesc.format = native.format;
    m_payload.nativeDesc.usage = native.usage;
    m_payload.nativeDesc.bindFlags = native.bindFlags;
    m_payload.nativeDesc.cpuAccessFlags = native.cpuAccessFlags;
}

int32_t GpuTexture::Create(const TextureDesc& desc) {
    ReleaseNative();

    NativeTextureDesc native;
    native.width = desc.width;
    native.height = desc.height;
    native.mipLevels = desc.mipLevels;
    native.arraySize = desc.arraySize;
    if ((desc.flags & (TextureFlag::kImmutable | TextureFlag::kImmutableAlso)) != 0) {
        native.usage = Gpu::Usage::Immutable;
    } else if ((desc.flags & TextureFlag::kDynamic) != 0 && (desc.flags & TextureFlag::kUnorderedAccess) == 0) {
        native.usage = Gpu::Usage::Dynamic;
    } else {
        native.usage = Gpu::Usage::Default;
    }
    native.format = FormatFromCode(desc.formatCode);
    native.bindFlags = (desc.flags & TextureFlag::kRenderTarget) != 0
                           ? Gpu::BindFlag::ShaderResource | Gpu::BindFlag::RenderTarget
                           : Gpu::BindFlag::ShaderResource;
    if ((desc.flags & TextureFlag::kDynamic) != 0) {
        native.cpuAccessFlags = Gpu::CpuAccess::Write;
    }
    if ((desc.flags & TextureFlag::kUnorderedAccess) != 0) {
        native.bindFlags |= Gpu::BindFlag::UnorderedAccess;
    }
    if (desc.scale > 0.0f) {
        const NativeDevice device = CurrentNativeDevice();
        native.width = static_cast<uint32_t>(static_cast<float>(device.backBufferWidth) * desc.scale);
        native.height = static_cast<uint32_t>(static_cast<float>(device.backBufferHeight) * desc.scale);
    }
    m_payload.nativeDesc = native;

    std::unique_ptr<NativeTextureHolder> holder;
    const int32_t result = CreateNativeTexture(native, nullptr, &holder);
    if (result != GpuResult::kOk) {
        return result;
    }
    m_payload.holder = std::move(holder);
    m_payload.desc = desc;
    RefreshFromNative();
    return GpuResult::kOk;
}

int32_t GpuTexture::Map(uint32_t arrayIndex, uint32_t mipLevel, MappedTexture* out) {
    const bool dynamic =
        (m_payload.desc.flags & TextureFlag::kDynamic) != 0 && (m_payload.desc.flags & TextureFlag::kImmutable) == 0;
    Gpu::DeviceContext* context = CurrentNativeDevice().context;
    if (!m_payload.holder || !m_payload.holder->texture || !dynamic || context == nullptr) {
        return GpuResult::kInvalidCall;
    }
    const uint32_t subresource = arrayIndex * m_payload.desc.mipLevels + mipLevel;
    Gpu::MappedSubresource mapped;
    const Gpu::Status status =
        context->Map(m_payload.holder->texture.Get(), subresource, Gpu::MapType::WriteDiscard, 0, &mapped);
    if (Gpu::Failed(status)) {
        return MapNativeResult(status);
    }
    out->rowPitch = mapped.rowPitch;
    out->data = mapped.data;
    return GpuResult::kOk;
}

void GpuTexture::Unmap(uint32_t arrayIndex, uint32_t mipLevel) {
    Gpu::DeviceContext* context = CurrentNativeDevice().context;
    if (!m_payload.holder || !m_payload.holder->texture || context == nullptr) {
        return;
    }
    context->Unmap(m_payload.holder->texture.Get(), arrayIndex * m_payload.desc.mipLevels + mipLevel);
}

void GpuTexture::AdoptHolder(std::unique_ptr<NativeTextureHolder> holder) {
    ReleaseNative();
    m_payload.holder = std::move(holder);
    RefreshFromNative();
}

int32_t GpuSurfaceView::Create(GpuTexture* texture) {
    Gpu::Device* device = CurrentNativeDevice().device;
    if (texture == nullptr || device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    ReleaseNative();
    std::unique_ptr<SurfaceViewHolder> holder(new SurfaceViewHolder());
    if (!holder) {
        return GpuResult::kOutOfMemory;
    }
    NativeTextureHolder* source = texture->GetHolder();
    if (source == nullptr || !source->shaderResourceView) {
        return GpuResult::kInvalidCall;
    }
    Gpu::Resource* resource = source->shaderResourceView->ViewedResource();
    const uint32_t flags = texture->GetDesc().flags;
    Gpu::Status status = Gpu::Status::InvalidCall;
    if ((flags & TextureFlag::kRenderTarget) != 0) {
        Gpu::RenderTargetViewDesc desc;
        desc.format = FormatFromCode(texture->GetDesc().formatCode);
        desc.viewDimension = Gpu::RtvDimension::Texture2D;
        status = device->CreateRenderTargetView(resource, &desc, holder->renderTargetView.Put());
    } else if ((flags & TextureFlag::kDepthStencil) != 0) {
        Gpu::DepthStencilViewDesc desc;
        desc.format = FormatFromCode(texture->GetDesc().formatCode);
        desc.viewDimension = Gpu::DsvDimension::Texture2D;
        desc.flags = 0;
        status = device->CreateDepthStencilView(resource, &desc, holder->depthStencilView.Put());
    }
    if (Gpu::Succeeded(status)) {
        status = Gpu::QueryResource(resource, holder->resource.Put());
    }
    if (Gpu::Failed(status)) {
        return MapNativeResult(status, true);
    }
    m_payload.holder = std::move(holder);
    m_payload.texture = texture;
    return GpuResult::kOk;
}

ImageLoaderList::ImageLoaderList() {
    m_previousInstance = InstanceSlot<ImageLoaderList>::ReplaceInstance(this);
}

ImageLoaderList::~ImageLoaderList() {
    InstanceSlot<ImageLoaderList>::RestoreInstance(this, m_previousInstance);
}

ImageLoaderList* ImageLoaderList::GetInstance() {
    return InstanceSlot<ImageLoaderList>::GetInstance();
}

void ImageLoaderList::Append(ImageLoader* loader) {
    if (loader == nullptr) {
        return;
    }
    m_lock.Acquire();
    m_loaders.push_back(loader);
    m_lock.Release();
}

void ImageLoaderList::Remove(ImageLoader* loader) {
    m_lock.Acquire();
    m_loaders.erase(std::remove(m_loaders.begin(), m_loaders.end(), loader), m_loaders.end());
    m_lock.Release();
}

ImageLoader* ImageLoaderList::FindLoader(const TextureFileData& file) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    for (ImageLoader* loader : m_loaders) {
        if (loader->Claims(file)) {
            return loader;
        }
    }
    return nullptr;
}

size_t ImageLoaderList::Count() const {
    m_lock.Acquire();
    const size_t count = m_loaders.size();
    m_lock.Release();
    return count;
}

int32_t CreateTextureFromData(const TextureFileData& file, GpuTexture** out) {
    *out = nullptr;
    GpuTexture* object = new GpuTexture();
    if (object == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    ImageLoaderList* loaders = ImageLoaderList::GetInstance();
    ImageLoader* loader = loaders != nullptr ? loaders->FindLoader(file) : nullptr;
    if (loader == nullptr) {
        delete object;
        return GpuResult::kNoLoader;
    }
    std::unique_ptr<TextureDecoder> decoder(loader->CreateDecoder());
    std::unique_ptr<NativeTextureHolder> holder(new NativeTextureHolder());
    if (!decoder || !holder) {
        delete object;
        return GpuResult::kOutOfMemory;
    }
    const int32_t result = decoder->DecodeTexture(holder.get(), file);
    decoder.reset();
    if (result != GpuResult::kOk) {
        holder->ReleaseAll();
        delete object;
        return result;
    }
    object->AdoptHolder(std::move(holder));
    if (GpuObjectManager* manager = GpuObjectManager::GetInstance()) {
        manager->Register(object);
    }
    *out = object;
    return GpuResult::kOk;
}

FallbackTexture& FallbackTexture::GetInstance() {
    static FallbackTexture instance;
    return instance;
}

} // namespace Vantor
