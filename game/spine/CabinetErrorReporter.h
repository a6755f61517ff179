#pragma once
// The cabinet's error reporter: error reports are ignored on this platform; per-code counters.
// Main thread only.

#include "game/spine/CabinetDevice.h"

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// Error codes of the cabinet.
namespace CabinetError {
constexpr int32_t kCoinJam = 101;
} // namespace CabinetError

class CabinetErrorReporter final : public CabinetDevice {
public:
    // Registers the cabinet's error codes (nothing observable on this platform). True.
    bool Open() override;

    // Reports an error code. Ignored on this platform; the last report is remembered for
    // inspection (LastReportCode / LastReportFlag, 0 before any report) and ReportCount counts them.
    void Report(int32_t code, int32_t flag);
    int32_t LastReportCode() const { return m_lastCode; }
    int32_t LastReportFlag() const { return m_lastFlag; }
    int32_t ReportCount() const { return m_reportCount; }

    // The code's counter becomes (counter + 1) mod 16; a code seen for the first time starts at 1.
    // Returns the new counter.
    int32_t Count(int32_t code);
    // The first code in the list whose counter is 0 or less, else 0.
    int32_t FirstCleared() const;
    // Whether the cabinet has an error: false.
    bool HasError() const { return false; }

private:
    struct Counter {
        int32_t code;
        int32_t count;
    };
    std::vector<Counter> m_counters;
    int32_t m_lastCode = 0;
    int32_t m_lastFlag = 0;
    int32_t m_reportCount = 0;
};

} // namespace Vantor::Velk
