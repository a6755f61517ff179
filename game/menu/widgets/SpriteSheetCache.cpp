#include "game/menu/widgets/SpriteSheetCache.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

namespace Vantor::Velk::Menu {

namespace {
constexpr int32_t kSheetFileLoaded = 6;
} // namespace

SpriteSheetCache::SpriteSheetCache() {
    InstanceSlot<SpriteSheetCache>::SetInstance(this);
}

SpriteSheetCache::~SpriteSheetCache() {
    for (auto& [handle, entry] : m_entries) {
        if (entry.file != nullptr) {
            entry.file->Destroy();
        }
    }
    InstanceSlot<SpriteSheetCache>::ClearInstance(this);
}

SpriteSheetCache* SpriteSheetCache::GetInstance() {
    return InstanceSlot<SpriteSheetCache>::GetInstance();
}

uint32_t SpriteSheetCache::Acquire(const std::string& path) {
    for (auto& [handle, entry] : m_entries) {
        if (entry.path == path) {
            ++entry.references;
            return handle;
        }
    }
    const uint32_t handle = m_nextHandle++;
    Entry& entry = m_entries[handle];
    entry.path = path;
    entry.file = FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
    entry.references = 1;
    return handle;
}

bool SpriteSheetCache::IsLoaded(uint32_t handle) const {
    auto found = m_entries.find(handle);
    if (found == m_entries.end()) {
        return true;
    }
    FileHandle* file = found->second.file;
    return file == nullptr || file->GetState() == kSheetFileLoaded || IsFailed(handle);
}

bool SpriteSheetCache::IsFailed(uint32_t handle) const {
    auto found = m_entries.find(handle);
    if (found == m_entries.end()) {
        return false;
    }
    FileHandle* file = found->second.file;
    return file == nullptr || file->IsFailed();
}

void SpriteSheetCache::Release(uint32_t handle) {
    auto found = m_entries.find(handle);
    if (found == m_entries.end()) {
        return;
    }
    if (--found->second.references <= 0) {
        if (found->second.file != nullptr) {
            found->second.file->Destroy();
        }
        m_entries.erase(found);
    }
}

FileHandle* SpriteSheetCache::GetFile(uint32_t handle) const {
    const auto found = m_entries.find(handle);
    return found != m_entries.end() ? found->second.file : nullptr;
}

int32_t SpriteSheetCache::GetReferences(uint32_t handle) const {
    const auto found = m_entries.find(handle);
    return found != m_entries.end() ? found->second.references : 0;
}

} // namespace Vantor::Velk::Menu
