#pragma once
// The cabinet clock: the local date and time as six fields, and the 64-bit clock value the cabinet
// tables use. The value of a local date and time is the run-time library's local-time seconds of
// the matching UTC fields, so ValueToDateTime(DateTimeToValue(t)) gives t back. Time comes from the
// platform clock source. Any thread (no state).

#include <cstdint>

namespace Vantor::Velk {

// A local date and time: year, month (1..12), day (1..31), hour, minute, second.
struct CabinetDateTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    bool operator==(const CabinetDateTime&) const = default;
};

namespace CabinetClock {

// The current local date and time.
CabinetDateTime GetLocalDateTime();
// The clock value of a local date and time; -1 when the fields are out of range.
int64_t DateTimeToValue(const CabinetDateTime& local);
// The local date and time of a clock value; every field 0 when the value is out of range.
CabinetDateTime ValueToDateTime(int64_t value);
// DateTimeToValue(GetLocalDateTime()).
int64_t GetNow();

} // namespace CabinetClock

} // namespace Vantor::Velk
