#include "game/menu/widgets/InputIconSprites.h"

#include "engine/core/Log.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/TextureCache.h"

namespace Vantor::Velk::Menu {

namespace {
constexpr const char* kLogChannel = "Menu";
constexpr int32_t kFileLoaded = 6;
constexpr int32_t kFileFailed = -1;
} // namespace

InputIconSprites::InputIconSprites() = default;

InputIconSprites::~InputIconSprites() {
    Unload();
}

void InputIconSprites::Load() {
    Unload();
    m_file = FileLoader::GetInstance().Request(kIconFile, kFileRequestFlags, nullptr, 0, 0);
    m_requestFailed = m_file == nullptr;
    if (m_requestFailed) {
        LogPrint(kLogChannel, "input icons: no request could be made for %s; icons are not drawn", kIconFile);
    }
}

void InputIconSprites::Unload() {
    m_icons.clear();
    if (m_textures != nullptr) {
        if (TextureCache* cache = TextureCache::GetInstance()) {
            cache->Release(m_textures);
        }
        m_textures = nullptr;
    }
    if (m_file != nullptr) {
        m_file->Destroy();
        m_file = nullptr;
    }
    m_requestFailed = false;
}

bool InputIconSprites::IsLoaded() const {
    return m_file != nullptr && m_file->GetState() == kFileLoaded;
}

bool InputIconSprites::IsFailed() const {
    return m_requestFailed || (m_file != nullptr && (m_file->GetState() == kFileFailed || m_file->GetError() != 0));
}

bool InputIconSprites::IsFinished() const {
    return m_file == nullptr || IsLoaded() || IsFailed();
}

bool InputIconSprites::AcquireTextureSet() {
    if (m_textures != nullptr) {
        return true;
    }
    TextureCache* cache = TextureCache::GetInstance();
    if (cache == nullptr || !IsLoaded()) {
        return false;
    }
    m_textures = cache->Acquire(m_file, TextureCache::kContainerKind);
    return m_textures != nullptr;
}

int32_t InputIconSprites::CreateIcon(float x, float y, int32_t iconIndex) {
    if (iconIndex < 0) {
        return -1;
    }
    const int32_t id = m_nextIcon++;
    m_icons[id] = Icon{x, y, iconIndex};
    return id;
}

void InputIconSprites::DestroyIcon(int32_t iconId) {
    m_icons.erase(iconId);
}

} // namespace Vantor::Velk::Menu
