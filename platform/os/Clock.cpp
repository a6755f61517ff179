#include "platform/os/Clock.h"

#include <atomic>
#include <ctime>
#include <sched.h>

namespace Platform::Os {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerDay = 86400ll * kTicksPerSecond;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr uint64_t kFileTimeLimit = 0x8000000000000000ull;

class RealClock : public ClockSource {
public:
    int64_t PerformanceCounter() override {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
    }

    int64_t PerformanceFrequency() override { return kTicksPerSecond; }

    void Sleep(uint32_t milliseconds) override {
        if (milliseconds == 0) {
            ::sched_yield();
            return;
        }
        timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        while (::nanosleep(&wait, &wait) != 0) {
            // Interrupted by a signal: sleep the rest.
        }
    }

    uint64_t SystemFileTime() override {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<uint64_t>(static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100) +
               kFileTimeUnixEpoch;
    }

    int64_t LocalOffset(uint64_t utcFileTime) override {
        int64_t unixSeconds =
            (static_cast<int64_t>(utcFileTime) - static_cast<int64_t>(kFileTimeUnixEpoch)) / kTicksPerSecond;
        time_t when = static_cast<time_t>(unixSeconds);
        tm local{};
        if (::localtime_r(&when, &local) == nullptr) {
            return 0;
        }
        return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
    }
};

RealClock g_realClock;
std::atomic<ClockSource*> g_source{nullptr};

// Days since 1970-01-01 of a proleptic Gregorian date, and the reverse (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int64_t>(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

bool IsLeapYear(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

void SetClockSource(ClockSource* source) {
    g_source.store(source, std::memory_order_release);
}

ClockSource& GetClockSource() {
    ClockSource* source = g_source.load(std::memory_order_acquire);
    return source != nullptr ? *source : g_realClock;
}

int64_t QueryPerformanceCounter() {
    return GetClockSource().PerformanceCounter();
}

int64_t QueryPerformanceFrequency() {
    return GetClockSource().PerformanceFrequency();
}

void Sleep(uint32_t milliseconds) {
    GetClockSource().Sleep(milliseconds);
}

uint32_t GetTickCount() {
    ClockSource& clock = GetClockSource();
    const int64_t frequency = clock.PerformanceFrequency();
    if (frequency <= 0) {
        return 0;
    }
    const __int128 milliseconds = static_cast<__int128>(clock.PerformanceCounter()) * 1000 / frequency;
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

uint64_t GetSystemTimeAsFileTime() {
    return GetClockSource().SystemFileTime();
}

bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* out) {
    if (out == nullptr || fileTime >= kFileTimeLimit) {
        return false;
    }
    const int64_t ticks = static_cast<int64_t>(fileTime);
    const int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days - kDaysFrom1601To1970, &year, &month, &day);
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint16_t>(month);
    out->day = static_cast<uint16_t>(day);
    // 1601-01-01 was a Monday.
    out->dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    out->hour = static_cast<uint16_t>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    out->minute = static_cast<uint16_t>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    out->second = static_cast<uint16_t>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    out->milliseconds = static_cast<uint16_t>(rest / kTicksPerMillisecond);
    return true;
}

bool SystemTimeToFileTime(const SystemTime& time, uint64_t* out) {
    if (out == nullptr) {
        return false;
    }
    if (time.year < 1601 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > DaysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 || time.second > 59 ||
        time.milliseconds > 999) {
        return false;
    }
    const int64_t days = DaysFromCivil(time.year, time.month, time.day) + kDaysFrom1601To1970;
    const __int128 ticks = static_cast<__int128>(days) * kTicksPerDay +
                           static_cast<__int128>(time.hour) * 3600 * kTicksPerSecond +
                           static_cast<__int128>(time.minute) * 60 * kTicksPerSecond +
                           static_cast<__int128>(time.second) * kTicksPerSecond +
                           static_cast<__int128>(time.milliseconds) * kTicksPerMillisecond;
    if (ticks < 0 || ticks >= static_cast<__int128>(kFileTimeLimit)) {
        return false;
    }
    *out = static_cast<uint64_t>(ticks);
    return true;
}

bool FileTimeToLocalFileTime(uint64_t utcFileTime, uint64_t* localFileTime) {
    if (localFileTime == nullptr || utcFileTime >= kFileTimeLimit) {
        return false;
    }
    const __int128 local = static_cast<__int128>(utcFileTime) + GetClockSource().LocalOffset(utcFileTime);
    if (local < 0 || local >= static_cast<__int128>(kFileTimeLimit)) {
        return false;
    }
    *localFileTime = static_cast<uint64_t>(local);
    return true;
}

void GetLocalTime(SystemTime* out) {
    if (out == nullptr) {
        return;
    }
    uint64_t local = 0;
    if (!FileTimeToLocalFileTime(GetSystemTimeAsFileTime(), &local)) {
        local = GetSystemTimeAsFileTime();
    }
    FileTimeToSystemTime(local, out);
}

void GetSystemTime(SystemTime* out) {
    if (out == nullptr) {
        return;
    }
    FileTimeToSystemTime(GetSystemTimeAsFileTime(), out);
}

} // namespace Platform::Os
