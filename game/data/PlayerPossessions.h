#pragma once
// The player's live play data as rewards see it: money, gasha points, items, accessories, registered
// cards and the add-on reward bits (the card editor's parts, blank cards and creation points are the
// creation data's). The game data manager owns the instance and registers it (SetInstance); tests make
// their own. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Vantor::Velk {

// The received-reward marks of add-ons: bit n (byte n / 8, bit n mod 8) marks the reward of the add-on
// at index n + 1 of the known add-on table.
class AddOnRewardBits {
public:
    static constexpr int32_t kBitCount = 2000;

    // False for n outside 0..1999.
    bool Test(int32_t n) const;
    // Does nothing for n outside 0..1999.
    void Set(int32_t n);
    const std::array<uint8_t, kBitCount / 8>& Bytes() const { return m_bytes; }
    // Replaces the marks with up to kBitCount / 8 bytes.
    void SetBytes(const uint8_t* bytes, size_t count);

private:
    std::array<uint8_t, kBitCount / 8> m_bytes{};
};

class PlayerPossessions {
public:
    // The registered instance, or null. Not owned here.
    static PlayerPossessions* GetInstance();
    static void SetInstance(PlayerPossessions* possessions);

    uint32_t money = 0;       // 0..999,999,999
    int32_t gashaPoints = 0;  // 0..20,000
    std::map<int32_t, int32_t> items; // item stock by item id (read and changed through PlayDataFront)
    AddOnRewardBits addOnRewardBits;
    bool changed = false; // set by every change that must reach the save data
};

} // namespace Vantor::Velk
