#include "engine/graphics/WicTextureLoader.h"

#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/TextureDecoders.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;
namespace Img = Platform::Image;

class WicTextureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Img::Harness::Reset();
        Testing::ResetWicFactory();
        ASSERT_TRUE(m_device.Create());
    }
    void TearDown() override {
        m_texture.Reset();
        m_view.Reset();
        m_device.Destroy();
        Testing::ResetWicFactory();
        Img::Harness::Reset();
        EXPECT_EQ(0u, GpuHarness::LiveObjectCount()) << "native objects leaked";
    }

    Gpu::Status Load(const std::vector<uint8_t>& file, size_t maxSize = 0) {
        return CreateWicTexture(m_device.GetDevice(), file.data(), file.size(), maxSize, m_texture.Put(),
                                m_view.Put());
    }
    Gpu::Texture2DDesc Desc() {
        Gpu::Ref<Gpu::Texture2D> texture;
        Gpu::Texture2DDesc desc;
        if (m_texture && Gpu::Succeeded(Gpu::QueryResource(m_texture.Get(), texture.Put()))) {
            texture->GetDesc(&desc);
        }
        return desc;
    }

    PublishedTestDevice m_device;
    Gpu::Ref<Gpu::Resource> m_texture;
    Gpu::Ref<Gpu::ShaderResourceView> m_view;
};

TEST_F(WicTextureLoaderTest, LargeImagesKeepTheirSizeUpToTheLimitAndScaleKeepingTheAspect) {
    const std::vector<uint8_t> png = Img::EncodePng(4096, 1024, 1, std::vector<uint8_t>(4096 * 1024, 77));
    ASSERT_EQ(Gpu::Status::Ok, Load(png));
    EXPECT_EQ(4096u, Desc().width);
    EXPECT_EQ(1024u, Desc().height);
    EXPECT_EQ(Gpu::Format::R8_Unorm, Desc().format);
    ASSERT_EQ(Gpu::Status::Ok, Load(png, 1024));
    EXPECT_EQ(1024u, Desc().width);
    EXPECT_EQ(256u, Desc().height);
    EXPECT_EQ(77, GpuHarness::Contents(m_texture.Get(), 0)[500]);
    EXPECT_EQ(1u, Desc().mipLevels);
}

TEST_F(WicTextureLoaderTest, FormatsComeFromTheTablesMetadataAndDeviceSupport) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        Gpu::Format format;
        int srgb;
    };
    const std::vector<uint8_t> bgr = {10, 20, 30, 40, 50, 60};
    const Case cases[] = {
        {"BgrBitmap", Img::EncodeBmp(2, 1, 24, bgr), Gpu::Format::R8G8B8A8_Unorm, 0},
        {"Bitmap32", Img::EncodeBmp(1, 1, 32, {1, 2, 3, 4}), Gpu::Format::B8G8R8X8_Unorm, 0},
        {"JpegColorSpace1", Img::EncodeJpeg(8, 8, 3, std::vector<uint8_t>(192, 90), 1),
         Gpu::Format::R8G8B8A8_Unorm_Srgb, 1},
        {"JpegColorSpace2", Img::EncodeJpeg(8, 8, 3, std::vector<uint8_t>(192, 90), 2), Gpu::Format::R8G8B8A8_Unorm,
         0},
        {"PalettePng", Img::EncodePalettePng(2, 2, {0, 1, 1, 0}, {0xFF000000, 0xFFFFFFFF}),
         Gpu::Format::R8G8B8A8_Unorm, 0},
        {"SrgbPng", Img::EncodePng(2, 2, 4, std::vector<uint8_t>(16, 3), 1), Gpu::Format::R8G8B8A8_Unorm_Srgb, 1},
        {"GrayPng", Img::EncodePng(2, 2, 1, std::vector<uint8_t>(4, 3)), Gpu::Format::R8_Unorm, 0},
    };
    for (const Case& c : cases) {
        Img::Harness::Reset();
        ASSERT_EQ(Gpu::Status::Ok, Load(c.file)) << c.name;
        EXPECT_EQ(c.format, Desc().format) << c.name;
        ASSERT_EQ(1u, Img::Harness::DecodeLog().size()) << c.name;
        EXPECT_EQ(c.srgb, Img::Harness::DecodeLog()[0].srgb) << c.name;
    }
    ASSERT_EQ(Gpu::Status::Ok, Load(cases[0].file));
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}), GpuHarness::Contents(m_texture.Get(), 0));

    // A format the device cannot make 2D textures of falls back to 32-bit RGBA.
    GpuHarness::SetFormatSupport(Gpu::Format::R8_Unorm, Gpu::FormatSupport::Buffer);
    ASSERT_EQ(Gpu::Status::Ok, Load(cases[6].file));
    EXPECT_EQ(Gpu::Format::R8G8B8A8_Unorm, Desc().format);
    std::vector<uint8_t> widened = GpuHarness::Contents(m_texture.Get(), 0);
    widened.resize(4);
    EXPECT_EQ((std::vector<uint8_t>{3, 3, 3, 255}), widened);
}

TEST_F(WicTextureLoaderTest, FailuresGiveTheirStatusBeforeOrAfterDecoding) {
    const std::vector<uint8_t> bgr = Img::EncodeBmp(2, 1, 24, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Gpu::Status::Fail, CreateWicTexture(m_device.GetDevice(), bgr.data(), 0, 0, m_texture.Put(),
                                                  m_view.Put()));
    EXPECT_TRUE(Img::Harness::DecodeLog().empty()); // nothing decoded
    EXPECT_EQ(Gpu::Status::FileTooLarge, CreateWicTexture(m_device.GetDevice(), bgr.data(), size_t{1} << 32, 0,
                                                          m_texture.Put(), m_view.Put()));
    EXPECT_EQ(Gpu::Status::InvalidArg, CreateWicTexture(nullptr, bgr.data(), bgr.size(), 0, m_texture.Put(),
                                                        m_view.Put()));
    EXPECT_EQ(Gpu::Status::InvalidArg, CreateWicTexture(m_device.GetDevice(), bgr.data(), bgr.size(), 0, nullptr,
                                                        nullptr));

    Img::Harness::FailConversions(true);
    EXPECT_EQ(Gpu::Status::Unexpected, Load(bgr));
    Img::Harness::FailConversions(false);

    const std::vector<uint8_t> garbage(32, 'z');
    EXPECT_TRUE(Gpu::Failed(Load(garbage)));

    GpuHarness::FailNext(GpuHarness::Fault::ShaderResourceView, 1, Gpu::Status::OutOfMemory);
    EXPECT_EQ(Gpu::Status::OutOfMemory, Load(bgr));
    EXPECT_FALSE(m_texture);
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));

    Img::Harness::SetFactoryVersion(0);
    Testing::ResetWicFactory();
    EXPECT_EQ(nullptr, GetWicFactory());
    EXPECT_EQ(Gpu::Status::NoInterface, Load(bgr));
    EXPECT_EQ(0u, WicBitsPerPixel(Img::PixelFormat::Format32bppRGBA));
}

TEST_F(WicTextureLoaderTest, TheTablesAndTheFactoryVersion) {
    EXPECT_TRUE(IsWicFactory2());
    EXPECT_EQ(Gpu::Format::R32G32B32_Float, WicToDxgiFormat(Img::PixelFormat::Format96bppRGBFloat));
    EXPECT_EQ(Gpu::Format::A8_Unorm, WicToDxgiFormat(Img::PixelFormat::Format8bppAlpha));
    EXPECT_EQ(Gpu::Format::Unknown, WicToDxgiFormat(Img::PixelFormat::Format24bppBGR));
    EXPECT_EQ(Img::PixelFormat::Format64bppRGBAHalf, WicConversionTarget(Img::PixelFormat::Format48bppRGBHalf));
    EXPECT_EQ(Img::PixelFormat::Format128bppRGBAFloat, WicConversionTarget(Img::PixelFormat::Format32bppRGBE));
    EXPECT_EQ(Img::PixelFormat::Unknown, WicConversionTarget(Img::PixelFormat::Format32bppRGBA));
    EXPECT_EQ(128u, WicBitsPerPixel(Img::PixelFormat::Format128bppRGBAFloat));

    Img::Harness::SetFactoryVersion(1);
    Testing::ResetWicFactory();
    EXPECT_NE(nullptr, GetWicFactory());
    EXPECT_FALSE(IsWicFactory2());
    EXPECT_EQ(Gpu::Format::Unknown, WicToDxgiFormat(Img::PixelFormat::Format96bppRGBFloat));
}

TEST_F(WicTextureLoaderTest, TheGeneralDecoderSendsOtherImagesHereAndMapsFailures) {
    const std::vector<uint8_t> png = Img::EncodePng(3, 3, 4, std::vector<uint8_t>(36, 8));
    NativeTextureHolder holder;
    ASSERT_EQ(0, DecodeGeneralTexture(&holder, {png.data(), png.size(), 3}));
    ASSERT_TRUE(holder.texture);
    Gpu::Texture2DDesc desc;
    holder.texture->GetDesc(&desc);
    EXPECT_EQ(3u, desc.width); // no maximum for image files
    const std::vector<uint8_t> garbage(32, 'z');
    NativeTextureHolder refused;
    EXPECT_EQ(-1, DecodeGeneralTexture(&refused, {garbage.data(), garbage.size(), 0}));
    EXPECT_FALSE(refused.texture);
}

} // namespace
} // namespace Vantor
