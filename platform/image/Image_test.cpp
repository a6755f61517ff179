#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Platform::Image {
namespace {

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        m_factory = CreateFactory(2);
        ASSERT_NE(nullptr, m_factory);
    }
    void TearDown() override { Harness::Reset(); }

    std::unique_ptr<Factory> m_factory;
};

TEST_F(ImageTest, PngLayoutsDecodeToTheirPixelFormats) {
    struct Case {
        uint32_t channels;
        PixelFormat format;
    };
    const Case cases[] = {{1, PixelFormat::Format8bppGray},
                          {2, PixelFormat::Format32bppRGBA},
                          {3, PixelFormat::Format24bppRGB},
                          {4, PixelFormat::Format32bppRGBA}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(3 * 2 * c.channels);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(10 + i);
        }
        const std::vector<uint8_t> png = EncodePng(3, 2, c.channels, pixels);
        Frame frame;
        ASSERT_EQ(Result::kOk, m_factory->Decode(png.data(), png.size(), &frame)) << c.channels;
        EXPECT_EQ(Container::Png, frame.container);
        EXPECT_EQ(c.format, frame.bitmap.format) << c.channels;
        EXPECT_EQ(3u, frame.bitmap.width);
        EXPECT_EQ(2u, frame.bitmap.height);
        if (c.channels != 2) {
            EXPECT_EQ(pixels, frame.bitmap.pixels) << c.channels;
        }
    }
    const std::vector<uint8_t> gray = EncodePng(1, 1, 2, {7, 200});
    Frame frame;
    ASSERT_EQ(Result::kOk, m_factory->Decode(gray.data(), gray.size(), &frame));
    EXPECT_EQ((std::vector<uint8_t>{7, 7, 7, 200}), frame.bitmap.pixels);
}

TEST_F(ImageTest, PalettePngsKeepTheirIndicesAndPaletteWithAlpha) {
    const std::vector<uint8_t> png = EncodePalettePng(2, 1, {1, 0}, {0xFF102030, 0x80405060});
    Frame frame;
    ASSERT_EQ(Result::kOk, m_factory->Decode(png.data(), png.size(), &frame));
    EXPECT_EQ(PixelFormat::Format8bppIndexed, frame.bitmap.format);
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), frame.bitmap.pixels);
    EXPECT_EQ((std::vector<uint32_t>{0xFF102030, 0x80405060}), frame.bitmap.palette);
    Bitmap rgba;
    ASSERT_EQ(Result::kOk, m_factory->Convert(frame.bitmap, PixelFormat::Format32bppRGBA, &rgba));
    EXPECT_EQ((std::vector<uint8_t>{0x40, 0x50, 0x60, 0x80, 0x10, 0x20, 0x30, 0xFF}), rgba.pixels);
}

TEST_F(ImageTest, MetadataAnswersTheSrgbChunkAndTheExifColorSpace) {
    const std::vector<uint8_t> plain = EncodePng(1, 1, 3, {1, 2, 3});
    const std::vector<uint8_t> srgb = EncodePng(1, 1, 3, {1, 2, 3}, 0);
    const std::vector<uint8_t> jpeg = EncodeJpeg(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 128), 1);
    const std::vector<uint8_t> bareJpeg = EncodeJpeg(8, 8, 1, std::vector<uint8_t>(8 * 8, 128));
    Frame frame;
    uint8_t intent = 9;
    uint16_t colorSpace = 0;
    ASSERT_EQ(Result::kOk, m_factory->Decode(plain.data(), plain.size(), &frame));
    EXPECT_EQ(Result::kPropertyNotFound, frame.QueryMetadataByte("/sRGB/RenderingIntent", &intent));
    ASSERT_EQ(Result::kOk, m_factory->Decode(srgb.data(), srgb.size(), &frame));
    EXPECT_EQ(Result::kOk, frame.QueryMetadataByte("/sRGB/RenderingIntent", &intent));
    EXPECT_EQ(0, intent);
    EXPECT_EQ(Result::kPropertyNotFound, frame.QueryMetadataUShort("System.Image.ColorSpace", &colorSpace));
    ASSERT_EQ(Result::kOk, m_factory->Decode(jpeg.data(), jpeg.size(), &frame));
    EXPECT_EQ(Container::Jpeg, frame.container);
    EXPECT_EQ(PixelFormat::Format24bppBGR, frame.bitmap.format);
    EXPECT_EQ(Result::kOk, frame.QueryMetadataUShort("System.Image.ColorSpace", &colorSpace));
    EXPECT_EQ(1, colorSpace);
    ASSERT_EQ(Result::kOk, m_factory->Decode(bareJpeg.data(), bareJpeg.size(), &frame));
    EXPECT_EQ(PixelFormat::Format8bppGray, frame.bitmap.format);
    EXPECT_EQ(Result::kPropertyNotFound, frame.QueryMetadataUShort("System.Image.ColorSpace", &colorSpace));
}

TEST_F(ImageTest, BmpRowsComeTopFirstAndBadDataIsRefused) {
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 2 x 2, BGR
    const std::vector<uint8_t> bmp = EncodeBmp(2, 2, 24, pixels);
    Frame frame;
    ASSERT_EQ(Result::kOk, m_factory->Decode(bmp.data(), bmp.size(), &frame));
    EXPECT_EQ(PixelFormat::Format24bppBGR, frame.bitmap.format);
    EXPECT_EQ(pixels, frame.bitmap.pixels);

    const std::vector<uint8_t> garbage(64, 'x');
    EXPECT_EQ(Result::kComponentNotFound, m_factory->Decode(garbage.data(), garbage.size(), &frame));
    std::vector<uint8_t> png = EncodePng(4, 4, 4, std::vector<uint8_t>(64, 1));
    png.resize(png.size() / 2);
    EXPECT_EQ(Result::kBadImage, m_factory->Decode(png.data(), png.size(), &frame));
    std::vector<uint8_t> shortBmp = bmp;
    shortBmp.resize(60);
    EXPECT_EQ(Result::kBadImage, m_factory->Decode(shortBmp.data(), shortBmp.size(), &frame));
    std::vector<uint8_t> shortJpeg = EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 9));
    shortJpeg.resize(20);
    EXPECT_EQ(Result::kBadImage, m_factory->Decode(shortJpeg.data(), shortJpeg.size(), &frame));
}

TEST_F(ImageTest, TheConverterAndScalerWorkAndCanBeMadeToFail) {
    Bitmap bgr;
    bgr.width = 4;
    bgr.height = 2;
    bgr.format = PixelFormat::Format24bppBGR;
    bgr.stride = 12;
    bgr.pixels = {0, 0, 200, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 100, 0, 0, 0, 0, 0, 0};
    Bitmap rgba;
    ASSERT_EQ(Result::kOk, m_factory->Convert(bgr, PixelFormat::Format32bppRGBA, &rgba));
    EXPECT_EQ(200, rgba.pixels[0]);
    EXPECT_EQ(255, rgba.pixels[3]);
    Bitmap half;
    ASSERT_EQ(Result::kOk, m_factory->Scale(bgr, 2, 1, &half));
    EXPECT_EQ(PixelFormat::Format24bppBGR, half.format);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 150, 0, 0, 0}), half.pixels); // area averages

    std::vector<uint8_t> copy(2 * 8, 0xEE);
    EXPECT_EQ(Result::kOk, half.CopyPixels(8, copy.size(), copy.data()));
    EXPECT_EQ(0xEE, copy[6]);
    EXPECT_EQ(Result::kInvalidArg, half.CopyPixels(5, copy.size(), copy.data()));

    Harness::FailConversions(true);
    EXPECT_FALSE(m_factory->CanConvert(PixelFormat::Format24bppBGR, PixelFormat::Format32bppRGBA));
    EXPECT_EQ(Result::kUnsupportedConversion, m_factory->Convert(bgr, PixelFormat::Format32bppRGBA, &rgba));
    Harness::FailConversions(false);
    EXPECT_FALSE(m_factory->CanConvert(PixelFormat::Format32bppRGBE, PixelFormat::Format32bppRGBA));
}

TEST_F(ImageTest, FactoriesExistUpToTheOfferedVersionAndDecodesAreLogged) {
    Harness::SetFactoryVersion(1);
    EXPECT_EQ(nullptr, CreateFactory(2));
    ASSERT_NE(nullptr, CreateFactory(1));
    Harness::SetFactoryVersion(0);
    EXPECT_EQ(nullptr, CreateFactory(1));

    const std::vector<uint8_t> png = EncodePng(5, 3, 1, std::vector<uint8_t>(15, 4));
    Frame frame;
    ASSERT_EQ(Result::kOk, m_factory->Decode(png.data(), png.size(), &frame));
    Harness::RecordSrgbDecision(frame, true);
    const std::vector<Harness::DecodeRecord> log = Harness::DecodeLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(Container::Png, log[0].container);
    EXPECT_EQ(PixelFormat::Format8bppGray, log[0].format);
    EXPECT_EQ(5u, log[0].width);
    EXPECT_EQ(1, log[0].srgb);
    EXPECT_STREQ("128bppRGBAFloat", PixelFormatName(PixelFormat::Format128bppRGBAFloat));
    EXPECT_EQ(40u, PixelFormatBits(PixelFormat::Format40bppCMYKAlpha));
}

} // namespace
} // namespace Platform::Image
