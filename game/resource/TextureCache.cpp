#include "game/resource/TextureCache.h"

#include "game/resource/FileHandle.h"

namespace Vantor::Velk {

namespace {
constexpr int32_t kFileLoaded = 6;
TextureCache* g_textureCache = nullptr;
} // namespace

TextureSet::TextureSet(std::string fileName, int32_t kind, std::vector<uint8_t> image)
    : m_fileName(std::move(fileName)), m_kind(kind), m_image(std::move(image)) {}

TextureCache::TextureCache() {
    g_textureCache = this;
}

TextureCache::~TextureCache() {
    if (g_textureCache == this) {
        g_textureCache = nullptr;
    }
}

TextureCache* TextureCache::GetInstance() {
    return g_textureCache;
}

TextureSet* TextureCache::Acquire(FileHandle* file, int32_t kind) {
    if (file == nullptr || file->GetState() != kFileLoaded || file->GetPath() == nullptr) {
        return nullptr;
    }
    const int64_t size = file->GetSize();
    return Acquire(file->GetPath(), static_cast<const uint8_t*>(file->GetData()),
                   size > 0 ? static_cast<size_t>(size) : 0, kind);
}

TextureSet* TextureCache::Acquire(const std::string& fileName, const uint8_t* data, size_t size, int32_t kind) {
    if (fileName.empty()) {
        return nullptr;
    }
    Entry& entry = m_byName[fileName];
    if (entry.set == nullptr) {
        std::vector<uint8_t> image;
        if (data != nullptr) {
            image.assign(data, data + size);
        }
        entry.set = std::make_unique<TextureSet>(fileName, kind, std::move(image));
        m_bySet[entry.set.get()] = fileName;
    }
    ++entry.references;
    return entry.set.get();
}

void TextureCache::Release(TextureSet* set) {
    auto named = m_bySet.find(set);
    if (set == nullptr || named == m_bySet.end()) {
        return;
    }
    auto entry = m_byName.find(named->second);
    if (entry == m_byName.end()) {
        m_bySet.erase(named);
        return;
    }
    if (--entry->second.references <= 0) {
        m_bySet.erase(named);
        m_byName.erase(entry);
    }
}

int32_t TextureCache::ReferenceCount(const std::string& fileName) const {
    auto found = m_byName.find(fileName);
    return found != m_byName.end() ? found->second.references : 0;
}

} // namespace Vantor::Velk
