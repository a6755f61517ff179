#include "game/resource/StringUtil.h"

#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr std::string_view kResourceFolder = "resource/";

using MarkerHandler = void (*)(char* data);

struct MarkerRow {
    MarkerHandler handler;
    char name[8];
};

void IgnoreMarkedFile(char*) {}

// Loaded-file marker table; ends with a row whose handler is null.
constexpr MarkerRow kMarkerTable[] = {
    {&IgnoreMarkedFile, "AMK"},
    {nullptr, ""},
};

std::string ResourcePathOf(std::string_view relativePath) {
    std::string path(kResourceFolder);
    path += relativePath;
    return path;
}

} // namespace

void ResetOwnedString(std::string** holder, std::string* newString) {
    if (holder == nullptr) {
        delete newString;
        return;
    }
    delete *holder;
    *holder = newString;
}

void DeleteOwnedString(std::string** holder) {
    if (holder != nullptr) {
        delete *holder;
        *holder = nullptr;
    }
}

int32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void IntToString(std::string* out, int32_t value) {
    if (out != nullptr) {
        *out = std::to_string(value);
    }
}

int32_t FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
    if (format == nullptr || (buffer == nullptr && size != 0)) {
        return -1;
    }
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(size != 0 ? buffer : nullptr, size, format, arguments);
    va_end(arguments);
    if (size != 0) {
        buffer[size - 1] = '\0';
    }
    return length < 0 ? -1 : length;
}

FileHandle* OpenResourceSync(std::string_view relativePath) {
    FileHandle* handle = FileHandle::Create();
    if (handle != nullptr) {
        const std::string path = ResourcePathOf(relativePath);
        handle->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0);
    }
    return handle;
}

FileHandle* RequestResource(std::string_view relativePath) {
    const std::string path = ResourcePathOf(relativePath);
    AddOnManager* addOns = AddOnManager::GetInstance();
    if (addOns != nullptr && AddOnManager::HasFile(relativePath)) {
        return addOns->RequestFile(AddOnManager::LanguagePackId(), path, kFileRequestFlags, nullptr, 0).release();
    }
    return FileLoader::GetInstance().Request(path.c_str(), kFileRequestFlags, nullptr, 0, 0);
}

FileHandle* OpenResourceFileDirect(std::string_view relativePath) {
    const std::string path = ResourcePathOf(relativePath);
    FileHandle* handle = FileHandle::Create();
    if (handle == nullptr) {
        return nullptr;
    }
    ArchiveFile* file = ArchiveBackend::GetInstance().Open(path.c_str(), 0, nullptr, 0);
    if (file == nullptr) {
        handle->Destroy();
        return nullptr;
    }
    handle->Adopt(file);
    return handle;
}

int32_t MarkLoadedFile(char* data) {
    if (data == nullptr || data[0] == '!') {
        return 0;
    }
    for (const MarkerRow* row = kMarkerTable; row->handler != nullptr; ++row) {
        if (std::strncmp(data + 1, row->name, std::strlen(row->name)) == 0) {
            row->handler(data);
            data[0] = '!';
            return 1;
        }
    }
    return 0;
}

} // namespace Vantor::Velk
