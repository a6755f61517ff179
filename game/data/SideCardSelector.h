#pragma once
// The process-wide per-side card id selector: the card id chosen for each cabinet side and the side in
// use. ReadSideCardSelector is the reader the hardware settings match their series rows against
// (install it with Hardware::SetSeriesSelectorReader). Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class SideCardSelector {
public:
    static constexpr int32_t kSideCount = 2;

    static SideCardSelector& GetInstance();

    // Stores the card id of a side (0 or 1; other sides are ignored).
    void Set(int32_t side, int32_t cardId);
    // Makes a side (0 or 1) the one in use; other values are ignored.
    void Use(int32_t side);
    // The card id of the side in use (0 when none was set).
    int32_t Current() const { return m_cardIds[m_side]; }
    int32_t Side() const { return m_side; }
    // Back to side 0 and no ids.
    void Reset();

private:
    int32_t m_cardIds[kSideCount] = {0, 0};
    int32_t m_side = 0;
};

// SideCardSelector::GetInstance().Current(), as a plain function.
int32_t ReadSideCardSelector();

} // namespace Vantor::Velk
