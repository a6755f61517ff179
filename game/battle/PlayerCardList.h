#pragma once
// A player side's card list (its deck in battle order): at most 8 card indices. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class PlayerCardList {
public:
    static constexpr size_t kCapacity = 8;
    // Appends while there is room; false when the list is full.
    bool Append(int32_t cardIndex) {
        if (m_cards.size() >= kCapacity) {
            return false;
        }
        m_cards.push_back(cardIndex);
        return true;
    }
    size_t GetCount() const { return m_cards.size(); }
    int32_t Get(size_t index) const { return index < m_cards.size() ? m_cards[index] : -1; }
    void Clear() { m_cards.clear(); }

private:
    std::vector<int32_t> m_cards;
};

} // namespace Vantor::Velk
