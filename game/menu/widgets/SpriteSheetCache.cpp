#include "game/menu/widgets/SpriteSheetCache.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/SpriteSheets.h"

#include <utility>

namespace Vantor::Velk::Menu {

namespace {
constexpr int32_t kFileLoaded = 6;
uint32_t g_handleCounter = 0;
} // namespace

SpriteSheetCacheEntry::SpriteSheetCacheEntry(std::string name, uint32_t handle, FileHandle* file)
    : name(std::move(name)), handle(handle), file(file) {}

SpriteSheetCacheEntry::SpriteSheetCacheEntry(std::string name, uint32_t handle, int32_t sheetId)
    : name(std::move(name)), handle(handle), sheetId(sheetId) {}

SpriteSheetCacheEntry::~SpriteSheetCacheEntry() {
    if (file != nullptr) {
        file->Destroy();
        file = nullptr;
    }
    if (sheetId != 0) {
        ReleaseSpriteSheets(sheetId);
    }
}

SpriteSheetCache::SpriteSheetCache() {
    InstanceSlot<SpriteSheetCache>::SetInstance(this);
}

SpriteSheetCache::~SpriteSheetCache() {
    Clear();
    InstanceSlot<SpriteSheetCache>::ClearInstance(this);
}

SpriteSheetCache* SpriteSheetCache::GetInstance() {
    return InstanceSlot<SpriteSheetCache>::GetInstance();
}

uint32_t SpriteSheetCache::GetHandleCounter() {
    return g_handleCounter;
}

void SpriteSheetCache::SetHandleCounter(uint32_t value) {
    g_handleCounter = value;
}

SpriteSheetCacheEntry* SpriteSheetCache::FindByHandle(uint32_t handle) const {
    for (const auto& [name, entry] : m_entries) {
        if (entry->handle == handle) {
            return entry;
        }
    }
    return nullptr;
}

uint32_t SpriteSheetCache::IssueHandle() const {
    uint32_t counter = g_handleCounter;
    uint32_t candidate = 0;
    do {
        ++counter;
        candidate = counter & 0x7FFFFFFFu;
        // 0 means "no handle" to every caller: never issue it.
    } while (candidate == 0 || FindByHandle(candidate) != nullptr);
    g_handleCounter = counter;
    return candidate;
}

uint32_t SpriteSheetCache::Acquire(const std::string& name) {
    const uint32_t candidate = IssueHandle();
    if (auto found = m_entries.find(name); found != m_entries.end()) {
        ++found->second->refCount;
        return static_cast<uint32_t>(found->second->handle);
    }
    NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    const int32_t id = registry != nullptr ? registry->Acquire(name, 0, 0) : 0;
    m_entries[name] = new SpriteSheetCacheEntry(name, candidate, id);
    return candidate;
}

uint32_t SpriteSheetCache::AcquireFile(const std::string& path) {
    const uint32_t candidate = IssueHandle();
    if (auto found = m_entries.find(path); found != m_entries.end()) {
        ++found->second->refCount;
        return static_cast<uint32_t>(found->second->handle);
    }
    FileHandle* file = nullptr;
    AddOnManager* addOns = AddOnManager::GetInstance();
    if (addOns != nullptr && AddOnManager::HasFile(path)) {
        file = addOns->RequestFile(AddOnManager::LanguagePackId(), path, kFileRequestFlags, nullptr, 0).release();
    } else {
        file = FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
    }
    m_entries[path] = new SpriteSheetCacheEntry(path, candidate, file);
    return candidate;
}

void SpriteSheetCache::Release(uint32_t handle) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        SpriteSheetCacheEntry* entry = it->second;
        if (entry->handle != handle) {
            continue;
        }
        if (--entry->refCount <= 0) {
            m_entries.erase(it);
            delete entry;
        }
        return;
    }
}

bool SpriteSheetCache::IsLoaded(uint32_t handle) const {
    SpriteSheetCacheEntry* entry = FindByHandle(handle);
    if (entry == nullptr) {
        return true;
    }
    if (entry->file != nullptr) {
        if (entry->file->GetState() == kFileLoaded) {
            return true;
        }
        if (entry->file->IsFailed()) {
            // A failed file never loads: nothing to wait for.
            if (!entry->failureLogged) {
                entry->failureLogged = true;
                LogPrint("Menu", "sprite sheet cache: \"%s\" failed to load", entry->name.c_str());
            }
            return true;
        }
        return false;
    }
    if (entry->sheetId == 0) {
        // A file entry whose request could not be made counts as failed.
        return true;
    }
    const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    return registry == nullptr || registry->PendingCount() == 0;
}

bool SpriteSheetCache::IsFailed(uint32_t handle) const {
    const SpriteSheetCacheEntry* entry = FindByHandle(handle);
    if (entry == nullptr || entry->sheetId != 0) {
        return false;
    }
    return entry->file == nullptr || entry->file->IsFailed();
}

int32_t SpriteSheetCache::GetSheetId(uint32_t handle) const {
    const SpriteSheetCacheEntry* entry = FindByHandle(handle);
    return entry != nullptr ? entry->sheetId : 0;
}

FileHandle* SpriteSheetCache::GetFile(uint32_t handle) const {
    const SpriteSheetCacheEntry* entry = FindByHandle(handle);
    return entry != nullptr ? entry->file : nullptr;
}

int32_t SpriteSheetCache::GetReferences(uint32_t handle) const {
    const SpriteSheetCacheEntry* entry = FindByHandle(handle);
    return entry != nullptr ? entry->refCount : 0;
}

void SpriteSheetCache::Clear() {
    for (auto& [name, entry] : m_entries) {
        delete entry;
    }
    m_entries.clear();
}

} // namespace Vantor::Velk::Menu
