#include "platform/archive/ArchiveHarness.h"

#include "platform/archive/ArchivePath.h"
#include "platform/archive/FileSystemState.h"

#include <algorithm>

namespace Platform::Archive::Harness {

using Detail::FileSystemState;

void SetManualServer(bool manual) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.manualServer = manual;
    state.changed.notify_all();
}

bool IsManualServer() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.manualServer;
}

void SetStepsPerOperation(int steps) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.stepsPerOperation = std::max(1, steps);
}

void SetLoaderLimit(int limit) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.loaderLimit = std::max(0, limit);
}

void InjectBindFault(const std::string& pathSuffix, BindFault fault) {
    FileSystemState& state = FileSystemState::Get();
    const std::string suffix = NormalizeEntryPath(pathSuffix);
    std::lock_guard<std::mutex> lock(state.mutex);
    auto& faults = state.bindFaults;
    faults.erase(
        std::remove_if(faults.begin(), faults.end(), [&suffix](const auto& item) { return item.first == suffix; }),
        faults.end());
    if (fault != BindFault::None) {
        faults.emplace_back(suffix, fault);
    }
}

void InjectReadFault(const std::string& entryPath) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.readFaults.insert(NormalizeEntryPath(entryPath));
}

void FailNextReads(int count) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failNextReads = std::max(0, count);
}

void ClearFaults() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bindFaults.clear();
    state.readFaults.clear();
    state.failNextReads = 0;
}

bool IsInitialized() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.initialized;
}

LibraryConfig CurrentConfig() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.config;
}

int LoadersInUse() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.loadersInUse;
}

int PeakLoadersInUse() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.peakLoadersInUse;
}

Counters GetCounters() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.counters;
}

std::vector<BindRecord> Binds() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<BindRecord> records;
    for (const auto& record : state.bindRecords) {
        records.push_back(*record);
    }
    return records;
}

std::vector<LoadRecord> Loads() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<LoadRecord> records;
    for (const auto& record : state.loadRecords) {
        records.push_back(*record);
    }
    return records;
}

std::vector<ErrorRecord> Errors() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.errorRecords.begin(), state.errorRecords.end()};
}

bool Reset() {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.initialized) {
        return false;
    }
    state.manualServer = false;
    state.stepsPerOperation = 1;
    state.loaderLimit = 0;
    state.peakLoadersInUse = 0;
    state.bindFaults.clear();
    state.readFaults.clear();
    state.failNextReads = 0;
    state.counters = Counters{};
    state.bindRecords.clear();
    state.loadRecords.clear();
    state.errorRecords.clear();
    state.changed.notify_all();
    return true;
}

} // namespace Platform::Archive::Harness
