#pragma once
// The imaging layer: decoding of PNG (libpng), JPEG (libjpeg-turbo) and BMP (our own reader)
// images held in memory into bitmaps of named pixel formats, the metadata the loaders ask for
// (the PNG sRGB chunk, the JPEG Exif colour space), a format converter, an area-averaging
// ("Fant") scaler and CopyPixels. A factory of version 2 or 1 stands for what the machine offers;
// the harness chooses it, can make conversions fail and keeps a log of what was decoded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Image {

// Result codes (the values of the Windows imaging interfaces).
namespace Result {
constexpr int32_t kOk = 0;
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);
constexpr int32_t kComponentNotFound = static_cast<int32_t>(0x88982F50); // no decoder for the data
constexpr int32_t kBadImage = static_cast<int32_t>(0x88982F60);          // the decoder refused the data
constexpr int32_t kUnsupportedConversion = static_cast<int32_t>(0x88982F80);
constexpr int32_t kPropertyNotFound = static_cast<int32_t>(0x88982F40);
} // namespace Result

// Pixel formats, named after the imaging formats they stand for.
enum class PixelFormat : uint32_t {
    Unknown = 0,
    BlackWhite,
    Format2bppGray,
    Format4bppGray,
    Format8bppGray,
    Format1bppIndexed,
    Format2bppIndexed,
    Format4bppIndexed,
    Format8bppIndexed,
    Format16bppGrayFixedPoint,
    Format32bppGrayFixedPoint,
    Format16bppBGR555,
    Format16bppBGR565,
    Format16bppBGRA5551,
    Format32bppBGR101010,
    Format32bppRGBA1010102,
    Format32bppRGBA1010102XR,
    Format24bppBGR,
    Format24bppRGB,
    Format32bppBGR,
    Format32bppBGRA,
    Format32bppPBGRA,
    Format32bppRGBA,
    Format32bppPRGBA,
    Format32bppRGB,
    Format48bppRGB,
    Format48bppBGR,
    Format64bppRGBA,
    Format64bppBGRA,
    Format64bppPRGBA,
    Format64bppPBGRA,
    Format64bppRGB,
    Format48bppRGBFixedPoint,
    Format48bppBGRFixedPoint,
    Format64bppRGBAFixedPoint,
    Format64bppBGRAFixedPoint,
    Format64bppRGBFixedPoint,
    Format64bppRGBHalf,
    Format48bppRGBHalf,
    Format64bppRGBAHalf,
    Format64bppPRGBAHalf,
    Format96bppRGBFloat,
    Format96bppRGBFixedPoint,
    Format128bppRGBAFloat,
    Format128bppPRGBAFloat,
    Format128bppRGBFloat,
    Format128bppRGBAFixedPoint,
    Format128bppRGBFixedPoint,
    Format32bppRGBE,
    Format32bppCMYK,
    Format40bppCMYKAlpha,
    Format64bppCMYK,
    Format80bppCMYKAlpha,
    Format32bppGrayFloat,
    Format16bppGrayHalf,
    Format16bppGray,
    Format8bppAlpha,
    Count,
};

// Bits per pixel of a format; 0 for Unknown.
uint32_t PixelFormatBits(PixelFormat format);
// The format's name as the imaging formats spell it ("32bppRGBA").
const char* PixelFormatName(PixelFormat format);

enum class Container : uint32_t { Unknown = 0, Png, Jpeg, Bmp };

// Pixels of one format: rows of stride bytes, and a palette (0xAARRGGBB) for indexed formats.
struct Bitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    PixelFormat format = PixelFormat::Unknown;
    uint32_t stride = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> palette;

    // Copies every row into buffer with the given stride. kInvalidArg when the stride is below a
    // row's bytes or the buffer cannot hold the rows.
    int32_t CopyPixels(uint32_t bufferStride, size_t bufferSize, uint8_t* buffer) const;
};

// Frame 0 of a decoded image, with the metadata its container carries.
struct Frame {
    Container container = Container::Unknown;
    Bitmap bitmap;
    bool hasSrgbIntent = false; // PNG: the sRGB chunk
    uint8_t srgbIntent = 0;
    bool hasColorSpace = false; // JPEG: Exif ColorSpace
    uint16_t colorSpace = 0;
    size_t logIndex = 0; // the decode log entry of this frame

    // "/sRGB/RenderingIntent" (PNG) as an unsigned byte; kPropertyNotFound when absent.
    int32_t QueryMetadataByte(const std::string& name, uint8_t* out) const;
    // "System.Image.ColorSpace" (JPEG) as an unsigned 16-bit value; kPropertyNotFound when absent.
    int32_t QueryMetadataUShort(const std::string& name, uint16_t* out) const;
};

class Factory {
public:
    explicit Factory(int version) : m_version(version) {}
    int Version() const { return m_version; }

    // Decodes frame 0 of a PNG, JPEG or BMP image.
    int32_t Decode(const void* data, size_t size, Frame* out) const;
    // Whether a converter turns from into to (false while the harness forces conversion failures).
    bool CanConvert(PixelFormat from, PixelFormat to) const;
    // Converts with error diffusion (the layer rounds), no palette and alpha threshold 0.
    int32_t Convert(const Bitmap& source, PixelFormat to, Bitmap* out) const;
    // Area-averaging scale to width x height; the result keeps the source format where the layer can
    // write it, else 32bppRGBA (8-bit sources) or 64bppRGBA.
    int32_t Scale(const Bitmap& source, uint32_t width, uint32_t height, Bitmap* out) const;

private:
    int m_version;
};

// A factory of the version, or null when the machine (the harness) does not offer it.
std::unique_ptr<Factory> CreateFactory(int version);

// Writers for tests and sample data. Pixels: rows of width x channels bytes (gray 1, gray+alpha 2,
// RGB 3, RGBA 4 channels, 8 bits each). srgbIntent >= 0 writes an sRGB chunk.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint32_t channels, const std::vector<uint8_t>& pixels,
                               int srgbIntent = -1);
// An 8-bit palette PNG: one index byte per pixel and palette entries 0xAARRGGBB.
std::vector<uint8_t> EncodePalettePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint32_t>& palette);
// A baseline JPEG of 1 (gray) or 3 (RGB) channels; colorSpace >= 0 writes an Exif block with it.
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, uint32_t channels, const std::vector<uint8_t>& pixels,
                                int colorSpace = -1);
// An uncompressed BMP of 24 or 32 bits; pixels are rows of B, G, R (and A) bytes, top row first.
std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, uint32_t bits, const std::vector<uint8_t>& pixels);

namespace Harness {

// What was decoded, and what the loaders learnt of its colour space.
struct DecodeRecord {
    Container container = Container::Unknown;
    PixelFormat format = PixelFormat::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    int srgb = -1; // -1 not asked; 0 asked and not sRGB; 1 asked and sRGB
};

// Back to version 2 offered, conversions working, an empty log.
void Reset();
// The highest factory version offered: 2, 1 or 0 (none).
void SetFactoryVersion(int version);
// Makes every converter refuse while set.
void FailConversions(bool fail);
std::vector<DecodeRecord> DecodeLog();
// Records the sRGB decision taken for the frame.
void RecordSrgbDecision(const Frame& frame, bool srgb);

} // namespace Harness

} // namespace Platform::Image
