#pragma once
// The program's own file, the current folder, known folders and folder creation. Paths are
// UTF-16; "\" and "/" both separate folders and "\" is mapped to "/" at the system call.

#include <cstdint>
#include <string>

namespace Platform::Os {

// Windows error codes the folder calls return.
constexpr int32_t kErrorSuccess = 0;
constexpr int32_t kErrorFileNotFound = 2;
constexpr int32_t kErrorPathNotFound = 3;
constexpr int32_t kErrorAccessDenied = 5;
constexpr int32_t kErrorFileExists = 80;
constexpr int32_t kErrorBadPathName = 161;
constexpr int32_t kErrorAlreadyExists = 183;
constexpr int32_t kErrorCancelled = 1223;

// The full path of the program file (from /proc/self/exe unless the harness set one).
std::u16string GetModuleFileName();

// The process's current folder, without a trailing separator except at the root.
std::u16string GetCurrentDirectory();

// Makes the folder the process's current folder. False (and no change) when it cannot be entered.
bool SetCurrentDirectory(const std::u16string& path);

// The user's local application-data folder, without a trailing separator: $VANTOR_LOCALAPPDATA,
// else $XDG_DATA_HOME, else ~/.local/share. Returns false when none can be found.
bool GetLocalAppDataFolder(std::u16string* folder);

// Creates the folder and every missing folder above it. kErrorSuccess when created,
// kErrorAlreadyExists when it was already there, kErrorFileExists when a file has the name,
// kErrorBadPathName for an empty or malformed path, another code on failure.
int32_t CreateDirectoryTree(const std::u16string& path);

// Creates one folder: true on success (the Windows CreateDirectory meaning).
bool CreateDirectory(const std::u16string& path);

// Maps a Windows-shaped path to the system's form ("\" to "/"). A drive-letter prefix is kept as
// it is (tests give such paths and expect them to stay inside their temporary folder).
std::string ToSystemPath(const std::u16string& path);
std::string ToSystemPath(const std::string& utf8Path);

} // namespace Platform::Os
