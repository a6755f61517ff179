#pragma once
// Making sure the folder of a file path exists before the file is written (the configuration file).
// Paths are Windows-shaped: only "\" separates folders here.

#include <cstdint>
#include <string>

namespace Vantor {

// Results of the folder calls.
constexpr int32_t kEnsureFolderOk = 0;
constexpr int32_t kEnsureFolderFailed = -3;

// Creates every missing folder of the path, outermost first; the part after the last "\" is the
// file's name and is never created. 0 when every level exists afterwards (a level that already
// exists counts as made) or when the path has no "\"; -3 when the path is null or a level cannot
// be created (the inner levels are then not tried). Thread-safe as far as the file system is.
int32_t EnsureFolderOfPathW(const char16_t* path);
int32_t EnsureFolderOfPathW(const std::u16string& path);

// The same for a path in the system code page; -3 when the path is null.
int32_t EnsureFolderOfPath(const char* path);

} // namespace Vantor
