#include "platform/gpu/Formats.h"

namespace Platform::Gpu {

namespace {

uint32_t Number(Format format) {
    return static_cast<uint32_t>(format);
}

bool InRange(Format format, uint32_t first, uint32_t last) {
    return Number(format) >= first && Number(format) <= last;
}

} // namespace

uint32_t FormatBits(Format format) {
    const uint32_t n = Number(format);
    if (n >= 1 && n <= 4) {
        return 128;
    }
    if (n >= 5 && n <= 8) {
        return 96;
    }
    if ((n >= 9 && n <= 22) || n == 102 || n == 108 || n == 109) {
        return 64;
    }
    if ((n >= 48 && n <= 59) || n == 85 || n == 86 || n == 114 || n == 115) {
        return 16;
    }
    if ((n >= 60 && n <= 65) || (n >= 111 && n <= 113)) {
        return 8;
    }
    if (n == 66) {
        return 1;
    }
    if ((n >= 70 && n <= 72) || (n >= 79 && n <= 81)) {
        return 4;
    }
    if ((n >= 73 && n <= 78) || (n >= 82 && n <= 84) || (n >= 94 && n <= 99)) {
        return 8;
    }
    if (n == 103 || n == 106 || n == 110) {
        return 12;
    }
    if (n == 104 || n == 105) {
        return 24;
    }
    if (n >= 23 && n <= 107) {
        return 32;
    }
    return 0;
}

bool IsBlockCompressed(Format format) {
    return InRange(format, 70, 84) || InRange(format, 94, 99);
}

bool IsTypeless(Format format) {
    switch (Number(format)) {
    case 1:
    case 5:
    case 9:
    case 15:
    case 19:
    case 23:
    case 27:
    case 33:
    case 39:
    case 44:
    case 48:
    case 53:
    case 60:
    case 70:
    case 73:
    case 76:
    case 79:
    case 82:
    case 90:
    case 92:
    case 94:
    case 97:
        return true;
    default:
        return false;
    }
}

bool IsDepthStencilFormat(Format format) {
    return format == Format::D32_Float_S8X24_Uint || format == Format::D32_Float ||
           format == Format::D24_Unorm_S8_Uint || format == Format::D16_Unorm;
}

bool IsTextureFormat(Format format) {
    const uint32_t n = Number(format);
    if (n == 103 || n == 104 || n == 105 || n == 106 || (n >= 110 && n <= 114)) {
        return false;
    }
    return FormatBits(format) != 0;
}

bool IsDisplayFormat(Format format) {
    switch (format) {
    case Format::R8G8B8A8_Unorm:
    case Format::R8G8B8A8_Unorm_Srgb:
    case Format::B8G8R8A8_Unorm:
    case Format::B8G8R8A8_Unorm_Srgb:
    case Format::R16G16B16A16_Float:
    case Format::R10G10B10A2_Unorm:
    case Format::R10G10B10_XR_Bias_A2_Unorm:
        return true;
    default:
        return false;
    }
}

SurfacePitch ComputeSurfacePitch(Format format, uint32_t width, uint32_t height) {
    SurfacePitch pitch;
    const uint32_t n = Number(format);
    if (IsBlockCompressed(format)) {
        const uint32_t blockBytes = FormatBits(format) == 4 ? 8 : 16;
        const uint32_t blocksWide = (width + 3) / 4; // 0 only for a width of 0
        pitch.rowPitch = blocksWide * blockBytes;
        pitch.rows = height == 0 ? 1 : (height + 3) / 4;
    } else if (n == 68 || n == 69 || n == 107) {
        pitch.rowPitch = ((width + 1) / 2) * 4;
        pitch.rows = height;
    } else if (n == 108 || n == 109) {
        pitch.rowPitch = ((width + 1) / 2) * 8;
        pitch.rows = height;
    } else {
        pitch.rowPitch = static_cast<uint32_t>((static_cast<uint64_t>(width) * FormatBits(format) + 7) / 8);
        pitch.rows = height;
    }
    return pitch;
}

} // namespace Platform::Gpu
