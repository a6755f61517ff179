#pragma once
// Texture objects, surface views over them, creation of native textures with their views, and the
// image loaders that decode texture files.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuObject.h"

#include "platform/gpu/Views.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

// The program's texture description (32 bytes).
struct TextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t formatCode = 0; // engine format code
    uint8_t reserved0[3] = {};
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1; // 6 makes a cube map
    uint32_t flags = 0;
    float scale = 0.0f; // > 0: the size is the back buffer's times the scale
    uint32_t reserved1 = 0;
};
static_assert(sizeof(TextureDesc) == 32);

// TextureDesc flags.
namespace TextureFlag {
constexpr uint32_t kImmutable = 0x1;    // also 0x2000000
constexpr uint32_t kRenderTarget = 0x2; // bindable as render target; a surface view gets a render-target view
constexpr uint32_t kDepthStencil = 0x4; // a surface view gets a depth-stencil view
constexpr uint32_t kDynamic = 0x10000;  // dynamic usage (unless bit 24), CPU write
constexpr uint32_t kUnorderedAccess = 0x1000000;
constexpr uint32_t kImmutableAlso = 0x2000000;
} // namespace TextureFlag

// The native creation description.
struct NativeTextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1;
    uint32_t reserved = 0;
    Platform::Gpu::Usage usage = Platform::Gpu::Usage::Default;
    Platform::Gpu::Format format = Platform::Gpu::Format::Unknown;
    uint32_t bindFlags = Platform::Gpu::BindFlag::ShaderResource;
    uint32_t cpuAccessFlags = 0;
};

// The native texture with its shader-resource view and, when bound so, unordered-access view.
struct NativeTextureHolder : HeapObject {
    Platform::Gpu::Ref<Platform::Gpu::Texture2D> texture;
    // A decoded 1D or 3D texture (a 2D one is held by texture).
    Platform::Gpu::Ref<Platform::Gpu::Resource> otherResource;
    Platform::Gpu::Ref<Platform::Gpu::ShaderResourceView> shaderResourceView;
    Platform::Gpu::Ref<Platform::Gpu::UnorderedAccessView> unorderedAccessView;

    void ReleaseAll();
};

// Creates a 2D texture (a cube map when the array size is 6) and its views: a shader-resource
// view over all levels, and an unordered-access view when the bind flags include unordered
// access. 0; -3 without a device; -6 when the holder cannot be allocated; or the mapped native
// failure (nothing is left made). initialData, when given, has one entry per subresource.
int32_t CreateNativeTexture(const NativeTextureDesc& desc, const Platform::Gpu::SubresourceData* initialData,
                            std::unique_ptr<NativeTextureHolder>* out);

struct TexturePayload {
    TextureDesc desc;
    NativeTextureDesc nativeDesc;
    std::unique_ptr<NativeTextureHolder> holder;
};

// What Map writes for a mapped texture level.
struct MappedTexture {
    uint32_t rowPitch = 0;
    void* data = nullptr;
};

// Kind 1.
class GpuTexture final : public GpuObject {
public:
    GpuTexture() : GpuObject(GpuObjectKind::Texture) {}

    // The shader-resource view.
    void* GetNative() const override;
    // The native holder.
    void* GetNativeExtra() const override { return m_payload.holder.get(); }
    // (bits per pixel x width / 8) x height for one slice; a cube map counts 6 x mip levels such
    // surfaces; other array sizes 0; 0 without a native texture.
    uint64_t GetMemorySize() const override;
    void ReleaseNative() override;

    // Replaces the native texture by one made from the description (usage, bind and CPU flags by
    // the flag rules; the size scaled from the back buffer when scale > 0). 0 or a code; on
    // failure the object has no native texture.
    int32_t Create(const TextureDesc& desc);
    // Maps a level of a dynamic texture (flags bit 16 set, bit 0 clear) for writing with
    // write-discard. -3 for other textures or without a native texture or context; else the
    // mapped native result.
    int32_t Map(uint32_t arrayIndex, uint32_t mipLevel, MappedTexture* out);
    // Ends a Map of the same level.
    void Unmap(uint32_t arrayIndex, uint32_t mipLevel);

    // Takes a decoded native texture and refreshes the description from it.
    void AdoptHolder(std::unique_ptr<NativeTextureHolder> holder);

    const TexturePayload& GetPayload() const { return m_payload; }
    const TextureDesc& GetDesc() const { return m_payload.desc; }
    NativeTextureHolder* GetHolder() const { return m_payload.holder.get(); }

private:
    // Width, height, mip levels, array size and format code from the native texture.
    void RefreshFromNative();

    TexturePayload m_payload;
};

// The views of a surface view: the texture resource and a render-target or depth-stencil view.
struct SurfaceViewHolder : HeapObject {
    Platform::Gpu::Ref<Platform::Gpu::Texture2D> resource;
    Platform::Gpu::Ref<Platform::Gpu::RenderTargetView> renderTargetView;
    Platform::Gpu::Ref<Platform::Gpu::DepthStencilView> depthStencilView;
};

struct SurfaceViewPayload {
    std::unique_ptr<SurfaceViewHolder> holder;
    GpuTexture* texture = nullptr; // the source texture, not owned
};

// Kind 3.
class GpuSurfaceView final : public GpuObject {
public:
    GpuSurfaceView() : GpuObject(GpuObjectKind::SurfaceView) {}

    // The view holder.
    void* GetNativeExtra() const override { return m_payload.holder.get(); }
    void ReleaseNative() override { m_payload.holder.reset(); }

    // Makes a render-target view (texture flag bit 1) or a depth-stencil view (bit 2) over the
    // texture. 0; -3 without a texture, device or shader-resource view, or for a texture with
    // neither flag; -6; -4 or another mapped code when the native view cannot be made.
    int32_t Create(GpuTexture* texture);

    const SurfaceViewPayload& GetPayload() const { return m_payload; }
    SurfaceViewHolder* GetHolder() const { return m_payload.holder.get(); }

private:
    SurfaceViewPayload m_payload;
};

// An encoded texture file.
struct TextureFileData {
    const void* data = nullptr;
    uint64_t size = 0;
    uint32_t mipSkip = 0;
};

// One decode of a texture file.
class TextureDecoder : public HeapObject {
public:
    virtual ~TextureDecoder() = default;
    // Fills the holder from the file; 0 or a code.
    virtual int32_t DecodeTexture(NativeTextureHolder* out, const TextureFileData& file) = 0;
};

// A texture file format: tells whether it claims some data and makes decoders for it.
class ImageLoader : public HeapObject {
public:
    virtual ~ImageLoader() = default;
    virtual bool Claims(const TextureFileData& file) const = 0;
    // A new decoder (owned by the caller), or null when memory runs out.
    virtual TextureDecoder* CreateDecoder() = 0;
};

// The device's image loaders in registration order. Thread-safe. The newest list is the
// process-wide one.
class ImageLoaderList {
public:
    ImageLoaderList();
    ~ImageLoaderList();
    ImageLoaderList(const ImageLoaderList&) = delete;
    ImageLoaderList& operator=(const ImageLoaderList&) = delete;

    static ImageLoaderList* GetInstance();

    // Appends a loader (used, not owned).
    void Append(ImageLoader* loader);
    void Remove(ImageLoader* loader);
    // The first loader that claims the data, or null.
    ImageLoader* FindLoader(const TextureFileData& file) const;
    size_t Count() const;

private:
    mutable RecursiveLock m_lock;
    std::vector<ImageLoader*> m_loaders;
    ImageLoaderList* m_previousInstance = nullptr;
};

// A texture object from encoded image data through the first claiming loader. 0; -6; -2 when no
// loader claims the data; or the decoder's code (no object is left behind).
int32_t CreateTextureFromData(const TextureFileData& file, GpuTexture** out);

// The texture the model renderer falls back to (null until it sets one).
struct FallbackTexture {
    GpuTexture* texture = nullptr;
    uint32_t first = 1;
    uint32_t second = 0;

    static FallbackTexture& GetInstance();
};

} // namespace Vantor
