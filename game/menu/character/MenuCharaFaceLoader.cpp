#include "game/menu/character/MenuCharaFaceLoader.h"

#include "engine/core/Log.h"
#include "engine/graphics/TexturePack.h"
#include "game/menu/character/MenuCharaSpritePath.h"
#include "game/resource/FaceSprites.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <vector>

namespace Vantor::Velk::Menu {

namespace {
constexpr const char* kFaceLoaderLog = "Menu";
} // namespace

MenuCharaFaceLoader::FaceEntry::~FaceEntry() {
    Vantor::TexturePack::Destroy(texturePack);
    texturePack = nullptr;
}

MenuCharaFaceLoader::MenuCharaFaceLoader() {
    if (SharedFileCache* cache = SharedFileCache::GetInstance()) {
        cache->Acquire(m_layout, kMenuCharaCommonLayoutPath, false);
    } else {
        LogPrint(kFaceLoaderLog, "face loader: no shared file cache for \"%s\"", kMenuCharaCommonLayoutPath);
    }
}

MenuCharaFaceLoader::~MenuCharaFaceLoader() {
    m_faces.clear();
    m_layoutFile.reset();
    m_layout.reset();
}

void MenuCharaFaceLoader::RequestFace(int32_t cardIndex) {
    RequestFace(MenuCharaSpritePathByCard(cardIndex));
}

void MenuCharaFaceLoader::RequestFace(const std::string& path) {
    if (path.empty() || m_faces.count(path) != 0) {
        return;
    }
    std::shared_ptr<FaceEntry> entry(new FaceEntry());
    if (entry == nullptr) {
        LogPrint(kFaceLoaderLog, "face loader: no memory for face \"%s\"", path.c_str());
        return;
    }
    m_faces.emplace(path, entry);
    entry->path = path;
    entry->sprite = std::shared_ptr<FaceSpriteRequest>(LoadFaceSprite(path));
}

bool MenuCharaFaceLoader::IsLayoutLoaded() const {
    return SharedFileCache::IsLoaded(m_layout);
}

bool MenuCharaFaceLoader::IsFaceLoaded(const FaceEntry& entry) {
    return entry.sprite != nullptr && entry.sprite->IsLoaded();
}

MenuCharaFaceLoader::FaceEntry* MenuCharaFaceLoader::Find(const std::string& path) const {
    const auto found = m_faces.find(path);
    return found != m_faces.end() ? found->second.get() : nullptr;
}

bool MenuCharaFaceLoader::IsAllLoaded() {
    if (!IsLayoutLoaded()) {
        if (!SharedFileCache::IsFailed(m_layout)) {
            return false;
        }
        if (!m_layoutFailureLogged) {
            m_layoutFailureLogged = true;
            LogPrint(kFaceLoaderLog, "face loader: the common layout \"%s\" is not available; faces are not waited for",
                     kMenuCharaCommonLayoutPath);
        }
    }
    for (auto& [path, entry] : m_faces) {
        if (IsFaceLoaded(*entry)) {
            continue;
        }
        if (entry->sprite != nullptr && !entry->sprite->IsFailed()) {
            return false;
        }
        if (!entry->failureLogged) {
            entry->failureLogged = true;
            LogPrint(kFaceLoaderLog, "face loader: face \"%s\" failed to load; not waited for", path.c_str());
        }
    }
    return true;
}

bool MenuCharaFaceLoader::IsLoaded(const std::string& path) {
    const FaceEntry* entry = Find(path);
    return entry != nullptr && IsFaceLoaded(*entry) && IsLayoutLoaded();
}

const LayoutFileResource* MenuCharaFaceLoader::GetLayoutFile() {
    if (m_layoutFile == nullptr && IsLayoutLoaded()) {
        size_t size = 0;
        const uint8_t* data = SharedFileCache::GetData(m_layout.get(), &size);
        m_layoutFile = std::make_unique<LayoutFileResource>(std::vector<uint8_t>(data, data + size),
                                                            kMenuCharaCommonLayoutPath);
    }
    return m_layoutFile.get();
}

Vantor::TexturePack* MenuCharaFaceLoader::GetFaceTexturePack(const std::string& path) {
    if (!IsLoaded(path)) {
        return nullptr;
    }
    FaceEntry* entry = Find(path);
    if (entry->texturePack == nullptr) {
        entry->texturePack = entry->sprite->CreateTexturePack();
    }
    return entry->texturePack;
}

void MenuCharaFaceLoader::CreateFaceAnim(LayoutAnimSlot& slot, int32_t cardIndex, int32_t sceneIndex,
                                         int32_t visible) {
    CreateFaceAnim(slot, MenuCharaSpritePathByCard(cardIndex), sceneIndex, visible);
}

void MenuCharaFaceLoader::CreateFaceAnim(LayoutAnimSlot& slot, const std::string& path, int32_t sceneIndex,
                                         int32_t visible) {
    FaceEntry* entry = Find(path);
    if (entry == nullptr) {
        LogPrint(kFaceLoaderLog, "face loader: face \"%s\" was never requested; no anim", path.c_str());
        return;
    }
    if (entry->texturePack == nullptr && entry->sprite != nullptr) {
        entry->texturePack = entry->sprite->CreateTexturePack();
    }
    slot.CreateFromLayout(0, GetLayoutFile(), entry->texturePack, sceneIndex, visible != 0);
}

void MenuCharaFaceLoader::Clear() {
    m_faces.clear();
}

} // namespace Vantor::Velk::Menu
