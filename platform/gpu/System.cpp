#include "platform/gpu/System.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

namespace Platform::Gpu {

namespace {

constexpr size_t kKinds = static_cast<size_t>(ObjectKind::Count);
constexpr size_t kFaults = static_cast<size_t>(Harness::Fault::Count);

struct PendingFault {
    uint32_t count = 0;
    Status status = Status::Ok;
};

struct State {
    std::mutex mutex;
    std::vector<AdapterConfig> adapters;
    FeatureLevel softwareLevel = FeatureLevel::Level11_0;
    std::map<uint32_t, uint32_t> qualityLevels;
    std::map<Format, uint32_t> formatSupport;
    std::array<uint64_t, static_cast<size_t>(ObjectKind::Count)> creationCalls{};
    uint32_t windowWidth = 1280;
    uint32_t windowHeight = 720;
    std::array<PendingFault, kFaults> faults{};
    Status presentResult = Status::Ok;
    std::deque<Status> queuedPresentResults;
    Status removedReason = Status::Ok;
    uint64_t timestamp = 0;
    uint64_t timestampStep = 0;
    uint64_t frequency = 1000000000ull;
    bool disjoint = false;
    uint32_t queryDelay = 0;

    bool recording = true;
    uint64_t sequence = 0;
    size_t callLimit = 100000;
    size_t drawLimit = 4096;
    size_t presentLimit = 4096;
    uint64_t dropped = 0;
    std::deque<CallRecord> calls;
    std::deque<DrawRecord> draws;
    std::deque<PresentRecord> presents;

    // The program runs without logs; a harness Reset (what tests start with) turns them on.
    State() {
        ResetLocked();
        recording = false;
    }

    void ResetLocked() {
        adapters = {Harness::DefaultAdapter()};
        softwareLevel = FeatureLevel::Level11_0;
        qualityLevels.clear();
        formatSupport.clear();
        creationCalls.fill(0);
        windowWidth = 1280;
        windowHeight = 720;
        faults.fill({});
        presentResult = Status::Ok;
        queuedPresentResults.clear();
        removedReason = Status::Ok;
        timestamp = 0;
        timestampStep = 0;
        frequency = 1000000000ull;
        disjoint = false;
        queryDelay = 0;
        recording = true;
        callLimit = 100000;
        drawLimit = 4096;
        presentLimit = 4096;
        ClearLogsLocked();
    }

    void ClearLogsLocked() {
        calls.clear();
        draws.clear();
        presents.clear();
        dropped = 0;
    }

    template <class T> void Trim(std::deque<T>& log, size_t limit) {
        while (log.size() > limit) {
            log.pop_front();
            ++dropped;
        }
    }

    void AppendCallLocked(CallRecord& record) {
        record.sequence = ++sequence;
        calls.push_back(std::move(record));
        Trim(calls, callLimit);
    }
};

State& GetState() {
    static State state;
    return state;
}

// One field of the shared state, read under its lock.
template <class T> T ReadLocked(T State::*field) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.*field;
}

std::array<std::atomic<int64_t>, kKinds>& LiveCounts() {
    static std::array<std::atomic<int64_t>, kKinds> counts{};
    return counts;
}

std::atomic<ObjectId>& NextId() {
    static std::atomic<ObjectId> next{1};
    return next;
}

} // namespace

namespace Detail {

void CountObject(ObjectKind kind, int delta) {
    LiveCounts()[static_cast<size_t>(kind)] += delta;
}

ObjectId NewObjectId() {
    return NextId()++;
}

Status TakeFault(Harness::Fault fault) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    PendingFault& pending = state.faults[static_cast<size_t>(fault)];
    if (pending.count == 0) {
        return Status::Ok;
    }
    --pending.count;
    return pending.status;
}

std::vector<AdapterConfig> Adapters() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.adapters;
}

FeatureLevel SoftwareFeatureLevel() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.softwareLevel;
}

bool FormatSupportOverride(Format format, uint32_t* support) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    auto found = state.formatSupport.find(format);
    if (found == state.formatSupport.end()) {
        return false;
    }
    *support = found->second;
    return true;
}

void CountCreationCall(ObjectKind kind) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    ++state.creationCalls[static_cast<size_t>(kind) % state.creationCalls.size()];
}

uint32_t MultisampleQualityLevels(uint32_t sampleCount) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    auto found = state.qualityLevels.find(sampleCount);
    if (found != state.qualityLevels.end()) {
        return found->second;
    }
    return sampleCount == 1 || sampleCount == 2 || sampleCount == 4 || sampleCount == 8 ? 1 : 0;
}

std::pair<uint32_t, uint32_t> DefaultWindowSize() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return {state.windowWidth, state.windowHeight};
}

Status NextPresentResult() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.queuedPresentResults.empty()) {
        Status result = state.queuedPresentResults.front();
        state.queuedPresentResults.pop_front();
        return result;
    }
    return state.presentResult;
}

Status DeviceRemovedReason() {
    return ReadLocked(&State::removedReason);
}

uint64_t GpuTimestamp() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const uint64_t now = state.timestamp;
    state.timestamp += state.timestampStep;
    return now;
}

uint64_t TimestampFrequency() {
    return ReadLocked(&State::frequency);
}

bool TimestampDisjoint() {
    return ReadLocked(&State::disjoint);
}

uint32_t QueryDelay() {
    return ReadLocked(&State::queryDelay);
}

bool Recording() {
    return ReadLocked(&State::recording);
}

void RecordCall(CallRecord record) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (state.recording) {
        state.AppendCallLocked(record);
    }
}

void RecordDraw(CallRecord call, DrawRecord draw) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.recording) {
        return;
    }
    state.AppendCallLocked(call);
    draw.sequence = state.sequence;
    state.draws.push_back(std::move(draw));
    state.Trim(state.draws, state.drawLimit);
}

void RecordPresent(CallRecord call, PresentRecord present) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.recording) {
        return;
    }
    state.AppendCallLocked(call);
    present.sequence = state.sequence;
    state.presents.push_back(std::move(present));
    state.Trim(state.presents, state.presentLimit);
}

} // namespace Detail

namespace Harness {

AdapterConfig DefaultAdapter() {
    AdapterConfig adapter;
    OutputConfig output;
    const std::pair<uint32_t, uint32_t> sizes[] = {{640, 480},  {800, 600},  {1024, 768},
                                                   {1280, 720}, {1280, 800}, {1920, 1080}};
    for (Format format : {Format::R8G8B8A8_Unorm, Format::B8G8R8A8_Unorm}) {
        for (auto [width, height] : sizes) {
            ModeDesc mode;
            mode.width = width;
            mode.height = height;
            mode.refreshRate = {60, 1};
            mode.format = format;
            mode.scanlineOrdering = ScanlineOrder::Progressive;
            output.modes.push_back(mode);
        }
    }
    adapter.outputs.push_back(output);
    return adapter;
}

void SetAdapters(std::vector<AdapterConfig> adapters) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.adapters = std::move(adapters);
}

void SetMaxFeatureLevel(FeatureLevel level) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    for (AdapterConfig& adapter : state.adapters) {
        adapter.maxFeatureLevel = level;
    }
    state.softwareLevel = level;
}

void SetSoftwareFeatureLevel(FeatureLevel level) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.softwareLevel = level;
}

void SetFormatSupport(Format format, uint32_t support) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.formatSupport[format] = support;
}

uint64_t CreationCalls(ObjectKind kind) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.creationCalls[static_cast<size_t>(kind) % state.creationCalls.size()];
}

void SetMultisampleQualityLevels(uint32_t sampleCount, uint32_t levels) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.qualityLevels[sampleCount] = levels;
}

void SetDefaultWindowSize(uint32_t width, uint32_t height) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.windowWidth = width;
    state.windowHeight = height;
}

void FailNext(Fault fault, uint32_t count, Status status) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.faults[static_cast<size_t>(fault)] = {count, status};
}

uint32_t PendingFailures(Fault fault) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.faults[static_cast<size_t>(fault)].count;
}

void SetPresentResult(Status status) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.presentResult = status;
}

void QueuePresentResults(std::vector<Status> results) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.queuedPresentResults.insert(state.queuedPresentResults.end(), results.begin(), results.end());
}

void SetDeviceRemovedReason(Status reason) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.removedReason = reason;
}

void SetGpuTimestamp(uint64_t ticks) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.timestamp = ticks;
}

void SetGpuTimestampStep(uint64_t ticks) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.timestampStep = ticks;
}

void AdvanceGpuTimestamp(uint64_t ticks) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.timestamp += ticks;
}

void SetTimestampFrequency(uint64_t frequency) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.frequency = frequency;
}

void SetTimestampDisjoint(bool disjoint) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.disjoint = disjoint;
}

void SetQueryDelay(uint32_t polls) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.queryDelay = polls;
}

std::vector<CallRecord> Calls() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return {state.calls.begin(), state.calls.end()};
}

std::vector<CallRecord> CallsOf(Call call) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    std::vector<CallRecord> result;
    std::copy_if(state.calls.begin(), state.calls.end(), std::back_inserter(result),
                 [call](const CallRecord& record) { return record.call == call; });
    return result;
}

size_t CountCalls(Call call) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return static_cast<size_t>(std::count_if(state.calls.begin(), state.calls.end(),
                                             [call](const CallRecord& record) { return record.call == call; }));
}

std::vector<DrawRecord> Draws() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return {state.draws.begin(), state.draws.end()};
}

std::vector<PresentRecord> Presents() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return {state.presents.begin(), state.presents.end()};
}

void ClearLogs() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.ClearLogsLocked();
}

void SetRecording(bool enabled) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.recording = enabled;
}

void SetLogLimits(size_t calls, size_t draws, size_t presents) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.callLimit = calls;
    state.drawLimit = draws;
    state.presentLimit = presents;
    state.Trim(state.calls, calls);
    state.Trim(state.draws, draws);
    state.Trim(state.presents, presents);
}

uint64_t DroppedRecords() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.dropped;
}

size_t LiveObjectCount() {
    int64_t total = 0;
    for (const auto& count : LiveCounts()) {
        total += count.load();
    }
    return static_cast<size_t>(total);
}

size_t LiveObjectCount(ObjectKind kind) {
    return static_cast<size_t>(LiveCounts()[static_cast<size_t>(kind)].load());
}

void Reset() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.ResetLocked();
}

} // namespace Harness

} // namespace Platform::Gpu
