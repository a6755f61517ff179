#include "game/resource/TextureCache.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"
#include "game/resource/FileHandle.h"

namespace Vantor::Velk {

namespace {
constexpr int32_t kTextureCacheFileLoaded = 6;
} // namespace

TextureCache::TextureCache() {
    InstanceSlot<TextureCache>::SetInstance(this);
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : m_byName) {
        TexturePack::Destroy(entry.pack);
    }
    InstanceSlot<TextureCache>::ClearInstance(this);
}

TextureCache* TextureCache::GetInstance() {
    return InstanceSlot<TextureCache>::GetInstance();
}

TexturePack* TextureCache::Acquire(FileHandle* file, int32_t kind) {
    if (file == nullptr || file->GetState() != kTextureCacheFileLoaded || file->GetPath() == nullptr) {
        return nullptr;
    }
    const int64_t size = file->GetSize();
    return Acquire(file->GetPath(), static_cast<const uint8_t*>(file->GetData()),
                   size > 0 ? static_cast<size_t>(size) : 0, kind);
}

TexturePack* TextureCache::Acquire(const std::string& path, const uint8_t* data, size_t size, int32_t kind) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = m_byName.find(path);
    if (found != m_byName.end()) {
        ++found->second.references;
        return found->second.pack;
    }
    TexturePack* pack = TexturePack::Create();
    if (pack == nullptr) {
        return nullptr;
    }
    if (kind == kContainerKind) {
        pack->Load(data, size);
    } else if (kind == kImageKind && data != nullptr && size > 0 && size <= UINT32_MAX) {
        TextureDescription description;
        description.data = data;
        description.size = static_cast<uint32_t>(size);
        if (Texture* texture = Texture::Create(description)) {
            pack->Add(texture);
        }
    }
    m_byName[path] = Entry{pack, 1};
    m_byPack[pack] = path;
    return pack;
}

void TextureCache::Release(TexturePack* pack) {
    auto named = m_byPack.find(pack);
    if (pack == nullptr || named == m_byPack.end()) {
        return;
    }
    auto entry = m_byName.find(named->second);
    if (entry == m_byName.end()) {
        return;
    }
    if (--entry->second.references <= 0) {
        TexturePack::Destroy(entry->second.pack);
        m_byPack.erase(named);
        m_byName.erase(entry);
    }
}

int32_t TextureCache::ReferenceCount(const std::string& path) const {
    auto found = m_byName.find(path);
    return found != m_byName.end() ? found->second.references : 0;
}

} // namespace Vantor::Velk
