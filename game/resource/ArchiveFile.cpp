#include "game/resource/ArchiveFile.h"

#include "game/resource/CpkBinderManager.h"
#include "game/resource/DecryptArchiveEntry.h"

#include "platform/archive/FileSystem.h"
#include "platform/os/Clock.h"

#include <cstring>
#include <string>

namespace Vantor::Velk {

namespace Archive = Platform::Archive;

namespace {

constexpr uint32_t kReadPollMilliseconds = 3;

} // namespace

ArchiveFile::~ArchiveFile() {
    Close();
}

void ArchiveFile::ReleaseBuffer() {
    if (m_ownsBuffer) {
        Free(m_buffer);
        m_buffer = nullptr;
        m_ownsBuffer = false;
    }
}

void ArchiveFile::DestroyLoader() {
    if (m_loader != nullptr) {
        Archive::DestroyLoader(m_loader);
        m_loader = nullptr;
    }
}

int32_t ArchiveFile::Close() {
    // The loader goes first: once it is destroyed the library no longer writes into the buffer.
    DestroyLoader();
    ReleaseBuffer();
    m_state = FileState::Idle;
    return 1;
}

int32_t ArchiveFile::Open(const char* path, uint32_t, void* buffer, uint64_t bufferSize) {
    if (m_loader != nullptr || m_ownsBuffer) {
        Close();
    }
    m_buffer = buffer;
    m_size = 0;
    const std::string_view fullPath = path != nullptr ? std::string_view(path) : std::string_view();

    CpkBinderManager* manager = CpkBinderManager::GetInstance();
    const int32_t index = manager != nullptr ? manager->FindBinder(fullPath) : kNoArchive;
    Archive::BinderHandle binder = index != kNoArchive ? manager->GetBinder(index) : nullptr;
    if (binder == nullptr) {
        Fail(FileError::NotFound);
        return 0;
    }

    const std::string relativePath(CpkBinderManager::RelativePath(fullPath, index));
    Archive::EntryInfo entry;
    bool found = false;
    if (relativePath.empty() ||
        Archive::FindEntry(binder, relativePath.c_str(), &entry, &found) != Archive::Result::Ok || !found) {
        Fail(FileError::NotFound);
        return 0;
    }
    m_size = entry.size;
    m_path.assign(fullPath);

    if (Archive::CreateLoader(&m_loader) != Archive::Result::Ok || m_loader == nullptr) {
        m_loader = nullptr;
        Fail(FileError::NoFreeLoader);
        return 0;
    }
    if (entry.attribute == kEncryptedEntryAttribute) {
        // The settings object outlives the loads: it is the manager's (process-wide) key settings.
        Archive::SetDecryptCallback(m_loader, &DecryptArchiveEntry,
                                    const_cast<KeySettings*>(manager->GetKeySettings()));
    } else {
        Archive::SetDecryptCallback(m_loader, nullptr, nullptr);
    }

    if (buffer == nullptr) {
        const uint64_t size = OwnedBufferSize(entry.size);
        m_buffer = Allocate(size, 16, 0, -1, 0);
        if (m_buffer == nullptr) {
            DestroyLoader();
            Fail(FileError::OutOfMemory);
            return 0;
        }
        m_ownsBuffer = true;
        // The bytes after the data stay zero, so text can be parsed in place.
        std::memset(static_cast<uint8_t*>(m_buffer) + entry.size, 0, size - entry.size);
        bufferSize = size;
    }

    const Archive::Result started =
        Archive::Load(m_loader, binder, relativePath.c_str(), 0, static_cast<int64_t>(entry.size), m_buffer,
                      static_cast<int64_t>(bufferSize));
    SetState(FileState::Loading, FileError::None);
    if (started != Archive::Result::Ok) {
        // The library normally reports a refused load as an error status; a load that never
        // started must not stay in the loading state.
        Archive::LoadStatus status = Archive::LoadStatus::Error;
        Archive::GetLoadStatus(m_loader, &status);
        if (status == Archive::LoadStatus::Stopped) {
            DestroyLoader();
            Fail(FileError::LoadFailed);
        }
    }
    return 1;
}

int32_t ArchiveFile::Poll() {
    if (m_state != FileState::Loading) {
        return static_cast<int32_t>(m_state);
    }
    Archive::LoadStatus status = Archive::LoadStatus::Error;
    Archive::GetLoadStatus(m_loader, &status);
    if (status == Archive::LoadStatus::Complete) {
        m_state = FileState::Loaded;
        DestroyLoader();
    } else if (status == Archive::LoadStatus::Error) {
        Fail(FileError::LoadFailed);
    }
    return static_cast<int32_t>(m_state);
}

int32_t ArchiveFile::ReadSync(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize) {
    Open(path, flags, buffer, bufferSize);
    constexpr auto kLoaded = static_cast<int32_t>(FileState::Loaded);
    constexpr auto kFailed = static_cast<int32_t>(FileState::Failed);
    if (m_state == FileState::Loading && Poll() != kLoaded) {
        for (;;) {
            if (Poll() == kFailed || GetError() != 0) {
                break;
            }
            Archive::ExecuteServer();
            Platform::Os::Sleep(kReadPollMilliseconds);
            if (Poll() == kLoaded) {
                break;
            }
        }
    }
    return Poll() == kLoaded && GetError() == 0 ? 1 : 0;
}

} // namespace Vantor::Velk
