#pragma once
// Time: the performance counter, sleep, the system time as a file time and local-time conversion.
// Every call goes through one clock source: the real one by default, or one that a test installs
// (OsHarness.h: ManualClock).

#include <cstdint>

namespace Platform::Os {

// Calendar fields in the order of the Windows system-time record.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1..12
    uint16_t dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    uint16_t day = 0;        // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Current UTC time in 100-ns units since 1601.
    virtual uint64_t SystemFileTime() = 0;
    // Offset of local time from UTC, in 100-ns units, at the given UTC file time.
    virtual int64_t LocalOffset(uint64_t utcFileTime) = 0;
};

// Installs a clock source (not owned); null restores the real clock. Not for use while other
// threads read the clock.
void SetClockSource(ClockSource* source);
ClockSource& GetClockSource();

int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();   // 10,000,000 for the real clock
void Sleep(uint32_t milliseconds);     // Sleep(0) yields
uint32_t GetTickCount();               // milliseconds, wraps at 2^32
uint64_t GetSystemTimeAsFileTime();

// Conversions with the meaning of the Windows calls; false on a value out of range.
bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* out);
bool SystemTimeToFileTime(const SystemTime& time, uint64_t* out);
bool FileTimeToLocalFileTime(uint64_t utcFileTime, uint64_t* localFileTime);
void GetLocalTime(SystemTime* out);
void GetSystemTime(SystemTime* out);

} // namespace Platform::Os
