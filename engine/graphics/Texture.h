#pragma once
// Texture records: the entries of the render manager's texture pool (tag 251). A record is handed
// out and initialised by Texture::Create, which makes its platform texture from a texture file
// image in memory; Texture::Release drops a reference and hands the platform texture to the
// render manager's deferred release once no reference is left.
//
// Threads: creation and release take the texture pool's re-entrant lock for the handle and the
// device lock for the platform texture; any thread may call them.

#include "engine/graphics/HandleTable.h"

#include <cstdint>

namespace Vantor {

class GpuTexture;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// What callers pass to Texture::Create.
struct TextureDescription {
    const void* data = nullptr; // the whole texture file image, as loaded
    uint32_t size = 0;          // bytes of data
    uint32_t reserved0 = 0;     // callers leave 0
    uint32_t reserved1 = 0;
    uint32_t flags = 0;
    void* reserved2 = nullptr; // callers leave null
};

// One pool entry. A plain record: the pool leaves entries unconstructed and Create initialises
// the one it hands out.
struct Texture {
    GpuTexture* platformTexture; // one reference, or null until created
    int32_t refCount;            // 0 at creation
    uint32_t handle;
    // Filled by the platform creation.
    uint32_t width;
    uint32_t height;
    uint32_t mipLevels;
    uint32_t formatCode; // engine format code
    Texture* self;       // back pointer to the record itself

    // A new record with its platform texture, or null when every handle is in use, the render
    // manager has no texture pool or the platform texture cannot be made (the handle is then
    // freed again and nothing is queued).
    static Texture* Create(const TextureDescription& description);
    // Drops one reference under the device lock; when the count falls below 1 and the record has
    // a platform texture, that texture goes to the render manager's deferred release and the
    // record's handle is freed. Null is ignored.
    static void Release(Texture* record);
    // Builds the platform texture from the file image: through the first image loader that claims
    // the data; without one, through the general texture decoder. 0, or non-zero (nothing made).
    static int32_t CreatePlatformTexture(Texture* record, const TextureDescription& description);
    // Under the device lock drops the record's platform texture (when it has one) and builds a new
    // one from the description: 0, or non-zero (the record is then left without one).
    static int32_t Recreate(Texture* record, const TextureDescription& description);
    // The record of a current texture handle, or null.
    static Texture* Resolve(uint32_t handle);
    // Binds the texture to a pixel-stage resource slot of the context: one SetShaderResource packet,
    // which holds its own reference on the platform texture. Nothing for a null record, a record
    // without a platform texture or a context without a writer.
    static void Bind(const Texture* record, Kestra::EmDrawContext& context, uint32_t slot);
};

// The texture pool: 2^n records (tag 251), not constructed.
using TexturePoolTable = HandleTable<Texture>;

class TextureRecord {
public:
    // Under the device lock drops the record's reference on its platform texture and clears it,
    // then frees the record's handle in the texture pool. Null is ignored.
    static void Destroy(Texture* record);
};

} // namespace Vantor
