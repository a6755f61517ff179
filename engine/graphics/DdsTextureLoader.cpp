#include "engine/graphics/DdsTextureLoader.h"

#include "engine/core/Log.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Enums.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

constexpr uint32_t kDdsLoaderMagic = 0x20534444; // "DDS "
constexpr size_t kDdsLoaderHeaderEnd = 128;
constexpr size_t kDdsLoaderExtendedEnd = 148;
constexpr uint32_t kDdsLoaderHeaderSize = 124;
constexpr uint32_t kDdsLoaderPixelFormatSize = 32;
constexpr uint32_t kDdsLoaderFlagHeight = 0x2;
constexpr uint32_t kDdsLoaderFlagVolume = 0x800000;
constexpr uint32_t kDdsLoaderCaps2Cube = 0x200;
constexpr uint32_t kDdsLoaderCaps2AllFaces = 0xFE00;
constexpr uint32_t kDdsLoaderPfAlpha = 0x2;
constexpr uint32_t kDdsLoaderPfFourCC = 0x4;
constexpr uint32_t kDdsLoaderPfRgb = 0x40;
constexpr uint32_t kDdsLoaderPfLuminance = 0x20000;
constexpr uint32_t kDdsLoaderPfBump = 0x80000;
constexpr uint32_t kDdsLoaderMiscCube = 0x4;
constexpr uint32_t kDdsLoaderMaxMips = 15;
constexpr uint32_t kDdsLoaderMaxArray = 2048;
constexpr uint32_t kDdsLoaderMax1D2DSize = 16384;
constexpr uint32_t kDdsLoaderMax3DSize = 2048;

// One row of the legacy pixel-format table: flags to match, then bit count and masks, or a FourCC.
struct DdsLoaderFormatRow {
    uint32_t flag;
    uint32_t bitCount; // 0: any (FourCC and alpha rows)
    uint32_t altBitCount;
    uint32_t masks[4];
    uint32_t fourCC;
    Gpu::Format format;
};

constexpr DdsLoaderFormatRow kDdsLoaderFormatRows[] = {
    {kDdsLoaderPfRgb, 16, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, 0, Gpu::Format::B5G5R5A1_Unorm},
    {kDdsLoaderPfRgb, 16, 16, {0xF800, 0x7E0, 0x1F, 0}, 0, Gpu::Format::B5G6R5_Unorm},
    {kDdsLoaderPfRgb, 16, 16, {0xF00, 0xF0, 0xF, 0xF000}, 0, Gpu::Format::B4G4R4A4_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0, Gpu::Format::R8G8B8A8_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0, Gpu::Format::B8G8R8A8_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 0, Gpu::Format::B8G8R8X8_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 0, Gpu::Format::R10G10B10A2_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0xFFFF, 0xFFFF0000, 0, 0}, 0, Gpu::Format::R16G16_Unorm},
    {kDdsLoaderPfRgb, 32, 32, {0xFFFFFFFF, 0, 0, 0}, 0, Gpu::Format::R32_Float},
    {kDdsLoaderPfLuminance, 8, 8, {0xFF, 0, 0, 0}, 0, Gpu::Format::R8_Unorm},
    {kDdsLoaderPfLuminance, 8, 16, {0xFF, 0, 0, 0xFF00}, 0, Gpu::Format::R8G8_Unorm},
    {kDdsLoaderPfLuminance, 16, 16, {0xFFFF, 0, 0, 0}, 0, Gpu::Format::R16_Unorm},
    {kDdsLoaderPfAlpha, 8, 8, {0, 0, 0, 0}, 0, Gpu::Format::A8_Unorm},
    {kDdsLoaderPfBump, 16, 16, {0xFF, 0xFF00, 0, 0}, 0, Gpu::Format::R8G8_Snorm},
    {kDdsLoaderPfBump, 32, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0, Gpu::Format::R8G8B8A8_Snorm},
    {kDdsLoaderPfBump, 32, 32, {0xFFFF, 0xFFFF0000, 0, 0}, 0, Gpu::Format::R16G16_Snorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('D', 'X', 'T', '1'), Gpu::Format::BC1_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('D', 'X', 'T', '2'), Gpu::Format::BC2_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('D', 'X', 'T', '3'), Gpu::Format::BC2_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('D', 'X', 'T', '4'), Gpu::Format::BC3_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('D', 'X', 'T', '5'), Gpu::Format::BC3_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('A', 'T', 'I', '1'), Gpu::Format::BC4_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('B', 'C', '4', 'U'), Gpu::Format::BC4_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('B', 'C', '4', 'S'), Gpu::Format::BC4_Snorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('A', 'T', 'I', '2'), Gpu::Format::BC5_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('B', 'C', '5', 'U'), Gpu::Format::BC5_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('B', 'C', '5', 'S'), Gpu::Format::BC5_Snorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('R', 'G', 'B', 'G'), Gpu::Format::R8G8_B8G8_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('G', 'R', 'G', 'B'), Gpu::Format::G8R8_G8B8_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, DdsFourCCCode('Y', 'U', 'Y', '2'), Gpu::Format::YUY2},
    {kDdsLoaderPfFourCC, 0, 0, {}, 36, Gpu::Format::R16G16B16A16_Unorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, 110, Gpu::Format::R16G16B16A16_Snorm},
    {kDdsLoaderPfFourCC, 0, 0, {}, 111, Gpu::Format::R16_Float},
    {kDdsLoaderPfFourCC, 0, 0, {}, 112, Gpu::Format::R16G16_Float},
    {kDdsLoaderPfFourCC, 0, 0, {}, 113, Gpu::Format::R16G16B16A16_Float},
    {kDdsLoaderPfFourCC, 0, 0, {}, 114, Gpu::Format::R32_Float},
    {kDdsLoaderPfFourCC, 0, 0, {}, 115, Gpu::Format::R32G32_Float},
    {kDdsLoaderPfFourCC, 0, 0, {}, 116, Gpu::Format::R32G32B32A32_Float},
};

bool IsDdsLoaderFormat(uint32_t value, uint32_t first, uint32_t last) {
    return value >= first && value <= last;
}

// A level fits the maximum size when every dimension is within it.
bool DdsLevelFits(size_t maxSize, uint32_t w, uint32_t h, uint32_t d) {
    return maxSize == 0 || (w <= maxSize && h <= maxSize && d <= maxSize);
}

struct DdsLoaderLayout {
    Gpu::ResourceDimension dimension = Gpu::ResourceDimension::Unknown;
    Gpu::Format format = Gpu::Format::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipCount = 1;
    uint32_t arraySize = 1;
    bool cube = false;
};

// The levels to create under a maximum size: the texture's size and the subresource list.
struct DdsLoaderLevels {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t skipped = 0;
    std::vector<Gpu::SubresourceData> subresources;
};

Gpu::Status FillDdsLoaderLevels(const DdsLoaderLayout& layout, size_t maxSize, const uint8_t* bits, size_t bitSize,
                                DdsLoaderLevels* out) {
    out->width = out->height = out->depth = 0;
    out->skipped = 0;
    out->subresources.clear();
    const uint8_t* end = bits + bitSize;
    const uint8_t* source = bits;
    for (uint32_t item = 0; item < layout.arraySize; ++item) {
        uint32_t w = layout.width;
        uint32_t h = layout.height;
        uint32_t d = layout.depth;
        for (uint32_t level = 0; level < layout.mipCount; ++level) {
            const DdsSurfaceInfo info = GetDdsSurfaceInfo(w, h, layout.format);
            if (info.size > UINT32_MAX || info.rowPitch > UINT32_MAX) {
                return Gpu::Status::NotSupported;
            }
            const uint64_t levelBytes = info.size * d;
            if (layout.mipCount <= 1 || DdsLevelFits(maxSize, w, h, d)) {
                if (out->width == 0) {
                    out->width = w;
                    out->height = h;
                    out->depth = d;
                }
                out->subresources.push_back(Gpu::SubresourceData{source, static_cast<uint32_t>(info.rowPitch),
                                                                 static_cast<uint32_t>(info.size)});
            } else if (item == 0) {
                ++out->skipped;
            }
            if (levelBytes > static_cast<uint64_t>(end - source)) {
                return Gpu::Status::HandleEof;
            }
            source += levelBytes;
            w = std::max(1u, w >> 1);
            h = std::max(1u, h >> 1);
            d = std::max(1u, d >> 1);
        }
    }
    return out->subresources.empty() ? Gpu::Status::Fail : Gpu::Status::Ok;
}

Gpu::Status CreateDdsLoaderResources(Gpu::Device* device, const DdsLoaderLayout& layout, const DdsLoaderLevels& levels,
                                     Gpu::Resource** texture, Gpu::ShaderResourceView** view) {
    const uint32_t mips = static_cast<uint32_t>(levels.subresources.size()) / layout.arraySize;
    Gpu::Ref<Gpu::Resource> resource;
    Gpu::ShaderResourceViewDesc viewDesc;
    viewDesc.format = layout.format;
    viewDesc.mipLevels = mips;
    Gpu::Status status = Gpu::Status::NotSupported;
    switch (layout.dimension) {
    case Gpu::ResourceDimension::Texture1D: {
        Gpu::Texture1DDesc desc;
        desc.width = levels.width;
        desc.mipLevels = mips;
        desc.arraySize = layout.arraySize;
        desc.format = layout.format;
        desc.usage = Gpu::Usage::Default;
        desc.bindFlags = Gpu::BindFlag::ShaderResource;
        Gpu::Ref<Gpu::Texture1D> made;
        status = device->CreateTexture1D(&desc, levels.subresources.data(), made.Put());
        if (Gpu::Succeeded(status)) {
            resource = Gpu::Ref<Gpu::Resource>(made.Get());
        }
        viewDesc.viewDimension = layout.arraySize > 1 ? Gpu::SrvDimension::Texture1DArray : Gpu::SrvDimension::Texture1D;
        viewDesc.arraySize = layout.arraySize;
        break;
    }
    case Gpu::ResourceDimension::Texture2D: {
        Gpu::Texture2DDesc desc;
        desc.width = levels.width;
        desc.height = levels.height;
        desc.mipLevels = mips;
        desc.arraySize = layout.arraySize;
        desc.format = layout.format;
        desc.sampleDesc = Gpu::SampleDesc{1, 0};
        desc.usage = Gpu::Usage::Default;
        desc.bindFlags = Gpu::BindFlag::ShaderResource;
        desc.miscFlags = layout.cube ? Gpu::ResourceMisc::TextureCube : 0;
        Gpu::Ref<Gpu::Texture2D> made;
        status = device->CreateTexture2D(&desc, levels.subresources.data(), made.Put());
        if (Gpu::Succeeded(status)) {
            resource = Gpu::Ref<Gpu::Resource>(made.Get());
        }
        if (layout.cube) {
            viewDesc.viewDimension =
                layout.arraySize > 6 ? Gpu::SrvDimension::TextureCubeArray : Gpu::SrvDimension::TextureCube;
            viewDesc.arraySize = layout.arraySize / 6;
        } else {
            viewDesc.viewDimension =
                layout.arraySize > 1 ? Gpu::SrvDimension::Texture2DArray : Gpu::SrvDimension::Texture2D;
            viewDesc.arraySize = layout.arraySize;
        }
        break;
    }
    case Gpu::ResourceDimension::Texture3D: {
        Gpu::Texture3DDesc desc;
        desc.width = levels.width;
        desc.height = levels.height;
        desc.depth = levels.depth;
        desc.mipLevels = mips;
        desc.format = layout.format;
        desc.usage = Gpu::Usage::Default;
        desc.bindFlags = Gpu::BindFlag::ShaderResource;
        Gpu::Ref<Gpu::Texture3D> made;
        status = device->CreateTexture3D(&desc, levels.subresources.data(), made.Put());
        if (Gpu::Succeeded(status)) {
            resource = Gpu::Ref<Gpu::Resource>(made.Get());
        }
        viewDesc.viewDimension = Gpu::SrvDimension::Texture3D;
        break;
    }
    default:
        break;
    }
    if (Gpu::Failed(status)) {
        return status;
    }
    if (view != nullptr) {
        status = device->CreateShaderResourceView(resource.Get(), &viewDesc, view);
        if (Gpu::Failed(status)) {
            return status; // the texture is released with the reference
        }
    }
    if (texture != nullptr) {
        *texture = resource.Detach();
    }
    return Gpu::Status::Ok;
}

// The retry size of a failed full-size creation, by feature level.
size_t DdsLoaderRetrySize(Gpu::FeatureLevel level, const DdsLoaderLayout& layout) {
    const bool volume = layout.dimension == Gpu::ResourceDimension::Texture3D;
    switch (level) {
    case Gpu::FeatureLevel::Level9_1:
    case Gpu::FeatureLevel::Level9_2:
        return layout.cube ? 512 : volume ? 256 : 2048;
    case Gpu::FeatureLevel::Level9_3:
        return volume ? 256 : 4096;
    default:
        return volume ? 2048 : 8192;
    }
}

} // namespace

uint32_t ReadDdsWord(const uint8_t* bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

DdsSurfaceInfo GetDdsSurfaceInfo(uint32_t width, uint32_t height, Gpu::Format format) {
    const uint32_t f = static_cast<uint32_t>(format);
    const uint64_t w = width;
    const uint64_t h = height;
    DdsSurfaceInfo info;
    if (IsDdsLoaderFormat(f, 70, 72) || IsDdsLoaderFormat(f, 79, 81)) {
        info.rowPitch = w == 0 ? 0 : std::max<uint64_t>(1, (w + 3) / 4) * 8;
        info.rows = std::max<uint64_t>(1, (h + 3) / 4);
    } else if (IsDdsLoaderFormat(f, 73, 78) || IsDdsLoaderFormat(f, 82, 84) || IsDdsLoaderFormat(f, 94, 99)) {
        info.rowPitch = w == 0 ? 0 : std::max<uint64_t>(1, (w + 3) / 4) * 16;
        info.rows = std::max<uint64_t>(1, (h + 3) / 4);
    } else if (f == 68 || f == 69 || f == 107) {
        info.rowPitch = ((w + 1) / 2) * 4;
        info.rows = h;
    } else if (f == 108 || f == 109) {
        info.rowPitch = ((w + 1) / 2) * 8;
        info.rows = h;
    } else if (f == 103 || f == 106 || f == 104 || f == 105) {
        info.rowPitch = ((w + 1) / 2) * (f == 103 || f == 106 ? 2 : 4);
        info.rows = h + (h + 1) / 2;
        info.size = info.rowPitch * h + (info.rowPitch * h + 1) / 2;
        return info;
    } else if (f == 110) {
        info.rowPitch = ((w + 3) / 4) * 4;
        info.rows = h * 2;
    } else {
        info.rowPitch = (w * Gpu::FormatBits(format) + 7) / 8;
        info.rows = h;
    }
    info.size = info.rowPitch * info.rows;
    return info;
}

Gpu::Format DdsFormatFromPixelFormat(const DdsPixelFormat& pf) {
    for (const DdsLoaderFormatRow& row : kDdsLoaderFormatRows) {
        if ((pf.flags & row.flag) == 0) {
            continue;
        }
        if (row.flag == kDdsLoaderPfFourCC) {
            if (pf.fourCC == row.fourCC) {
                return row.format;
            }
            continue;
        }
        if (pf.bitCount != row.bitCount && pf.bitCount != row.altBitCount) {
            continue;
        }
        if (row.flag == kDdsLoaderPfAlpha) {
            return row.format;
        }
        if (std::equal(std::begin(row.masks), std::end(row.masks), std::begin(pf.masks))) {
            return row.format;
        }
    }
    return Gpu::Format::Unknown;
}

Gpu::Status CreateDdsTexture(Gpu::Device* device, const void* data, size_t size, size_t maxSize,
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
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < kDdsLoaderHeaderEnd || ReadDdsWord(bytes, 0) != kDdsLoaderMagic ||
        ReadDdsWord(bytes, 4) != kDdsLoaderHeaderSize ||
        ReadDdsWord(bytes, 76) != kDdsLoaderPixelFormatSize) {
        return Gpu::Status::Fail;
    }
    DdsPixelFormat pf;
    pf.size = ReadDdsWord(bytes, 76);
    pf.flags = ReadDdsWord(bytes, 80);
    pf.fourCC = ReadDdsWord(bytes, 84);
    pf.bitCount = ReadDdsWord(bytes, 88);
    for (int i = 0; i < 4; ++i) {
        pf.masks[i] = ReadDdsWord(bytes, 92 + 4 * static_cast<size_t>(i));
    }
    const bool extended = (pf.flags & kDdsLoaderPfFourCC) != 0 && pf.fourCC == DdsFourCCCode('D', 'X', '1', '0');
    if (extended && size < kDdsLoaderExtendedEnd) {
        return Gpu::Status::Fail;
    }
    const size_t dataStart = extended ? kDdsLoaderExtendedEnd : kDdsLoaderHeaderEnd;
    const uint32_t headerFlags = ReadDdsWord(bytes, 8);
    const uint32_t caps2 = ReadDdsWord(bytes, 112);

    DdsLoaderLayout layout;
    layout.height = ReadDdsWord(bytes, 12);
    layout.width = ReadDdsWord(bytes, 16);
    layout.depth = ReadDdsWord(bytes, 24);
    layout.mipCount = std::max(1u, ReadDdsWord(bytes, 28));

    if (extended) {
        const uint32_t formatValue = ReadDdsWord(bytes, 128);
        const uint32_t dimension = ReadDdsWord(bytes, 132);
        const uint32_t misc = ReadDdsWord(bytes, 136);
        layout.arraySize = ReadDdsWord(bytes, 140);
        if (layout.arraySize == 0) {
            return Gpu::Status::InvalidData;
        }
        layout.format = static_cast<Gpu::Format>(formatValue);
        if (Gpu::FormatBits(layout.format) == 0 || IsDdsLoaderFormat(formatValue, 111, 114)) {
            return Gpu::Status::NotSupported;
        }
        switch (dimension) {
        case 2:
            if ((headerFlags & kDdsLoaderFlagHeight) != 0 && layout.height != 1) {
                return Gpu::Status::InvalidData;
            }
            layout.dimension = Gpu::ResourceDimension::Texture1D;
            layout.height = layout.depth = 1;
            break;
        case 3:
            if ((misc & kDdsLoaderMiscCube) != 0) {
                // The limit is checked before the multiply, which could otherwise wrap.
                if (layout.arraySize > kDdsLoaderMaxArray) {
                    return Gpu::Status::NotSupported;
                }
                layout.arraySize *= 6;
                layout.cube = true;
            }
            layout.dimension = Gpu::ResourceDimension::Texture2D;
            layout.depth = 1;
            break;
        case 4:
            if ((headerFlags & kDdsLoaderFlagVolume) == 0) {
                return Gpu::Status::InvalidData;
            }
            if (layout.arraySize > 1) {
                return Gpu::Status::NotSupported;
            }
            layout.dimension = Gpu::ResourceDimension::Texture3D;
            break;
        default:
            return Gpu::Status::NotSupported;
        }
    } else {
        layout.format = DdsFormatFromPixelFormat(pf);
        if (layout.format == Gpu::Format::Unknown) {
            return Gpu::Status::NotSupported;
        }
        if ((headerFlags & kDdsLoaderFlagVolume) != 0) {
            layout.dimension = Gpu::ResourceDimension::Texture3D;
        } else {
            if ((caps2 & kDdsLoaderCaps2Cube) != 0) {
                if ((caps2 & kDdsLoaderCaps2AllFaces) != kDdsLoaderCaps2AllFaces) {
                    return Gpu::Status::NotSupported;
                }
                layout.arraySize = 6;
                layout.cube = true;
            }
            layout.depth = 1;
            layout.dimension = Gpu::ResourceDimension::Texture2D;
        }
    }

    if (layout.mipCount > kDdsLoaderMaxMips) {
        return Gpu::Status::NotSupported;
    }
    switch (layout.dimension) {
    case Gpu::ResourceDimension::Texture1D:
        if (layout.arraySize > kDdsLoaderMaxArray || layout.width > kDdsLoaderMax1D2DSize) {
            return Gpu::Status::NotSupported;
        }
        break;
    case Gpu::ResourceDimension::Texture2D:
        if (layout.arraySize > (layout.cube ? kDdsLoaderMaxArray * 6 : kDdsLoaderMaxArray) ||
            layout.width > kDdsLoaderMax1D2DSize || layout.height > kDdsLoaderMax1D2DSize) {
            return Gpu::Status::NotSupported;
        }
        break;
    default:
        if (layout.arraySize > 1 || layout.width > kDdsLoaderMax3DSize || layout.height > kDdsLoaderMax3DSize ||
            layout.depth > kDdsLoaderMax3DSize) {
            return Gpu::Status::NotSupported;
        }
        break;
    }

    DdsLoaderLevels levels;
    Gpu::Status status = FillDdsLoaderLevels(layout, maxSize, bytes + dataStart, size - dataStart, &levels);
    if (Gpu::Failed(status)) {
        return status;
    }
    status = CreateDdsLoaderResources(device, layout, levels, texture, view);
    if (Gpu::Failed(status) && maxSize == 0 && layout.mipCount > 1) {
        const size_t retry = DdsLoaderRetrySize(device->GetFeatureLevel(), layout);
        status = FillDdsLoaderLevels(layout, retry, bytes + dataStart, size - dataStart, &levels);
        if (Gpu::Succeeded(status)) {
            status = CreateDdsLoaderResources(device, layout, levels, texture, view);
        }
    }
    if (Gpu::Failed(status)) {
        LogPrint("Graphics", "DDS texture of %ux%u (format %u) not made: 0x%08X", layout.width, layout.height,
                 static_cast<uint32_t>(layout.format), static_cast<uint32_t>(status));
    }
    return status;
}

} // namespace Vantor
