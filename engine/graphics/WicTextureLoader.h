#pragma once
// Loader of image files (PNG, JPEG, BMP) held in memory through the imaging layer: the pixel
// format picks a native format (directly or after a conversion by the conversion table), the image
// is scaled down to the device's limit or a maximum size keeping its aspect ratio, sRGB metadata
// turns the format into its sRGB variant, and a format the device cannot sample falls back to
// 32-bit RGBA. The texture has one level and a shader-resource view.

#include "platform/gpu/Formats.h"
#include "platform/gpu/Status.h"
#include "platform/image/Image.h"

#include <cstddef>
#include <cstdint>

namespace Platform::Gpu {
class Device;
class Resource;
class ShaderResourceView;
} // namespace Platform::Gpu

namespace Vantor {

// The imaging factory, made once per process on first use: version 2 when offered, else version
// 1; null when neither is.
Platform::Image::Factory* GetWicFactory();
// True when the factory in use is of version 2.
bool IsWicFactory2();

// The native format of an image pixel format by the 15-row table (96bppRGBFloat too with the
// version-2 factory); Unknown when the table has none.
Platform::Gpu::Format WicToDxgiFormat(Platform::Image::PixelFormat format);
// Bits per pixel of an image format; 0 without a factory or for formats it does not describe.
uint32_t WicBitsPerPixel(Platform::Image::PixelFormat format);
// The conversion target of a source format by the 39-row table; Unknown when it has no row.
Platform::Image::PixelFormat WicConversionTarget(Platform::Image::PixelFormat format);

// Creates the texture and its view from an image file of size bytes (maxSize 0: the feature
// level's limit). The outs are cleared first. E_INVALIDARG (null device or data, both outs null),
// E_FAIL (size 0, zero bits), ERROR_FILE_TOO_LARGE (size beyond 32 bits), E_NOINTERFACE (no
// factory), the decoder's code, ERROR_NOT_SUPPORTED (no native format), ERROR_ARITHMETIC_OVERFLOW
// (pixels beyond 32 bits), E_UNEXPECTED (a conversion that cannot be made) or the native
// creation's status. Nothing is left allocated on failure.
Platform::Gpu::Status CreateWicTexture(Platform::Gpu::Device* device, const void* data, size_t size, size_t maxSize,
                                       Platform::Gpu::Resource** texture, Platform::Gpu::ShaderResourceView** view);

namespace Testing {
// Forgets the process's factory so that the next use asks the imaging layer again.
void ResetWicFactory();
} // namespace Testing

} // namespace Vantor
