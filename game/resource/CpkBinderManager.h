#pragma once
// Brings the archive file system up, binds the eleven archives and maps a resource path to the
// archive that serves it.

#include "engine/core/Heap.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Platform::Archive {
struct Binder;
}

namespace Vantor::Velk {

class KeySettings;

// One row of the archive table; the row index is the binder index.
struct ArchiveTableRow {
    const char* archiveFile; // opened as given, relative to the working folder
    const char* pathPrefix;  // leading folder of the paths the archive serves
    uint32_t prefixLength;
};

constexpr int32_t kArchiveCount = 11;
// The binder index that stands for "no archive".
constexpr int32_t kNoArchive = 11;

inline constexpr std::array<ArchiveTableRow, kArchiveCount> ArchiveTable = {{
    {"data_00_win.cpk", "resource/Battle", 15},
    {"data_01_win.cpk", "resource/common", 15},
    {"data_02_win.cpk", "resource/form", 13},
    {"data_03_win.cpk", "resource/Menu", 13},
    {"data_04_win.cpk", "resource/message", 16},
    {"data_05_win.cpk", "resource/movie", 14},
    {"data_06_win.cpk", "resource/prototype", 18},
    {"data_07_win.cpk", "resource/sound", 14},
    {"data_08_win.cpk", "resource/mox7", 13},
    {"data_a01_win.cpk", "resource/Addon4709340", 21},
    {"data_a02_win.cpk", "resource/Addon4709341", 21},
}};

// The flags word every caller passes with a file request; it is carried along, not interpreted.
constexpr uint32_t kFileRequestFlags = 0x4000;

// One process-wide instance (GetInstance). Initialize, Finalize and the destructor run on the
// thread that owns start-up and shut-down; FindBinder and the getters may run on any thread
// between Initialize and Finalize.
class CpkBinderManager : public HeapObject {
public:
    // Registers the object as the process-wide instance and allocates its zeroed binder table
    // from the engine heap. Uses the installed key settings (KeySettings::Installed) for
    // enciphered entries until SetKeySettings says otherwise.
    CpkBinderManager();
    // Frees the table and clears the process-wide instance when it is this object. Call Finalize
    // first.
    ~CpkBinderManager();
    CpkBinderManager(const CpkBinderManager&) = delete;
    CpkBinderManager& operator=(const CpkBinderManager&) = delete;

    // The process-wide instance, or null.
    static CpkBinderManager* GetInstance();

    // Initialises the archive library, binds every archive of the table that can be analysed and
    // waits for each bind to finish (stepping the server, 10 ms between queries). An archive that
    // cannot be analysed has no binder. An archive whose bind ends in error is unbound, and the
    // remaining archives are still waited for. Returns 1 when every bound archive finished
    // binding, 0 when one ended in error or the library could not be initialised.
    int32_t Initialize();

    // Finalises the library and releases every binder, bind and work area. Safe to call twice.
    void Finalize();

    // The binder index (0..10) of the first bound archive whose prefix the path continues,
    // comparing from character 9 on; kNoArchive for paths of 9 characters or fewer or with no
    // match.
    int32_t FindBinder(std::string_view path) const;

    // The binder of an archive, null when it has none or the index is out of range.
    Platform::Archive::Binder* GetBinder(int32_t index) const;

    // The path the archive's binder is asked for: the path advanced by the prefix length + 1, or
    // an empty text when the path ends at or before that point.
    static std::string_view RelativePath(std::string_view path, int32_t index);

    // Key settings for enciphered entries (not owned; must outlive the loads that use them).
    // Null makes enciphered loads fail.
    void SetKeySettings(const KeySettings* keys) { m_keys = keys; }
    const KeySettings* GetKeySettings() const { return m_keys; }

private:
    struct Slot;

    Slot* m_slots = nullptr; // kArchiveCount slots, engine heap, zero-filled
    void* m_libraryWork = nullptr;
    bool m_libraryInitialized = false;
    const KeySettings* m_keys = nullptr;
};

} // namespace Vantor::Velk
