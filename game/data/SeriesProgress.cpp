#include "game/data/SeriesProgress.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kFirstHighSeries = 100;
constexpr int32_t kFirstAliasSeries = 500;
constexpr int32_t kLowRowCount = 21;

} // namespace

SeriesProgress::SeriesProgress() {
    for (int32_t row = 0; row < kRowCount; ++row) {
        m_rows[static_cast<size_t>(row)].series = row < kLowRowCount ? row + 1 : row - kLowRowCount + kFirstHighSeries;
    }
    InstanceSlot<SeriesProgress>::SetInstance(this);
}

SeriesProgress::~SeriesProgress() {
    InstanceSlot<SeriesProgress>::ClearInstance(this);
}

SeriesProgress* SeriesProgress::GetInstance() {
    return InstanceSlot<SeriesProgress>::GetInstance();
}

int32_t SeriesProgress::RowOfSeries(int32_t series) {
    int64_t row = series - 1;
    if (series >= kFirstAliasSeries) {
        row = static_cast<int64_t>(series) - 479;
    } else if (series >= kFirstHighSeries) {
        row = series - 79;
    }
    return row >= 0 && row < kRowCount ? static_cast<int32_t>(row) : -1;
}

SeriesProgress::SeriesRow* SeriesProgress::GetRow(int32_t series) {
    const int32_t row = RowOfSeries(series);
    return row >= 0 ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

const SeriesProgress::SeriesRow* SeriesProgress::GetRow(int32_t series) const {
    const int32_t row = RowOfSeries(series);
    return row >= 0 ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

} // namespace Vantor::Velk
