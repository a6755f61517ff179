#include "engine/graphics/DdsTextureLoader.h"

#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/TextureDecoders.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;
using ::Velk::Tools::BuildBc3DdsImage;
using ::Velk::Tools::BuildDdsFile;
using ::Velk::Tools::DdsFourCC;
using ::Velk::Tools::DdsImageSpec;

class DdsTextureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.Create()); }
    void TearDown() override {
        m_texture.Reset();
        m_view.Reset();
        m_device.Destroy();
        EXPECT_EQ(0u, GpuHarness::LiveObjectCount()) << "native objects leaked";
    }

    Gpu::Status Load(const std::vector<uint8_t>& file, size_t maxSize = 0) {
        return CreateDdsTexture(m_device.GetDevice(), file.data(), file.size(), maxSize, m_texture.Put(),
                                m_view.Put());
    }
    Gpu::Texture2DDesc Desc2D() {
        Gpu::Ref<Gpu::Texture2D> texture;
        Gpu::Texture2DDesc desc;
        if (Gpu::Succeeded(Gpu::QueryResource(m_texture.Get(), texture.Put()))) {
            texture->GetDesc(&desc);
        }
        return desc;
    }

    PublishedTestDevice m_device;
    Gpu::Ref<Gpu::Resource> m_texture;
    Gpu::Ref<Gpu::ShaderResourceView> m_view;
};

DdsImageSpec RgbaSpec(uint32_t width, uint32_t height) {
    DdsImageSpec spec;
    spec.width = width;
    spec.height = height;
    spec.pixelFlags = 0x41;
    spec.bitCount = 32;
    spec.masks[0] = 0xFF;
    spec.masks[1] = 0xFF00;
    spec.masks[2] = 0xFF0000;
    spec.masks[3] = 0xFF000000;
    return spec;
}

std::vector<uint8_t> RgbaFile(uint32_t width, uint32_t height) {
    return BuildDdsFile(RgbaSpec(width, height), std::vector<uint8_t>(size_t{width} * height * 4, 0x5A));
}

struct DdsRefusalCase {
    const char* name;
    std::vector<uint8_t> (*file)();
    Gpu::Status status;
};

class DdsTextureRefusalTest : public DdsTextureLoaderTest, public ::testing::WithParamInterface<DdsRefusalCase> {};

TEST_P(DdsTextureRefusalTest, GivesItsStatusAndMakesNothing) {
    const std::vector<uint8_t> file = GetParam().file();
    EXPECT_EQ(GetParam().status, Load(file));
    EXPECT_FALSE(m_texture);
    EXPECT_FALSE(m_view);
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
}

DdsImageSpec ExtendedSpec(uint32_t format, uint32_t dimension, uint32_t arraySize) {
    DdsImageSpec spec;
    spec.width = 4;
    spec.height = 4;
    spec.pixelFlags = 0x4;
    spec.fourCC = DdsFourCC("DX10");
    spec.dxgiFormat = format;
    spec.dimension = dimension;
    spec.arraySize = arraySize;
    return spec;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DdsTextureRefusalTest,
    ::testing::Values(
        DdsRefusalCase{"Only127Bytes",
                       [] {
                           std::vector<uint8_t> file = RgbaFile(4, 4);
                           file.resize(127);
                           return file;
                       },
                       Gpu::Status::Fail},
        DdsRefusalCase{"HeaderSize128",
                       [] {
                           DdsImageSpec spec = RgbaSpec(4, 4);
                           spec.headerSize = 128;
                           return BuildDdsFile(spec, std::vector<uint8_t>(64));
                       },
                       Gpu::Status::Fail},
        DdsRefusalCase{"NotDds", [] { return std::vector<uint8_t>(200, 'x'); }, Gpu::Status::Fail},
        DdsRefusalCase{"ExtensionCutShort",
                       [] {
                           std::vector<uint8_t> file = BuildDdsFile(ExtendedSpec(28, 3, 1), {});
                           file.resize(140);
                           return file;
                       },
                       Gpu::Status::Fail},
        DdsRefusalCase{"CubeWithoutAllFaces",
                       [] {
                           DdsImageSpec spec = RgbaSpec(4, 4);
                           spec.caps2 = 0x200 | 0x400 | 0x800;
                           return BuildDdsFile(spec, std::vector<uint8_t>(6 * 64));
                       },
                       Gpu::Status::NotSupported},
        DdsRefusalCase{"Rgb24Bits",
                       [] {
                           DdsImageSpec spec = RgbaSpec(4, 4);
                           spec.pixelFlags = 0x40;
                           spec.bitCount = 24;
                           spec.masks[0] = 0xFF0000;
                           spec.masks[2] = 0xFF;
                           spec.masks[3] = 0;
                           return BuildDdsFile(spec, std::vector<uint8_t>(48));
                       },
                       Gpu::Status::NotSupported},
        DdsRefusalCase{"ArraySizeZero", [] { return BuildDdsFile(ExtendedSpec(28, 3, 0), std::vector<uint8_t>(64)); },
                       Gpu::Status::InvalidData},
        DdsRefusalCase{"PaletteFormat", [] { return BuildDdsFile(ExtendedSpec(113, 3, 1), std::vector<uint8_t>(64)); },
                       Gpu::Status::NotSupported},
        DdsRefusalCase{"VolumeWithoutTheFlag",
                       [] { return BuildDdsFile(ExtendedSpec(28, 4, 1), std::vector<uint8_t>(64)); },
                       Gpu::Status::InvalidData},
        DdsRefusalCase{"CubeArrayBeyondTheLimit",
                       [] {
                           DdsImageSpec spec = ExtendedSpec(28, 3, 0x2AAAAAAB); // x 6 wraps 32 bits
                           spec.miscFlag = 0x4;
                           return BuildDdsFile(spec, std::vector<uint8_t>(64));
                       },
                       Gpu::Status::NotSupported},
        DdsRefusalCase{"SixteenLevels",
                       [] {
                           DdsImageSpec spec = RgbaSpec(4, 4);
                           spec.mipCount = 16;
                           return BuildDdsFile(spec, std::vector<uint8_t>(4096));
                       },
                       Gpu::Status::NotSupported},
        DdsRefusalCase{"OneByteShortOfTheLastLevel",
                       [] {
                           std::vector<uint8_t> file = BuildBc3DdsImage(16, 16, 5);
                           file.pop_back();
                           return file;
                       },
                       Gpu::Status::HandleEof}),
    [](const ::testing::TestParamInfo<DdsRefusalCase>& info) { return info.param.name; });

TEST_F(DdsTextureLoaderTest, AMaximumSizeSkipsTheLargerLevelsAndReadsTheFirstUsedOne) {
    const std::vector<uint8_t> file = BuildBc3DdsImage(4096, 4096, 13);
    ASSERT_EQ(Gpu::Status::Ok, Load(file, 1024));
    const Gpu::Texture2DDesc desc = Desc2D();
    EXPECT_EQ(1024u, desc.width);
    EXPECT_EQ(1024u, desc.height);
    EXPECT_EQ(11u, desc.mipLevels);
    EXPECT_EQ(Gpu::Format::BC3_Unorm, desc.format);
    const std::vector<uint8_t> first = GpuHarness::Contents(m_texture.Get(), 0);
    ASSERT_EQ(size_t{256} * 256 * 16, first.size());
    EXPECT_EQ(3, first.front()); // the third level of the file
    EXPECT_EQ(3, first.back());
    EXPECT_EQ(13, GpuHarness::Contents(m_texture.Get(), 10).front());
    Gpu::ShaderResourceViewDesc view;
    m_view->GetDesc(&view);
    EXPECT_EQ(Gpu::SrvDimension::Texture2D, view.viewDimension);
    EXPECT_EQ(11u, view.mipLevels);
}

TEST_F(DdsTextureLoaderTest, CubeMapsAndArraysGetTheirViews) {
    DdsImageSpec cube = RgbaSpec(4, 4);
    cube.caps2 = 0x200 | 0xFE00;
    std::vector<uint8_t> faces;
    for (uint8_t face = 0; face < 6; ++face) {
        faces.insert(faces.end(), 64, static_cast<uint8_t>(face + 1));
    }
    ASSERT_EQ(Gpu::Status::Ok, Load(BuildDdsFile(cube, faces)));
    EXPECT_EQ(6u, Desc2D().arraySize);
    EXPECT_EQ(6, GpuHarness::Contents(m_texture.Get(), 5).front());
    Gpu::ShaderResourceViewDesc view;
    m_view->GetDesc(&view);
    EXPECT_EQ(Gpu::SrvDimension::TextureCube, view.viewDimension);

    DdsImageSpec cubes = ExtendedSpec(28, 3, 2);
    cubes.miscFlag = 0x4;
    ASSERT_EQ(Gpu::Status::Ok, Load(BuildDdsFile(cubes, std::vector<uint8_t>(12 * 64))));
    m_view->GetDesc(&view);
    EXPECT_EQ(Gpu::SrvDimension::TextureCubeArray, view.viewDimension);
    EXPECT_EQ(2u, view.arraySize);

    ASSERT_EQ(Gpu::Status::Ok, Load(BuildDdsFile(ExtendedSpec(28, 3, 3), std::vector<uint8_t>(3 * 64))));
    m_view->GetDesc(&view);
    EXPECT_EQ(Gpu::SrvDimension::Texture2DArray, view.viewDimension);

    DdsImageSpec line = ExtendedSpec(28, 2, 1);
    line.headerFlags &= ~0x2u;
    ASSERT_EQ(Gpu::Status::Ok, Load(BuildDdsFile(line, std::vector<uint8_t>(16))));
    EXPECT_EQ(Gpu::ResourceDimension::Texture1D, m_texture->GetType());

    DdsImageSpec volume = RgbaSpec(4, 4);
    volume.headerFlags |= 0x800000;
    volume.depth = 2;
    ASSERT_EQ(Gpu::Status::Ok, Load(BuildDdsFile(volume, std::vector<uint8_t>(128))));
    EXPECT_EQ(Gpu::ResourceDimension::Texture3D, m_texture->GetType());
}

TEST_F(DdsTextureLoaderTest, AFailedFullSizeCreationIsTriedOnceMoreWithTheLevelsLimit) {
    GpuHarness::FailNext(GpuHarness::Fault::Texture2D, 1, Gpu::Status::OutOfMemory);
    ASSERT_EQ(Gpu::Status::Ok, Load(BuildBc3DdsImage(16, 16, 3)));
    EXPECT_EQ(16u, Desc2D().width); // within 8192: the same levels

    GpuHarness::FailNext(GpuHarness::Fault::Texture2D, 1, Gpu::Status::OutOfMemory);
    EXPECT_EQ(Gpu::Status::OutOfMemory, Load(RgbaFile(4, 4))); // one level: no retry
    EXPECT_FALSE(m_texture);

    GpuHarness::FailNext(GpuHarness::Fault::ShaderResourceView, 1, Gpu::Status::InvalidArg);
    EXPECT_EQ(Gpu::Status::InvalidArg, Load(RgbaFile(4, 4)));
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
}

TEST(DdsPixelFormatTable, RowsMatchInTableOrder) {
    struct Row {
        uint32_t flags;
        uint32_t fourCC;
        uint32_t bits;
        uint32_t masks[4];
        Gpu::Format format;
    };
    const Row rows[] = {
        {0x40, 0, 16, {0xF800, 0x7E0, 0x1F, 0}, Gpu::Format::B5G6R5_Unorm},
        {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, Gpu::Format::B8G8R8A8_Unorm},
        {0x40, 0, 32, {0xFFFFFFFF, 0, 0, 0}, Gpu::Format::R32_Float},
        {0x20000, 0, 16, {0xFF, 0, 0, 0xFF00}, Gpu::Format::R8G8_Unorm},
        {0x20000, 0, 8, {0xFF, 0, 0, 0xFF00}, Gpu::Format::R8G8_Unorm},
        {0x20000, 0, 16, {0xFFFF, 0, 0, 0}, Gpu::Format::R16_Unorm},
        {0x2, 0, 8, {0, 0, 0, 0xFF}, Gpu::Format::A8_Unorm},
        {0x80000, 0, 16, {0xFF, 0xFF00, 0, 0}, Gpu::Format::R8G8_Snorm},
        {0x4, DdsFourCC("DXT1"), 0, {}, Gpu::Format::BC1_Unorm},
        {0x4, DdsFourCC("DXT4"), 0, {}, Gpu::Format::BC3_Unorm},
        {0x4, DdsFourCC("BC5S"), 0, {}, Gpu::Format::BC5_Snorm},
        {0x4, DdsFourCC("YUY2"), 0, {}, Gpu::Format::YUY2},
        {0x4, 113, 0, {}, Gpu::Format::R16G16B16A16_Float},
        {0x4, 36, 0, {}, Gpu::Format::R16G16B16A16_Unorm},
        {0x4, DdsFourCC("ABCD"), 0, {}, Gpu::Format::Unknown},
        {0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, Gpu::Format::Unknown},
    };
    for (const Row& row : rows) {
        DdsPixelFormat pf;
        pf.size = 32;
        pf.flags = row.flags;
        pf.fourCC = row.fourCC;
        pf.bitCount = row.bits;
        std::copy(std::begin(row.masks), std::end(row.masks), pf.masks);
        EXPECT_EQ(row.format, DdsFormatFromPixelFormat(pf)) << "flags " << row.flags << " fourCC " << row.fourCC;
    }
}

TEST(DdsSurfaceRule, PitchRowsAndSizeByFormatFamily) {
    struct Case {
        Gpu::Format format;
        uint32_t w, h;
        uint64_t pitch, rows, size;
    };
    const Case cases[] = {
        {Gpu::Format::BC1_Unorm, 1, 1, 8, 1, 8},
        {Gpu::Format::BC1_Unorm, 0, 4, 0, 1, 0},
        {Gpu::Format::BC3_Unorm, 10, 6, 48, 2, 96},
        {Gpu::Format::YUY2, 5, 2, 12, 2, 24},
        {Gpu::Format::Y210, 5, 2, 24, 2, 48},
        {Gpu::Format::NV12, 4, 3, 4, 5, 18},
        {Gpu::Format::P010, 4, 3, 8, 5, 36},
        {Gpu::Format::NV11, 5, 3, 8, 6, 48},
        {Gpu::Format::R1_Unorm, 9, 2, 2, 2, 4},
        {Gpu::Format::R32G32B32A32_Float, 16384, 16384, 262144, 16384, uint64_t{1} << 32},
    };
    for (const Case& c : cases) {
        const DdsSurfaceInfo info = GetDdsSurfaceInfo(c.w, c.h, c.format);
        EXPECT_EQ(c.pitch, info.rowPitch) << static_cast<uint32_t>(c.format);
        EXPECT_EQ(c.rows, info.rows) << static_cast<uint32_t>(c.format);
        EXPECT_EQ(c.size, info.size) << static_cast<uint32_t>(c.format);
    }
    EXPECT_EQ(12u, Gpu::FormatBits(Gpu::Format::NV12));
    EXPECT_EQ(24u, Gpu::FormatBits(Gpu::Format::P010));
    EXPECT_EQ(16u, Gpu::FormatBits(Gpu::Format::A8P8));
    EXPECT_EQ(8u, Gpu::FormatBits(Gpu::Format::AI44));
    EXPECT_EQ(4u, Gpu::FormatBits(Gpu::Format::BC4_Snorm));
    EXPECT_EQ(0u, Gpu::FormatBits(static_cast<Gpu::Format>(116)));
}

TEST_F(DdsTextureLoaderTest, ALevelBeyond32BitsIsNotSupported) {
    DdsImageSpec spec = ExtendedSpec(2, 3, 1); // R32G32B32A32_FLOAT
    spec.width = 16384;
    spec.height = 16384;
    EXPECT_EQ(Gpu::Status::NotSupported, Load(BuildDdsFile(spec, std::vector<uint8_t>(64))));
}

// The general decoder and the engine's own DDS reader.
TEST_F(DdsTextureLoaderTest, TheGeneralDecoderGivesDdsFilesAMaximumSizeFromTheMipSkip) {
    DdsImageSpec spec;
    spec.width = 256;
    spec.height = 128;
    spec.mipCount = 9;
    spec.headerFlags |= 0x20000;
    spec.pixelFlags = 0x4;
    spec.fourCC = DdsFourCC("DXT1");
    std::vector<uint8_t> surfaces;
    uint32_t w = 256;
    uint32_t h = 128;
    for (uint8_t level = 0; level < 9; ++level) {
        surfaces.insert(surfaces.end(), size_t{std::max(1u, (w + 3) / 4)} * 8 * std::max(1u, (h + 3) / 4),
                        static_cast<uint8_t>(level + 1));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    const std::vector<uint8_t> file = BuildDdsFile(spec, surfaces);
    for (int reader = 0; reader < 2; ++reader) {
        NativeTextureHolder holder;
        const TextureFileData data{file.data(), file.size(), 2};
        ASSERT_EQ(0, reader == 0 ? DecodeGeneralTexture(&holder, data) : DecodeDdsTexture(&holder, data));
        ASSERT_TRUE(holder.texture);
        Gpu::Texture2DDesc desc;
        holder.texture->GetDesc(&desc);
        EXPECT_EQ(64u, desc.width);
        EXPECT_EQ(32u, desc.height);
        EXPECT_EQ(7u, desc.mipLevels);
        // The first data follows the 16,384 + 4,096 bytes of the two skipped levels.
        EXPECT_EQ(3, GpuHarness::Contents(holder.texture.Get(), 0).front());
        EXPECT_TRUE(holder.shaderResourceView);
    }
}

TEST_F(DdsTextureLoaderTest, TheEngineReaderWidens24BitFilesAndRefusesShortOnes) {
    DdsImageSpec spec = RgbaSpec(2, 1);
    spec.pixelFlags = 0x40;
    spec.bitCount = 24;
    spec.masks[0] = 0xFF0000;
    spec.masks[2] = 0xFF;
    spec.masks[3] = 0;
    const std::vector<uint8_t> file = BuildDdsFile(spec, {1, 2, 3, 4, 5, 6});
    NativeTextureHolder holder;
    ASSERT_EQ(0, DecodeDdsTexture(&holder, {file.data(), file.size(), 0}));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}), GpuHarness::Contents(holder.texture.Get(), 0));

    const std::vector<uint8_t> rgba = RgbaFile(4, 4);
    const TextureFileData shortFiles[] = {{rgba.data(), 100, 0}, {rgba.data(), rgba.size() - 1, 0}};
    for (const TextureFileData& data : shortFiles) {
        NativeTextureHolder refused;
        EXPECT_EQ(-1, DecodeDdsTexture(&refused, data));
        EXPECT_FALSE(refused.texture);
    }
    DdsImageSpec unknown = RgbaSpec(4, 4);
    unknown.pixelFlags = 0x4;
    unknown.fourCC = DdsFourCC("ATI2"); // known to the loader, not to this reader
    const std::vector<uint8_t> other = BuildDdsFile(unknown, std::vector<uint8_t>(16));
    NativeTextureHolder refused;
    EXPECT_EQ(-1, DecodeDdsTexture(&refused, {other.data(), other.size(), 0}));
    ASSERT_EQ(0, DecodeGeneralTexture(&refused, {other.data(), other.size(), 0}));
}

TEST(TextureDecoderLoaders, TheGeneralDecoderClaimsEverythingAndTheDdsReaderOnlyDdsFiles) {
    GeneralImageLoader general;
    DdsImageLoader dds;
    const uint8_t ddsBytes[] = {'D', 'D', 'S', ' ', 0};
    const uint8_t pngBytes[] = {0x89, 'P', 'N', 'G'};
    EXPECT_TRUE(general.Claims({pngBytes, sizeof(pngBytes), 0}));
    EXPECT_TRUE(general.Claims({ddsBytes, sizeof(ddsBytes), 0}));
    EXPECT_TRUE(dds.Claims({ddsBytes, sizeof(ddsBytes), 0}));
    EXPECT_FALSE(dds.Claims({pngBytes, sizeof(pngBytes), 0}));
    ImageLoaderList list;
    list.Append(&general);
    list.Append(&dds);
    EXPECT_EQ(&general, list.FindLoader({ddsBytes, sizeof(ddsBytes), 0})); // the DDS reader is never reached
}

} // namespace
} // namespace Vantor
