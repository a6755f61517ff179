#include "engine/graphics/TexturePack.h"

#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cstring>

namespace Vantor {

namespace {

constexpr const char* kTexturePackLog = "TexturePack";
constexpr size_t kTexturePackHeaderBytes = 0x1C;

uint32_t ReadTexturePackWord(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

bool HasEmbMagic(const void* image, size_t size) {
    return size >= 4 && std::memcmp(image, "#EMB", 4) == 0;
}

} // namespace

TexturePack* TexturePack::Create() {
    auto* pack = new TexturePack();
    if (pack != nullptr && pack->m_textures == nullptr) {
        delete pack;
        return nullptr;
    }
    return pack;
}

void TexturePack::Destroy(TexturePack* pack) {
    delete pack;
}

TexturePack::TexturePack() {
    Reserve(1);
}

TexturePack::~TexturePack() {
    ReleaseTextures();
    Free(m_textures);
}

bool TexturePack::Reserve(uint32_t capacity) {
    capacity = std::max<uint32_t>(capacity, 1);
    auto* textures = static_cast<Texture**>(Allocate(uint64_t{capacity} * sizeof(Texture*), 16, 0, -1, 0));
    if (textures == nullptr) {
        return false;
    }
    m_count = std::min(m_count, capacity);
    for (uint32_t i = 0; i < capacity; ++i) {
        textures[i] = i < m_count ? m_textures[i] : nullptr;
    }
    Free(m_textures);
    m_textures = textures;
    m_capacity = capacity;
    return true;
}

bool TexturePack::Push(Texture* texture) {
    if (m_count == m_capacity && !Reserve(m_capacity * 2)) {
        return false;
    }
    m_textures[m_count++] = texture;
    return true;
}

int32_t TexturePack::Load(const void* image, size_t size) {
    if (image != m_boundImage) {
        ReleaseTextures();
        m_boundImage = image;
    }
    if (image == nullptr) {
        return 0;
    }
    if (!HasEmbMagic(image, size)) {
        return -1;
    }
    return CreateTextures(image, size, 0);
}

int32_t TexturePack::Append(const void* image, size_t size) {
    if (image != m_boundImage) {
        m_boundImage = image;
    }
    if (image == nullptr) {
        return 0;
    }
    if (!HasEmbMagic(image, size) || size < kTexturePackHeaderBytes) {
        return -1;
    }
    const uint32_t more = ReadTexturePackWord(static_cast<const uint8_t*>(image) + 0x0C);
    if (uint64_t{m_count} + more > m_capacity && uint64_t{m_count} + more <= UINT32_MAX) {
        Reserve(m_count + more);
    }
    return CreateTextures(image, size, kAppend);
}

int32_t TexturePack::CreateTextures(const void* image, size_t size, uint32_t flags) {
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (bytes == nullptr || !HasEmbMagic(image, size) || size < kTexturePackHeaderBytes) {
        LogPrint(kTexturePackLog, "texture pack image refused: no \"#EMB\" header");
        return -1;
    }
    const uint64_t count = ReadTexturePackWord(bytes + 0x0C);
    const uint64_t table = ReadTexturePackWord(bytes + 0x18);
    if (table > size || count > (size - table) / 8) {
        LogPrint(kTexturePackLog, "texture pack image refused: entry table outside the image");
        return -1;
    }
    if ((flags & kAppend) == 0) {
        Reserve(static_cast<uint32_t>(count));
    }
    int32_t result = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = table + 8 * i;
        const uint64_t offset = ReadTexturePackWord(bytes + entry);
        const uint64_t length = ReadTexturePackWord(bytes + entry + 4);
        if (offset == 0 || length == 0) {
            Push(nullptr);
            continue;
        }
        // A texture that cannot be made keeps its place as an empty slot, so later textures keep
        // the indices materials name.
        if (entry + offset > size || length > size - (entry + offset)) {
            LogPrint(kTexturePackLog, "texture pack entry %llu lies outside the image",
                       static_cast<unsigned long long>(i));
            Push(nullptr);
            result = -1;
            continue;
        }
        TextureDescription description;
        description.data = bytes + entry + offset;
        description.size = static_cast<uint32_t>(length);
        description.flags = flags;
        Texture* texture = Texture::Create(description);
        if (texture == nullptr) {
            Push(nullptr);
            result = -1;
            continue;
        }
        if (!Push(texture)) {
            Texture::Release(texture);
            result = -1;
            continue;
        }
        ++texture->refCount;
    }
    return result;
}

void TexturePack::ReleaseTextures() {
    for (uint32_t i = 0; i < m_count; ++i) {
        Texture::Release(m_textures[i]);
    }
    m_count = 0;
}

uint32_t TexturePack::Add(Texture* texture) {
    Push(texture);
    if (texture != nullptr) {
        ++texture->refCount;
    }
    return m_count - 1;
}

void TexturePack::Bind(Kestra::EmDrawContext& context, uint32_t slot, uint32_t index) const {
    Texture::Bind(Get(index), context, slot);
}

} // namespace Vantor
