#include "platform/gpu/Formats.h"

#include <gtest/gtest.h>

namespace Platform::Gpu {
namespace {

TEST(FormatsTest, BitsPerPixel) {
    const std::pair<Format, uint32_t> cases[] = {
        {Format::Unknown, 0},
        {Format::R32G32B32A32_Float, 128},
        {Format::R32G32B32_Float, 96},
        {Format::R16G16B16A16_Float, 64},
        {Format::R8G8B8A8_Unorm, 32},
        {Format::B8G8R8A8_Unorm, 32},
        {Format::D24_Unorm_S8_Uint, 32},
        {Format::R16_Uint, 16},
        {Format::B5G6R5_Unorm, 16},
        {Format::A8_Unorm, 8},
        {Format::R1_Unorm, 1},
        {Format::BC1_Unorm, 4},
        {Format::BC3_Unorm, 8},
        {Format::BC7_Unorm_Srgb, 8},
        {Format::R8G8_B8G8_Unorm, 32},
        {Format::NV12, 12},
        {Format::B4G4R4A4_Unorm, 16},
        {static_cast<Format>(116), 0},
    };
    for (auto [format, bits] : cases) {
        EXPECT_EQ(FormatBits(format), bits) << static_cast<uint32_t>(format);
    }
}

TEST(FormatsTest, SurfacePitches) {
    struct Case {
        Format format;
        uint32_t width, height, rowPitch, rows;
    };
    const Case cases[] = {
        {Format::R8G8B8A8_Unorm, 3, 5, 12, 5}, {Format::BC1_Unorm, 5, 5, 16, 2}, {Format::BC3_Unorm, 1, 1, 16, 1},
        {Format::BC1_Unorm, 0, 0, 0, 1},       {Format::YUY2, 3, 2, 8, 2},       {Format::R1_Unorm, 9, 1, 2, 1},
    };
    for (const Case& c : cases) {
        const SurfacePitch pitch = ComputeSurfacePitch(c.format, c.width, c.height);
        EXPECT_EQ(pitch.rowPitch, c.rowPitch) << static_cast<uint32_t>(c.format) << " " << c.width;
        EXPECT_EQ(pitch.rows, c.rows) << static_cast<uint32_t>(c.format) << " " << c.width;
    }
}

TEST(FormatsTest, Classes) {
    EXPECT_TRUE(IsTypeless(Format::R24G8_Typeless));
    EXPECT_FALSE(IsTypeless(Format::R24_Unorm_X8_Typeless));
    EXPECT_TRUE(IsDepthStencilFormat(Format::D24_Unorm_S8_Uint));
    EXPECT_FALSE(IsDepthStencilFormat(Format::R24G8_Typeless));
    EXPECT_TRUE(IsTextureFormat(Format::BC7_Unorm));
    EXPECT_FALSE(IsTextureFormat(Format::NV12));
    EXPECT_FALSE(IsTextureFormat(Format::P8));
    EXPECT_TRUE(IsDisplayFormat(Format::R8G8B8A8_Unorm));
    EXPECT_FALSE(IsDisplayFormat(Format::B8G8R8X8_Unorm));
}

} // namespace
} // namespace Platform::Gpu
