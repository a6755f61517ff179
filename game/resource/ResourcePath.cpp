#include "game/resource/ResourcePath.h"

#include "game/resource/FileExists.h"

#include <algorithm>

namespace Vantor::Velk {

void ResourcePath::Clear() {
    m_directory.reset();
    m_fileName.reset();
    m_baseName.reset();
}

int32_t ResourcePath::Split(std::string_view path) {
    std::string_view rest = path;

    std::string_view drive;
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        drive = rest.substr(0, colon + 1);
        rest.remove_prefix(colon + 1);
    }

    std::string_view folder;
    const size_t separator = rest.rfind('\\');
    if (separator != std::string_view::npos) {
        folder = rest.substr(0, separator + 1);
        rest.remove_prefix(separator + 1);
    }

    std::string_view baseName;
    std::string_view extension;
    const size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        baseName = rest.substr(0, dot);
        extension = rest.substr(dot + 1);
    }

    if (baseName.empty()) {
        return 0;
    }
    // Every component has to fit its 256-byte buffer (255 characters and the terminator).
    if (std::max({drive.size(), folder.size(), baseName.size(), extension.size()}) > kMaxComponentLength) {
        return 0;
    }

    std::string directory(drive);
    directory += folder;
    std::string fileName(baseName);
    fileName += '.';
    fileName += extension;
    m_directory = std::make_unique<std::string>(std::move(directory));
    m_fileName = std::make_unique<std::string>(std::move(fileName));
    m_baseName = std::make_unique<std::string>(baseName);
    return 1;
}

void ResourcePath::GetDirectory(std::string* out) const {
    if (m_directory && out) {
        *out = *m_directory;
    }
}

void ResourcePath::GetFileName(std::string* out) const {
    if (m_fileName && out) {
        *out = *m_fileName;
    }
}

void ResourcePath::GetBaseName(std::string* out) const {
    if (m_fileName && m_baseName && out) {
        *out = *m_baseName;
    }
}

int32_t ResourcePath::OpenForm(std::string_view path) {
    if (path.find(".frm") == std::string_view::npos) {
        return FileExists(path) ? 1 : 0;
    }
    if (path.size() > kMaxFormPathLength) {
        return 0;
    }
    std::string windowsPath(path);
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    ResourcePath split;
    if (split.Split(windowsPath) == 0) {
        return 0;
    }
    std::string directory;
    std::string baseName;
    split.GetDirectory(&directory);
    split.GetBaseName(&baseName);
    return FileExists(directory + baseName + ".xml") ? 1 : 0;
}

} // namespace Vantor::Velk
