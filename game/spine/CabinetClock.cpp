#include "game/spine/CabinetClock.h"

#include "platform/os/Clock.h"

namespace Vantor::Velk::CabinetClock {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// The run-time library's 64-bit time range: 1970-01-01 00:00:00 to 3000-12-31 23:59:59.
constexpr int64_t kLastTimeValue = 32535215999;

bool ToSystemTime(const CabinetDateTime& fields, Platform::Os::SystemTime* out) {
    auto fits = [](int32_t value) { return value >= 0 && value <= 0xFFFF; };
    if (!fits(fields.year) || !fits(fields.month) || !fits(fields.day) || !fits(fields.hour) || !fits(fields.minute) ||
        !fits(fields.second)) {
        return false;
    }
    out->year = static_cast<uint16_t>(fields.year);
    out->month = static_cast<uint16_t>(fields.month);
    out->day = static_cast<uint16_t>(fields.day);
    out->hour = static_cast<uint16_t>(fields.hour);
    out->minute = static_cast<uint16_t>(fields.minute);
    out->second = static_cast<uint16_t>(fields.second);
    out->milliseconds = 0;
    return true;
}

CabinetDateTime FromSystemTime(const Platform::Os::SystemTime& time) {
    return CabinetDateTime{time.year, time.month, time.day, time.hour, time.minute, time.second};
}

// Offset of local time from UTC at a UTC file time, 100-ns units.
int64_t LocalOffsetAt(uint64_t utcFileTime) {
    return Platform::Os::GetClockSource().LocalOffset(utcFileTime);
}

// The UTC file time of a local file time.
uint64_t LocalToUtc(uint64_t localFileTime) {
    const int64_t guess = LocalOffsetAt(localFileTime);
    return static_cast<uint64_t>(static_cast<int64_t>(localFileTime) -
                                 LocalOffsetAt(static_cast<uint64_t>(static_cast<int64_t>(localFileTime) - guess)));
}

} // namespace

CabinetDateTime GetLocalDateTime() {
    Platform::Os::SystemTime now;
    Platform::Os::GetLocalTime(&now);
    return FromSystemTime(now);
}

int64_t DateTimeToValue(const CabinetDateTime& local) {
    // Local fields to a file time, local to UTC, and the UTC fields taken once more as local time.
    Platform::Os::SystemTime fields;
    uint64_t localFileTime = 0;
    if (!ToSystemTime(local, &fields) || !Platform::Os::SystemTimeToFileTime(fields, &localFileTime)) {
        return -1;
    }
    const uint64_t utcFileTime = LocalToUtc(localFileTime);
    const uint64_t valueFileTime = LocalToUtc(utcFileTime);
    if (valueFileTime < Platform::Os::kFileTimeUnixEpoch) {
        return -1;
    }
    const int64_t value = static_cast<int64_t>((valueFileTime - Platform::Os::kFileTimeUnixEpoch) / kTicksPerSecond);
    return value <= kLastTimeValue ? value : -1;
}

CabinetDateTime ValueToDateTime(int64_t value) {
    if (value < 0 || value > kLastTimeValue) {
        return CabinetDateTime{};
    }
    // The value as local time, taken as UTC fields, then converted from UTC to local.
    const uint64_t valueFileTime = static_cast<uint64_t>(value) * kTicksPerSecond + Platform::Os::kFileTimeUnixEpoch;
    uint64_t utcFileTime = 0;
    uint64_t localFileTime = 0;
    Platform::Os::SystemTime fields;
    if (!Platform::Os::FileTimeToLocalFileTime(valueFileTime, &utcFileTime) ||
        !Platform::Os::FileTimeToLocalFileTime(utcFileTime, &localFileTime) ||
        !Platform::Os::FileTimeToSystemTime(localFileTime, &fields)) {
        return CabinetDateTime{};
    }
    return FromSystemTime(fields);
}

int64_t GetNow() {
    return DateTimeToValue(GetLocalDateTime());
}

} // namespace Vantor::Velk::CabinetClock
