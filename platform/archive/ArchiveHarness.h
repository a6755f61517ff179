#pragma once
// Harness face of the archive layer, for tests: the manual-server mode, injected faults, and what
// happened to every bind and load, step by step.

#include "platform/archive/FileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Archive::Harness {

// In manual-server mode binds and loads finish only inside ExecuteServer; otherwise the server
// thread finishes them. May be switched at any time; work already due is then done by the new
// driver.
void SetManualServer(bool manual);
bool IsManualServer();

// Manual-server mode: the number of ExecuteServer steps a bind or load started from now on waits
// before it finishes (at least 1; default 1, i.e. it finishes in the next step).
void SetStepsPerOperation(int steps);

// Caps the loader pool below the configured count (0 removes the cap).
void SetLoaderLimit(int limit);

enum class BindFault {
    None,
    AnalysisFails, // AnalyzeArchive returns Failed
    BindFails,     // the bind ends with BindStatus::Error
};

// Makes analyses and binds of every archive whose path ends with pathSuffix (compared like entry
// paths) fail as given. BindFault::None removes the fault for that suffix.
void InjectBindFault(const std::string& pathSuffix, BindFault fault);

// Every later load of the entry (path compared like entry paths, as passed to Load) ends with a
// read error.
void InjectReadFault(const std::string& entryPath);

// The next `count` loads that reach the server end with a read error.
void FailNextReads(int count);

// Removes every injected fault.
void ClearFaults();

struct StatusStep {
    int32_t status = 0;      // the BindStatus or LoadStatus value
    uint64_t serverStep = 0; // ExecuteServer steps run so far when it was set
};

enum class BindKind { ArchiveFile, ArchiveFolder, Directory };

struct BindRecord {
    BindId id = kNoBind;
    std::string path; // as given to BindArchive or BindDirectory
    BindKind kind = BindKind::ArchiveFile;
    uint32_t entryCount = 0;       // entries found by the bind (0 for a directory bind)
    std::vector<StatusStep> steps; // every status the bind took, in order
};

struct LoadRecord {
    int loaderIndex = -1; // slot of the loader in the pool
    std::string path;     // as given to Load
    int64_t offset = 0;
    int64_t requestedSize = 0;
    int64_t loadedSize = 0;
    bool decryptCalled = false;
    int32_t decryptResult = 0;
    std::vector<StatusStep> steps; // every status the load took, in order
};

struct ErrorRecord {
    ErrorId id = ErrorId::ArchiveUnreadable;
    std::string detail;
};

struct Counters {
    uint64_t serverSteps = 0; // ExecuteServer calls
    uint64_t bindsStarted = 0;
    uint64_t bindsCompleted = 0;
    uint64_t bindsFailed = 0;
    uint64_t analysesFailed = 0;
    uint64_t loadsStarted = 0;
    uint64_t loadsCompleted = 0;
    uint64_t loadsFailed = 0;
    uint64_t loaderRefusals = 0; // CreateLoader calls answered with NoFreeLoader
    uint64_t decryptCalls = 0;
    uint64_t bytesRead = 0;
};

bool IsInitialized();
LibraryConfig CurrentConfig();
int LoadersInUse();
int PeakLoadersInUse();
Counters GetCounters();

// The most recent records (the oldest are dropped past a few thousand), oldest first.
std::vector<BindRecord> Binds();
std::vector<LoadRecord> Loads();
std::vector<ErrorRecord> Errors();

// Forgets records, counters, faults, the loader cap and the steps per operation, and leaves
// manual-server mode. False (and nothing changes) while the library is initialised.
bool Reset();

} // namespace Platform::Archive::Harness
