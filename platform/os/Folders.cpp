#include "platform/os/Folders.h"

#include "platform/os/Environment.h"
#include "platform/os/OsHarness.h"
#include "platform/os/Text.h"

#include <cerrno>
#include <climits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Os {

namespace {

std::mutex g_overrideMutex;
std::u16string g_moduleFileName;
std::u16string g_currentDirectory;
std::u16string g_localAppData;

std::u16string ReadOverride(const std::u16string& value) {
    std::lock_guard<std::mutex> guard(g_overrideMutex);
    return value;
}

void WriteOverride(std::u16string& slot, const std::u16string& value) {
    std::lock_guard<std::mutex> guard(g_overrideMutex);
    slot = value;
}

std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

int32_t ErrorFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return kErrorAccessDenied;
    case ENOENT:
    case ENOTDIR:
        return kErrorPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
        return kErrorBadPathName;
    case EEXIST:
        return kErrorAlreadyExists;
    default:
        return kErrorAccessDenied;
    }
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

std::u16string GetModuleFileName() {
    std::u16string overridden = ReadOverride(g_moduleFileName);
    if (!overridden.empty()) {
        return overridden;
    }
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            return Utf8ToUtf16(std::string_view(buffer.data(), static_cast<size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string GetCurrentDirectory() {
    std::u16string overridden = ReadOverride(g_currentDirectory);
    if (!overridden.empty()) {
        return overridden;
    }
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return Utf8ToUtf16(StripTrailingSeparators(buffer.data()));
        }
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentDirectory(const std::u16string& path) {
    if (path.empty()) {
        return false;
    }
    return ::chdir(ToSystemPath(path).c_str()) == 0;
}

bool GetLocalAppDataFolder(std::u16string* folder) {
    if (folder == nullptr) {
        return false;
    }
    std::u16string overridden = ReadOverride(g_localAppData);
    if (!overridden.empty()) {
        *folder = overridden;
        return true;
    }
    for (const char* name : {"VANTOR_LOCALAPPDATA", "XDG_DATA_HOME"}) {
        std::optional<std::string> value = GetEnvironmentVariable(name);
        if (value && !value->empty()) {
            *folder = Utf8ToUtf16(StripTrailingSeparators(*value));
            return true;
        }
    }
    std::optional<std::string> home = GetEnvironmentVariable("HOME");
    if (home && !home->empty()) {
        *folder = Utf8ToUtf16(StripTrailingSeparators(*home) + "/.local/share");
        return true;
    }
    return false;
}

int32_t CreateDirectoryTree(const std::u16string& path) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) {
        return kErrorBadPathName;
    }
    const std::string full = StripTrailingSeparators(ToSystemPath(path));
    if (IsDirectory(full)) {
        return kErrorAlreadyExists;
    }
    if (Exists(full)) {
        return kErrorFileExists;
    }
    // Create every level from the outermost missing one inwards.
    size_t position = full[0] == '/' ? 1 : 0;
    for (;;) {
        const size_t next = full.find('/', position);
        const std::string level = full.substr(0, next);
        if (!level.empty() && level.back() != '/') {
            if (::mkdir(level.c_str(), 0777) != 0) {
                const int error = errno;
                if (error != EEXIST) {
                    return ErrorFromErrno(error);
                }
                if (!IsDirectory(level)) {
                    return next == std::string::npos ? kErrorFileExists : kErrorPathNotFound;
                }
                if (next == std::string::npos) {
                    return kErrorAlreadyExists; // made by someone else in the meantime
                }
            }
        }
        if (next == std::string::npos) {
            return kErrorSuccess;
        }
        position = next + 1;
    }
}

bool CreateDirectory(const std::u16string& path) {
    if (path.empty()) {
        return false;
    }
    const std::string full = StripTrailingSeparators(ToSystemPath(path));
    return ::mkdir(full.c_str(), 0777) == 0;
}

std::string ToSystemPath(const std::u16string& path) {
    return ToSystemPath(Utf16ToUtf8(path));
}

std::string ToSystemPath(const std::string& utf8Path) {
    std::string result = utf8Path;
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

namespace Harness {

void SetModuleFileName(const std::u16string& path) {
    WriteOverride(g_moduleFileName, path);
}

void SetCurrentDirectory(const std::u16string& path) {
    WriteOverride(g_currentDirectory, path);
}

void SetLocalAppDataFolder(const std::u16string& path) {
    WriteOverride(g_localAppData, path);
}

} // namespace Harness

} // namespace Platform::Os
