#pragma once
// Harness face of the os layer, for tests: a manual clock, the thread registry, overrides of the
// program path and folders, and injected faults.

#include "platform/os/Clock.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Os::Harness {

// A clock that moves only when told to, or when someone sleeps on it: Sleep(n) advances by n ms
// and Sleep(0) by one counter tick, so a loop that waits on the clock always makes progress.
// Frequency 10,000,000; local time is UTC plus a fixed offset.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(uint64_t fileTime = 132700000000000000ull);
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override { return 10000000; }
    void Sleep(uint32_t milliseconds) override;
    uint64_t SystemFileTime() override;
    int64_t LocalOffset(uint64_t utcFileTime) override { return m_localOffset; }

    void AdvanceTicks(int64_t ticks);          // 100-ns units
    void AdvanceMilliseconds(int64_t ms);
    void SetFileTime(uint64_t fileTime);
    void SetLocalOffset(int64_t offset100ns) { m_localOffset = offset100ns; }
    uint64_t TotalSleptMilliseconds() const;

private:
    mutable std::mutex m_mutex;
    int64_t m_counter = 0;
    uint64_t m_fileTime;
    int64_t m_localOffset = 0;
    uint64_t m_slept = 0;
};

// Installs a clock for the life of the object and restores the real one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(ClockSource& clock) { SetClockSource(&clock); }
    ~ScopedClock() { SetClockSource(nullptr); }
};

enum class ThreadState { Suspended, Running, Ended };

struct ThreadRecord {
    uint32_t id = 0;
    std::string name;            // full name as given, not cut
    uint32_t stackSize = 0;      // as requested
    int priority = 0;            // the ThreadPriority value last set
    uint64_t affinityMask = 0;   // last mask set, 0 when never set
    ThreadState state = ThreadState::Suspended;
    uint32_t exitCode = 0;
};

// Every thread created through the layer, in creation order (closed handles included).
std::vector<ThreadRecord> Threads();
std::optional<ThreadRecord> FindThread(uint32_t id);
void ClearThreadRecords();

// Faults: the next n thread creations fail; the process affinity cannot be read.
void FailNextThreadCreations(int count);
void SetProcessAffinityReadable(bool readable);
// Replaces the process affinity mask the layer reports (0 restores the real one).
void SetProcessAffinityMask(uint64_t mask);

// File faults (Files.h): the next n opens (for reading, or of the temporary file of a replace) fail;
// the next n replaces write only half of their bytes and fail; the next n renames (of a replace or a
// move) fail. Each call sets its counter anew; 0 ends the fault.
void FailNextFileOpens(int count);
void ShortenNextFileWrites(int count);
void FailNextFileRenames(int count);

// Overrides of what the layer reports (empty restores the real value).
void SetModuleFileName(const std::u16string& path);
void SetCurrentDirectory(const std::u16string& path);
void SetLocalAppDataFolder(const std::u16string& path);

// What IsDebuggerPresent answers (false by default).
void SetDebuggerPresent(bool present);

// Every line written by WriteErrorLine since the last clear (also still printed to stderr).
std::vector<std::string> ErrorLines();
void ClearErrorLines();

} // namespace Platform::Os::Harness
