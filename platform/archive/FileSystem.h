#pragma once
// The file-system kit: archives bound to binders, entry look-up, and loaders that read entries
// into memory, optionally passing the bytes through a decryption callback.
//
// Call order the kit expects:
//   SetErrorCallback (optional) -> CalculateLibraryWorkSize -> InitializeLibrary(config, work area)
//   CreateBinder -> CalculateAnalysisWorkSize -> AnalyzeArchive (reports the bind work size)
//     -> BindArchive (or BindDirectory) -> GetBindStatus until Complete (2) or Error (6)
//   FindEntry / GetFileSize; CreateLoader -> SetDecryptCallback -> Load -> GetLoadStatus until
//     Complete (2) or Error (3) -> DestroyLoader
//   Unbind, DestroyBinder, FinalizeLibrary (handles are dead afterwards; calls on them return
//     Result::NotInitialized and do nothing).
//
// Binds and loads are finished by the kit's server. With thread model 0 the server runs on a
// worker thread of the kit ("ArchiveServer"): a bind or load started on any thread finishes there
// without further calls, and ExecuteServer does nothing. In manual-server mode (the harness face,
// ArchiveHarness.h) nothing finishes until a caller runs ExecuteServer, so a status can be seen at
// every step.
//
// Archive files, and folders named like archives (bound as one archive whose entries are the
// files below the folder), are bound to binders. Entry paths match with "\" and "/" alike and
// without regard to ASCII case. A null binder means the operating system's file system (paths as
// given, relative to the working folder); a directory bind resolves loose files below its root and
// refuses paths that could leave it.
//
// Every function may be called from any thread. Callbacks run on the thread that runs the server
// and must not call ExecuteServer, DestroyLoader or FinalizeLibrary.

#include <cstdint>
#include <string>

namespace Platform::Archive {

struct Binder;
struct Loader;
using BinderHandle = Binder*; // owned by the kit; null names the operating system's file system
using LoaderHandle = Loader*; // owned by the kit
using BindId = uint32_t;
constexpr BindId kNoBind = 0;

// Results of kit calls.
enum class Result : int32_t {
    Ok = 0,
    Failed = -1,           // the archive or folder could not be read or is not an archive
    InvalidArgument = -2,  // null or dead handle, bad size or offset, busy loader
    NotInitialized = -3,   // the library is not initialised (or was finalised)
    LimitReached = -4,     // no more binders or binds than the configuration allows
    VersionMismatch = -5,  // the configuration's version word is not kLibraryVersion
    WorkAreaTooSmall = -6, // a work area is null or smaller than its calculated size
    NoFreeLoader = -102,   // every loader of the pool is in use
};

enum class BindStatus : int32_t {
    None = 0,     // not bound
    Binding = 1,  // waiting for the server
    Complete = 2, // entries can be found
    Unbound = 3,  // unbound (harness records only)
    Error = 6,    // the bind failed; the bind stays until unbound
};

enum class LoadStatus : int32_t {
    Stopped = 0,  // no load started
    Loading = 1,  // waiting for the server
    Complete = 2, // the bytes are in the buffer
    Error = 3,    // the load failed (missing entry, read error, bad arguments, callback failure)
};

// Errors the kit reports through the error callback.
enum class ErrorId : int32_t {
    ArchiveUnreadable = 1, // the archive file or folder is missing or cannot be read
    ArchiveInvalid = 2,    // not a valid archive
    BindFailed = 3,        // a bind ended in error
    EntryNotFound = 4,     // a load named an entry that no bind of the binder holds
    ReadFailed = 5,        // reading entry bytes failed
    DecryptFailed = 6,     // the decryption callback returned an error
    NoFreeLoader = 7,      // CreateLoader found the pool used up
    InvalidLoad = 8,       // a load with a bad offset, size or buffer
};

constexpr uint32_t kLibraryVersion = 0x02750500;

// Configuration of the library, fields in the kit's order. The kit honours the thread model (only
// 0, the server worker, is accepted), the binder, loader and bind counts; the other counts size
// the work area only.
struct LibraryConfig {
    int32_t threadModel = 0;
    int32_t numBinders = 16;
    int32_t numLoaders = 16;
    int32_t numGroupLoaders = 0;
    int32_t numStdioHandles = 16;
    int32_t numInstallers = 0;
    int32_t maxBinds = 16;
    int32_t maxFiles = 16;
    int32_t maxPath = 261;
    uint32_t version = kLibraryVersion;
};

// What FindEntry reports of an entry.
struct EntryInfo {
    uint64_t offset = 0;     // of the data in its archive file; 0 for loose files
    uint32_t size = 0;       // bytes of the entry
    std::string attribute;   // attribute text as stored ("" for loose files and folder archives)
    BindId bindId = kNoBind; // the bind that holds the entry; kNoBind for the null binder
};

// Receives each error the kit reports (id, and a detail text naming the path). Runs on the thread
// that met the error, never under the kit's lock. Key material never appears in a detail.
using ErrorCallback = void (*)(void* userData, ErrorId id, const char* detail);

// Called with the loaded bytes of a load whose loader has the callback set, before the load is
// complete; deciphers them in place. Returns 0 on success; any other value ends the load in error.
using DecryptCallback = int32_t (*)(void* userData, void* data, uint64_t length);

// Installs the error callback (null removes it). Kept across initialisations.
void SetErrorCallback(ErrorCallback callback, void* userData);

// The kit's text for an error id ("unknown error" for others). Static storage.
const char* ErrorMessage(ErrorId id);

// Work area sizes. InvalidArgument for a negative count or null output; VersionMismatch when the
// version word differs.
Result CalculateLibraryWorkSize(const LibraryConfig& config, int32_t* workSize);

// Initialises the library; the caller keeps the work area (at least the calculated size) until
// FinalizeLibrary. Failed when already initialised or the server thread cannot be started.
Result InitializeLibrary(const LibraryConfig& config, void* work, int32_t workSize);

// Stops the server, ends every load (waiting for reads in progress), closes every bind and makes
// every binder and loader handle dead. NotInitialized when not initialised.
Result FinalizeLibrary();

// One server step: in manual-server mode finishes the binds and loads that are due (see
// ArchiveHarness.h); otherwise does nothing, the server thread does the work.
void ExecuteServer();

Result CreateBinder(BinderHandle* binder);
// Unbinds every bind of the binder and destroys it.
Result DestroyBinder(BinderHandle binder);

// The temporary work area AnalyzeArchive needs for the archive.
Result CalculateAnalysisWorkSize(const char* archivePath, int32_t* workSize);

// Reads the archive file (or folder named like one) at once and reports the work size its bind
// needs. Failed (with an error report) when it is missing, unreadable or not a valid archive.
Result AnalyzeArchive(const char* archivePath, void* work, int32_t workSize, int32_t* bindWorkSize);

// Starts binding the archive to the binder; *bindId receives the bind's id. The status is Binding
// until the server has read the archive, then Complete, or Error when the archive cannot be read
// then, is not valid, or the work area is smaller than AnalyzeArchive reported. The caller keeps
// the work area until Unbind.
Result BindArchive(BinderHandle binder, const char* archivePath, void* work, int32_t workSize, BindId* bindId);

// Starts binding a folder of loose files to the binder (finished by the server like an archive
// bind; Error when the folder does not exist). Look-ups through it accept only paths for which
// IsConfinedRelativePath holds.
Result BindDirectory(BinderHandle binder, const char* folderPath, BindId* bindId);

// The bind's status. An unknown bind id gives InvalidArgument and BindStatus::Error, so that a
// caller waiting for Complete or Error never waits forever.
Result GetBindStatus(BindId bindId, BindStatus* status);

// Removes the bind from its binder; loads already started from it still finish.
Result Unbind(BindId bindId);

// Looks the path up in the binder's completed binds, in bind order (binds that are still binding
// or failed are skipped), or in the file system for a null binder. *found is false when no bind
// holds it (or a loose file is larger than 4 GiB - 1).
Result FindEntry(BinderHandle binder, const char* path, EntryInfo* info, bool* found);

// The entry's size in bytes, -1 when it cannot be found.
Result GetFileSize(BinderHandle binder, const char* path, int64_t* size);

// Takes a loader from the pool. NoFreeLoader (and a null *loader) when the pool is used up.
Result CreateLoader(LoaderHandle* loader);

// Returns the loader to the pool. A load in progress is abandoned: when this returns, the kit no
// longer touches the load's buffer.
Result DestroyLoader(LoaderHandle loader);

// Sets the callback run on the loaded bytes of the loader's following loads (null: none).
Result SetDecryptCallback(LoaderHandle loader, DecryptCallback callback, void* userData);

// Starts loading loadSize bytes from offset within the entry (fewer when the entry ends first)
// into buffer, which must hold them (bufferSize) and stay valid until the load has ended or the
// loader is destroyed. The entry is looked up now. The status becomes Loading; a missing entry or
// bad offset, size or buffer makes it Error at once (the result then says why). InvalidArgument
// without a status change for a dead loader or one whose load is still running.
Result Load(LoaderHandle loader, BinderHandle binder, const char* path, int64_t offset, int64_t loadSize, void* buffer,
            int64_t bufferSize);

// The loader's status; a dead loader gives InvalidArgument and LoadStatus::Error.
Result GetLoadStatus(LoaderHandle loader, LoadStatus* status);

// Bytes the last completed load delivered (0 before completion).
Result GetLoadedSize(LoaderHandle loader, int64_t* size);

} // namespace Platform::Archive
