#pragma once
// The progress of the mission series: for each of the 27 series rows (series 1..21 and 100..105) the
// missions of the card database's mission table that exist in the running cabinet series, as entries in
// table order. One instance at most, reachable through GetInstance (null while none exists); the
// constructor makes it the instance and the destructor clears it. Rows keep pointers into the loaded card
// database, which outlives the instance. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class SeriesProgress {
public:
    static constexpr int32_t kRowCount = 27;

    // One mission of a series row.
    struct MissionEntry {
        const uint8_t* mission = nullptr; // the 144-byte mission row (not owned)
        int32_t bonusLevel = 0;
        uint32_t bonusBits = 0;
        int32_t state = 0;
        int32_t flagState = -1;
    };

    struct SeriesRow {
        int32_t series = 0;
        std::vector<MissionEntry> entries;
    };

    SeriesProgress();
    ~SeriesProgress();
    SeriesProgress(const SeriesProgress&) = delete;
    SeriesProgress& operator=(const SeriesProgress&) = delete;

    static SeriesProgress* GetInstance();

    // The row of a series number: n - 1 below 100, n - 79 below 500, else n - 479; -1 when that is not a
    // row.
    static int32_t RowOfSeries(int32_t series);
    // The row of a series number, or null.
    SeriesRow* GetRow(int32_t series);
    const SeriesRow* GetRow(int32_t series) const;

private:
    std::array<SeriesRow, kRowCount> m_rows;
};

} // namespace Vantor::Velk
