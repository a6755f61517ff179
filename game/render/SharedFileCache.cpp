#include "game/render/SharedFileCache.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

#include <utility>

namespace Vantor::Velk {

namespace {
constexpr const char* kSharedFileLog = "Resource";
constexpr int32_t kFileLoaded = 6;
constexpr int32_t kFileFailed = -1;

FileHandle* OpenEntryRequest(const std::string& path, bool synchronous) {
    if (!synchronous) {
        return FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
    }
    FileHandle* file = FileHandle::Create();
    if (file != nullptr) {
        file->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0);
    }
    return file;
}

void DestroyEntry(SharedFileEntry* entry) {
    delete entry;
}
} // namespace

SharedFileEntry::SharedFileEntry(std::string path, FileHandle* request)
    : m_path(std::move(path)), m_request(request) {}

SharedFileEntry::~SharedFileEntry() {
    if (m_request != nullptr) {
        m_request->Destroy();
        m_request = nullptr;
    }
}

int32_t SharedFileEntry::GetState() const {
    return m_request != nullptr ? m_request->GetState() : 0;
}

SharedFileCache::SharedFileCache() {
    InstanceSlot<SharedFileCache>::SetInstance(this);
}

SharedFileCache::~SharedFileCache() {
    InstanceSlot<SharedFileCache>::ClearInstance(this);
    m_loading.clear();
    m_entries.clear();
}

SharedFileCache* SharedFileCache::GetInstance() {
    return InstanceSlot<SharedFileCache>::GetInstance();
}

SharedFile& SharedFileCache::Acquire(SharedFile& out, const std::string& path, bool synchronous) {
    if (auto found = m_entries.find(path); found != m_entries.end()) {
        out = found->second;
        return out;
    }
    FileHandle* request = OpenEntryRequest(path, synchronous);
    SharedFileEntry* entry = new SharedFileEntry(path, request);
    if (entry == nullptr) {
        if (request != nullptr) {
            request->Destroy();
        }
        LogPrint(kSharedFileLog, "shared file \"%s\": no memory for its entry", path.c_str());
        out.reset();
        return out;
    }
    SharedFile file(entry, &DestroyEntry);
    if (request != nullptr) {
        m_entries.emplace(path, file);
        m_loading.emplace(path, file);
    } else {
        LogPrint(kSharedFileLog, "shared file \"%s\" could not be requested", path.c_str());
    }
    out = std::move(file);
    return out;
}

bool SharedFileCache::IsLoaded(const SharedFile& file) {
    return file && file->GetState() == kFileLoaded;
}

bool SharedFileCache::IsFailed(const SharedFile& file) {
    return !file || file->GetRequest() == nullptr || file->GetState() == kFileFailed;
}

const uint8_t* SharedFileCache::GetData(const SharedFileEntry* entry, size_t* size) {
    if (size != nullptr) {
        *size = 0;
    }
    if (entry == nullptr || entry->GetState() != kFileLoaded) {
        return nullptr;
    }
    FileHandle* request = entry->GetRequest();
    const int64_t bytes = request->GetSize();
    if (size != nullptr && bytes > 0) {
        *size = static_cast<size_t>(bytes);
    }
    return static_cast<const uint8_t*>(request->GetData());
}

void SharedFileCache::Sweep() {
    for (auto it = m_loading.begin(); it != m_loading.end();) {
        const SharedFile& file = it->second;
        if (file->GetRequest() == nullptr || file->GetState() == kFileLoaded) {
            it = m_loading.erase(it);
        } else if (file->GetState() == kFileFailed) {
            LogPrint(kSharedFileLog, "shared file \"%s\" failed to load", file->GetPath().c_str());
            it = m_loading.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Vantor::Velk
