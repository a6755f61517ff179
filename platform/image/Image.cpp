#include "platform/image/Image.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <jpeglib.h>

namespace Platform::Image {

namespace {

struct FormatInfo {
    const char* name;
    uint32_t bits;
};

// In the order of PixelFormat.
constexpr FormatInfo kImageFormats[] = {
    {"Unknown", 0},
    {"BlackWhite", 1},
    {"2bppGray", 2},
    {"4bppGray", 4},
    {"8bppGray", 8},
    {"1bppIndexed", 1},
    {"2bppIndexed", 2},
    {"4bppIndexed", 4},
    {"8bppIndexed", 8},
    {"16bppGrayFixedPoint", 16},
    {"32bppGrayFixedPoint", 32},
    {"16bppBGR555", 16},
    {"16bppBGR565", 16},
    {"16bppBGRA5551", 16},
    {"32bppBGR101010", 32},
    {"32bppRGBA1010102", 32},
    {"32bppRGBA1010102XR", 32},
    {"24bppBGR", 24},
    {"24bppRGB", 24},
    {"32bppBGR", 32},
    {"32bppBGRA", 32},
    {"32bppPBGRA", 32},
    {"32bppRGBA", 32},
    {"32bppPRGBA", 32},
    {"32bppRGB", 32},
    {"48bppRGB", 48},
    {"48bppBGR", 48},
    {"64bppRGBA", 64},
    {"64bppBGRA", 64},
    {"64bppPRGBA", 64},
    {"64bppPBGRA", 64},
    {"64bppRGB", 64},
    {"48bppRGBFixedPoint", 48},
    {"48bppBGRFixedPoint", 48},
    {"64bppRGBAFixedPoint", 64},
    {"64bppBGRAFixedPoint", 64},
    {"64bppRGBFixedPoint", 64},
    {"64bppRGBHalf", 64},
    {"48bppRGBHalf", 48},
    {"64bppRGBAHalf", 64},
    {"64bppPRGBAHalf", 64},
    {"96bppRGBFloat", 96},
    {"96bppRGBFixedPoint", 96},
    {"128bppRGBAFloat", 128},
    {"128bppPRGBAFloat", 128},
    {"128bppRGBFloat", 128},
    {"128bppRGBAFixedPoint", 128},
    {"128bppRGBFixedPoint", 128},
    {"32bppRGBE", 32},
    {"32bppCMYK", 32},
    {"40bppCMYKAlpha", 40},
    {"64bppCMYK", 64},
    {"80bppCMYKAlpha", 80},
    {"32bppGrayFloat", 32},
    {"16bppGrayHalf", 16},
    {"16bppGray", 16},
    {"8bppAlpha", 8},
};
static_assert(std::size(kImageFormats) == static_cast<size_t>(PixelFormat::Count));

struct ImageHarnessState {
    std::mutex lock;
    int version = 2;
    bool failConversions = false;
    std::vector<Harness::DecodeRecord> log;
};

ImageHarnessState& ImageState() {
    static ImageHarnessState state;
    return state;
}

size_t RecordDecode(Container container, const Bitmap& bitmap) {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.log.push_back(Harness::DecodeRecord{container, bitmap.format, bitmap.width, bitmap.height, -1});
    return state.log.size() - 1;
}

uint64_t RowBytes(PixelFormat format, uint32_t width) {
    return (static_cast<uint64_t>(width) * PixelFormatBits(format) + 7) / 8;
}

bool AllocateBitmap(Bitmap* bitmap, uint32_t width, uint32_t height, PixelFormat format) {
    const uint64_t stride = RowBytes(format, width);
    const uint64_t bytes = stride * height;
    if (stride > UINT32_MAX || bytes > (uint64_t{1} << 34)) {
        return false;
    }
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    bitmap->stride = static_cast<uint32_t>(stride);
    bitmap->pixels.assign(static_cast<size_t>(bytes), 0);
    bitmap->palette.clear();
    return true;
}

// ---- PNG ---------------------------------------------------------------------------------

struct PngReadSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void PngReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) {
        png_error(png, "read past the end of the image");
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void PngWarningIgnored(png_structp, png_const_charp) {}

int32_t DecodePngImage(const uint8_t* data, size_t size, Frame* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarningIgnored);
    if (png == nullptr) {
        return Result::kOutOfMemory;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::kOutOfMemory;
    }
    PngReadSource source{data, size, 0};
    // Declared before the jump point: a failed read jumps back over anything made after it.
    std::vector<png_bytep> rows;
    std::vector<uint32_t> palette;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Result::kBadImage;
    }
    png_set_read_fn(png, &source, PngReadFromMemory);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    PixelFormat format = PixelFormat::Unknown;
    switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p unused = nullptr;
        if (hasTrns) {
            png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
        }
        for (int i = 0; i < count; ++i) {
            const uint32_t a = i < alphaCount ? alpha[i] : 255;
            palette.push_back(a << 24 | static_cast<uint32_t>(entries[i].red) << 16 |
                              static_cast<uint32_t>(entries[i].green) << 8 | entries[i].blue);
        }
        if (bitDepth < 8) {
            png_set_packing(png);
        }
        format = PixelFormat::Format8bppIndexed;
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
        if (hasTrns) {
            png_set_tRNS_to_alpha(png);
            png_set_gray_to_rgb(png);
            if (bitDepth < 8) {
                png_set_expand_gray_1_2_4_to_8(png);
            }
            format = bitDepth == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppRGBA;
        } else if (bitDepth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
            format = PixelFormat::Format8bppGray;
        } else {
            format = bitDepth == 16 ? PixelFormat::Format16bppGray : PixelFormat::Format8bppGray;
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_gray_to_rgb(png);
        format = bitDepth == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppRGBA;
        break;
    case PNG_COLOR_TYPE_RGB:
        if (hasTrns) {
            png_set_tRNS_to_alpha(png);
            format = bitDepth == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppRGBA;
        } else {
            format = bitDepth == 16 ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
        }
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = bitDepth == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppRGBA;
        break;
    default:
        break;
    }
    if (bitDepth == 16) {
        png_set_swap(png); // the 16-bit formats are little-endian
    }
    if (format == PixelFormat::Unknown || png_set_interlace_handling(png) < 1) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Result::kBadImage;
    }
    png_read_update_info(png, info);
    Bitmap& bitmap = out->bitmap;
    if (!AllocateBitmap(&bitmap, width, height, format) || png_get_rowbytes(png, info) != bitmap.stride) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Result::kBadImage;
    }
    bitmap.palette = palette;
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) {
        rows[y] = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride;
    }
    png_read_image(png, rows.data());
    int intent = 0;
    if (png_get_sRGB(png, info, &intent) != 0) {
        out->hasSrgbIntent = true;
        out->srgbIntent = static_cast<uint8_t>(intent);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    out->container = Container::Png;
    return Result::kOk;
}

// ---- JPEG --------------------------------------------------------------------------------

struct JpegErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
    auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    longjmp(trap->jump, 1);
}

void JpegMessageIgnored(j_common_ptr) {}

uint32_t ExifWord(const uint8_t* p, bool little, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const uint32_t b = p[little ? i : bytes - 1 - i];
        value |= b << (8 * i);
    }
    return value;
}

// Finds a tag of an IFD within the TIFF block; false when it is absent or out of bounds.
bool FindExifTag(const uint8_t* tiff, size_t size, bool little, uint32_t ifd, uint16_t tag, uint32_t* type,
                 const uint8_t** value) {
    if (ifd > size || size - ifd < 2) {
        return false;
    }
    const uint32_t count = ExifWord(tiff + ifd, little, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = ifd + 2 + static_cast<uint64_t>(i) * 12;
        if (entry + 12 > size) {
            return false;
        }
        if (ExifWord(tiff + entry, little, 2) == tag) {
            *type = ExifWord(tiff + entry + 2, little, 2);
            *value = tiff + entry + 8;
            return true;
        }
    }
    return false;
}

// ColorSpace (0xA001) of the Exif sub-IFD of an APP1 "Exif" block.
bool ReadExifColorSpace(const uint8_t* data, size_t size, uint16_t* out) {
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) {
        return false;
    }
    const uint8_t* tiff = data + 6;
    const size_t tiffSize = size - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        little = false;
    } else {
        return false;
    }
    const uint32_t ifd0 = ExifWord(tiff + 4, little, 4);
    uint32_t type = 0;
    const uint8_t* value = nullptr;
    if (!FindExifTag(tiff, tiffSize, little, ifd0, 0x8769, &type, &value)) {
        return false;
    }
    const uint32_t exifIfd = ExifWord(value, little, 4);
    if (!FindExifTag(tiff, tiffSize, little, exifIfd, 0xA001, &type, &value) || type != 3) {
        return false;
    }
    *out = static_cast<uint16_t>(ExifWord(value, little, 2));
    return true;
}

int32_t DecodeJpegImage(const uint8_t* data, size_t size, Frame* out) {
    jpeg_decompress_struct info;
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = JpegMessageIgnored;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return Result::kBadImage;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    PixelFormat format;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
        format = PixelFormat::Format8bppGray;
    } else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
        format = PixelFormat::Format32bppCMYK;
    } else {
        info.out_color_space = JCS_EXT_BGR;
        format = PixelFormat::Format24bppBGR;
    }
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        uint16_t colorSpace = 0;
        if (marker->marker == JPEG_APP0 + 1 && ReadExifColorSpace(marker->data, marker->data_length, &colorSpace)) {
            out->hasColorSpace = true;
            out->colorSpace = colorSpace;
        }
    }
    jpeg_start_decompress(&info);
    Bitmap& bitmap = out->bitmap;
    if (!AllocateBitmap(&bitmap, info.output_width, info.output_height, format) ||
        static_cast<uint64_t>(info.output_width) * info.output_components != bitmap.stride) {
        jpeg_destroy_decompress(&info);
        return Result::kBadImage;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bitmap.pixels.data() + static_cast<size_t>(info.output_scanline) * bitmap.stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out->container = Container::Jpeg;
    return Result::kOk;
}

// ---- BMP ---------------------------------------------------------------------------------

uint32_t BmpWord(const uint8_t* p, int bytes) {
    return ExifWord(p, true, bytes);
}

int32_t DecodeBmpImage(const uint8_t* data, size_t size, Frame* out) {
    if (size < 54) {
        return Result::kBadImage;
    }
    const uint32_t pixelOffset = BmpWord(data + 10, 4);
    const uint32_t headerSize = BmpWord(data + 14, 4);
    const int32_t width = static_cast<int32_t>(BmpWord(data + 18, 4));
    const int32_t rawHeight = static_cast<int32_t>(BmpWord(data + 22, 4));
    const uint32_t bits = BmpWord(data + 28, 2);
    const uint32_t compression = BmpWord(data + 30, 4);
    if (headerSize < 40 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0) {
        return Result::kBadImage;
    }
    const bool topDown = rawHeight < 0;
    const uint32_t height = static_cast<uint32_t>(topDown ? -rawHeight : rawHeight);
    PixelFormat format;
    switch (bits) {
    case 8:
        format = PixelFormat::Format8bppIndexed;
        break;
    case 24:
        format = PixelFormat::Format24bppBGR;
        break;
    case 32:
        format = PixelFormat::Format32bppBGR;
        break;
    default:
        return Result::kBadImage;
    }
    const uint64_t sourceStride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset > size || sourceStride * height > size - pixelOffset) {
        return Result::kBadImage;
    }
    Bitmap& bitmap = out->bitmap;
    if (!AllocateBitmap(&bitmap, static_cast<uint32_t>(width), height, format)) {
        return Result::kBadImage;
    }
    if (bits == 8) {
        uint32_t colours = BmpWord(data + 46, 4);
        colours = colours == 0 ? 256 : std::min(colours, 256u);
        const uint64_t paletteStart = 14 + static_cast<uint64_t>(headerSize);
        if (paletteStart + colours * 4ull > pixelOffset) {
            return Result::kBadImage;
        }
        for (uint32_t i = 0; i < colours; ++i) {
            bitmap.palette.push_back(0xFF000000u | (BmpWord(data + paletteStart + i * 4ull, 4) & 0xFFFFFFu));
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sourceRow = topDown ? y : height - 1 - y;
        std::memcpy(bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride,
                    data + pixelOffset + sourceRow * sourceStride, bitmap.stride);
    }
    out->container = Container::Bmp;
    return Result::kOk;
}

// ---- Pixel conversion --------------------------------------------------------------------

struct Rgba {
    float r, g, b, a;
};

uint16_t FloatToHalf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000;
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFF;
    if (std::isnan(value)) {
        return static_cast<uint16_t>(sign | 0x7E00);
    }
    if (exponent >= 31) {
        return static_cast<uint16_t>(sign | 0x7C00);
    }
    if (exponent <= 0) {
        if (exponent < -10) {
            return static_cast<uint16_t>(sign);
        }
        mantissa |= 0x800000;
        return static_cast<uint16_t>(sign | (mantissa >> (14 - exponent)));
    }
    return static_cast<uint16_t>(sign | static_cast<uint32_t>(exponent) << 10 | (mantissa >> 13));
}

uint32_t ReadLe(const uint8_t* p, int bytes) {
    return ExifWord(p, true, bytes);
}

void WriteLe(uint8_t* p, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

float ReadFloat(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

void WriteFloat(uint8_t* p, float value) {
    std::memcpy(p, &value, sizeof(value));
}

uint32_t Quantize(float value, uint32_t maximum) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(clamped * static_cast<float>(maximum)));
}

bool IsReadable(PixelFormat format) {
    switch (format) {
    case PixelFormat::BlackWhite:
    case PixelFormat::Format2bppGray:
    case PixelFormat::Format4bppGray:
    case PixelFormat::Format8bppGray:
    case PixelFormat::Format16bppGray:
    case PixelFormat::Format1bppIndexed:
    case PixelFormat::Format2bppIndexed:
    case PixelFormat::Format4bppIndexed:
    case PixelFormat::Format8bppIndexed:
    case PixelFormat::Format24bppRGB:
    case PixelFormat::Format24bppBGR:
    case PixelFormat::Format32bppRGBA:
    case PixelFormat::Format32bppBGRA:
    case PixelFormat::Format32bppBGR:
    case PixelFormat::Format32bppPBGRA:
    case PixelFormat::Format32bppPRGBA:
    case PixelFormat::Format48bppRGB:
    case PixelFormat::Format64bppRGBA:
    case PixelFormat::Format32bppCMYK:
    case PixelFormat::Format32bppGrayFloat:
    case PixelFormat::Format128bppRGBAFloat:
    case PixelFormat::Format8bppAlpha:
        return true;
    default:
        return false;
    }
}

bool IsWritable(PixelFormat format) {
    switch (format) {
    case PixelFormat::Format8bppGray:
    case PixelFormat::Format16bppGray:
    case PixelFormat::Format16bppGrayHalf:
    case PixelFormat::Format32bppGrayFloat:
    case PixelFormat::Format16bppBGRA5551:
    case PixelFormat::Format16bppBGR565:
    case PixelFormat::Format32bppRGBA1010102:
    case PixelFormat::Format24bppRGB:
    case PixelFormat::Format24bppBGR:
    case PixelFormat::Format32bppRGBA:
    case PixelFormat::Format32bppBGRA:
    case PixelFormat::Format32bppBGR:
    case PixelFormat::Format48bppRGB:
    case PixelFormat::Format64bppRGBA:
    case PixelFormat::Format64bppRGBAHalf:
    case PixelFormat::Format96bppRGBFloat:
    case PixelFormat::Format128bppRGBAFloat:
    case PixelFormat::Format8bppAlpha:
        return true;
    default:
        return false;
    }
}

Rgba ReadPixel(const Bitmap& bitmap, uint32_t x, uint32_t y) {
    const uint8_t* row = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride;
    const uint32_t bits = PixelFormatBits(bitmap.format);
    auto indexed = [&](uint32_t index) {
        const uint32_t colour = index < bitmap.palette.size() ? bitmap.palette[index] : 0xFF000000u;
        return Rgba{static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                    static_cast<float>(colour >> 24) / 255.0f};
    };
    auto packed = [&]() {
        const uint32_t bitOffset = x * bits;
        const uint32_t shift = 8 - bits - (bitOffset % 8);
        return static_cast<uint32_t>((row[bitOffset / 8] >> shift) & ((1u << bits) - 1));
    };
    const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
    switch (bitmap.format) {
    case PixelFormat::BlackWhite:
    case PixelFormat::Format2bppGray:
    case PixelFormat::Format4bppGray: {
        const float v = static_cast<float>(packed()) / static_cast<float>((1u << bits) - 1);
        return {v, v, v, 1.0f};
    }
    case PixelFormat::Format1bppIndexed:
    case PixelFormat::Format2bppIndexed:
    case PixelFormat::Format4bppIndexed:
        return indexed(packed());
    case PixelFormat::Format8bppIndexed:
        return indexed(p[0]);
    case PixelFormat::Format8bppGray: {
        const float v = static_cast<float>(p[0]) / 255.0f;
        return {v, v, v, 1.0f};
    }
    case PixelFormat::Format8bppAlpha:
        return {0.0f, 0.0f, 0.0f, static_cast<float>(p[0]) / 255.0f};
    case PixelFormat::Format16bppGray: {
        const float v = static_cast<float>(ReadLe(p, 2)) / 65535.0f;
        return {v, v, v, 1.0f};
    }
    case PixelFormat::Format32bppGrayFloat: {
        const float v = ReadFloat(p);
        return {v, v, v, 1.0f};
    }
    case PixelFormat::Format24bppRGB:
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    case PixelFormat::Format24bppBGR:
        return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, 1.0f};
    case PixelFormat::Format32bppRGBA:
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    case PixelFormat::Format32bppBGRA:
        return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
    case PixelFormat::Format32bppBGR:
        return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, 1.0f};
    case PixelFormat::Format32bppPBGRA:
    case PixelFormat::Format32bppPRGBA: {
        const bool bgr = bitmap.format == PixelFormat::Format32bppPBGRA;
        const float a = p[3] / 255.0f;
        const float scale = a > 0.0f ? 1.0f / a : 0.0f;
        const float r = (bgr ? p[2] : p[0]) / 255.0f * scale;
        const float b = (bgr ? p[0] : p[2]) / 255.0f * scale;
        return {r, p[1] / 255.0f * scale, b, a};
    }
    case PixelFormat::Format48bppRGB:
        return {ReadLe(p, 2) / 65535.0f, ReadLe(p + 2, 2) / 65535.0f, ReadLe(p + 4, 2) / 65535.0f, 1.0f};
    case PixelFormat::Format64bppRGBA:
        return {ReadLe(p, 2) / 65535.0f, ReadLe(p + 2, 2) / 65535.0f, ReadLe(p + 4, 2) / 65535.0f,
                ReadLe(p + 6, 2) / 65535.0f};
    case PixelFormat::Format32bppCMYK: {
        const float k = 1.0f - p[3] / 255.0f;
        return {(1.0f - p[0] / 255.0f) * k, (1.0f - p[1] / 255.0f) * k, (1.0f - p[2] / 255.0f) * k, 1.0f};
    }
    case PixelFormat::Format128bppRGBAFloat:
        return {ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12)};
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void WritePixel(Bitmap& bitmap, uint32_t x, uint32_t y, const Rgba& c) {
    const uint32_t bytes = PixelFormatBits(bitmap.format) / 8;
    uint8_t* p = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride + static_cast<size_t>(x) * bytes;
    const float gray = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    switch (bitmap.format) {
    case PixelFormat::Format8bppGray:
        p[0] = static_cast<uint8_t>(Quantize(gray, 255));
        break;
    case PixelFormat::Format8bppAlpha:
        p[0] = static_cast<uint8_t>(Quantize(c.a, 255));
        break;
    case PixelFormat::Format16bppGray:
        WriteLe(p, Quantize(gray, 65535), 2);
        break;
    case PixelFormat::Format16bppGrayHalf:
        WriteLe(p, FloatToHalf(gray), 2);
        break;
    case PixelFormat::Format32bppGrayFloat:
        WriteFloat(p, gray);
        break;
    case PixelFormat::Format16bppBGRA5551:
        WriteLe(p, Quantize(c.b, 31) | Quantize(c.g, 31) << 5 | Quantize(c.r, 31) << 10 | Quantize(c.a, 1) << 15, 2);
        break;
    case PixelFormat::Format16bppBGR565:
        WriteLe(p, Quantize(c.b, 31) | Quantize(c.g, 63) << 5 | Quantize(c.r, 31) << 11, 2);
        break;
    case PixelFormat::Format32bppRGBA1010102:
        WriteLe(p, Quantize(c.r, 1023) | Quantize(c.g, 1023) << 10 | Quantize(c.b, 1023) << 20 | Quantize(c.a, 3) << 30,
                4);
        break;
    case PixelFormat::Format24bppRGB:
    case PixelFormat::Format32bppRGBA:
        p[0] = static_cast<uint8_t>(Quantize(c.r, 255));
        p[1] = static_cast<uint8_t>(Quantize(c.g, 255));
        p[2] = static_cast<uint8_t>(Quantize(c.b, 255));
        if (bytes == 4) {
            p[3] = static_cast<uint8_t>(Quantize(c.a, 255));
        }
        break;
    case PixelFormat::Format24bppBGR:
    case PixelFormat::Format32bppBGRA:
    case PixelFormat::Format32bppBGR:
        p[0] = static_cast<uint8_t>(Quantize(c.b, 255));
        p[1] = static_cast<uint8_t>(Quantize(c.g, 255));
        p[2] = static_cast<uint8_t>(Quantize(c.r, 255));
        if (bytes == 4) {
            p[3] = bitmap.format == PixelFormat::Format32bppBGR ? 255 : static_cast<uint8_t>(Quantize(c.a, 255));
        }
        break;
    case PixelFormat::Format48bppRGB:
    case PixelFormat::Format64bppRGBA:
        WriteLe(p, Quantize(c.r, 65535), 2);
        WriteLe(p + 2, Quantize(c.g, 65535), 2);
        WriteLe(p + 4, Quantize(c.b, 65535), 2);
        if (bytes == 8) {
            WriteLe(p + 6, Quantize(c.a, 65535), 2);
        }
        break;
    case PixelFormat::Format64bppRGBAHalf:
        WriteLe(p, FloatToHalf(c.r), 2);
        WriteLe(p + 2, FloatToHalf(c.g), 2);
        WriteLe(p + 4, FloatToHalf(c.b), 2);
        WriteLe(p + 6, FloatToHalf(c.a), 2);
        break;
    case PixelFormat::Format96bppRGBFloat:
    case PixelFormat::Format128bppRGBAFloat:
        WriteFloat(p, c.r);
        WriteFloat(p + 4, c.g);
        WriteFloat(p + 8, c.b);
        if (bytes == 16) {
            WriteFloat(p + 12, c.a);
        }
        break;
    default:
        break;
    }
}

// ---- Encoders ----------------------------------------------------------------------------

void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlushNothing(png_structp) {}

std::vector<uint8_t> WritePngImage(uint32_t width, uint32_t height, int colourType, uint32_t rowBytes,
                                   const std::vector<uint8_t>& pixels, const std::vector<uint32_t>* palette,
                                   int srgbIntent) {
    std::vector<uint8_t> out;
    if (pixels.size() < static_cast<size_t>(rowBytes) * height) {
        return out;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarningIgnored);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, PngWriteToVector, PngFlushNothing);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    std::vector<png_byte> alpha;
    if (palette != nullptr) {
        for (uint32_t colour : *palette) {
            entries.push_back(png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                        static_cast<png_byte>(colour)});
            alpha.push_back(static_cast<png_byte>(colour >> 24));
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    if (srgbIntent >= 0) {
        png_set_sRGB(png, info, srgbIntent);
    }
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
        png_write_row(png, pixels.data() + static_cast<size_t>(y) * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// "Exif\0\0", a big-endian TIFF block: IFD0 with the Exif pointer, the Exif IFD with ColorSpace.
std::vector<uint8_t> BuildExifBlock(uint16_t colorSpace) {
    std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42};
    PutBigEndian(out, 8, 4);      // IFD0 at 8
    PutBigEndian(out, 1, 2);      // one entry
    PutBigEndian(out, 0x8769, 2); // Exif IFD pointer
    PutBigEndian(out, 4, 2);      // LONG
    PutBigEndian(out, 1, 4);
    PutBigEndian(out, 26, 4); // the Exif IFD at 26
    PutBigEndian(out, 0, 4);  // no next IFD
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, 0xA001, 2); // ColorSpace
    PutBigEndian(out, 3, 2);      // SHORT
    PutBigEndian(out, 1, 4);
    PutBigEndian(out, colorSpace, 2);
    PutBigEndian(out, 0, 2);
    PutBigEndian(out, 0, 4);
    return out;
}

} // namespace

uint32_t PixelFormatBits(PixelFormat format) {
    const size_t index = static_cast<size_t>(format);
    return index < std::size(kImageFormats) ? kImageFormats[index].bits : 0;
}

const char* PixelFormatName(PixelFormat format) {
    const size_t index = static_cast<size_t>(format);
    return index < std::size(kImageFormats) ? kImageFormats[index].name : "Unknown";
}

int32_t Bitmap::CopyPixels(uint32_t bufferStride, size_t bufferSize, uint8_t* buffer) const {
    if (buffer == nullptr || bufferStride < stride ||
        (height > 0 && bufferSize < static_cast<uint64_t>(bufferStride) * (height - 1) + stride)) {
        return Result::kInvalidArg;
    }
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(buffer + static_cast<size_t>(y) * bufferStride, pixels.data() + static_cast<size_t>(y) * stride,
                    stride);
    }
    return Result::kOk;
}

int32_t Frame::QueryMetadataByte(const std::string& name, uint8_t* out) const {
    if (container == Container::Png && name == "/sRGB/RenderingIntent" && hasSrgbIntent) {
        *out = srgbIntent;
        return Result::kOk;
    }
    return Result::kPropertyNotFound;
}

int32_t Frame::QueryMetadataUShort(const std::string& name, uint16_t* out) const {
    if (container != Container::Png && name == "System.Image.ColorSpace" && hasColorSpace) {
        *out = colorSpace;
        return Result::kOk;
    }
    return Result::kPropertyNotFound;
}

int32_t Factory::Decode(const void* data, size_t size, Frame* out) const {
    *out = Frame();
    if (data == nullptr || size == 0) {
        return Result::kInvalidArg;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t result;
    if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0) {
        result = DecodePngImage(bytes, size, out);
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        result = DecodeJpegImage(bytes, size, out);
    } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        result = DecodeBmpImage(bytes, size, out);
    } else {
        return Result::kComponentNotFound;
    }
    if (result != Result::kOk) {
        *out = Frame();
        return result;
    }
    out->logIndex = RecordDecode(out->container, out->bitmap);
    return Result::kOk;
}

bool Factory::CanConvert(PixelFormat from, PixelFormat to) const {
    {
        ImageHarnessState& state = ImageState();
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.failConversions) {
            return false;
        }
    }
    return from == to || (IsReadable(from) && IsWritable(to));
}

int32_t Factory::Convert(const Bitmap& source, PixelFormat to, Bitmap* out) const {
    if (!CanConvert(source.format, to)) {
        return Result::kUnsupportedConversion;
    }
    if (source.format == to) {
        *out = source;
        return Result::kOk;
    }
    Bitmap result;
    if (!AllocateBitmap(&result, source.width, source.height, to)) {
        return Result::kOutOfMemory;
    }
    for (uint32_t y = 0; y < source.height; ++y) {
        for (uint32_t x = 0; x < source.width; ++x) {
            WritePixel(result, x, y, ReadPixel(source, x, y));
        }
    }
    *out = std::move(result);
    return Result::kOk;
}

int32_t Factory::Scale(const Bitmap& source, uint32_t width, uint32_t height, Bitmap* out) const {
    if (width == 0 || height == 0 || !IsReadable(source.format)) {
        return Result::kInvalidArg;
    }
    PixelFormat format = source.format;
    if (!IsWritable(format)) {
        format = PixelFormatBits(format) <= 32 ? PixelFormat::Format32bppRGBA : PixelFormat::Format64bppRGBA;
    }
    Bitmap result;
    if (!AllocateBitmap(&result, width, height, format)) {
        return Result::kOutOfMemory;
    }
    // Each target pixel averages the source area it covers, weighted by the covered fraction.
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (uint32_t y = 0; y < height; ++y) {
        const double top = y * sy;
        const double bottom = (y + 1) * sy;
        for (uint32_t x = 0; x < width; ++x) {
            const double left = x * sx;
            const double right = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, total = 0;
            for (uint32_t v = static_cast<uint32_t>(top); v < source.height && v < bottom; ++v) {
                const double wy = std::min<double>(v + 1, bottom) - std::max<double>(v, top);
                for (uint32_t u = static_cast<uint32_t>(left); u < source.width && u < right; ++u) {
                    const double w = wy * (std::min<double>(u + 1, right) - std::max<double>(u, left));
                    const Rgba c = ReadPixel(source, u, v);
                    r += c.r * w;
                    g += c.g * w;
                    b += c.b * w;
                    a += c.a * w;
                    total += w;
                }
            }
            if (total > 0) {
                WritePixel(result, x, y,
                           Rgba{static_cast<float>(r / total), static_cast<float>(g / total),
                                static_cast<float>(b / total), static_cast<float>(a / total)});
            }
        }
    }
    *out = std::move(result);
    return Result::kOk;
}

std::unique_ptr<Factory> CreateFactory(int version) {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (version < 1 || version > state.version) {
        return nullptr;
    }
    return std::make_unique<Factory>(version);
}

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint32_t channels, const std::vector<uint8_t>& pixels,
                               int srgbIntent) {
    int colourType;
    switch (channels) {
    case 1:
        colourType = PNG_COLOR_TYPE_GRAY;
        break;
    case 2:
        colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    case 3:
        colourType = PNG_COLOR_TYPE_RGB;
        break;
    case 4:
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    default:
        return {};
    }
    return WritePngImage(width, height, colourType, width * channels, pixels, nullptr, srgbIntent);
}

std::vector<uint8_t> EncodePalettePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint32_t>& palette) {
    return WritePngImage(width, height, PNG_COLOR_TYPE_PALETTE, width, indices, &palette, -1);
}

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, uint32_t channels, const std::vector<uint8_t>& pixels,
                                int colorSpace) {
    if ((channels != 1 && channels != 3) || pixels.size() < static_cast<size_t>(width) * height * channels) {
        return {};
    }
    jpeg_compress_struct info;
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = JpegMessageIgnored;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &bufferSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(channels);
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (colorSpace >= 0) {
        const std::vector<uint8_t> exif = BuildExifBlock(static_cast<uint16_t>(colorSpace));
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(info.next_scanline) * width * channels;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + bufferSize);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, uint32_t bits, const std::vector<uint8_t>& pixels) {
    if ((bits != 24 && bits != 32) || pixels.size() < static_cast<size_t>(width) * height * (bits / 8)) {
        return {};
    }
    const uint32_t rowBytes = width * (bits / 8);
    const uint32_t stride = (width * bits + 31) / 32 * 4;
    std::vector<uint8_t> out(54 + static_cast<size_t>(stride) * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    WriteLe(&out[2], static_cast<uint32_t>(out.size()), 4);
    WriteLe(&out[10], 54, 4);
    WriteLe(&out[14], 40, 4);
    WriteLe(&out[18], width, 4);
    WriteLe(&out[22], height, 4);
    WriteLe(&out[26], 1, 2);
    WriteLe(&out[28], bits, 2);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&out[54 + static_cast<size_t>(height - 1 - y) * stride], pixels.data() + static_cast<size_t>(y) *
                                                                                                 rowBytes,
                    rowBytes);
    }
    return out;
}

namespace Harness {

void Reset() {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.version = 2;
    state.failConversions = false;
    state.log.clear();
}

void SetFactoryVersion(int version) {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.version = version;
}

void FailConversions(bool fail) {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.failConversions = fail;
}

std::vector<DecodeRecord> DecodeLog() {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.log;
}

void RecordSrgbDecision(const Frame& frame, bool srgb) {
    ImageHarnessState& state = ImageState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (frame.logIndex < state.log.size()) {
        state.log[frame.logIndex].srgb = srgb ? 1 : 0;
    }
}

} // namespace Harness

} // namespace Platform::Image
