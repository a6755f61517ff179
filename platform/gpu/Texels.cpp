#include "platform/gpu/Texels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gpu::Detail {

namespace {

uint32_t Unorm(float value, uint32_t maximum) {
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(clamped * static_cast<float>(maximum)));
}

float ToSrgb(float linear) {
    const float c = std::clamp(std::isnan(linear) ? 0.0f : linear, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

uint16_t ToHalf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFF) {
        return static_cast<uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0u));
    }
    const int32_t e = static_cast<int32_t>(exponent) - 127 + 15;
    if (e >= 31) {
        return static_cast<uint16_t>(sign | 0x7C00u);
    }
    if (e <= 0) {
        if (e < -10) {
            return static_cast<uint16_t>(sign);
        }
        mantissa |= 0x800000u;
        const uint32_t shift = static_cast<uint32_t>(14 - e);
        uint32_t half = mantissa >> shift;
        if ((mantissa >> (shift - 1)) & 1u) {
            ++half;
        }
        return static_cast<uint16_t>(sign | half);
    }
    uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
    if (mantissa & 0x1000u) {
        ++half; // round half up; a carry into the exponent is still the right value
    }
    return static_cast<uint16_t>(sign | half);
}

template <class T> void Put(std::vector<uint8_t>& texel, T value) {
    const size_t at = texel.size();
    texel.resize(at + sizeof(T));
    std::memcpy(texel.data() + at, &value, sizeof(T));
}

} // namespace

ElementSize ElementOf(Format format) {
    const uint32_t n = static_cast<uint32_t>(format);
    if (IsBlockCompressed(format)) {
        return {4, 4, FormatBits(format) == 4 ? 8u : 16u};
    }
    if (n == 68 || n == 69 || n == 107) {
        return {2, 1, 4};
    }
    if (n == 108 || n == 109) {
        return {2, 1, 8};
    }
    if (n == 66) {
        return {8, 1, 1};
    }
    return {1, 1, FormatBits(format) / 8};
}

bool EncodeColor(Format format, const float c[4], std::vector<uint8_t>& texel) {
    texel.clear();
    switch (format) {
    case Format::R8G8B8A8_Unorm:
        for (int i = 0; i < 4; ++i) {
            Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[i], 255)));
        }
        return true;
    case Format::R8G8B8A8_Unorm_Srgb:
        for (int i = 0; i < 3; ++i) {
            Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(ToSrgb(c[i]), 255)));
        }
        Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[3], 255)));
        return true;
    case Format::B8G8R8A8_Unorm:
    case Format::B8G8R8X8_Unorm:
        for (int i : {2, 1, 0}) {
            Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[i], 255)));
        }
        Put<uint8_t>(texel, format == Format::B8G8R8X8_Unorm ? 255 : static_cast<uint8_t>(Unorm(c[3], 255)));
        return true;
    case Format::B8G8R8A8_Unorm_Srgb:
    case Format::B8G8R8X8_Unorm_Srgb:
        for (int i : {2, 1, 0}) {
            Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(ToSrgb(c[i]), 255)));
        }
        Put<uint8_t>(texel, format == Format::B8G8R8X8_Unorm_Srgb ? 255 : static_cast<uint8_t>(Unorm(c[3], 255)));
        return true;
    case Format::R8G8_Unorm:
        Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[0], 255)));
        Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[1], 255)));
        return true;
    case Format::R8_Unorm:
        Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[0], 255)));
        return true;
    case Format::A8_Unorm:
        Put<uint8_t>(texel, static_cast<uint8_t>(Unorm(c[3], 255)));
        return true;
    case Format::R10G10B10A2_Unorm:
        Put<uint32_t>(texel, Unorm(c[0], 1023) | (Unorm(c[1], 1023) << 10) | (Unorm(c[2], 1023) << 20) |
                                 (Unorm(c[3], 3) << 30));
        return true;
    case Format::R16G16B16A16_Unorm:
    case Format::R16G16_Unorm:
    case Format::R16_Unorm: {
        const int channels = format == Format::R16G16B16A16_Unorm ? 4 : format == Format::R16G16_Unorm ? 2 : 1;
        for (int i = 0; i < channels; ++i) {
            Put<uint16_t>(texel, static_cast<uint16_t>(Unorm(c[i], 65535)));
        }
        return true;
    }
    case Format::R32G32B32A32_Float:
    case Format::R32G32B32_Float:
    case Format::R32G32_Float:
    case Format::R32_Float: {
        const int channels = static_cast<int>(FormatBits(format) / 32);
        for (int i = 0; i < channels; ++i) {
            Put<float>(texel, c[i]);
        }
        return true;
    }
    case Format::R16G16B16A16_Float:
    case Format::R16G16_Float:
    case Format::R16_Float: {
        const int channels = static_cast<int>(FormatBits(format) / 16);
        for (int i = 0; i < channels; ++i) {
            Put<uint16_t>(texel, ToHalf(c[i]));
        }
        return true;
    }
    default:
        return false;
    }
}

bool EncodeUint(Format format, const uint32_t v[4], std::vector<uint8_t>& texel) {
    texel.clear();
    switch (format) {
    case Format::R32G32B32A32_Uint:
    case Format::R32G32B32A32_Sint:
    case Format::R32G32B32A32_Typeless:
        for (int i = 0; i < 4; ++i) {
            Put<uint32_t>(texel, v[i]);
        }
        return true;
    case Format::R32G32_Uint:
    case Format::R32G32_Sint:
        Put<uint32_t>(texel, v[0]);
        Put<uint32_t>(texel, v[1]);
        return true;
    case Format::R32_Uint:
    case Format::R32_Sint:
    case Format::R32_Float:
    case Format::R32_Typeless:
        Put<uint32_t>(texel, v[0]);
        return true;
    case Format::R16_Uint:
    case Format::R16_Sint:
        Put<uint16_t>(texel, static_cast<uint16_t>(v[0]));
        return true;
    case Format::R8G8B8A8_Uint:
    case Format::R8G8B8A8_Sint:
    case Format::R8G8B8A8_Unorm:
        for (int i = 0; i < 4; ++i) {
            Put<uint8_t>(texel, static_cast<uint8_t>(v[i]));
        }
        return true;
    case Format::R8_Uint:
    case Format::R8_Sint:
        Put<uint8_t>(texel, static_cast<uint8_t>(v[0]));
        return true;
    default:
        return false;
    }
}

bool ApplyDepthStencil(Format format, uint32_t flags, float depth, uint8_t stencil, uint8_t* texel) {
    const bool clearDepth = (flags & 1u) != 0;
    const bool clearStencil = (flags & 2u) != 0;
    switch (format) {
    case Format::D24_Unorm_S8_Uint: {
        uint32_t word = 0;
        std::memcpy(&word, texel, 4);
        if (clearDepth) {
            word = (word & 0xFF000000u) | Unorm(depth, 0xFFFFFF);
        }
        if (clearStencil) {
            word = (word & 0x00FFFFFFu) | (static_cast<uint32_t>(stencil) << 24);
        }
        std::memcpy(texel, &word, 4);
        return true;
    }
    case Format::D32_Float:
        if (clearDepth) {
            std::memcpy(texel, &depth, 4);
        }
        return true;
    case Format::D16_Unorm:
        if (clearDepth) {
            const uint16_t value = static_cast<uint16_t>(Unorm(depth, 65535));
            std::memcpy(texel, &value, 2);
        }
        return true;
    case Format::D32_Float_S8X24_Uint:
        if (clearDepth) {
            std::memcpy(texel, &depth, 4);
        }
        if (clearStencil) {
            texel[4] = stencil;
        }
        return true;
    default:
        return false;
    }
}

void CopyRegion(uint8_t* destination, uint32_t destinationRowPitch, uint32_t destinationDepthPitch,
                const Region& region, const uint8_t* source, uint32_t sourceRowPitch, uint32_t sourceDepthPitch,
                uint32_t elementBytes) {
    const size_t rowBytes = static_cast<size_t>(region.width) * elementBytes;
    for (uint32_t z = 0; z < region.depth; ++z) {
        for (uint32_t y = 0; y < region.height; ++y) {
            uint8_t* to = destination + static_cast<size_t>(region.z + z) * destinationDepthPitch +
                          static_cast<size_t>(region.y + y) * destinationRowPitch +
                          static_cast<size_t>(region.x) * elementBytes;
            const uint8_t* from =
                source + static_cast<size_t>(z) * sourceDepthPitch + static_cast<size_t>(y) * sourceRowPitch;
            std::memmove(to, from, rowBytes);
        }
    }
}

} // namespace Platform::Gpu::Detail
