#include "engine/core/SystemHelpers.h"

#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Text.h"

#include <climits>

namespace Vantor {

namespace {

// Converts text plus its terminator, so that the platform's count includes the terminator, then
// drops it from the result.
std::u16string MultiByteToWide(uint32_t codePage, const std::string& text) {
    if (text.size() >= static_cast<size_t>(INT_MAX)) {
        return std::u16string();
    }
    const int sourceLength = static_cast<int>(text.size()) + 1;
    const int needed = Platform::Os::MultiByteToWideChar(codePage, 0, text.c_str(), sourceLength, nullptr, 0);
    if (needed <= 1) {
        return std::u16string();
    }
    std::u16string result(static_cast<size_t>(needed), u'\0');
    const int written =
        Platform::Os::MultiByteToWideChar(codePage, 0, text.c_str(), sourceLength, result.data(), needed);
    if (written <= 0) {
        return std::u16string();
    }
    result.resize(static_cast<size_t>(needed) - 1);
    return result;
}

bool IsSeparator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}

} // namespace

std::u16string AnsiToWide(const std::string& text) {
    return MultiByteToWide(Platform::Os::kCodePageAnsi, text);
}

std::u16string Utf8ToWide(const std::string& text) {
    return MultiByteToWide(Platform::Os::kCodePageUtf8, text);
}

std::string WideToUtf8(const std::u16string& text) {
    if (text.size() >= static_cast<size_t>(INT_MAX)) {
        return std::string();
    }
    const int sourceLength = static_cast<int>(text.size()) + 1;
    const int needed = Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageUtf8, 0, text.c_str(), sourceLength,
                                                         nullptr, 0, nullptr, nullptr);
    if (needed <= 1) {
        return std::string();
    }
    std::string result(static_cast<size_t>(needed), '\0');
    const int written = Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageUtf8, 0, text.c_str(), sourceLength,
                                                          result.data(), needed, nullptr, nullptr);
    if (written <= 0) {
        return std::string();
    }
    result.resize(static_cast<size_t>(needed) - 1);
    return result;
}

SplitPathParts SplitPath(const std::u16string& path) {
    SplitPathParts parts;
    size_t position = 0;
    if (path.size() >= 2 && path[1] == u':') {
        parts.drive = path.substr(0, 2);
        position = 2;
    }
    size_t lastSeparator = std::u16string::npos;
    for (size_t i = position; i < path.size(); ++i) {
        if (IsSeparator(path[i])) {
            lastSeparator = i;
        }
    }
    if (lastSeparator != std::u16string::npos) {
        parts.folder = path.substr(position, lastSeparator + 1 - position);
        position = lastSeparator + 1;
    }
    const std::u16string file = path.substr(position);
    const size_t dot = file.rfind(u'.');
    if (dot == std::u16string::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

std::string GetProgramFolder() {
    const SplitPathParts parts = SplitPath(Platform::Os::GetModuleFileName());
    return WideToUtf8(parts.drive + parts.folder);
}

std::string GetCurrentFolder() {
    const std::u16string folder = Platform::Os::GetCurrentDirectory();
    if (folder.empty()) {
        return std::string();
    }
    return WideToUtf8(folder + u"\\");
}

std::string GetLocalAppDataFolder() {
    std::u16string folder;
    if (!Platform::Os::GetLocalAppDataFolder(&folder) || folder.empty()) {
        return std::string();
    }
    return WideToUtf8(folder + u"\\");
}

bool FileTimeToDateTime(uint64_t fileTime, DateTime* out) {
    Platform::Os::SystemTime time;
    if (!Platform::Os::FileTimeToSystemTime(fileTime, &time)) {
        *out = DateTime{};
        return false;
    }
    out->year = time.year;
    out->month = time.month;
    out->day = time.day;
    out->hour = time.hour;
    out->minute = time.minute;
    out->second = time.second;
    out->millisecond = time.milliseconds;
    return true;
}

} // namespace Vantor
