#pragma once
// Whole-file reads and writes. A read tells a file that does not open from other failures; a write
// replaces the file atomically (a temporary file beside it is written, flushed and renamed over it,
// so a reader sees the old or the new file, never a part of one). Paths are system paths (UTF-8,
// "/"), as ToSystemPath (Folders.h) makes them. Safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Os {

enum class FileReadResult {
    Ok,
    Missing,   // the file (or a folder of its path) does not exist
    NotOpened, // the file exists but cannot be opened for reading
    Failed,    // opened, but not a regular file or a read failed
    WrongSize, // the file is not of the size asked for (nothing was read)
};

// Reads the whole file into *bytes (replaced; left empty unless Ok).
FileReadResult ReadWholeFile(const std::string& path, std::string* bytes);

// Reads the whole file when it has exactly expectedSize bytes; WrongSize (and nothing read) otherwise.
FileReadResult ReadWholeFileOfSize(const std::string& path, size_t expectedSize, std::string* bytes);

// Whether the file opens for reading.
bool CanOpenForReading(const std::string& path);

// Replaces the file with size bytes of data (created when absent). The folder must exist. False on any
// failure (open, short or failed write, flush, rename); the old file then stays as it was and no
// temporary file is left behind.
bool ReplaceFile(const std::string& path, const void* data, size_t size);
bool ReplaceFile(const std::string& path, const std::string& bytes);

// Moves the file into the folder, keeping its name (a rename: both must be on one file system). False
// when the file or the folder is missing, or a file of that name is already in the folder.
bool MoveFileIntoFolder(const std::string& path, const std::string& folder);

} // namespace Platform::Os
