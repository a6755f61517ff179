#include "game/data/SaveFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SystemHelpers.h"
#include "game/resource/KeySettings.h"

#include "platform/os/Folders.h"

#include <mutex>

namespace Vantor::Velk {

namespace {

std::mutex g_saveFolderMutex;
std::u16string g_saveFolder;

} // namespace

void SaveFolder::Set(const std::string& utf8Path) {
    const std::u16string folder = Utf8ToWide(utf8Path);
    {
        std::lock_guard<std::mutex> guard(g_saveFolderMutex);
        g_saveFolder = folder;
    }
    const int32_t result = Platform::Os::CreateDirectoryTree(folder);
    if (result != Platform::Os::kErrorSuccess && result != Platform::Os::kErrorAlreadyExists) {
        LogPrint("Save", "the save folder %s could not be created (error %d)", utf8Path.c_str(), result);
    }
}

std::u16string SaveFolder::Get() {
    std::lock_guard<std::mutex> guard(g_saveFolderMutex);
    return g_saveFolder;
}

std::string ListFileKeyText() {
    const KeySettings* keys = KeySettings::Installed();
    return keys != nullptr ? keys->WordListKey() : std::string();
}

std::string ListFileIvText() {
    const KeySettings* keys = KeySettings::Installed();
    return keys != nullptr ? keys->WordListIv() : std::string();
}

} // namespace Vantor::Velk
