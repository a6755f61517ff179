#pragma once
// Texture packs: the ordered textures of one EMB image (each entry a complete image file), bound
// by index to pixel-shader texture slots. A pack holds one reference on each of its textures; the
// image stays the caller's (the pack keeps a pointer to the image it last loaded, never a copy).
// Empty entries keep their index as null slots.
//
// Threads: a pack belongs to one thread; texture references change under the device lock.

#include "engine/core/Heap.h"

#include <cstddef>
#include <cstdint>

namespace Vantor {

struct Texture;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

class TexturePack : public HeapObject {
public:
    // Flag of CreateTextures: append behind the pack's textures instead of replacing them.
    static constexpr uint32_t kAppend = 0x10000;

    // A new empty pack (capacity 1) from the engine heap, or null when memory ran out.
    static TexturePack* Create();
    // Releases the textures and frees the pack; null is ignored.
    static void Destroy(TexturePack* pack);

    TexturePack();
    virtual ~TexturePack();
    TexturePack(const TexturePack&) = delete;
    TexturePack& operator=(const TexturePack&) = delete;

    // Makes the pack the textures of the image (size bytes). A different image than the bound one
    // releases the current textures first and becomes the bound image. 0 (also for a null image), or
    // -1 for a wrong magic, an entry table or entry outside the image, or any texture that failed
    // (the others are kept; a failed one takes no index).
    int32_t Load(const void* image, size_t size);
    // Like Load without releasing: the image's textures go behind the current ones.
    int32_t Append(const void* image, size_t size);
    // Creates a texture per entry of the image (flags pass to texture creation; kAppend keeps the
    // current textures). 0 or -1 as Load.
    int32_t CreateTextures(const void* image, size_t size, uint32_t flags);
    // Drops the pack's reference on every texture; count 0.
    void ReleaseTextures();
    // Appends a texture (the pack takes a reference); returns its index.
    uint32_t Add(Texture* texture);
    // Writes a pixel SetShaderResource of texture `index` into slot; nothing for an index outside
    // the pack, an empty slot or a texture without its platform texture.
    void Bind(Kestra::EmDrawContext& context, uint32_t slot, uint32_t index) const;
    // Resizes the array to exactly `capacity` (at least 1); textures cut off are not released.
    // False when memory ran out (nothing changes).
    bool Reserve(uint32_t capacity);

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    // Texture i, or null (an empty slot or an index outside the pack).
    Texture* Get(uint32_t index) const { return index < m_count ? m_textures[index] : nullptr; }
    const void* GetBoundImage() const { return m_boundImage; }

private:
    bool Push(Texture* texture);

    Texture** m_textures = nullptr; // engine heap
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    const void* m_boundImage = nullptr;
};

} // namespace Vantor
