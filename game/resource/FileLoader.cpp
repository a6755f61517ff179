#include "game/resource/FileLoader.h"

#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"

#include "platform/archive/FileSystem.h"

#include <array>

namespace Vantor::Velk {

namespace {

// The add-ons asked, in order, whether they supply a requested path; kNoAddOn names none.
constexpr std::array<int32_t, 2> AddOnOverrideIds = {kNoAddOn, kNoAddOn};

} // namespace

std::string ApplyAddOnOverride(const char* path) {
    const std::string_view requested = path != nullptr ? std::string_view(path) : std::string_view();
    for (int32_t addOnId : AddOnOverrideIds) {
        if (addOnId != kNoAddOn && AddOnManager::HasAddOnFile(addOnId, requested)) {
            return AddOnManager::MakeAddOnPath(addOnId, requested);
        }
    }
    return std::string(requested);
}

ArchiveBackend& ArchiveBackend::GetInstance() {
    static ArchiveBackend instance;
    return instance;
}

void ArchiveBackend::Update() {
    if (CpkBinderManager::GetInstance() == nullptr) {
        Platform::Archive::ExecuteServer();
    }
}

ArchiveFile* ArchiveBackend::Open(const char* path, uint32_t, void* buffer, uint64_t bufferSize) {
    auto* file = new ArchiveFile();
    if (file != nullptr) {
        file->Open(path, 0, buffer, bufferSize);
    }
    return file;
}

void ArchiveBackend::Close(ArchiveFile* file) {
    delete file;
}

FileLoader& FileLoader::GetInstance() {
    static FileLoader instance;
    return instance;
}

void FileLoader::Update() {
    ArchiveBackend::GetInstance().Update();
}

FileHandle* FileLoader::Request(const char* path, uint32_t, void* buffer, uint64_t bufferSize, uint64_t) {
    const std::string resolved = ApplyAddOnOverride(path);
    FileHandle* handle = FileHandle::Create();
    if (handle == nullptr) {
        return nullptr;
    }
    ArchiveFile* file = ArchiveBackend::GetInstance().Open(resolved.c_str(), 0, buffer, bufferSize);
    if (file == nullptr) {
        handle->Destroy();
        return nullptr;
    }
    handle->Adopt(file);
    return handle;
}

void FileLoader::Release(FileHandle* handle) {
    if (handle != nullptr) {
        handle->Close();
    }
}

} // namespace Vantor::Velk
