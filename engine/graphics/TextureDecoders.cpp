#include "engine/graphics/TextureDecoders.h"

#include "engine/core/Log.h"
#include "engine/graphics/DdsTextureLoader.h"
#include "engine/graphics/FrameConstantBuffers.h"
#include "engine/graphics/WicTextureLoader.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

constexpr uint32_t kDecoderDdsMagic = 0x20534444; // "DDS "
constexpr size_t kDecoderDdsDataStart = 128;

bool StartsWithDdsMagic(const TextureFileData& file) {
    return file.data != nullptr && file.size >= 4 && ReadDdsWord(static_cast<const uint8_t*>(file.data), 0) ==
                                                         kDecoderDdsMagic;
}

class GeneralTextureDecoder final : public TextureDecoder {
public:
    int32_t DecodeTexture(NativeTextureHolder* out, const TextureFileData& file) override {
        return DecodeGeneralTexture(out, file);
    }
};

class DdsTextureDecoder final : public TextureDecoder {
public:
    int32_t DecodeTexture(NativeTextureHolder* out, const TextureFileData& file) override {
        return DecodeDdsTexture(out, file);
    }
};

// The format of the engine's DDS reader: a few FourCC codes, four RGB and three luminance layouts.
Gpu::Format DecoderDdsFormat(const uint8_t* bytes, bool* expand24) {
    *expand24 = false;
    const uint32_t flags = ReadDdsWord(bytes, 80);
    const uint32_t fourCC = ReadDdsWord(bytes, 84);
    const uint32_t bits = ReadDdsWord(bytes, 88);
    const uint32_t r = ReadDdsWord(bytes, 92);
    const uint32_t g = ReadDdsWord(bytes, 96);
    const uint32_t b = ReadDdsWord(bytes, 100);
    const uint32_t a = ReadDdsWord(bytes, 104);
    if ((flags & 0x4) != 0) {
        switch (fourCC) {
        case 111:
            return Gpu::Format::R16_Float;
        case 112:
            return Gpu::Format::R16G16_Float;
        case 113:
            return Gpu::Format::R16G16B16A16_Float;
        case 114:
            return Gpu::Format::R32_Float;
        case 115:
            return Gpu::Format::R32G32_Float;
        case 116:
            return Gpu::Format::R32G32B32A32_Float;
        case DdsFourCCCode('D', 'X', 'T', '1'):
            return Gpu::Format::BC1_Unorm;
        case DdsFourCCCode('D', 'X', 'T', '2'):
        case DdsFourCCCode('D', 'X', 'T', '3'):
            return Gpu::Format::BC2_Unorm;
        case DdsFourCCCode('D', 'X', 'T', '4'):
        case DdsFourCCCode('D', 'X', 'T', '5'):
            return Gpu::Format::BC3_Unorm;
        case DdsFourCCCode('G', 'R', 'G', 'B'):
            return Gpu::Format::G8R8_G8B8_Unorm;
        case DdsFourCCCode('R', 'G', 'B', 'G'):
            return Gpu::Format::R8G8_B8G8_Unorm;
        default:
            return Gpu::Format::Unknown;
        }
    }
    if ((flags & 0x40) != 0) {
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0) {
            *expand24 = true;
            return Gpu::Format::B8G8R8X8_Unorm;
        }
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000 && a == 0xFF000000) {
            return Gpu::Format::R8G8B8A8_Unorm;
        }
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
            if (a == 0xFF000000) {
                return Gpu::Format::B8G8R8A8_Unorm;
            }
            if (a == 0) {
                return Gpu::Format::B8G8R8X8_Unorm;
            }
        }
        return Gpu::Format::Unknown;
    }
    if ((flags & 0x20000) != 0) {
        if (bits == 16 && r == 0xFFFF && g == 0 && b == 0 && a == 0) {
            return Gpu::Format::R16_Unorm;
        }
        if (r == 0xFF && g == 0 && b == 0 && a == 0) {
            return Gpu::Format::R8_Unorm;
        }
        if (r == 0 && g == 0 && b == 0 && a == 0xFF) {
            return Gpu::Format::A8_Unorm;
        }
    }
    return Gpu::Format::Unknown;
}

// Level 0 pitch and rows of the engine's DDS reader, in 64 bits.
void DecoderLevelZero(Gpu::Format format, uint64_t width, uint64_t height, uint64_t* pitch, uint64_t* rows) {
    const uint32_t f = static_cast<uint32_t>(format);
    if (f < 68 || f >= 100 || (f >= 85 && f <= 93)) {
        *pitch = (width * FormatBitsPerPixel(f) + 7) / 8;
        *rows = height;
    } else if (f == 68 || f == 69) {
        *pitch = ((width + 1) / 2) * 4;
        *rows = height;
    } else if ((f >= 70 && f <= 72) || (f >= 79 && f <= 81)) {
        *pitch = ((width + 3) / 4) * 8;
        *rows = (height + 3) / 4;
    } else {
        *pitch = ((width + 3) / 4) * 16;
        *rows = (height + 3) / 4;
    }
}

int32_t FailDecoderDds(const char* what) {
    LogPrint("Graphics", "DDS texture refused: %s", what);
    return GpuResult::kFailed;
}

} // namespace

bool GeneralImageLoader::Claims(const TextureFileData&) const {
    return true;
}

TextureDecoder* GeneralImageLoader::CreateDecoder() {
    return new GeneralTextureDecoder();
}

bool DdsImageLoader::Claims(const TextureFileData& file) const {
    return StartsWithDdsMagic(file);
}

TextureDecoder* DdsImageLoader::CreateDecoder() {
    return new DdsTextureDecoder();
}

int32_t DecodeGeneralTexture(NativeTextureHolder* out, const TextureFileData& file) {
    Gpu::Device* device = CurrentNativeDevice().device;
    if (device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    Gpu::Ref<Gpu::Resource> resource;
    Gpu::Ref<Gpu::ShaderResourceView> view;
    Gpu::Status status;
    if (StartsWithDdsMagic(file) && file.size >= kDecoderDdsDataStart) {
        const auto* bytes = static_cast<const uint8_t*>(file.data);
        const uint32_t height = ReadDdsWord(bytes, 12);
        const uint32_t width = ReadDdsWord(bytes, 16);
        const uint32_t shift = std::min(file.mipSkip, 31u);
        const size_t maxSize = static_cast<size_t>(std::max(width, height) >> shift);
        status = CreateDdsTexture(device, file.data, file.size, maxSize, resource.Put(), view.Put());
    } else {
        status = CreateWicTexture(device, file.data, file.size, 0, resource.Put(), view.Put());
    }
    if (Gpu::Failed(status)) {
        out->ReleaseAll();
        LogPrint("Graphics", "texture file of %llu bytes not decoded: 0x%08X",
                 static_cast<unsigned long long>(file.size), static_cast<uint32_t>(status));
        return MapNativeResult(status);
    }
    out->ReleaseAll();
    if (resource->GetType() == Gpu::ResourceDimension::Texture2D) {
        Gpu::QueryResource(resource.Get(), out->texture.Put());
    } else {
        out->otherResource = resource;
    }
    out->shaderResourceView = view;
    return GpuResult::kOk;
}

int32_t DecodeDdsTexture(NativeTextureHolder* out, const TextureFileData& file) {
    if (!StartsWithDdsMagic(file) || file.size < kDecoderDdsDataStart) {
        return FailDecoderDds("shorter than its header");
    }
    const auto* bytes = static_cast<const uint8_t*>(file.data);
    const uint32_t height = ReadDdsWord(bytes, 12);
    const uint32_t width = ReadDdsWord(bytes, 16);
    const uint32_t headerFlags = ReadDdsWord(bytes, 8);
    const uint32_t mipCount = (headerFlags & 0x20000) != 0 ? std::max(1u, ReadDdsWord(bytes, 28)) : 1;
    const uint32_t faces = (ReadDdsWord(bytes, 112) & 0x200) != 0 ? 6 : 1;
    bool expand24 = false;
    const Gpu::Format format = DecoderDdsFormat(bytes, &expand24);
    if (format == Gpu::Format::Unknown) {
        return FailDecoderDds("unknown pixel format");
    }
    if (width == 0 || height == 0 || mipCount > 32) {
        return FailDecoderDds("bad size or level count");
    }

    // The 24-bit layout is widened to four bytes per pixel (blue, green, red, 255).
    const uint8_t* source = bytes + kDecoderDdsDataStart;
    uint64_t sourceSize = file.size - kDecoderDdsDataStart;
    std::vector<uint8_t> widened;
    if (expand24) {
        const uint64_t pixels = sourceSize / 3;
        widened.resize(static_cast<size_t>(pixels * 4));
        for (uint64_t i = 0; i < pixels; ++i) {
            widened[i * 4 + 0] = source[i * 3 + 0];
            widened[i * 4 + 1] = source[i * 3 + 1];
            widened[i * 4 + 2] = source[i * 3 + 2];
            widened[i * 4 + 3] = 255;
        }
        source = widened.data();
        sourceSize = widened.size();
    }

    const uint32_t skip = std::min(file.mipSkip, mipCount - 1);
    uint64_t pitch = 0;
    uint64_t rows = 0;
    DecoderLevelZero(format, width, height, &pitch, &rows);
    const uint64_t minimum = format == Gpu::Format::BC1_Unorm ? 8
                             : (format == Gpu::Format::BC2_Unorm || format == Gpu::Format::BC3_Unorm) ? 16
                                                                                                      : 0;
    std::vector<uint64_t> pitches(mipCount);
    std::vector<uint64_t> sizes(mipCount);
    uint64_t size = pitch * rows;
    for (uint32_t level = 0; level < mipCount; ++level) {
        pitches[level] = std::max(pitch, minimum);
        sizes[level] = std::max(size, minimum);
        if (pitches[level] > UINT32_MAX || sizes[level] > UINT32_MAX) {
            return FailDecoderDds("a level beyond 32 bits");
        }
        pitch /= 2;
        size /= 4;
    }

    // Each face holds every level; the skipped levels of each face are stepped over.
    std::vector<Gpu::SubresourceData> subresources;
    uint64_t offset = 0;
    for (uint32_t face = 0; face < faces; ++face) {
        for (uint32_t level = 0; level < mipCount; ++level) {
            if (sizes[level] > sourceSize - std::min(offset, sourceSize)) {
                return FailDecoderDds("data shorter than its levels");
            }
            if (level >= skip) {
                subresources.push_back(Gpu::SubresourceData{source + offset, static_cast<uint32_t>(pitches[level]),
                                                            static_cast<uint32_t>(sizes[level])});
            }
            offset += sizes[level];
        }
    }

    NativeTextureDesc desc;
    desc.width = std::max(1u, width >> skip);
    desc.height = std::max(1u, height >> skip);
    desc.mipLevels = mipCount - skip;
    desc.arraySize = faces;
    desc.format = format;
    desc.bindFlags = Gpu::BindFlag::ShaderResource;
    std::unique_ptr<NativeTextureHolder> made;
    const int32_t result = CreateNativeTexture(desc, subresources.data(), &made);
    if (result != GpuResult::kOk) {
        return result;
    }
    out->ReleaseAll();
    out->texture = made->texture;
    out->shaderResourceView = made->shaderResourceView;
    return GpuResult::kOk;
}

} // namespace Vantor
