#pragma once
// The collectible rule of the next battle: which kind of collectible the battle is fought for and the
// set of collectibles it offers (bit k = collectible k + 1, k = 0..6). Owned by the game system; main
// thread only.

#include <cstdint>

namespace Vantor::Velk {

class StarorbState {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kCollectibleCount = 7;
    static constexpr uint32_t kAllCollectibles = (1u << kCollectibleCount) - 1;

    // Sets the kind; the offered set starts empty.
    void SetKind(int32_t kind) {
        m_collected = 0;
        m_kind = kind;
    }
    int32_t GetKind() const { return m_kind; }
    // Offers collectible k (0..6); other indexes are ignored.
    void Offer(int32_t collectible) {
        if (collectible >= 0 && collectible < kCollectibleCount) {
            m_collected |= 1u << collectible;
        }
    }
    // The offered set, 7 bits.
    uint32_t GetCollected() const { return m_collected; }

private:
    int32_t m_kind = kNone;
    uint32_t m_collected = 0;
};

} // namespace Vantor::Velk
