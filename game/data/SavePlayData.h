#pragma once
// The play-data save block: the copy of the live play data that the next save writes. Main thread
// only.

#include "game/data/PlayerPossessions.h"

#include <cstdint>
#include <optional>

namespace Vantor::Velk {

class SavePlayData {
public:
    static constexpr uint32_t kBlockMask = 0x8;

    static SavePlayData& GetInstance();

    // Copies the live play data (PlayerPossessions::GetInstance) into the block; nothing without
    // live play data.
    void StoreFromPlayData();

    // The stored copy; empty until the first store.
    const std::optional<PlayerPossessions>& Stored() const { return m_stored; }
    void Clear() { m_stored.reset(); }

private:
    std::optional<PlayerPossessions> m_stored;
};

} // namespace Vantor::Velk
