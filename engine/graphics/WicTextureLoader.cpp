#include "engine/graphics/WicTextureLoader.h"

#include "engine/core/Log.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Enums.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Vantor {

namespace Gpu = Platform::Gpu;
namespace Img = Platform::Image;

namespace {

using WicFormat = Img::PixelFormat;

struct WicDxgiRow {
    WicFormat wic;
    Gpu::Format dxgi;
};

constexpr WicDxgiRow kWicToDxgiRows[] = {
    {WicFormat::Format128bppRGBAFloat, Gpu::Format::R32G32B32A32_Float},
    {WicFormat::Format64bppRGBAHalf, Gpu::Format::R16G16B16A16_Float},
    {WicFormat::Format64bppRGBA, Gpu::Format::R16G16B16A16_Unorm},
    {WicFormat::Format32bppRGBA, Gpu::Format::R8G8B8A8_Unorm},
    {WicFormat::Format32bppBGRA, Gpu::Format::B8G8R8A8_Unorm},
    {WicFormat::Format32bppBGR, Gpu::Format::B8G8R8X8_Unorm},
    {WicFormat::Format32bppRGBA1010102XR, Gpu::Format::R10G10B10_XR_Bias_A2_Unorm},
    {WicFormat::Format32bppRGBA1010102, Gpu::Format::R10G10B10A2_Unorm},
    {WicFormat::Format16bppBGRA5551, Gpu::Format::B5G5R5A1_Unorm},
    {WicFormat::Format16bppBGR565, Gpu::Format::B5G6R5_Unorm},
    {WicFormat::Format32bppGrayFloat, Gpu::Format::R32_Float},
    {WicFormat::Format16bppGrayHalf, Gpu::Format::R16_Float},
    {WicFormat::Format16bppGray, Gpu::Format::R16_Unorm},
    {WicFormat::Format8bppGray, Gpu::Format::R8_Unorm},
    {WicFormat::Format8bppAlpha, Gpu::Format::A8_Unorm},
};
static_assert(std::size(kWicToDxgiRows) == 15);

struct WicConversionRow {
    WicFormat source;
    WicFormat target;
};

constexpr WicConversionRow kWicConversionRows[] = {
    {WicFormat::BlackWhite, WicFormat::Format8bppGray},
    {WicFormat::Format2bppGray, WicFormat::Format8bppGray},
    {WicFormat::Format4bppGray, WicFormat::Format8bppGray},
    {WicFormat::Format1bppIndexed, WicFormat::Format32bppRGBA},
    {WicFormat::Format2bppIndexed, WicFormat::Format32bppRGBA},
    {WicFormat::Format4bppIndexed, WicFormat::Format32bppRGBA},
    {WicFormat::Format8bppIndexed, WicFormat::Format32bppRGBA},
    {WicFormat::Format16bppGrayFixedPoint, WicFormat::Format16bppGrayHalf},
    {WicFormat::Format32bppGrayFixedPoint, WicFormat::Format32bppGrayFloat},
    {WicFormat::Format16bppBGR555, WicFormat::Format16bppBGRA5551},
    {WicFormat::Format32bppBGR101010, WicFormat::Format32bppRGBA1010102},
    {WicFormat::Format24bppBGR, WicFormat::Format32bppRGBA},
    {WicFormat::Format24bppRGB, WicFormat::Format32bppRGBA},
    {WicFormat::Format32bppPBGRA, WicFormat::Format32bppRGBA},
    {WicFormat::Format32bppPRGBA, WicFormat::Format32bppRGBA},
    {WicFormat::Format48bppRGB, WicFormat::Format64bppRGBA},
    {WicFormat::Format48bppBGR, WicFormat::Format64bppRGBA},
    {WicFormat::Format64bppBGRA, WicFormat::Format64bppRGBA},
    {WicFormat::Format64bppPRGBA, WicFormat::Format64bppRGBA},
    {WicFormat::Format64bppPBGRA, WicFormat::Format64bppRGBA},
    {WicFormat::Format48bppRGBFixedPoint, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format48bppBGRFixedPoint, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format64bppRGBAFixedPoint, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format64bppBGRAFixedPoint, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format64bppRGBFixedPoint, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format64bppRGBHalf, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format48bppRGBHalf, WicFormat::Format64bppRGBAHalf},
    {WicFormat::Format128bppPRGBAFloat, WicFormat::Format128bppRGBAFloat},
    {WicFormat::Format128bppRGBFloat, WicFormat::Format128bppRGBAFloat},
    {WicFormat::Format128bppRGBAFixedPoint, WicFormat::Format128bppRGBAFloat},
    {WicFormat::Format128bppRGBFixedPoint, WicFormat::Format128bppRGBAFloat},
    {WicFormat::Format32bppRGBE, WicFormat::Format128bppRGBAFloat},
    {WicFormat::Format32bppCMYK, WicFormat::Format32bppRGBA},
    {WicFormat::Format40bppCMYKAlpha, WicFormat::Format32bppRGBA},
    {WicFormat::Format64bppCMYK, WicFormat::Format64bppRGBA},
    {WicFormat::Format80bppCMYKAlpha, WicFormat::Format64bppRGBA},
    {WicFormat::Format32bppRGB, WicFormat::Format32bppRGBA},
    {WicFormat::Format64bppRGB, WicFormat::Format64bppRGBA},
    {WicFormat::Format64bppPRGBAHalf, WicFormat::Format64bppRGBAHalf},
};
static_assert(std::size(kWicConversionRows) == 39);

struct WicFactoryHolder {
    std::mutex lock;
    bool made = false;
    std::unique_ptr<Img::Factory> factory;
    bool version2 = false;
};

WicFactoryHolder& WicFactoryState() {
    static WicFactoryHolder holder;
    return holder;
}

Gpu::Format WicSrgbVariant(Gpu::Format format) {
    switch (format) {
    case Gpu::Format::R8G8B8A8_Unorm:
        return Gpu::Format::R8G8B8A8_Unorm_Srgb;
    case Gpu::Format::BC1_Unorm:
        return Gpu::Format::BC1_Unorm_Srgb;
    case Gpu::Format::BC2_Unorm:
        return Gpu::Format::BC2_Unorm_Srgb;
    case Gpu::Format::BC3_Unorm:
        return Gpu::Format::BC3_Unorm_Srgb;
    case Gpu::Format::B8G8R8A8_Unorm:
        return Gpu::Format::B8G8R8A8_Unorm_Srgb;
    case Gpu::Format::B8G8R8X8_Unorm:
        return Gpu::Format::B8G8R8X8_Unorm_Srgb;
    case Gpu::Format::BC7_Unorm:
        return Gpu::Format::BC7_Unorm_Srgb;
    default:
        return format;
    }
}

uint32_t WicFeatureLevelLimit(Gpu::FeatureLevel level) {
    switch (level) {
    case Gpu::FeatureLevel::Level9_1:
    case Gpu::FeatureLevel::Level9_2:
        return 2048;
    case Gpu::FeatureLevel::Level9_3:
        return 4096;
    case Gpu::FeatureLevel::Level10_0:
    case Gpu::FeatureLevel::Level10_1:
        return 8192;
    default:
        return 16384;
    }
}

} // namespace

Img::Factory* GetWicFactory() {
    WicFactoryHolder& state = WicFactoryState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.made) {
        state.made = true;
        state.factory = Img::CreateFactory(2);
        state.version2 = state.factory != nullptr;
        if (!state.factory) {
            state.factory = Img::CreateFactory(1);
        }
    }
    return state.factory.get();
}

bool IsWicFactory2() {
    GetWicFactory();
    WicFactoryHolder& state = WicFactoryState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.version2;
}

namespace Testing {
void ResetWicFactory() {
    WicFactoryHolder& state = WicFactoryState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.made = false;
    state.factory.reset();
    state.version2 = false;
}
} // namespace Testing

Gpu::Format WicToDxgiFormat(WicFormat format) {
    for (const WicDxgiRow& row : kWicToDxgiRows) {
        if (row.wic == format) {
            return row.dxgi;
        }
    }
    if (format == WicFormat::Format96bppRGBFloat && IsWicFactory2()) {
        return Gpu::Format::R32G32B32_Float;
    }
    return Gpu::Format::Unknown;
}

uint32_t WicBitsPerPixel(WicFormat format) {
    if (GetWicFactory() == nullptr) {
        return 0;
    }
    return Img::PixelFormatBits(format);
}

WicFormat WicConversionTarget(WicFormat format) {
    for (const WicConversionRow& row : kWicConversionRows) {
        if (row.source == format) {
            return row.target;
        }
    }
    return WicFormat::Unknown;
}

Gpu::Status CreateWicTexture(Gpu::Device* device, const void* data, size_t size, size_t maxSize,
                             Gpu::Resource** texture, Gpu::ShaderResourceView** view) {
    if (texture != nullptr) {
        *texture = nullptr;
    }
    if (view != nullptr) {
        *view = nullptr;
    }
    if (device == nullptr || data == nullptr || (texture == nullptr && view == nullptr)) {
        return Gpu::Status::InvalidArg;
    }
    if (size == 0) {
        return Gpu::Status::Fail;
    }
    if (size > UINT32_MAX) {
        return Gpu::Status::FileTooLarge;
    }
    Img::Factory* factory = GetWicFactory();
    if (factory == nullptr) {
        return Gpu::Status::NoInterface;
    }
    Img::Frame frame;
    const int32_t decoded = factory->Decode(data, size, &frame);
    if (decoded != Img::Result::kOk) {
        return static_cast<Gpu::Status>(decoded);
    }
    const Img::Bitmap& source = frame.bitmap;

    // Size: within the maximum (or the feature level's limit), keeping the aspect ratio.
    const uint32_t limit = maxSize != 0 ? static_cast<uint32_t>(std::min<size_t>(maxSize, UINT32_MAX))
                                        : WicFeatureLevelLimit(device->GetFeatureLevel());
    uint32_t width = source.width;
    uint32_t height = source.height;
    if (width > limit || height > limit) {
        const double ratio = static_cast<double>(std::min(width, height)) / std::max(width, height);
        const uint32_t other = std::max(1u, static_cast<uint32_t>(limit * ratio));
        if (width > height) {
            width = limit;
            height = other;
        } else {
            height = limit;
            width = other;
        }
    }

    // Format.
    WicFormat target = source.format;
    Gpu::Format format = WicToDxgiFormat(source.format);
    uint32_t bits = WicBitsPerPixel(source.format);
    if (format == Gpu::Format::Unknown) {
        if (source.format == WicFormat::Format96bppRGBFixedPoint) {
            target = IsWicFactory2() ? WicFormat::Format96bppRGBFloat : WicFormat::Format128bppRGBAFloat;
        } else {
            target = WicConversionTarget(source.format);
            if (target == WicFormat::Unknown) {
                return Gpu::Status::NotSupported;
            }
        }
        format = WicToDxgiFormat(target);
        bits = WicBitsPerPixel(target);
    }
    // No mipmaps are generated here (no context), so R32G32B32_FLOAT stays as it is.
    if (bits == 0) {
        return Gpu::Status::Fail;
    }

    // sRGB from the container's metadata.
    bool srgb = false;
    if (frame.container == Img::Container::Png) {
        uint8_t intent = 0;
        srgb = frame.QueryMetadataByte("/sRGB/RenderingIntent", &intent) == Img::Result::kOk;
    } else {
        uint16_t colorSpace = 0;
        srgb = frame.QueryMetadataUShort("System.Image.ColorSpace", &colorSpace) == Img::Result::kOk &&
               colorSpace == 1;
    }
    Img::Harness::RecordSrgbDecision(frame, srgb);
    if (srgb) {
        format = WicSrgbVariant(format);
    }

    // A format the device cannot make 2D textures of falls back to 32-bit RGBA.
    uint32_t support = 0;
    if (Gpu::Failed(device->CheckFormatSupport(format, &support)) ||
        (support & Gpu::FormatSupport::Texture2D) == 0) {
        target = WicFormat::Format32bppRGBA;
        format = Gpu::Format::R8G8B8A8_Unorm;
        bits = 32;
    }

    const uint64_t rowPitch = (static_cast<uint64_t>(width) * bits + 7) / 8;
    const uint64_t imageSize = rowPitch * height;
    if (rowPitch > UINT32_MAX || imageSize > UINT32_MAX) {
        return Gpu::Status::ArithmeticOverflow;
    }
    std::vector<uint8_t> pixels;
    pixels.resize(static_cast<size_t>(imageSize));

    const Img::Bitmap* finalBitmap = &source;
    Img::Bitmap scaled;
    Img::Bitmap converted;
    if (width != source.width || height != source.height) {
        if (factory->Scale(source, width, height, &scaled) != Img::Result::kOk) {
            return Gpu::Status::Unexpected;
        }
        finalBitmap = &scaled;
    }
    if (finalBitmap->format != target) {
        if (!factory->CanConvert(finalBitmap->format, target) ||
            factory->Convert(*finalBitmap, target, &converted) != Img::Result::kOk) {
            return Gpu::Status::Unexpected;
        }
        finalBitmap = &converted;
    }
    if (finalBitmap->CopyPixels(static_cast<uint32_t>(rowPitch), pixels.size(), pixels.data()) != Img::Result::kOk) {
        return Gpu::Status::Unexpected;
    }

    Gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = format;
    desc.sampleDesc = Gpu::SampleDesc{1, 0};
    desc.usage = Gpu::Usage::Default;
    desc.bindFlags = Gpu::BindFlag::ShaderResource;
    const Gpu::SubresourceData initial{pixels.data(), static_cast<uint32_t>(rowPitch),
                                       static_cast<uint32_t>(imageSize)};
    Gpu::Ref<Gpu::Texture2D> made;
    Gpu::Status status = device->CreateTexture2D(&desc, &initial, made.Put());
    if (Gpu::Failed(status)) {
        return status;
    }
    if (view != nullptr) {
        Gpu::ShaderResourceViewDesc viewDesc;
        viewDesc.format = format;
        viewDesc.viewDimension = Gpu::SrvDimension::Texture2D;
        viewDesc.mipLevels = 1;
        status = device->CreateShaderResourceView(made.Get(), &viewDesc, view);
        if (Gpu::Failed(status)) {
            return status;
        }
    }
    if (texture != nullptr) {
        *texture = made.Detach();
    }
    return Gpu::Status::Ok;
}

} // namespace Vantor
