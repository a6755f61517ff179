#pragma once
// The two texture-file formats the device registers in its image loader list: the general
// decoder, which claims every file and sends "DDS " files to the DDS loader (with a maximum size
// from the mip skip) and any other image to the image-file loader, and the engine's own reader of
// plain DDS files, registered second (so that the general decoder is always asked first).

#include "engine/graphics/GpuTexture.h"

#include <cstdint>

namespace Vantor {

// Claims every file.
class GeneralImageLoader final : public ImageLoader {
public:
    bool Claims(const TextureFileData& file) const override;
    TextureDecoder* CreateDecoder() override;
};

// Claims files whose first four bytes are "DDS ".
class DdsImageLoader final : public ImageLoader {
public:
    bool Claims(const TextureFileData& file) const override;
    TextureDecoder* CreateDecoder() override;
};

// "DDS " files: CreateDdsTexture with max(width, height) >> mip skip; anything else:
// CreateWicTexture with no maximum. Engine codes (-3, -6, -1); the holder is emptied on failure.
int32_t DecodeGeneralTexture(NativeTextureHolder* out, const TextureFileData& file);

// The engine's reader of plain DDS files (legacy pixel formats only): width, height, levels and
// faces from the header, the mip skip, level sizes from the file's full size, then the native
// creation. -1 with a log line for a header or data the file does not hold (nothing is read past
// its end) or an unknown format; otherwise the creation's code.
int32_t DecodeDdsTexture(NativeTextureHolder* out, const TextureFileData& file);

} // namespace Vantor
