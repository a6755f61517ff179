#include "game/resource/FileHandle.h"

#include "game/resource/ArchiveFile.h"
#include "game/resource/FileLoader.h"

#include <string>

namespace Vantor::Velk {

FileHandle* FileHandle::Create() {
    return new FileHandle();
}

FileHandle::~FileHandle() {
    delete m_file;
    m_file = nullptr;
}

void FileHandle::Destroy() {
    delete this;
}

int32_t FileHandle::OpenSync(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize) {
    Adopt(nullptr);
    const std::string resolved = ApplyAddOnOverride(path);
    auto* file = new ArchiveFile();
    if (file == nullptr) {
        return 0;
    }
    m_file = file;
    return file->ReadSync(resolved.c_str(), flags, buffer, bufferSize);
}

int32_t FileHandle::Close() {
    Adopt(nullptr);
    return 1;
}

int32_t FileHandle::Query() const {
    return 0;
}

void* FileHandle::GetBuffer() const {
    return m_file != nullptr ? m_file->GetBuffer() : nullptr;
}

void* FileHandle::GetData() const {
    return m_file != nullptr ? m_file->GetData() : nullptr;
}

int64_t FileHandle::GetSize() const {
    return m_file != nullptr ? m_file->GetSize() : -1;
}

const char* FileHandle::GetPath() const {
    return m_file != nullptr ? m_file->GetPath() : nullptr;
}

int32_t FileHandle::GetState() {
    return m_file != nullptr ? m_file->Poll() : 0;
}

int32_t FileHandle::GetError() const {
    return m_file != nullptr ? m_file->GetError() : 0;
}

bool FileHandle::IsLoaded() {
    return m_file != nullptr && m_file->Poll() == static_cast<int32_t>(FileState::Loaded);
}

bool FileHandle::IsFailed() const {
    return m_file != nullptr && (m_file->GetStateField() == FileState::Failed || m_file->GetError() != 0);
}

void FileHandle::Adopt(ArchiveFile* file) {
    if (m_file != nullptr && m_file != file) {
        delete m_file; // the destructor closes it
    }
    m_file = file;
}

ArchiveFile* FileHandle::Release() {
    ArchiveFile* file = m_file;
    m_file = nullptr;
    return file;
}

} // namespace Vantor::Velk
