#include "engine/graphics/FolderCreation.h"

#include "engine/core/SystemHelpers.h"
#include "platform/os/Folders.h"

namespace Vantor {

int32_t EnsureFolderOfPathW(const std::u16string& path) {
    const size_t separator = path.rfind(u'\\');
    if (separator == std::u16string::npos) {
        return kEnsureFolderOk;
    }
    const std::u16string folder = path.substr(0, separator);
    // The levels above first; a failure there is passed on without trying this one.
    const int32_t outer = EnsureFolderOfPathW(folder);
    if (outer != kEnsureFolderOk) {
        return outer;
    }
    // The levels above exist now, so this creates the one folder (or finds it there).
    const int32_t result = Platform::Os::CreateDirectoryTree(folder);
    if (result == Platform::Os::kErrorSuccess || result == Platform::Os::kErrorAlreadyExists) {
        return kEnsureFolderOk;
    }
    return kEnsureFolderFailed;
}

int32_t EnsureFolderOfPathW(const char16_t* path) {
    if (path == nullptr) {
        return kEnsureFolderFailed;
    }
    return EnsureFolderOfPathW(std::u16string(path));
}

int32_t EnsureFolderOfPath(const char* path) {
    if (path == nullptr) {
        return kEnsureFolderFailed;
    }
    return EnsureFolderOfPathW(AnsiToWide(path));
}

} // namespace Vantor
