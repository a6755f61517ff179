#include "game/spine/CabinetErrorReporter.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kCounterModulus = 16;

} // namespace

bool CabinetErrorReporter::Open() {
    // The cabinet registers its codes 301, 240, 553, 701, 1001 and 2601 here; registering has no
    // effect on this platform.
    return true;
}

void CabinetErrorReporter::Report(int32_t code, int32_t flag) {
    m_lastCode = code;
    m_lastFlag = flag;
    ++m_reportCount;
}

int32_t CabinetErrorReporter::Count(int32_t code) {
    auto it = std::find_if(m_counters.begin(), m_counters.end(), [code](const Counter& c) { return c.code == code; });
    if (it == m_counters.end()) {
        m_counters.push_back(Counter{code, 1});
        return 1;
    }
    it->count = (it->count + 1) % kCounterModulus;
    return it->count;
}

int32_t CabinetErrorReporter::FirstCleared() const {
    auto it = std::find_if(m_counters.begin(), m_counters.end(), [](const Counter& c) { return c.count <= 0; });
    return it != m_counters.end() ? it->code : 0;
}

} // namespace Vantor::Velk
