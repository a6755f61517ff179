#include "game/resource/FileExists.h"

#include "game/resource/CpkBinderManager.h"

#include "platform/archive/ArchivePath.h"
#include "platform/archive/FileSystem.h"

#include <string>

namespace Vantor::Velk {

bool FileExists(std::string_view path) {
    CpkBinderManager* manager = CpkBinderManager::GetInstance();
    const int32_t index = manager != nullptr ? manager->FindBinder(path) : kNoArchive;
    Platform::Archive::BinderHandle binder = index != kNoArchive ? manager->GetBinder(index) : nullptr;
    std::string lookup;
    if (binder != nullptr) {
        lookup.assign(CpkBinderManager::RelativePath(path, index));
        if (lookup.empty()) {
            return false;
        }
    } else {
        // Loose files: only paths that stay below the working folder.
        if (!Platform::Archive::IsConfinedRelativePath(path)) {
            return false;
        }
        lookup.assign(path);
    }
    int64_t size = -1;
    return Platform::Archive::GetFileSize(binder, lookup.c_str(), &size) == Platform::Archive::Result::Ok && size >= 0;
}

} // namespace Vantor::Velk
